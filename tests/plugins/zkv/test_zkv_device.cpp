/*
 * Tests the ZKV device page against a memory-backed link and a simulated USB device. setSample
 * puts the page editors into one known state, pageValues prints the page as text, and sampleImage
 * holds the same state as the bytes of addresses 1..13. The read, write, compare and file tests
 * each check that one of these forms turns into another. Failing links and another model's file
 * leave the page at DefaultPage. QSignalSpy counts modified signals, ScriptedDialogs records
 * message boxes instead of showing them, and the last test sends the span through the USB link one
 * report per byte.
 */
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kwidgettreeitem.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "simusblink.h"
#include "simzkv.h"
#include "zkvtestmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// The image of a page with mode 2, flag off, level 3, delay 12.5, address
// 17, 9600 baud, odd parity, two stop bits, 100 byte times: addresses 1..13.
QByteArray sampleImage()
{
    // Thirteen bytes for addresses 1..13. setSample and SamplePage describe the same settings, so
    // a write after setSample must yield this image, and a read of it must yield SamplePage.
    return QByteArray::fromHex("02" "06" "7d00" "ffff" "11" "03" "01" "01" "6e1901");
}

// Combo indexes 3 and 1 select 9600 baud and odd parity, which SamplePage prints as 9600 and 1.
void setSample(TestZkv& dev)
{
    dev.mode->setCurrentIndex(2);
    dev.flag->setChecked(false);
    dev.level->setValue(3);
    dev.delay->setValue(12.5);
    dev.serial()->mb_address_spin->setValue(17);
    dev.serial()->baud_rate_combo->setCurrentIndex(3);
    dev.serial()->parity_combo->setCurrentIndex(1);
    dev.serial()->stop_bits_combo->setCurrentIndex(1);
    dev.serial()->mb_interval_spin->setValue(100);
}

// The order of fields follows setSample: mode, flag, level, delay, then after the bar address,
// baud, parity, stop bit index and interval.
const char* const SamplePage = "2 0 3 12.5 | 17 9600 1 1 100";
// What a fresh TestZkv shows. Tests compare against it to prove that a failed or refused operation
// left the page as it was.
const char* const DefaultPage = "1 1 2 50 | 1 19200 0 0 4";

// An editor of the page and how a user changes it, in two rounds that
// each change its value.
struct Edit
{
    const char* what;
    std::function<QWidget*(TestZkv&)> editor;
    // Round 0 and round 1 must each change the value, so each round should raise exactly one
    // modified signal.
    std::function<void(QWidget*, int round)> act;
};

// Up in round 0 and Down in round 1 move the value one step and back, so both rounds change it.
void upThenDown(QWidget* w, int round)
{
    QTest::keyClick(w, round == 0 ? Qt::Key_Up : Qt::Key_Down);
}

} // namespace

// QtTest runs each private slot as a test function, and each name_data slot supplies the rows for
// its namesake.
class TestZkvDevice : public QObject
{
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void capabilities();
    void serialFaceTitles();
    void resetDefaults();
    void everyEditReportsOneChange_data();
    void everyEditReportsOneChange();
    void readsTheSpanInOneRequest();
    void failedReadLeavesThePage();
    void writesTheSpanInOneRequest();
    void refusedValuesLeaveErasedBytes();
    void failedWrite();
    void compareWithDevice();
    void failedCompareWithDevice();
    void filesHoldTheIntervalInBytes();
    void compareWithFile();
    void manufacturingNumber_data();
    void manufacturingNumber();
    void throughTheUsbLink();
};

// Ids are looked up by exact name. The rows cover both ends of the ZKV-314 range and other series.
// An absent name, or one differing only in case, gives id 0.
void TestZkvDevice::identity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("first ZKV-314") << "ZKV-314-100-420-222-211" << 9;
    QTest::newRow("last ZKV-314") << "ZKV-314-110-420-111-111" << 12;
    QTest::newRow("ZKV-325") << "ZKV-325" << 17;
    QTest::newRow("ZKV-460") << "ZKV-460-110-000-110" << 36;
    QTest::newRow("not in the table") << "ZKV-999" << 0;
    QTest::newRow("case matters") << "zkv-325" << 0;
}

void TestZkvDevice::identity()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    // The given name is kept as both the device name and the visible name, even when no id is
    // found.
    TestZkv dev(name);
    QCOMPARE(int(dev.id), id);
    QCOMPARE(dev.dev_name(), name);
    QCOMPARE(dev.vis_name(), name);
    QVERIFY(!dev.inFileMode());
}

