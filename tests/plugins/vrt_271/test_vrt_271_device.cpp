// The VRT-271 device model: its default image and files, the round trips
// through a memory protocol and the file protocol, the bit fields of bytes
// 340/341, the settings that follow the firmware version, the resistance
// range rebuilt from the stored linearization, and its names and policies.
#include "kcommon.h"
#include "kfileproto.h"
#include "kfirmware.h"
#include "kparamdescr.h"
#include "kserviceini.h"
#include "ktools_form.h"
#include "kunheld.h"
#include "kvrtx7xproxy.h"
#include "scripteddialogs.h"
#include "vrt_271_models.h"
#include "vrt_x7x_image.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

using namespace vrt271test;
using x7xtest::f32;
using x7xtest::fileText;
using x7xtest::setClass;
using x7xtest::setSensor;
using x7xtest::u8;

namespace {

// The configuration image spans bytes 300 to 1023: 724 bytes, written as 11 blocks of 64 and one
// of 20.
constexpr int imageBase = 300;
constexpr int imageSize = 724;
constexpr int memorySize = Models::memorySize;

void putF32(QByteArray& mem, int address, float f)
{
    // Writes in host byte order, the order f32() reads back.
    std::memcpy(mem.data() + address, &f, 4);
}

bool crcGood(const QByteArray& mem)
{
    return imageCrcGood(mem, imageBase, imageSize);
}

void mendCrc(QByteArray& mem)
{
    // Must run after any byte of a patched image changes; otherwise the read reports
    // DevOperBadChecksum, as damagedImage shows.
    mendImageCrc(mem, imageBase, imageSize);
}

QByteArray written(KVRT271Device& dev, QList<MemProto::Request>* writes = nullptr)
{
    // Gives the image dev writes into a memory of the model's size; writes, when given, collects
    // each block request.
    return x7xtest::written(dev, memorySize, writes);
}

// Non-default settings on every channel of a model.
void editEverything(KVRT271Device& dev)
{
    // Values that depend on the channel (5 + c, 7 + c, 120 + c) make the two channels differ, so a
    // round trip that swapped the channels would show it.
    for (int c = 0; c < dev.channelCount; ++c) {
        Ui::KVRTx7x* f = form(dev, c);
        f->freq_combo->setCurrentIndex(5 + c);
        f->filter_combo->setCurrentIndex(2);
        f->glitch_combo->setCurrentIndex(1);
        f->glitch_duration_spin->setValue(7 + c);
        // Channel 1 gets 20..4 mA (index 1) and channel 2 gets 4..20 mA (index 0).
        f->out_combo->setCurrentIndex(1 - c % 2);
        f->t_max_spin->setValue(120 + c);
        f->t_min_spin->setValue(-20 - c);
        // Connection index 0 on channel 1 and index 2 on channel 2.
        f->conn_combo->setCurrentIndex(2 * c);
    }
    if (dev.channelCount == 2) {
        if (!dev.trOnly) {
            // Channel 1 a type K thermocouple compensated by channel 2's
            // thermoresistance, which acts "Discrete" for it.
            setSensor(dev, 0, 1, "K");
            form(dev, 0)->t_max_spin->setValue(800);
            form(dev, 0)->t_min_spin->setValue(0);
            // Index 2 is Other channel. It has to be set before channel 2's output action, which
            // the policy resets otherwise.
            form(dev, 0)->tc_comp_combo->setCurrentIndex(2);
            form(dev, 1)->output_action_combo->setCurrentIndex(1);
        } else {
            setSensor(dev, 1, 1, nullptr); // R lin
            form(dev, 1)->r_max_spin->setValue(200);
            form(dev, 1)->r_min_spin->setValue(20);
        }
    }
}

} // namespace

class TestVrt271Device : public QObject
{
    Q_OBJECT
private slots:
    // A fresh ScriptedDialogs for each test, so the message count a test checks starts at zero and
    // no answer carries over.
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup() { dialogs.reset(); }

    void defaultImage_data();
    void defaultImage();
    void defaultFiles();
    void roundTrips_data();
    void roundTrips();
    void damagedImage();
    void bitFields_data();
    void bitFields();
    void firmwareGating_data();
    void firmwareGating();
    void bootLoaderChangesNothing();
    void olderFirmwareHidesOutputAction();
    void otherChannelKeptOnOlderFirmware();
    void oneChannelCallsDoNothing();
    void rLinRebuilt_data();
    void rLinRebuilt();
    void rLinRebuiltOnCompare();
    void rLinKeptWithoutOneSegment();
    void wholeLimit_data();
    void wholeLimit();
    void linearizationData();
    void outOfRangeIndexLoadsNothing();
    void firmwareIds();
    void firmwareUpgrade_data();
    void firmwareUpgrade();
    void policyByDeviceId();
    void namesAndPictures_data();
    void namesAndPictures();
    void defaults();
    void fileProto();
    void heldOrMarked_data();
    void heldOrMarked();
    void wireResistanceOfAFile_data();
    void wireResistanceOfAFile();
    void compareWithFile();
    void inputCodes_data();
    void inputCodes();
    void hiddenRangeClearedByARead();
    void markedComboShowsNoItem_data();
    void markedComboShowsNoItem();
    void decimalBoxesCompareAsShown_data();
    void decimalBoxesCompareAsShown();
    void markedSourcesCompareMarked_data();
    void markedSourcesCompareMarked();
    void calculatorBoxOfTwoChannels();

private:
    std::unique_ptr<ScriptedDialogs> dialogs;
};

void TestVrt271Device::defaultImage_data()
{
    QTest::addColumn<int>("row");
    // One data row per model in the table, named by its suffix.
    for (int row = 0; row < attr271Qnty; ++row)
        QTest::newRow(attr271[row].suffix) << row;
}

void TestVrt271Device::defaultImage()
{
    QFETCH(int, row);
    const devattr_t& a = attr271[row];
    auto dev = make(row);
    QList<MemProto::Request> writes;
    const QByteArray mem = written(*dev, &writes);
    QCOMPARE(mem.size(), memorySize);
    // 12 blocks of 64 bytes from 300, the last of 20 at 1004.
    QCOMPARE(writes.size(), 12);
    // Block i starts at 300 + 64 × i; block 11, at 1004, holds the last 20 bytes up to 1023.
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(int(writes.at(i).address), 300 + 64 * i);
        QCOMPARE(writes.at(i).size, i < 11 ? 64 : 20);
    }
    QVERIFY(crcGood(mem));
    // The write leaves every byte below the image erased (0xFF).
    for (int address = 0; address < imageBase; ++address)
        QCOMPARE(u8(mem, address), 0xFF);

    // Both channel slots are checked on every model. has says whether the model has the channel;
    // the bytes of a missing channel are expected to stay erased.
    for (int c = 0; c < 2; ++c) {
        const bool has = c < a.inputs;
        const x7xtest::ChannelBytes ch{mem, has};
        ch.word(300 + 2 * c, 1); // Pt 385
        ch.byte(304 + c, 1);     // 100 Ohm
        // Channel 1's value sits at 306 but channel 2's at 320, not two bytes further on.
        ch.word(c == 0 ? 306 : 320, 140);
        ch.word(308 + 2 * c, 150);
        ch.word(312 + 2 * c, -50);
        ch.byte(316 + c, 1); // three wires
        ch.byte(318 + c, 1); // 157 Ohm needs the 240 Ohm range
        ch.byte(322 + c, 0);
        ch.word(324 + 2 * c, 150);
        ch.byte(328 + c, 0);
        ch.word(330 + 2 * c, 53);
        ch.byte(334 + c, 5);
        ch.byte(336 + c, 0); // the calculator shows 0.01 % as 0.0
        ch.byte(338 + c, 3);
        ch.byte(340 + c, 0x00);
        ch.word(342 + 2 * c, 3);
        ch.byte(346 + c, 1);
        ch.word(348 + 2 * c, 3);
        ch.real(352 + 4 * c, 0.467f);
        ch.real(360 + 4 * c, 0.0146f);
        ch.word(1018 + 2 * c, -140);
        // The family's linearization: a segment count and the tables.
        if (has)
            QVERIFY(u8(mem, 368 + c) >= 1 && u8(mem, 368 + c) <= 27);
        else
            QCOMPARE(u8(mem, 368 + c), 0xFF);
        // Three tables of 216 bytes each, room for 27 four-byte values per channel, the largest
        // segment count allowed above. Channel 2's first value sits 4 bytes after channel 1's.
        for (int table : {370, 586, 802})
            QCOMPARE(mem.mid(table + 4 * c, 4) == QByteArray(4, char(0xFF)), !has);
    }
    // The Pt 100 from -50 to 150 degC in 4..20 mA: the first segment gives
    // 4 mA at 80.31 Ohm (-50 degC) and the current rises.
    QVERIFY(qAbs(f32(mem, 586) * 80.31f + f32(mem, 802) - 4.0f) < 0.01f);
    // 586 holds the segment slopes and 802 the offsets. slope × 80.31 + offset must give 4 mA, and
    // a positive slope means the current rises with resistance.
    QVERIFY(f32(mem, 586) > 0);
}

