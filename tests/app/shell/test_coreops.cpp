// Every button of the main window from the click to the model and back to
// one result: device operations, configuration files, image files,
// firmware, serial number, and the settings dialog.
#include "core.h"
#include "kcorestates.h"
#include "kdialogs.h"
#include "kfilelimits.h"
#include "kfirmware.h"
#include "kparamdescr.h"
#include "kserviceini.h"
#include "kshell.h"
#include "ktile.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "stubplugin.h"
#include "tdialog.h"
#include "ui_core.h"
#include "unitstop.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

// The model's table: span 0..8 of configuration memory.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Mode", 0, 0, 1),
    KParamDescr(ptInt, 1, 0, "Main", "Offset", 0, 0, 10),
    KParamDescr(ptFloat, 3, 0, 1, "Gain", 0, 0, 1),
    KParamDescr(ptUInt, 7, 0, "Main", "Count", 0, 0, 1),
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

// The model's device on USB.
const MemProto::Identity Vrt670 = {80, "VRT-670-211", version(1, 0, 0), version(1, 0, 0), 4321};

// The model over the table: its operations work for real (through the
// transfers and the link) unless a test forces the result of one.
KDevice* makeModel(int id = 80, const QString& name = QStringLiteral("VRT-670-211"))
{
    auto* d = new StubCfgDevice(id, name);
    d->pictureName = ":/usb";
    d->caps = CapAll;
    d->otherwise = DevOperOk;
    d->upgrade = [d](KProto* link, QByteArray* image) { return d->updateFWBody(link, image, 16, 0); };
    d->addChoice({"Off", "Slow", "Fast"});
    d->addNumber(-100, 100, 1);
    d->addNumber(-1000, 1000, 3);
    d->addCount(65535);
    d->addTab("Main");
    return d;
}

const char* const passwordRecord = // "secret", 100000 rounds
    "PasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
    "47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n";
const char* const keyLine = "FirmwareKey = 000102030405060708090a0b0c0d0e0f\n";

QString messageFor(int code)
{
    static const char* const texts[] = {
        "",
        "Incompatible config file!",
        "Write device failed!",
        "Read device failed!",
        "Configuration checksum is incorrect! The settings stored in the device are probably damaged!",
        "Firmware file corresponds to another type of device!",
        "Unable to open file!",
        "",
    };
    return texts[code];
}

} // namespace