void TestZkvDevice::capabilities()
{
    TestZkv dev;
    QVERIFY(dev.can_save_config());
    QVERIFY(dev.can_load_config());
    QVERIFY(dev.can_defaults());
    QVERIFY(!dev.can_advanced_settings());
    QVERIFY(dev.can_compare_config());
    QVERIFY(dev.can_compare_to_device());
    QVERIFY(dev.can_write_cfg_to_device());
    QVERIFY(dev.can_read_cfg_from_device());
    QVERIFY(dev.can_upgrade());
    QVERIFY(dev.can_write_mfg_number());
    QVERIFY(dev.can_save_device_data());
    QVERIFY(dev.can_load_device_data());
    QCOMPARE(dev.firmware_name_filters(), QStringList{"VRT firmware (*.fw)"});
    // The link tests below expect this span to start at 1 and hold 13 bytes.
    QCOMPARE(dev.firstAddress(), uint16_t(TestZkv::spanStart));
    QCOMPARE(int(dev.spanBytes()), TestZkv::spanSize);
}

void TestZkvDevice::serialFaceTitles()
{
    TestZkv one;
    QCOMPARE(one.faceTitle(), QString("Communication"));
    QCOMPARE(one.tabs->tabText(1), QString("Communication"));
    // The second argument replaces the serial face title. Id 34 still comes from the name.
    TestZkv two("ZKV-460-100-000-100", "Communication with ZKV");
    QCOMPARE(int(two.id), 34);
    QCOMPARE(two.faceTitle(), QString("Communication with ZKV"));
    // Both keep the whole baud list.
    for (TestZkv* dev : {&one, &two}) {
        // Both titles keep all 11 rates, and the last one is 921600.
        QCOMPARE(dev->serial()->baud_rate_combo->count(), 11);
        QCOMPARE(dev->serial()->baud_rate_combo->itemText(10), QString("921600"));
    }
}

void TestZkvDevice::resetDefaults()
{
    TestZkv dev;
    QCOMPARE(pageValues(dev), QString(DefaultPage));
    setSample(dev);
    // Index 1 is refused: there is no reset and the page keeps the sample. Index 0 restores
    // DefaultPage and counts one reset.
    QVERIFY(!dev.set_fixed_config(1));
    QCOMPARE(dev.resets, 0);
    QCOMPARE(pageValues(dev), QString(SamplePage));
    QVERIFY(dev.set_fixed_config(0));
    QCOMPARE(dev.resets, 1);
    QCOMPARE(pageValues(dev), QString(DefaultPage));
}

void TestZkvDevice::everyEditReportsOneChange_data()
{
    QTest::addColumn<int>("edit");
    // One row per entry of the edits array in everyEditReportsOneChange, so the count 7 must
    // follow that array.
    for (int i = 0; i < 7; ++i)
        QTest::newRow(QByteArray::number(i)) << i;
}

void TestZkvDevice::everyEditReportsOneChange()
{
    QFETCH(int, edit);
    const Edit edits[] = {
        {"mode combo", [](TestZkv& d) { return d.mode; }, upThenDown},
        {"flag box", [](TestZkv& d) { return d.flag; }, [](QWidget* w, int) { QTest::keyClick(w, Qt::Key_Space); }},
        {"level spin", [](TestZkv& d) { return d.level; }, upThenDown},
        {"delay spin", [](TestZkv& d) { return d.delay; }, upThenDown},
        {"baud combo", [](TestZkv& d) { return d.serial()->baud_rate_combo; }, upThenDown},
        {"address spin", [](TestZkv& d) { return d.serial()->mb_address_spin; }, upThenDown},
        {"interval spin", [](TestZkv& d) { return d.serial()->mb_interval_spin; },
         [](QWidget* w, int round) {
             // selectAll followed by typing replaces the whole number, so the two rounds set 12
             // and 37, two different values.
             auto* spin = static_cast<QSpinBox*>(w);
             spin->selectAll();
             QTest::keyClicks(spin, round == 0 ? "12" : "37");
         }},
    };
    TestZkv dev;
    // The face is shown so that key clicks reach its widgets.
    dev.face->show();
    QSignalSpy modified(&dev, &KDevice::modified);
    const Edit& e = edits[edit];
    // The editor is fetched anew each round. A single edit must raise modified once, neither zero
    // nor two times.
    e.act(e.editor(dev), 0);
    QVERIFY2(modified.count() == 1, e.what);
    e.act(e.editor(dev), 1);
    QVERIFY2(modified.count() == 2, e.what);
}

