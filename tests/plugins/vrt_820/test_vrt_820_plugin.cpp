// The VRT-820 plug-in files as the program meets them: loaded by key from
// plugins/, reached through the device interface, devices made by model
// name. The program folder's Russian translation is in force.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "pluginfile.h"

#include <QComboBox>
#include <QTabBar>
#include <QtTest>

class TestVrt820Plugin : public QObject
{
    Q_OBJECT

    QObject* root(const QString& key) { return loadedPluginRoot(PLUGIN_DIR, key); }

private slots:
    void editions_data();
    void editions();
    void readThenWrite_data();
    void readThenWrite();
};

void TestVrt820Plugin::editions_data()
{
    addEditionRows("vrt_820_plug");
}

PLUGIN_CALLS void TestVrt820Plugin::editions()
{
    QFETCH(QString, key);
    const char* const codes[] = {"003", "023", "103", "111", "123", "222"};
    QStringList names;
    for (const char* code : codes)
        names << QString::fromUtf8("ВРТ-820-") + code;
    KDeviceInterface* plug = nullptr;
    checkPluginMetadata(PLUGIN_DIR, key, "vrt_820_plug", "KVRT820Plug");
    checkPluginRoot(PLUGIN_DIR, key, "KVRT820Plug", names, &plug);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(root(key)->qt_metacast("KVRTDevPlug"));
    QCOMPARE(plug->common_name(), QString::fromUtf8("ВРТ-820"));
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8("Приборы ВРТ-820-XXX")));
    QCOMPARE(plug->common_picture(), QString(":/vrt820/group"));

    for (int m = 0; m < 6; ++m) {
        // The name the tile carries, and the one a device reports.
        for (const QString& name : {names.at(m), QString("VRT-820-") + codes[m]}) {
            PluginDevice device(plug->get_device(name));
            QVERIFY(device);
            QCOMPARE(int(device->id), 60);
            QCOMPARE(device->dev_name(), name);
            QCOMPARE(device->picture(), QString(":/vrt820/vrt-820-") + codes[m]);
            QCOMPARE(device->tabs->tabText(0), QString::fromUtf8("Настройки прибора"));
            auto* combo = device->face->findChild<QComboBox*>("optical_rx_comm_combo");
            QVERIFY(combo);
            QCOMPARE(combo->itemText(0), QString::fromUtf8("Выкл."));
            QCOMPARE(device->face->findChild<QComboBox*>("port1_combo")->count(), 3);
            QCOMPARE(device->face->findChild<QWidget*>("squirrel") != nullptr, key == "vrt_820_plug");
        }
    }
    checkNoModelFor(plug, {QString(), "VRT-820", "VRT-820-404"});
}

void TestVrt820Plugin::readThenWrite_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("model");
    for (const QString& key : pluginEditions("vrt_820_plug"))
        for (const char* code : {"003", "023", "103", "111", "123", "222"})
            QTest::addRow("%s %s", qPrintable(key), code) << key << QString("VRT-820-") + code;
}

// Read, then write with no edit: the device's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestVrt820Plugin::readThenWrite()
{
    QFETCH(QString, key);
    QFETCH(QString, model);
    auto* plug = qobject_cast<KDeviceInterface*>(root(key));
    QVERIFY(plug);
    ReadWriteProperty p;
    p.make = [plug, model] { return makePluginModel(plug, model); };
    p.oneModel = true;
    p.memorySize = 64;
    // What the image format leaves to the write: the addresses no row uses
    // are "not used; written as 0xFF".
    const QList<int> unused{12, 13, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35};
    for (int address : unused)
        p.unusedBits.insert(address, 0xFF);
    // Besides the usual values, every code next to each row's list: the
    // commutations 0 to 5, the codings 0 to 8, a direction of 3, the UART's
    // lists one past each end.
    p.valuesAt = [](int address, uint8_t) -> QList<uint8_t> {
        switch (address) {
        case 10: case 11: return {2, 3, 4, 5};
        case 14: case 15: return {2, 3, 4, 5, 6, 7, 8};
        case 16: case 17: return {2, 3};
        case 18: case 33: return {2};
        case 20: case 21: return {0x5A};
        case 34: return {10, 11};
        case 36: return {2, 3};
        case 37: return {6, 8, 9, 10};
        default: return {};
        }
    };
    p.fileValuesFor = [](const QString&, const QString&) { return QStringList{"1", "2", "3", "7", "8", "9"}; };
    // Rows given no finite number, a text or a fraction, opened into pages
    // left in other states: the same page, marks, entries and bytes in
    // every one.
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, {}, {},
                  {{"Fiber TX/Commutation", {"nan", "inf", "abc", "1.5"}},
                   {"Fiber RX/Line coding", {"nan", "-inf"}},
                   {"UART/UART baudrate", {"nan", "inf", "2.5"}},
                   {"Port 1/Safe state", {"nan", "inf", "300"}},
                   {"Common/Safe state enable", {"nan", "abc"}}}}};
    p.earlierStates = pagesLeftWith({{"optical_tx_comm_combo", 1}, {"optical_rx_coding_combo", 1},
                                     {"baud_rate_combo", 2}, {"parity_combo", 1}, {"safe_used_combo", 1}});

    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
    if (QTest::currentTestFailed())
        return;
    // Most one-byte changes are values the page holds, or rows out of use.
    QVERIFY2(images.exact > images.refused, qPrintable(images.summary()));
    QVERIFY2(files.exact > 1 && files.refused > 0, qPrintable(files.summary()));
}

QTEST_MAIN(TestVrt820Plugin)
#include "test_vrt_820_plugin.moc"