void TestVrt271Device::defaultFiles()
{
    // The files hold raw stored numbers. Wire R 53.5 is (0.53 + 0.005) × 100 from the 0.53 Ohm
    // box, and Cold junction temp 150 corresponds to the 15.0 the box shows.
    const QByteArray channel =
        "Sensor id = 1\r\n"
        "Sensor R = 1\r\n"
        "Temperature max = 150\r\n"
        "Temperature min = -50\r\n"
        "Voltage max = 140\r\n"
        "Voltage min = -140\r\n"
        "Resistance max = 235\r\n"
        "Resistance min = 5\r\n"
        "Cold junction comp = 0\r\n"
        "Cold junction temp = 150\r\n"
        "Input connection = 1\r\n"
        "Wire comp = 0\r\n"
        "Wire R = 53.5\r\n"
        "Splitting = 0\r\n"
        "Output direction = 0\r\n"
        "Poll frequency = 3\r\n"
        "Output action = 0\r\n"
        "Filter algorithm = 1\r\n"
        "Filter window = 3\r\n"
        "Filter alpha = 0.467\r\n"
        "Filter beta = 0.0146\r\n"
        "Glitch detection = 0\r\n"
        "Glitch size = 3\r\n"
        "Ref point count = 5\r\n"
        "Ref table offset = 0\r\n"
        "\r\n";
    auto one = make("-271-101");
    // Device id 50 for the 101 and 53 for the 211. The channel sections follow in order, each
    // ending in a blank line.
    const QByteArray expectOne = "[Device]\r\nid = 50\r\nname = " + one->vis_name().toUtf8() + "\r\n\r\n[Channel 1]\r\n"
                                 + channel;
    QCOMPARE(fileText(*one), expectOne);

    auto two = make("-271-211");
    const QByteArray expectTwo = "[Device]\r\nid = 53\r\nname = " + two->vis_name().toUtf8()
                                 + "\r\n\r\n[Channel 1]\r\n" + channel + "[Channel 2]\r\n" + channel;
    QCOMPARE(fileText(*two), expectTwo);
}

void TestVrt271Device::roundTrips_data()
{
    QTest::addColumn<QString>("suffix");
    for (int row = 0; row < attr271Qnty; ++row)
        QTest::newRow(attr271[row].suffix) << QString(attr271[row].suffix);
}

void TestVrt271Device::roundTrips()
{
    QFETCH(QString, suffix);
    const QByteArray name = suffix.toUtf8();
    auto dev = make(name.constData());
    // Non-default values everywhere, so a round trip that drops a setting back to its default is
    // caught.
    editEverything(*dev);

    // Device image: read into a fresh page, written again byte for byte.
    MemProto mem(memorySize);
    std::unique_ptr<KVRT271Device> read;
    x7xtest::readIntoFreshPage<Models>(name.constData(), *dev, mem, read);
    // A failed check inside the helper returns only from the helper, so this stops the test before
    // read is used.
    if (QTest::currentTestFailed())
        return;
    for (int c = 0; c < dev->channelCount; ++c) {
        QCOMPARE(form(*read, c)->out_combo->currentIndex(), form(*dev, c)->out_combo->currentIndex());
        QCOMPARE(form(*read, c)->sensorCharCombo->currentText(), form(*dev, c)->sensorCharCombo->currentText());
        QCOMPARE(form(*read, c)->conn_combo->currentIndex(), form(*dev, c)->conn_combo->currentIndex());
        QCOMPARE(form(*read, c)->output_action_combo->currentIndex(),
                 form(*dev, c)->output_action_combo->currentIndex());
        QCOMPARE(form(*read, c)->tc_comp_combo->currentIndex(), form(*dev, c)->tc_comp_combo->currentIndex());
    }
    QCOMPARE(read->compare_to_device(&mem), DevOperOk);
    for (int c = 0; c < dev->channelCount; ++c)
        QVERIFY(form(*read, c)->t_max_h->isHidden());
    read->leave(true);

    // Configuration file: opened into a fresh page, saved and written
    // alike; another model's file is refused and changes nothing.
    x7xtest::openIntoFreshPage<Models>(name.constData(), *dev, suffix == "-271-101" ? "-271-111" : "-271-101");
}

void TestVrt271Device::damagedImage()
{
    auto dev = make("-271-201");
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    // Every setting decodes, but the CRC does not match.
    mem.memory[348] = char(9);
    // The changed byte is inside the image, but the CRC was not mended.
    auto read = make("-271-201");
    QCOMPARE(read->read_cfg_from_device(&mem), DevOperBadChecksum);
    // The read still fills the page: channel 1's averaging window shows its 3.
    QCOMPARE(form(*read, 0)->avg_window_spin->value(), 3);
    QCOMPARE(read->compare_to_device(&mem), DevOperBadChecksum);
    // A short device fails the read.
    MemProto small(600);
    // 600 bytes end before the image's last byte, 1023, so the read fails.
    QCOMPARE(read->read_cfg_from_device(&small), DevOperReadFailed);
}

void TestVrt271Device::bitFields_data()
{
    QTest::addColumn<int>("glitch");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("splitting");
    QTest::addColumn<int>("byte");
    // Byte 340 packs channel 1's flags: glitch 0x01, 20..4 mA direction 0x10, output action in
    // 0x60 (Discrete 0x20, Idle 0x40) and splitting 0x80. For example, 0x91 = 0x80 + 0x10 + 0x01.
    QTest::newRow("all off") << 0 << 0 << 0 << 0 << 0x00;
    QTest::newRow("glitch, 20..4 mA, splitting") << 1 << 1 << 0 << 1 << 0x91;
    QTest::newRow("idle alone") << 0 << 0 << 2 << 0 << 0x40;
    QTest::newRow("discrete, 20..4 mA") << 0 << 1 << 1 << 0 << 0x30;
}

