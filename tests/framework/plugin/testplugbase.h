/*
 * Gives the test plug-ins the root behaviour they share. The device interface offers two devices
 * named after common_name(). The probe answers come from this library's own framework copy and its
 * own params and paramsQnty. Each plug-in passes its two translation names through to KVRTDevPlug,
 * which is inherited privately, so only the probe methods reveal its state.
 */
#pragma once

#include "kdeviceinterface.h"
#include "kparamdescr.h"
#include "kvrtdevplug.h"
#include "testplugprobe.h"

// Everything of a test plug-in's root but its name, compiled into each.
class TestPlugBase : public KDeviceInterface, public TestPlugProbe, private KVRTDevPlug
{
public:
    TestPlugBase(const char* first, const char* second) : KVRTDevPlug(first, second) {}
    QStringList devices() const override { return {common_name() + "-1", common_name() + "-2"}; }
    QString common_description() const override { return QString(); }
    QString common_picture() const override { return QString(); }
    KDevice* get_device(const QString&) override { return nullptr; }
    // Fixed at compile time, so each library reports the edition it was built as.
    QString edition() const override
    {
#ifdef TESSALINE_DIAGRAMS
        return "full";
#else
        return "r";
#endif
    }
    bool english() const override { return KVRTDevPlug::isEnglish(); }
    bool secondTranslationLoaded() const override { return second_translator != nullptr; }
    int tableRows() const override { return paramsQnty; }
    QString firstKey() const override { return params[0].name; }
};
