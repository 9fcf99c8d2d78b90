#pragma once

// A device of no series that does nothing of its own: what a fuzz target
// needs where the framework reaches files or firmware through a KDevice.

#include "kdevice.h"

#include <QString>

class FuzzKDevice : public KDevice
{
public:
    FuzzKDevice(int devId, const QString& name) : KDevice(EVRTDevId(devId)), name(name) {}
    QString dev_name() const override { return name; }
    QString vis_name() const override { return name; }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
    bool set_fixed_config(int) override { return false; }
    EDevOperResult read_cfg_from_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult write_cfg_to_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult read_config(QByteArray, bool) override { return DevOperCancelled; }
    EDevOperResult write_config(QByteArray*) override { return DevOperCancelled; }
    EDevOperResult compare_to_file(QFile&) override { return DevOperCancelled; }
    EDevOperResult compare_to_device(KProto*) override { return DevOperCancelled; }
    void leave(bool) override {}
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }

private:
    QString name;
};
