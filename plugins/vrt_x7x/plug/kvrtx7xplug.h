#pragma once

#include "kdeviceinterface.h"
#include "kvrtdevplug.h"

#include <QObject>
#include <QStringList>

struct devattr_t;

// The part of an analog series plug-in's root object that both series share:
// the model list from the series' model table, the series name and the
// device factory by model name. The series derive from it.
class KVRTx7xPlug : public QObject, public KDeviceInterface, private KVRTDevPlug
{
    Q_OBJECT
    Q_INTERFACES(KDeviceInterface)

public:
    KVRTx7xPlug(int rowCount, const devattr_t* table, const char* objectName);
    ~KVRTx7xPlug() override;

    QStringList devices() const override;
    QString common_name() const override;
    KDevice* get_device(const QString& name) override;
    // A new device model for row `row` of the series' model table, with the
    // policy its device id selects; the caller owns it.
    virtual KDevice* createDevice(int row) = 0;

protected:
    QStringList modelNames;
    QString commonName;
    int rowCount;
};
