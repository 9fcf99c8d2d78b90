/*
 * Declares test doubles for the shell: a device model, a plug-in that builds those models, and a
 * protocol link. The test sets their answers through public fields. FakePlugin::get_device makes a
 * FakeDevice from the matching Model entry and copies its caps, so the model's can_ answers follow
 * the Model list. FakeDevice records every read link and every leave() it gets, and keeps a
 * live-instance count in the static alive. FakeProto counts its identification reads and fails the
 * one read that failAt picks. attach() and detach() emit the KProto signals a window listens to.
 */
#pragma once

#include "kdevice.h"
#include "kdeviceinterface.h"
#include "kproto.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTabBar>
#include <QWidget>
#include <functional>

// Capabilities a fake model answers with.
enum FakeCap : unsigned {
    CapSave = 1 << 0,
    CapLoad = 1 << 1,
    CapDefaults = 1 << 2,
    CapAdvanced = 1 << 3,
    CapCompareCfg = 1 << 4,
    CapCompareDev = 1 << 5,
    CapWriteDev = 1 << 6,
    CapReadDev = 1 << 7,
    CapUpgrade = 1 << 8,
    CapMfg = 1 << 9,
    CapSaveData = 1 << 10,
    CapLoadData = 1 << 11,
    // One bit per capability, so capabilities combine with |. CapAll has bits 0 to 11 set: (1 <<
    // 12) - 1 is 4095.
    CapAll = (1 << 12) - 1,
};

// A device model whose answers the test sets.
class FakeDevice : public KDevice
{
public:
    FakeDevice(int devId, QString name) : KDevice(EVRTDevId(devId)), name(name)
    {
        face = new QWidget;
        face->setObjectName("face " + name);
        addTab("Main");
        addTab("More");
        // alive rises here and falls in the destructor, so it returns to its starting value once
        // every FakeDevice made has been deleted.
        ++alive;
    }
    ~FakeDevice() override { --alive; }

    QString dev_name() const override { return name; }
    QString vis_name() const override { return "Vis " + name; }
    QString description() const override { return "About " + name; }
    QString picture() const override { return ":/usb"; }
    // Each can_ method tests one bit of caps. With the default CapDefaults, only can_defaults
    // answers true.
    bool can_save_config() const override { return caps & CapSave; }
    bool can_load_config() const override { return caps & CapLoad; }
    bool can_defaults() const override { return caps & CapDefaults; }
    bool can_advanced_settings() const override { return caps & CapAdvanced; }
    bool can_compare_config() const override { return caps & CapCompareCfg; }
    bool can_compare_to_device() const override { return caps & CapCompareDev; }
    bool can_write_cfg_to_device() const override { return caps & CapWriteDev; }
    bool can_read_cfg_from_device() const override { return caps & CapReadDev; }
    bool can_upgrade() const override { return caps & CapUpgrade; }
    bool can_write_mfg_number() const override { return caps & CapMfg; }
    bool can_save_device_data() const override { return caps & CapSaveData; }
    bool can_load_device_data() const override { return caps & CapLoadData; }
    bool set_fixed_config(int) override { return true; }
    EDevOperResult read_cfg_from_device(KProto* link) override
    {
        // Every call appends the link it was given, so a test can see how often the model was read
        // and through which link. The result is always readResult.
        reads.append(link);
        return readResult;
    }
    EDevOperResult write_cfg_to_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult read_config(QByteArray text, bool checkOnly) override
    {
        // The check passes only for a check-only read whose bytes equal fitsFile. A real load, or
        // any other bytes, gives DevOperIncompatibleConfig.
        return checkOnly && text == fitsFile ? DevOperOk : DevOperIncompatibleConfig;
    }
    EDevOperResult write_config(QByteArray*) override { return DevOperCancelled; }
    EDevOperResult compare_to_file(QFile&) override { return DevOperCancelled; }
    EDevOperResult compare_to_device(KProto*) override { return DevOperCancelled; }
    // leaves gets one entry per call, in call order, telling whether the leave came from a
    // comparison.
    void leave(bool fromCompare) override { leaves.append(fromCompare); }
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }

    unsigned mfg() const { return mfg_number; }
    // Raises modified as an edit on the page would, so a test can mark the configuration changed.
    void touch() { emit modified(); }

    QString name;
    unsigned caps = CapDefaults;
    EDevOperResult readResult = DevOperOk;
    QByteArray fitsFile;
    QList<KProto*> reads;
    QList<bool> leaves;
    static int alive;
};

