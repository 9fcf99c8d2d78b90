/*
 * Plug-in entry for the ZKV-3XX series. Construction registers the series' pictures, devices()
 * lists the model names from the shared ZKV name table, and the common_* methods give the series'
 * caption, description and group picture. get_device builds a new TZKV3xx for the chosen name.
 */
#include "tzkv3xxplug.h"

#include "tzkv3xx.h"
#include "zkvnameid.h"

TZKV3xxPlug::TZKV3xxPlug() : QObject(nullptr), KDeviceInterface(), KVRTDevPlug("zkv-3xx_ru", "vrt-x7x_ru")
{
    initZkv3xxPictures();
}

TZKV3xxPlug::~TZKV3xxPlug() = default;

QStringList TZKV3xxPlug::devices() const
{
    QStringList names;
    fillZKVNamesList(names, false);
    return names;
}

QString TZKV3xxPlug::common_name() const
{
    return tr("ZKV-3XX");
}

QString TZKV3xxPlug::common_description() const
{
    return tr("The ZKV-3XX devices are input/output blocks of discrete signals. They are intended for use as part of "
              "distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU protocol is "
              "provided.");
}

QString TZKV3xxPlug::common_picture() const
{
    return QStringLiteral(":/zkv_3xx/group");
}

KDevice* TZKV3xxPlug::get_device(const QString& name)
{
    return new TZKV3xx(name);
}
