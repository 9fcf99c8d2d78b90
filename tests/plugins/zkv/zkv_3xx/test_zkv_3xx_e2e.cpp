// The ZKV-3xx series end to end: the program's main window loads the real
// plug-in from its folder, a simulated block is plugged into the real USB
// transport and answers the ZKV probe, and every operation goes from its
// button through the model and the ZKV link (one byte a report) to the
// device's memory and back: found, named from the model table, read when
// opened, edited, written, compared, saved, opened, and its firmware
// upgraded.
#include "core.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kquorl.h"
#include "kshell.h"
#include "ktile.h"
#include "kusbhid.h"
#include "kversion.h"
#include "kzemtak.h"
#include "e2efolder.h"
#include "e2ewindow.h"
#include "scripteddialogs.h"
#include "simzkv.h"
#include "ui_core.h"
#include "unitstop.h"
#include "zkve2e.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

struct Model
{
    const char* name;
    int id;
    const char* tag; // of its firmware files
};

const Model models[] = {
    {"ZKV-314-100-420-222-211", 9, "E8F2"},  {"ZKV-314-110-420-222-211", 10, "E8F2"},
    {"ZKV-314-100-420-111-111", 11, "E8F2"}, {"ZKV-314-110-420-111-111", 12, "E8F2"},
    {"ZKV-325", 17, "3A8B"},
};
const int modelCount = int(sizeof models / sizeof models[0]);

constexpr int spanStart = 1;
constexpr int spanSize = 44;

const char* const readFailed = "Read device failed!";

// What a new page writes (ZKV-314; the ZKV-325 leaves its fixed rows erased).
QByteArray defaultImage(int id)
{
    if (id == 17)
        return QByteArray::fromHex("01010001ffffffffffffffff0000ffff020205ffffffffffffffffff3fff820001ffffffffffffff"
                                   "01010101");
    return QByteArray::fromHex("01010001ffffffff01010101000001010202" "05ff00f401fff401ff003fff820001ffffffffffffff"
                               "01010101");
}

// What the device holds: settings a new page does not show. Address 2 sets
// 38400 baud, so the pause code at 31..33 is 10 byte times.
QByteArray heldImage(int id)
{
    QByteArray image = defaultImage(id);
    auto set = [&](int address, int value) { image[address - spanStart] = char(value); };
    set(1, 17);       // Modbus address
    set(2, 2);        // 38400
    set(3, 2);        // even parity
    set(4, 2);        // two stop bits
    set(13, 1);       // output 1 closed at power on
    set(18, 1);       // output 2 safe state closed
    set(19, 30);      // time to safe state
    set(29, 0x2A);    // inputs 1 and 3 and output 1 circuit: high sensibility
    image.replace(30, 3, QByteArray::fromHex("a300ff"));
    set(42, 0);       // input 2 inverted
    if (id != 17) {
        set(10, 4);   // input 2 at 220 V
        set(16, 0);   // no circuit checking on output 2 at power on
        image.replace(21, 2, QByteArray::fromHex("b80b")); // output 1 activation time 3 s
        set(21, 1);   // managed by the master
    }
    return image;
}

// A firmware file: blocks of five data lengths with the model's tag.
QByteArray firmwareImage(const QByteArray& tag)
{
    return zkvtest::firmwareImage({128, 61, 300, 0, 5}, tag);
}

// A text of the page, as the plug-in's catalogue gives it.
QString pageText(const char* text)
{
    return QCoreApplication::translate("zkv_3xx_io", text);
}

} // namespace

class TestZkv3xxE2e : public QObject, public ZkvE2eSession
{
    Q_OBJECT

    // A block of the model holding the image, plugged into the window.
    void plug(SimZkv& dev, const Model& m, const QByteArray& image) { plugBlock(dev, m.id, {{spanStart, image}}); }

    void openConnected(const Model& m) { ZkvE2eSession::openConnected(m.name); }

    void connectAndRead(SimZkv& dev, const Model& m, const QByteArray& image)
    {
        plug(dev, m, image);
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
    }

    QStringList snapshot() const { return zkvtest::editors(page()); }

    // Changes on both tabs, as a user makes them.
    void changeConfiguration(const Model& m)
    {
        type(onPage<QSpinBox>("mb_address_spin"), "42");
        onPage<QComboBox>("baud_rate_combo")->setCurrentIndex(4); // 115200
        type(onPage<QSpinBox>("mb_interval_spin"), "4");
        type(onPage<QSpinBox>("ss_time_spin"), "12");
        onPage<QComboBox>("o2_state_combo")->setCurrentIndex(2);
        onPage<QComboBox>("cc2_sense_combo")->setCurrentIndex(0);
        QTest::mouseClick(onPage<QCheckBox>("i4_inv_check"), Qt::LeftButton);
        if (m.id != 17) {
            onPage<QComboBox>("i3_nominal_combo")->setCurrentIndex(1);
            type(onPage<QDoubleSpinBox>("o2_cc_time_spin"), "1.5");
        }
        QVERIFY(win->isConfigModified());
    }

