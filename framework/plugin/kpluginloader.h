#pragma once

class QCoreApplication;
class QObject;
class QString;
class QStringList;

// Loads plug-ins by key from the folder "plugins" beside the program and
// hands each root object to its owner. Libraries stay loaded for the
// program's life. A mix-in: not to be deleted through this base.
class KPluginLoader
{
public:
    // For each key: "lib<key>.so", or when that gives no plug-in object,
    // "lib<key>_r.so" (the edition without diagram views). Keys that give
    // nothing are skipped. Each file that gives no plug-in, with the reason,
    // and each fall-back to "_r" is logged as a warning.
    void loadPlugins(QCoreApplication* app, const QStringList* keys);
    // The same from a given folder; nothing is loaded when it does not exist.
    void loadPluginsFrom(const QString& folder, const QStringList* keys);

    // Called once per loaded plug-in with its root object.
    virtual void usePlugin(QObject* instance) = 0;

protected:
    ~KPluginLoader() = default;
};