void TestVrt271Device::bitFields()
{
    QFETCH(int, glitch);
    QFETCH(int, direction);
    QFETCH(int, action);
    QFETCH(int, splitting);
    QFETCH(int, byte);
    auto dev = make("-271-201");
    Ui::KVRTx7x* f = form(*dev, 0);
    // The output action is the channel's that compensates the other
    // channel's thermocouple; the model's policy resets it otherwise.
    form(*dev, 1)->sensorTypeCombo->setCurrentIndex(1);
    // Channel 2 is a thermocouple (item 1) compensated by the other channel (item 2), which lets
    // channel 1 keep the action set below.
    form(*dev, 1)->tc_comp_combo->setCurrentIndex(2);
    f->glitch_combo->setCurrentIndex(glitch);
    f->out_combo->setCurrentIndex(direction);
    f->output_action_combo->setCurrentIndex(action);
    f->splitting_combo->setCurrentIndex(splitting);
    const QByteArray mem = written(*dev);
    QCOMPARE(u8(mem, 340), byte);
    // Channel 2's flags are all off, since only channel 1's combos changed.
    QCOMPARE(u8(mem, 341), 0x00);

    MemProto proto(memorySize);
    proto.memory = mem;
    auto read = make("-271-201");
    QCOMPARE(read->read_cfg_from_device(&proto), DevOperOk);
    QCOMPARE(form(*read, 0)->glitch_combo->currentIndex(), glitch);
    QCOMPARE(form(*read, 0)->out_combo->currentIndex(), direction);
    QCOMPARE(form(*read, 0)->output_action_combo->currentIndex(), action);
    QCOMPARE(form(*read, 0)->splitting_combo->currentIndex(), splitting);
}

void TestVrt271Device::firmwareGating_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<bool>("splitting");
    QTest::addColumn<bool>("outputAction");
    // Splitting needs firmware 1.4.5 or later and the output action 1.4.6 or later. The no-device
    // row, 255.255.255, allows both.
    QTest::newRow("1.4.3") << 1 << 4 << 3 << false << false;
    QTest::newRow("1.4.4") << 1 << 4 << 4 << false << false;
    QTest::newRow("1.4.5") << 1 << 4 << 5 << true << false;
    QTest::newRow("1.4.6") << 1 << 4 << 6 << true << true;
    QTest::newRow("1.5.0") << 1 << 5 << 0 << true << true;
    QTest::newRow("2.0.0") << 2 << 0 << 0 << true << true;
    QTest::newRow("0.9.9") << 0 << 9 << 9 << false << false;
    QTest::newRow("no device") << 255 << 255 << 255 << true << true;
}

void TestVrt271Device::firmwareGating()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(bool, splitting);
    QFETCH(bool, outputAction);
    auto dev = make("-271-201");
    // Shown so that isVisible() reflects the row's real state.
    dev->face->show();
    // The advanced view shows the output action row when the policy asks.
    dev->toggle_advanced();
    dev->assign_version(KVersion(uint8_t(major), uint8_t(minor), uint8_t(patch)), DevSoftFirmware);
    // Asks to show channel 2's row; only firmware with the output action honours the request.
    dev->showOutputActionCombo(1, true);
    QCOMPARE(dev->isOutputActionAvailable(), outputAction);
    for (int c = 0; c < 2; ++c) {
        Ui::KVRTx7x* f = form(*dev, c);
        // Tab 0 is the calculator, so channel c is on tab c + 1, and isVisible needs that tab on
        // top.
        dev->tabs->setCurrentIndex(1 + c);
        QCOMPARE(f->splitting_combo->isVisible(), splitting);
        // The third compensation item, Other channel, comes with the output action.
        QCOMPARE(f->tc_comp_combo->count(), outputAction ? 3 : 2);
        // Channel 1's row was never asked for.
        QCOMPARE(f->output_action_combo->isVisible(), outputAction && c == 1);
    }
    // The normal view never shows it.
    dev->toggle_advanced();
    QVERIFY(!form(*dev, 1)->output_action_combo->isVisible());
}

void TestVrt271Device::bootLoaderChangesNothing()
{
    auto dev = make("-271-201");
    dev->face->show();
    dev->tabs->setCurrentIndex(1);
    dev->assign_version(KVersion(2, 0, 0), DevSoftFirmware);
    // A boot loader version leaves the gating that firmware 2.0.0 set.
    dev->assign_version(KVersion(1, 0, 0), DevSoftBootLoader);
    QVERIFY(dev->isOutputActionAvailable());
    QVERIFY(form(*dev, 0)->splitting_combo->isVisible());
    QCOMPARE(form(*dev, 0)->tc_comp_combo->count(), 3);
}

void TestVrt271Device::olderFirmwareHidesOutputAction()
{
    // A row shown for new firmware goes when an older device attaches.
    auto dev = make("-271-201");
    dev->face->show();
    dev->toggle_advanced();
    dev->tabs->setCurrentIndex(2);
    dev->showOutputActionCombo(1, true);
    QVERIFY(form(*dev, 1)->output_action_combo->isVisible());
    // 1.4.5 lacks the output action, so attaching it hides the row that is already shown.
    dev->assign_version(KVersion(1, 4, 5), DevSoftFirmware);
    QVERIFY(!form(*dev, 1)->output_action_combo->isVisible());
    // Hiding works whatever the firmware.
    dev->assign_version(KVersion(2, 0, 0), DevSoftFirmware);
    dev->showOutputActionCombo(1, true);
    QVERIFY(form(*dev, 1)->output_action_combo->isVisible());
    dev->showOutputActionCombo(1, false);
    QVERIFY(!form(*dev, 1)->output_action_combo->isVisible());
}

void TestVrt271Device::otherChannelKeptOnOlderFirmware()
{
    auto dev = make("-271-201");
    // Channel 1 is a type K thermocouple (item 1), so its compensation combo offers Other channel.
    setSensor(*dev, 0, 1, "K");
    QComboBox* comp = form(*dev, 0)->tc_comp_combo;
    QComboBox* other = form(*dev, 1)->tc_comp_combo;
    // Manual first, then Other channel.
    comp->setCurrentIndex(1);
    comp->setCurrentIndex(2);
    QCOMPARE(comp->currentIndex(), 2);
    // Older firmware offers it to no combo anew; the one on it keeps it.
    dev->assign_version(KVersion(1, 4, 4), DevSoftFirmware);
    // Channel 2's combo loses the item, while channel 1's keeps it as long as it is selected.
    QCOMPARE(other->count(), 2);
    QCOMPARE(comp->count(), 3);
    QCOMPARE(comp->currentIndex(), 2);
    // Left, it is gone.
    comp->setCurrentIndex(1);
    // Leaving the item drops it, and Manual stays selected.
    QCOMPARE(comp->count(), 2);
    QCOMPARE(comp->currentIndex(), 1);
    // "Manual" stays "Manual".
    dev->assign_version(KVersion(2, 0, 0), DevSoftFirmware);
    QCOMPARE(comp->count(), 3);
    dev->assign_version(KVersion(1, 4, 4), DevSoftFirmware);
    // After the item comes back and goes again, index 1 is still Manual.
    QCOMPARE(comp->currentIndex(), 1);
}

void TestVrt271Device::oneChannelCallsDoNothing()
{
    auto dev = make("-271-101");
    dev->face->show();
    dev->toggle_advanced();
    // Channel index 1 does not exist on a 101, so these calls must not touch any form.
    dev->enableShowSplitting(0, true);
    dev->enableShowSplitting(1, true);
    dev->showOutputActionCombo(1, true);
    // The input selector stays hidden on a one-channel model.
    QVERIFY(form(*dev, 0)->inputCombo->isHidden());
    QVERIFY(!form(*dev, 0)->splitting_combo->isVisible());
    QVERIFY(!form(*dev, 0)->output_action_combo->isVisible());
    // A single channel offers no Other channel item.
    QCOMPARE(form(*dev, 0)->tc_comp_combo->count(), 2);
    // Channel 0 itself may show its output action row.
    dev->showOutputActionCombo(0, true);
    QVERIFY(form(*dev, 0)->output_action_combo->isVisible());
}