class TestCoreOps : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<core> win;
    std::unique_ptr<StubPlugin> plugin;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<MemProto> usb;

    StubCfgDevice* model() const { return static_cast<StubCfgDevice*>(win->deviceModels().at(0)); }
    Ui_core* ui() const { return win->form(); }
    QString stateName() const { return win->state()->metaObject()->className(); }
    KAbstractDeviceTile* modelTile() const { return win->groupTiles().at(0)->children().at(0); }
    QString path(const QString& name) const { return folder.filePath(name); }

    // The series with its models, by default one.
    void make(const QList<StubPlugin::Model>& models = {{80, "VRT-670-211"}})
    {
        win.reset(new core(QRect(10, 10, 1000, 600)));
        win->setProgressHideDelay(20);
        win->show();
        plugin.reset(new StubPlugin("VRT-670", models));
        plugin->description = "Transducers";
        plugin->picture = ":/usb";
        plugin->make = [](const StubPlugin::Model& m) { return makeModel(m.id, m.name); };
        win->usePlugin(plugin.get());
        ui()->pbar->hide(); // as the end of plug-in loading leaves it
    }
    // The model's page without a device.
    void openPage()
    {
        make();
        win->tile_clicked(modelTile());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
    }
    // The model's page linked to a device on USB.
    void openConnected(unsigned number = Vrt670.number, const QList<StubPlugin::Model>& models = {{80, "VRT-670-211"}})
    {
        make(models);
        usb.reset(new MemProto(Vrt670));
        usb->mfgNumber = number;
        win->proto_attached(usb.get());
        win->tile_clicked(modelTile());
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(usb.get()));
    }
    void writeIni(const QByteArray& text)
    {
        QFile f(path("service.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        kservice::setIniPath(path("service.ini"));
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void fill(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList messageTexts() const { return dialogs->messageTexts(); }
    // The bar goes away and the cursor comes back once the count has run.
    void expectProgressEnds()
    {
        QTRY_VERIFY_WITH_TIMEOUT(ui()->pbar->isHidden(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::overrideCursor(), 30000);
    }
    // Runs the event loop until a count of ms started now has run out; so
    // has every shorter count started before it.
    static void runPast(int ms)
    {
        bool over = false;
        QTimer::singleShot(ms, Qt::PreciseTimer, [&over] { over = true; });
        QTRY_VERIFY_WITH_TIMEOUT(over, 30000);
    }

private slots:
    void initTestCase()
    {
        initShellResources();
        QVERIFY(folder.isValid());
        core::setProgramFolder(folder.path());
    }
    void init()
    {
        QFile::remove(path("vrtcfg.ini"));
        dialogs.reset(new ScriptedDialogs);
        serviceMode = true;
        kservice::setIniPath(path("none.ini"));
    }
    void cleanup()
    {
        win.reset();
        plugin.reset();
        usb.reset();
        dialogs.reset();
        kservice::setIniPath(QString());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // ---- device operations and result reporting

    void deviceResults_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("modifiedAfter");
        QTest::addColumn<bool>("compareShown");
        for (int code = 0; code <= 7; ++code) {
            // Only a read that succeeded leaves the page unmodified.
            QTest::addRow("read %d", code) << "read" << code << (code != 0) << false;
            QTest::addRow("write %d", code) << "write" << code << (code != 0) << false;
            QTest::addRow("compare %d", code) << "compareDevice" << code << true << (code == 0);
        }
    }
    void deviceResults()
    {
        QFETCH(QString, op);
        QFETCH(int, code);
        QFETCH(bool, modifiedAfter);
        QFETCH(bool, compareShown);
        openConnected();
        model()->touch();
        QVERIFY(win->isConfigModified());
        model()->force(op, EDevOperResult(code));
        bool cursorDuring = false;
        bool barShownDuring = false;
        model()->during = [&] {
            cursorDuring = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            barShownDuring = !ui()->pbar->isHidden() && ui()->pbar->value() == 0 && ui()->pbar->maximum() == 100;
        };
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        button->click();
        QVERIFY(cursorDuring);
        QVERIFY(barShownDuring);
        QCOMPARE(model()->links, QList<KProto*>{usb.get()});
        if (code >= 1 && code <= 6) {
            QCOMPARE(messageTexts(), QStringList{messageFor(code)});
            QCOMPARE(dialogs->messages[0].title, QString("Error"));
            QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        } else {
            QVERIFY(dialogs->messages.isEmpty());
        }
        if (code == 0) {
            QVERIFY(!ui()->pbar->isHidden());
            QCOMPARE(ui()->pbar->format(), QString("Done"));
        } else {
            QVERIFY(ui()->pbar->format().isEmpty());
        }
        QCOMPARE(ui()->pbar->value(), ui()->pbar->maximum());
        QCOMPARE(win->isConfigModified(), modifiedAfter);
        expectProgressEnds();
        // Back first leaves a comparison shown, and stays on the page.
        model()->leaves.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(model()->leaves, QList<bool>{compareShown});
        QCOMPARE(stateName(), QString(compareShown || modifiedAfter ? "KCoreStateConfC" : "KCoreStateShowcase"));
    }

    // A model whose unit went or changed meanwhile says where it stopped:
    // its words take the place of the code's message, in the same box.
    // Words left by anything before the operation are not its own.
    void unitStopWords_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("box");
        QTest::newRow("read") << "read" << 3 << int(KBoundUnit::Read) << unitstop::read();
        QTest::newRow("read, once on the page") << "read" << 3 << int(KBoundUnit::ReadShown) << unitstop::readShown();
        QTest::newRow("write, at the question")
            << "write" << 2 << int(KBoundUnit::WriteNothingAsked) << unitstop::writeNothingAsked();
        QTest::newRow("write, midway") << "write" << 2 << int(KBoundUnit::WritePart) << unitstop::writePart();
        QTest::newRow("compare") << "compareDevice" << 3 << int(KBoundUnit::Compare) << unitstop::compare();
    }
    void unitStopWords()
    {
        QFETCH(QString, op);
        QFETCH(int, code);
        QFETCH(int, stop);
        QFETCH(QString, box);
        openConnected();
        QPushButton* button = op == "read" ? ui()->read_eeprom_btn
                              : op == "write" ? ui()->write_eeprom_btn
                                              : ui()->compare_to_device_btn;
        if (op == "compareDevice")
            ui()->compare_btn->click();
        model()->force(op, EDevOperResult(code));
        model()->during = [&] { model()->leaveUnitWords(KBoundUnit::Stop(stop)); };
        button->click();
        QCOMPARE(messageTexts(), QStringList{box});
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        QVERIFY(ui()->pbar->format() != "Done");
        expectProgressEnds();

        // Words left outside an operation, or by one that succeeded, are
        // not the next failure's.
        model()->during = nullptr;
        model()->leaveUnitWords(KBoundUnit::Stop(stop));
        dialogs->messages.clear();
        button->click();
        QCOMPARE(messageTexts(), QStringList{messageFor(code)});
        model()->force(op, DevOperOk);
        model()->during = [&] { model()->leaveUnitWords(KBoundUnit::Stop(stop)); };
        dialogs->messages.clear();
        button->click();
        QCOMPARE(messageTexts(), QStringList());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        model()->force(op, EDevOperResult(code));
        model()->during = nullptr;
        button->click();
        QCOMPARE(messageTexts(), QStringList{messageFor(code)});
    }

    void readAndWriteTheDevice()
    {
        openConnected();
        model()->setValues({2, -12.5, 3.25, 5000});
        ui()->write_eeprom_btn->click();
        QVERIFY(dialogs->messages.isEmpty());
        const QByteArray written = usb->memory.left(9);
        QCOMPARE(written.toHex(), QByteArray("02"       // mode
                                             "83ff"     // -12.5 in tenths
                                             "00005040" // 3.25
                                             "8813"));  // 5000
        model()->setValues({0, 0, 0, 0});
        model()->touch();
        ui()->read_eeprom_btn->click();
        QCOMPARE(model()->values(), QString("2 -12.5 3.25 5000"));
        QVERIFY(!win->isConfigModified());

        // A link that fails: the message, and a failed write or read keeps
        // the edits counted (Back still asks).
        usb->failReads = usb->failWrites = true;
        model()->setValues({1, 0, 0, 0});
        model()->touch();
        ui()->write_eeprom_btn->click();
        ui()->read_eeprom_btn->click();
        QCOMPARE(messageTexts(), QStringList({"Write device failed!", "Read device failed!"}));
        QVERIFY(win->isConfigModified());
        QCOMPARE(model()->values(), QString("1 0 0 0"));
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(dialogs->messages.last().title, QString("Your configuration is modified"));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        expectProgressEnds();
    }

    // A model whose bar reaches its end before its work is done (the analog
    // models' reads do): the count that starts then must not hide the
    // display in the middle of the operation, or "Done" would stay for good.
    void barAtEndEarlyStaysUntilTheOperationEnds()
    {
        openConnected();
        model()->force("read", DevOperOk);
        bool shownLater = false;
        bool cursorLater = false;
        model()->during = [&] {
            ui()->pbar->setValue(ui()->pbar->maximum());
            runPast(200); // well past the 20 ms count
            shownLater = !ui()->pbar->isHidden();
            cursorLater = QApplication::overrideCursor() != nullptr;
        };
        ui()->read_eeprom_btn->click();
        QVERIFY(shownLater);
        QVERIFY(cursorLater);
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        expectProgressEnds();
    }

    void withoutDeviceNothingHappens()
    {
        openPage();
        for (QPushButton* b : {ui()->read_eeprom_btn, ui()->write_eeprom_btn, ui()->compare_to_device_btn,
                               ui()->upgrade_btn, ui()->set_number_btn}) {
            QVERIFY(b->isHidden());
            b->click();
        }
        QVERIFY(model()->calls.isEmpty());
        QVERIFY(ui()->pbar->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dialogs->dialogs, 0);
        QVERIFY(dialogs->fileAsks.isEmpty());
    }

    void barCountRestarts()
    {
        openConnected();
        win->setProgressHideDelay(300);
        ui()->read_eeprom_btn->click();
        QVERIFY(!ui()->pbar->isHidden());
        // The model that never moves the bar: still at its end, then gone.
        model()->force("read", DevOperCancelled);
        // Half the count passes with the loop held, so the first count is
        // still pending when the bar reaches its end anew and counts again:
        // it then stays a whole count, however busy the machine.
        QThread::msleep(150);
        QElapsedTimer clock;
        clock.start();
        ui()->read_eeprom_btn->click();
        QVERIFY(!ui()->pbar->isHidden());
        QVERIFY(QApplication::overrideCursor());
        expectProgressEnds();
        // A coarse count may run out up to 5% early.
        QVERIFY2(clock.elapsed() >= 285, qPrintable(QString::number(clock.elapsed())));
    }

    void advancedCompareAndDefaults()
    {
        openPage();
        ui()->advanced_btn->click();
        QCOMPARE(model()->advancedToggles, 1);

        QVERIFY(ui()->compare_to_file_btn->isHidden());
        ui()->compare_btn->click();
        QVERIFY(!ui()->compare_to_file_btn->isHidden());
        ui()->compare_btn->click();
        QVERIFY(ui()->compare_to_file_btn->isHidden());

        // Not modified: no question.
        model()->setValues({1, 1, 1, 1});
        win->reset_defaults_btn_click(); // the edits above went in unsignalled
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(model()->values(), QString("0 0 0 0"));

        model()->setValues({1, 1, 1, 1});
        model()->touch();
        dialogs->answers = {QMessageBox::No};
        ui()->reset_defaults_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QString("Your configuration is modified"));
        QCOMPARE(model()->values(), QString("1 1 1 1"));
        QVERIFY(win->isConfigModified());

        dialogs->answers = {QMessageBox::Yes};
        QObject::connect(model()->editor<QDoubleSpinBox>(1), qOverload<double>(&QDoubleSpinBox::valueChanged), model(),
                         &KDevice::modified);
        ui()->reset_defaults_btn->click();
        QCOMPARE(model()->values(), QString("0 0 0 0"));
        QVERIFY(!win->isConfigModified()); // the model's own signal counts not
        QVERIFY(ui()->pbar->isHidden());
    }

    // ---- configuration files

    void saveAndOpenRoundTrip()
    {
        openPage();
        model()->setValues({1, 7.5, -2.125, 65535});
        model()->touch();
        dialogs->files = {path("round")};
        dialogs->fileFilters = {"Configuration (*.cfg)"};
        ui()->write_config_btn->click();
        QCOMPARE(dialogs->fileAsks.size(), 1);
        QVERIFY(dialogs->fileAsks[0].save);
        QCOMPARE(dialogs->fileAsks[0].caption, QString("Save configuration file"));
        QCOMPARE(dialogs->fileAsks[0].filter, QString("Configuration (*.cfg);;All files (*.*)"));
        QVERIFY(QFile::exists(path("round.cfg")));
        QVERIFY(!win->isConfigModified());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(dialogs->messages.isEmpty());

        model()->setValues({0, 0, 0, 0});
        model()->touch();
        dialogs->files = {path("round.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(dialogs->fileAsks[1].caption, QString("Read configuration file"));
        QVERIFY(!dialogs->fileAsks[1].save);
        QVERIFY(dialogs->messages.isEmpty()); // own files pass the check
        QCOMPARE(model()->values(), QString("1 7.5 -2.125 65535"));
        QVERIFY(!win->isConfigModified());
        QVERIFY(ui()->pbar->format().isEmpty()); // opening shows no "Done"
        expectProgressEnds();
    }

    void saveNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        const QString cfg = "Configuration (*.cfg)";
        const QString all = "All files (*.*)";
        QTest::newRow("no extension") << "a" << cfg << "a.cfg";
        QTest::newRow("no extension, all files") << "a" << all << "a";
        QTest::newRow("doubled") << "b.cfg.cfg" << cfg << "b.cfg";
        QTest::newRow("once") << "c.cfg" << cfg << "c.cfg";
        QTest::newRow("other extension") << "d.txt" << cfg << "d.txt";
        QTest::newRow("cfg inside") << "e.cfg2.cfg" << cfg << "e.cfg2.cfg";
        QTest::newRow("folder with doubled name") << "f.cfg.cfg/g" << cfg << "f.cfg.cfg/g.cfg";
        QTest::newRow("no filter reported") << "h" << "" << "h";
    }
    void saveNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QDir(folder.path()).mkpath("f.cfg.cfg");
        openPage();
        dialogs->files = {path(typed)};
        dialogs->fileFilters = {filter};
        ui()->write_config_btn->click();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(contents(path(saved)).startsWith("[Device]"));
        if (saved != typed)
            QVERIFY(!QFile::exists(path(typed)));
        QFile::remove(path(saved));
    }

    void saveKeepsOrReplaces()
    {
        openPage();
        // A longer old file: only the new text remains.
        fill(path("old.cfg"), QByteArray(5000, 'x'));
        dialogs->files = {path("old.cfg")};
        ui()->write_config_btn->click();
        QByteArray text;
        QCOMPARE(model()->write_config(&text), DevOperOk);
        QCOMPARE(contents(path("old.cfg")), text);
        expectProgressEnds();

        // A file that cannot be made: the message, no progress, flag kept,
        // the old file untouched.
        model()->touch();
        dialogs->files = {path("missing/x.cfg"), path("folder.cfg")};
        QDir(folder.path()).mkpath("folder.cfg");
        ui()->write_config_btn->click();
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList({"Unable to open file!", "Unable to open file!"}));
        QVERIFY(ui()->pbar->isHidden());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(win->isConfigModified());
        QVERIFY(QFileInfo(path("folder.cfg")).isDir());

        // The model refuses: no dialog at all; cancel: nothing written.
        dialogs->messages.clear();
        const int asked = dialogs->fileAsks.size();
        model()->force("text", DevOperCancelled);
        ui()->write_config_btn->click();
        QCOMPARE(dialogs->fileAsks.size(), asked);
        model()->force("text", DevOperIncompatibleConfig);
        ui()->write_config_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Incompatible config file!"});
        model()->force("none", DevOperOk);
        dialogs->files = {QString()};
        ui()->write_config_btn->click();
        QCOMPARE(dialogs->fileAsks.size(), asked + 1);
        QVERIFY(win->isConfigModified());
        QVERIFY(ui()->pbar->isHidden());
    }

    void openChecksTheFile()
    {
        openPage();
        // Check code 105 where the bytes of "80" add up to 104.
        fill(path("suspect.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n[Main]\r\nMode = 2\r\n\r\n"
                                  "[Reqs]\r\nCheckCode = 105\r\n");
        model()->touch();
        dialogs->files = {path("suspect.cfg"), path("suspect.cfg")};
        dialogs->answers = {QMessageBox::No, QMessageBox::Yes};
        ui()->read_config_btn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QString("Configuration data checking"));
        QCOMPARE(dialogs->messages[0].text,
                 QString("Configuration file data is probably incorrect. Are you sure you want to use this data?"));
        QCOMPARE(dialogs->messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!model()->calls.contains("open"));
        QVERIFY(ui()->pbar->isHidden());
        QVERIFY(win->isConfigModified());

        ui()->read_config_btn->click(); // Yes: used all the same
        QCOMPARE(model()->editor<QComboBox>(0)->currentIndex(), 2);
        QVERIFY(!win->isConfigModified());

        // Another model's file (it passes the check): refused, edits kept,
        // and the box says whose file it is.
        fill(path("other.cfg"), "[Device]\r\nid = 81\r\nname = VRT-670-111\r\n\r\n[Main]\r\nMode = 1\r\n\r\n");
        model()->touch();
        dialogs->messages.clear();
        dialogs->files = {path("other.cfg")};
        ui()->read_config_btn->click();
        QCOMPARE(messageTexts(),
                 QStringList{"Incompatible config file: the file is for VRT-670-111 (device id 81), not for "
                             "VRT-670-211!"});
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(model()->editor<QComboBox>(0)->currentIndex(), 2);
        QVERIFY(win->isConfigModified());
        QCOMPARE(win->device(), static_cast<KDevice*>(model()));

        // The model refuses the file with its own box (or the user declines
        // its question): the page is as it was, and so is its flag.
        dialogs->messages.clear();
        dialogs->files = {path("suspect.cfg")};
        dialogs->answers = {QMessageBox::Yes};
        model()->force("open", DevOperCancelled);
        ui()->read_config_btn->click();
        model()->force("none", DevOperOk);
        QCOMPARE(model()->editor<QComboBox>(0)->currentIndex(), 2);
        QVERIFY(win->isConfigModified());

        // Cancel: nothing.
        dialogs->messages.clear();
        dialogs->files = {QString()};
        ui()->read_config_btn->click();
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(win->isConfigModified());
    }

    // Files nobody should have made: each is refused or read in bounded
    // time, and a refused one leaves the page and its flag as they were.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asked"); // the check failed: "use it anyway?"
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("mode"); // what the page shows afterwards
        const QByteArray head = "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n";
        const QByteArray tail = "[Main]\r\nMode = 2\r\n";
        const QString tooLarge = "The file hostile.cfg is larger than 1 MiB and is not read as a configuration file!";

        QByteArray huge = head + tail;
        huge += ';' + QByteArray(kfilelimits::configFileMax - huge.size(), 'x'); // one byte over
        QTest::newRow("huge") << huge << false << QStringList{tooLarge} << 1;
        QByteArray largest = huge.left(kfilelimits::configFileMax - 2) + "\r\n";
        QTest::newRow("largest") << largest << false << QStringList() << 2;
        // A file that names no device is told so, and nobody is asked
        // whether to use it.
        const QStringList noDevice{"Incompatible config file: the file names no device!"};
        QTest::newRow("empty") << QByteArray() << false << noDevice << 1;
        QTest::newRow("only line ends") << QByteArray(100000, '\n') << false << noDevice << 1;
        QTest::newRow("deep") << QByteArray(500000, '[') + QByteArray(500000, ']') << false << noDevice << 1;
        QByteArray many = head;
        for (int i = 0; i < 100000; ++i)
            many += "[" + QByteArray::number(i) + "]\r\n";
        QTest::newRow("many sections") << many + tail << false << QStringList() << 2;
        QByteArray repeated = head;
        for (int i = 0; i < 50000; ++i)
            repeated += "[Main]\r\nMode = " + QByteArray::number((2 + i) % 3) + "\r\n"; // the first counts
        QTest::newRow("one section repeated") << repeated + tail << false << QStringList() << 2;
        QByteArray binary(300000, '\0');
        quint32 seed = 12345;
        for (char& c : binary) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        QTest::newRow("binary") << binary << false << noDevice << 1;
        QTest::newRow("binary behind a valid file") << head + tail + '\0' + binary << false << QStringList() << 2;
        // The check doubts a file the page can take: the user is asked.
        QTest::newRow("check code off") << head + tail + "[Reqs]\r\nCheckCode = 1\r\n" << true << QStringList() << 2;
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asked);
        QFETCH(QStringList, messages);
        QFETCH(int, mode);
        openPage();
        model()->setValues({1, 0, 0, 0});
        model()->touch();
        fill(path("hostile.cfg"), bytes);
        dialogs->files = {path("hostile.cfg")};
        dialogs->answers = {QMessageBox::Yes};
        ui()->read_config_btn->click();
        QStringList texts = messageTexts();
        if (asked)
            QCOMPARE(texts.takeFirst(),
                     QString("Configuration file data is probably incorrect. Are you sure you want to use this data?"));
        QCOMPARE(texts, messages);
        QCOMPARE(model()->editor<QComboBox>(0)->currentIndex(), mode);
        const bool read = mode == 2;
        QCOMPARE(win->isConfigModified(), !read);
        if (bytes.size() > kfilelimits::configFileMax) {
            // Refused before anything read it: no check, no model, no progress.
            QCOMPARE(dialogs->messages[0].title, QString("Error"));
            QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
            QVERIFY(!model()->calls.contains("open"));
            QVERIFY(ui()->pbar->isHidden());

            // The same file to compare with.
            dialogs->messages.clear();
            dialogs->files = {path("hostile.cfg")};
            ui()->compare_btn->click();
            ui()->compare_to_file_btn->click();
            QCOMPARE(messageTexts(), messages);
            QVERIFY(!model()->calls.contains("compareFile"));
        }
    }

    void openFromTheDeviceList()
    {
        make();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        fill(path("list.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n[Main]\r\nMode = 1\r\nCount = 9\r\n\r\n");
        fill(path("unknown.cfg"), "[Device]\r\nid = 99\r\nname = VRT-999\r\n\r\n");
        fill(path("nameless.cfg"), "[Device]\r\nid = 98\r\n\r\n");
        fill(path("noid.cfg"), "[Device]\r\nname = VRT-999\r\n\r\n");
        // The id of the one model there is, but not its name.
        fill(path("ownid.cfg"), "[Device]\r\nid = 80\r\n\r\n[Main]\r\nMode = 1\r\n\r\n");
        fill(path("othername.cfg"), "[Device]\r\nid = 80\r\nname = VRT-999\r\n\r\n[Main]\r\nMode = 1\r\n\r\n");

        // The message says which device the file is for, and that no
        // installed series knows it, or what the file lacks; the device
        // list stays, and nobody is asked whether to use a file that cannot
        // be used (a file without an id fails the check).
        const QString install =
            " Install the series of this device or choose a file for one of the devices listed.";
        const QList<QPair<QString, QString>> cases{
            {"unknown.cfg", "The file is for VRT-999 (device id 99), which no installed device series knows." + install},
            {"nameless.cfg", "The file is for device id 98, which no installed device series knows." + install},
            {"noid.cfg", "Configuration file data is incorrect: the file names no device."},
            {"ownid.cfg", "Configuration file data is incorrect: the file names no model."},
            {"othername.cfg",
             "The file is for VRT-999 (device id 80), but no installed model of that device id takes its data."},
        };
        for (const auto& c : cases) {
            dialogs->messages.clear();
            dialogs->fileAsks.clear();
            dialogs->files = {path(c.first)};
            dialogs->answers = {QMessageBox::Yes};
            model()->touch();
            ui()->read_config_btn->click();
            QCOMPARE(dialogs->fileAsks[0].filter, QString("Configuration (*.cfg);;All files (*.*)"));
            QCOMPARE(messageTexts(), QStringList{c.second});
            QVERIFY(!model()->calls.contains("open"));
            QVERIFY(ui()->pbar->isHidden());
            QCOMPARE(dialogs->messages.last().title, QString("Configuration data checking"));
            QCOMPARE(dialogs->messages.last().icon, QMessageBox::Critical);
            QCOMPARE(stateName(), QString("KCoreStateShowcase"));
            QVERIFY(!win->isConfigModified());
        }

        dialogs->messages.clear();
        dialogs->files = {path("list.cfg")};
        ui()->read_config_btn->click();
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device(), static_cast<KDevice*>(model()));
        QCOMPARE(model()->editor<QComboBox>(0)->currentIndex(), 1);
        QCOMPARE(model()->editor<QSpinBox>(3)->value(), 9);
        QVERIFY(!ui()->back_btn->isHidden());
        expectProgressEnds();
    }

    void compareWithAFile()
    {
        openPage();
        fill(path("cmp.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n");
        model()->touch();
        dialogs->files = {path("cmp.cfg"), path("cmp.cfg")};
        ui()->compare_btn->click();
        ui()->compare_to_file_btn->click();
        QCOMPARE(model()->comparedFile, path("cmp.cfg"));
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(win->isConfigModified());
        ui()->back_btn->click();
        QCOMPARE(model()->leaves, QList<bool>{true});
        QCOMPARE(stateName(), QString("KCoreStateConfN"));

        model()->force("compareFile", DevOperIncompatibleConfig);
        ui()->compare_to_file_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Incompatible config file!"});
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(model()->leaves.last(), false);
        QCOMPARE(dialogs->messages.last().title, QString("Your configuration is modified"));
    }

    // A comparison compares the page's own values: one still shown is left
    // before the next begins. So a second one that fails leaves no column
    // behind, and the flag says what the page shows; a choice of file that
    // is cancelled leaves the shown comparison standing.
    void secondComparison_data()
    {
        QTest::addColumn<QString>("second"); // compareDevice or compareFile
        QTest::addColumn<int>("code");
        QTest::newRow("device, equal again") << "compareDevice" << int(DevOperOk);
        QTest::newRow("device, silent") << "compareDevice" << int(DevOperReadFailed);
        QTest::newRow("file, equal") << "compareFile" << int(DevOperOk);
        QTest::newRow("file, refused") << "compareFile" << int(DevOperIncompatibleConfig);
    }
    void secondComparison()
    {
        QFETCH(QString, second);
        QFETCH(int, code);
        openConnected();
        fill(path("cmp.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n");
        model()->touch();
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(model()->leaves.isEmpty());

        // Cancelled before anything was compared: the first stays shown.
        dialogs->files = {QString()};
        ui()->compare_to_file_btn->click();
        QVERIFY(model()->leaves.isEmpty());

        QList<bool> leftBefore;
        model()->force(second, EDevOperResult(code));
        model()->during = [&] { leftBefore = model()->leaves; };
        dialogs->files = {path("cmp.cfg")};
        (second == "compareDevice" ? ui()->compare_to_device_btn : ui()->compare_to_file_btn)->click();
        QCOMPARE(leftBefore, QList<bool>{true});
        QCOMPARE(messageTexts(), code ? QStringList{messageFor(code)} : QStringList());

        // Back leaves what is shown first, and only then asks about the edits.
        model()->leaves.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(model()->leaves, QList<bool>{code == 0});
        if (code == 0) {
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(messageTexts(), QStringList());
            ui()->back_btn->click();
        }
        QCOMPARE(dialogs->messages.last().title, QString("Your configuration is modified"));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(win->isConfigModified());
    }

    // A file the page's model refuses: the box names the file's device when
    // it is another model's, opened or compared with; a file of the page's
    // own model that it refuses keeps the plain message.
    void foreignFileNamed_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("message");
        const QString plain = "Incompatible config file!";
        QTest::newRow("other series") << QByteArray("[Device]\r\nid = 17\r\nname = ZKV-325\r\n")
                                      << "Incompatible config file: the file is for ZKV-325 (device id 17), not for "
                                         "VRT-670-211!";
        QTest::newRow("same id, other name") << QByteArray("[Device]\r\nid = 80\r\nname = VRT-670-111\r\n")
                                             << "Incompatible config file: the file is for VRT-670-111 (device id "
                                                "80), not for VRT-670-211!";
        QTest::newRow("other id, no name") << QByteArray("[Device]\r\nid = 34\r\n")
                                           << "Incompatible config file: the file is for device id 34, not for "
                                              "VRT-670-211!";
        QTest::newRow("no id") << QByteArray("[Device]\r\nname = ZKV-325\r\n")
                               << "Incompatible config file: the file names no device!";
        QTest::newRow("own id, no name") << QByteArray("[Device]\r\nid = 80\r\n")
                                         << "Incompatible config file: the file names no model!";
        QTest::newRow("own id, a name without a value") << QByteArray("[Device]\r\nid = 80\r\nname =\r\n")
                                                        << "Incompatible config file: the file names no model!";
        QTest::newRow("own model, refused") << QByteArray("[Device]\r\nid = 80\r\nname = VRT-670-211\r\n")
                                            << plain;
    }
    void foreignFileNamed()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, message);
        openPage();
        model()->setValues({2, 0, 0, 0});
        model()->touch();
        fill(path("foreign.cfg"), head + "\r\n[Main]\r\nMode = 1\r\n");
        for (const QString& op : QStringList{"open", "compareFile"}) {
            dialogs->messages.clear();
            // A file without an id fails the check, but cannot be used
            // anyway: nobody is asked.
            dialogs->answers = {QMessageBox::Yes};
            dialogs->files = {path("foreign.cfg")};
            // The model refuses even its own model's file here.
            model()->force(op, DevOperIncompatibleConfig);
            if (op == "open") {
                ui()->read_config_btn->click();
            } else {
                ui()->compare_btn->click();
                ui()->compare_to_file_btn->click();
                ui()->compare_btn->click();
            }
            QCOMPARE(messageTexts(), QStringList{message});
            QCOMPARE(dialogs->messages.last().title, QString("Error"));
            QCOMPARE(dialogs->messages.last().icon, QMessageBox::Critical);
            QCOMPARE(model()->values(), QString("2 0 0 0"));
            QVERIFY(win->isConfigModified());
            QVERIFY(ui()->pbar->isHidden());
        }
        // No comparison stands: Back goes on towards the device list.
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(model()->leaves, QList<bool>{false});
    }

    // A comparison shows the page beside its source as both were when it
    // was made. An operation that puts other values on the page leaves any
    // comparison before it works; one that writes the device leaves a
    // comparison with the device once it has reached the device. Afterwards
    // Back goes on from the page as usual.
    void comparisonLeftWhenItsSideChanges_data()
    {
        QTest::addColumn<QString>("shown"); // compareDevice or compareFile
        QTest::addColumn<QString>("op");    // the model operation
        QTest::addColumn<int>("code");      // what it answers
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("leftBefore"); // already left when the model works
        const int ok = DevOperOk;
        QTest::newRow("device, read") << "compareDevice" << "read" << ok << true << true;
        QTest::newRow("device, read fails") << "compareDevice" << "read" << int(DevOperReadFailed) << true << true;
        QTest::newRow("file, read") << "compareFile" << "read" << ok << true << true;
        QTest::newRow("device, write") << "compareDevice" << "write" << ok << true << false;
        QTest::newRow("device, write fails") << "compareDevice" << "write" << int(DevOperWriteFailed) << true << false;
        QTest::newRow("device, write declined") << "compareDevice" << "write" << int(DevOperCancelled) << false
                                                << false;
        QTest::newRow("file, write") << "compareFile" << "write" << ok << false << false;
        QTest::newRow("device, file opened") << "compareDevice" << "open" << ok << true << true;
        QTest::newRow("file, file opened") << "compareFile" << "open" << ok << true << true;
        QTest::newRow("file, image file read") << "compareFile" << "image" << ok << true << true;
        QTest::newRow("device, defaults") << "compareDevice" << "defaults" << ok << true << true;
        // Firmware changes the device, not the page: as a write.
        QTest::newRow("device, firmware") << "compareDevice" << "firmware" << ok << true << false;
        QTest::newRow("device, firmware fails")
            << "compareDevice" << "firmware" << int(DevOperWriteFailed) << true << false;
        QTest::newRow("file, firmware") << "compareFile" << "firmware" << ok << false << false;
        // A model that puts values on the page during its upgrade has left
        // the comparison with them.
        QTest::newRow("file, firmware, values put on the page")
            << "compareFile" << "firmware, page" << ok << true << false;
    }
    void comparisonLeftWhenItsSideChanges()
    {
        QFETCH(QString, shown);
        QFETCH(QString, op);
        QFETCH(int, code);
        QFETCH(bool, left);
        QFETCH(bool, leftBefore);
        writeIni(QByteArray("[Service]\n") + keyLine);
        openConnected();
        fill(path("cmp.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n");
        fill(path("new.fw"), QByteArray(32, '\x10'));
        fill(path("image.bin"), QByteArray(9, '\0'));
        ui()->compare_btn->click();
        dialogs->files = {path("cmp.cfg")};
        (shown == "compareDevice" ? ui()->compare_to_device_btn : ui()->compare_to_file_btn)->click();
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(model()->leaves.isEmpty());

        QList<bool> whileWorking = {false, false, false}; // something else than what a leave gives
        model()->during = [&] { whileWorking = model()->leaves; };
        const bool onPage = op == "firmware, page";
        if (onPage) {
            op = "firmware";
            model()->during = [&] {
                whileWorking = model()->leaves;
                model()->touch();
            };
        }
        const QString forced = op == "image" ? "read" : op;
        model()->force(forced, EDevOperResult(code));
        if (op == "read") {
            ui()->read_eeprom_btn->click();
        } else if (op == "write") {
            ui()->write_eeprom_btn->click();
        } else if (op == "open") {
            dialogs->files = {path("cmp.cfg")};
            ui()->read_config_btn->click();
        } else if (op == "image") {
            dialogs->files = {path("image.bin")};
            ui()->read_bin_file_btn->click();
        } else if (op == "defaults") {
            model()->during = nullptr;
            ui()->reset_defaults_btn->click();
        } else if (op == "firmware") {
            dialogs->files = {path("new.fw")};
            ui()->upgrade_btn->click();
        }
        QVERIFY(model()->calls.contains(op == "image" ? "read" : op));
        QCOMPARE(model()->leaves, left ? QList<bool>{true} : QList<bool>());
        if (model()->during)
            QCOMPARE(whileWorking, leftBefore ? QList<bool>{true} : QList<bool>());
        model()->force("none", DevOperOk);

        // Back leaves a comparison still shown; with none, the page (with
        // values put on it, after the unsaved-changes question).
        model()->leaves.clear();
        dialogs->answers = {QMessageBox::Yes};
        ui()->back_btn->click();
        QCOMPARE(model()->leaves, QList<bool>{!left});
        QCOMPARE(stateName(), QString(left ? "KCoreStateShowcase" : "KCoreStateConfC"));
    }

    // ---- service-mode image files

    void imageFiles()
    {
        openPage();
        model()->setValues({2, 4.5, 1.5, 300});
        model()->touch();
        // An existing longer file keeps its bytes beyond the image.
        fill(path("image.bin"), QByteArray(20, 'z'));
        dialogs->files = {path("image.bin")};
        ui()->write_bin_file_btn->click();
        QCOMPARE(dialogs->fileAsks[0].caption, QString::fromUtf8("Записать двоичные данные изделия в файл"));
        QVERIFY(dialogs->fileAsks[0].save);
        QVERIFY(dialogs->fileAsks[0].filter.isEmpty());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        const QByteArray image = contents(path("image.bin"));
        QCOMPARE(image.size(), 20);
        QCOMPARE(image.left(9).toHex(), QByteArray("022d0000 00c03f2c01").replace(" ", ""));
        QCOMPARE(image.mid(9), QByteArray(11, 'z'));
        QVERIFY(win->isConfigModified());

        model()->setValues({0, 0, 0, 0});
        dialogs->files = {path("image.bin")};
        ui()->read_bin_file_btn->click();
        QCOMPARE(dialogs->fileAsks[1].caption, QString::fromUtf8("Прочитать двоичные данные изделия из файла"));
        QVERIFY(!dialogs->fileAsks[1].save);
        QCOMPARE(model()->values(), QString("2 4.5 1.5 300"));
        QVERIFY(win->isConfigModified()); // image files leave the flag alone
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(!model()->links.contains(nullptr));

        // A file shorter than the span: the model's read failure.
        fill(path("short.bin"), QByteArray(4, '\0'));
        dialogs->files = {path("short.bin"), QString()};
        ui()->read_bin_file_btn->click();
        QCOMPARE(messageTexts(), QStringList{"Read device failed!"});
        ui()->read_bin_file_btn->click(); // cancelled
        QCOMPARE(dialogs->messages.size(), 1);
        expectProgressEnds();
    }

    void imageButtonsOnlyInServiceMode()
    {
        serviceMode = false;
        openPage();
        QVERIFY(ui()->read_bin_file_btn->isHidden());
        QVERIFY(ui()->write_bin_file_btn->isHidden());
        win.reset();
        serviceMode = true;
        openPage();
        QVERIFY(!ui()->read_bin_file_btn->isHidden());
        QVERIFY(!ui()->write_bin_file_btn->isHidden());
    }

    // ---- firmware

    void firmware_data()
    {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<char>("idByte");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("barText");
        QTest::newRow("upgraded") << true << char(80) << 3 << QString() << "Firmware upgraded successfully";
        QTest::newRow("other device") << true << char(50) << 0
                                      << "Firmware file corresponds to another type of device!" << "";
        QTest::newRow("no key")
            << false << char(80) << 0
            << "The firmware key is missing or malformed in service.ini beside the program; firmware cannot be "
               "upgraded!"
            << "";
    }
    void firmware()
    {
        QFETCH(bool, withKey);
        QFETCH(char, idByte);
        QFETCH(int, blocks);
        QFETCH(QString, message);
        QFETCH(QString, barText);
        writeIni(QByteArray("[Service]\n") + (withKey ? keyLine : ""));
        QDir(path("updates")).removeRecursively();
        openConnected();
        QByteArray plain;
        plain.append(char(0x10));
        plain.append(idByte);
        for (int i = 0; i < 40; ++i)
            plain.append(char(i));
        plain.append(QByteArray(2, '\0')); // whole cipher blocks
        const uint32_t key[4] = {0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c};
        xtea_crypt(true, plain.data(), plain.size(), key);
        fill(path("new.fw"), plain);
        const int identified = usb->count(MemProto::MfgRead);
        dialogs->files = {path("new.fw")};
        ui()->upgrade_btn->click();
        QCOMPARE(dialogs->fileAsks[0].caption, QString("Select firmware file"));
        QCOMPARE(dialogs->fileAsks[0].dir, path("updates"));
        QVERIFY(QFileInfo(path("updates")).isDir());
        QCOMPARE(dialogs->fileAsks[0].filter, QString("VRT firmware (*.fw)"));
        QCOMPARE(usb->firmwareBlocks.size(), blocks);
        QCOMPARE(messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!barText.isEmpty())
            QCOMPARE(ui()->pbar->format(), barText);
        // The identification is read again after every attempt.
        QVERIFY(usb->count(MemProto::MfgRead) > identified);
        expectProgressEnds();
    }

    // The question a model asks before an upgrade that may put the unit's
    // settings on the page: whether the page holds changes neither saved
    // nor written, as the window counts them for Back. Asked by the model
    // while it upgrades; a model whose page is not shown has none.
    void unsavedChangesAsTheUpgradeAsks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("read, left unchanged") << "read" << false;
        QTest::newRow("read, then touched") << "read, touched" << true;
        QTest::newRow("touched, then written") << "touched, written" << false;
        QTest::newRow("touched, then opened") << "touched, opened" << false;
        QTest::newRow("touched, write failed") << "touched, write fails" << true;
    }
    void unsavedChangesAsTheUpgradeAsks()
    {
        QFETCH(QString, page);
        QFETCH(bool, unsaved);
        openConnected(Vrt670.number, {{80, "VRT-670-211"}, {81, "VRT-670-221"}});
        KDevice* other = win->deviceModels().at(1);
        QVERIFY(model()->unsavedChanges && other->unsavedChanges);
        fill(path("page.cfg"), "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n[Main]\r\nMode = 1\r\n");
        fill(path("new.fw"), QByteArray(32, '\x10'));
        for (const QString& step : page.split(", ")) {
            if (step == "read") {
                ui()->read_eeprom_btn->click();
            } else if (step == "touched") {
                model()->setValues({2});
                model()->touch();
            } else if (step == "written") {
                ui()->write_eeprom_btn->click();
            } else if (step == "write fails") {
                usb->failWrites = true;
                ui()->write_eeprom_btn->click();
                usb->failWrites = false;
            } else if (step == "opened") {
                dialogs->files = {path("page.cfg")};
                ui()->read_config_btn->click();
            }
        }
        dialogs->messages.clear();
        std::optional<bool> asked;
        std::optional<bool> otherAsked;
        model()->upgrade = [&](KProto*, QByteArray*) {
            asked = model()->unsavedChanges();
            otherAsked = other->unsavedChanges();
            return DevOperOk;
        };
        dialogs->files = {path("new.fw")};
        ui()->upgrade_btn->click();
        QVERIFY(asked && otherAsked);
        QCOMPARE(*asked, unsaved);
        QVERIFY(!*otherAsked);
        // As Back asks by the same count.
        QCOMPARE(win->isConfigModified(), unsaved);
        dialogs->messages.clear();
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(dialogs->messages.size(), unsaved ? 1 : 0);
        if (unsaved) {
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QVERIFY(model()->unsavedChanges() && !other->unsavedChanges());
        } else {
            // In the device list no model's page holds anything.
            QCOMPARE(stateName(), QString("KCoreStateShowcase"));
            QVERIFY(!model()->unsavedChanges() && !other->unsavedChanges());
        }
    }

    // An upgrade after which the unit did not say what it is leaves the
    // header and tiles with what it said before: the next Write that
    // succeeds asks the unit once (the header then shows its new
    // firmware), and the writes after it ask nothing. A unit identified
    // after the upgrade, or one that went and came since (identified as it
    // came), is not asked by a Write; one that came before it is.
    void writeAsksAnUnreadUnitOnce_data()
    {
        QTest::addColumn<bool>("identified"); // after the upgrade
        QTest::addColumn<QString>("cameAgain"); // the unit went and came: "before" or "after" the upgrade
        QTest::addColumn<bool>("firstFails");  // the first Write fails
        QTest::addColumn<QList<int>>("asked"); // identifications by each of two writes
        QTest::newRow("not identified") << false << "" << false << QList<int>{1, 0};
        QTest::newRow("not identified, first write fails") << false << "" << true << QList<int>{0, 1};
        QTest::newRow("identified") << true << "" << false << QList<int>{0, 0};
        QTest::newRow("came again, then not identified") << false << "before" << false << QList<int>{1, 0};
        QTest::newRow("not identified, then came again") << false << "after" << false << QList<int>{0, 0};
    }
    void writeAsksAnUnreadUnitOnce()
    {
        QFETCH(bool, identified);
        QFETCH(QString, cameAgain);
        QFETCH(bool, firstFails);
        QFETCH(QList<int>, asked);
        openConnected();
        QCOMPARE(ui()->device_version->text(), QString("1.0.0"));
        fill(path("new.fw"), QByteArray(32, '\x10'));
        // The unit plugged in anew: identified as it comes.
        const auto comeAgain = [this] {
            win->proto_detached(usb.get());
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
            win->proto_attached(usb.get());
            QCOMPARE(stateName(), QString("KCoreStateConfC"));
            QCOMPARE(win->link(), static_cast<KProto*>(usb.get()));
        };
        if (cameAgain == "before")
            comeAgain();
        model()->upgrade = [&](KProto*, QByteArray*) {
            usb->fw = version(2, 1, 0);
            if (!identified)
                usb->failFrom(MemProto::MfgRead, usb->count(MemProto::MfgRead));
            return DevOperOk;
        };
        dialogs->files = {path("new.fw")};
        ui()->upgrade_btn->click();
        usb->failFrom(MemProto::MfgRead, -1);
        // Unread since the upgrade, the header says whose version it shows.
        QCOMPARE(ui()->device_version->text(), QString(identified ? "2.1.0" : "1.0.0 (before the upgrade)"));
        QCOMPARE(messageTexts().size(), identified ? 0 : 1);
        dialogs->messages.clear();
        if (cameAgain == "after") {
            comeAgain();
            QCOMPARE(ui()->device_version->text(), QString("2.1.0"));
        }
        for (int write = 0; write < asked.size(); ++write) {
            const int before = usb->count(MemProto::MfgRead);
            usb->failWrites = firstFails && write == 0;
            ui()->write_eeprom_btn->click();
            usb->failWrites = false;
            QCOMPARE(usb->count(MemProto::MfgRead) - before, asked.at(write));
        }
        QCOMPARE(ui()->device_version->text(), QString("2.1.0"));
        QCOMPARE(messageTexts(), firstFails ? QStringList{"Write device failed!"} : QStringList());
    }

    void firmwareTooLarge()
    {
        writeIni(QByteArray("[Service]\n") + keyLine);
        openConnected();
        const int identified = usb->count(MemProto::MfgRead);
        fill(path("huge.fw"), QByteArray(kfilelimits::firmwareFileMax + 1, '\x10'));
        fill(path("largest.fw"), QByteArray(kfilelimits::firmwareFileMax, '\x10'));
        dialogs->files = {path("huge.fw"), path("largest.fw")};
        ui()->upgrade_btn->click();
        QCOMPARE(messageTexts(),
                 QStringList{"The file huge.fw is larger than 4 MiB and is not read as a firmware file!"});
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        // Nothing reached the model or the device, not even the identification.
        QVERIFY(!model()->calls.contains("firmware"));
        QVERIFY(usb->firmwareBlocks.isEmpty());
        QCOMPARE(usb->count(MemProto::MfgRead), identified);
        QVERIFY(ui()->pbar->isHidden());

        // The largest file allowed reaches the model whole.
        model()->force("firmware", DevOperOk);
        QByteArray handed;
        model()->during = [&] { handed = model()->lastImage; };
        ui()->upgrade_btn->click();
        QVERIFY(model()->calls.contains("firmware"));
        QCOMPARE(handed.size(), int(kfilelimits::firmwareFileMax));
        QCOMPARE(messageTexts().size(), 1);
    }

    void firmwareNotChosen()
    {
        openConnected();
        const int identified = usb->count(MemProto::MfgRead);
        dialogs->files = {QString(), path("absent.fw")};
        ui()->upgrade_btn->click();
        ui()->upgrade_btn->click();
        QVERIFY(!model()->calls.contains("firmware"));
        QCOMPARE(usb->count(MemProto::MfgRead), identified);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(ui()->pbar->isHidden());
    }

    // ---- serial number

    void serialNumber_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("identifies"); // the identification read after the write
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<unsigned>("deviceNumber");
        QTest::addColumn<QString>("tileNumber");
        QTest::addColumn<unsigned>("held"); // the device's number before
        QTest::addColumn<QString>("initial"); // what the dialog starts with
        QTest::newRow("written") << true << "secret" << "12345678" << true << true << QStringList() << 12345678u
                                 << "12345678" << 4321u << "00004321";
        QTest::newRow("fewer digits") << true << "secret" << "123" << true << true << QStringList() << 123u
                                      << "00000123" << 4321u << "00004321";
        // A number nothing reads back is no number set: the page keeps the
        // one read before, and the user is told that it was not read back.
        const QString notIdentified = "The device did not say what it is after the operation. The firmware version "
                                      "and serial number shown were not read from it again.";
        QTest::newRow("written, then not identified")
            << true << "secret" << "55" << true << false
            << QStringList{"The device did not answer after the serial number was written: whether it took 00000055 "
                           "is not known; the number shown is the one read from it before!"}
            << 55u << "00004321" << 4321u << "00004321";
        QTest::newRow("refused by device") << true << "secret" << "5" << false << true
                                           << QStringList{"Write device failed!"} << 4321u << "00004321" << 4321u
                                           << "00004321";
        // Nothing read back puts the old number right: the flow itself keeps it.
        QTest::newRow("refused, then not identified") << true << "secret" << "5" << false << false
                                                      << QStringList{"Write device failed!", notIdentified} << 4321u
                                                      << "00004321" << 4321u << "00004321";
        QTest::newRow("wrong password") << true << "guess" << "5" << true << true << QStringList() << 4321u
                                        << "00004321" << 4321u << "00004321";
        QTest::newRow("no password configured")
            << false << "secret" << "5" << true << true
            << QStringList{"The service password is not configured in service.ini beside the program; the serial "
                           "number cannot be set!"}
            << 4321u << "00004321" << 4321u << "00004321";
        // An erased device: the dialog starts empty, and without a digit
        // there is nothing to confirm.
        QTest::newRow("erased, written") << true << "secret" << "7" << true << true << QStringList() << 7u
                                         << "00000007" << 0xFFFFFFFFu << "";
        QTest::newRow("erased, nothing typed") << true << "secret" << "" << true << true << QStringList()
                                               << 0xFFFFFFFFu << "" << 0xFFFFFFFFu << "";
    }
    void serialNumber()
    {
        QFETCH(bool, configured);
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, writable);
        QFETCH(bool, identifies);
        QFETCH(QStringList, messages);
        QFETCH(unsigned, deviceNumber);
        QFETCH(QString, tileNumber);
        QFETCH(unsigned, held);
        QFETCH(QString, initial);
        writeIni(QByteArray("[Service]\n") + (configured ? passwordRecord : ""));
        openConnected(held);
        if (!writable)
            usb->failFrom(MemProto::MfgWrite);
        if (!identifies)
            usb->failFrom(MemProto::MfgRead);
        QString started;
        bool okWithoutNumber = true;
        dialogs->onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<TNumberDialog*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            started = dialog->numberEdit->text();
            auto* ok = dialog->findChild<QPushButton*>("okButton");
            dialog->numberEdit->clear();
            okWithoutNumber = ok->isEnabled();
            QTest::keyClicks(dialog->numberEdit, typed);
            dialog->passwordEdit->setText(password);
            ok->click();
            if (!dialog->confirmed)
                dialog->findChild<QPushButton*>("cancelButton")->click();
            return dialog->result();
        };
        const int identified = usb->count(MemProto::MfgRead);
        ui()->set_number_btn->click();
        QCOMPARE(dialogs->dialogs, configured ? 1 : 0);
        if (configured) {
            QCOMPARE(started, initial);
            QVERIFY(!okWithoutNumber);
        }
        QCOMPARE(messageTexts(), messages);
        QCOMPARE(usb->mfgNumber, deviceNumber);
        QCOMPARE(win->connectedTiles().first()->getMfgNumber(), tileNumber);
        if (!tileNumber.isEmpty()) {
            QCOMPARE(ui()->mfg_number->text(), tileNumber);
            QCOMPARE(KTile::getMfgNumberText(win->connectedTiles().first()->deviceTile->mfgNumberValue()), tileNumber);
            QCOMPARE(model()->mfg(), tileNumber.toUInt());
        }
        const bool sent = configured && password == "secret" && !typed.isEmpty();
        // Done only for a number read back as written.
        QCOMPARE(ui()->pbar->format() == "Done", sent && messages.isEmpty());
        QCOMPARE(model()->calls.contains("number"), sent);
        if (sent) {
            QCOMPARE(model()->numbers, QList<QByteArray>{typed.toLatin1()});
            QVERIFY(usb->count(MemProto::MfgRead) > identified);
        } else {
            QCOMPARE(usb->count(MemProto::MfgRead), identified);
        }
    }

    // ---- settings dialog

    void settingsDialog_data()
    {
        QTest::addColumn<int>("box"); // 0..3 as in the dialog, -1 none
        QTest::addColumn<bool>("notice");
        QTest::newRow("nothing") << -1 << false;
        QTest::newRow("read") << 0 << false;
        QTest::newRow("min") << 1 << true;
        QTest::newRow("max") << 2 << false;
        QTest::newRow("english") << 3 << true;
    }
    void settingsDialog()
    {
        QFETCH(int, box);
        QFETCH(bool, notice);
        make();
        dialogs->onDialog = [&](QDialog* d) {
            auto* dialog = qobject_cast<TConfigDialog*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            QCheckBox* boxes[] = {dialog->readFromConnectedBox, dialog->minBox, dialog->maxBox, dialog->englishBox};
            if (box >= 0)
                boxes[box]->click();
            dialog->findChild<QPushButton*>("okButton")->click();
            return int(QDialog::Accepted);
        };
        ui()->settings_btn->click();
        QCOMPARE(dialogs->dialogs, 1);
        const bool flags[] = {win->readFromConnectedOn(), win->minimalSizeOn(), win->maximizedOn(), win->englishOn()};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(flags[i], i == box);
        QSettings stored(path("vrtcfg.ini"), QSettings::IniFormat);
        QCOMPARE(stored.value("VRT_Config/English").toString(), QString(box == 3 ? "Yes" : "No"));
        if (notice) {
            QCOMPARE(messageTexts(), QStringList{"To make the changes take effect, restart the program."});
            QCOMPARE(dialogs->messages[0].title, QString("Attention!"));
        } else {
            QVERIFY(dialogs->messages.isEmpty());
        }
        win->setCfgFlags(false, false, false, false); // translations folder back
    }

    // ---- one operation at a time

    void noOperationInsideAnother()
    {
        openConnected();
        model()->touch();
        model()->force("read", DevOperOk);
        bool closed = true;
        model()->during = [&] {
            QVERIFY(win->isOperationRunning());
            ui()->write_eeprom_btn->click();
            ui()->back_btn->click();
            ui()->write_config_btn->click();
            ui()->reset_defaults_btn->click();
            ui()->settings_btn->click();
            closed = win->close();
            // A device that goes meanwhile is still handled.
            win->proto_detached(usb.get());
        };
        ui()->read_eeprom_btn->click();
        QVERIFY(!closed);
        QCOMPARE(model()->calls, QStringList{"read"});
        // The one box is the read's own: its unit went while it ran, so
        // what it put on the page is no unit's, and counts as unsaved.
        QCOMPARE(messageTexts(), QStringList{unitstop::readShown()});
        QVERIFY(dialogs->fileAsks.isEmpty());
        QCOMPARE(dialogs->dialogs, 0);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(!win->isOperationRunning());
        QVERIFY(win->isConfigModified());
        // One wait cursor, popped once.
        expectProgressEnds();
    }

    void automaticReadIsAnOperation()
    {
        {
            QSettings s(path("vrtcfg.ini"), QSettings::IniFormat);
            s.setValue("VRT_Config/ReadFromConnected", "Yes");
        }
        make();
        usb.reset(new MemProto(Vrt670));
        win->proto_attached(usb.get());
        model()->force("read", DevOperOk);
        model()->during = [&] {
            QVERIFY(win->isOperationRunning());
            ui()->read_eeprom_btn->click();
        };
        win->tile_clicked(modelTile());
        QCOMPARE(model()->calls, QStringList{"read"});
        QVERIFY(!win->isOperationRunning());
        expectProgressEnds();
    }

    // With the setting on, opening a connected device's tile reads it: a
    // tile clicked while another operation runs opens and reads nothing.
    void tileClickDuringAnOperation()
    {
        {
            QSettings s(path("vrtcfg.ini"), QSettings::IniFormat);
            s.setValue("VRT_Config/ReadFromConnected", "Yes");
        }
        make();
        usb.reset(new MemProto(Vrt670));
        win->proto_attached(usb.get());
        win->tile_clicked(modelTile());
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(model()->calls, QStringList{"read"});
        model()->calls.clear();
        model()->force("write", DevOperOk);
        model()->during = [&] {
            QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
            win->tile_clicked(modelTile());
        };
        ui()->write_eeprom_btn->click();
        QCOMPARE(model()->calls, QStringList{"write"});
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QVERIFY(!win->isOperationRunning());
        expectProgressEnds();
    }
};

QTEST_MAIN(TestCoreOps)
#include "test_coreops.moc"
