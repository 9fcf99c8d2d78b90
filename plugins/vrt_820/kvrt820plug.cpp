/*
 * Sets up the plug-in's device series: the constructor prepares the series pictures before any
 * device model exists, devices() builds one model name per row of vrt820Variants, and get_device
 * hands a chosen name to createVrt820Device; the other methods return fixed texts and a picture
 * resource.
 */
#include "kvrt820plug.h"

#include "kvrt820device.h"
#include "kvrt820layers.h"

KVRT820Plug::KVRT820Plug() : QObject(nullptr), KDeviceInterface(), KVRTDevPlug("vrt-820_ru", nullptr)
{
    // The series picture is asked for before any device model exists.
    initVrt820Pictures();
}

KVRT820Plug::~KVRT820Plug() = default;

QStringList KVRT820Plug::devices() const
{
    QStringList names;
    // Each row gives port 1's isolation, port 2's isolation and the optics, so the names follow
    // the rows' tile order.
    for (const auto& v : vrt820Variants)
        names << tr("VRT-820-") + KVRT820::map_to_name(v[0], v[1], v[2]);
    return names;
}

QString KVRT820Plug::common_name() const
{
    return tr("VRT-820");
}

QString KVRT820Plug::common_description() const
{
    return tr("The VRT-820-XXX devices are optical transceivers of discrete and pulsed signals. When using special "
              "adapters, they ensure the transmission of data coming through the channels RS-232, RS-422, RS-485.");
}

QString KVRT820Plug::common_picture() const
{
    return QStringLiteral(":/vrt820/group");
}

KDevice* KVRT820Plug::get_device(const QString& name)
{
    return createVrt820Device(name);
}
