/*
 * Declares the interface the probe plug-in exposes and the Qt plug-in class implementing it; the
 * build test casts each loaded root to ProbeInterface through the shared IID.
 */
#pragma once

#include <QObject>
#include <QtPlugin>

class ProbeInterface
{
public:
    virtual ~ProbeInterface() = default;
    virtual bool hasDiagrams() const = 0;
    virtual QString versionText() const = 0;
};
Q_DECLARE_INTERFACE(ProbeInterface, "tessaline.test.probe/1.0")

class ProbePlugin : public QObject, public ProbeInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tessaline.test.probe/1.0")
    Q_INTERFACES(ProbeInterface)
public:
    bool hasDiagrams() const override;
    QString versionText() const override;
};
