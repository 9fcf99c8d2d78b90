#pragma once

#include "kboundunit.h"
#include "kdevtypes.h"
#include "kvaluehooks.h"
#include "kversion.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class KConfigTreeItem;
class KProto;
class QByteArray;
class QFile;
class QProgressBar;
class QPropertyAnimation;
class QTabBar;
class QWidget;

// What a model offers: the main window shows a button for each, and a model
// that offers one implements its operation.
struct KDeviceCaps
{
    bool saveConfig = false;
    bool loadConfig = false;
    bool defaults = true;
    bool advancedSettings = false;
    bool compareConfig = false;
    bool compareToDevice = false;
    bool writeCfgToDevice = false;
    bool readCfgFromDevice = false;
    bool upgrade = false;
    bool writeMfgNumber = false;
    bool saveDeviceData = false;
    bool loadDeviceData = false;

    // A device configured through its image: files saved, opened and
    // compared, the device read, written and compared, image files (in
    // service mode); defaults. No firmware upgrade, manufacturing number or
    // additional view.
    static KDeviceCaps configurable()
    {
        KDeviceCaps caps;
        caps.saveConfig = caps.loadConfig = caps.compareConfig = caps.compareToDevice = true;
        caps.writeCfgToDevice = caps.readCfgFromDevice = caps.saveDeviceData = caps.loadDeviceData = true;
        return caps;
    }
};

// One device model as the main program sees it: its page (face) and tab bar,
// the capability queries that decide the buttons, the device operations and
// the progress reporting they use. A plug-in's factory makes it; the caller
// owns it.
class KDevice : public QObject, public KValueHooks
{
    Q_OBJECT
public:
    explicit KDevice(EVRTDevId id);
    ~KDevice() override;

    virtual QString dev_name() const = 0;
    virtual QString vis_name() const = 0;
    virtual QString description() const = 0;
    virtual QString picture() const = 0;
    virtual QStringList firmware_name_filters();
    virtual QStringList config_name_filters();
    // What the model offers now: `caps`, unless a series' offer changes
    // with its page. The queries below read it.
    virtual KDeviceCaps capabilities() const { return caps; }
    bool can_save_config() const { return capabilities().saveConfig; }
    bool can_load_config() const { return capabilities().loadConfig; }
    bool can_defaults() const { return capabilities().defaults; }
    bool can_advanced_settings() const { return capabilities().advancedSettings; }
    bool can_compare_config() const { return capabilities().compareConfig; }
    bool can_compare_to_device() const { return capabilities().compareToDevice; }
    bool can_write_cfg_to_device() const { return capabilities().writeCfgToDevice; }
    bool can_read_cfg_from_device() const { return capabilities().readCfgFromDevice; }
    bool can_upgrade() const { return capabilities().upgrade; }
    bool can_write_mfg_number() const { return capabilities().writeMfgNumber; }
    bool can_save_device_data() const { return capabilities().saveDeviceData; }
    bool can_load_device_data() const { return capabilities().loadDeviceData; }
    // Value hooks of the transfers: correct the value of params[row] on its
    // way out of (extracting) or into (implanting) an editor; false drops it.
    bool correctExtractingValue(const QWidget* editor, int row, float& value) const override;
    bool correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const override;
    virtual void assign_pbar(QProgressBar* bar);
    virtual void do_assign_version(const KVersion& v, EDevSoftId which);
    virtual void do_assign_mfg_number(const unsigned& n);
    virtual bool isFirmwareIdValid(char idByte) const;
    // Applies predefined configuration n (0: the defaults); false when not offered.
    virtual bool set_fixed_config(int n) = 0;
    virtual void toggle_advanced() {}
    virtual EDevOperResult read_cfg_from_device(KProto* link) = 0;
    virtual EDevOperResult write_cfg_to_device(KProto* link) = 0;
    virtual EDevOperResult read_config(QByteArray text, bool checkOnly) = 0;
    virtual EDevOperResult write_config(QByteArray* text) = 0;
    virtual EDevOperResult compare_to_file(QFile& file) = 0;
    virtual EDevOperResult compare_to_device(KProto* link) = 0;
    // Called by Back: true while a comparison is shown.
    virtual void leave(bool fromCompare) = 0;
    virtual EDevOperResult update_fw(KProto* link, QByteArray* image) = 0;
    virtual EDevOperResult write_mfg_number(KProto* link, const char* digits);

    int addTab(QString caption);
    KVersion version(EDevSoftId which) const;
    void assign_version(const KVersion& v, EDevSoftId which);
    void assign_mfg_number(const unsigned& n);
    void assign_animation(QPropertyAnimation* a);

    void set_pbar_value(int v) const;
    void set_pbar_max(int max) const;
    // Keeps the window live between device exchanges.
    void inc_pbar(int step) const;
    // Runs the lent animation over the bar, for operations with no steps to count.
    void pretend_work() const;
    // How long pretend_work's animation runs (tests shorten it).
    void set_pretend_duration(int ms) { pretend_ms = ms; }

    static QStringList configNameFilters();

    // Where a new page is made: the widget the main window will show it in,
    // lent while plug-ins build their models (null otherwise). A page made
    // there takes its final style once, instead of being styled again when
    // it moves in.
    static QWidget* pageHost();
    static constexpr const char* pageHostProperty = "tessalinePageHost";

    // Configuration files.
    KConfigTreeItem* config_to_tree(const QByteArray& text) const;
    QString getDeviceSectionName(bool tight) const;
    bool check_config_compatibility(const KConfigTreeItem* tree) const;

    // Deciphers a firmware file in place, checks it is for this model and
    // sends its body in blocks through link->write_firmware.
    EDevOperResult updateFWBody(KProto* link, QByteArray* image, uint16_t block, uint32_t flags);

    // Why the last operation failed, where its result code alone would
    // mislead: its unit went or changed meanwhile (unitStopped). The main
    // window shows these words in place of the code's message. Taking them
    // clears them; empty when the code says it all.
    QString takeFailureWords();

signals:
    void modified();

protected:
    QProgressBar* pbar = nullptr;
    QPropertyAnimation* animation = nullptr;

public:
    QWidget* face = nullptr;

protected:
    // A failure because the unit went or changed: the code stays what it
    // is for the callers (a write that failed, a read that failed), and the
    // words say where it stopped (takeFailureWords).
    EDevOperResult unitStopped(EDevOperResult code, KBoundUnit::Stop stop);

    // What the model offers; a series sets it in its constructor.
    KDeviceCaps caps;
    uint32_t mfg_number = 0;
    KVersion fw_version;
    KVersion bl_version;

public:
    QString title;
    const EVRTDevId id;
    QTabBar* tabs = nullptr;
    // Whether the page holds changes not saved or written, as the main
    // window judges them (it asks the same before Back); unset: none. An
    // operation that may put other values on the page asks the user first.
    std::function<bool()> unsavedChanges;

private:
    int pretend_ms = 2000;
    QString failureWords;
};
