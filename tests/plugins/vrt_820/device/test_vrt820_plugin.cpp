// The VRT-820 plug-in files as the program meets them: loaded by key from
// plugins/, reached through the device interface, devices made by model
// name. The program folder's Russian translation is in force.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "kpluginloader.h"
#include "plugindevice.h"
#include "rootrecorder.h"

#include <QComboBox>
#include <QTabBar>
#include <QtTest>

// Loads each edition of the VRT-820 plug-in by key and checks its type, tile texts and devices
// under the Russian translation.
class TestVrt820Plugin : public QObject
{
    Q_OBJECT

    QObject* root(const QString& key) { return loadedPluginRoot(PLUGIN_DIR, key); }

private slots:
    void editions_data();
    void editions();
};

void TestVrt820Plugin::editions_data()
{
    // Only the key is fetched in each row; vrt_820_plug_r is always tested, vrt_820_plug only in
    // builds with WITH_DIAGRAMS.
    QTest::addColumn<QString>("key");
    QTest::newRow("without diagrams") << "vrt_820_plug_r";
#ifdef WITH_DIAGRAMS
    QTest::newRow("with diagrams") << "vrt_820_plug";
#endif
}

PLUGIN_CALLS void TestVrt820Plugin::editions()
{
    QFETCH(QString, key);
    QObject* object = root(key);
    QVERIFY2(object, qPrintable(key));
    QVERIFY(object->inherits("KVRT820Plug"));
    // The check goes through the meta-object by class name, so it passes if KVRTDevPlug is
    // anywhere in the object's class chain.
    QVERIFY(object->qt_metacast("KVRTDevPlug"));
    auto* plug = qobject_cast<KDeviceInterface*>(object);
    QVERIFY(plug);

    const QStringList names = plug->devices();
    // Listed in the same order as devices() returns the model names.
    const char* const codes[] = {"003", "023", "103", "111", "123", "222"};
    QCOMPARE(names.size(), 6);
    for (int m = 0; m < 6; ++m)
        QCOMPARE(names.at(m), QString::fromUtf8("ВРТ-820-") + codes[m]);
    QCOMPARE(plug->common_name(), QString::fromUtf8("ВРТ-820"));
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8("Приборы ВРТ-820-XXX")));
    QCOMPARE(plug->common_picture(), QString(":/vrt820/group"));

    for (int m = 0; m < 6; ++m) {
        // The name the tile carries, and the one a device reports.
        for (const QString& name : {names.at(m), QString("VRT-820-") + codes[m]}) {
            PluginDevice device(plug->get_device(name));
            QVERIFY(device);
            // Every model gives the same id, 60; the model shows only in the name and the picture.
            QCOMPARE(int(device->id), 60);
            QCOMPARE(device->dev_name(), name);
            QCOMPARE(device->picture(), QString(":/vrt820/vrt-820-") + codes[m]);
            QCOMPARE(device->tabs->tabText(0), QString::fromUtf8("Настройки прибора"));
            auto* combo = device->face->findChild<QComboBox*>("optical_rx_comm_combo");
            QVERIFY(combo);
            // Russian texts are expected because the Russian translation is in force.
            QCOMPARE(combo->itemText(0), QString::fromUtf8("Выкл."));
            QCOMPARE(device->face->findChild<QComboBox*>("port1_combo")->count(), 3);
            // The squirrel widget is expected only in the full edition.
            QCOMPARE(device->face->findChild<QWidget*>("squirrel") != nullptr, key == "vrt_820_plug");
        }
    }
    // A device is refused for an empty name, the family name without a code and an unknown code.
    for (const QString& bad : {QString(), QString("VRT-820"), QString("VRT-820-404")})
        QVERIFY(!PluginDevice(plug->get_device(bad)));
}

QTEST_MAIN(TestVrt820Plugin)
#include "test_vrt820_plugin.moc"
