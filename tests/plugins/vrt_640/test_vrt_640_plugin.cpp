// The VRT-640 plug-in files as the program meets them: loaded by key from
// plugins/, reached through the device interface, devices made by model
// name. The program folder's Russian translation is in force.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "pluginfile.h"

#include <QComboBox>
#include <QPixmap>
#include <QTabBar>
#include <QtTest>

class TestVrt640Plugin : public QObject
{
    Q_OBJECT

    QObject* root(const QString& key) { return loadedPluginRoot(PLUGIN_DIR, key); }

private slots:
    void editions_data();
    void editions();
    void readThenWrite_data();
    void readThenWrite();
};

void TestVrt640Plugin::editions_data()
{
    addEditionRows("vrt_640_plug");
}

PLUGIN_CALLS void TestVrt640Plugin::editions()
{
    QFETCH(QString, key);
    // The names are kept translated.
    const QStringList names{QString::fromUtf8("ВРТ-640-102"), QString::fromUtf8("ВРТ-640-202")};
    KDeviceInterface* plug = nullptr;
    checkPluginMetadata(PLUGIN_DIR, key, "vrt_640_plug", "KVRT640Plug");
    checkPluginRoot(PLUGIN_DIR, key, "KVRT640Plug", names, &plug);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(root(key)->qt_metacast("KVRTDevPlug"));
    QCOMPARE(plug->common_name(), QString::fromUtf8("ВРТ-640"));
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8("Модули ВРТ-640 на 8/16 мест")));
    QVERIFY(!QPixmap(plug->common_picture()).isNull());

    struct Case
    {
        QString name;
        int id;
    };
    const Case cases[] = {{names.at(0), 70}, {names.at(1), 71}, {QString(), 71}, {"VRT-640-102", 71},
                          {"anything", 71}};
    for (const Case& c : cases) {
        PluginDevice device(plug->get_device(c.name));
        QVERIFY(device);
        QCOMPARE(int(device->id), c.id);
        QCOMPARE(device->dev_name(), c.name);
        QVERIFY(!QPixmap(device->picture()).isNull());
        QCOMPARE(device->tabs->tabText(0), QString::fromUtf8("Места"));
        QCOMPARE(device->tabs->tabText(1), QString::fromUtf8("Связь"));
        auto* combo = device->face->findChild<QComboBox*>("m3_barrier_combo");
        QVERIFY(combo);
        QCOMPARE(combo->itemText(0), QString::fromUtf8("Нет"));
        QCOMPARE(combo->itemText(4), QString::fromUtf8("ВРТ-670-10X"));
        QCOMPARE(device->face->findChild<QComboBox*>("m16_barrier_combo")->count(), 11);
#ifdef WITH_DIAGRAMS
        QCOMPARE(device->face->findChild<QWidget*>("background_label") != nullptr, key == "vrt_640_plug");
#else
        QVERIFY(!device->face->findChild<QWidget*>("background_label"));
#endif
    }
}

void TestVrt640Plugin::readThenWrite_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("model");
    for (int model : {0, 1}) {
        QTest::addRow("without pictures, model %d", model) << "vrt_640_plug_r" << model;
#ifdef WITH_DIAGRAMS
        QTest::addRow("with pictures, model %d", model) << "vrt_640_plug" << model;
#endif
    }
}

// Read, then write with no edit: the carrier's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestVrt640Plugin::readThenWrite()
{
    QFETCH(QString, key);
    QFETCH(int, model);
    auto* plug = qobject_cast<KDeviceInterface*>(root(key));
    QVERIFY(plug);
    const QString name = plug->devices().at(model);
    ReadWriteProperty p;
    p.make = [plug, name] { return makePluginModel(plug, name); };
    p.oneModel = true;
    // The carrier's configuration memory: the 26-byte image from address 0.
    p.memorySize = 26;
    // The 8-place carrier has its places' channel masks in bytes 5 and 6:
    // bytes 7 and 8 hold no place, are not read, and a write sends 0xFF.
    if (model == 0) {
        p.unusedBits.insert(7, 0xFF);
        p.unusedBits.insert(8, 0xFF);
    }
    // Module ids of no module beside those the defaults try, and channel
    // bits a place holds outside its module.
    p.valuesAt = [](int address, uint8_t) {
        return address >= 9 && address <= 24 ? QList<uint8_t>{0, 10, 11, 42} : QList<uint8_t>{0x02, 0x55, 0xAA};
    };
    p.fileValuesFor = [](const QString&, const QString& key) {
        return key == "Barrier" ? QStringList{"0", "10", "11", "42"} : QStringList{"0", "2", "3", "4", "7"};
    };

    // Lists given a code no entry has, a fraction or a text, number boxes
    // given no finite number, module ids and channel masks that are no
    // number or none the page holds (on the 8-place carrier M12 is a place
    // it never shows), opened into pages left in other states: the same
    // page, marks, entries and bytes in every one.
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, {}, {},
                  {{"Comm/Modbus address", {"nan", "inf", "-inf", "abc", "200"}},
                   {"Comm/Interframe interval", {"nan", "inf"}},
                   {"Comm/Stop bits", {"abc", "1.5", "7", "nan", "inf"}},
                   {"Comm/Parity", {"0x10", "2.5"}},
                   {"Comm/Fault status reset mode", {"0.5", "abc", "nan"}},
                   {"Slot M3/Barrier", {"abc", "1.5", "99", "nan", "inf", "-inf"}},
                   {"Slot M3/Ch1 mask", {"nan", "inf", "-inf", "abc", "3.5"}},
                   {"Slot M12/Barrier", {"nan", "inf", "2.5", "abc", "2147483648"}},
                   {"Slot M12/Ch1 mask", {"nan", "-inf", "12.34565"}}}}};
    // The user's own entries and numbers, as the keys choose them; a file
    // that gave the places ids of no module and the boxes other numbers.
    p.earlierStates = pagesLeftWith({{"stop_bits_combo", 1}, {"parity_combo", 2}, {"fault_status_combo", 1},
                                     {"conf_type_combo", 1}, {"m3_barrier_combo", 4}, {"m12_barrier_combo", 1},
                                     {"mb_address_spin", 2}, {"mb_interval_spin", 9}});
    p.earlierStates << qMakePair(QString("a file of places of no module"),
                                 heldFile({{"Slot M3/Barrier", "inf"},
                                           {"Slot M12/Barrier", "5"},
                                           {"Slot M12/Ch1 mask", "3.5"},
                                           {"Comm/Modbus address", "2"}}))
                    << qMakePair(QString("a file of other module ids"),
                                 heldFile({{"Slot M3/Barrier", "99"}, {"Slot M12/Barrier", "-inf"}}));

    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(images.exact > 26 && images.refused > 10, qPrintable(images.summary()));
    QVERIFY2(files.exact > 16 && files.refused > 16, qPrintable(files.summary()));
}

QTEST_MAIN(TestVrt640Plugin)
#include "test_vrt_640_plugin.moc"
