#pragma once

#include "kdeviceinterface.h"
#include "kvrtdevplug.h"

#include <QObject>
#include <QStringList>

// The translation base answers a meta-object cast by its own name.
Q_DECLARE_INTERFACE(KVRTDevPlug, "KVRTDevPlug")

// The VRT-820 plug-in's root object: the six variants of the optical
// transceiver, all of device id 60, and a device model per model name.
class KVRT820Plug : public QObject, public KDeviceInterface, private KVRTDevPlug
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt_820_plug" FILE "vrt_820_plug.json")
    Q_INTERFACES(KDeviceInterface KVRTDevPlug)

public:
    KVRT820Plug();
    ~KVRT820Plug() override;

    QStringList devices() const override;
    QString common_name() const override;
    QString common_description() const override;
    QString common_picture() const override;
    KDevice* get_device(const QString& name) override;
};
