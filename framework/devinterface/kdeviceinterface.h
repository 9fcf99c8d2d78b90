#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class KDevice;
class KParamChecker;
class QTimer;

// The device plug-in interface: a plug-in's root object (a QObject) derives
// from it, and the program reaches it with qobject_cast by interface id.
// Making one arranges a check of the plug-in's parameter table one second
// later, from the event loop.
class KDeviceInterface
{
public:
    KDeviceInterface();
    virtual ~KDeviceInterface();

    // The series' model names, in the order of its model table.
    virtual QStringList devices() const = 0;
    virtual QString common_name() const = 0;
    virtual QString common_description() const = 0;
    // Resource path of the series' picture.
    virtual QString common_picture() const = 0;
    // A new model for a name from devices(); the caller owns it.
    virtual KDevice* get_device(const QString& name) = 0;

protected:
    // The pending table check; gone once it has run. A root destroyed
    // before then takes it along.
    QPointer<KParamChecker> checker;
};

#define KDeviceInterface_iid "vrt.tessaline.device_interface/1.3"
Q_DECLARE_INTERFACE(KDeviceInterface, KDeviceInterface_iid)

// Runs the table check once, one second after it is made, then deletes itself.
class KParamChecker : public QObject
{
    Q_OBJECT
public:
    explicit KParamChecker(KDeviceInterface* iface);

    // The interface is going away: never touch it again.
    void forget();

public slots:
    void timeout();

private:
    QTimer* timer;
    KDeviceInterface* iface;
    bool running = false;
};