void TestVrt271Device::rLinRebuilt_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<float>("rAt4");
    QTest::addColumn<float>("rAt20");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // The limits are rebuilt from the linearization: 5..235 in either direction. A half is dropped
    // (20.5 to 20, 134.5 to 134) and anything above a half rounds up (20.51 to 21).
    QTest::newRow("5..235 Ohm, 4..20 mA") << 0 << 5.0f << 235.0f << 5 << 235;
    QTest::newRow("5..235 Ohm, 20..4 mA") << 1 << 235.0f << 5.0f << 5 << 235;
    QTest::newRow("half is dropped") << 0 << 20.5f << 134.5f << 20 << 134;
    QTest::newRow("above half rounds up") << 0 << 20.51f << 134.51f << 21 << 135;
}

void TestVrt271Device::rLinRebuilt()
{
    QFETCH(int, direction);
    QFETCH(float, rAt4);
    QFETCH(float, rAt20);
    QFETCH(int, low);
    QFETCH(int, high);
    auto dev = make("-271-111");
    setSensor(*dev, 0, 1, nullptr);
    // Item 1 of a 111 is the R lin sensor.
    QCOMPARE(dev->channelSensor[0].data.id, sidRLin);
    form(*dev, 0)->out_combo->setCurrentIndex(direction);
    QByteArray mem = written(*dev);
    QVERIFY(!mem.isEmpty());
    // One segment, the case where the range is rebuilt from the table.
    QCOMPARE(u8(mem, 368), 1);
    // A one-segment table through the two given points.
    const double k = 16.0 / (double(rAt20) - double(rAt4));
    // For 5..235 at 4..20 mA: k = 16 / 230, about 0.0696, and b = 4 − 0.0696 × 5, about 3.652. At
    // 20..4 mA, k is negative and the range is still 5..235.
    const double b = 4.0 - k * double(rAt4);
    putF32(mem, 586, float(k));
    putF32(mem, 802, float(b));
    mendCrc(mem);
    MemProto proto(memorySize);
    proto.memory = mem;
    auto read = make("-271-111");
    QCOMPARE(read->read_cfg_from_device(&proto), DevOperOk);
    QCOMPARE(read->channelSensor[0].data.id, sidRLin);
    // The page's range comes from the two points, not from the boxes' defaults.
    QCOMPARE(int(form(*read, 0)->r_min_spin->value()), low);
    QCOMPARE(int(form(*read, 0)->r_max_spin->value()), high);
}

void TestVrt271Device::rLinRebuiltOnCompare()
{
    auto dev = make("-271-101");
    // Type 3 is the resistance input, the same class number inputCodes uses.
    setSensor(*dev, 0, 3, nullptr);
    form(*dev, 0)->r_max_spin->setValue(200);
    form(*dev, 0)->r_min_spin->setValue(30);
    MemProto proto(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&proto), DevOperOk);
    form(*dev, 0)->r_max_spin->setValue(210);
    // The page now differs from the device: 210 typed against 200 stored.
    QCOMPARE(dev->compare_to_device(&proto), DevOperOk);
    // The compare cells show the range rebuilt from the stored table, with the box's unit suffix.
    QCOMPARE(form(*dev, 0)->r_max_cmp->text(), QString("200") + form(*dev, 0)->r_max_spin->suffix());
    QCOMPARE(form(*dev, 0)->r_min_cmp->text(), QString("30") + form(*dev, 0)->r_min_spin->suffix());
    // The page keeps what the user typed.
    QCOMPARE(int(form(*dev, 0)->r_max_spin->value()), 210);
    dev->leave(true);
}

void TestVrt271Device::rLinKeptWithoutOneSegment()
{
    auto dev = make("-271-101");
    setSensor(*dev, 0, 3, nullptr);
    form(*dev, 0)->r_max_spin->setValue(200);
    QByteArray mem = written(*dev);
    // Never linearized (0xFF reads as -1), or a flat table: limits as decoded.
    for (int count : {0xFF, 2}) {
        // A patched copy of the same image for each segment count.
        QByteArray patched = mem;
        // 0xFF (never linearized) and 2 segments both fall outside the one-segment rebuild.
        patched[368] = char(count);
        mendCrc(patched);
        MemProto proto(memorySize);
        proto.memory = patched;
        auto read = make("-271-101");
        setSensor(*read, 0, 3, nullptr);
        QCOMPARE(read->read_cfg_from_device(&proto), DevOperOk);
        // Nothing is rebuilt, so the read page keeps its own 235, not the 200 the source typed.
        QCOMPARE(int(form(*read, 0)->r_max_spin->value()), 235);
    }
    QByteArray flat = mem;
    // A zero slope cannot be turned back into two resistances, so again nothing is rebuilt.
    putF32(flat, 586, 0.0f);
    mendCrc(flat);
    MemProto proto(memorySize);
    proto.memory = flat;
    auto read = make("-271-101");
    QCOMPARE(read->read_cfg_from_device(&proto), DevOperOk);
    QCOMPARE(int(form(*read, 0)->r_max_spin->value()), 235);
}

void TestVrt271Device::wholeLimit_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("whole");
    // Above zero a half is dropped and more than a half rounds up; below zero, -0.6 gives 0 and
    // -1.7 gives -1.
    QTest::newRow("134.5") << 134.5f << 134;
    QTest::newRow("134.51") << 134.51f << 135;
    QTest::newRow("134.49") << 134.49f << 134;
    QTest::newRow("5") << 5.0f << 5;
    QTest::newRow("-0.6") << -0.6f << 0;
    QTest::newRow("-1.7") << -1.7f << -1;
}

void TestVrt271Device::wholeLimit()
{
    QFETCH(float, value);
    QFETCH(int, whole);
    QCOMPARE(KVRT271Device::wholeLimit(value), whole);
}

void TestVrt271Device::linearizationData()
{
    auto dev = make("-271-201");
    float inLow = 0, inHigh = 0, outLow = 0, outHigh = 0, span = 0;
    // Channel 1's defaults: -50..150 degC mapped onto 4..20 mA, a span of 16.
    QVERIFY(dev->getLinearizationData(0, inLow, inHigh, outLow, outHigh, span));
    QCOMPARE(inLow, -50.0f);
    QCOMPARE(inHigh, 150.0f);
    QCOMPARE(outLow, 4.0f);
    QCOMPARE(outHigh, 20.0f);
    QCOMPARE(span, 16.0f);
    form(*dev, 1)->out_combo->setCurrentIndex(1);
    // At 20..4 mA the output ends swap, but the span stays 16.
    QVERIFY(dev->getLinearizationData(1, inLow, inHigh, outLow, outHigh, span));
    QCOMPARE(outLow, 20.0f);
    QCOMPARE(outHigh, 4.0f);
    QCOMPARE(span, 16.0f);
    // No output kind selected: no linearization, and the write says so.
    form(*dev, 1)->out_combo->setCurrentIndex(-1);
    // With no output kind picked, the data is not available.
    QVERIFY(!dev->getLinearizationData(1, inLow, inHigh, outLow, outHigh, span));
    // The gain step asks first; going on, the linearization refuses.
    dialogs->answers = {QMessageBox::Yes};
    // Yes answers the gain step's question; the linearization then refuses, so nothing is written.
    MemProto proto(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&proto), DevOperCancelled);
    QCOMPARE(proto.count(MemProto::WriteCfg), 0);
    QVERIFY(!dialogs->messages.isEmpty());
    // The message numbers channels from 1, so channel index 1 appears as channel 2.
    QCOMPARE(dialogs->messages.last().text,
             QCoreApplication::translate("KAnIODevice",
                                         "Unable to linearize. Change upper or lower limit of the channel %1.")
                 .arg(2));
}

