#include "testplugbase.h"

// A mask on a float row (row 1): the table check reports it. The first
// translation is missing, the second is there.
extern const KParamDescr params[] = {
    KParamDescr(ptUInt, 0, 5, "Other", "Beta", 0, 0, 1),
    KParamDescr(ptFloat, 2, 0, "Other", "Gamma", 0x0F, 0, 1),
};
extern const int paramsQnty = 2;

class PlugB : public QObject, public TestPlugBase
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tessfw_plug_b" FILE "tessfw_plug_b.json")
    Q_INTERFACES(KDeviceInterface TestPlugProbe)
public:
    PlugB() : TestPlugBase("no-such-translation_ru", "core_ru") {}
    QString common_name() const override { return "Series B"; }
};

#include "plug_b.moc"
