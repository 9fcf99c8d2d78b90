/*
 * Builds a device plug-in with two models for the shell's tests. SHELLPLUG_ID sets both the series
 * name TEST-<id> and the device ids of its models. The shell asks devices() for the model names
 * and get_device() for each model. Each model's page is a label and it has one tab. Every
 * configuration or device operation is refused, with a cancelled or incompatible-config result.
 */
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "kparamdescr.h"

#include <QFile>
#include <QLabel>

// A device plug-in of two models for the shell's tests, compiled once per
// series key with SHELLPLUG_ID (the first model's device id) set.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Alpha", 0, 0, 1),
};
// paramsQnty gives the number of entries in params, one here.
extern const int paramsQnty = 1;

namespace {

class ShellPlugDevice : public KDevice
{
public:
    // The label becomes the model's page, and the one tab is what the shell's tab bar shows for
    // it.
    ShellPlugDevice(int id, QString name) : KDevice(EVRTDevId(id)), name(name)
    {
        face = new QLabel("Page of " + name);
        addTab("Main");
    }
    QString dev_name() const override { return name; }
    QString vis_name() const override { return name; }
    QString description() const override { return "A model of the test series."; }
    QString picture() const override { return QString(); }
    bool set_fixed_config(int) override { return true; }
    EDevOperResult read_cfg_from_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult write_cfg_to_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult read_config(QByteArray, bool) override { return DevOperIncompatibleConfig; }
    EDevOperResult write_config(QByteArray*) override { return DevOperCancelled; }
    EDevOperResult compare_to_file(QFile&) override { return DevOperCancelled; }
    EDevOperResult compare_to_device(KProto*) override { return DevOperCancelled; }
    void leave(bool) override {}
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }

private:
    QString name;
};

} // namespace

class ShellPlug : public QObject, public KDeviceInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt.tessaline.shell_test_plug" FILE "shellplug.json")
    Q_INTERFACES(KDeviceInterface)
public:
    QStringList devices() const override { return {series() + "-1", series() + "-2"}; }
    QString common_name() const override { return series(); }
    QString common_description() const override { return "The test series " + series() + "."; }
    QString common_picture() const override { return QString(); }
    KDevice* get_device(const QString& name) override
    {
        // The first name gets SHELLPLUG_ID and every other name gets SHELLPLUG_ID + 1. With
        // SHELLPLUG_ID 70, TEST-70-1 gets id 70 and TEST-70-2 gets 71.
        return new ShellPlugDevice(name == devices().first() ? SHELLPLUG_ID : SHELLPLUG_ID + 1, name);
    }

private:
    static QString series() { return QStringLiteral("TEST-%1").arg(SHELLPLUG_ID); }
};

#include "shellplug.moc"