// A device plug-in's root object with fake models.
class FakePlugin : public QObject, public KDeviceInterface
{
    Q_OBJECT
    Q_INTERFACES(KDeviceInterface)
public:
    struct Model
    {
        int id;
        QString name;
        unsigned caps = CapDefaults;
        bool fails = false; // get_device gives null
    };
    FakePlugin(QString series, QList<Model> models) : series(series), models(models) {}

    QStringList devices() const override
    {
        QStringList names;
        for (const Model& m : models)
            names.append(m.name);
        return names;
    }
    QString common_name() const override { return series; }
    QString common_description() const override { return "Series " + series; }
    QString common_picture() const override { return ":/modbus"; }
    KDevice* get_device(const QString& name) override
    {
        // made counts every request, including names that no model has and models set to fail.
        ++made;
        for (const Model& m : models) {
            if (m.name != name)
                continue;
            // A failing model returns null before anything is made, so it never enters built.
            if (m.fails)
                return nullptr;
            auto* d = new FakeDevice(m.id, m.name);
            d->caps = m.caps;
            built.append(d);
            return d;
        }
        // A name that no model has also gives null.
        return nullptr;
    }

    QString series;
    QList<Model> models;
    int made = 0;
    QList<FakeDevice*> built; // may hold freed probes: compare, never dereference old entries
};

// A protocol object that reports a fixed identification.
class FakeProto : public KProto
{
    Q_OBJECT
public:
    bool write_cfg_data(unsigned, const QByteArray&) override { return false; }
    bool write_cfg_data(unsigned, char) override { return false; }
    bool read_cfg_data(unsigned, QByteArray*) override { return false; }
    bool read_cfg_data(unsigned, char*) override { return false; }
    bool write_firmware(const QByteArray*) override { return false; }
    // failAt picks which read fails: 0 the device id, 1 the name, 2 the firmware version, 3 the
    // boot-loader version, 4 the serial number. The default -1 matches none of them.
    bool read_dev_id(EVRTDevId* id) override
    {
        // The count rises before the failure check, so failed reads are counted too. stringReads
        // and mfgReads work the same way.
        ++idReads;
        if (failAt == 0)
            return false;
        *id = EVRTDevId(devId);
        return true;
    }
    bool read_dev_string(QString& text) override
    {
        ++stringReads;
        if (failAt == 1)
            return false;
        text = name;
        return true;
    }
    bool read_fw_version(version* v) override
    {
        if (failAt == 2)
            return false;
        *v = fw;
        return true;
    }
    bool read_bl_version(version* v) override
    {
        if (failAt == 3)
            return false;
        *v = bl;
        return true;
    }
    bool read_mfg_number(unsigned* n) override
    {
        ++mfgReads;
        if (failAt == 4)
            return false;
        *n = mfg;
        return true;
    }

    // attach() and detach() pass this object as the link, as the window's proto_attached and
    // proto_detached slots expect.
    void attach() { emit attached(this); }
    void detach() { emit detached(this); }

    int devId = 80;
    QString name = "VRT-670-111";
    version fw = version(1, 2, 3);
    version bl = version(2, 0, 1);
    unsigned mfg = 42;
    int failAt = -1; // index of the read that fails
    int idReads = 0, stringReads = 0, mfgReads = 0;
};
