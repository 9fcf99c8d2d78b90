#include "kpluginloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringList>

namespace {

QObject* rootOf(const QString& path)
{
    // The loader is dropped without unload(): the library stays in the process.
    QPluginLoader loader(path);
    return loader.instance();
}

} // namespace

void KPluginLoader::loadPlugins(QCoreApplication* app, const QStringList* keys)
{
    if (!app)
        return;
    loadPluginsFrom(QCoreApplication::applicationDirPath() + "/plugins", keys);
}

void KPluginLoader::loadPluginsFrom(const QString& folder, const QStringList* keys)
{
    QDir dir(folder);
    if (!keys || !dir.exists())
        return;
    for (const QString& key : *keys) {
        QObject* root = rootOf(dir.absoluteFilePath("lib" + key + ".so"));
        if (!root)
            root = rootOf(dir.absoluteFilePath("lib" + key + "_r.so"));
        if (root)
            usePlugin(root);
    }
}
