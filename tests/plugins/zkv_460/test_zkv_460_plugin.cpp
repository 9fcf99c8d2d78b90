// The ZKV-460 plug-in file as the program meets it: loaded by key from
// plugins/, reached through the device interface, devices built by model
// name and driven through their virtual operations only.
#include "kdevice.h"
#include "memproto.h"
#include "zkvtestplugin.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

const zkvtest::PluginFile zkv460{
    "zkv_460_plug",
    "TZKV460Plug",
    {"ZKV-460-100-000-100", "ZKV-460-100-000-110", "ZKV-460-110-000-110", "ZKV-460-110-000-100"},
    {34, 35, 36, 37},
    "ZKV-460",
    "The ZKV-460 devices are communication blocks for input/output blocks ZKV-3XX. They are intended for use as "
    "part of distributed automated systems. Data exchange via the RS-485 interface by Modbus RTU protocol is "
    "provided.",
    "Приборы ZKV-460",
    ":/zkv_460/group",
    3,
    {"ZKV-460", "", "ZKV-460-A"},
};

} // namespace

class TestZkv460Plugin : public zkvtest::ZkvPluginFileTest
{
    Q_OBJECT
public:
    TestZkv460Plugin() : ZkvPluginFileTest(zkv460) {}

private:
    void checkPage(KDevice* dev, int row) override;

private slots:
    void readThenWrite();
};

PLUGIN_CALLS void TestZkv460Plugin::checkPage(KDevice* dev, int row)
{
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
    PluginDevice other(plug()->get_device(file.models.at(row)));
    QCOMPARE(other->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(other->face->findChild<QSpinBox*>("polling_time_spin")->value(), 250);
    auto* otherTable = other->face->findChild<QTableWidget*>("slave_addrs_table");
    QCOMPARE(otherTable->columnCount(), 3);
    QCOMPARE(qobject_cast<QLineEdit*>(otherTable->cellWidget(0, 1))->text(), QString("77"));
}

// Read, then write with no edit: the device's bytes, the slave address list
// among them, come back exactly, or the write is refused with nothing sent;
// open, then save: the same keys and values, or refused with nothing written.
PLUGIN_CALLS void TestZkv460Plugin::readThenWrite()
{
    QFETCH(int, row);
    QVERIFY(plug());
    ReadWriteProperty p;
    p.make = [this, row] { return makePluginModel(plug(), file.models.at(row)); };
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
    // Lists given a fraction or a text, opened into pages left in other
    // states: the same marks, entries and bytes in every one.
    p.sameMarks = true;
    p.sources = {{"the defaults", [](KDevice*) {}, {}, {},
                  {{"Slave/Line terminator", {"0.5", "abc", "nan"}},
                   {"Master/Parity index", {"1.5", "inf"}},
                   {"Slave/Baud rate index", {"2.5", "0x2"}},
                   {"Slave/Modbus address", {"nan", "inf", "-inf"}},
                   {"Slave/Break timeout", {"nan", "inf"}},
                   {"Master/Interframe interval", {"nan", "inf"}},
                   {"ZKV/Polling time", {"nan", "-inf"}},
                   {"ZKV/Slaves quantity", {"nan", "inf", "abc", "0", "61"}}}}};
    // The same entries and numbers on both links' pages; a page of fewer
    // slaves.
    p.earlierStates = pagesLeftWith({{"line_term_combo", 0}, {"parity_combo", 2}, {"baud_rate_combo", 3},
                                     {"mb_address_spin", 2}, {"mb_break_spin", 4000}, {"polling_time_spin", 120},
                                     {"slave_qnty_spin", 5}});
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
