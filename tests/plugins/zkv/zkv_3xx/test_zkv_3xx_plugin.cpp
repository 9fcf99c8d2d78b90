// The ZKV-3xx plug-in file as the program meets it: loaded by key from
// plugins/, reached through the device interface, devices built by model
// name and driven through their virtual operations only.
#include "kdevice.h"
#include "memproto.h"
#include "zkvtestplugin.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace {

const zkvtest::PluginFile zkv3xx{
    "zkv_3xx_plug",
    "TZKV3xxPlug",
    {"ZKV-314-100-420-222-211", "ZKV-314-110-420-222-211", "ZKV-314-100-420-111-111", "ZKV-314-110-420-111-111",
     "ZKV-325"},
    {9, 10, 11, 12, 17},
    "ZKV-3XX",
    "The ZKV-3XX devices are input/output blocks of discrete signals. They are intended for use as part of "
    "distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU protocol is provided.",
    "Приборы ZKV-3XX",
    ":/zkv_3xx/group",
    2,
    {"ZKV-460-A", "", "zkv-325"},
};

} // namespace

class TestZkv3xxPlugin : public zkvtest::ZkvPluginFileTest
{
    Q_OBJECT
public:
    TestZkv3xxPlugin() : ZkvPluginFileTest(zkv3xx) {}

private:
    void checkPage(KDevice* dev, int row) override;
    void checkOtherPage(KDevice* dev) override;

private slots:
    void readThenWrite();
};

// Written and read back through the device interface only.
PLUGIN_CALLS void TestZkv3xxPlugin::checkPage(KDevice* dev, int row)
{
    dev->face->findChild<QSpinBox*>("mb_address_spin")->setValue(42);
    dev->face->findChild<QComboBox*>("o2_ss_combo")->setCurrentIndex(1);
    MemProto mem(64);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(int(uchar(mem.memory.at(1))), 42);
    QCOMPARE(int(uchar(mem.memory.at(18))), 1);
    QCOMPARE(mem.memory.mid(31, 3).toHex(), QByteArray("820001"));
    PluginDevice other(plug()->get_device(file.models.at(row)));
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(other->face->findChild<QSpinBox*>("mb_address_spin")->value(), 42);
    QCOMPARE(other->face->findChild<QComboBox*>("o2_ss_combo")->currentIndex(), 1);
}

// Treated as the first ZKV-314: four voltages, every row.
PLUGIN_CALLS void TestZkv3xxPlugin::checkOtherPage(KDevice* dev)
{
    QCOMPARE(dev->face->findChild<QComboBox*>("i1_nominal_combo")->count(), 4);
    QVERIFY(!dev->face->findChild<QComboBox*>("cc_management_combo")->isHidden());
}

// Read, then write with no edit: the device's bytes come back exactly, or
// the write is refused with nothing sent; open, then save: the same keys and
// values, or refused with nothing written.
PLUGIN_CALLS void TestZkv3xxPlugin::readThenWrite()
{
    QFETCH(int, row);
    QVERIFY(plug());
    ReadWriteProperty p;
    p.make = [this, row] { return makePluginModel(plug(), file.models.at(row)); };
    p.oneModel = true;
    p.memorySize = 64;
    // What the image format leaves to the write: "addresses without a
    // parameter are sent as 0xFF in every write" (5 to 8, 20, 24, 27, 30,
    // 34 to 40; on the ZKV-325 also the rows it does not bind to its page),
    // and of the sensibility byte "bits 6 and 7 are written 0".
    QList<int> noParameter{5, 6, 7, 8, 20, 24, 27, 30, 34, 35, 36, 37, 38, 39, 40};
    if (file.ids.at(row) == 17)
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
    // Lists given a fraction or a text, number boxes given no finite number,
    // opened into pages left in other states: the same page, marks, entries
    // and bytes in every one.
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, {}, {},
                  {{"Serial/Parity index", {"1.5", "abc", "nan"}},
                   {"Serial/Stop bit index", {"0.5", "0x1"}},
                   {"Serial/Baud rate index", {"2.5", "inf"}},
                   {"Serial/Modbus address", {"nan", "inf", "-inf", "abc"}},
                   {"Serial/Interframe interval", {"nan", "inf"}},
                   {"I/O/Safe state timeout", {"nan", "inf"}},
                   {"I/O/Out1 CC timeout", {"nan", "-inf"}}}}};
    p.earlierStates = pagesLeftWith({{"parity_combo", 2}, {"stop_bits_combo", 1}, {"baud_rate_combo", 3},
                                     {"mb_address_spin", 2}, {"mb_interval_spin", 9}, {"ss_time_spin", 7},
                                     {"o1_cc_time_spin", 3}});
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
