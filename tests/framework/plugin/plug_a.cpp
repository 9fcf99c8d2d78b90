/*
 * Builds the test plug-in named "Series A", whose three-row parameter table passes the table check
 * and whose first translation loads.
 */
#include "testplugbase.h"

// A consistent table; the translation is present.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 0, 1, "Main", "Alpha", 0, 0, 1),
    KParamDescr(ptBool, 1, 0, "Main", "Flag 1", 0x01, 0, 1),
    KParamDescr(ptBool, 1, 0, "Main", "Flag 2", 0x02, 0, 1),
};
extern const int paramsQnty = 3;

class PlugA : public QObject, public TestPlugBase
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tessfw_plug_a" FILE "tessfw_plug_a.json")
    Q_INTERFACES(KDeviceInterface TestPlugProbe)
public:
    // Only a first translation name is given; the load test expects secondTranslationLoaded() to
    // be false here.
    PlugA() : TestPlugBase("vrt-x7x_ru", nullptr) {}
    QString common_name() const override { return "Series A"; }
};

#include "plug_a.moc"