void TestVrt271Device::outOfRangeIndexLoadsNothing()
{
    // A resistance input's connection code 3 has no connection item.
    auto dev = make("-271-111");
    setSensor(*dev, 0, 1, nullptr);
    form(*dev, 0)->conn_combo->setCurrentIndex(2);
    QByteArray mem = written(*dev);
    // Byte 316 holds channel 1's input code; for a resistance input it is the connection index,
    // here 2.
    QCOMPARE(u8(mem, 316), 2);
    // 3 fits in the byte but matches none of the three connection items.
    mem[316] = char(3);
    mendCrc(mem);
    MemProto proto(memorySize);
    proto.memory = mem;
    auto read = make("-271-111");
    setSensor(*read, 0, 1, nullptr);
    QCOMPARE(read->read_cfg_from_device(&proto), DevOperOk);
    QComboBox* conn = form(*read, 0)->conn_combo;
    QCOMPARE(conn->currentIndex(), -1); // no item: none is what the device holds
    QCOMPARE(conn->styleSheet(), QString(outOfRangeStyle));
    QVERIFY(kunheld::isMarked(conn));
    // The user's choice is the page's connection.
    QTest::keyClick(conn, Qt::Key_Down);
    // Down from no item selects item 0, which clears the mark.
    QVERIFY(!kunheld::isMarked(conn));
    // Item 0 is the two-wire connection.
    QCOMPARE(read->getRConn(0), rc2Wire);
    // The same from a file.
    QByteArray text = fileText(*dev);
    // From a file, the code 7 matches no item either.
    text.replace("Input connection = 2", "Input connection = 7");
    auto opened = make("-271-111");
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    QCOMPARE(form(*opened, 0)->conn_combo->currentIndex(), -1);
    QCOMPARE(form(*opened, 0)->conn_combo->styleSheet(), QString(outOfRangeStyle));
}

void TestVrt271Device::firmwareIds()
{
    auto dev = make("-271-101");
    // Only ids 50 to 53, the four models of the series, pass; all 256 char values are tried.
    for (int id = 0; id < 256; ++id)
        QCOMPARE(dev->isFirmwareIdValid(char(id)), id >= 50 && id <= 53);
}

void TestVrt271Device::firmwareUpgrade_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("fileId");
    QTest::addColumn<int>("result");
    // One firmware file serves every model of the series.
    QTest::newRow("101 file on 101") << 0 << 50 << int(DevOperOk);
    // Any id from 50 to 53 fits any model; 54 and 80 are foreign.
    QTest::newRow("211 file on 101") << 0 << 53 << int(DevOperOk);
    QTest::newRow("101 file on 201") << 2 << 50 << int(DevOperOk);
    QTest::newRow("VRT-670 file") << 2 << 80 << int(DevOperForeignFirmware);
    QTest::newRow("id 54") << 3 << 54 << int(DevOperForeignFirmware);
}

void TestVrt271Device::firmwareUpgrade()
{
    QFETCH(int, model);
    QFETCH(int, fileId);
    QFETCH(int, result);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile ini(dir.filePath("service.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The firmware key is read from this service file, and the array below must stay in step
        // with it.
        ini.write("[Service]\nFirmwareKey = 000102030405060708090a0b0c0d0e0f\n");
    }
    // Points the service settings at the temporary file; it is reset after the upgrade, before dir
    // is deleted.
    kservice::setIniPath(dir.filePath("service.ini"));
    QByteArray image;
    // Header byte 0x10, then the file's id, then 300 counting bytes 0, 1, 2 and so on as the body.
    image.append(char(0x10));
    image.append(char(fileId));
    for (int i = 0; i < 300; ++i)
        image.append(char(i));
    image.append(QByteArray(6, '\0')); // whole cipher blocks
    const uint32_t key[4] = {0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c};
    xtea_crypt(true, image.data(), image.size(), key);

    auto dev = make(model);
    MemProto mem(memorySize);
    QCOMPARE(int(dev->update_fw(&mem, &image)), result);
    kservice::setIniPath(QString());
    if (result != DevOperOk) {
        // A foreign file sends no block to the device.
        QVERIFY(mem.firmwareBlocks.isEmpty());
        return;
    }
    QVERIFY(!mem.firmwareBlocks.isEmpty());
    QByteArray sent;
    for (const QByteArray& block : mem.firmwareBlocks)
        sent += block;
    // The deciphered body went out, behind the id.
    QByteArray body;
    for (int i = 0; i < 32; ++i)
        body.append(char(i));
    // The first 32 plain body bytes appear in what was sent only if the image was deciphered
    // before sending.
    QVERIFY(sent.contains(body));
}

void TestVrt271Device::policyByDeviceId()
{
    struct Case
    {
        int id;
        bool trOnly;
        bool suppress;
    };
    // 52 and 53 are the thermoresistance-only models; 50 and 52 suppress the split warning. Ids
    // outside 50..53, such as 0 and 54, get the same policy as 50.
    const Case cases[] = {{50, false, true}, {51, false, false}, {52, true, true},
                          {53, true, false}, {0, false, true},   {54, false, true}};
    for (const Case& c : cases) {
        std::unique_ptr<KVRTx7xProxy> p(createVrt271Policy(EVRTDevId(c.id)));
        QVERIFY(p);
        QCOMPARE(p->trOnly, c.trOnly);
        QCOMPARE(p->suppressSplitWarning, c.suppress);
    }
    // The policy follows the id, not the row: row 1 is id 52, row 2 id 51.
    auto r1 = make(1);
    // The row order differs from the id order, so a policy chosen by row would fail these checks.
    QCOMPARE(int(r1->id), 52);
    QVERIFY(r1->getProxy()->trOnly);
    QVERIFY(r1->trOnly);
    auto r2 = make(2);
    QCOMPARE(int(r2->id), 51);
    QVERIFY(!r2->getProxy()->trOnly);
    QVERIFY(!r2->getProxy()->suppressSplitWarning);
    // The policy points back at the device that owns it.
    QCOMPARE(r2->getProxy()->device, static_cast<KVRTx7xDevice*>(r2.get()));
}

void TestVrt271Device::namesAndPictures_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("sensors");
    QTest::newRow("101") << 0 << ":/vrt271/vrt-271-101" << "single channel" << "from thermocouple and thermoresistance";
    QTest::newRow("111") << 1 << ":/vrt271/vrt-271-111" << "single channel" << "from thermoresistance only";
    QTest::newRow("201") << 2 << ":/vrt271/vrt-271-201" << "double channel" << "from thermocouple and thermoresistance";
    QTest::newRow("211") << 3 << ":/vrt271/vrt-271-211" << "double channel" << "from thermoresistance only";
}

void TestVrt271Device::namesAndPictures()
{
    QFETCH(int, row);
    QFETCH(QString, picture);
    QFETCH(QString, channels);
    QFETCH(QString, sensors);
    auto dev = make(row);
    QCOMPARE(dev->dev_name(), QString::fromUtf8(attr271[row].name));
    QCOMPARE(dev->vis_name(), getCT(ctFamily) + attr271[row].suffix);
    QCOMPARE(dev->picture(), picture);
    // The description puts an en dash (U+2013) between the name and the text.
    const QString expected = dev->vis_name() + QString::fromUtf8(" \u2013 ") + "universal " + channels
                             + " device. Provides signal reception " + sensors
                             + ", its linearization and conversion into unified signal 4..20 mA.";
    QCOMPARE(dev->description(), expected);
    // The calculator, then the channels.
    QCOMPARE(dev->tabs->count(), 1 + attr271[row].inputs);
    QCOMPARE(dev->toolsTabIndex(), 0);
}

