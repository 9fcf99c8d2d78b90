// The ZKV-460 plug-in file as the program meets it: loaded by key from
// plugins/, reached through the device interface, devices built by model
// name and driven through their virtual operations only.
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "memproto.h"
#include "pluginfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

namespace {

QString plugText(const char* text)
{
    return QCoreApplication::translate("TZKV460Plug", text);
}

const char* const names[] = {"ZKV-460-100-000-100", "ZKV-460-100-000-110", "ZKV-460-110-000-110",
                             "ZKV-460-110-000-100"};
const int ids[] = {34, 35, 36, 37};

} // namespace

class TestZkv460Plugin : public QObject
{
    Q_OBJECT

    QObject* root() { return loadedPluginRoot(PLUGIN_DIR, "zkv_460_plug"); }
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

void TestZkv460Plugin::metadata()
{
    checkPluginMetadata(PLUGIN_DIR, "zkv_460_plug", "TZKV460Plug");
}

PLUGIN_CALLS void TestZkv460Plugin::series()
{
    QStringList expected;
    for (const char* n : names)
        expected << n;
    KDeviceInterface* plug = nullptr;
    checkPluginRoot(PLUGIN_DIR, "zkv_460_plug", "TZKV460Plug", expected, &plug);
    if (QTest::currentTestFailed())
        return;
    // The plug-in installed its Russian catalogue from the program folder;
    // the family is spelt as the model names a block reports.
    QCOMPARE(plug->common_name(), QString("ZKV-460"));
    QCOMPARE(plug->common_description(),
             plugText("The ZKV-460 devices are communication blocks for input/output blocks ZKV-3XX. They are "
                      "intended for use as part of distributed automated systems. Data exchange via the RS-485 "
                      "interface by Modbus RTU protocol is provided."));
    QVERIFY(plug->common_description().startsWith(QString::fromUtf8("Приборы ZKV-460")));
    QCOMPARE(plug->common_picture(), QString(":/zkv_460/group"));
}

void TestZkv460Plugin::devices_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < 4; ++i)
        QTest::newRow(names[i]) << i;
}

PLUGIN_CALLS void TestZkv460Plugin::devices()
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
    QCOMPARE(dev->tabs->count(), 3);
    // Translated tab captions from the plug-in's catalogue.
    QCOMPARE(dev->tabs->tabText(0), QCoreApplication::translate("TZKV460", "Master settings"));
    QVERIFY(dev->tabs->tabText(0) != QString("Master settings"));

    // Written and read back through the device interface only.
    dev->face->findChild<QSpinBox*>("polling_time_spin")->setValue(250);
    dev->face->findChild<QSpinBox*>("slave_qnty_spin")->setValue(3);
    auto* table = dev->face->findChild<QTableWidget*>("slave_addrs_table");
    qobject_cast<QLineEdit*>(table->cellWidget(0, 1))->setText("77");
    MemProto mem(256);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(mem.memory.mid(56, 2).toHex(), QByteArray("00fa"));
    QCOMPARE(int(uchar(mem.memory.at(59))), 3);
    QCOMPARE(mem.memory.mid(111, 4).toHex(), QByteArray("014d03ff"));
    PluginDevice other(plug()->get_device(names[row]));
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(other->face->findChild<QSpinBox*>("polling_time_spin")->value(), 250);
    auto* otherTable = other->face->findChild<QTableWidget*>("slave_addrs_table");
    QCOMPARE(otherTable->columnCount(), 3);
    QCOMPARE(qobject_cast<QLineEdit*>(otherTable->cellWidget(0, 1))->text(), QString("77"));
}

PLUGIN_CALLS void TestZkv460Plugin::anyNameMakesAModel()
{
    QVERIFY(plug());
    for (const QString& name : {QString("ZKV-460"), QString(), QString("ZKV-460-A")}) {
        PluginDevice dev(plug()->get_device(name));
        QVERIFY(dev);
        QCOMPARE(int(dev->id), 0);
        QCOMPARE(dev->dev_name(), name);
        QCOMPARE(dev->tabs->count(), 3);
    }
}

void TestZkv460Plugin::readThenWrite_data()
{
    devices_data();
}

// Read, then write with no edit: the device's bytes, the slave address list
// among them, come back exactly, or the write is refused with nothing sent;
// open, then save: the same keys and values, or refused with nothing written.
PLUGIN_CALLS void TestZkv460Plugin::readThenWrite()
{
    QFETCH(int, row);
    QVERIFY(plug());
    ReadWriteProperty p;
    p.make = [this, row] { return makePluginModel(plug(), names[row]); };
    p.oneModel = true;
    p.memorySize = 256;
    // What the image format leaves to the write: the addresses "not used by
    // the table" are "written as 0xFF" (5 to 30, 34, 36 to 51, 55, 58, 65
    // to 70).
    QList<int> notUsed{34, 55, 58};
    for (int a = 5; a <= 30; ++a)
        notUsed << a;
    for (int a = 36; a <= 51; ++a)
        notUsed << a;
    for (int a = 65; a <= 70; ++a)
        notUsed << a;
    for (int address : notUsed)
        p.unusedBits.insert(address, 0xFF);
    // Beside the erased byte and the values outside most rows: the highest
    // slave address and the first above it, the largest quantity and the
    // first above it, and pause codes between the intervals the page writes.
    p.valuesAt = [](int address, uint8_t held) {
        QList<uint8_t> more;
        if (address >= 111)
            more << 247 << 248;
        if (address == 59)
            more << 60 << 61;
        if ((address >= 31 && address <= 33) || (address >= 71 && address <= 73))
            more << uint8_t(held + 1) << uint8_t(held - 1);
        return more;
    };
    ReadWriteProperty::Report images, files;
    checkReadThenWrite(p, &images, &files);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(images.exact > notUsed.size());
    QVERIFY(images.refused > 0);
    QVERIFY(files.exact >= 1);
}

QTEST_MAIN(TestZkv460Plugin)
#include "test_zkv_460_plugin.moc"
