#pragma once

#include "kboundunit.h"
#include "kdevtypes.h"
#include "kpluginloader.h"
#include "ksettingsstore.h"
#include "kshell.h"
#include "tdialog.h"
#include "kversion.h"

#include <QList>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <functional>
#include <memory>
#include <optional>

class KAbstractDeviceTile;
class KConnDevInfoTile;
class KCoreStateConfC;
class KCoreStateConfN;
class KCoreStateInterface;
class KCoreStateShowcase;
class KDevice;
class KDeviceInterface;
class KLinks;
class KMultidevManager;
class KProto;
class KQuorl;
class KSerial;
class KSerialMonitor;
class KUnitNotice;
class KUsbHid;
class KZemtak;
class QFile;
class QTimer;
class Ui_core;

// Emits shown() and hidden() when the watched widget is shown or hidden.
class tile_adjuster : public QObject
{
    Q_OBJECT
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
signals:
    void shown();
    void hidden();
};

// One user operation as the main window runs it (core::runOperation): at
// most one at a time, the progress bar and the wait cursor around the
// model's work, and one report of its result.
struct KOperation
{
    // What must be there for the operation to start.
    enum Needs { Anything, Page, Device };
    Needs needs = Anything;
    // What comes before the bar: dialogs, choices. DevOperOk goes on,
    // DevOperCancelled ends the operation quietly (a box of its own may have
    // been shown), any other code is reported without the bar.
    std::function<EDevOperResult()> prepare;
    // The model's work; with progress on, the bar and the wait cursor show.
    std::function<EDevOperResult()> work;
    bool progress = true;
    // The report shows "Done" after success.
    bool showDone = true;
    // After the report, before the bar goes to its end; ok as the report says.
    std::function<void(EDevOperResult result, bool ok)> then;
    // A comparison shows the page beside its source as both were when it was
    // made. Work that puts other values on the page leaves any comparison
    // before it starts; work that may change the device's leaves one with the
    // device once it has reached the device (not when the model declined).
    bool changesPage = false;
    bool changesDevice = false;
};

// The main window: the device list, the models' pages and the buttons, the
// three user-interface states, the device models the plug-ins make with
// their tiles (registered in coreplugins.cpp), and the user settings it
// shows (kept by KSettingsStore). The device links are the link owner's
// (KLinks); the window asks it where a device is reached.
class core : public QMainWindow, public KUserSettings, private KPluginLoader
{
    Q_OBJECT
    friend class KCoreStateInterface;
    friend class KCoreStateShowcase;
    friend class KCoreStateConfN;
    friend class KCoreStateConfC;

public:
    explicit core(QRect const& rect, QWidget* parent = nullptr);
    ~core() override;

    bool setCfgFlags(bool readFromConnected, bool min, bool max, bool english) override;
    void settingsSavingErrMsg() override;
    bool needToSaveConfiguration();

    // Progress and result reporting shared by every device operation.
    void begin_progress();
    void set_pbar_text(QString const& text) const;
    bool useOperResult(EDevOperResult result, bool showDone);
    // How long the bar stays after reaching its end (2000 ms; tests shorten it).
    void setProgressHideDelay(int ms);
    // True while an operation runs: user input starts no other one.
    bool isOperationRunning() const { return operationRunning; }
    // Runs op unless another operation runs or what it needs is missing
    // (then false, and nothing happens); true when its report said success.
    bool runOperation(const KOperation& op);
    // The message of a failure code of a device operation (1 to 6); empty
    // for any other code.
    static QString resultMessage(int code);

    // Configuration files, raw image files.
    // The file the user chooses to read, opened; id: the device id it names;
    // doubtful: its check failed. Null when there is nothing to read.
    QFile* openCfgFileToRead(EVRTDevId& id, bool& doubtful);
    // Whether the file (its whole text) goes to the model (null: none found
    // for it): a file the model refuses for what it names is refused with a
    // box saying so; a doubtful one, the user is asked about.
    enum class CfgFileUse { Taken, Refused, Declined };
    CfgFileUse cfgFileTaken(KDevice* model, const QByteArray& text, EVRTDevId id, const QString& fileName,
                            bool doubtful);
    // Why a file opened from the device list opens no page (found: what
    // lookup_tile answered, or LookupNoFit when the one model refuses it),
    // naming the device the file is for.
    static QString noModelText(int found, EVRTDevId id, const QString& fileName);
    // Why model cannot take the file, by what the file names (no device,
    // no model, another model); empty for a file of model's own.
    static QString foreignFileText(const KDevice* model, EVRTDevId id, const QString& fileName);
    // The model name a configuration file gives (empty when none), and how a
    // box names the file's device: "name (device id n)", or "device id n".
    static QString fileDeviceName(const QString& fileName);
    static QString fileDeviceText(EVRTDevId id, const QString& name);
    // A file the open page's model refused as incompatible: when the file is
    // another model's (or names none), says whose it is in the error box and
    // gives DevOperCancelled; any other result comes back as it was.
    EDevOperResult reportForeignFile(EDevOperResult result, EVRTDevId id, const QString& fileName);
    void binFileOperation(bool fromFile);