void TestVrt271Device::defaults()
{
    auto dev = make("-271-201");
    for (int c = 0; c < 2; ++c) {
        Ui::KVRTx7x* f = form(*dev, c);
        QCOMPARE(f->out_combo->count(), 2);
        QCOMPARE(f->out_combo->itemText(0), outputDescr[ot4_20mA].text());
        QCOMPARE(f->out_combo->itemText(1), outputDescr[ot20_4mA].text());
        QCOMPARE(f->out_combo->currentIndex(), 0);
        QCOMPARE(f->inputCombo->currentIndex(), 1);
        // 0.53 Ohm, stored as 53.5 in files.
        QCOMPARE(f->wire_res_spin->value(), 0.53);
        // Shown as 15.0 and stored as 150.
        QCOMPARE(f->tc_temp_spin->value(), 15.0);
        QCOMPARE(f->v_max_spin->value(), 140.0);
        QCOMPARE(f->v_min_spin->value(), -140.0);
        QCOMPARE(f->v_max_spin->decimals(), 0);
        QCOMPARE(f->r_max_spin->value(), 235.0);
        QCOMPARE(f->r_min_spin->value(), 5.0);
        QCOMPARE(f->conn_combo->count(), 3);
        QCOMPARE(f->conn_combo->currentIndex(), 1);
    }

    // Reset after edits: everything back, the output "4..20 mA".
    editEverything(*dev);
    // Fixed configuration 0 restores every default, checked through both the file text and the
    // image.
    QVERIFY(dev->set_fixed_config(0));
    auto fresh = make("-271-201");
    QCOMPARE(fileText(*dev), fileText(*fresh));
    QCOMPARE(written(*dev), written(*fresh));
    // There is no fixed configuration 1.
    QVERIFY(!dev->set_fixed_config(1));
}

void TestVrt271Device::fileProto()
{
    // The service image files: written and read through the file protocol.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("image.bin");
    auto dev = make("-271-201");
    editEverything(*dev);
    auto read = make("-271-201");
    // dev writes the image file through the file protocol and read reads it back; both pages must
    // then save the same text.
    x7xtest::imageFileRoundTrip<KFileProto>(*dev, *read, path, imageBase, imageSize, memorySize);
    QCOMPARE(fileText(*read), fileText(*dev));
}

void TestVrt271Device::compareWithFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto dev = make("-271-101");
    editEverything(*dev);
    {
        QFile f(dir.filePath("a.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileText(*dev));
    }
    // Changed after the file was saved, so only Temperature max differs.
    form(*dev, 0)->t_max_spin->setValue(130);
    QFile f(dir.filePath("a.cfg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(dev->compare_to_file(f), DevOperOk);
    // The compare cell shows the file's value, 120 from editEverything, with its unit.
    QCOMPARE(form(*dev, 0)->t_max_cmp->text(), QString::fromUtf8("120 °C"));
    QVERIFY(!form(*dev, 0)->t_max_h->isHidden());
    // Rows that agree stay hidden.
    QVERIFY(form(*dev, 0)->t_min_h->isHidden());
    QVERIFY(form(*dev, 0)->wire_res_h->isHidden());
    dev->leave(true);
}

// A device image read into a page: a value its editor shows exactly is
// written back exactly; one it cannot show (a float finer than the box's
// decimals, a flag byte other than 0 or 1, two calculator bytes for one
// box) marks the editor, and the write refuses with one box and sends
// nothing until the user types into it.
void TestVrt271Device::heldOrMarked_data()
{
    QTest::addColumn<QString>("editor");
    // For example, "334:0707" writes 0x07 at both 334 and 335.
    QTest::addColumn<QByteArray>("patch"); // address, then bytes, as hex
    QTest::addColumn<bool>("held");
    auto floatAt = [](int address, float f) {
        QByteArray bytes(4, 0);
        std::memcpy(bytes.data(), &f, 4);
        // Float bytes in host order, as the image holds them.
        return QByteArray::number(address) + ":" + bytes.toHex();
    };
    QTest::newRow("alpha the box shows") << "ab_alpha_spin" << floatAt(352, 0.5f) << true;
    // 0.4671 needs more decimals than the alpha box shows.
    QTest::newRow("alpha finer than the box") << "ab_alpha_spin" << floatAt(352, 0.4671f) << false;
    // The next float above 0.467 differs from the value the box shows only in its last bit.
    QTest::newRow("alpha a crumb off") << "ab_alpha_spin" << floatAt(352, std::nextafter(0.467f, 1.f)) << false;
    QTest::newRow("beta below its step") << "ab_beta_spin" << floatAt(360, 1e-38f) << false;
    // A second word selects channel 2's form.
    QTest::newRow("beta channel 2 the box shows") << "ab_beta_spin 2" << floatAt(364, 0.25f) << true;
    QTest::newRow("wire comp on") << "wire_comp_combo" << QByteArray("328:01") << true;
    // The flag byte must be 0 or 1; 0x7f and 0xff are neither.
    QTest::newRow("wire comp flag byte 0x7f") << "wire_comp_combo" << QByteArray("328:7f") << false;
    QTest::newRow("wire comp flag byte 0xff") << "wire_comp_combo 2" << QByteArray("329:ff") << false;
    // Bytes 334 and 335 are the calculator's test point counts for channels 1 and 2. One box shows
    // both, so they must agree.
    QTest::newRow("calculator rows agree") << "ref_point_spin" << QByteArray("334:0707") << true;
    // Only channel 1 changes, to 7; channel 2 keeps its 5.
    QTest::newRow("calculator rows differ") << "ref_point_spin" << QByteArray("334:07") << false;
    QTest::newRow("calculator channel 2 differs") << "ref_point_spin" << QByteArray("335:07") << false;
    // 1 lies below the box's range.
    QTest::newRow("calculator row below the box") << "ref_point_spin" << QByteArray("334:01") << false;
    // 336 and 337 hold the offsets, which default to 0, so channel 2's 5 differs from channel 1's.
    QTest::newRow("calculator offsets differ") << "ref_offset_spin" << QByteArray("337:05") << false;
}

void TestVrt271Device::heldOrMarked()
{
    QFETCH(QString, editor);
    QFETCH(QByteArray, patch);
    QFETCH(bool, held);
    auto dev = make("-271-211");
    QByteArray image = written(*dev);
    QVERIFY(!image.isEmpty());
    const QList<QByteArray> parts = patch.split(':');
    const QByteArray bytes = QByteArray::fromHex(parts.at(1));
    // The patch bytes replace the same number of bytes at the address.
    image.replace(parts.at(0).toInt(), bytes.size(), bytes);
    mendCrc(image);

    auto page = make("-271-211");
    const QStringList name = editor.split(' ');
    QWidget* box = nullptr;
    // The calculator boxes live on the tools page, not on a channel form.
    if (name.first().startsWith("ref_"))
        box = name.first() == "ref_point_spin" ? static_cast<QWidget*>(page->tools->ref_point_spin)
                                                : page->tools->ref_offset_spin;
    else
        box = form(*page, name.size() > 1 ? 1 : 0)->scrollAreaWidgetContents->findChild<QWidget*>(name.first());
    QVERIFY(box);
    MemProto mem(memorySize);
    mem.memory = image;
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(kunheld::isMarked(box), !held);
    // The number of messages so far, so the write's refusal can be counted as one more.
    const int boxes = dialogs->messages.size();
    MemProto out(memorySize);
    out.memory = image;
    if (held) {
        QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
        // Compared as hex so a failure shows a readable difference.
        QCOMPARE(out.memory.toHex(), image.toHex());
        return;
    }
    QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);
    // The refusal sends no configuration write.
    QCOMPARE(out.count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs->messages.size(), boxes + 1);

    // The user's word on the value: typed over, or a step of the box.
    x7xtest::confirmShown(box);
    QVERIFY(!kunheld::isMarked(box));
    // Once the value is confirmed, the write goes through.
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
}

// The calculator's test point count is one box for a row of each channel:
// a device holding 5 and 7 names both by channel, in the refusal and the
// tooltip, and says that a value typed there sets both; 5 fits the box and
// is not called one it cannot hold. Typed, the value goes to both bytes.
void TestVrt271Device::calculatorBoxOfTwoChannels()
{
    auto dev = make("-271-201");
    QByteArray image = written(*dev);
    QVERIFY(!image.isEmpty());
    // Channel 1 holds 5 and channel 2 holds 7: two values for one box.
    image[334] = char(5);
    image[335] = char(7);
    mendCrc(image);
    auto page = make("-271-201");
    MemProto mem(memorySize);
    mem.memory = image;
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    QSpinBox* box = page->tools->ref_point_spin;
    QVERIFY(kunheld::isMarked(box));
    const QString both = "channel 1: 5, channel 2: 7 (a value typed here sets both)";
    // The marked row names the page path and both channel values.
    QCOMPARE(page->markedRows(), QStringList{"Tools › Test points › Test point count: " + both});
    QVERIFY2(box->toolTip().contains("channel 1: 5, channel 2: 7"), qPrintable(box->toolTip()));
    QVERIFY2(box->toolTip().contains("a value typed here sets both"), qPrintable(box->toolTip()));
    // 5 is within the box's range, so the tooltip must not say the box cannot hold it.
    QVERIFY2(!box->toolTip().contains("cannot hold"), qPrintable(box->toolTip()));
    MemProto out(memorySize);
    out.memory = image;
    QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);
    QCOMPARE(out.count(MemProto::WriteCfg), 0);
    // The refusal is this test's only message, counted from the fresh ScriptedDialogs.
    QCOMPARE(dialogs->messages.size(), 1);
    QVERIFY2(dialogs->messages.first().text.contains("\nTools › Test points › Test point count: " + both + "\n"),
             qPrintable(dialogs->messages.first().text));

    // Typed: one value for both channels, the box's own tooltip back.
    x7xtest::typeInto(box, "6");
    QVERIFY(!kunheld::isMarked(box));
    QVERIFY(!box->toolTip().contains("channel 1"));
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
    // The typed 6 goes to both channels' bytes.
    QCOMPARE(u8(out.memory, 334), 6);
    QCOMPARE(u8(out.memory, 335), 6);
}

// A file holds the raw number a save writes, (value + 0.005) x 100: one the
// box shows is saved again as it came, one finer than the box is refused.
void TestVrt271Device::wireResistanceOfAFile_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("held");
    // 53.5 is (0.53 + 0.005) × 100, and 255.5 is (2.55 + 0.005) × 100.
    QTest::newRow("0.53 Ohm as saved") << QByteArray("53.5") << true;
    QTest::newRow("2.55 Ohm as saved") << QByteArray("255.5") << true;
    // 255 taken back through the formula gives 2.545, finer than the box's hundredths; 53.6 gives
    // 0.531.
    QTest::newRow("whole hundredths as the device keeps them") << QByteArray("255") << false;
    QTest::newRow("a thousandth") << QByteArray("53.6") << false;
}

