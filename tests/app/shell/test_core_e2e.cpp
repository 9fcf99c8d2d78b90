// The main window end to end with the ZKV plug-ins (both series in the
// program folder) and simulated blocks behind the real USB transport: the
// serial number a block keeps, a comparison left once what it compares has
// changed, and a file of another series opened or compared on a page.
#include "core.h"
#include "e2esession.h"
#include "kquorl.h"
#include "kshell.h"
#include "kserviceini.h"
#include "ktile.h"
#include "kusbhid.h"
#include "simzkv.h"
#include "tdialog.h"
#include "ui_core.h"
#include "zkvtestpage.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>
#include <atomic>
#include <memory>
#include <optional>

namespace {

const char* const blockName = "ZKV-460-110-000-110";
constexpr int blockId = 36;
constexpr int listStart = 111;

const char* const passwordRecord = // "secret", 100000 rounds
    "[Service]\nPasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
    "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n";

} // namespace

class TestCoreE2e : public QObject, public E2eSession
{
    Q_OBJECT

    // A ZKV-460 block plugged in and its page opened; the page's defaults
    // written to it, so that it holds what a new page shows (16 slaves
    // polled every 80 ms).
    void openBlock(SimZkv& dev)
    {
        dev.setDeviceId(blockId);
        dev.setMfgText("123456");
        dev.setFwVersion(2, 1, 7);
        dev.setBlVersion(1, 0, 3);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        openConnected(blockName, win->zkvProto());
        ui()->reset_defaults_btn->click();
        ui()->write_eeprom_btn->click();
        expectCleanDone();
        QCOMPARE(polling()->value(), 80);
        QCOMPARE(slaves()->value(), 16);
    }