    // What those changes put into the image.
    static QByteArray changedImage(const Model& m, const QByteArray& from)
    {
        QByteArray image = from;
        auto set = [&](int address, int value) { image[address - spanStart] = char(value); };
        set(1, 42);
        set(2, 4);
        image.replace(30, 3, QByteArray::fromHex("1600fb")); // 4 byte times at 115200
        set(19, 12);
        set(14, 2);
        set(29, uchar(from.at(28)) & ~0x20);
        set(44, 0);
        if (m.id != 17) {
            set(11, m.id == 11 || m.id == 12 ? 4 : 2);
            image.replace(24, 2, QByteArray::fromHex("dc05")); // 1500 ms
        }
        return image;
    }

    // A block of the first model found by the window's USB monitor and
    // opened, and another unit ready for `meanwhile`: a VRT-820, or a block
    // of the model (or of otherId) holding its defaults.
    void openWithAnother(SimZkv& unit, SimZkv& other, const QString& meanwhile, int otherId = -1)
    {
        const Model& m = models[0];
        make();
        watchUsb();
        findBlock(unit, m.id, {{spanStart, heldImage(m.id)}}, "/dev/hidraw4");
        openConnected(m);
        const int id = meanwhile == "VRT-820" ? 60 : otherId >= 0 ? otherId : m.id;
        setUpBlock(other, id, {{spanStart, defaultImage(id)}});
        if (meanwhile == "VRT-820")
            other.setIdString("VRT-820-2-1-10-M1");
    }

