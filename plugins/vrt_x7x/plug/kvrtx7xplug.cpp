/*
 * Lists a series' models by name in table order. get_device finds a name's position in that list
 * and passes it to the series' createDevice as the table row. An unknown name gives null.
 */
#include "kvrtx7xplug.h"

#include "kx7xtables.h"

KVRTx7xPlug::KVRTx7xPlug(int rowCount, const devattr_t* table, const char* objectName)
    : QObject(nullptr), KDeviceInterface(), KVRTDevPlug("vrt-x7x_ru", nullptr), rowCount(rowCount)
{
    setObjectName(objectName ? QString::fromUtf8(objectName) : QString());
    // Names are appended in table order, so a list index equals its table row.
    for (int row = 0; row < rowCount; ++row)
        modelNames << QString::fromUtf8(table[row].name);
}

KVRTx7xPlug::~KVRTx7xPlug() = default;

QStringList KVRTx7xPlug::devices() const
{
    return modelNames;
}

QString KVRTx7xPlug::common_name() const
{
    return commonName;
}

KDevice* KVRTx7xPlug::get_device(const QString& name)
{
    const int row = modelNames.indexOf(name);
    return row >= 0 ? createDevice(row) : nullptr;
}