    // Service mode, with the test's service password.
    void serviceOn()
    {
        QFile ini(path("service.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(passwordRecord);
        ini.close();
        kservice::setIniPath(path("service.ini"));
        serviceMode = true;
    }

    // The model tile of a model, by its name.
    KAbstractDeviceTile* modelTile(const QString& name) const
    {
        for (KAbstractDeviceTile* group : win->groupTiles())
            for (KAbstractDeviceTile* tile : group->children())
                if (tile->devName == name)
                    return tile;
        return nullptr;
    }

    // The page shows a comparison: its caption and column are there.
    bool comparisonShown() const { return !onPage<QLabel>("cmp_dest")->isHidden(); }

    QSpinBox* polling() const { return onPage<QSpinBox>("polling_time_spin"); }
    QSpinBox* slaves() const { return onPage<QSpinBox>("slave_qnty_spin"); }

private slots:
    void initTestCase()
    {
        startSession();
        QVERIFY(folder.addPlugin("libzkv_3xx_plug.so"));
    }
    void init() { startTest(); }
    void cleanup()
    {
        endTest();
        serviceMode = false;
        kservice::setIniPath(QString());
    }

    // A block keeps six of the eight digits: a number whose third and
    // fourth digits are not 0 is refused in the dialog, saying which numbers
    // it keeps, and nothing is written; what is written is what was typed.
    void serialNumberTheBlockKeeps_data()
    {
        QTest::addColumn<QString>("second"); // typed after the refusal; empty: Cancel
        QTest::newRow("corrected") << "12005678";
        QTest::newRow("cancelled") << "";
    }
    void serialNumberTheBlockKeeps()
    {
        QFETCH(QString, second);
        serviceOn();
        make();
        SimZkv dev;
        openBlock(dev);
        QCOMPARE(ui()->mfg_number->text(), QString("12003456"));
        QVERIFY(dev.sync());
        dev.clearReceived();

        QStringList inDialog;
        QString started;
        dialogs->onDialog = [&](QDialog* d) {
            TNumberDialog* dialog = fillNumberDialog(d, "12345678", "secret", &started);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->findChild<QPushButton*>("okButton")->click();
            inDialog = messageTexts();
            if (dialog->confirmed)
                return dialog->result();
            if (second.isEmpty()) {
                dialog->findChild<QPushButton*>("cancelButton")->click();
            } else {
                dialog->numberEdit->selectAll();
                QTest::keyClicks(dialog->numberEdit, second);
                dialog->findChild<QPushButton*>("okButton")->click();
            }
            return dialog->result();
        };
        ui()->set_number_btn->click();
        QCOMPARE(dialogs->dialogs, 1);
        QCOMPARE(started, QString("12003456"));
        QCOMPARE(inDialog, QStringList{"This device keeps only serial numbers whose third and fourth digits are 0, "
                                       "such as 12005678: it cannot store 12345678."});
        QCOMPARE(messageTexts(), inDialog);
        QVERIFY(dev.sync());
        int writes = 0;
        for (const QByteArray& r : dev.received())
            writes += r.at(0) == 0x02;
        if (second.isEmpty()) {
            QCOMPARE(writes, 0);
            QCOMPARE(dev.memory(0x5A, 6), QByteArray("123456"));
            QCOMPARE(ui()->mfg_number->text(), QString("12003456"));
            QCOMPARE(win->connectedTiles().first()->getMfgNumber(), QString("12003456"));
            return;
        }
        QCOMPARE(writes, 6);
        QCOMPARE(dev.memory(0x5A, 6), QByteArray("125678"));
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(ui()->mfg_number->text(), second);
        QCOMPARE(win->connectedTiles().first()->getMfgNumber(), second);
    }

    // A block never answers a write: the number it holds is read back, and
    // only a number read back as written is set. One it did not take is
    // said so, with what it reads; one nothing reads back is no success,
    // nor is a field that holds no number (never read as 0, whatever was
    // typed). The header and the tile show what the block was last read to
    // hold; a block whose field is no number is identified all the same.
    void serialNumberReadBack_data()
    {
        QTest::addColumn<QByteArray>("field"); // the number field when the block is plugged in
        QTest::addColumn<QString>("block");    // takes, ignores (the writes), silent (after them)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("held");
        const QByteArray number("123456");
        QTest::newRow("taken") << number << "takes" << "77005678" << "" << "77005678" << QByteArray("775678");
        QTest::newRow("not taken") << number << "ignores" << "77005678"
                                   << "The device did not take the serial number: it reads 12003456!"
                                   << "12003456" << QByteArray("123456");
        QTest::newRow("silent after the write")
            << number << "silent" << "77005678"
            << "The device did not answer after the serial number was written: whether it took 77005678 is not "
               "known; the number shown is the one read from it before!"
            << "12003456" << QByteArray("775678");
        // It answers, but with an id no model has: not silence.
        QTest::newRow("an unknown id after the write")
            << number << "unknown id" << "77005678"
            << "After the serial number was written the device reads device id 255, which no installed device "
               "series knows: whether it took 77005678 is not known; the number shown is the one read from it "
               "before!"
            << "12003456" << QByteArray("775678");
        const QString noNumber =
            "The device did not take the serial number: its serial number is not a number!";
        for (const char* field : {"12AB56", "12\xFF" "456"}) {
            QTest::addRow("no number %s, zeros typed, not taken", QByteArray(field).toHex().constData())
                << QByteArray(field) << "ignores" << "00000000" << noNumber << "not a number" << QByteArray(field);
            QTest::addRow("no number %s, taken", QByteArray(field).toHex().constData())
                << QByteArray(field) << "takes" << "00000000" << "" << "00000000" << QByteArray("000000");
        }
    }
    void serialNumberReadBack()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, block);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QByteArray, held);
        serviceOn();
        make();
        SimZkv dev;
        openBlock(dev);
        QCOMPARE(ui()->mfg_number->text(), QString("12003456"));
        if (field != "123456") {
            // Plugged in anew with that field: identified, its number shown as none.
            dev.unplug();
            win->usbTransport()->mon_disconnected();
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
            dev.setMfgText(field);
            QVERIFY(win->usbTransport()->adopt(dev.plug()));
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(win->connectedTiles().size(), 1);
            QCOMPARE(ui()->mfg_number->text(), QString("not a number"));
            QCOMPARE(win->connectedTiles().first()->getMfgNumber(), QString());
            QCOMPARE(messageTexts(), QStringList());
        }
        auto numberWrite = [](const QByteArray& r) {
            return r.at(0) == 0x02 && r.at(1) == 0 && uchar(r.at(2)) >= 0x5A && uchar(r.at(2)) <= 0x5F;
        };
        auto written = std::make_shared<std::atomic<bool>>(false);
        if (block == "ignores")
            dev.setHandler([numberWrite](const QByteArray& r) -> std::optional<QList<QByteArray>> {
                if (numberWrite(r))
                    return QList<QByteArray>();
                return std::nullopt;
            });
        if (block == "silent" || block == "unknown id")
            dev.setHandler([numberWrite, written, block](const QByteArray& r) -> std::optional<QList<QByteArray>> {
                const bool idRead = r.at(0) == 0x01 && r.at(1) == 0 && r.at(2) == 0x68;
                if (*written && block == "unknown id")
                    return idRead ? std::optional<QList<QByteArray>>(QList<QByteArray>{QByteArray(1, char(0xFF))})
                                  : std::nullopt;
                if (*written)
                    return QList<QByteArray>();
                if (numberWrite(r) && uchar(r.at(2)) == 0x5F)
                    *written = true;
                return std::nullopt;
            });
        QString started;
        dialogs->onDialog = [&](QDialog* d) {
            TNumberDialog* dialog = fillNumberDialog(d, typed, "secret", &started);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->findChild<QPushButton*>("okButton")->click();
            return dialog->result();
        };
        ui()->set_number_btn->click();
        QCOMPARE(dialogs->dialogs, 1);
        // A field that is no number offers no number to start from.
        QCOMPARE(started, field == "123456" ? QString("12003456") : QString());
        QCOMPARE(messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.isEmpty()) {
            QCOMPARE(ui()->pbar->format(), QString("Done"));
        } else {
            QCOMPARE(dialogs->messages[0].title, QString("Error"));
            QVERIFY(ui()->pbar->format() != "Done");
        }
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(0x5A, 6), held);
        QCOMPARE(ui()->mfg_number->text(), shown);
        QCOMPARE(win->connectedTiles().first()->getMfgNumber(), shown == "not a number" ? QString() : shown);
        QCOMPARE(KTile::getMfgNumberText(win->connectedTiles().first()->deviceTile->mfgNumberValue()), shown);
    }

    // A comparison with the device while the page is written: the device
    // now holds the page, so the comparison is left (list row included), and
    // a new one finds nothing different. One shown while the page is read
    // is left as well; a comparison with a file stays through a write (the
    // page and the file are as they were) and is left by a read.
    void comparisonLeftOnWriteAndRead()
    {
        make();
        SimZkv dev;
        openBlock(dev);
        saveFile("page.cfg");
        typeInto(polling(), "200");
        typeInto(slaves(), "3");
        QVERIFY(win->isConfigModified());

        compareWithDevice();
        QVERIFY(comparisonShown());
        QCOMPARE(shownMarks(), QStringList({"polling_time_h", "slave_addrs_h", "slave_qnty_h"}));
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!comparisonShown());
        QCOMPARE(shownMarks(), QStringList());
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(listStart, 3).toHex(), QByteArray("010203"));
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(comparisonShown());
        QCOMPARE(shownMarks(), QStringList());

        // Read while compared with the device, the page edited meanwhile.
        typeInto(polling(), "300");
        ui()->compare_to_device_btn->click();
        QCOMPARE(shownMarks(), QStringList{"polling_time_h"});
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(polling()->value(), 200);
        QVERIFY(!comparisonShown());
        QCOMPARE(shownMarks(), QStringList());

        // With the file: kept through a write, left by a read.
        dialogs->files = {path("page.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        const QStringList fileMarks = shownMarks();
        QVERIFY(fileMarks.contains("polling_time_h") && fileMarks.contains("slave_addrs_h"));
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(comparisonShown());
        QCOMPARE(shownMarks(), fileMarks);
        ui()->read_eeprom_btn->click();
        QVERIFY(!comparisonShown());
        QCOMPARE(shownMarks(), QStringList());

        // No comparison is left to leave: Back goes to the device list.
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
    }

    // A firmware upgrade changes what the device holds, not the page: a
    // comparison with a file stays through it, one with the device goes, as
    // after a write. (The page's unsaved edit: the block's upgrade asks
    // first, and the user agrees.)
    void upgradeLeavesOnlyADeviceComparison()
    {
        // In the plug-in's language.
        const QString overEdits = QCoreApplication::translate(
            "TZKVDevice", "The page holds changes that are not saved. If the device does not take back its settings "
                          "after the upgrade, the settings it holds now are put on the page in place of these "
                          "changes. Upgrade the firmware?");
        make();
        SimZkv dev;
        openBlock(dev);
        saveFile("page.cfg");
        typeInto(polling(), "200");
        {
            QFile fw(path("zkv460.fw"));
            QVERIFY(fw.open(QIODevice::WriteOnly));
            fw.write(zkvtest::firmwareImage({128, 61, 5}, "29ee").toHex().toUpper());
        }

        compareWithFile("page.cfg");
        QVERIFY(comparisonShown());
        const QStringList fileMarks = shownMarks();
        QVERIFY(fileMarks.contains("polling_time_h"));
        dialogs->files = {path("zkv460.fw")};
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{overEdits});
        dialogs->messages.clear();
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(comparisonShown());
        QCOMPARE(shownMarks(), fileMarks);
        QCOMPARE(polling()->value(), 200);

        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(shownMarks(), QStringList{"polling_time_h"});
        dialogs->files = {path("zkv460.fw")};
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{overEdits});
        dialogs->messages.clear();
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(!comparisonShown());
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(polling()->value(), 200);
        QVERIFY(win->isConfigModified());
        // Nothing left to leave: Back asks about the unsaved edit.
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration changes are not saved. Are you sure you want to proceed?"});
    }

    // A file of another series opened or compared on a page: the box names
    // the device the file is for; the page stays as it was.
    void fileOfAnotherSeries()
    {
        make();
        win->tile_clicked(modelTile("ZKV-325"));
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        saveFile("zkv325.cfg");
        ui()->back_btn->click();
        win->tile_clicked(modelTile(blockName));
        QCOMPARE(win->device()->dev_name(), QString(blockName));
        typeInto(polling(), "200");
        const QString expected = "Incompatible config file: the file is for ZKV-325 (device id 17), not for "
                                 "ZKV-460-110-000-110!";

        dialogs->files = {path("zkv325.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList{expected});
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(polling()->value(), 200);
        QVERIFY(win->isConfigModified());

        dialogs->messages.clear();
        ui()->compare_btn->click();
        dialogs->files = {path("zkv325.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList{expected});
        QVERIFY(!comparisonShown());
        QCOMPARE(polling()->value(), 200);
    }

    // The device a file names, in the box of a file opened from the device
    // list with no series for it, and of one opened or compared on another
    // model's page: the name as the file holds it (UTF-8, as the program
    // writes it: the Russian program names a VRT-670 "ВРТ-670-220"), with
    // whatever it holds, the id once; a long name is cut on a whole
    // character.
    void fileDeviceNamed_data()
    {
        QTest::addColumn<QString>("where"); // list, open, compare
        QTest::addColumn<QString>("name");  // as the file holds it
        QTest::addColumn<QString>("shown"); // as the box names it
        const QString cyrillic = QString::fromUtf8("ВРТ-670-220");
        const QString longName = QString(200, QChar(0x0416)); // "Ж", two bytes each
        const QString cut = QString(127, QChar(0x0416));      // 254 of the 255 bytes
        const QString threeBytes = QString("V") + QString(100, QChar(0x20AC)); // "€"
        const QString cutThree = QString("V") + QString(84, QChar(0x20AC));   // 253 bytes
        const struct
        {
            const char* tag;
            QString name;
            QString shown;
        } names[] = {{"Cyrillic", cyrillic, cyrillic},
                     {"percent signs", "VRT-%1-%2", "VRT-%1-%2"},
                     {"comma", "VRT-670,220", "VRT-670,220"},
                     {"semicolon", "VRT-670;220", "VRT-670;220"},
                     {"equals sign", "VRT=670", "VRT=670"},
                     {"over 255 bytes, two-byte characters", longName, cut},
                     {"over 255 bytes, three-byte characters", threeBytes, cutThree}};
        for (const auto& n : names)
            for (const char* where : {"list", "open", "compare"})
                QTest::addRow("%s, %s", n.tag, where) << where << n.name << n.shown;
    }
    void fileDeviceNamed()
    {
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        make();
        {
            QFile file(path("vrt670.cfg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QString("[Device]\r\nid = 80\r\nname = " + name + "\r\n\r\n[Main]\r\nMode = 1\r\n").toUtf8());
        }
        if (where != "list") {
            win->tile_clicked(modelTile(blockName));
            QCOMPARE(win->device()->dev_name(), QString(blockName));
        }
        if (where == "compare")
            ui()->compare_btn->click();
        dialogs->files = {path("vrt670.cfg")};
        // The file's check doubts it: used all the same.
        dialogs->answers = {QMessageBox::Yes};
        (where == "compare" ? ui()->compare_to_file_btn : ui()->read_config_btn)->click();
        const QString device = shown + " (device id 80)";
        const QString text =
            where == "list"
                ? "The file is for " + device +
                      ", which no installed device series knows. Install the series of this device or choose a file "
                      "for one of the devices listed."
                : "Incompatible config file: the file is for " + device + ", not for " + blockName + "!";
        QVERIFY(!dialogs->messages.isEmpty());
        QCOMPARE(dialogs->messages.last().title, QString(where == "list" ? "Configuration data checking" : "Error"));
        // A long run of the name may break anywhere in the box (an
        // invisible break opportunity in it): the text is the same.
        QString told = dialogs->messages.last().text;
        QVERIFY2(!told.contains(QRegularExpression(QString("[^\\s\\x{200B}]{%1}").arg(wrapRun + 1))),
                 qPrintable(told));
        QCOMPARE(told.remove(QChar(0x200B)), text);
        QCOMPARE(stateName(), QString(where == "list" ? "KCoreStateShowcase" : "KCoreStateConfN"));
    }
};

QTEST_MAIN(TestCoreE2e)
#include "test_core_e2e.moc"