void TestVrt271Device::wireResistanceOfAFile()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, held);
    auto dev = make("-271-101");
    QByteArray text = fileText(*dev);
    const int at = text.indexOf("Wire R = 53.5\r\n");
    QVERIFY(at > 0);
    // Only the value is replaced; the line ending stays.
    text.replace(at, int(strlen("Wire R = 53.5")), "Wire R = " + raw);

    auto page = make("-271-101");
    QCOMPARE(page->read_config(text, false), DevOperOk);
    // held means the box carries no mark.
    QCOMPARE(kunheld::isMarked(form(*page, 0)->wire_res_spin), !held);
    const QByteArray saved = fileText(*page);
    // A marked page saves nothing, so its text comes back empty.
    if (held)
        QCOMPARE(saved, text);
    else
        QVERIFY(saved.isEmpty());
}

// A thermocouple's and a voltage input's stored input code is judged as the
// device keeps it (it was once turned into the page's 0 first and rewritten):
// another code marks the sensor type, and the write refuses. A
// thermoresistance's or resistance input's code is its connection: one of
// no connection leaves the connection on no item, marked. A comparison
// names what the code says beside the sensor.
void TestVrt271Device::inputCodes_data()
{
    // Codes 0 to 2 are the connections (2, 3 and 4 wires), 3 is the thermocouple's and 4 the
    // voltage input's. %n stands for item n of sensorTypeCombo, so %1 is the thermocouple.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("other"); // what the code says besides; empty: its sensor's
    QTest::addColumn<QString>("editor"); // marked; empty: none
    QTest::newRow("thermocouple, its code") << 1 << 3 << "" << "";
    QTest::newRow("thermocouple, a connection's") << 1 << 0 << "%0" << "sensorTypeCombo";
    QTest::newRow("thermocouple, a voltage input's") << 1 << 4 << "%2" << "sensorTypeCombo";
    // 5 and the erased 0xFF name no kind and are shown as numbers.
    QTest::newRow("thermocouple, no kind's") << 1 << 5 << "unknown (5)" << "sensorTypeCombo";
    QTest::newRow("thermocouple, erased") << 1 << 0xFF << "unknown (255)" << "sensorTypeCombo";
    QTest::newRow("voltage, its code") << 2 << 4 << "" << "";
    QTest::newRow("voltage, a thermocouple's") << 2 << 3 << "%1" << "sensorTypeCombo";
    QTest::newRow("voltage, a connection's") << 2 << 1 << "%0" << "sensorTypeCombo";
    QTest::newRow("thermoresistance, four wires") << 0 << 2 << "" << "";
    // For a thermoresistance the code is its connection, so a foreign code marks the connection
    // instead of the type.
    QTest::newRow("thermoresistance, a thermocouple's") << 0 << 3 << "%1" << "conn_combo";
    QTest::newRow("resistance, two wires") << 3 << 0 << "" << "";
    QTest::newRow("resistance, a voltage input's") << 3 << 4 << "%2" << "conn_combo";
}

