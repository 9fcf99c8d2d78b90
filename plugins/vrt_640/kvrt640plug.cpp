/*
 * Answers the host's questions about the VRT-640 plug-in (its model names, common name,
 * description and group picture) and builds a KVRT640 device for a chosen model name.
 */
#include "kvrt640plug.h"

#include "kvrt640device.h"

KVRT640Plug::KVRT640Plug() : QObject(nullptr), KDeviceInterface(), KVRTDevPlug("vrt-640_ru", "vrt-x7x_ru")
{
    initVrt640Pictures();
    // The translators are in place: the names are kept translated.
    models << tr("VRT-640-102") << tr("VRT-640-202");
}

KVRT640Plug::~KVRT640Plug() = default;

QStringList KVRT640Plug::devices() const
{
    return models;
}

QString KVRT640Plug::common_name() const
{
    return tr("VRT-640");
}

QString KVRT640Plug::common_description() const
{
    return tr("The VRT-640 devices are carriers with 8 or 16 places that connect barrier modules to a PLC. They keep "
              "wiring errors down, take a duplicated power supply with diagnostics of each source, and locate a fault "
              "of an installed module down to one channel.");
}

QString KVRT640Plug::common_picture() const
{
    return QStringLiteral(":/vrt640/group");
}

KDevice* KVRT640Plug::get_device(const QString& name)
{
    // Only the first name, VRT-640-102, maps to DevIdVrt640x16; the second name, and any name not
    // in the list, maps to DevIdVrt640x32.
    return new KVRT640(name == models.first() ? DevIdVrt640x16 : DevIdVrt640x32, name);
}
