/*
 * The plug-in root that lists the ZKV model names, describes the series and builds a TZKV460 model
 * for a requested name; constructing it also registers the series' pictures.
 */
#include "tzkv460plug.h"

#include "tzkv460.h"
#include "zkvnameid.h"

TZKV460Plug::TZKV460Plug() : QObject(nullptr), KDeviceInterface(), KVRTDevPlug("zkv-460_ru", "vrt-x7x_ru")
{
    initZkv460Pictures();
}

TZKV460Plug::~TZKV460Plug() = default;

QStringList TZKV460Plug::devices() const
{
    QStringList names;
    fillZKVNamesList(names, true);
    return names;
}

QString TZKV460Plug::common_name() const
{
    return tr("ZKV-460");
}

QString TZKV460Plug::common_description() const
{
    return tr("The ZKV-460 devices are communication blocks for input/output blocks ZKV-3XX. They are intended for "
              "use as part of distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU "
              "protocol is provided.");
}

QString TZKV460Plug::common_picture() const
{
    return QStringLiteral(":/zkv_460/group");
}

KDevice* TZKV460Plug::get_device(const QString& name)
{
    // Builds a model for any name, without checking the name against the list devices() gives.
    return new TZKV460(name);
}
