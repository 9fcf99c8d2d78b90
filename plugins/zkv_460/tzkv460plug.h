#pragma once

#include "kdeviceinterface.h"
#include "kvrtdevplug.h"

#include <QObject>

// The ZKV-460 plug-in's root object: the four models of the ZKV model table
// and, for any name, a device model (a name the table does not hold gives a
// model with device id 0).
class TZKV460Plug : public QObject, public KDeviceInterface, private KVRTDevPlug
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "zkv_460_plug" FILE "zkv_460_plug.json")
    Q_INTERFACES(KDeviceInterface)

public:
    TZKV460Plug();
    ~TZKV460Plug() override;

    QStringList devices() const override;
    QString common_name() const override;
    QString common_description() const override;
    QString common_picture() const override;
    KDevice* get_device(const QString& name) override;
};