void TestZkvDevice::readsTheSpanInOneRequest()
{
    TestZkv dev;
    MemProto link;
    link.memory.replace(1, TestZkv::spanSize, sampleImage());
    QCOMPARE(dev.read_cfg_from_device(&link), DevOperOk);
    // One read request from address 1 for all 13 bytes, not one request per field.
    QCOMPARE(link.spans(MemProto::ReadCfg), (QList<QPair<unsigned, int>>{{1u, 13}}));
    QCOMPARE(pageValues(dev), QString(SamplePage));
    // A plain read does not enter compare mode.
    QVERIFY(!dev.tree()->compare_mode);
}

void TestZkvDevice::failedReadLeavesThePage()
{
    TestZkv dev;
    MemProto link;
    link.memory.replace(1, TestZkv::spanSize, sampleImage());
    link.failReads = true;
    QSignalSpy modified(&dev, &KDevice::modified);
    QCOMPARE(dev.read_cfg_from_device(&link), DevOperReadFailed);
    QCOMPARE(pageValues(dev), QString(DefaultPage));
    // The failed read changed nothing and raised no signal. A null link fails the same way.
    QCOMPARE(modified.count(), 0);
    QCOMPARE(dev.read_cfg_from_device(nullptr), DevOperReadFailed);
}

void TestZkvDevice::writesTheSpanInOneRequest()
{
    TestZkv dev;
    setSample(dev);
    MemProto link;
    // The 0x5A filler shows which bytes the write touched.
    link.memory.fill(char(0x5A));
    QCOMPARE(dev.write_cfg_to_device(&link), DevOperOk);
    QCOMPARE(link.spans(MemProto::WriteCfg), (QList<QPair<unsigned, int>>{{1u, 13}}));
    QCOMPARE(link.memory.mid(1, TestZkv::spanSize).toHex(), sampleImage().toHex());
    // Nothing below or behind the span.
    QCOMPARE(link.memory.at(0), char(0x5A));
    // Addresses 0 and 14 bound the 13-byte span on either side.
    QCOMPARE(link.memory.at(14), char(0x5A));
}

void TestZkvDevice::refusedValuesLeaveErasedBytes()
{
    // An erased baud byte read from a device leaves the combo without a
    // rate: the interval has no code then, and the hook refuses it. The
    // write is refused, naming the rate, and sends nothing.
    TestZkv dev;
    MemProto link;
    QByteArray image = sampleImage();
    // Index 7 of the image lands at address 8. The 0xFF byte still reads without error, but it
    // selects no combo entry, as the next check shows.
    image[7] = char(0xFF);
    link.memory.replace(1, TestZkv::spanSize, image);
    QCOMPARE(dev.read_cfg_from_device(&link), DevOperOk);
    QCOMPARE(dev.serial()->baud_rate_combo->currentText(), QString());
    link.memory.fill(char(0x5A));
    ScriptedDialogs dialogs;
    // The write is cancelled, not failed: the refusal comes before any request, so the memory
    // stays all 0x5A.
    QCOMPARE(dev.write_cfg_to_device(&link), DevOperCancelled);
    QCOMPARE(link.count(MemProto::WriteCfg), 0);
    QCOMPARE(link.memory, QByteArray(link.memory.size(), char(0x5A)));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.at(0).title, QString("Data is incorrect"));
    // The message names the path tab › group › field and the raw byte 255.
    QVERIFY2(dialogs.messages.at(0).text.contains(":\nCommunication › UART settings › Baud rate: unknown (255)\nChoose"),
             qPrintable(dialogs.messages.at(0).text));
}

void TestZkvDevice::failedWrite()
{
    TestZkv dev;
    MemProto link;
    link.failWrites = true;
    QCOMPARE(dev.write_cfg_to_device(&link), DevOperWriteFailed);
    // The request is still sent once, and only its result fails.
    QCOMPARE(link.count(MemProto::WriteCfg), 1);
    QCOMPARE(dev.write_cfg_to_device(nullptr), DevOperWriteFailed);
    QCOMPARE(pageValues(dev), QString(DefaultPage));
}

