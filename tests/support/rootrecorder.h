#pragma once

#include "kpluginloader.h"

#include <QList>
#include <QObject>

// A loader that keeps the root objects it is handed, in load order.
class RootRecorder : public KPluginLoader
{
public:
    QList<QObject*> roots;
    void usePlugin(QObject* instance) override { roots << instance; }
};