    // Registration of plug-ins and their models.
    void usePlugin(QObject* instance) override;
    KAbstractDeviceTile* construct_mother_tile(KDeviceInterface* iface);
    KAbstractDeviceTile* constructDeviceTile(KDevice* device);
    KAbstractDeviceTile* constructDeviceTile(KDevice* device, ECfgAddr address);
    void construct_tile(KDevice* device, KAbstractDeviceTile* mother);

    // Identification of attached devices.
    // What lookup_tile and lookup_device answer. The first two deliver a
    // tile or model (found), the other two deliver nothing.
    static constexpr int LookupTaken = 0;  // the only candidate, or the one a given file fits
    static constexpr int LookupByName = 1; // the candidate with the given name
    static constexpr int LookupNone = 2;   // no candidate, or several and no file to choose by
    static constexpr int LookupNoFit = 3;  // several, none with the name, none the file fits
    static bool lookupFound(int result) { return result == LookupTaken || result == LookupByName; }
    // A model's name and the name a device or a file gives, compared from
    // the fourth character on: the first three are the family word, which
    // the model's translated name and the device may write in different
    // alphabets.
    static bool sameModelName(const QString& model, const QString& reported);
    bool read_device_specs(uchar address, EVRTDevId& id, QString& text, version& fw, version& bl,
                           unsigned& mfg) const;
    // The five reads again and again, each round ending at its first
    // failure, until one round succeeds (true) or identifyRounds have failed:
    // an answer lost once leaves no device unidentified. A device id that no
    // installed model has is an answer, not a failure: the unit is asked no
    // more (false, with *unknownId set, id as read and text the name the
    // unit gives, if any).
    static constexpr int identifyRounds = 3;
    bool identify_device(uchar address, EVRTDevId& id, QString& text, version& fw, version& bl,
                         unsigned& mfg, bool* unknownId = nullptr) const;
    // Some installed model has this device id.
    bool knowsDeviceId(EVRTDevId id) const;
    // The unit at address went, or said what it is: no word about it stays
    // (but in keep, which is about to tell of it anew).
    void forgetUnitNotices(ECfgAddr address, KUnitNotice* keep = nullptr);
    // readNow: the values were just read from the unit (false: what it said
    // earlier, shown again), which ends any word that its firmware version
    // is from before an upgrade.
    void set_device_specs(uchar address, QString text, version const& fw, version const& bl, unsigned const& mfg,
                          bool readNow = true);
    bool lookup_mother(EVRTDevId id, KAbstractDeviceTile** mother) const;
    int lookup_tile(EVRTDevId id, QString name, KAbstractDeviceTile** tile, QByteArray const* cfg) const;
    int lookup_device(EVRTDevId id, QString name, KDevice** device) const;
    void add_info_tile(KConnDevInfoTile* tile);
    void remove_info_tile(uchar address);

    // Loads the device plug-ins from "plugins" in the program's folder, in
    // their fixed order.
    void loadDevicePlugins();
    static QStringList pluginKeys();

    // What tests and the other parts of the shell look at.
    Ui_core* form() const { return ui.get(); }
    KCoreStateInterface* state() const { return curState; }
    KDevice* device() const { return currentDevice; }
    // The protocol the open page talks through, or null.
    KProto* link() const;
    // The USB device went away during an exchange (its detach follows).
    bool usbDeviceGone() const;
    KLinks* links() const { return deviceLinks.get(); }
    QList<KDevice*> deviceModels() const { return devices; }
    QList<KAbstractDeviceTile*> groupTiles() const { return motherTiles; }
    QList<KConnDevInfoTile*> connectedTiles() const { return infoTiles; }
    KUsbHid* usbTransport() const;
    KSerial* serialTransport() const;
    KSerialMonitor* serialPortMonitor() const;
    KZemtak* vrtProto() const;
    KQuorl* zkvProto() const;
    KMultidevManager* busManager() const;
    bool readFromConnectedOn() const override { return settings.readFromConnected(); }
    bool minimalSizeOn() const override { return settings.minimalSize(); }
    bool maximizedOn() const override { return settings.maximized(); }
    bool englishOn() const override { return settings.english(); }
    bool isConfigModified() const { return configModified; }
    QString settingsPath() const { return settings.fileName(); }
    // Stops both presence monitors (done first when the window goes).
    void stopMonitors();