void TestZkvDevice::compareWithDevice()
{
    TestZkv dev;
    MemProto link;
    link.memory.replace(1, TestZkv::spanSize, sampleImage());
    QSignalSpy modified(&dev, &KDevice::modified);
    // The comparison fills the compare labels from the device, while the page and the modified
    // count stay as they were.
    QCOMPARE(dev.compare_to_device(&link), DevOperOk);
    QCOMPARE(dev.cmpSources, QStringList{"Device settings"});
    QCOMPARE(link.count(MemProto::ReadCfg), 1);
    QVERIFY(dev.tree()->compare_mode);
    QCOMPARE(pageValues(dev), QString(DefaultPage));
    QCOMPARE(modified.count(), 0);
    // Mode byte 2 is shown as its item text, not as a number.
    QCOMPARE(dev.modeCmp->text(), QString("Level"));
    QCOMPARE(dev.levelCmp->text(), QString("3"));
    QCOMPARE(dev.serial()->baud_rate_cmp->text(), QString("9600"));
    // Decoded with the compared rate, not the page's 19200.
    QCOMPARE(dev.serial()->mb_interval_cmp->text(), QString("100 bytes"));
    QVERIFY(!dev.serial()->cmp_dest->isHidden());
    // After leave(true), compare mode is off.
    dev.leave(true);
    QVERIFY(!dev.tree()->compare_mode);
}

void TestZkvDevice::failedCompareWithDevice()
{
    TestZkv dev;
    MemProto link;
    link.failReads = true;
    QCOMPARE(dev.compare_to_device(&link), DevOperReadFailed);
    // A failed read records no source, enters no compare mode and keeps the compare column hidden.
    QVERIFY(dev.cmpSources.isEmpty());
    QVERIFY(!dev.tree()->compare_mode);
    QVERIFY(dev.serial()->cmp_dest->isHidden());
}

void TestZkvDevice::filesHoldTheIntervalInBytes()
{
    TestZkv dev;
    setSample(dev);
    // hookFileModes records whether file mode was on at each hook call. It is cleared so that only
    // this write's calls count.
    dev.hookFileModes.clear();
    QByteArray text;
    QCOMPARE(dev.write_config(&text), DevOperOk);
    QVERIFY(!dev.inFileMode());
    QVERIFY(!dev.hookFileModes.isEmpty());
    // Every recorded call ran in file mode, and inFileMode is false again afterwards.
    QVERIFY(!dev.hookFileModes.contains(false));
    // Delay 12.5 is stored as 125, and combos as indexes (baud 3, not 9600). The interval stays
    // 100 byte times, independent of the rate.
    QCOMPARE(text, QByteArray("[Device]\r\nid = 9\r\nname = ZKV-314-100-420-222-211\r\n\r\n"
                              "[I/O]\r\nMode = 2\r\nFlag = 0\r\nLevel = 3\r\nDelay = 125\r\n\r\n"
                              "[Serial]\r\nAddress = 17\r\nBaud rate = 3\r\nParity = 1\r\nStop bit index = 1\r\n"
                              "Interframe interval = 100\r\n\r\n"));

    TestZkv other;
    // With true the page stays at its defaults. With false the file's values are loaded.
    QCOMPARE(other.read_config(text, true), DevOperOk);
    QCOMPARE(pageValues(other), QString(DefaultPage));
    other.hookFileModes.clear();
    QCOMPARE(other.read_config(text, false), DevOperOk);
    QVERIFY(!other.inFileMode());
    QVERIFY(!other.hookFileModes.contains(false));
    QCOMPARE(pageValues(other), QString(SamplePage));

    // Another model's file.
    TestZkv z325("ZKV-325");
    // A file written by id 9 is refused by the ZKV-325 (id 17), and its page and file mode are
    // left untouched.
    QCOMPARE(z325.read_config(text, false), DevOperIncompatibleConfig);
    QVERIFY(!z325.inFileMode());
    QCOMPARE(pageValues(z325), QString(DefaultPage));
}