    // What the header shows of a firmware version the unit has not said
    // since its upgrade.
    static QString beforeUpgrade(const version& v)
    {
        return QCoreApplication::translate("core", "%1 (before the upgrade)").arg(v.toQString());
    }

private slots:
    void initTestCase() { startSession(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // ---- the main road, firmware included

    void mainRoad()
    {
        const Model& m = models[0];
        make(true);
        QCOMPARE(win->groupTiles().size(), 1);
        QCOMPARE(win->deviceModels().size(), modelCount);
        for (int i = 0; i < modelCount; ++i)
            QCOMPARE(win->deviceModels().at(i)->dev_name(), QString(models[i].name));
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));

        // Plugged in: found, identified by its id, named from the table.
        SimZkv dev;
        plug(dev, m, heldImage(m.id));
        KConnDevInfoTile* info = win->connectedTiles().first();
        QVERIFY(info->deviceTile && info->deviceTile->connected);
        QCOMPARE(info->deviceTile->devName, QString(m.name));
        QCOMPARE(info->getMfgNumber(), QString("12003456"));
        QVERIFY(win->zkvProto()->isAttached());
        QVERIFY(!win->vrtProto()->isAttached());

        // Opened: the page reads the span by itself, one byte a report.
        dev.clearReceived();
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(dev.sync());
        QList<int> readAddresses;
        for (const QByteArray& r : dev.received())
            if (r.at(0) == 0x01) {
                const int address = uchar(r.at(1)) << 8 | uchar(r.at(2));
                if (address >= spanStart && address < spanStart + spanSize)
                    readAddresses << address;
            }
        QList<int> span;
        for (int a = spanStart; a < spanStart + spanSize; ++a)
            span << a;
        QCOMPARE(readAddresses, span);
        QCOMPARE(ui()->device_version->text(), version(2, 1, 7).toQString());
        QCOMPARE(ui()->mfg_number->text(), QString("12003456"));

        // The page shows what the device holds.
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 17);
        QCOMPARE(onPage<QComboBox>("baud_rate_combo")->currentText(), QString("38400"));
        QCOMPARE(onPage<QComboBox>("parity_combo")->currentIndex(), 2);
        QCOMPARE(onPage<QComboBox>("stop_bits_combo")->currentIndex(), 1);
        QCOMPARE(onPage<QSpinBox>("mb_interval_spin")->value(), 10);
        // The plug-in speaks the language of its catalogue.
        QCOMPARE(onPage<QComboBox>("i2_nominal_combo")->currentText(), pageText("220 V"));
        QCOMPARE(onPage<QComboBox>("i1_nominal_combo")->currentText(), pageText("24 V"));
        QCOMPARE(onPage<QComboBox>("o1_state_combo")->currentText(), pageText("Closed"));
        QCOMPARE(onPage<QComboBox>("o2_ss_combo")->currentText(), pageText("Closed"));
        QCOMPARE(onPage<QComboBox>("o1_ss_combo")->currentText(), pageText("No change"));
        QCOMPARE(onPage<QComboBox>("o2_start_cc_combo")->currentText(), pageText("Off"));
        QCOMPARE(onPage<QDoubleSpinBox>("o1_cc_time_spin")->value(), 3.0);
        QCOMPARE(onPage<QComboBox>("cc_management_combo")->currentText(), pageText("By master"));
        QCOMPARE(onPage<QSpinBox>("ss_time_spin")->value(), 30);
        QVERIFY(onPage<QCheckBox>("i2_inv_check")->isChecked());
        QVERIFY(!onPage<QCheckBox>("i1_inv_check")->isChecked());
        QCOMPARE(onPage<QComboBox>("i1_sense_combo")->currentText(), pageText("High"));
        QCOMPARE(onPage<QComboBox>("i2_sense_combo")->currentText(), pageText("Normal"));
        QCOMPARE(onPage<QComboBox>("cc1_sense_combo")->currentText(), pageText("High"));
        QCOMPARE(onPage<QComboBox>("cc2_sense_combo")->currentText(), pageText("Normal"));
        QTRY_VERIFY_WITH_TIMEOUT(ui()->pbar->isHidden(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 30000);

        // Edited and written: the device holds the page, byte for byte.
        changeConfiguration(m);
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(dev.sync());
        const QByteArray written = changedImage(m, heldImage(m.id));
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), written.toHex());

        // Compared: equal, then one difference on each tab.
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("in_cmp_dest")->text(), win->device()->title);
        QVERIFY(!win->device()->title.isEmpty());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        onPage<QComboBox>("o1_ss_combo")->setCurrentIndex(1);
        type(onPage<QSpinBox>("mb_address_spin"), "43");
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList({"mb_address_h", "o1_ss_h"}));
        ui()->back_btn->click();
        QCOMPARE(shownMarks(), QStringList());

        // The firmware: the page holds two edits never written, so the
        // upgrade asks first. The device's settings are read before the
        // transfer, which leaves them erased, and go back to the device after
        // it with the id byte. The two edits stay on the page, unsaved.
        const QByteArray image = firmwareImage(m.tag);
        const QString fw = firmwareFile("zkv314.fw", image);
        QVERIFY(!fw.isEmpty());
        dev.setMemory(104, QByteArray(1, char(0xEE)));
        dialogs->files = {fw};
        dev.clearReceived();
        bool erased = false;
        const QMetaObject::Connection erase = connect(ui()->pbar, &QProgressBar::valueChanged, win.get(), [&](int v) {
            if (v > 0 && !erased) {
                erased = true;
                dev.setMemory(spanStart, QByteArray(spanSize, char(0xFF)));
            }
        });
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        disconnect(erase);
        QVERIFY(erased);
        QCOMPARE(messageTexts(), QStringList{overEditsText()});
        QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.blocks(), zkvtest::firmwareBlocks(image));
        QCOMPARE(dev.finishes(), 1);
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), written.toHex());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), m.id);
        QCOMPARE(onPage<QSpinBox>("mb_address_spin")->value(), 43);
        QCOMPARE(onPage<QComboBox>("o1_ss_combo")->currentIndex(), 1);
        QVERIFY(win->isConfigModified());

        // Unplugged: the page stays, without its device.
        dev.unplug();
        win->usbTransport()->mon_disconnected();
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->connectedTiles().isEmpty());
    }

    // Compared with the device and with a file, each left with Back: the
    // page is what it was, nothing counts as modified, and a write sends
    // exactly the bytes the device holds.
    void comparedThenWrittenBack()
    {
        const Model& m = models[3];
        make();
        SimZkv dev;
        const QByteArray held = heldImage(m.id);
        connectAndRead(dev, m, held);
        const QStringList shown = snapshot();

        // A file of the model's defaults.
        ui()->reset_defaults_btn->click();
        saveFile("defaults.cfg");
        ui()->read_eeprom_btn->click();
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());

        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        // A second comparison without Back, with the file: its differences.
        dialogs->files = {path("defaults.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(shownMarks().contains("baud_rate_h"));
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(snapshot(), shown);
        QVERIFY(!win->isConfigModified());

        QVERIFY(dev.sync());
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        int writes = 0;
        for (const QByteArray& r : dev.received())
            writes += r.at(0) == 0x02;
        QCOMPARE(writes, spanSize);
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());
    }

    // A device holding what the page cannot show: the read marks it, the
    // write is refused in one box naming the rows and sends nothing; once
    // the user gives them values, the write goes out.
    void rowsThePageCannotHoldAreNotWritten()
    {
        const Model& m = models[2];
        make();
        SimZkv dev;
        QByteArray held = heldImage(m.id);
        held[1 - spanStart] = char(200);  // Modbus address
        held[19 - spanStart] = char(100); // time to safe state, in seconds
        connectAndRead(dev, m, held);

        QVERIFY(dev.sync());
        dev.clearReceived();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts().size(), 1);
        // The series' wording, in the page's language.
        QCOMPARE(dialogs->messages.at(0).title, QString::fromUtf8("Данные некорректны"));
        // Named as the page names them, in its language, under their tab
        // and section, with what the device holds.
        for (const char* label : {"ss_time_label", "mb_address_label"})
            QVERIFY2(messageTexts().at(0).contains(" › " + onPage<QLabel>(label)->text() + ": "),
                     qPrintable(messageTexts().at(0)));
        QVERIFY(dev.sync());
        for (const QByteArray& r : dev.received())
            QVERIFY(r.at(0) != 0x02);
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());

        type(onPage<QSpinBox>("mb_address_spin"), "17");
        type(onPage<QSpinBox>("ss_time_spin"), "30");
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts().size(), 1);
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage(m.id).toHex());
    }

    void foreignFirmware()
    {
        const Model& m = models[4];
        make();
        SimZkv dev;
        connectAndRead(dev, m, heldImage(m.id));
        const QStringList shown = snapshot();
        const QString fw = firmwareFile("zkv314-for-325.fw", firmwareImage("E8F2"));
        QVERIFY(!fw.isEmpty());
        dialogs->files = {fw};
        dev.clearReceived();
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Firmware file corresponds to another type of device!"});
        // Nothing of its settings read or written, no firmware piece sent
        // (the window reads the versions again, whatever came of it).
        QVERIFY(dev.sync());
        for (const QByteArray& r : dev.received()) {
            QVERIFY(r.at(0) == 0x01 || r.at(0) == 0x05);
            const int address = uchar(r.at(1)) << 8 | uchar(r.at(2));
            QVERIFY(r.at(0) != 0x01 || address >= spanStart + spanSize);
        }
        QVERIFY(dev.blocks().isEmpty());
        QCOMPARE(dev.finishes(), 0);
        QCOMPARE(snapshot(), shown);
    }

    // New firmware that starts from erased settings and never takes them
    // back, on each kind of page (the ZKV-325 keeps rows fixed), the page
    // edited: the upgrade asks first; declined, nothing goes to the block.
    // Agreed, the write-back is tried twice, the upgrade reports no
    // success, and what the block held before is on the page, unsaved, in
    // place of the user's edits, as the box says; a write sends it once
    // the block takes writes.
    void upgradeWhoseSettingsTheBlockDoesNotTake_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow(models[1].name) << 1;
        QTest::newRow(models[4].name) << 4;
    }
    void upgradeWhoseSettingsTheBlockDoesNotTake()
    {
        QFETCH(int, row);
        const Model& m = models[row];
        make();
        SimZkv dev;
        connectAndRead(dev, m, heldImage(m.id));
        const QStringList held = snapshot();
        changeConfiguration(m);
        const QStringList edited = snapshot();
        dev.setNewFirmware({{spanStart, spanSize}}, -1);
        const QString fw = firmwareFile("zkv.fw", firmwareImage(m.tag));
        QVERIFY(dev.sync());
        dev.clearReceived();
        dialogs->files = {fw};
        dialogs->answers = {QMessageBox::No};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList{overEditsText()});
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(dev.sync());
        for (const QByteArray& r : dev.received())
            QVERIFY(r.at(0) == 0x01 || r.at(0) == 0x05); // the identification read again
        QCOMPARE(dev.finishes(), 0);
        QCOMPARE(snapshot(), edited);
        QVERIFY(win->isConfigModified());

        dialogs->messages.clear();
        dialogs->files = {fw};
        dialogs->answers = {QMessageBox::Yes};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(), QStringList({overEditsText(), settingsNotTakenText(true)}));
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(dev.sync());
        QCOMPARE(dev.ignoredWrites(), 2 * (spanSize + 1));
        QCOMPARE(dev.memory(spanStart, spanSize), QByteArray(spanSize, char(0xFF)));
        QCOMPARE(snapshot(), held);
        QVERIFY(win->isConfigModified());

        dialogs->messages.clear();
        dev.setNewFirmware({}, 0);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), heldImage(m.id).toHex());
    }

    // New firmware that starts with the settings and the id erased, on a
    // page read from the block and left unchanged: the settings and the id
    // given back are read back, taken at once or the second time; the id
    // dropped (given back by Write device, or the block unplugged first);
    // nothing taken (Write device gives both back); the block pulled out
    // while they are read back. What the bar and the one box say, what the
    // block holds, and whether it gets its tile when plugged in again.
    void writeBackCases_data()
    {
        QTest::addColumn<int>("ignoredRounds");
        QTest::addColumn<bool>("idOnly");         // the new firmware drops the id's writes only
        QTest::addColumn<bool>("goneAtReadBack"); // pulled out at the first read-back
        QTest::addColumn<bool>("write");          // Write device pressed before unplugging
        QTest::addColumn<QString>("box");         // "", "id", "nothing", "gone"
        QTest::addColumn<bool>("tile");           // after a replug
        QTest::newRow("settings and id taken") << 0 << false << false << false << "" << true;
        QTest::newRow("taken the second time") << 1 << false << false << false << "" << true;
        QTest::newRow("id dropped, given back by Write") << 2 << true << false << true << "id" << true;
        QTest::newRow("id dropped, unplugged at once") << 2 << true << false << false << "id" << false;
        QTest::newRow("nothing taken, given back by Write") << 2 << false << false << true << "nothing" << true;
        QTest::newRow("unit gone during the read-back") << 0 << false << true << false << "gone" << true;
    }
    void writeBackCases()
    {
        QFETCH(int, ignoredRounds);
        QFETCH(bool, idOnly);
        QFETCH(bool, goneAtReadBack);
        QFETCH(bool, write);
        QFETCH(QString, box);
        QFETCH(bool, tile);
        const Model& m = models[3];
        const QByteArray held = heldImage(m.id);
        make();
        SimZkv dev;
        connectAndRead(dev, m, held);
        const QStringList read = snapshot();
        const QList<QPair<unsigned, int>> id{{104, 1}};
        dev.setNewFirmware({{spanStart, spanSize}, {104, 1}}, ignoredRounds,
                           idOnly ? id : QList<QPair<unsigned, int>>());
        const QByteArray image = firmwareImage(m.tag);
        dialogs->files = {firmwareFile("zkv.fw", image)};
        QVERIFY(dev.sync());
        dev.clearReceived();
        if (goneAtReadBack) {
            // The span read, the blocks' pieces, the finish, the span and
            // the id written back: then the first read-back finds it gone.
            int pieces = 0;
            for (const QByteArray& b : zkvtest::firmwareBlocks(image))
                pieces += (b.size() + 62) / 63;
            dev.setFault(SimHidDevice::Fault::Unplug, spanSize + pieces + 1 + spanSize + 1);
        }
        ui()->upgrade_btn->click();

        const QString upgraded = upgradeText("The firmware is upgraded.");
        QStringList said;
        if (box == "id")
            said << this->box({upgraded,
                               upgradeText("The device took back its settings but did not take back its device id "
                                           "%1: it reads %2, although it was written to it twice.")
                                   .arg(m.id)
                                   .arg(255),
                               idAdviceText(m.id)});
        else if (box == "nothing")
            said << this->box({upgraded,
                               upgradeText("The device did not take back the settings it had before the upgrade, nor "
                                           "its device id %1 (it reads %2), although they were written to it twice.")
                                   .arg(m.id)
                                   .arg(255),
                               settingsOnPageText(false), idAdviceText(m.id)});
        else if (box == "gone")
            said << this->box({upgraded,
                               upgradeText("Its settings and device id were written back; then the device was "
                                           "disconnected or changed while they were read back, so whether it took "
                                           "them is not known."),
                               upgradeText("Connect the device and check its firmware and settings.")});
        // One box, and no second word from the identification read again.
        QCOMPARE(messageTexts(), said);
        if (box.isEmpty())
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
        else
            QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(dev.sync());
        QCOMPARE(dev.blocks(), zkvtest::firmwareBlocks(image));
        QCOMPARE(dev.finishes(), 1);
        const bool settingsBack = box != "nothing";
        const bool idBack = box.isEmpty() || box == "gone";
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(),
                 (settingsBack ? held : QByteArray(spanSize, char(0xFF))).toHex());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), idBack ? m.id : 0xFF);
        // The page shows what it showed; settings the block did not take
        // are on it as unsaved changes, though no value changed.
        QCOMPARE(snapshot(), read);
        if (!goneAtReadBack)
            QCOMPARE(win->isConfigModified(), box == "nothing");

        // The new firmware's version, which the unit could not be
        // identified by after the upgrade: the header still shows the old
        // one, and says it is from before the upgrade.
        dev.setFwVersion(7, 7, 7);
        if (box == "id" || box == "nothing")
            QCOMPARE(ui()->device_version->text(), beforeUpgrade(version(2, 1, 7)));
        else if (box.isEmpty())
            QCOMPARE(ui()->device_version->text(), version(2, 1, 7).toQString());
        if (write) {
            ui()->write_eeprom_btn->click();
            QCOMPARE(messageTexts(), said);
            QCOMPARE(ui()->pbar->format(), QString("Done"));
            QVERIFY(!win->isConfigModified());
            QVERIFY(dev.sync());
            QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());
            QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), m.id);
            // Its id given back, the unit is asked what it is again.
            QCOMPARE(ui()->device_version->text(), version(7, 7, 7).toQString());
        }

        // Plugged in again.
        dev.clearFault();
        unplug(dev);
        QVERIFY(win->connectedTiles().isEmpty());
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), tile ? 1 : 0);
        if (tile) {
            QCOMPARE(messageTexts(), said);
            QCOMPARE(win->connectedTiles().first()->devName, QString(m.name));
        } else {
            // Told of as a device no model has, with the id it reads.
            QCOMPARE(messageTexts().size(), said.size() + 1);
            QVERIFY2(messageTexts().last().contains("255"), qPrintable(messageTexts().last()));
        }
    }

    // ---- every model: write, read back, compare, save and open

    void models_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < modelCount; ++i)
            QTest::newRow(models[i].name) << i;
    }

    void everyModel_data() { models_data(); }
    void everyModel()
    {
        QFETCH(int, row);
        const Model& m = models[row];
        make();
        SimZkv dev;
        // Neighbours of the span stay as they are.
        dev.setMemory(0, QByteArray(1, char(0xA5)));
        dev.setMemory(spanStart + spanSize, QByteArray(1, char(0x5A)));
        connectAndRead(dev, m, defaultImage(m.id));
        changeConfiguration(m);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        const QByteArray written = changedImage(m, defaultImage(m.id));
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), written.toHex());
        QCOMPARE(dev.memory(0, 1), QByteArray(1, char(0xA5)));
        QCOMPARE(dev.memory(spanStart + spanSize, 1), QByteArray(1, char(0x5A)));
        const QStringList shown = snapshot();

        // The ZKV-325 neither shows nor sends its fixed rows.
        if (m.id == 17)
            QVERIFY(onPage<QComboBox>("i1_nominal_combo")->isHidden());

        // Read back into a fresh window: the same page.
        saveFile("model.cfg");
        const QByteArray text = fileBytes(path("model.cfg"));
        QVERIFY(text.startsWith("[Device]\r\nid = " + QByteArray::number(m.id) + "\r\nname = " + m.name + "\r\n"));
        QVERIFY(text.contains("\r\nInterframe interval = 4\r\n"));
        QCOMPARE(text.contains("U1 index"), m.id != 17);
        win.reset();
        make();
        dialogs->messages.clear();
        dev.clearReceived();
        connectAndRead(dev, m, written);
        QCOMPARE(snapshot(), shown);

        // Opened from a file in a window without the device.
        dev.unplug();
        win->usbTransport()->mon_disconnected();
        win.reset();
        make();
        dialogs->files = {path("model.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device()->dev_name(), QString(m.name));
        QVERIFY(!win->isConfigModified());
        QCOMPARE(snapshot(), shown);
        saveFile("again.cfg");
        QCOMPARE(fileBytes(path("again.cfg")), text);

        // Compared with the file: equal, then one mark after a change.
        ui()->compare_btn->click();
        dialogs->files = {path("model.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList());
        QCOMPARE(onPage<QLabel>("out_cmp_dest")->text(), QString("model.cfg"));
        ui()->back_btn->click();
        onPage<QComboBox>("i1_sense_combo")->setCurrentIndex(0);
        dialogs->files = {path("model.cfg")};
        ui()->compare_to_file_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(shownMarks(), QStringList{"i1_sense_h"});
    }

    // ---- the unit the page speaks to

    // A second block of the same model plugged in beside the first, listed
    // before it: the page keeps its block, and a write goes there. The
    // second is taken only once the first is gone.
    void secondUnitWaitsWhileTheFirstIsThere()
    {
        const Model& m = models[0];
        make();
        watchUsb();
        SimZkv first, second;
        findBlock(first, m.id, {{spanStart, heldImage(m.id)}}, "/dev/hidraw4");
        openConnected(m);
        QCOMPARE(messageTexts(), QStringList());
        setUpBlock(second, m.id, {{spanStart, defaultImage(m.id)}});
        listUsb({{"/dev/hidraw1", &second, "second"}, {"/dev/hidraw4", &first, "first"}});
        for (int i = 0; i < 3; ++i)
            pollUsb();
        QVERIFY(!second.plugged());
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->connectedTiles().size(), 1);
        QCOMPARE(messageTexts(), QStringList());

        changeConfiguration(m);
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(first.sync());
        QCOMPARE(first.memory(spanStart, spanSize).toHex(), changedImage(m, heldImage(m.id)).toHex());
        QCOMPARE(second.memory(spanStart, spanSize).toHex(), defaultImage(m.id).toHex());

        // The first one goes: only now the second is found.
        first.unplug();
        listUsb({{"/dev/hidraw1", &second, "second"}});
        pollUsb();
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        pollUsb();
        QTRY_VERIFY_WITH_TIMEOUT(second.plugged() && win->connectedTiles().size() == 1, 30000);
    }

    // A firmware upgrade goes to the block it started on and to no other:
    // a unit that takes the link meanwhile (swapped in, or the same block
    // plugged in anew) gets nothing, neither blocks nor settings nor an id,
    // and the upgrade fails saying so; a block plugged in beside changes
    // nothing.
    void upgradeStaysWithItsUnit_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("a VRT-820 in its place") << "VRT-820" << false;
        QTest::newRow("another of its model in its place") << "another" << false;
        QTest::newRow("itself plugged in anew") << "itself" << false;
        QTest::newRow("another of its model beside it") << "beside" << true;
    }
    void upgradeStaysWithItsUnit()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, upgraded);
        const Model& m = models[0];
        SimZkv unit, other;
        openWithAnother(unit, other, meanwhile);
        const QByteArray otherHeld = other.memory(0, 0x80);
        const QByteArray image = firmwareImage(m.tag);
        dialogs->files = {firmwareFile("zkv314.fw", image)};
        QVERIFY(unit.sync());
        unit.clearReceived();

        // After the first block, while the bar's step lets events through.
        bool done = false;
        changeUsbOnProgress(unit, other, meanwhile, done);
        ui()->upgrade_btn->click();
        QVERIFY(done);
        QVERIFY(unit.sync() && other.sync());
        // What any unit got after the change: reads (its identification).
        auto commands = [](const SimZkv& dev) {
            QSet<int> seen;
            for (const QByteArray& r : dev.received())
                seen << int(r.at(0));
            return seen;
        };
        QVERIFY((commands(other) - QSet<int>{0x01, 0x05}).isEmpty());
        QVERIFY(other.blocks().isEmpty());
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
        if (upgraded) {
            QCOMPARE(messageTexts(), QStringList());
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));
            QVERIFY(!other.plugged());
            QCOMPARE(unit.blocks(), zkvtest::firmwareBlocks(image));
            QCOMPARE(unit.finishes(), 1);
            QCOMPARE(unit.memory(spanStart, spanSize).toHex(), heldImage(m.id).toHex());
            QCOMPARE(int(uchar(unit.memory(104, 1).at(0))), m.id);
            return;
        }
        // A unit of a series not in the folder is told of as it comes.
        QStringList told;
        if (meanwhile == "VRT-820")
            told << unknownUnitText("VRT-820-2-1-10-M1", 60);
        QCOMPARE(messageTexts(),
                 told << QStringList{QCoreApplication::translate(
                                 "TZKVDevice",
                                 "The device was disconnected or changed during the firmware upgrade. The upgrade "
                                 "failed: nothing more was sent to any device, and no settings were written back. "
                                 "Connect the device and check its firmware and settings") +
                             "!"});
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY((commands(unit) - QSet<int>{0x01, 0x05}).isEmpty());
        QCOMPARE(unit.blocks().size(), 1);
        QCOMPARE(unit.finishes(), 0);
        QCOMPARE(unit.memory(spanStart, spanSize).toHex(), heldImage(m.id).toHex());
    }

    // The unit changes while the upgrade asks about the page's unsaved
    // changes: another model's block in its place, a block of the page's
    // series with another id, one of the page's model, the same block
    // plugged in anew (a new attach, refused as any other). Whatever the
    // answer, nothing of the upgrade reaches any unit, neither a block nor
    // the page's id, and the user is told.
    void unitChangedWhileAskedAboutEdits_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("otherId");
        QTest::newRow("a ZKV-325 in its place") << "other" << 17;
        QTest::newRow("a ZKV-314 of another id in its place") << "other" << 12;
        QTest::newRow("another of its model in its place") << "another" << -1;
        QTest::newRow("itself plugged in anew") << "itself" << -1;
    }
    void unitChangedWhileAskedAboutEdits()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, otherId);
        const Model& m = models[0];
        SimZkv unit, other;
        openWithAnother(unit, other, meanwhile, otherId);
        changeConfiguration(m);
        const QStringList edited = snapshot();
        const QByteArray otherHeld = other.memory(0, 0x80);
        const QByteArray unitHeld = unit.memory(0, 0x80);
        dialogs->files = {firmwareFile("zkv314.fw", firmwareImage(m.tag))};
        dialogs->answers = {QMessageBox::Yes};
        bool changed = false;
        dialogs->onMessage = [&](const ScriptedDialogs::Message& box) {
            if (changed || box.text != overEditsText())
                return;
            changed = true;
            changeUsb(unit, other, meanwhile);
            QTRY_VERIFY_WITH_TIMEOUT((meanwhile == "itself" ? unit : other).plugged(), 30000);
            QVERIFY(unit.sync() && other.sync());
            unit.clearReceived();
            other.clearReceived();
        };
        ui()->upgrade_btn->click();
        QVERIFY(changed);
        // The question, a word about a block of another model (its page is
        // not open), and the refusal.
        const QStringList said = messageTexts();
        QCOMPARE(said.size(), meanwhile == "other" ? 3 : 2);
        QCOMPARE(said.first(), overEditsText());
        QCOMPARE(said.last(), upgradeText("The device was disconnected or changed while the question was open. "
                                          "Nothing was sent to any device: the firmware is not upgraded") +
                                  "!");
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        // What any unit got after the change: its identification read.
        QVERIFY(unit.sync() && other.sync());
        for (const SimZkv* dev : {&unit, &other}) {
            for (const QByteArray& r : dev->received())
                QVERIFY2(r.at(0) == 0x01 || r.at(0) == 0x05, qPrintable(r.left(4).toHex()));
            QVERIFY(dev->blocks().isEmpty());
            QCOMPARE(dev->finishes(), 0);
        }
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
        QCOMPARE(unit.memory(0, 0x80).toHex(), unitHeld.toHex());
        // The page keeps its unsaved edits.
        QCOMPARE(snapshot(), edited);
        QVERIFY(win->isConfigModified());
        // A block of the page's model at the link is the page's unit now:
        // a write sends the page, and no id.
        if (meanwhile == "other") {
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
            return;
        }
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        SimZkv& now = meanwhile == "itself" ? unit : other;
        now.clearReceived();
        dialogs->messages.clear();
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(now.sync());
        QCOMPARE(int(uchar(now.memory(104, 1).at(0))), m.id);
        for (const QByteArray& r : now.received())
            QVERIFY(r.at(0) != 0x02 || (uchar(r.at(1)) << 8 | uchar(r.at(2))) != 104);
    }

    // After an upgrade whose block did not take back its id, the id stays
    // owed to that block through whatever the page does with files: the
    // page written to and read from a raw image file, saved, opened, and
    // compared with a file. The next Write gives the id back, the header
    // shows what the block says then, and plugged in again it gets its page.
    void owedIdOutlastsFiles()
    {
        const Model& m = models[3];
        struct Service
        {
            Service() { serviceMode = true; }
            ~Service() { serviceMode = false; }
        } service;
        const QByteArray held = heldImage(m.id);
        make();
        SimZkv dev;
        connectAndRead(dev, m, held);
        const QStringList read = snapshot();
        dev.setNewFirmware({{spanStart, spanSize}, {104, 1}}, 2, {{104, 1}});
        dialogs->files = {firmwareFile("zkv.fw", firmwareImage(m.tag))};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts().size(), 1);
        QVERIFY2(messageTexts().first().endsWith(idAdviceText(m.id).chopped(1) + "!"), qPrintable(messageTexts().first()));
        QVERIFY(dev.sync());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), 0xFF);
        dev.setFwVersion(7, 7, 7);
        QCOMPARE(ui()->device_version->text(), beforeUpgrade(version(2, 1, 7)));
        dialogs->messages.clear();

        // Written to a raw image file and read back from it.
        QVERIFY(!ui()->write_bin_file_btn->isHidden());
        dialogs->files = {path("image.bin")};
        ui()->write_bin_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        const QByteArray image = fileBytes(path("image.bin"));
        QCOMPARE(image.mid(spanStart, spanSize).toHex(), held.toHex());
        QVERIFY(image.size() <= 104);
        dialogs->files = {path("image.bin")};
        ui()->read_bin_file_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(snapshot(), read);
        // Saved, opened, compared with the file.
        saveFile("page.cfg");
        dialogs->files = {path("page.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(snapshot(), read);
        compareWithFile("page.cfg");
        QCOMPARE(shownMarks(), QStringList());
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(dev.sync());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), 0xFF);
        QCOMPARE(ui()->device_version->text(), beforeUpgrade(version(2, 1, 7)));

        // Write device: the id first, then the page.
        ui()->write_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dev.sync());
        QCOMPARE(int(uchar(dev.memory(104, 1).at(0))), m.id);
        QCOMPARE(dev.memory(spanStart, spanSize).toHex(), held.toHex());
        QCOMPARE(ui()->device_version->text(), version(7, 7, 7).toQString());

        // Plugged in again: its own model and page.
        unplug(dev);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(win->connectedTiles().size(), 1);
        QCOMPARE(win->connectedTiles().first()->devName, QString(m.name));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(ui()->device_version->text(), version(7, 7, 7).toQString());
    }

    // The unit changes while the firmware file is chosen: the upgrade does
    // not start, and the user is told.
    void unitChangedWhileTheFileIsChosen_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        const QString changed = "The device changed while the firmware file was chosen; the firmware was not upgraded!";
        QTest::newRow("another of its model in its place") << "another" << changed;
        QTest::newRow("itself plugged in anew") << "itself" << changed;
        QTest::newRow("a VRT-820 in its place")
            << "VRT-820" << "The device was disconnected while the firmware file was chosen; the firmware was not "
                            "upgraded!";
    }
    void unitChangedWhileTheFileIsChosen()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        const Model& m = models[0];
        SimZkv unit, other;
        openWithAnother(unit, other, meanwhile);
        const QByteArray otherHeld = other.memory(0, 0x80);
        dialogs->files = {firmwareFile("zkv314.fw", firmwareImage(m.tag))};
        dialogs->onFile = [&] {
            changeUsb(unit, other, meanwhile);
            QTRY_VERIFY_WITH_TIMEOUT((meanwhile == "itself" ? unit : other).plugged(), 30000);
            QVERIFY(unit.sync() && other.sync());
            unit.clearReceived();
            other.clearReceived();
        };
        ui()->upgrade_btn->click();
        QStringList told;
        if (meanwhile == "VRT-820")
            told << unknownUnitText("VRT-820-2-1-10-M1", 60);
        QCOMPARE(messageTexts(), told << message);
        QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        QVERIFY(unit.sync() && other.sync());
        for (const SimZkv* dev : {&unit, &other}) {
            QCOMPARE(dev->receivedCount(), 0);
            QVERIFY(dev->blocks().isEmpty());
        }
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());
        QCOMPARE(unit.memory(spanStart, spanSize).toHex(), heldImage(m.id).toHex());
    }

    // A read whose block goes or changes while what it read goes on the
    // page (as the page takes the defaults the load starts from) fails
    // saying so: the page keeps what it shows, counted as unsaved, Back
    // asks, and nothing is written to any unit.
    void readShownStaysWithItsUnit_data()
    {
        QTest::addColumn<QString>("meanwhile");
        for (const char* meanwhile : {"unplugged", "another", "itself"})
            QTest::newRow(meanwhile) << meanwhile;
    }
    void readShownStaysWithItsUnit()
    {
        QFETCH(QString, meanwhile);
        SimZkv unit, other;
        openWithAnother(unit, other, meanwhile);
        expectCleanDone();
        const QByteArray unitHeld = unit.memory(0, 0x80);
        const QByteArray otherHeld = other.memory(0, 0x80);
        const QStringList before = snapshot();

        readWhileUnitChanges(unit, other, meanwhile, [] { return true; });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(snapshot(), before);
        for (const SimZkv* dev : {&unit, &other})
            for (const QByteArray& r : dev->received())
                QVERIFY(r.at(0) != 0x02);
        QCOMPARE(unit.memory(0, 0x80).toHex(), unitHeld.toHex());
        QCOMPARE(other.memory(0, 0x80).toHex(), otherHeld.toHex());

        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Configuration changes are not saved. Are you sure you want to proceed?"});
        QVERIFY(stateName() != "KCoreStateShowcase");
    }

    // ---- failures

    void linkFailures_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        using F = SimHidDevice::Fault;
        const struct
        {
            const char* name;
            F fault;
        } faults[] = {{"silent", F::Silence}, {"empty answer", F::Short}, {"unplugged", F::Unplug}};
        // A unit pulled out says so, and how far the operation got ("gone").
        for (const auto& f : faults) {
            const bool gone = f.fault == F::Unplug;
            QTest::addRow("read, %s midway", f.name) << "read" << int(f.fault) << (gone ? "gone" : readFailed);
            QTest::addRow("compare, %s midway", f.name) << "compare" << int(f.fault) << (gone ? "gone" : readFailed);
        }
        // Writes are never answered: a block pulled out midway is noticed
        // only by the transport, once the node is gone.
        QTest::addRow("write, unplugged") << "write" << int(F::Unplug) << "gone";
    }
    void linkFailures()
    {
        QFETCH(QString, op);
        QFETCH(int, fault);
        QFETCH(QString, message);
        const Model& m = models[1];
        make();
        SimZkv dev;
        connectAndRead(dev, m, heldImage(m.id));
        // In the plug-in's language, loaded by now.
        if (message == "gone")
            message = op == "read" ? unitstop::read() : op == "write" ? unitstop::writePart() : unitstop::compare();
        changeConfiguration(m);
        const QStringList edited = snapshot();

        if (op == "write")
            dev.unplug();
        else
            dev.setFault(SimHidDevice::Fault(fault), 20);
        if (op == "compare")
            ui()->compare_btn->click();
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        button->click();
        QCOMPARE(messageTexts(), QStringList{message});
        QVERIFY(ui()->pbar->format() != "Done");
        QCOMPARE(snapshot(), edited);
        QCOMPARE(shownMarks(), QStringList());
        if (op == "compare")
            QVERIFY(onPage<QLabel>("in_cmp_dest")->isHidden());
    }
};

QTEST_MAIN(TestZkv3xxE2e)
#include "test_zkv_3xx_e2e.moc"
