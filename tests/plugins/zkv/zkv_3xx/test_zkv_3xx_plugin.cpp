// The ZKV-3xx plug-in file as the program meets it: loaded by key from
// plugins/, reached through the device interface, devices built by model
// name and driven through their virtual operations only.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "memproto.h"
#include "pluginfile.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>

namespace {

QString plugText(const char* text)
{
    return QCoreApplication::translate("TZKV3xxPlug", text);
}

const char* const names[] = {"ZKV-314-100-420-222-211", "ZKV-314-110-420-222-211", "ZKV-314-100-420-111-111",
                             "ZKV-314-110-420-111-111", "ZKV-325"};
const int ids[] = {9, 10, 11, 12, 17};

} // namespace

class TestZkv3xxPlugin : public QObject
{
    Q_OBJECT

    QObject* root() { return loadedPluginRoot(PLUGIN_DIR, "zkv_3xx_plug"); }
    KDeviceInterface* plug() { return qobject_cast<KDeviceInterface*>(root()); }

private slots:
    void metadata();
    void series();
    void devices_data();
    void devices();
    void anyNameMakesAModel();
    void readThenWrite_data();
    void readThenWrite();
};

void TestZkv3xxPlugin::metadata()
{
    checkPluginMetadata(PLUGIN_DIR, "zkv_3xx_plug", "TZKV3xxPlug");
}

PLUGIN_CALLS void TestZkv3xxPlugin::series()
{
    QStringList expected;
    for (const char* n : names)
        expected << n;
    KDeviceInterface* plug = nullptr;
    checkPluginRoot(PLUGIN_DIR, "zkv_3xx_plug", "TZKV3xxPlug", expected, &plug);
    if (QTest::currentTestFailed())
        return;
    // The plug-in installed its Russian catalogue from the program folder;
    // the family is spelt as the model names a block reports.
    QCOMPARE(plug->common_name(), QString("ZKV-3XX"));
    QCOMPARE(plug->common_description(),
             plugText("The ZKV-3XX devices are input/output blocks of discrete signals. They are intended for use as "
                      "part of distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU "
                      "protocol is provided."));
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8("Приборы ZKV-3XX")));
    QCOMPARE(plug->common_picture(), QString(":/zkv_3xx/group"));
}

void TestZkv3xxPlugin::devices_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(names[i]) << i;
}

PLUGIN_CALLS void TestZkv3xxPlugin::devices()
{
    QFETCH(int, row);
    QVERIFY(plug());
    PluginDevice dev(plug()->get_device(names[row]));
    QVERIFY(dev);
    QCOMPARE(int(dev->id), ids[row]);
    QCOMPARE(dev->dev_name(), QString(names[row]));
    QVERIFY(QFile::exists(dev->picture()));
    // Through the virtual call: the inline queries would be checked here.
    const KDeviceCaps caps = dev->capabilities();
    QVERIFY(caps.upgrade && caps.compareToDevice && caps.saveConfig);
    QCOMPARE(dev->tabs->count(), 2);

    // Written and read back through the device interface only.
    dev->face->findChild<QSpinBox*>("mb_address_spin")->setValue(42);
    dev->face->findChild<QComboBox*>("o2_ss_combo")->setCurrentIndex(1);
    MemProto mem(64);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(int(uchar(mem.memory.at(1))), 42);
    QCOMPARE(int(uchar(mem.memory.at(18))), 1);
    QCOMPARE(mem.memory.mid(31, 3).toHex(), QByteArray("820001"));
    PluginDevice other(plug()->get_device(names[row]));
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(other->face->findChild<QSpinBox*>("mb_address_spin")->value(), 42);
    QCOMPARE(other->face->findChild<QComboBox*>("o2_ss_combo")->currentIndex(), 1);
}

PLUGIN_CALLS void TestZkv3xxPlugin::anyNameMakesAModel()
{
    QVERIFY(plug());
    for (const QString& name : {QString("ZKV-460-A"), QString(), QString("zkv-325")}) {
        PluginDevice dev(plug()->get_device(name));
        QVERIFY(dev);
        QCOMPARE(int(dev->id), 0);
        QCOMPARE(dev->dev_name(), name);
        // Treated as the first ZKV-314: four voltages, every row.
        QCOMPARE(dev->face->findChild<QComboBox*>("i1_nominal_combo")->count(), 4);
        QVERIFY(!dev->face->findChild<QComboBox*>("cc_management_combo")->isHidden());
    }
}

void TestZkv3xxPlugin::readThenWrite_data()
{
    devices_data();
}

// Read, then write with no edit: the device's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestZkv3xxPlugin::readThenWrite()
{
    QFETCH(int, row);
    QVERIFY(plug());
    ReadWriteProperty p;
    p.make = [this, row] { return makePluginModel(plug(), names[row]); };
    p.oneModel = true;
    p.memorySize = 64;
    // What the image format leaves to the write: "addresses without a
    // parameter are sent as 0xFF in every write" (5 to 8, 20, 24, 27, 30,
    // 34 to 40; on the ZKV-325 also the rows it does not bind to its page),
    // and of the sensibility byte "bits 6 and 7 are written 0".
    QList<int> noParameter{5, 6, 7, 8, 20, 24, 27, 30, 34, 35, 36, 37, 38, 39, 40};
    if (ids[row] == 17)
        noParameter << 9 << 10 << 11 << 12 << 15 << 16 << 21 << 22 << 23 << 25 << 26 << 28;
    for (int address : noParameter)
        p.unusedBits.insert(address, 0xFF);
    p.unusedBits.insert(29, 0xC0);
    // Beside the erased byte and the values outside most rows: the voltage
    // codes the two-voltage models do not offer, and pause codes between
    // the intervals the page writes.
    p.valuesAt = [](int address, uint8_t held) {
        QList<uint8_t> more;
        if (address >= 9 && address <= 12)
            more << 2 << 3 << 4 << 5;
        if (address >= 31 && address <= 33)
            more << uint8_t(held + 1) << uint8_t(held - 1);
        return more;
    };
    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(images.exact > noParameter.size());
    QCOMPARE(files.exact, 1); // the default file; every changed value is one the page cannot hold
    QCOMPARE(files.refused, files.cases - 1);
}

QTEST_MAIN(TestZkv3xxPlugin)
#include "test_zkv_3xx_plugin.moc"
