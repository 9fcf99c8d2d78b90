#include "kparamdescr.h"
#include "stubplugin.h"

// A device plug-in of two models for the shell's tests, compiled once per
// series key with SHELLPLUG_ID (the first model's device id) set.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Alpha", 0, 0, 1),
};
extern const int paramsQnty = 1;

class ShellPlug : public StubPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt.tessaline.shell_test_plug" FILE "shellplug.json")
    Q_INTERFACES(KDeviceInterface)
public:
    ShellPlug() : StubPlugin(series(), {{SHELLPLUG_ID, series() + "-1"}, {SHELLPLUG_ID + 1, series() + "-2"}})
    {
        description = "The test series " + series() + ".";
        picture.clear();
    }

private:
    static QString series() { return QStringLiteral("TEST-%1").arg(SHELLPLUG_ID); }
};

#include "shellplug.moc"