void TestZkvDevice::compareWithFile()
{
    TestZkv dev;
    setSample(dev);
    QByteArray text;
    QCOMPARE(dev.write_config(&text), DevOperOk);
    QTemporaryDir dir;
    QFile file(dir.filePath("saved.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    TestZkv other;
    QVERIFY(file.open(QIODevice::ReadOnly));
    other.hookFileModes.clear();
    QCOMPARE(other.compare_to_file(file), DevOperOk);
    file.close();
    QVERIFY(!other.inFileMode());
    QVERIFY(!other.hookFileModes.contains(false));
    // The source is the file name without its directory.
    QCOMPARE(other.cmpSources, QStringList{"saved.cfg"});
    QVERIFY(other.tree()->compare_mode);
    // The interval is shown in bytes and the delay again as 12.5, while the page itself stays at
    // DefaultPage.
    QCOMPARE(other.serial()->mb_interval_cmp->text(), QString("100 bytes"));
    QCOMPARE(other.delayCmp->text(), QString("12.5"));
    QCOMPARE(pageValues(other), QString(DefaultPage));

    TestZkv z325("ZKV-325");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(z325.compare_to_file(file), DevOperIncompatibleConfig);
    // The refused comparison records no source and leaves compare mode off.
    QVERIFY(z325.cmpSources.isEmpty());
    QVERIFY(!z325.tree()->compare_mode);
    QVERIFY(!z325.inFileMode());
}

void TestZkvDevice::manufacturingNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("linkFails");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("written"); // -1: nothing reaches the link

    // Leading blanks and a plus sign are skipped, and parsing stops at the first non-digit. Text
    // without digits writes 0. Nine digits, negatives and numbers past 32 or 64 bits return 2 and
    // send nothing, as does a refusing link.
    QTest::newRow("leading zeros") << QByteArray("00123456") << false << 0 << 123456;
    QTest::newRow("blanks and a sign") << QByteArray("  +42") << false << 0 << 42;
    QTest::newRow("stops at a non-digit") << QByteArray("12a") << false << 0 << 12;
    QTest::newRow("no digits") << QByteArray("abc") << false << 0 << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0 << 0;
    QTest::newRow("eight digits") << QByteArray("99999999") << false << 0 << 99999999;
    QTest::newRow("nine digits") << QByteArray("100000000") << false << 2 << -1;
    QTest::newRow("negative") << QByteArray("-1") << false << 2 << -1;
    QTest::newRow("beyond 32 bits") << QByteArray("4294967297") << false << 2 << -1;
    QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999999") << false << 2 << -1;
    QTest::newRow("link refuses") << QByteArray("123") << true << 2 << -1;
}

void TestZkvDevice::manufacturingNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, linkFails);
    QFETCH(int, result);
    QFETCH(int, written);
    TestZkv dev;
    MemProto link;
    link.failWrites = linkFails;
    QCOMPARE(int(dev.write_mfg_number(&link, text.constData())), result);
    // numbers holds each value that reached the link: one on success, none otherwise.
    QCOMPARE(link.numbers, written < 0 ? QList<unsigned>() : QList<unsigned>{unsigned(written)});
}

void TestZkvDevice::throughTheUsbLink()
{
    // Simulated device with id 9. After a successful plug, attached returns the link's quorl.
    SimZkv sim;
    sim.setDeviceId(9);
    SimUsbLink link;
    QVERIFY(link.plug(sim));
    QCOMPARE(link.attached(), &link.quorl);
    // Cleared so that only the reports of the coming write are counted.
    sim.clearReceived();

    TestZkv dev;
    setSample(dev);
    QCOMPARE(dev.write_cfg_to_device(&link.quorl), DevOperOk);
    // sync waits until the simulator has served every report written to it.
    QVERIFY(sim.sync());
    QCOMPARE(sim.memory(1, TestZkv::spanSize).toHex(), sampleImage().toHex());
    // One byte a report, from address 1 on.
    const QList<QByteArray> reports = sim.received();
    QCOMPARE(reports.size(), TestZkv::spanSize);
    // Each report has the command byte 02, then the address in two bytes, then the data. So the
    // first report is 0001 with data 02, the image's first byte, and the last is 000d (13) with
    // data 01, its last byte.
    QCOMPARE(reports.first().left(4).toHex(), QByteArray("02000102"));
    QCOMPARE(reports.last().left(4).toHex(), QByteArray("02000d01"));

    TestZkv fresh;
    QCOMPARE(fresh.read_cfg_from_device(&link.quorl), DevOperOk);
    QCOMPARE(pageValues(fresh), QString(SamplePage));
    // A comparison through the USB link decodes the interval as the memory link does.
    QCOMPARE(fresh.compare_to_device(&link.quorl), DevOperOk);
    QCOMPARE(fresh.serial()->mb_interval_cmp->text(), QString("100 bytes"));

    // A device that stops answering in the middle of the span.
    sim.setFault(SimHidDevice::Fault::Silence, 5);
    // A short read timeout makes the unanswered reads end soon.
    link.usb.setReadTimeout(50);
    TestZkv third;
    QCOMPARE(third.read_cfg_from_device(&link.quorl), DevOperReadFailed);
    // The partial read leaves the page at its defaults.
    QCOMPARE(pageValues(third), QString(DefaultPage));
}

// QTEST_MAIN supplies main, with the application object the widgets need.
QTEST_MAIN(TestZkvDevice)
#include "test_zkv_device.moc"