    // The program's folder, for the settings file and the translations;
    // tests point it at a folder of their own before building a window.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

public slots:
    void finalInit();
    void proto_attached(KProto* proto);
    void proto_detached(KProto* proto);
    void tile_clicked(KAbstractDeviceTile* tile);
    void read_eeprom_click();
    void write_eeprom_click();
    void read_config_click();
    void write_config_click();
    void compare_click();
    void compare_file_click();
    void compare_device_click();
    void exit_btn_click();
    void back_btn_click();
    void settings_btn_click();
    void advanced_btn_click();
    void reset_defaults_btn_click();
    void upgrade_btn_click();
    void set_number_btn_click();
    void read_bin_file_btn_click();
    void write_bin_file_btn_click();
    void pbar_changed(int value);
    void pbar_timeout();
    void adjust_to_show();
    void adjust_to_hide();
    void modified();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connecting();
    bool hasWhatItNeeds(KOperation::Needs needs) const;
    void finish_progress();
    bool linkLost();
    // The page's unit read onto the page (Read, a page opened connected).
    EDevOperResult readPage();
    void leaveComparison();
    void noteLinkEvent(ECfgAddr address, ECfgAddr linkedBefore);
    KConnDevInfoTile* activeInfoTile() const;

    bool cmpShown = false;
    // The comparison shown is one with the device (not with a file).
    bool cmpWithDevice = false;
    bool compareMode = false;
    bool configModified = false;
    std::unique_ptr<Ui_core> ui;
    std::unique_ptr<QTimer> pbarTimer;
    QPropertyAnimation pbarAnimation;
    std::unique_ptr<KLinks> deviceLinks;
    KDevice* currentDevice = nullptr;
    QList<KDevice*> devices; // owned; freed first when the window goes
    QList<KAbstractDeviceTile*> motherTiles;
    QList<KConnDevInfoTile*> infoTiles;
    std::unique_ptr<tile_adjuster> tileAdjuster;
    KCoreStateInterface* curState = nullptr;
    std::unique_ptr<KCoreStateShowcase> showcaseState;
    std::unique_ptr<KCoreStateConfN> confNState;
    std::unique_ptr<KCoreStateConfC> confCState;
    KConnDevInfoTile* lastInfoTile = nullptr;
    KSettingsStore settings;
    bool cursorPushed = false;
    // The header's boot-loader version is a valid one (set_device_specs).
    bool headerBootValid = false;
    // Where the header's unit is reached and its firmware version, as
    // set_device_specs was given them.
    uchar headerAddress = CfgAddrNone;
    version headerFirmware;
    // A unit that did not say what it is after a firmware upgrade: while it
    // stays (bound as it was upgraded) and nothing was read from it since,
    // the header says its firmware version is from before the upgrade.
    struct FirmwareUnread
    {
        uchar address;
        KBoundUnit unit;
    };
    std::optional<FirmwareUnread> firmwareUnread;
    void showHeaderFirmware();
    // The units that came but got no page: those that did not say what they
    // are, and those no installed model takes; and those connected while the
    // page of another model is open; and USB units whose node cannot be
    // opened (by node). A box each.
    std::unique_ptr<KUnitNotice> notIdentifiedNotice;
    std::unique_ptr<KUnitNotice> noPageNotice;
    std::unique_ptr<KUnitNotice> connectedNotice;
    std::unique_ptr<KUnitNotice> refusedNotice;
    // Counts devices coming and going at the open page's link: an operation
    // that asked the user first writes only when it is unchanged.
    unsigned linkEvents = 0;
    // The header and tiles show what the unit said before an operation that
    // changed what it is (a firmware upgrade, a serial number written), not
    // read from it since: a later write that succeeds asks it again, as long
    // as the link has seen no other unit (identityUnreadAt: linkEvents then).
    bool identityUnread = false;
    unsigned identityUnreadAt = 0;
    void noteIdentity(bool read);
    // Counts the page's changes (the models' modified signal).
    unsigned pageEdits = 0;
    bool operationRunning = false;
};
