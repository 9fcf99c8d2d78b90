/*
 * Tests the shell's main window, core, against stub plug-ins, an in-memory protocol object
 * (MemProto), and simulated USB and serial links. Each test makes a fresh window with make(),
 * registers StubPlugin series through plug(), and drives the window by calling its slots, clicking
 * its buttons, or attaching links. ScriptedDialogs records the message boxes the window shows and
 * answers them from its answers, files and onDialog scripts. init() removes the settings file and
 * makes a fresh script. cleanup() frees the window, then the plug-ins, then the script, and checks
 * that no StubDevice is left alive. The program folder is a temporary directory, so settings and
 * translation folders are written there only.
 */
#include "core.h"
#include "kcorestates.h"
#include "kbussim.h"
#include "kptybus.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kusbhid.h"
#include "memproto.h"
#include "kzemtak.h"
#include "kquorl.h"
#include "simanalog.h"
#include "simzkv.h"
#include "kmultidevmanager.h"
#include "kparamdescr.h"
#include "kshell.h"
#include "ktile.h"
#include "scripteddialogs.h"
#include "stubplugin.h"
#include "ui_core.h"
#include "ui_kanydevicetile.h"
#include "ui_kconndevinfotile.h"
#include "tdialog.h"
#include "unitstop.h"
#include <QCheckBox>

#include <QCloseEvent>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The fake plug-ins live in the test program: it carries their table.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Alpha", 0, 0, 1),
};
// paramsQnty gives the number of entries in params, one here.
extern const int paramsQnty = 1;

namespace {

// The USB device most tests attach.
const MemProto::Identity Vrt670 = {80, "VRT-670-111", version(1, 2, 3), version(2, 0, 1), 42};

using Models = QList<StubPlugin::Model>;

// Every button the states decide on, in a fixed order.
QList<QWidget*> stateButtons(Ui_core* ui)
{
    // The order is fixed so that visibleButtons returns names in a stable order, which the tests
    // compare against literal lists such as those in buttons_data.
    return {ui->exit_btn,        ui->back_btn,           ui->read_config_btn,       ui->write_config_btn,
            ui->reset_defaults_btn, ui->advanced_btn,    ui->compare_btn,           ui->compare_to_file_btn,
            ui->compare_to_device_btn, ui->read_eeprom_btn, ui->write_eeprom_btn,  ui->upgrade_btn,
            ui->set_number_btn,  ui->read_bin_file_btn,  ui->write_bin_file_btn};
}

// Uses isHidden rather than isVisible. A button then counts as shown by its own flag, even when
// its window or page is not on screen.
QStringList visibleButtons(Ui_core* ui)
{
    QStringList names;
    for (QWidget* w : stateButtons(ui))
        if (!w->isHidden())
            names.append(w->objectName());
    return names;
}

} // namespace

// Registers the fault enum as a metatype, so it can be a column in identificationAtAttach_data.
Q_DECLARE_METATYPE(SimHidDevice::Fault)

