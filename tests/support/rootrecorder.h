#pragma once

#include "kpluginloader.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

// A loader that keeps the root objects it is handed, in load order.
class RootRecorder : public KPluginLoader
{
public:
    QList<QObject*> roots;
    void usePlugin(QObject* instance) override { roots << instance; }
};

// The root object of the plug-in file `key` in `folder`, loaded once for the
// whole test program; null when the file gives no single root object.
inline QObject* loadedPluginRoot(const QString& folder, const QString& key)
{
    static QMap<QString, QObject*> loaded;
    const QString file = folder + QLatin1Char('/') + key;
    if (!loaded.contains(file)) {
        RootRecorder loader;
        const QStringList keys{key};
        loader.loadPluginsFrom(folder, &keys);
        loaded[file] = loader.roots.size() == 1 ? loader.roots.at(0) : nullptr;
    }
    return loaded.value(file);
}
