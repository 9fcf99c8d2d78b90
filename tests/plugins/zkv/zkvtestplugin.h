#pragma once

// What the ZKV series' plug-in file tests check alike: the file as the
// program meets it, in a test made by tess_add_plugin_file_test (the
// program's plug-in folder is PLUGIN_DIR). The test lists this header among
// its sources, so that its test class is given its meta-object.

#include "kdevice.h"
#include "kdeviceinterface.h"
#include "pluginfile.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QTabBar>
#include <QtTest>

namespace zkvtest {

// A ZKV series' plug-in file and what its root object offers.
struct PluginFile
{
    const char* key;
    const char* rootClass;
    QStringList models; // in tile order
    QList<int> ids;     // the device id of each model
    // The series' tile: the name spelt as the model names a block reports,
    // the description's English source (in the root class's context) and
    // how the Russian catalogue begins it, the picture.
    const char* name;
    const char* description;
    const char* descriptionRu;
    const char* picture;
    int tabs;               // of a model's page
    QStringList otherNames; // names of no model, that make a model all the same
};

// The test of a ZKV series' plug-in file: what every series checks alike,
// with the series' own page checks left to it. A series' test adds its own
// slots (its read then write property) after these.
class ZkvPluginFileTest : public QObject
{
    Q_OBJECT
public:
    explicit ZkvPluginFileTest(const PluginFile& file) : file(file) {}

protected:
    const PluginFile& file;

    // The series' root object, loaded once for the whole test program.
    KDeviceInterface* plug() const { return qobject_cast<KDeviceInterface*>(loadedPluginRoot(PLUGIN_DIR, file.key)); }

    // What the series checks of its page in the model of the row, and in a
    // model made by another name (nothing more by default).
    virtual void checkPage(KDevice* dev, int row) = 0;
    virtual void checkOtherPage(KDevice*) {}

private slots:
    void metadata() { checkPluginMetadata(PLUGIN_DIR, file.key, file.key, file.rootClass); }
    void series();
    void devices_data() { addModelRows(); }
    void devices();
    void anyNameMakesAModel();
    void readThenWrite_data() { addModelRows(); }

private:
    // One data row ("row") a model, named by the model.
    void addModelRows()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < file.models.size(); ++row)
            QTest::newRow(qPrintable(file.models.at(row))) << row;
    }
};

// The root object lists the models and gives the series' tile; the plug-in
// installed its Russian catalogue from the program folder.
PLUGIN_CALLS inline void ZkvPluginFileTest::series()
{
    KDeviceInterface* plug = nullptr;
    checkPluginRoot(PLUGIN_DIR, file.key, file.rootClass, file.models, &plug);
    if (QTest::currentTestFailed())
        return;
    checkPluginTile(plug, file.name, QCoreApplication::translate(file.rootClass, file.description), file.picture);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8(file.descriptionRu)));
}

// The model of the row as the plug-in made it from its name: its id, name,
// picture and page, the operations its buttons offer.
PLUGIN_CALLS inline void ZkvPluginFileTest::devices()
{
    QFETCH(int, row);
    QVERIFY(plug());
    PluginDevice dev(plug()->get_device(file.models.at(row)));
    checkPluginModel(dev.get(), file.ids.at(row), file.models.at(row));
    if (QTest::currentTestFailed())
        return;
    // Through the virtual call: the inline queries would be checked here.
    const KDeviceCaps caps = dev->capabilities();
    QVERIFY(caps.upgrade && caps.compareToDevice && caps.saveConfig);
    QCOMPARE(dev->tabs->count(), file.tabs);
    checkPage(dev.get(), row);
}

// Any other name makes a model too: of no device id, so named, with the
// series' page.
PLUGIN_CALLS inline void ZkvPluginFileTest::anyNameMakesAModel()
{
    QVERIFY(plug());
    for (const QString& name : file.otherNames) {
        PluginDevice dev(plug()->get_device(name));
        QVERIFY2(dev, qPrintable(name));
        QCOMPARE(int(dev->id), 0);
        QCOMPARE(dev->dev_name(), name);
        QVERIFY(dev->tabs && dev->face);
        QCOMPARE(dev->tabs->count(), file.tabs);
        checkOtherPage(dev.get());
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace zkvtest