class TestCore : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    // Owns the window. cleanup resets it before deleting the plug-ins that made its models;
    // startAndStopThreeTimes resets it once per round.
    std::unique_ptr<core> win;
    // The test owns these plug-ins; the window is only given pointers through usePlugin.
    // qDeleteAll in cleanup frees them.
    QList<StubPlugin*> plugins;
    ScriptedDialogs* dialogs = nullptr;

    core* make()
    {
        // The geometry's 1000 by 600 size is the minimum size that noSettingsFile and readSettings
        // expect when Min is off.
        win.reset(new core(QRect(10, 10, 1000, 600)));
        win->show();
        return win.get();
    }

    // The window registers the series during usePlugin, so its tiles and pages exist as soon as
    // plug returns. Models are indexed in the order of plug calls and, within one call, in list
    // order.
    StubPlugin* plug(QString series, Models models)
    {
        auto* p = new StubPlugin(series, models);
        plugins.append(p);
        win->usePlugin(p);
        return p;
    }

    // Indexes the models the window kept, so a model that failed to build takes no index. With
    // standardPlugins alone, 0 and 1 are VRT-670-111 and -211, and 2 to 4 are VRT-820-A to C. When
    // a VRT-640 series is plugged first, its two models come first and VRT-670-111 becomes model
    // 2.
    StubDevice* model(int i) const { return static_cast<StubDevice*>(win->deviceModels().at(i)); }
    Ui_core* ui() const { return win->form(); }
    // States are named by class: KCoreStateShowcase for the device list, KCoreStateConfN for a
    // page without a device, and KCoreStateConfC for a page linked to one.
    QString stateName() const { return win->state()->metaObject()->className(); }

    // The model tiles stand in the order of the models.
    KAbstractDeviceTile* tileOf(KDevice* d) const
    {
        // k counts down over static tiles only, group by group. Dynamic tiles for a second unit
        // are skipped, so model i maps to the i-th static child. A model not in the list gives k =
        // -1, which never reaches 0, so the result is nullptr.
        int k = win->deviceModels().indexOf(d);
        for (KAbstractDeviceTile* m : win->groupTiles())
            for (KAbstractDeviceTile* c : m->children())
                if (!c->dynamicTile && k-- == 0)
                    return c;
        return nullptr;
    }

    // Two series: three analog models (ids 80, 81, 81) and a shared-id series.
    void standardPlugins()
    {
        // VRT-670-111 (id 80) has every capability; VRT-670-211 (id 81) has only Reset and Save.
        plug("VRT-670", {{80, "VRT-670-111", CapAll}, {81, "VRT-670-211", CapDefaults | CapSave}});
        // All three VRT-820 models share id 60, so a lookup can tell them apart only by name.
        plug("VRT-820", {{60, "VRT-820-A"}, {60, "VRT-820-B"}, {60, "VRT-820-C"}});
    }

    // The window's own USB link, without protocol pauses; a silent device
    // costs a short read timeout, a late one is waited for.
    void quickUsb()
    {
        // A wait that returns at once, so the protocols' pauses cost no time.
        const KWait none = [](int) {};
        // Each unanswered read ends after 300 ms. The tests with lost answers pay this once per
        // retry.
        win->usbTransport()->setReadTimeout(300);
        win->usbTransport()->setServedCheck(SimHidDevice::allServed);
        win->usbTransport()->setWait(none);
        win->vrtProto()->setWait(none);
        win->zkvProto()->setWait(none);
    }

    // The bus: the real manager on the window's serial transport, opened on
    // a pseudo-terminal with carriers behind it.
    // The machine's own ports must not refill the chooser (which drops the
    // line) nor beat the manager while the test polls.
    void openSimulatedLine(KPtyBus& pty)
    {
        win->serialPortMonitor()->stop();
        QCoreApplication::processEvents();
        win->serialTransport()->setSleep(pty.sleeper());
        // A failed QVERIFY returns from this helper only. The caller then goes on and polls until
        // its own deadline runs out.
        QVERIFY(win->serialTransport()->selectPath(pty.slavePath()));
    }

    void pollUntil(const std::function<bool()>& done)
    {
        // At most 30 seconds. After that the caller's next check fails with whatever count was
        // reached.
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired()) {
            // Each round ticks the manager once and then runs events twice. Work posted while the
            // first batch is handled is then done before done() is checked again.
            win->busManager()->tick();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void initTestCase()
    {
        // Registers the shell's resources once for the whole run. Several tests compare pixmaps
        // against :/modbus, :/usb and the address pictures.
        initShellResources();
        QVERIFY(folder.isValid());
        // Every window reads vrtcfg.ini and the translations folder from here.
        // startAndStopThreeTimes points elsewhere for a while and then sets this folder again.
        core::setProgramFolder(folder.path());
    }

    void init()
    {
        // Each test starts without a settings file, so flags written by one test never reach the
        // next.
        QFile::remove(folder.filePath("vrtcfg.ini"));
        dialogs = new ScriptedDialogs;
        // serviceMode is global. buttons and buttonColumnKeepsItsWidth turn it on, so it is reset
        // here so that every other test runs in user mode.
        serviceMode = false;
    }

    void cleanup()
    {
        // The window goes before the plug-ins, and the count of live models must then be zero. A
        // model left alive shows up as a positive count, and one deleted twice as a negative
        // count.
        win.reset();
        qDeleteAll(plugins);
        plugins.clear();
        delete dialogs;
        dialogs = nullptr;
        QCOMPARE(StubDevice::alive, 0);
    }

    // ---- settings file

    void noSettingsFile()
    {
        make();
        // Without a file every flag is off, and the minimum size is the size of the geometry that
        // make() passes.
        QVERIFY(!win->readFromConnectedOn() && !win->minimalSizeOn() && !win->maximizedOn() && !win->englishOn());
        QCOMPARE(win->minimumSize(), QSize(1000, 600));
        QCOMPARE(ui()->my_version->text(), QString("4.0.2"));
        QVERIFY(ui()->pbar->isHidden());
        QCOMPARE(appName, QString("VRT_Config"));
        // deviceErrorTable is global: entry 3 is the read-failure text and entry 0 is empty.
        QCOMPARE(deviceErrorTable[3], QString("Read device failed"));
        QVERIFY(deviceErrorTable[0].isEmpty());
    }

    void readSettings_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<bool>("on");
        QTest::newRow("Yes") << "Yes" << true;
        // Only the exact word Yes turns a flag on. Lower case, No and any other value all read as
        // off.
        QTest::newRow("lower case") << "yes" << false;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("other") << "1" << false;
    }

    void readSettings()
    {
        QFETCH(QString, min);
        QFETCH(bool, on);
        {
            // The inner scope destroys the QSettings object, which writes the file before the
            // window is made and reads it.
            QSettings s(folder.filePath("vrtcfg.ini"), QSettings::IniFormat);
            s.beginGroup("VRT_Config");
            s.setValue("Min", min);
            s.setValue("ReadFromConnected", "Yes");
        }
        make();
        QCOMPARE(win->minimalSizeOn(), on);
        QVERIFY(win->readFromConnectedOn());
        // With Min on, the window's minimum grows to 1200 by 700.
        QCOMPARE(win->minimumSize(), on ? QSize(1200, 700) : QSize(1000, 600));
    }

    void writeSettings()
    {
        make();
        // The flags go in the order read-from-connected, minimal size, maximized, English, as the
        // checks after this call show. The file then holds every key as Yes or No, in sorted order
        // under one group.
        QVERIFY(win->setCfgFlags(true, false, true, false));
        QVERIFY(win->readFromConnectedOn() && win->maximizedOn() && !win->minimalSizeOn());
        QFile f(folder.filePath("vrtcfg.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text.trimmed(), QString("[VRT_Config]\nEnglish=No\nMax=Yes\nMin=No\nReadFromConnected=Yes"));
    }

    void englishRenamesTranslations()
    {
        QDir dir(folder.path());
        QVERIFY(dir.mkpath("translations/ru"));
        make();
        // With English on, translations/ru is renamed to ru_, and with it off the name is
        // restored. Both renames are checked on disk.
        QVERIFY(win->setCfgFlags(false, false, false, true));
        QVERIFY(dir.exists("translations/ru_") && !dir.exists("translations/ru"));
        QVERIFY(win->setCfgFlags(false, false, false, false));
        QVERIFY(dir.exists("translations/ru") && !dir.exists("translations/ru_"));
        // Removes the folder, so the next test finds no translations folder.
        QVERIFY(dir.rmpath("translations/ru"));
    }

    void settingsErrorBox()
    {
        make();
        win->settingsSavingErrMsg();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(dialogs->messages[0].text,
                 "Unable to write data to settings file \"" + QFileInfo(folder.filePath("vrtcfg.ini")).absoluteFilePath() + "\".");
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Warning);
    }

    void unsavedChangesOnClose()
    {
        make();
        plug("VRT-670", {{80, "VRT-670-111"}});
        QCloseEvent plain;
        // With nothing modified, the close is accepted and no question is asked.
        QApplication::sendEvent(win.get(), &plain);
        QVERIFY(plain.isAccepted());
        QVERIFY(dialogs->messages.isEmpty());

        // touch() marks the configuration modified, so the next close asks first.
        model(0)->touch();
        QVERIFY(win->isConfigModified());
        // Each box takes its answer from the script. No refuses the close and keeps the change
        // counted; Yes accepts it and clears the flag.
        dialogs->answers = {QMessageBox::No};
        QCloseEvent no;
        QApplication::sendEvent(win.get(), &no);
        QVERIFY(!no.isAccepted());
        QVERIFY(win->isConfigModified());
        QCOMPARE(dialogs->messages.last().title, QString("Your configuration is modified"));
        QCOMPARE(dialogs->messages.last().buttons, QMessageBox::Yes | QMessageBox::No);

        dialogs->answers = {QMessageBox::Yes};
        QCloseEvent yes;
        QApplication::sendEvent(win.get(), &yes);
        QVERIFY(yes.isAccepted());
        QVERIFY(!win->isConfigModified());
    }

    // ---- registration

    void registration()
    {
        make();
        // The progress bar starts from whatever value the window has, so the check is relative to
        // it.
        const int bar = ui()->pbar->value();
        // Four models, of which C (id 82) is set to fail.
        StubPlugin* p = plug("VRT-670", {{80, "A"}, {81, "B"}, {82, "C", CapDefaults, true}, {83, "D"}});
        // The bar moves one step per model listed, including the one that failed.
        QCOMPARE(ui()->pbar->value(), bar + 4);
        // Three models are kept. The workspace holds the device list page plus one page per kept
        // model, 4 in all.
        QCOMPARE(win->deviceModels().size(), 3);
        QCOMPARE(ui()->workspace->count(), 4);
        // Only the first model is made twice.
        QCOMPARE(p->made, 5);
        // One group tile per plug-in. It has no device id of its own and is named after the
        // series.
        QCOMPARE(win->groupTiles().size(), 1);
        KAbstractDeviceTile* group = win->groupTiles().first();
        QCOMPARE(group->id(), DevIdNone);
        QCOMPARE(group->visName(), QString("VRT-670"));
        QCOMPARE(group->ui->more_btn->text(), QString("More"));
        QCOMPARE(group->children().size(), 3);
        // The layout holds the group tile followed by its three model tiles, 4 items, in that
        // order.
        QCOMPARE(ui()->showcase_all_lay->count(), 4);
        QCOMPARE(ui()->showcase_all_lay->itemAt(0)->widget(), static_cast<QWidget*>(group));
        for (int i = 0; i < 3; ++i) {
            auto* t = group->children().at(i);
            QCOMPARE(ui()->showcase_all_lay->itemAt(i + 1)->widget(), static_cast<QWidget*>(t));
            QCOMPARE(t->mother, group);
            // Model tiles start hidden under a closed group, with no address, indented 40 px, and
            // with no version shown.
            QVERIFY(t->isHidden());
            QCOMPARE(t->address(), CfgAddrNone);
            QCOMPARE(t->devName, model(i)->dev_name());
            QCOMPARE(t->visName(), model(i)->vis_name());
            QCOMPARE(t->ui->more_btn->text(), QString("configure this device"));
            QVERIFY(t->styleSheet().contains("margin-left: 40px"));
            QVERIFY(t->ui->device_version->isHidden());
        }
        // The third kept tile belongs to D, id 83, because C was dropped and the tiles close up.
        QCOMPARE(win->groupTiles().first()->children().at(2)->id(), EVRTDevId(83));

        // Not a device plug-in: nothing happens.
        QObject stranger;
        win->usePlugin(&stranger);
        win->usePlugin(nullptr);
        QCOMPARE(win->groupTiles().size(), 1);

        // The group opens its model tiles.
        group->ui->more_btn->click();
        QVERIFY(!group->children().first()->isHidden());
    }

    // Ids 70 and 71 give a serial root tile with a port chooser, and their model tiles show the
    // Modbus icon. Id 60 gives a plain group.
    void serialGroupTile_data()
    {
        QTest::addColumn<int>("firstId");
        QTest::addColumn<bool>("serial");
        QTest::newRow("70") << 70 << true;
        QTest::newRow("71") << 71 << true;
        QTest::newRow("60") << 60 << false;
    }

    void serialGroupTile()
    {
        QFETCH(int, firstId);
        QFETCH(bool, serial);
        make();
        plug("Series", {{firstId, "M1"}, {firstId, "M2"}});
        KAbstractDeviceTile* group = win->groupTiles().first();
        QCOMPARE(group->inherits("KSerialRootTile"), serial);
        QCOMPARE(group->ui->serial_combo->isHidden(), !serial);
        const QPixmap modbus(":/modbus");
        // Every model tile of a serial group shows the Modbus picture, and no tile of a plain
        // group does.
        for (KAbstractDeviceTile* t : group->children()) {
            const QPixmap icon = t->ui->usb_conn->pixmap(Qt::ReturnByValue);
            QCOMPARE(icon.toImage() == modbus.toImage(), serial);
        }
    }

    void emptyPluginGetsPlainGroup()
    {
        make();
        // A plug-in with no models still gets a group tile, a plain one with no children.
        plug("Nothing", {});
        QCOMPARE(win->groupTiles().size(), 1);
        QVERIFY(!win->groupTiles().first()->inherits("KSerialRootTile"));
        QVERIFY(win->groupTiles().first()->children().isEmpty());
    }

    // ---- identification

    void lookups()
    {
        make();
        standardPlugins();
        KAbstractDeviceTile* tile = nullptr;
        KDevice* dev = nullptr;
        // One model per id: taken with or without a matching name.
        QCOMPARE(win->lookup_tile(EVRTDevId(80), "VRT-670-111", &tile, nullptr), core::LookupByName);
        QCOMPARE(tile, tileOf(model(0)));
        // If the name does not match, the only model with id 80 is still given, but as LookupTaken
        // rather than LookupByName. lookup_device acts the same way.
        QCOMPARE(win->lookup_tile(EVRTDevId(80), "other", &tile, nullptr), core::LookupTaken);
        QCOMPARE(win->lookup_device(EVRTDevId(80), "other", &dev), core::LookupTaken);
        QCOMPARE(dev, model(0));
        // A shared id is matched by name only.
        QCOMPARE(win->lookup_tile(EVRTDevId(60), "VRT-820-B", &tile, nullptr), core::LookupByName);
        QCOMPARE(tile, tileOf(model(3)));
        QCOMPARE(win->lookup_device(EVRTDevId(60), "VRT-820-C", &dev), core::LookupByName);
        QCOMPARE(dev, model(4));
        // Whatever alphabet the family word is written in.
        QCOMPARE(win->lookup_tile(EVRTDevId(60), QString::fromUtf8("ВРТ-820-B"), &tile, nullptr), core::LookupByName);
        QCOMPARE(tile, tileOf(model(3)));
        QCOMPARE(win->lookup_device(EVRTDevId(60), QString::fromUtf8("ВРТ-820-C"), &dev), core::LookupByName);
        QCOMPARE(dev, model(4));
        // The family word before the first hyphen is not compared, so XYZ also matches. The model
        // letter is compared with case, so -c does not match.
        QCOMPARE(win->lookup_device(EVRTDevId(60), "XYZ-820-C", &dev), core::LookupByName);
        QCOMPARE(win->lookup_device(EVRTDevId(60), "VRT-820-c", &dev), core::LookupNoFit);
        tile = nullptr;
        dev = nullptr;
        // For an unknown name on a shared id, lookup_tile gives LookupNone while lookup_device
        // gives LookupNoFit. Neither sets its out pointer, which stays null.
        QCOMPARE(win->lookup_tile(EVRTDevId(60), "VRT-820-X", &tile, nullptr), core::LookupNone);
        QCOMPARE(win->lookup_device(EVRTDevId(60), "VRT-820-X", &dev), core::LookupNoFit);
        QVERIFY(!tile && !dev);
        // An id that no series has gives LookupNone from both.
        QCOMPARE(win->lookup_tile(EVRTDevId(99), "x", &tile, nullptr), core::LookupNone);
        QCOMPARE(win->lookup_device(EVRTDevId(99), "x", &dev), core::LookupNone);
        // Erased ids are no series.
        QCOMPARE(win->lookup_tile(EVRTDevId(0xFF), "", &tile, nullptr), core::LookupNone);
        QCOMPARE(win->lookup_tile(EVRTDevId(-1), "", &tile, nullptr), core::LookupNone);
        // A configuration file picks the first model it fits.
        model(4)->fitsFile = "cfg";
        const QByteArray cfg("cfg");
        // The name 'none' fits no model, but only model 4 accepts the cfg bytes, so the file picks
        // its tile, with LookupTaken.
        QCOMPARE(win->lookup_tile(EVRTDevId(60), "none", &tile, &cfg), core::LookupTaken);
        QCOMPARE(tile, tileOf(model(4)));
        const QByteArray other("other");
        // Bytes that no model accepts give LookupNoFit.
        QCOMPARE(win->lookup_tile(EVRTDevId(60), "none", &tile, &other), core::LookupNoFit);

        // lookup_mother finds the group tile of the id's series; the VRT-820 series is the second
        // group.
        QCOMPARE(win->lookup_mother(EVRTDevId(60), &tile), true);
        QCOMPARE(tile, win->groupTiles().at(1));
        QCOMPARE(win->lookup_mother(EVRTDevId(99), &tile), false);
    }

    void readSpecs()
    {
        make();
        standardPlugins();
        EVRTDevId id{};
        QString name;
        version fw, bl;
        unsigned mfg = 0;
        // No USB device yet, and no bus device at 9.
        QVERIFY(!win->read_device_specs(CfgAddrUsb, id, name, fw, bl, mfg));
        MemProto usb(Vrt670);
        // The failure starts at the name read, so every identification stops there before the
        // serial number read.
        usb.failFrom(MemProto::DevString);
        win->proto_attached(&usb);
        // The attach asks again, each round ending at its first failure.
        QCOMPARE(usb.count(MemProto::DevString), core::identifyRounds);
        QCOMPARE(usb.count(MemProto::MfgRead), 0);
        QVERIFY(win->connectedTiles().isEmpty());
        QVERIFY(!win->read_device_specs(CfgAddrUsb, id, name, fw, bl, mfg));
        // Every read is made even when an earlier one failed.
        QCOMPARE(usb.count(MemProto::MfgRead), 1);
        usb.failFrom(MemProto::DevString, -1);
        // With the failures ended, a full read gives the id and serial number from Vrt670.
        QVERIFY(win->read_device_specs(CfgAddrUsb, id, name, fw, bl, mfg));
        QCOMPARE(int(id), 80);
        QCOMPARE(mfg, 42u);
    }

    void headerSpecs()
    {
        make();
        // A bus address of 12 shows the Modbus icon and the address-switch picture for 12. The
        // serial number is padded to eight digits, so 1234 shows as 00001234. A bus device shows
        // no boot-loader version.
        win->set_device_specs(12, "Carrier", version(1, 2, 3), version(0, 0, 0), 1234);
        QCOMPARE(ui()->device_conn->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/modbus").toImage());
        QCOMPARE(ui()->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr12").toImage());
        QCOMPARE(ui()->device_name->text(), QString("Carrier"));
        QCOMPARE(ui()->mfg_number->text(), QString("00001234"));
        QVERIFY(ui()->boot_label->isHidden() && ui()->boot_version->isHidden());
        // The USB address shows the USB icon and the boot-loader version.
        win->set_device_specs(CfgAddrUsb, "Usb", version(1, 2, 3), version(2, 0, 0), 1);
        QCOMPARE(ui()->device_conn->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/usb").toImage());
        QCOMPARE(ui()->boot_version->text(), version(2, 0, 0).toQString());
    }

    void usbAttachInDeviceList()
    {
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        usb.attach(); // not connected to the window: nothing
        QObject::connect(&usb, &KProto::attached, win.get(), &core::proto_attached);
        QObject::connect(&usb, &KProto::detached, win.get(), &core::proto_detached);
        usb.attach();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QVERIFY(dialogs->messages.isEmpty());
        // One attach adds one info tile. It is linked to the model's tile, which is marked
        // connected with the USB address.
        QCOMPARE(win->connectedTiles().size(), 1);
        KConnDevInfoTile* info = win->connectedTiles().first();
        KAbstractDeviceTile* tile = tileOf(model(0));
        QCOMPARE(info->deviceTile, tile);
        QVERIFY(tile->connected);
        QCOMPARE(tile->address(), CfgAddrUsb);
        QCOMPARE(info->ui->device_name->text(), model(0)->vis_name());
        QCOMPARE(info->getMfgNumber(), QString("00000042"));
        // The info tile goes into the connected list's layout at the top.
        QCOMPARE(ui()->showcase_lay->itemAt(0)->widget(), static_cast<QWidget*>(info));

        usb.detach();
        // A detach removes the info tile and gives the model tile back its empty address.
        QVERIFY(win->connectedTiles().isEmpty());
        QVERIFY(!tile->connected);
        QCOMPARE(tile->address(), CfgAddrNone);
        QCOMPARE(ui()->showcase_lay->count(), 1);
        // A detach with nothing attached changes nothing.
        usb.detach();
        QCOMPARE(ui()->showcase_lay->count(), 1);
    }

    // A device that gets no page is told of, saying why: one that did not
    // say what it is, one whose id no installed model has, one whose name
    // no model of its shared id has.
    void attachWithoutPage_data()
    {
        QTest::addColumn<int>("devId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString unsupported = "Device not supported";
        QTest::newRow("read fails") << 80 << "VRT-670-111" << int(MemProto::BlVersion) << "Device not identified"
                                    << "A device was connected over USB, but it did not say what it is. Unplug it "
                                       "and plug it in again.";
        QTest::newRow("unknown id") << 99 << "x" << -1 << unsupported
                                    << "The device x (device id 99) was connected over USB; no installed device "
                                       "series knows it.";
        QTest::newRow("shared id, another name")
            << 60 << "VRT-820-X" << -1 << unsupported
            << "The device VRT-820-X (device id 60) was connected over USB; no installed model of that device id "
               "has this name.";
        QTest::newRow("shared id, no name") << 60 << "" << -1 << unsupported
                                            << "A device with id 60 was connected over USB; it gives no model name, "
                                               "and several installed models have that device id.";
        // An id of -1 is reported as 255 and is told as unknown to every series.
        QTest::newRow("erased") << -1 << "" << -1 << unsupported
                                << "A device with id 255 was connected over USB; no installed device series knows it.";
    }

    void attachWithoutPage()
    {
        QFETCH(int, devId);
        QFETCH(QString, name);
        QFETCH(int, failAt);
        QFETCH(QString, title);
        QFETCH(QString, text);
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        usb.setDevId(devId);
        usb.devString = name;
        if (failAt >= 0)
            usb.failFrom(MemProto::Call(failAt));
        win->proto_attached(&usb);
        // A device that gets no page leaves no tile connected and the state unchanged, and shows
        // exactly one box.
        QVERIFY(win->connectedTiles().isEmpty());
        for (KAbstractDeviceTile* m : win->groupTiles())
            for (KAbstractDeviceTile* c : m->children())
                QVERIFY(!c->connected);
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, title);
        QCOMPARE(dialogs->messages[0].text, text);
    }

    void sharedIdMatchedByName()
    {
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        usb.setDevId(60);
        usb.devString = "VRT-820-B";
        // The shared id 60 with name VRT-820-B links to model 3 and to no other VRT-820 model.
        win->proto_attached(&usb);
        QCOMPARE(win->connectedTiles().size(), 1);
        QCOMPARE(win->connectedTiles().first()->deviceTile, tileOf(model(3)));
    }

    // ---- states

    void openModelWithoutDevice()
    {
        make();
        standardPlugins();
        KAbstractDeviceTile* tile = tileOf(model(0));
        // A click on a model tile opens its page without a device: the model's page, its tab bar
        // and its name in the header, no firmware version, and no link.
        win->tile_clicked(tile);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(win->device(), model(0));
        QCOMPARE(ui()->workspace->currentWidget(), model(0)->face);
        QCOMPARE(ui()->tabbar_lay->itemAt(0)->widget(), static_cast<QWidget*>(model(0)->tabs));
        QCOMPARE(ui()->device_name->text(), model(0)->vis_name());
        QVERIFY(!model(0)->version(DevSoftFirmware).is_valid());
        QVERIFY(!win->link());
        // Tile clicks are ignored while a page is open.
        win->tile_clicked(tileOf(model(1)));
        QCOMPARE(win->device(), model(0));

        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QVERIFY(!win->device());
        QCOMPARE(ui()->workspace->currentIndex(), 0);
        QCOMPARE(ui()->device_name->text(), QString("Devices"));
        QVERIFY(!ui()->tabbar_lay->itemAt(0)->widget());
        // In the device list only Exit and Read config remain.
        QCOMPARE(visibleButtons(ui()), QStringList({"exit_btn", "read_config_btn"}));
        // Back calls leave once, with false because no comparison was open.
        QCOMPARE(model(0)->leaves, QList<bool>{false});

        // Opening it again shows the tab bar again.
        win->tile_clicked(tile);
        QCOMPARE(ui()->tabbar_lay->itemAt(0)->widget(), static_cast<QWidget*>(model(0)->tabs));
        QVERIFY(model(0)->tabs->isVisible());
    }

    // Each row gives the capabilities, service mode, whether a USB device is attached, and whether
    // Compare is pressed, and lists the buttons expected in stateButtons order. Read and write
    // EEPROM and Upgrade need a device. The bin-file buttons need service mode. Set number needs
    // both. The compare sub-buttons need Compare pressed and their capability, and compare to
    // device also needs a device.
    void buttons_data()
    {
        QTest::addColumn<unsigned>("caps");
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("compare");
        QTest::addColumn<QStringList>("shown");
        const QStringList none{"back_btn", "reset_defaults_btn"};
        QTest::newRow("defaults only") << unsigned(CapDefaults) << false << false << false << none;
        // With no capability only Back shows, even in service mode with a device and Compare
        // pressed.
        QTest::newRow("nothing") << 0u << true << true << true << QStringList{"back_btn"};
        QTest::newRow("all, no device") << unsigned(CapAll) << false << false << false
                                        << QStringList{"back_btn", "read_config_btn", "write_config_btn",
                                                       "reset_defaults_btn", "advanced_btn", "compare_btn"};
        QTest::newRow("all, no device, service, compare")
            << unsigned(CapAll) << true << false << true
            << QStringList{"back_btn", "read_config_btn", "write_config_btn", "reset_defaults_btn", "advanced_btn",
                           "compare_btn", "compare_to_file_btn", "read_bin_file_btn", "write_bin_file_btn"};
        QTest::newRow("all, device")
            << unsigned(CapAll) << false << true << false
            << QStringList{"back_btn", "read_config_btn", "write_config_btn", "reset_defaults_btn", "advanced_btn",
                           "compare_btn", "read_eeprom_btn", "write_eeprom_btn", "upgrade_btn"};
        QTest::newRow("all, device, service, compare")
            << unsigned(CapAll) << true << true << true
            << QStringList{"back_btn", "read_config_btn", "write_config_btn", "reset_defaults_btn", "advanced_btn",
                           "compare_btn", "compare_to_file_btn", "compare_to_device_btn", "read_eeprom_btn",
                           "write_eeprom_btn", "upgrade_btn", "set_number_btn", "read_bin_file_btn",
                           "write_bin_file_btn"};
        QTest::newRow("compare to device only") << unsigned(CapCompareDev) << false << true << true
                                                << QStringList{"back_btn", "compare_btn", "compare_to_device_btn"};
        QTest::newRow("compare to file only") << unsigned(CapCompareCfg) << false << true << true
                                              << QStringList{"back_btn", "compare_btn", "compare_to_file_btn"};
        // The serial-number and data capabilities show nothing without service mode, even with a
        // device attached.
        QTest::newRow("number without service") << unsigned(CapMfg | CapSaveData | CapLoadData) << false << true
                                                << false << QStringList{"back_btn"};
    }

    void buttons()
    {
        QFETCH(unsigned, caps);
        QFETCH(bool, service);
        QFETCH(bool, connected);
        QFETCH(bool, compare);
        QFETCH(QStringList, shown);
        serviceMode = service;
        make();
        // One model with the row's capabilities, so model(0) is the only page.
        plug("VRT-670", {{80, "VRT-670-111", caps}});
        MemProto usb(Vrt670);
        // Attached before the page opens, so the click opens the connected state.
        if (connected)
            win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(stateName(), QString(connected ? "KCoreStateConfC" : "KCoreStateConfN"));
        if (compare)
            ui()->compare_btn->click();
        QCOMPARE(visibleButtons(ui()), shown);
        // The header shows the device's link only when one is there.
        QCOMPARE(!ui()->device_conn->isHidden(), connected);
        QCOMPARE(!ui()->mfg_number->isHidden(), connected);
        QCOMPARE(!ui()->boot_version->isHidden(), connected);
        // The address picture is only for bus devices, so a USB page or a page without a device
        // hides it.
        QVERIFY(ui()->device_addr->isHidden());
        if (connected) {
            QCOMPARE(win->link(), static_cast<KProto*>(&usb));
            QCOMPARE(ui()->device_conn->toolTip(), QString("Connected to USB"));
            // The serial number read at attach goes into both the header and the model, padded to
            // 00000042.
            QCOMPARE(ui()->mfg_number->text(), QString("00000042"));
            QCOMPARE(model(0)->mfg(), 42u);
        }
        // A second press of Compare hides the sub-buttons again.
        if (compare) {
            // The sub-buttons checked here are hidden whatever the row's capabilities.
            ui()->compare_btn->click();
            QVERIFY(ui()->compare_to_file_btn->isHidden());
            QVERIFY(ui()->compare_to_device_btn->isHidden());
        }
    }

    void tabChangeRecomputesButtons()
    {
        make();
        plug("VRT-670", {{80, "VRT-670-111", CapDefaults}});
        win->tile_clicked(tileOf(model(0)));
        QVERIFY(ui()->advanced_btn->isHidden());
        *model(0)->caps |= CapAdvanced;
        // A tab change makes the window recompute the buttons from the model's current
        // capabilities, so Advanced now shows.
        model(0)->tabs->setCurrentIndex(1);
        QVERIFY(!ui()->advanced_btn->isHidden());
        // After Back the tab bar reaches no state any more.
        ui()->back_btn->click();
        model(0)->caps = 0;
        model(0)->tabs->setCurrentIndex(0);
        // Back in the list, a tab change with all capabilities removed changes no button.
        QVERIFY(ui()->advanced_btn->isHidden());
        QVERIFY(ui()->reset_defaults_btn->isHidden());
    }

    void buttonColumnKeepsItsWidth_data()
    {
        QTest::addColumn<bool>("service");
        QTest::newRow("user") << false;
        QTest::newRow("service") << true;
    }

    // The page's tabs show and hide buttons; the column keeps one width, so
    // that Back and Settings stay where the user aims, and every button that
    // can show fits in it.
    void buttonColumnKeepsItsWidth()
    {
        QFETCH(bool, service);
        serviceMode = service;
        make();
        plug("VRT-670", {{80, "VRT-670-111", CapAll}});
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        // Compare is pressed so that its sub-buttons also count among the buttons that must fit.
        ui()->compare_btn->click();
        QList<int> widths, backs, settings;
        QStringList seen;
        // As the calculator tab and the channel tabs of a model offer them.
        for (unsigned caps : {unsigned(CapAll), unsigned(CapDefaults), 0u, unsigned(CapAll)}) {
            model(0)->caps = caps;
            // Switches between tabs 0 and 1, so each round raises a tab change.
            model(0)->tabs->setCurrentIndex(model(0)->tabs->currentIndex() == 0 ? 1 : 0);
            // Lets layouts settle before widths and positions are read.
            QCoreApplication::processEvents();
            widths << ui()->button_shed->width();
            backs << ui()->back_btn->mapTo(win.get(), QPoint()).x();
            settings << ui()->settings_btn->mapTo(win.get(), QPoint()).x();
            for (QPushButton* b : ui()->button_shed->findChildren<QPushButton*>())
                if (b->isVisible()) {
                    // A visible button narrower than its size hint would cut its text; the
                    // button's name appears in the failure.
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
                    seen << b->objectName();
                }
        }
        // Across all four capability sets, the column's width and the x positions of Back and
        // Settings stay the same.
        QCOMPARE(widths, QVector<int>(4, widths.first()).toList());
        QCOMPARE(backs, QVector<int>(4, backs.first()).toList());
        QCOMPARE(settings, QVector<int>(4, settings.first()).toList());
        // At least 180 px wide.
        QVERIFY(widths.first() >= 180);
        // Write bin file shows only in service mode.
        QCOMPARE(seen.contains("write_bin_file_btn"), service);
        // The device list and the page stand alike.
        ui()->back_btn->click();
        QCoreApplication::processEvents();
        // The device list's column is as wide as the page's.
        QCOMPARE(ui()->button_shed->width(), widths.first());
    }

    void buttonsKeepTheirPlaceAcrossTabs_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("without a device") << false;
        QTest::newRow("connected") << true;
    }

    // A button a tab hides keeps its place in the column: no button moves
    // when the tab changes. Back in the device list the column closes up.
    void buttonsKeepTheirPlaceAcrossTabs()
    {
        QFETCH(bool, connected);
        make();
        plug("VRT-670", {{80, "VRT-670-111", CapAll}});
        QCoreApplication::processEvents();
        // A button's top, measured inside the column, so window moves do not count.
        auto top = [&](QPushButton* b) { return b->mapTo(ui()->button_shed, QPoint()).y(); };
        // The list's position of Read config, which must come back after Back.
        const int listOpen = top(ui()->read_config_btn);
        // As a calculator tab (only Reset) and a channel tab (everything) offer them.
        model(0)->capsOnTab = {CapDefaults, CapAll};
        MemProto usb(Vrt670);
        if (connected)
            win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(stateName(), QString(connected ? "KCoreStateConfC" : "KCoreStateConfN"));
        QHash<QString, int> where;
        QStringList shownOnBoth;
        // Four passes switch between tabs 1 and 0. A button's y is stored the first time it is
        // seen, and each later sighting must match it.
        for (int pass = 0; pass < 4; ++pass) {
            model(0)->tabs->setCurrentIndex(pass % 2 == 0 ? 1 : 0);
            QCoreApplication::processEvents();
            QStringList shown;
            for (QPushButton* b : ui()->button_shed->findChildren<QPushButton*>()) {
                if (b->isHidden())
                    continue;
                shown << b->objectName();
                const int y = top(b);
                if (where.contains(b->objectName()))
                    QVERIFY2(where.value(b->objectName()) == y, qPrintable(b->objectName()));
                where.insert(b->objectName(), y);
            }
            // Pass 1 is on tab 0, the tab with only Reset, so Write config is hidden there.
            if (pass == 1)
                QVERIFY(shown.contains("reset_defaults_btn") && !shown.contains("write_config_btn"));
            // Pass 0 is on the full tab, where Read EEPROM shows only with a device.
            if (pass == 0)
                QCOMPARE(shown.contains("read_eeprom_btn"), connected);
        }
        // The buttons of the channel tab stood where they stand on it again.
        QVERIFY(where.contains("write_config_btn") && where.contains("advanced_btn"));
        // Reset stands below Write config, so it did not move up into the place of the hidden
        // buttons.
        QVERIFY(top(ui()->reset_defaults_btn) > top(ui()->write_config_btn));

        ui()->back_btn->click();
        QCoreApplication::processEvents();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        // Back in the list, the column closes up and Read config returns to where it stood before.
        QCOMPARE(top(ui()->read_config_btn), listOpen);
        if (connected)
            win->proto_detached(&usb);
    }

    void attachOfOpenModelLinksThePage()
    {
        make();
        standardPlugins();
        win->tile_clicked(tileOf(model(0)));
        MemProto usb(Vrt670);
        // Attaching the open model's device links the page without asking, and fills in the
        // firmware version from the device.
        win->proto_attached(&usb);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(win->link(), static_cast<KProto*>(&usb));
        QCOMPARE(model(0)->version(DevSoftFirmware).toQString(), version(1, 2, 3).toQString());
        QCOMPARE(ui()->device_name->text(), model(0)->vis_name());
        // The tab signal moved to the connected state.
        model(0)->caps = CapAll;
        // The tab signal is checked in the connected state: Read EEPROM shows once the capability
        // is there.
        model(0)->tabs->setCurrentIndex(1);
        QVERIFY(!ui()->read_eeprom_btn->isHidden());

        // The linked device goes: back to the page without a device.
        win->proto_detached(&usb);
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(!win->link());
        // After the detach the model's firmware version reads NA.
        QCOMPARE(model(0)->version(DevSoftFirmware).toQString(), QString("NA"));
        QVERIFY(ui()->read_eeprom_btn->isHidden());
        // A tab change in the state without a device still keeps Read EEPROM hidden.
        model(0)->tabs->setCurrentIndex(0);
        QVERIFY(ui()->read_eeprom_btn->isHidden());
        QVERIFY(!ui()->back_btn->isHidden());
    }

    void attachOfOtherModelShowsNotice()
    {
        make();
        standardPlugins();
        // Model 1, VRT-670-211, is open while a VRT-670-111 is attached.
        win->tile_clicked(tileOf(model(1)));
        MemProto usb(Vrt670); // a VRT-670-111, not the open model
        win->proto_attached(&usb);
        // The open page stays unlinked, an information box names the device and its padded serial
        // number, and the device still gets its info tile.
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].title, QString("Device connected"));
        QCOMPARE(dialogs->messages[0].text, QString("The device VRT-670-111 with serial number 00000042 was connected."));
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Information);
        QVERIFY(!win->link());
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    void clickOnConnectedTile()
    {
        {
            QSettings s(folder.filePath("vrtcfg.ini"), QSettings::IniFormat);
            // The key is given in full group/name form; the window reads it like the Min setting
            // written through beginGroup.
            s.setValue("VRT_Config/ReadFromConnected", "Yes");
        }
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        // Marks the configuration modified, so the check after the click shows that the read
        // cleared it.
        model(0)->touch();
        KConnDevInfoTile* info = win->connectedTiles().first();
        QTest::mouseClick(info, Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->device(), model(0));
        // Opening from the info tile with ReadFromConnected on reads the model once, through the
        // USB link, and the progress bar ends on Done.
        QCOMPARE(model(0)->links, QList<KProto*>{&usb});
        QVERIFY(!win->isConfigModified());
        QCOMPARE(ui()->pbar->format(), QString("Done"));
        QCOMPARE(ui()->device_conn->toolTip(), QString("Connected to USB"));

        // A model without a device reads nothing on opening.
        ui()->back_btn->click();
        win->tile_clicked(tileOf(model(1)));
        // Model 1 has no device attached, so opening it reads nothing.
        QVERIFY(model(1)->links.isEmpty());
        ui()->back_btn->click();

        // A failed read reports and leaves the page's edits counted.
        model(0)->force("read", DevOperReadFailed);
        model(0)->touch();
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text, QString("Read device failed!"));
        // After a failed read the configuration is still marked modified.
        QVERIFY(win->isConfigModified());
    }

    void noReadWhenSettingOff()
    {
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // With ReadFromConnected off, opening a connected model reads nothing.
        QVERIFY(model(0)->links.isEmpty());
    }

    void secondDeviceOfOneModel()
    {
        make();
        standardPlugins();
        MemProto first(Vrt670), second(Vrt670);
        // A second unit of the same model, told apart only by serial number 43.
        second.mfgNumber = 43;
        win->proto_attached(&first);
        win->proto_attached(&second); // a second VRT-670-111 (one USB device at a time; the window does not care)
        QCOMPARE(win->connectedTiles().size(), 2);
        KAbstractDeviceTile* group = win->groupTiles().first();
        // The group grows to three children: the two VRT-670 model tiles and a dynamic tile for
        // the second unit.
        QCOMPARE(group->children().size(), 3);
        KAbstractDeviceTile* extra = group->children().last();
        QVERIFY(extra->dynamicTile);
        QCOMPARE(extra->mother, group);
        QVERIFY(extra->isHidden()); // the group is closed
        const int at = ui()->showcase_all_lay->indexOf(tileOf(model(0)));
        // The dynamic tile stands directly after its model's own tile in the device list.
        QCOMPARE(ui()->showcase_all_lay->itemAt(at + 1)->widget(), static_cast<QWidget*>(extra));
        QCOMPARE(extra->ui->mfg_number->text(), QString("00000043"));
        QPointer<KAbstractDeviceTile> watch(extra);

        // The newest USB tile stands at the top.
        QCOMPARE(ui()->showcase_lay->itemAt(0)->widget(), static_cast<QWidget*>(win->connectedTiles().last()));

        // Detaching at the USB address removes the first tile found for it.
        win->proto_detached(&second);
        QCOMPARE(win->connectedTiles().size(), 1);
        // Both info tiles share the USB address, so detaching the same link twice removes both.
        win->proto_detached(&second);
        QVERIFY(win->connectedTiles().isEmpty());
        // The dynamic tile leaves the group when its unit goes.
        QCOMPARE(group->children().size(), 2);
        // The dynamic tile is removed through a deferred delete, so posted deletions are run
        // before the guarded pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch.isNull());
    }

    void startAndStopThreeTimes()
    {
        // A program folder with two test series under real keys.
        core::setProgramFolder(SHELL_TEST_PROGRAM);
        for (int i = 0; i < 3; ++i) {
            make();
            // finalInit loads the series from the program folder and hides the progress bar when
            // done.
            win->finalInit();
            QVERIFY(win->isVisible());
            QVERIFY(ui()->pbar->isHidden());
            QVERIFY(ui()->pbar->format().isEmpty());
            // No start window is left after the start-up.
            QVERIFY(!startWin);
            QVERIFY(win->usbTransport()->monitor());
            QCOMPARE(win->groupTiles().size(), 2);
            // Key order: the VRT-640 key comes before the VRT-820 key.
            QVERIFY(win->groupTiles().at(0)->inherits("KSerialRootTile"));
            QCOMPARE(win->groupTiles().at(0)->visName(), QString("TEST-70"));
            QCOMPARE(win->groupTiles().at(1)->visName(), QString("TEST-60"));
            QCOMPARE(win->deviceModels().size(), 4);
            // Four models, so five pages with the device list.
            QCOMPARE(ui()->workspace->count(), 5);
            QLayoutItem* last = ui()->showcase_all_lay->itemAt(ui()->showcase_all_lay->count() - 1);
            // The device list ends with a spacer after the last tile.
            QVERIFY(last->spacerItem());
            // Opening a model of the second series works in each round.
            win->tile_clicked(win->groupTiles().at(1)->children().at(1));
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
            // The window is destroyed at the end of each round, so each start runs after a full
            // stop.
            win.reset();
        }
        core::setProgramFolder(folder.path());
    }

    // ---- through the link simulators

    void usbDeviceComesAndGoes()
    {
        make();
        standardPlugins();
        quickUsb();
        SimAnalog dev;
        dev.setDeviceId(81);
        dev.setIdString("VRT-670-211");
        // The serial-number digits, which the tile is checked to show as 00001234.
        dev.setMfgDigits(QByteArray("\0\0\0\0\1\2\3\4", 8));
        dev.setFwVersion(3, 1, 4);
        // adopt hands the simulated device to the window's USB transport; the window identifies it
        // and adds its info tile during this call.
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        KAbstractDeviceTile* tile = tileOf(model(1));
        QCOMPARE(win->connectedTiles().first()->deviceTile, tile);
        QVERIFY(tile->connected);
        QCOMPARE(tile->ui->device_version->text(), version(3, 1, 4).toQString());
        QCOMPARE(tile->ui->mfg_number->text(), QString("00001234"));
        QCOMPARE(ui()->showcase_lay->itemAt(0)->widget(), static_cast<QWidget*>(win->connectedTiles().first()));

        // Open it: the page is linked to the VRT protocol object.
        win->tile_clicked(tile);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // A USB device on an analog series talks through the window's VRT protocol object.
        QCOMPARE(win->link(), static_cast<KProto*>(win->vrtProto()));
        QCOMPARE(model(1)->mfg(), 1234u);

        dev.unplug();
        // After the simulator lets go, mon_disconnected reports the disconnect to the transport,
        // which moves the page to the state without a device.
        win->usbTransport()->mon_disconnected();
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(win->connectedTiles().isEmpty());
        QVERIFY(!tile->connected);
        QVERIFY(!win->link());
    }

    void usbNodeRefusedIsTold()
    {
        make();
        KUsbHid* usb = win->usbTransport();
        KHidEntry entry;
        entry.node = "/dev/hidraw0";
        entry.usbParent = true;
        entry.idVendor = "03eb";
        entry.idProduct = "ea60";
        // The monitor reports one USB HID node. Its period is a day, so it only scans when the
        // test tells it to.
        usb->setMonitorSource([entry] { return QList<KHidEntry>{entry}; }, 24 * 3600 * 1000);
        // Every open fails with EBUSY, which the box words as the device being used by another
        // program.
        usb->setNodeOpener([](const QString&) {
            errno = EBUSY;
            return -1;
        });
        usb->start();
        // BlockingQueuedConnection runs tick in the monitor's thread and waits until it has
        // returned.
        QMetaObject::invokeMethod(usb->monitor(), "tick", Qt::BlockingQueuedConnection);
        // The box comes back from the monitor's thread, so the count is polled for up to 30
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->messages.size(), 1, 30000);
        QCOMPARE(dialogs->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(dialogs->messages[0].title, QString("Error"));
        QCOMPARE(dialogs->messages[0].text,
                 QString("The USB device /dev/hidraw0 cannot be opened: it is used by another program. Close that "
                         "program: the device is opened within a few seconds after it lets go!"));
        QVERIFY(win->connectedTiles().isEmpty());
        usb->stop();
    }

    // Identification when a device comes: an answer lost is asked for again
    // and the device gets its tile; a device that never says what it is is
    // told of, in the device list and on a page alike.
    void identificationAtAttach_data()
    {
        QTest::addColumn<SimHidDevice::Fault>("fault");
        QTest::addColumn<int>("after"); // requests served before the fault (the probes are two)
        QTest::addColumn<int>("count"); // -1: all later ones
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<bool>("identified");
        QTest::addColumn<bool>("told");
        const auto silence = SimHidDevice::Fault::Silence;
        // An after value of 2 lets the two probes through, so the fault hits the first
        // identification answer.
        QTest::newRow("first answer lost") << silence << 2 << 1 << false << true << false;
        QTest::newRow("an answer of the version lost") << silence << 4 << 1 << false << true << false;
        QTest::newRow("two answers lost") << silence << 2 << 2 << false << true << false;
        // A device that never answers after the probes gets no tile and one warning box.
        QTest::newRow("never answers") << silence << 2 << -1 << false << false << true;
        QTest::newRow("never answers, a page open") << silence << 2 << -1 << true << false << true;
        // Pulled out while it is asked: nothing to tell, its detach follows.
        QTest::newRow("pulled out") << SimHidDevice::Fault::Unplug << 2 << 1 << false << false << false;
    }
    void identificationAtAttach()
    {
        QFETCH(SimHidDevice::Fault, fault);
        QFETCH(int, after);
        QFETCH(int, count);
        QFETCH(bool, onPage);
        QFETCH(bool, identified);
        QFETCH(bool, told);
        make();
        plug("ZKV-3xx", {{9, "ZKV-301"}, {10, "ZKV-302"}});
        quickUsb();
        if (onPage)
            win->tile_clicked(tileOf(model(0)));
        SimZkv dev;
        dev.setDeviceId(10);
        dev.setMfgText("123456");
        // Applies the row's fault after the given number of served requests.
        dev.setFault(fault, after, count);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), identified ? 1 : 0);
        if (identified) {
            QCOMPARE(win->connectedTiles().first()->deviceTile, tileOf(model(1)));
            // The serial number text 123456 is shown as 12003456.
            QCOMPARE(win->connectedTiles().first()->getMfgNumber(), QString("12003456"));
        }
        QCOMPARE(dialogs->messages.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(dialogs->messages[0].icon, QMessageBox::Warning);
            QCOMPARE(dialogs->messages[0].title, QString("Device not identified"));
            QCOMPARE(dialogs->messages[0].text, QString("A device was connected over USB, but it did not say what "
                                                        "it is. Unplug it and plug it in again."));
        }
        // A failed attach does not change the state: the device list stays, or the open page stays
        // without a device.
        QCOMPARE(stateName(), QString(onPage ? "KCoreStateConfN" : "KCoreStateShowcase"));
    }

    // A device whose identification fails when its tile is opened keeps
    // what it said when it came: never a number or version it does not have.
    void identificationFailsWhenTheTileOpens()
    {
        make();
        plug("ZKV-3xx", {{9, "ZKV-301"}, {10, "ZKV-302"}});
        quickUsb();
        SimZkv dev;
        dev.setDeviceId(10);
        dev.setMfgText("123456");
        dev.setFwVersion(2, 1, 7);
        dev.setBlVersion(1, 0, 3);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        // From here on the device does not answer.
        dev.setFault(SimHidDevice::Fault::Silence);
        QTest::mouseClick(win->connectedTiles().first(), Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->device(), static_cast<KDevice*>(model(1)));
        // The header and the model keep the serial number and versions read at attach.
        QCOMPARE(ui()->mfg_number->text(), QString("12003456"));
        QCOMPARE(ui()->device_version->text(), version(2, 1, 7).toQString());
        QCOMPARE(ui()->boot_version->text(), version(1, 0, 3).toQString());
        QVERIFY(!ui()->boot_version->isHidden());
        QCOMPARE(model(1)->mfg(), 12003456u);
        QCOMPARE(model(1)->version(DevSoftFirmware).toQString(), version(2, 1, 7).toQString());
        QVERIFY(dialogs->messages.isEmpty());

        // Answering again, a number changed meanwhile is what the header shows.
        ui()->back_btn->click();
        dev.clearFault();
        // A new serial number text while the device answers again.
        dev.setMfgText("654321");
        win->tile_clicked(tileOf(model(1)));
        // Reopening reads the device again, so the header shows 65004321 and not the number from
        // the attach.
        QCOMPARE(ui()->mfg_number->text(), QString("65004321"));
    }

    void zkvDeviceThroughQuorl()
    {
        make();
        plug("ZKV-3xx", {{9, "ZKV-301"}, {10, "ZKV-302"}});
        quickUsb();
        SimZkv dev;
        dev.setDeviceId(10);
        QVERIFY(win->usbTransport()->adopt(dev.plug()));
        QCOMPARE(win->connectedTiles().size(), 1);
        // A device with id 10 links to ZKV-302, the second model of the series.
        QCOMPARE(win->connectedTiles().first()->deviceTile, tileOf(model(1)));
        dev.unplug();
        win->usbTransport()->mon_disconnected();
        QVERIFY(win->connectedTiles().isEmpty());
    }

    void busDevicesComeAndGo()
    {
        make();
        // Plugged before standardPlugins, so VRT-640-102 is model 0 and VRT-670-111 is model 2.
        plug("VRT-640", {{70, "VRT-640-102", CapAll}, {71, "VRT-640-202"}});
        standardPlugins();
        KBusSim sim;
        KPtyBus pty(sim);
        QVERIFY(pty.isOpen());
        openSimulatedLine(pty);

        // A carrier at bus address 9 answering id 70.
        sim.addCarrier(9, 70);
        sim.edit(9, [](KSimCarrier& c) { c.devString = "VRT-640-102"; });
        pollUntil([&] { return win->connectedTiles().size() == 1; });
        QCOMPARE(win->connectedTiles().size(), 1);
        KConnDevInfoTile* info = win->connectedTiles().first();
        KAbstractDeviceTile* tile = tileOf(model(0));
        QCOMPARE(info->deviceTile, tile);
        QCOMPARE(tile->address(), ECfgAddr(9));
        QCOMPARE(info->ui->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr9").toImage());
        QCOMPARE(info->ui->device_conn->toolTip(), QString("Connected to Serial"));
        QCOMPARE(info->getMfgNumber(), QString("00100000"));

        // A second carrier stands below the first; a USB device above both.
        sim.addCarrier(12, 71);
        sim.edit(12, [](KSimCarrier& c) { c.devString = "VRT-640-202"; });
        pollUntil([&] { return win->connectedTiles().size() == 2; });
        QCOMPARE(win->connectedTiles().size(), 2);
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        // The USB tile comes first, then the bus tiles in the order they came, although
        // connectedTiles holds them in arrival order.
        QCOMPARE(ui()->showcase_lay->itemAt(0)->widget(), static_cast<QWidget*>(win->connectedTiles().at(2)));
        QCOMPARE(ui()->showcase_lay->itemAt(1)->widget(), static_cast<QWidget*>(win->connectedTiles().at(0)));
        QCOMPARE(ui()->showcase_lay->itemAt(2)->widget(), static_cast<QWidget*>(win->connectedTiles().at(1)));

        // Open the carrier at 9: the page talks through the manager set to 9.
        QTest::mouseClick(info, Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(win->link(), static_cast<KProto*>(win->busManager()));
        // Opening a bus tile makes the bus manager the link and sets it to the tile's address.
        QCOMPARE(int(win->busManager()->active()), 9);
        QVERIFY(!ui()->device_addr->isHidden());
        QVERIFY(ui()->boot_label->isHidden() && ui()->boot_version->isHidden());
        QCOMPARE(ui()->device_conn->toolTip(), QString("Connected to Serial"));
        QCOMPARE(ui()->device_addr->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/switches/addr9").toImage());

        // The USB device going leaves the bus page alone.
        win->proto_detached(&usb);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // The other carrier going too.
        sim.removeCarrier(12);
        pollUntil([&] { return win->connectedTiles().size() == 1; });
        QCOMPARE(win->connectedTiles().size(), 1);
        // A carrier going that is not the page's link leaves the page linked.
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // The linked carrier going moves the page to the state without device.
        sim.removeCarrier(9);
        pollUntil([&] { return win->connectedTiles().isEmpty(); });
        QVERIFY(win->connectedTiles().isEmpty());
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QVERIFY(!win->link());
        QVERIFY(!tile->connected);
    }

    void busAttachKeepsUsbPage()
    {
        make();
        plug("VRT-640", {{70, "VRT-640-102"}, {71, "VRT-640-202"}});
        standardPlugins();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        // Model 2 is VRT-670-111, the attached USB model, so the page is linked to the USB device.
        win->tile_clicked(tileOf(model(2)));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        KBusSim sim;
        KPtyBus pty(sim);
        openSimulatedLine(pty);
        sim.addCarrier(8, 70);
        pollUntil([&] { return win->connectedTiles().size() == 2; });
        QCOMPARE(win->connectedTiles().size(), 2);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // A bus carrier that comes while a USB page is open gets its tile but does not take the
        // link and shows no box.
        QCOMPARE(win->link(), static_cast<KProto*>(&usb));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void modifiedAndBack()
    {
        make();
        standardPlugins();
        // In the device list the flag is set and no button changes.
        const QStringList before = visibleButtons(ui());
        model(0)->caps = CapAll;
        model(0)->touch();
        QVERIFY(win->isConfigModified());
        QCOMPARE(visibleButtons(ui()), before);

        win->tile_clicked(tileOf(model(0)));
        // No keeps the page open and shows one box.
        dialogs->answers = {QMessageBox::No};
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateConfN"));
        QCOMPARE(dialogs->messages.size(), 1);
        dialogs->answers = {QMessageBox::Yes};
        // Yes leaves to the device list and clears the modified flag.
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
        QVERIFY(!win->isConfigModified());
    }

    void secondUsbAttachOnLinkedPage()
    {
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // The number of id reads the USB link got up to now, to show the second attach adds none.
        const int reads = usb.count(MemProto::DevId);
        MemProto again(Vrt670);
        win->proto_attached(&again); // the active address: nothing is read or added
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(again.count(MemProto::DevId), 0);
        QCOMPARE(usb.count(MemProto::DevId), reads);
        QCOMPARE(win->connectedTiles().size(), 1);
    }

    void firmwareUpgradeRefreshesTheUsbDevice()
    {
        make();
        plug("VRT-640", {{70, "VRT-640-102"}, {71, "VRT-640-202"}});
        standardPlugins();
        KBusSim sim;
        KPtyBus pty(sim);
        openSimulatedLine(pty);
        sim.addCarrier(10, 70);
        pollUntil([&] { return win->connectedTiles().size() == 1; });
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        // connectedTiles holds the bus tile first and the USB tile second, in the order they came.
        QCOMPARE(win->connectedTiles().size(), 2);
        win->tile_clicked(tileOf(model(2)));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));

        usb.fw = version(9, 8, 7);
        usb.mfgNumber = 77;
        // Called directly, as after an upgrade, with new firmware and serial number set on the USB
        // device.
        win->state()->OnFirmwareUpgrade();
        KConnDevInfoTile* usbInfo = win->connectedTiles().at(1);
        KConnDevInfoTile* busInfo = win->connectedTiles().at(0);
        QCOMPARE(usbInfo->ui->device_version->text(), version(9, 8, 7).toQString());
        QCOMPARE(usbInfo->getMfgNumber(), QString("00000077"));
        // Only the USB device is read again; the bus tile keeps its version.
        QCOMPARE(busInfo->ui->device_version->text(), version(1, 2, 3).toQString());
        QCOMPARE(tileOf(model(2))->ui->device_version->text(), version(9, 8, 7).toQString());
        QCOMPARE(model(2)->mfg(), 77u);
        QCOMPARE(ui()->device_version->text(), version(9, 8, 7).toQString());
        QCOMPARE(ui()->mfg_number->text(), QString("00000077"));
    }

    // After a firmware upgrade the page's unit is asked what it is through
    // the page's own link: on the bus the carrier at the page's address,
    // never the USB device beside it. A unit that does not answer, or reads
    // an id no model has, keeps what it said before, and the user is told
    // so in its own words; unless the model told the user of the id itself
    // (it answered that it did), which one box is enough for.
    void reidentifiedThroughThePagesLink_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("answers") << "answers";
        QTest::newRow("silent") << "silent";
        QTest::newRow("an id no model has") << "unknown";
        QTest::newRow("an id no model has, the model told") << "told";
    }
    void reidentifiedThroughThePagesLink()
    {
        QFETCH(QString, after);
        // Only the answers row expects the new firmware and serial number.
        const bool answers = after == "answers";
        make();
        plug("VRT-640", {{70, "VRT-640-102", CapAll}, {71, "VRT-640-202"}});
        standardPlugins();
        KBusSim sim;
        KPtyBus pty(sim);
        openSimulatedLine(pty);
        sim.addCarrier(10, 70);
        sim.edit(10, [](KSimCarrier& c) { c.devString = "VRT-640-102"; });
        pollUntil([&] { return win->connectedTiles().size() == 1; });
        KConnDevInfoTile* busInfo = win->connectedTiles().first();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        QCOMPARE(win->connectedTiles().size(), 2);
        KConnDevInfoTile* usbInfo = win->connectedTiles().at(1);
        QTest::mouseClick(busInfo, Qt::LeftButton);
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        QCOMPARE(int(win->busManager()->active()), 10);
        // The bus carrier's serial number before the upgrade.
        QCOMPARE(ui()->mfg_number->text(), QString("00100000"));

        QFile firmware(folder.filePath("new.fw"));
        QVERIFY(firmware.open(QIODevice::WriteOnly));
        firmware.write("firmware");
        firmware.close();
        // The file dialog's script returns this file, which the upgrade then sends.
        dialogs->files = {firmware.fileName()};
        // The upgrade edits the carrier at the page's address, as firmware would change it, and
        // sets the row's fault or id.
        model(0)->upgrade = [&](KProto*, QByteArray*) {
            sim.edit(10, [&](KSimCarrier& c) {
                c.fwVersion = QByteArray("\x04\x05\x06", 3);
                c.mfgNumber = QByteArray("\x00\x03\x0D\x40", 4); // 200000
                if (after == "silent")
                    c.fault = KSimFault::Silent;
                else if (after != "answers")
                    c.devId = -1; // reads 255
            });
            // In the told row the model reports a cancelled operation, which stands for the model
            // having told the user itself.
            return after == "told" ? DevOperCancelled : DevOperOk;
        };
        ui()->upgrade_btn->click();
        // The model's firmware operation is called once.
        QCOMPARE(model(0)->calls.count("firmware"), 1);
        if (after == "told")
            QVERIFY(ui()->pbar->format() != "Firmware upgraded successfully");
        else
            QCOMPARE(ui()->pbar->format(), QString("Firmware upgraded successfully"));

        // Except in the answers row, the page keeps the version and serial number from before the
        // upgrade.
        const QString fw = answers ? version(4, 5, 6).toQString() : version(1, 2, 3).toQString();
        const QString number = answers ? "00200000" : "00100000";
        // The header says that the version it still shows is the old one.
        QCOMPARE(ui()->device_version->text(), answers ? fw : fw + " (before the upgrade)");
        QCOMPARE(ui()->mfg_number->text(), number);
        // A bus device's header: its address, no boot-loader version.
        QVERIFY(!ui()->device_addr->isHidden());
        QVERIFY(ui()->boot_label->isHidden() && ui()->boot_version->isHidden());
        QCOMPARE(ui()->device_name->text(), QString("Vis VRT-640-102"));
        QCOMPARE(busInfo->ui->device_version->text(), fw);
        QCOMPARE(busInfo->getMfgNumber(), number);
        QCOMPARE(tileOf(model(0))->ui->device_version->text(), fw);
        QCOMPARE(model(0)->mfg(), number.toUInt());
        QCOMPARE(model(0)->version(DevSoftFirmware).toQString(), fw);
        // The USB device beside it is left as it was.
        QCOMPARE(usb.count(MemProto::DevId), 1);
        QCOMPARE(usbInfo->getMfgNumber(), QString("00000042"));
        QCOMPARE(usbInfo->ui->device_version->text(), version(1, 2, 3).toQString());
        // No box when the unit answered, or when the model had already told the user; otherwise
        // one warning box in the unit's own words.
        if (answers || after == "told") {
            QVERIFY(dialogs->messages.isEmpty());
        } else {
            QCOMPARE(dialogs->messages.size(), 1);
            QCOMPARE(dialogs->messages[0].icon, QMessageBox::Warning);
            QCOMPARE(dialogs->messages[0].title, QString("Device not identified"));
            QCOMPARE(dialogs->messages[0].text,
                     after == "silent" ? QString("The device did not say what it is after the operation. The "
                                                 "firmware version and serial number shown were not read from it "
                                                 "again.")
                                       : QString("After the operation the device reads device id 255, which no "
                                                 "installed device series knows. The firmware version and serial "
                                                 "number shown were not read from it again."));
        }
    }

    // A comparison with the device belongs to the unit it was made with:
    // when that unit goes from the page's link (unplugged, another unit in
    // its place) the comparison is left, so that the column never shows
    // one unit's values as another's.
    void deviceComparisonLeftWhenTheUnitGoes_data()
    {
        QTest::addColumn<bool>("another");
        QTest::addColumn<bool>("whileComparing");
        QTest::newRow("unplugged") << false << false;
        QTest::newRow("another unit plugged in") << true << false;
        QTest::newRow("unplugged while it was compared") << false << true;
        QTest::newRow("another unit plugged in while it was compared") << true << true;
    }
    void deviceComparisonLeftWhenTheUnitGoes()
    {
        QFETCH(bool, another);
        QFETCH(bool, whileComparing);
        make();
        standardPlugins();
        MemProto usb(Vrt670);
        win->proto_attached(&usb);
        win->tile_clicked(tileOf(model(0)));
        QCOMPARE(stateName(), QString("KCoreStateConfC"));
        // The comparison with the device succeeds.
        model(0)->force("compareDevice", DevOperOk);
        // Another unit of the same model, told apart by version 1.2.4 and serial number 43.
        MemProto other({80, "VRT-670-111", version(1, 2, 4), version(2, 0, 1), 43});
        if (whileComparing) {
            // In the while-comparing rows the unit goes during the comparison, and another one
            // comes if the row asks for it.
            model(0)->during = [&] {
                win->proto_detached(&usb);
                if (another)
                    win->proto_attached(&other);
            };
        }
        ui()->compare_btn->click();
        ui()->compare_to_device_btn->click();
        QCOMPARE(model(0)->calls.count("compareDevice"), 1);
        if (!whileComparing) {
            // A finished comparison stays open while its unit is still there.
            QVERIFY(model(0)->leaves.isEmpty());
            win->proto_detached(&usb);
            QCOMPARE(stateName(), QString("KCoreStateConfN"));
        }
        if (another && !whileComparing)
            win->proto_attached(&other);
        QCOMPARE(stateName(), QString(another ? "KCoreStateConfC" : "KCoreStateConfN"));
        if (another)
            QCOMPARE(ui()->mfg_number->text(), QString("00000043"));
        // Either way the comparison is left once, through leave(true).
        QCOMPARE(model(0)->leaves, QList<bool>{true});
        // A comparison whose unit went while it was made is a failure.
        if (whileComparing) {
            // The box shows unitstop's comparison text, and the progress bar does not end on Done.
            QCOMPARE(dialogs->messageTexts(), QStringList{unitstop::compare()});
            QVERIFY(ui()->pbar->format() != "Done");
        } else {
            QVERIFY(dialogs->messages.isEmpty());
        }
        // Back goes on towards the device list: no comparison is left first.
        ui()->back_btn->click();
        QCOMPARE(stateName(), QString("KCoreStateShowcase"));
    }

    void scrollBarMargin()
    {
        make();
        // With the scroll bar shown the device list keeps 5 px of right margin; with it hidden,
        // none.
        win->adjust_to_show();
        QCOMPARE(ui()->showcase_all_lay->contentsMargins(), QMargins(0, 0, 5, 0));
        win->adjust_to_hide();
        QCOMPARE(ui()->showcase_all_lay->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void settingsDialog_data()
    {
        QTest::addColumn<int>("box"); // 0 read, 1 min, 2 max, 3 english
        QTest::addColumn<bool>("notice");
        QTest::newRow("read from connected") << 0 << false;
        QTest::newRow("min") << 1 << true;
        QTest::newRow("max") << 2 << false;
        QTest::newRow("english") << 3 << true;
    }

    void settingsDialog()
    {
        QFETCH(int, box);
        QFETCH(bool, notice);
        make();
        // The dialog script checks the row's box and presses OK. Any other dialog is rejected.
        dialogs->onDialog = [box](QDialog* d) {
            auto* dialog = qobject_cast<TConfigDialog*>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            // The boxes in the order of the row's column: read, min, max, English.
            QCheckBox* boxes[] = {dialog->readFromConnectedBox, dialog->minBox, dialog->maxBox, dialog->englishBox};
            boxes[box]->setChecked(true);
            dialog->okPressed();
            return int(QDialog::Accepted);
        };
        ui()->settings_btn->click();
        QCOMPARE(dialogs->dialogs, 1);
        const bool flags[] = {win->readFromConnectedOn(), win->minimalSizeOn(), win->maximizedOn(), win->englishOn()};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(flags[i], i == box);
        // Only Min and English ask for a restart.
        QCOMPARE(dialogs->messages.size(), notice ? 1 : 0);
        if (notice) {
            QCOMPARE(dialogs->messages[0].title, QString("Attention!"));
            QCOMPARE(dialogs->messages[0].text, QString("To make the changes take effect, restart the program."));
        }
        QSettings s(folder.filePath("vrtcfg.ini"), QSettings::IniFormat);
        // The settings file records English as Yes only in the English row.
        QCOMPARE(s.value("VRT_Config/English").toString(), QString(box == 3 ? "Yes" : "No"));
    }
};

// QTEST_MAIN makes the application object the window needs and runs every private slot as a test.
QTEST_MAIN(TestCore)
#include "test_core.moc"
