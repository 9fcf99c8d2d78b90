#include "kpluginloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

namespace {

// The root object of the plug-in in the file, or null with the loader's
// reason in why.
QObject* rootOf(const QString& path, QString& why)
{
    // The loader is dropped without unload(): the library stays in the process.
    QPluginLoader loader(path);
    QObject* root = loader.instance();
    if (!root)
        why = loader.errorString();
    return root;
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
        // The user sees nothing of a key that gives no plug-in; the log (-l)
        // says why.
        QObject* root = nullptr;
        const QString files[] = {"lib" + key + ".so", "lib" + key + "_r.so"};
        for (const QString& file : files) {
            QString why;
            root = rootOf(dir.absoluteFilePath(file), why);
            if (!root) {
                qWarning("Plug-in %s: %s not loaded (%s)", qPrintable(key), qPrintable(file), qPrintable(why));
                continue;
            }
            if (file != files[0])
                qWarning("Plug-in %s: using %s, the edition without diagrams", qPrintable(key), qPrintable(file));
            break;
        }
        if (root)
            usePlugin(root);
    }
}