void TestVrt271Device::inputCodes()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, other);
    QFETCH(QString, editor);
    auto src = make("-271-101");
    setClass(*src, type);
    QByteArray mem = written(*src);
    QVERIFY(!mem.isEmpty());
    // Byte 316 is channel 1's input code.
    mem[316] = char(code);
    mendCrc(mem);

    auto page = make("-271-101");
    MemProto proto(memorySize);
    proto.memory = mem;
    QCOMPARE(page->read_cfg_from_device(&proto), DevOperOk);
    Ui::KVRTx7x* f = form(*page, 0);
    // A code of another sensor: the type shows none, the sensor stays.
    QCOMPARE(f->sensorTypeCombo->currentIndex(), editor == "sensorTypeCombo" ? -1 : type);
    // The characteristic is read as before, whatever the code.
    QCOMPARE(f->sensorCharCombo->currentText(), form(*src, 0)->sensorCharCombo->currentText());
    QCOMPARE(kunheld::isMarked(f->sensorTypeCombo), editor == "sensorTypeCombo");
    QCOMPARE(kunheld::isMarked(f->conn_combo), editor == "conn_combo");
    // Named as the compare cell names what the source says of the kind.
    if (editor == "sensorTypeCombo") {
        QStringList kinds{f->sensorTypeCombo->itemText(type)};
        kinds << (other.startsWith('%') ? f->sensorTypeCombo->itemText(other.mid(1).toInt()) : other);
        // The mark's text joins the page's kind and the kind the code says with " / ".
        QCOMPARE(kunheld::given(f->sensorTypeCombo), kinds.join(" / "));
    }
    MemProto out(memorySize);
    out.memory = mem;
    if (editor.isEmpty()) {
        QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
        // An unmarked page writes the code back unchanged.
        QCOMPARE(u8(out.memory, 316), code);
    } else {
        QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);
        QCOMPARE(out.count(MemProto::WriteCfg), 0);
    }

    auto compared = make("-271-101");
    setClass(*compared, type);
    // The compare uses proto, the patched image.
    QCOMPARE(compared->compare_to_device(&proto), DevOperOk);
    Ui::KVRTx7x* c = form(*compared, 0);
    QStringList kinds{c->sensorTypeCombo->itemText(type)};
    if (!other.isEmpty())
        kinds << (other.startsWith('%') ? c->sensorTypeCombo->itemText(other.mid(1).toInt()) : other);
    // The compare cell lists the sensor's kind, plus the kind the code says when it differs; only
    // then does the row show.
    QCOMPARE(c->sensorTypeCmp->text(), kinds.join(" / "));
    QCOMPARE(c->sensorTypeH->isHidden(), other.isEmpty());
    compared->leave(true);
}

// A load clears the marks of rows it does not fill: a resistance range a
// file gave a thermoresistance channel (the device keeps none) goes with a
// good device read.
void TestVrt271Device::hiddenRangeClearedByARead()
{
    auto src = make("-271-101");
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    QByteArray text = fileText(*src);
    QVERIFY(text.contains("Resistance max = 235\r\n"));
    // 0.5 is finer than the resistance box shows, so opening the file marks it.
    text.replace("Resistance max = 235\r\n", "Resistance max = 0.5\r\n");

    auto page = make("-271-101");
    QCOMPARE(page->read_config(text, false), DevOperOk);
    QVERIFY(kunheld::isMarked(form(*page, 0)->r_max_spin));
    // The marked page refuses to save.
    QVERIFY(fileText(*page).isEmpty());
    // A thermoresistance image holds no resistance range, yet a good read still clears the mark.
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    QVERIFY(!kunheld::isMarked(form(*page, 0)->r_max_spin));
    QVERIFY(page->markedRows().isEmpty());
    MemProto out(memorySize);
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
}

// A combo box given a code it has no item for shows no item, marked, until
// the user chooses one.
void TestVrt271Device::markedComboShowsNoItem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("address"); // an image's byte, or -1 for a file's key
    QTest::addColumn<QString>("value");
    // Codes beyond the items: 5 for the connection, 7 for the compensation, 13 for the frequency.
    QTest::newRow("connection of no item") << 0 << "conn_combo" << 316 << "5";
    QTest::newRow("compensation of no item") << 1 << "tc_comp_combo" << 322 << "7";
    QTest::newRow("sample frequency of no item") << 0 << "freq_combo" << 338 << "13";
    // A file value between items, or one that is no number at all, marks the combo too.
    QTest::newRow("filter between items") << 0 << "filter_combo" << -1 << "Filter algorithm = 1.5";
    QTest::newRow("connection that is no number") << 0 << "conn_combo" << -1 << "Input connection = junk";
}

void TestVrt271Device::markedComboShowsNoItem()
{
    QFETCH(int, type);
    QFETCH(QString, editor);
    QFETCH(int, address);
    QFETCH(QString, value);
    auto src = make("-271-101");
    setClass(*src, type);
    QByteArray mem = written(*src);
    QVERIFY(!mem.isEmpty());
    QByteArray text = fileText(*src);

    auto page = make("-271-101");
    if (address >= 0) {
        // The value string is the byte stored at the address.
        mem[address] = char(value.toInt());
        mendCrc(mem);
        MemProto proto(memorySize);
        proto.memory = mem;
        QCOMPARE(page->read_cfg_from_device(&proto), DevOperOk);
    } else {
        // File rows replace the whole key line.
        QVERIFY(x7xtest::setKeyLine(text, value.toLatin1()));
        QCOMPARE(page->read_config(text, false), DevOperOk);
    }
    x7xtest::noItemUntilChosen(*page, form(*page, 0)->scrollAreaWidgetContents->findChild<QComboBox*>(editor));
}

// A decimal box's own value, compared with the page's own file or image,
// reads as the box shows it and is no difference, whatever float crumbs
// its decimal text leaves.
void TestVrt271Device::decimalBoxesCompareAsShown_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("fromFile");
    struct
    {
        const char* name;
        int channel;
        const char* editor;
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"beta at its maximum", 0, "ab_beta_spin", "99.99", "99.9900"},
        {"beta of three decimals, channel 2", 1, "ab_beta_spin", "80.102", "80.1020"},
        {"alpha at its maximum", 0, "ab_alpha_spin", "99.99", "99.990"},
    };
    // Each case runs against both a file and a device image, giving six rows.
    for (const auto& c : cases)
        for (bool file : {true, false})
            QTest::addRow("%s, %s", c.name, file ? "file" : "device")
                << c.channel << c.editor << c.typed << c.shown << file;
}

void TestVrt271Device::decimalBoxesCompareAsShown()
{
    QFETCH(int, channel);
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, fromFile);
    auto dev = make("-271-201");
    x7xtest::decimalBoxComparesAsShown(*dev, channel, editor, typed, shown, fromFile, memorySize);
}

// A sensor id that opening marks (Save refuses: the characteristic shows
// none) shows its mark in the comparison too, named as the file holds it:
// compared with a fresh page, and with the page that opened it.
void TestVrt271Device::markedSourcesCompareMarked_data()
{
    QTest::addColumn<QString>("value");
    // 65537 is 0x10001 and -65535 is 0xFFFF0001 in 32 bits. Both have 1, the default sensor id, in
    // their low two bytes, so keeping only those bytes would give a known sensor.
    QTest::newRow("beyond its two bytes") << "65537";
    QTest::newRow("below zero, a known id in its low bytes") << "-65535";
}

void TestVrt271Device::markedSourcesCompareMarked()
{
    QFETCH(QString, value);
    auto src = make("-271-201");
    QByteArray text = fileText(*src);
    // Only channel 1's id changes.
    QVERIFY(x7xtest::setSectionKey(text, "Channel 1", "Sensor id", value.toLatin1()));
    QTemporaryDir dir;
    const QString path = x7xtest::fileIn(dir, text);
    QVERIFY(!path.isEmpty());

    auto opened = make("-271-201");
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    QVERIFY(kunheld::isMarked(form(*opened, 0)->sensorCharCombo));
    // No characteristic item matches the id.
    QCOMPARE(form(*opened, 0)->sensorCharCombo->currentIndex(), -1);
    QVERIFY(fileText(*opened).isEmpty());

    auto fresh = make("-271-201");
    // The fresh page and the page that opened the file must compare alike.
    for (KVRT271Device* page : {fresh.get(), opened.get()}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(page->compare_to_file(f), DevOperOk);
        // The cell names the id as the file holds it.
        QCOMPARE(form(*page, 0)->sensorTypeCmp->text(), KVRTx7xDevice::tr("unknown sensor (%1)").arg(value));
        QVERIFY(!form(*page, 0)->sensorTypeH->isHidden());
        QVERIFY(!form(*page, 0)->sensorCharH->isHidden());
        page->leave(true);
    }
}

QTEST_MAIN(TestVrt271Device)
#include "test_vrt_271_device.moc"
