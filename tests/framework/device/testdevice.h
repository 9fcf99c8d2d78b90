/*
 * Smallest concrete KDevice for tests, with a fixed name that tests can compare. Besides answering
 * every operation as described below, it counts how often the base class calls its version and
 * serial-number hooks and exposes the stored serial number through mfg(), so a test can check both
 * the hook and the value it left.
 */
#pragma once

#include "kdevice.h"

#include <QByteArray>
#include <QFile>

// The smallest concrete device model: every operation a test does not
// exercise answers "cancelled".
class TestDevice : public KDevice
{
public:
    explicit TestDevice(int devId = 80) : KDevice(EVRTDevId(devId)) {}
    QString dev_name() const override { return "VRT-670-211"; }
    QString vis_name() const override { return "VRT-670-211"; }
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

    int versionHooks = 0;
    int mfgHooks = 0;
    // The hooks only count; the stored version and number are left to the base class, as the
    // version and mfg() checks read them from there.
    void do_assign_version(const KVersion&, EDevSoftId) override { ++versionHooks; }
    void do_assign_mfg_number(const unsigned&) override { ++mfgHooks; }
    unsigned mfg() const { return mfg_number; }
};
