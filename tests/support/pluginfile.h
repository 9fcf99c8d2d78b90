#pragma once

#include "kdeviceinterface.h"
#include "plugindevice.h"
#include "readwriteproperty.h"
#include "rootrecorder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

// The checks every series' plug-in file passes as the program meets it.
// Each is a check of the calling test function: the caller returns when it
// failed (QTest::currentTestFailed()).

// The editions of the series `key` built here: the one without diagrams
// (key_r) and, where the test is built with it (WITH_DIAGRAMS), the full one.
inline QStringList pluginEditions(const QString& key)
{
    QStringList keys{key + "_r"};
#ifdef WITH_DIAGRAMS
    keys << key;
#endif
    return keys;
}

// One data row ("key") an edition of the series `key`, named by its key.
inline void addEditionRows(const QString& key)
{
    QTest::addColumn<QString>("key");
    for (const QString& edition : pluginEditions(key))
        QTest::newRow(qPrintable(edition)) << edition;
}

// The plug-in file lib<edition>.so in `folder`, either edition of the
// series `key`: its id is the series' key (both editions carry the same
// record), its root class `rootClass`, and its metadata's key list `keys`
// (the series' key where not given).
inline void checkPluginMetadata(const QString& folder, const QString& edition, const QString& key,
                                const QString& rootClass, const QStringList& keys = {})
{
    QPluginLoader loader(folder + "/lib" + edition + ".so");
    const QJsonObject meta = loader.metaData();
    QVERIFY2(!meta.isEmpty(), qPrintable(loader.fileName()));
    QCOMPARE(meta.value("IID").toString(), key);
    QCOMPARE(meta.value("className").toString(), rootClass);
    QCOMPARE(meta.value("MetaData").toObject().value("Keys").toVariant().toStringList(),
             keys.isEmpty() ? QStringList{key} : keys);
}

// The root object of the plug-in file `key` in `folder`: of the series'
// root class, a device interface under the interface's id, listing `models`
// in their order, with a group picture that exists. Set in `plug`.
PLUGIN_CALLS inline void checkPluginRoot(const QString& folder, const QString& key, const char* rootClass,
                                         const QStringList& models, KDeviceInterface** plug)
{
    *plug = nullptr;
    QObject* root = loadedPluginRoot(folder, key);
    QVERIFY2(root, qPrintable(key));
    QVERIFY(root->inherits(rootClass));
    QVERIFY(root->qt_metacast("KDeviceInterface"));
    QVERIFY(root->qt_metacast(KDeviceInterface_iid));
    auto* interface = qobject_cast<KDeviceInterface*>(root);
    QVERIFY(interface);
    QCOMPARE(interface->devices(), models);
    QVERIFY2(QFile::exists(interface->common_picture()), qPrintable(interface->common_picture()));
    *plug = interface;
}

// The series' tile as the plug-in gives it: name, description, picture.
PLUGIN_CALLS inline void checkPluginTile(KDeviceInterface* plug, const QString& name, const QString& description,
                                         const QString& picture)
{
    QCOMPARE(plug->common_name(), name);
    QCOMPARE(plug->common_description(), description);
    QCOMPARE(plug->common_picture(), picture);
}

// A model the plug-in made by the name `name`: of the device id `id`,
// named so, with a picture that exists and a page.
PLUGIN_CALLS inline void checkPluginModel(KDevice* dev, int id, const QString& name)
{
    QVERIFY2(dev, qPrintable(name));
    QCOMPARE(int(dev->id), id);
    QCOMPARE(dev->dev_name(), name);
    QVERIFY2(QFile::exists(dev->picture()), qPrintable(dev->picture()));
    QVERIFY(dev->tabs && dev->face);
}

// Names that are no model of the plug-in make no model.
PLUGIN_CALLS inline void checkNoModelFor(KDeviceInterface* plug, const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY2(!PluginDevice(plug->get_device(name)), qPrintable(name));
}

// The two reports of a read-then-write property over a plug-in's model,
// logged; no violation in either.
inline void checkReadThenWrite(ReadWriteProperty& property, ReadWriteProperty::Report* images,
                               ReadWriteProperty::Report* files)
{
    *images = property.images();
    qInfo("images: %s", qPrintable(images->summary()));
    QVERIFY2(images->violations.isEmpty(), qPrintable(images->summary()));
    *files = property.files();
    qInfo("files: %s", qPrintable(files->summary()));
    QVERIFY2(files->violations.isEmpty(), qPrintable(files->summary()));
    if (property.sources.isEmpty())
        return;
    const ReadWriteProperty::Report sources = property.sourceCases();
    qInfo("sources: %s", qPrintable(sources.summary()));
    QVERIFY2(sources.violations.isEmpty(), qPrintable(sources.summary()));
}
