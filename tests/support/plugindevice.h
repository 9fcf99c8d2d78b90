#pragma once

#include "kdevice.h"

// For tests of plug-in files as the program meets them.

// Like the program, such a test carries no copy of the interface's or the
// device model's code, so the sanitizer's dynamic type check is left out of
// the calls into the plug-in.
#if defined(__GNUC__)
#define PLUGIN_CALLS __attribute__((no_sanitize("vptr")))
#else
#define PLUGIN_CALLS
#endif

// Makes a model through a plug-in's interface, unchecked as above (a lambda
// does not take the attribute of the function it is written in).
template <class Interface>
PLUGIN_CALLS KDevice* makePluginModel(Interface* plug, const QString& name)
{
    return plug->get_device(name);
}

// Owns a device model the plug-in made.
class PluginDevice
{
public:
    explicit PluginDevice(KDevice* d) : d(d) {}
    PLUGIN_CALLS ~PluginDevice() { delete d; }
    PluginDevice(const PluginDevice&) = delete;
    PluginDevice& operator=(const PluginDevice&) = delete;
    KDevice* operator->() const { return d; }
    KDevice* get() const { return d; }
    explicit operator bool() const { return d != nullptr; }

private:
    KDevice* d;
};
