#pragma once

#include "kdeviceinterface.h"
#include "kvrtdevplug.h"

#include <QObject>
#include <QStringList>

// The translation base answers a meta-object cast by its own name.
Q_DECLARE_INTERFACE(KVRTDevPlug, "KVRTDevPlug")

// The VRT-640 plug-in's root object: the two carrier models, with 8 and 16
// places, and a device model per model name.
class KVRT640Plug : public QObject, public KDeviceInterface, private KVRTDevPlug
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vrt_640_plug" FILE "vrt_640_plug.json")
    Q_INTERFACES(KDeviceInterface KVRTDevPlug)

public:
    KVRT640Plug();
    ~KVRT640Plug() override;

    QStringList devices() const override;
    QString common_name() const override;
    QString common_description() const override;
    QString common_picture() const override;
    KDevice* get_device(const QString& name) override;

private:
    QStringList models;
};
