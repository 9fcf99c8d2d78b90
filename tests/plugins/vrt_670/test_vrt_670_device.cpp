// The VRT-670 device model: its default image and files, the round trips
// through a memory protocol and the file protocol, the value rules of its
// page (output kinds, relay kinds, link check, independent channels), its
// names, pictures and defaults.
#include "kcommon.h"
#include "kfileproto.h"
#include "ktools_form.h"
#include "kvrt670proxy.h"
#include "kunheld.h"
#include "kvrtx7xproxy.h"
#include "scripteddialogs.h"
#include "vrt_670_models.h"
#include "vrt_x7x_image.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

using namespace vrt670test;
using x7xtest::fileText;
using x7xtest::setClass;
using x7xtest::setKeyLine;
using x7xtest::u8;

namespace {

constexpr int imageBase = 2000;
constexpr int imageSize = 1631;
constexpr int memorySize = Models::memorySize;

int s16(const QByteArray& mem, int address)
{
    return int16_t(uint16_t(u8(mem, address) | u8(mem, address + 1) << 8));
}

bool crcGood(const QByteArray& mem)
{
    return imageCrcGood(mem, imageBase, imageSize);
}

// Stores a byte into a device image and mends its CRC.
void patch(QByteArray& mem, int address, int value)
{
    mem[address] = char(value);
    mendImageCrc(mem, imageBase, imageSize);
}

QByteArray written(KVRT670Device& dev)
{
    return x7xtest::written(dev, memorySize);
}

// Non-default settings on every page of a model.
void editEverything(KVRT670Device& dev)
{
    Ui_KSerial* s = dev.serialForm();
    s->baud_rate_combo->setCurrentIndex(6);
    s->parity_combo->setCurrentIndex(2);
    s->stop_bits_combo->setCurrentIndex(1);
    s->mb_address_spin->setValue(17);
    s->mb_interval_spin->setValue(10);
    s->mb_crc_errors_reaction_combo->setCurrentIndex(1);
    s->mb_link_check_combo->setCurrentIndex(1);
    s->mb_break_spin->setValue(5000);
    for (int c = 0; c < dev.channelCount; ++c) {
        Ui::KVRTx7x* f = form(dev, c);
        f->freq_combo->setCurrentIndex(5 + c);
        f->filter_combo->setCurrentIndex(0);
        f->glitch_combo->setCurrentIndex(1);
        f->threshold_combo->setCurrentIndex(1 + c);
        f->threshold_delay_spin->setValue(9 + c);
        f->out_combo->setCurrentIndex(c == 0 ? 3 : 6);
    }
    if (dev.inputCount == 2) {
        // Channel 2 a type K thermocouple compensated internally.
        Ui::KVRTx7x* f = form(dev, 1);
        f->sensorTypeCombo->setCurrentIndex(1);
        f->sensorCharCombo->setCurrentIndex(f->sensorCharCombo->findText("K"));
        f->tc_comp_combo->setCurrentIndex(1);
        f->tc_temp_spin->setValue(22);
    }
}

// One compare cell of channel 1: the page and the source as a user sets
// them, a code put into the source's image byte and file key by hand, and
// what the cell must say and whether its row is marked.
struct CompareCell
{
    const char* name;
    void (*page)(KVRT670Device&);
    void (*source)(KVRT670Device&);
    int address; // -1: the source as written
    int value;
    const char* key;
    const char* cell;
    QString (*expected)();
    bool marked;
};

void cuBase(KVRT670Device& d, int base)
{
    x7xtest::setSensor(d, 0, 0, "Cu α=0.00426");
    form(d, 0)->sensor_base_combo->setCurrentIndex(base);
}

const CompareCell cellCases[] = {
    // The base resistance is the compared sensor's own, not the page list's.
    {"Pt100 on a Cu53 page", [](KVRT670Device& d) { cuBase(d, 1); }, [](KVRT670Device&) {}, -1, 0, nullptr,
     "sensor_base_cmp", [] { return QString("100 Ohm"); }, true},
    {"Cu53 on a Pt100 page", [](KVRT670Device&) {}, [](KVRT670Device& d) { cuBase(d, 1); }, -1, 0, nullptr,
     "sensor_base_cmp", [] { return QString("53 Ohm"); }, true},
    {"Cu100 on a Pt100 page", [](KVRT670Device&) {}, [](KVRT670Device& d) { cuBase(d, 2); }, -1, 0, nullptr,
     "sensor_base_cmp", [] { return QString("100 Ohm"); }, false},
    {"Cu of a base past its list", [](KVRT670Device&) {}, [](KVRT670Device& d) { cuBase(d, 2); }, 2032, 3,
     "Sensor R", "sensor_base_cmp", [] { return QString("unknown (3)"); }, true},
    // Output codes are named from the series' whole list.
    {"code 8 beside the relay kinds",
     [](KVRT670Device& d) {
         form(d, 0)->threshold_combo->setCurrentIndex(1);
         form(d, 0)->out_combo->setCurrentIndex(8);
     },
     [](KVRT670Device& d) { form(d, 0)->threshold_combo->setCurrentIndex(1); }, 2022, 8, "Output mode", "out_cmp",
     [] { return QString("unknown (8)"); }, true},
    {"a relay kind, thresholds off on the page", [](KVRT670Device&) {},
     [](KVRT670Device& d) {
         form(d, 0)->threshold_combo->setCurrentIndex(1);
         form(d, 0)->out_combo->setCurrentIndex(7);
     },
     -1, 0, nullptr, "out_cmp", [] { return getOutputTypeName(otVRT930); }, true},
    {"code 7 on a page without the relay kinds", [](KVRT670Device&) {}, [](KVRT670Device&) {}, 2022, 7,
     "Output mode", "out_cmp", [] { return getOutputTypeName(otVRT930eco); }, true},
    {"the same relay kind",
     [](KVRT670Device& d) {
         form(d, 0)->threshold_combo->setCurrentIndex(2);
         form(d, 0)->out_combo->setCurrentIndex(8);
     },
     [](KVRT670Device& d) {
         form(d, 0)->threshold_combo->setCurrentIndex(2);
         form(d, 0)->out_combo->setCurrentIndex(8);
     },
     -1, 0, nullptr, "out_cmp", [] { return getOutputTypeName(otVRT930eco); }, false},
    // Thresholds are in the unit of the compared sensor.
    {"a voltage threshold on a Pt page", [](KVRT670Device& d) { setThresholds(d, 0, 0, 100); },
     [](KVRT670Device& d) {
         x7xtest::setSensor(d, 0, 2);
         setThresholds(d, 0, 0, 100);
     },
     -1, 0, nullptr, "high_threshold_cmp", [] { return QString("100 mV"); }, true},
    {"a resistance threshold on a Pt page", [](KVRT670Device& d) { setThresholds(d, 0, 0, 100); },
     [](KVRT670Device& d) {
         x7xtest::setSensor(d, 0, 3);
         setThresholds(d, 0, 20, 100);
     },
     -1, 0, nullptr, "low_threshold_cmp", [] { return QString("20 Ohm"); }, true},
    {"a Pt threshold on a Pt page", [](KVRT670Device& d) { setThresholds(d, 0, 0, 100); },
     [](KVRT670Device& d) { setThresholds(d, 0, 0, 100); }, -1, 0, nullptr, "high_threshold_cmp",
     [] { return QString("100 °C"); }, false},
};

} // namespace

class TestVrt670Device : public QObject
{
    Q_OBJECT
private slots:
    void defaultImage_data();
    void defaultImage();
    void defaultFiles();
    void roundTrips_data();
    void roundTrips();
    void compareWithDevice();
    void outputKinds();
    void relayKinds();
    void relayKindSurvivesReading_data();
    void relayKindSurvivesReading();
    void linkCheck_data();
    void linkCheck();
    void independentChannels();
    void inputCodesAndSensorClasses();
    void namesAndPictures_data();
    void namesAndPictures();
    void defaults();
    void fileProto();
    void policyByDeviceId();
    void compareWithFile();
    void serialEditsMarkModified();
    void unknownOutputCodeIsMarked();
    void rulesMarkWhatTheyChange_data();
    void rulesMarkWhatTheyChange();
    void outputCodeOfAFile_data();
    void outputCodeOfAFile();
    void oneChannelStaysOneChannel_data();
    void oneChannelStaysOneChannel();
    void compareCells_data();
    void compareCells();
    void inputCodes_data();
    void inputCodes();
    void sourceKindsCompared_data();
    void sourceKindsCompared();
    void hiddenRowsKeptAsLoaded_data();
    void hiddenRowsKeptAsLoaded();
    void marksThatStick_data();
    void marksThatStick();
    void markedComboShowsNoItem_data();
    void markedComboShowsNoItem();
    void unknownSensorNamesItsChannel();
    void decimalBoxesCompareAsShown_data();
    void decimalBoxesCompareAsShown();
    void markedSourcesCompareMarked_data();
    void markedSourcesCompareMarked();
    void typeChosenAgainKeepsTheSensor_data();
    void typeChosenAgainKeepsTheSensor();
    void outputOnlyChannelKeepsInputRows_data();
    void outputOnlyChannelKeepsInputRows();
};

void TestVrt670Device::defaultImage_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < attr670Qnty; ++row)
        QTest::newRow(attr670[row].suffix) << row;
}

void TestVrt670Device::defaultImage()
{
    QFETCH(int, row);
    const devattr_t& a = attr670[row];
    auto dev = make(row);
    const int channels = qMax(a.inputs, a.outputs);
    const bool oneFeedsTwo = a.inputs == 1 && a.outputs == 2;
    const QByteArray mem = written(*dev);
    QCOMPARE(mem.size(), memorySize);
    QVERIFY(crcGood(mem));

    QCOMPARE(u8(mem, 2000), oneFeedsTwo ? 0 : 1); // independent unless splitting
    QCOMPARE(u8(mem, 2001), 0);
    QCOMPARE(u8(mem, 2002), 1);
    QCOMPARE(u8(mem, 2003), 4); // 9600
    QCOMPARE(u8(mem, 2004), 1);
    QCOMPARE(u8(mem, 2005), 1);
    QCOMPARE(u8(mem, 2006), 5);
    QCOMPARE(u8(mem, 2007), 0); // the calculator shows 0.01 % as 0.0
    QCOMPARE(s16(mem, 2040), 4);
    QCOMPARE(s16(mem, 2042), 0); // no link checking
    for (int address = 3578; address <= 3628; ++address)
        QCOMPARE(u8(mem, address), 0xFF);

    for (int c = 0; c < 2; ++c) {
        const bool has = c < channels;
        const x7xtest::ChannelBytes ch{mem, has};
        ch.byte(2008 + c, c < a.inputs ? 1 : 0xFF); // no input, no input mode
        ch.byte(2010 + c, 1);                         // thermoresistance, three wires
        ch.byte(2014 + c, 3);
        ch.byte(2016 + c, 0);
        ch.byte(2018 + c, 0);
        ch.byte(2020 + c, oneFeedsTwo && c == 0 ? 1 : 0);
        ch.byte(2022 + c, 1); // 4..20 mA
        ch.byte(2024 + c, 1);
        ch.byte(2026 + c, 3);
        ch.byte(2028 + c, 0);
        ch.byte(2030 + c, 3);
        ch.byte(2032 + c, 1);
        ch.byte(2036 + c, 0);
        ch.byte(2038 + c, 0);
        ch.word(2044 + 2 * c, 1);
        ch.word(2048 + 2 * c, -50);
        ch.word(2052 + 2 * c, 150);
        ch.word(2056 + 2 * c, 5);
        ch.word(2060 + 2 * c, 260); // the "R lin" limits, as the family applies them
        ch.word(2064 + 2 * c, -140);
        ch.word(2068 + 2 * c, 140);
        ch.word(2072 + 2 * c, -50); // thresholds follow the temperature limits
        ch.word(2076 + 2 * c, 150);
        ch.real(2080 + 4 * c, 15.f);
        ch.real(2088 + 4 * c, 0.53f);
        ch.real(2096 + 4 * c, 0.467f);
        ch.real(2104 + 4 * c, 0.0146f);
        ch.byte(3576 + c, 1);
        // The family's gain code and linearization of every input: a
        // segment count and the tables' first entries.
        const bool linearized = c < a.inputs;
        QCOMPARE(u8(mem, 2012 + c) == 0xFF, !linearized);
        if (linearized)
            QVERIFY(u8(mem, 2034 + c) >= 1 && u8(mem, 2034 + c) <= 61);
        else
            QCOMPARE(u8(mem, 2034 + c), 0xFF);
        for (int table : {2112, 2600, 3088})
            QCOMPARE(mem.mid(table + 4 * c, 4) == QByteArray(4, char(0xFF)), !linearized);
    }
}

void TestVrt670Device::defaultFiles()
{
    // One channel: no channel 2 section, the serial and common sections.
    auto one = make("-670-110");
    const QString text = QString::fromUtf8(fileText(*one));
    const QStringList lines = text.split("\r\n");
    QVERIFY(!text.contains("\n\n"));
    QCOMPARE(lines.first(), QString("[Device]"));
    QVERIFY(lines.contains("id = 86"));
    QVERIFY(lines.contains("name = " + one->vis_name()));
    QVERIFY(lines.contains("[Channel 1]"));
    QVERIFY(!lines.contains("[Channel 2]"));
    QVERIFY(lines.contains("[Serial]"));
    QVERIFY(lines.contains("[Common]"));
    QCOMPARE(text.count("Sensor id = 1"), 1);
    for (const char* line : {"Output mode = 1", "Input mode = 1", "Threshold mode = 0", "Splitting = 0",
                             "Sensor type = 1", "Input connection = 1", "Modbus address = 1", "Baud rate index = 4",
                             "Parity index = 1", "Stop bit index = 1", "Interframe interval = 4", "Link check = 0",
                             "Link break timeout = 0", "Modbus errors indication = 0", "Undepended channels = 1",
                             "Ref point count = 5", "Ref table offset = 0"})
        QVERIFY2(lines.count(line) == 1, line);
    // Rows without a key never reach a file.
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(" =") && !line.startsWith("="), qPrintable(line));
    // Sections in the order the page meets them.
    QVERIFY(lines.indexOf("[Channel 1]") < lines.indexOf("[Serial]"));
    QVERIFY(lines.indexOf("[Serial]") < lines.indexOf("[Common]"));

    // Two channels: both channel sections, each with the calculator rows.
    auto two = make("-670-220");
    const QString text2 = QString::fromUtf8(fileText(*two));
    const QStringList lines2 = text2.split("\r\n");
    QVERIFY(lines2.contains("id = 80"));
    const int ch1 = lines2.indexOf("[Channel 1]");
    const int ch2 = lines2.indexOf("[Channel 2]");
    const int serial = lines2.indexOf("[Serial]");
    QVERIFY(ch1 > 0 && ch2 > ch1 && serial > ch2);
    for (const char* line : {"Ref point count = 5", "Ref table offset = 0", "Output mode = 1", "Sensor id = 1",
                             "Sensor type = 1"}) {
        QCOMPARE(lines2.mid(ch1, ch2 - ch1).count(line), 1);
        QCOMPARE(lines2.mid(ch2).count(line), 1);
    }
    QCOMPARE(text2.count("Undepended channels = 1"), 1);
}

void TestVrt670Device::roundTrips_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* s : {"-670-220", "-670-111", "-670-201", "-670-100", "-670-121"})
        QTest::newRow(s) << QString(s);
}

void TestVrt670Device::roundTrips()
{
    QFETCH(QString, suffix);
    // No box is expected: a refused write or save fails the test at once.
    ScriptedDialogs dialogs;
    const QByteArray name = suffix.toUtf8();
    auto dev = make(name.constData());
    editEverything(*dev);

    // Device image: read into a fresh page, written again byte for byte.
    MemProto mem(memorySize);
    std::unique_ptr<KVRT670Device> read;
    x7xtest::readIntoFreshPage<Models>(name.constData(), *dev, mem, read);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(read->serialForm()->mb_break_spin->value(), 5000);
    QCOMPARE(read->serialForm()->mb_link_check_combo->currentIndex(), 1);
    QCOMPARE(read->serialForm()->baud_rate_combo->currentIndex(), 6);
    for (int c = 0; c < dev->channelCount; ++c)
        QCOMPARE(form(*read, c)->out_combo->currentText(), form(*dev, c)->out_combo->currentText());

    // Configuration file: opened into a fresh page, saved and written
    // alike; another model's file is refused and changes nothing.
    x7xtest::openIntoFreshPage<Models>(name.constData(), *dev, suffix == "-670-220" ? "-670-221" : "-670-220");
    QCOMPARE(dialogs.messageTexts(), QStringList());
}

void TestVrt670Device::compareWithDevice()
{
    auto dev = make("-670-221");
    editEverything(*dev);
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    Ui_KSerial* s = dev->serialForm();

    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    QVERIFY(!s->cmp_dest->isHidden());
    QVERIFY(s->mb_address_h->isHidden());
    QCOMPARE(s->mb_address_cmp->text(), QString("17"));
    QCOMPARE(s->mb_link_check_cmp->text(), s->mb_link_check_combo->itemText(1));
    QCOMPARE(form(*dev, 0)->out_cmp->text(), form(*dev, 0)->out_combo->currentText());
    dev->leave(true);
    QVERIFY(s->cmp_dest->isHidden());

    // A differing address is marked; link checking off shows as "Off".
    s->mb_address_spin->setValue(18);
    s->mb_link_check_combo->setCurrentIndex(0);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    s->mb_address_spin->setValue(19);
    s->mb_link_check_combo->setCurrentIndex(1);
    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    QVERIFY(!s->mb_address_h->isHidden());
    QCOMPARE(s->mb_address_cmp->text(), QString("18"));
    QCOMPARE(s->mb_link_check_cmp->text(), s->mb_link_check_combo->itemText(0));
    // The page itself is left alone.
    QCOMPARE(s->mb_address_spin->value(), 19);
    QCOMPARE(s->mb_link_check_combo->currentIndex(), 1);
    dev->leave(true);
}

void TestVrt670Device::outputKinds()
{
    auto dev = make("-670-110");
    QComboBox* out = form(*dev, 0)->out_combo;
    QCOMPARE(out->count(), 7);
    QCOMPARE(out->itemText(0), getCT(ctOff));
    QCOMPARE(out->currentIndex(), 2);
    QCOMPARE(out->currentText(), outputDescr[ot4_20mA].text());

    // Position 0 is stored as 255, position k as k - 1, and back.
    float v = 0;
    QVERIFY(dev->correctExtractingValue(out, 48, v));
    QCOMPARE(v, 255.f);
    v = 3;
    QVERIFY(dev->correctExtractingValue(out, 48, v));
    QCOMPARE(v, 2.f);
    v = 255;
    QVERIFY(dev->correctImplantingValue(out, 48, v, false));
    QCOMPARE(v, 0.f);
    v = 0;
    QVERIFY(dev->correctImplantingValue(out, 48, v, true));
    QCOMPARE(v, 1.f);

    out->setCurrentIndex(0);
    QCOMPARE(u8(written(*dev), 2022), 255);
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    patch(mem.memory, 2022, 0);
    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(out->currentIndex(), 1);
    QCOMPARE(out->currentText(), outputDescr[ot0_20mA].text());
}

void TestVrt670Device::relayKinds()
{
    // A channel's own threshold offers the relay kinds.
    auto one = make("-670-111");
    Ui::KVRTx7x* f = one->getFaces().at(0);
    f->threshold_combo->setCurrentIndex(3);
    QCOMPARE(f->out_combo->count(), 9);
    QCOMPARE(f->out_combo->itemText(7), getOutputTypeName(otVRT930));
    QCOMPARE(f->out_combo->itemText(8), getOutputTypeName(otVRT930eco));
    f->out_combo->setCurrentIndex(8);
    QCOMPARE(u8(written(*one), 2022), 7);
    f->threshold_combo->setCurrentIndex(1); // still on: nothing changes
    QCOMPARE(f->out_combo->count(), 9);
    QCOMPARE(f->out_combo->currentIndex(), 8);
    f->threshold_combo->setCurrentIndex(0);
    QCOMPARE(f->out_combo->count(), 7);

    // While channel 2 splits, channel 2's threshold governs both outputs.
    auto two = make("-670-220");
    Ui::KVRTx7x* c1 = two->getFaces().at(0);
    Ui::KVRTx7x* c2 = two->getFaces().at(1);
    c2->splitting_combo->setCurrentIndex(1);
    c1->threshold_combo->setCurrentIndex(1);
    QCOMPARE(c1->out_combo->count(), 7);
    QCOMPARE(c2->out_combo->count(), 7);
    c2->threshold_combo->setCurrentIndex(2);
    QCOMPARE(c1->out_combo->count(), 9);
    QCOMPARE(c2->out_combo->count(), 9);
    c2->splitting_combo->setCurrentIndex(0);
    QCOMPARE(c1->out_combo->count(), 9); // its own threshold is on
    c1->threshold_combo->setCurrentIndex(0);
    QCOMPARE(c1->out_combo->count(), 7);
    QCOMPARE(c2->out_combo->count(), 9);
}

void TestVrt670Device::relayKindSurvivesReading_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("device") << false;
    QTest::newRow("file") << true;
}

void TestVrt670Device::relayKindSurvivesReading()
{
    QFETCH(bool, fromFile);
    // Channel 1's relay kind exists only through channel 2's splitting and
    // threshold, which arrive after it.
    auto dev = make("-670-221");
    Ui::KVRTx7x* c1 = dev->getFaces().at(0);
    Ui::KVRTx7x* c2 = dev->getFaces().at(1);
    c2->splitting_combo->setCurrentIndex(1);
    c2->threshold_combo->setCurrentIndex(1);
    c1->out_combo->setCurrentIndex(8);
    QCOMPARE(c1->out_combo->currentText(), getOutputTypeName(otVRT930eco));
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(u8(mem.memory, 2022), 7);
    const QByteArray text = fileText(*dev);

    auto read = make("-670-221");
    if (fromFile)
        QCOMPARE(read->read_config(text, false), DevOperOk);
    else
        QCOMPARE(read->read_cfg_from_device(&mem), DevOperOk);
    Ui::KVRTx7x* r1 = read->getFaces().at(0);
    QCOMPARE(r1->out_combo->currentIndex(), 8);
    QCOMPARE(r1->out_combo->currentText(), getOutputTypeName(otVRT930eco));
    QVERIFY(r1->out_combo->styleSheet().isEmpty());
    QCOMPARE(u8(written(*read), 2022), 7);

    // With channel 2's threshold off the relay kinds are gone again.
    auto off = make("-670-221");
    if (fromFile) {
        QByteArray changed = text;
        const int ch2 = changed.indexOf("[Channel 2]");
        const int at = changed.indexOf("Threshold mode = 1", ch2);
        QVERIFY(ch2 > 0 && at > ch2);
        changed.replace(at, int(strlen("Threshold mode = 1")), "Threshold mode = 0");
        QCOMPARE(off->read_config(changed, false), DevOperOk);
    } else {
        patch(mem.memory, 2037, 0);
        QCOMPARE(off->read_cfg_from_device(&mem), DevOperOk);
    }
    QCOMPARE(off->getFaces().at(0)->out_combo->count(), 7);
    QCOMPARE(off->getFaces().at(1)->out_combo->count(), 7);
    // The stored relay kind is no item then: marked, not written as another.
    QVERIFY(kunheld::isMarked(off->getFaces().at(0)->out_combo));
}

void TestVrt670Device::linkCheck_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<int>("stored");
    QTest::newRow("off") << 0 << 1000 << 0;
    QTest::newRow("off, timeout edited") << 0 << 4500 << 0;
    QTest::newRow("on") << 1 << 1000 << 1000;
    QTest::newRow("on, lowest") << 1 << 100 << 100;
    QTest::newRow("on, highest") << 1 << 32000 << 32000;
}

void TestVrt670Device::linkCheck()
{
    QFETCH(int, check);
    QFETCH(int, timeout);
    QFETCH(int, stored);
    auto dev = make("-670-201");
    Ui_KSerial* s = dev->serialForm();
    s->mb_link_check_combo->setCurrentIndex(check);
    s->mb_break_spin->setValue(timeout);
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(u8(mem.memory, 2042) | u8(mem.memory, 2043) << 8, stored);
    const QString text = QString::fromUtf8(fileText(*dev));
    QVERIFY(text.contains(QString("Link check = %1\r\n").arg(check)));
    QVERIFY(text.contains(QString("Link break timeout = %1\r\n").arg(stored)));

    // Read back: 0 means off and shows the default timeout.
    for (bool fromFile : {false, true}) {
        auto read = make("-670-201");
        read->serialForm()->mb_link_check_combo->setCurrentIndex(1 - check);
        read->serialForm()->mb_break_spin->setValue(7700);
        if (fromFile)
            QCOMPARE(read->read_config(text.toUtf8(), false), DevOperOk);
        else
            QCOMPARE(read->read_cfg_from_device(&mem), DevOperOk);
        QCOMPARE(read->serialForm()->mb_link_check_combo->currentIndex(), check);
        QCOMPARE(read->serialForm()->mb_break_spin->value(), check ? timeout : 1000);
        // The timeout shows only while link checking is on.
        QCOMPARE(read->serialForm()->mb_break_spin->isHidden(), check == 0);
    }
}

void TestVrt670Device::independentChannels()
{
    auto dev = make("-670-220");
    float v = -1;
    QVERIFY(dev->correctExtractingValue(nullptr, 67, v));
    QCOMPARE(v, 1.f);

    // Compensating channel 1's thermocouple by channel 2 ties them.
    Ui::KVRTx7x* c1 = dev->getFaces().at(0);
    c1->sensorTypeCombo->setCurrentIndex(1);
    const int other = c1->tc_comp_combo->findText(KVRTx7xDevice::tr("Other channel"));
    QCOMPARE(other, 2);
    c1->tc_comp_combo->setCurrentIndex(other);
    QVERIFY(dev->correctExtractingValue(nullptr, 67, v));
    QCOMPARE(v, 0.f);
    QCOMPARE(u8(written(*dev), 2000), 0);
    c1->tc_comp_combo->setCurrentIndex(1);
    QCOMPARE(u8(written(*dev), 2000), 1);

    // So does splitting.
    dev->getFaces().at(1)->splitting_combo->setCurrentIndex(1);
    QCOMPARE(u8(written(*dev), 2000), 0);

    // The row is never shown and has no widget to implant into.
    v = 0;
    QVERIFY(dev->correctImplantingValue(nullptr, 67, v, false));
    QCOMPARE(v, 0.f);
}

void TestVrt670Device::inputCodesAndSensorClasses()
{
    auto dev = make("-670-200");
    const int codes[] = {1, 2, 3, 5};
    for (int type = 0; type < 4; ++type) {
        for (int c = 0; c < 2; ++c)
            dev->getFaces().at(c)->sensorTypeCombo->setCurrentIndex(type);
        for (int c = 0; c < 2; ++c) {
            float v = 0;
            QVERIFY(dev->correctExtractingValue(nullptr, 8 + c, v));
            QCOMPARE(v, float(codes[type]));
            QVERIFY(dev->correctExtractingValue(nullptr, 68 + c, v));
            QCOMPARE(v, float(type + 1));
        }
        const QByteArray mem = written(*dev);
        if (type == 2)
            continue; // voltage ranges narrower than the default span refuse nothing here
        QCOMPARE(u8(mem, 2010), codes[type]);
        QCOMPARE(u8(mem, 3577), type + 1);
    }

    // A one-channel model refuses channel 2's rows.
    auto one = make("-670-101");
    float v = 0;
    QVERIFY(!one->correctExtractingValue(nullptr, 9, v));
    QVERIFY(!one->correctExtractingValue(nullptr, 69, v));
    QVERIFY(one->correctExtractingValue(nullptr, 8, v));
}

void TestVrt670Device::namesAndPictures_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("outputNote");
    QTest::addColumn<bool>("isolationNote");
    QTest::addColumn<int>("bauds");
    QTest::newRow("220") << "-670-220" << ":/vrt670/vrt-670-2o" << true << false << 11;
    QTest::newRow("221") << "-670-221" << ":/vrt670/vrt-670-2o" << true << true << 10;
    QTest::newRow("110") << "-670-110" << ":/vrt670/vrt-670-1o" << true << false << 11;
    QTest::newRow("111") << "-670-111" << ":/vrt670/vrt-670-1o" << true << true << 10;
    QTest::newRow("200") << "-670-200" << ":/vrt670/vrt-670-2" << false << false << 11;
    QTest::newRow("201") << "-670-201" << ":/vrt670/vrt-670-2" << false << true << 10;
    QTest::newRow("100") << "-670-100" << ":/vrt670/vrt-670-1" << false << false << 11;
    QTest::newRow("101") << "-670-101" << ":/vrt670/vrt-670-1" << false << true << 10;
    QTest::newRow("120") << "-670-120" << ":/vrt670/vrt-670-12o" << true << false << 11;
    QTest::newRow("121") << "-670-121" << ":/vrt670/vrt-670-12o" << true << true << 10;
}

void TestVrt670Device::namesAndPictures()
{
    QFETCH(QString, suffix);
    QFETCH(QString, picture);
    QFETCH(bool, outputNote);
    QFETCH(bool, isolationNote);
    QFETCH(int, bauds);
    auto dev = make(suffix.toUtf8().constData());
    QCOMPARE(dev->vis_name(), getCT(ctFamily) + suffix);
    QCOMPARE(dev->picture(), picture);
    QString expected = dev->commonDescription();
    if (outputNote)
        expected += getCT(ct670OutputNote);
    expected += getCT(ct670ModbusNote);
    if (isolationNote)
        expected += getCT(ct670IsolationNote);
    QCOMPARE(dev->description(), expected);

    QComboBox* baud = dev->serialForm()->baud_rate_combo;
    QCOMPARE(baud->count(), bauds);
    QCOMPARE(baud->itemText(bauds - 1), bauds == 11 ? QString("921600") : QString("460800"));
    QCOMPARE(baud->currentText(), QString("9600"));
    QCOMPARE(dev->tabs->tabText(dev->tabs->count() - 1), QObject::tr("Communication"));
}

void TestVrt670Device::defaults()
{
    // One input, two outputs: channel 1 splits after building and every reset.
    auto dev = make("-670-121");
    Ui::KVRTx7x* c1 = dev->getFaces().at(0);
    QCOMPARE(c1->splitting_combo->currentIndex(), 1);
    QCOMPARE(dev->getFaces().at(1)->splitting_combo->currentIndex(), 0);
    editEverything(*dev);
    c1->splitting_combo->setCurrentIndex(0);
    QSignalSpy modified(dev.get(), &KDevice::modified);
    QVERIFY(dev->set_fixed_config(0));
    QCOMPARE(c1->splitting_combo->currentIndex(), 1);
    auto fresh = make("-670-121");
    QCOMPARE(written(*dev), written(*fresh));
    QCOMPARE(fileText(*dev), fileText(*fresh));
    QVERIFY(modified.count() > 0);

    // A reset beyond the baud list changes the serial page only.
    auto iso = make("-670-111");
    iso->getFaces().at(0)->sensorTypeCombo->setCurrentIndex(2);
    iso->serialForm()->mb_address_spin->setValue(9);
    iso->serialForm()->baud_rate_combo->setCurrentIndex(1);
    QVERIFY(!iso->set_fixed_config(11));
    QCOMPARE(iso->serialForm()->mb_address_spin->value(), 1);
    QCOMPARE(iso->serialForm()->baud_rate_combo->currentIndex(), 1);
    QCOMPARE(iso->getFaces().at(0)->sensorTypeCombo->currentIndex(), 2);
    // Within the list: that baud rate, and thermocouple inputs.
    QVERIFY(iso->set_fixed_config(10));
    QCOMPARE(iso->serialForm()->baud_rate_combo->currentText(), QString("460800"));
    QCOMPARE(iso->getFaces().at(0)->sensorTypeCombo->currentIndex(), 1);
    QCOMPARE(iso->getFaces().at(0)->sensorCharCombo->currentIndex(), 0);
    auto top = make("-670-110");
    QVERIFY(top->set_fixed_config(11));
    QCOMPARE(top->serialForm()->baud_rate_combo->currentText(), QString("921600"));
}

void TestVrt670Device::fileProto()
{
    // The service image files: written and read through the file protocol.
    // Every box is scripted: a row left marked refuses the write with a box
    // that fails the test at once instead of waiting for an answer.
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("image.bin");
    auto dev = make("-670-220");
    editEverything(*dev);
    auto read = make("-670-220");
    x7xtest::imageFileRoundTrip<KFileProto>(*dev, *read, path, imageBase, imageSize, memorySize);
    QCOMPARE(written(*read), written(*dev));
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messageTexts().join('\n')));

    // A damaged file is refused.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(2002);
    f.write("\x05", 1);
    f.close();
    auto refused = make("-670-220");
    KFileProto file(path);
    QCOMPARE(refused->read_cfg_from_device(&file), DevOperBadChecksum);
    QCOMPARE(refused->serialForm()->mb_address_spin->value(), 1);
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messageTexts().join('\n')));
}

void TestVrt670Device::policyByDeviceId()
{
    // The policy follows the id, not the row; unknown ids get the 10x one.
    auto kind = [](const KVRTx7xProxy* p) -> QString {
        if (dynamic_cast<const KVRT670_22x*>(p))
            return "22x";
        if (dynamic_cast<const KVRT670_20x*>(p))
            return "20x";
        if (dynamic_cast<const KVRT670_12x*>(p))
            return "12x";
        if (dynamic_cast<const KVRT670_11x*>(p))
            return "11x";
        if (dynamic_cast<const KVRT670_10x*>(p))
            return "10x";
        return "none";
    };
    for (int row = 0; row < attr670Qnty; ++row) {
        auto dev = make(row);
        const QString suffix = QString::fromUtf8(attr670[row].suffix);
        QCOMPARE(kind(dev->getProxy()), suffix.mid(5, 2) + "x");
        QVERIFY(!dev->getProxy()->trOnly);
        QVERIFY(dev->getProxy()->suppressSplitWarning);
        QCOMPARE(dev->getProxy()->device, static_cast<KVRTx7xDevice*>(dev.get()));
    }
    QCOMPARE(make("-670-110")->getProxy() != nullptr, true);
    for (int id : {0, 79, 90, 255}) {
        std::unique_ptr<KVRTx7xProxy> p(createVrt670Policy(EVRTDevId(id)));
        QCOMPARE(kind(p.get()), QString("10x"));
    }
    QCOMPARE(createVrt670Device(-1, nullptr), nullptr);
    QCOMPARE(createVrt670Device(attr670Qnty, nullptr), nullptr);
    QVERIFY(make("-670-220")->inherits("KVRTx7xDevice"));
}

void TestVrt670Device::compareWithFile()
{
    auto dev = make("-670-220");
    editEverything(*dev);
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.cfg");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileText(*dev));
    }
    dev->serialForm()->mb_address_spin->setValue(99);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(dev->compare_to_file(f), DevOperOk);
    Ui_KSerial* s = dev->serialForm();
    QVERIFY(!s->cmp_dest->isHidden());
    QCOMPARE(s->cmp_dest->text(), QString("saved.cfg"));
    QCOMPARE(s->mb_address_cmp->text(), QString("17"));
    QVERIFY(!s->mb_address_h->isHidden());
    QVERIFY(s->baud_rate_h->isHidden());
    dev->leave(true);
    QVERIFY(s->cmp_dest->isHidden());
    QVERIFY(s->mb_address_cmp->isHidden());
}

void TestVrt670Device::serialEditsMarkModified()
{
    auto dev = make("-670-101");
    QSignalSpy modified(dev.get(), &KDevice::modified);
    Ui_KSerial* s = dev->serialForm();
    s->parity_combo->setCurrentIndex(1);
    QCOMPARE(modified.count(), 1);
    s->mb_interval_spin->setValue(20);
    QCOMPARE(modified.count(), 2);
    s->mb_link_check_combo->setCurrentIndex(1);
    QCOMPARE(modified.count(), 3);
    // The timeout row follows the link check.
    QVERIFY(!s->mb_break_spin->isHidden());
    s->mb_link_check_combo->setCurrentIndex(0);
    QVERIFY(s->mb_break_spin->isHidden());
    // The fault status row is not this series'.
    QVERIFY(s->mb_fault_status_combo->isHidden());
    QVERIFY(s->line_term_combo->isHidden());
}

void TestVrt670Device::oneChannelStaysOneChannel_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* m : {"-670-110", "-670-111", "-670-100", "-670-101"})
        QTest::newRow(m) << QString(m);
}

void TestVrt670Device::oneChannelStaysOneChannel()
{
    // Every output kind, threshold mode and input mode of the one channel:
    // the page, its diagram and the image never reach for a second one.
    QFETCH(QString, suffix);
    auto dev = make(suffix.toUtf8().constData());
    QCOMPARE(dev->getFaces().size(), 1);
    Ui::KVRTx7x* f = dev->getFaces().at(0);
    for (int input = 0; input < 2; ++input) {
        f->inputCombo->setCurrentIndex(input);
        for (int threshold = 0; threshold < 4; ++threshold) {
            f->threshold_combo->setCurrentIndex(threshold);
            for (int out = 0; out < f->out_combo->count(); ++out) {
                f->out_combo->setCurrentIndex(out);
                const QByteArray mem = written(*dev);
                QVERIFY(crcGood(mem));
                QCOMPARE(u8(mem, 2022), out == 0 ? 255 : out - 1);
                for (int address : {2009, 2011, 2015, 2021, 2023, 2037, 2047, 3577})
                    QCOMPARE(u8(mem, address), 0xFF);
            }
        }
    }
    QVERIFY(dev->set_fixed_config(0));
    QCOMPARE(f->out_combo->count(), 7);
}

// A device image whose settings the page's rules would change once it is
// read (a threshold outside the limits, a compensation or splitting the
// other rows do not allow, an input code or sensor class of another
// sensor): the row is marked and the write refuses with one box, sending
// nothing, until the user chooses (or resets defaults where the row is not
// shown). What the rules leave alone is written back exactly.
void TestVrt670Device::rulesMarkWhatTheyChange_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QList<int>>("patch"); // address, value, address, value...
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("editor"); // none: nothing marked
    QTest::addColumn<bool>("reset");     // cleared by reset, else by the user's choice
    QTest::newRow("low threshold above the limits")
        << "-670-220" << QList<int>{2072, 0xCE, 2073, 0x00} << 0 << "low_threshold_spin" << false;
    QTest::newRow("high threshold below the limits")
        << "-670-220" << QList<int>{2078, 0xFF, 2079, 0x80} << 1 << "high_threshold_spin" << false;
    QTest::newRow("limit raised above the low threshold")
        << "-670-220" << QList<int>{2048, 0xEC} << 0 << "low_threshold_spin" << false;
    QTest::newRow("thresholds inside the limits")
        << "-670-220" << QList<int>{2072, 0xEC, 2048, 0xEC} << 0 << "" << false;
    // A thermoresistance hides the compensation: kept as the device holds it.
    QTest::newRow("manual compensation of a thermoresistance") << "-670-220" << QList<int>{2016, 1} << 0 << "" << false;
    QTest::newRow("compensation of no item") << "-670-220" << QList<int>{2017, 0x7F} << 1 << "" << false;
    QTest::newRow("manual compensation of a thermocouple")
        << "-670-220" << QList<int>{2044, 12, 2045, 0, 3576, 2, 2010, 2, 2048, 0, 2049, 0, 2052, 0xE8, 2053, 3,
                                    2072, 0, 2073, 0, 2076, 0xE8, 2077, 3, 2016, 1}
        << 0 << "" << false;
    QTest::newRow("compensation of no item on a thermocouple")
        << "-670-220" << QList<int>{2044, 12, 2045, 0, 3576, 2, 2010, 2, 2048, 0, 2049, 0, 2052, 0xE8, 2053, 3,
                                    2072, 0, 2073, 0, 2076, 0xE8, 2077, 3, 2016, 0x7F}
        << 0 << "tc_comp_combo" << false;
    QTest::newRow("splitting of an input that is off")
        << "-670-120" << QList<int>{2008, 0} << 0 << "splitting_combo" << true;
    QTest::newRow("splitting to an output that is off")
        << "-670-120" << QList<int>{2023, 0xFF} << 0 << "splitting_combo" << true;
    QTest::newRow("input code of no sensor") << "-670-220" << QList<int>{2010, 0} << 0 << "sensorTypeCombo" << false;
    QTest::newRow("input code of a thermocouple")
        << "-670-220" << QList<int>{2011, 2} << 1 << "sensorTypeCombo" << false;
    QTest::newRow("sensor class of a thermocouple")
        << "-670-110" << QList<int>{3576, 2} << 0 << "sensorTypeCombo" << false;
    QTest::newRow("an output kind") << "-670-220" << QList<int>{2022, 3} << 0 << "" << false;
}

void TestVrt670Device::rulesMarkWhatTheyChange()
{
    QFETCH(QString, model);
    QFETCH(QList<int>, patch);
    QFETCH(int, channel);
    QFETCH(QString, editor);
    QFETCH(bool, reset);
    ScriptedDialogs dialogs;
    const QByteArray suffix = model.toLatin1();
    auto dev = make(suffix.constData());
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    for (int i = 0; i + 1 < patch.size(); i += 2)
        ::patch(mem.memory, patch.at(i), patch.at(i + 1));
    const QByteArray image = mem.memory;

    auto page = make(suffix.constData());
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    MemProto out(memorySize);
    out.memory = image;
    if (editor.isEmpty()) {
        QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
        // The settings; the gain codes and tables follow the limits.
        auto settings = [](QByteArray m) {
            for (int a : {2012, 2013, 2034, 2035})
                m[a] = 0;
            return (m.mid(2000, 112) + m.mid(3576, 2)).toHex();
        };
        QCOMPARE(settings(out.memory), settings(image));
        return;
    }
    auto* box = form(*page, channel)->scrollAreaWidgetContents->findChild<QWidget*>(editor);
    QVERIFY(box);
    QVERIFY(kunheld::isMarked(box));
    QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);
    QCOMPARE(out.count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs.messages.size(), 1);

    if (reset)
        QVERIFY(page->set_fixed_config(0));
    else
        x7xtest::confirmShown(box);
    QVERIFY(!kunheld::isMarked(box));
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
}

// An output code names a kind, a relay kind or "Off"; any other number is
// no item of the combo: it keeps its item, marked, and a save refuses it,
// naming the row; the compare column says what the file holds.
void TestVrt670Device::outputCodeOfAFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index"); // of the output combo; 0 is "Off", -1 none it can show
    QTest::newRow("a kind") << "2" << 3;
    QTest::newRow("Off") << "255" << 0;
    QTest::newRow("no kind") << "9" << -1;
    QTest::newRow("beyond a byte") << "300" << -1;
    QTest::newRow("negative") << "-2" << -1;
    QTest::newRow("far below") << "-1e+30" << -1;
    QTest::newRow("far above") << "1e+30" << -1;
    QTest::newRow("nan") << "nan" << -1;
    QTest::newRow("inf") << "inf" << -1;
    QTest::newRow("-inf") << "-inf" << -1;
}

void TestVrt670Device::outputCodeOfAFile()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    ScriptedDialogs dialogs;
    auto dev = make("-670-220");
    QByteArray text = fileText(*dev);
    const int at = text.indexOf("Output mode = 1\r\n");
    QVERIFY(at > 0);
    text.replace(at, int(strlen("Output mode = 1")), "Output mode = " + code.toLatin1());

    auto page = make("-670-220");
    QComboBox* out = form(*page, 0)->out_combo;
    QCOMPARE(page->read_config(text, false), DevOperOk);
    // A code the combo cannot show leaves it on no item.
    QCOMPARE(out->currentIndex(), index);
    QCOMPARE(kunheld::isMarked(out), index < 0);
    const int boxes = dialogs.messages.size();
    QCOMPARE(fileText(*page).isEmpty(), index < 0);
    QCOMPARE(dialogs.messages.size(), boxes + (index < 0 ? 1 : 0));
    if (index < 0) {
        QVERIFY(dialogs.messages.last().text.contains(form(*page, 0)->out_label->text()));
        // Choosing an item is the user's word on it.
        QTest::keyClick(out, Qt::Key_Down);
        QVERIFY(!kunheld::isMarked(out));
        QVERIFY(!fileText(*page).isEmpty());
    }

    QTemporaryDir dir;
    QFile file(dir.filePath("edited.cfg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(dev->compare_to_file(file), DevOperOk);
    if (index >= 0)
        QCOMPARE(form(*dev, 0)->out_cmp->text(), form(*dev, 0)->out_combo->itemText(index));
    else
        for (int i = 0; i < form(*dev, 0)->out_combo->count(); ++i)
            QVERIFY(form(*dev, 0)->out_cmp->text() != form(*dev, 0)->out_combo->itemText(i));
    dev->leave(true);
}

// A device holding an output code of no kind: read, the combo is marked and
// the write refused with nothing sent, until the user chooses a kind.
void TestVrt670Device::unknownOutputCodeIsMarked()
{
    ScriptedDialogs dialogs;
    auto dev = make("-670-120");
    MemProto mem(memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    patch(mem.memory, 2022, 9);

    auto page = make("-670-120");
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    QComboBox* out = page->getFaces().at(0)->out_combo;
    QVERIFY(kunheld::isMarked(out));
    MemProto sent(memorySize);
    QCOMPARE(page->write_cfg_to_device(&sent), DevOperCancelled);
    QCOMPARE(sent.count(MemProto::WriteCfg), 0);
    QTest::keyClick(out, Qt::Key_Down);
    QVERIFY(!kunheld::isMarked(out));
    QCOMPARE(page->write_cfg_to_device(&sent), DevOperOk);
}

// The compare column says what the source holds, named as the source's
// own sensor and the series' whole list name it, and marks the row exactly
// when that differs from what the page shows.
void TestVrt670Device::compareCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fromFile");
    for (int i = 0; i < int(std::size(cellCases)); ++i)
        for (bool file : {false, true})
            QTest::addRow("%s, %s", cellCases[i].name, file ? "file" : "device") << i << file;
}

void TestVrt670Device::compareCells()
{
    QFETCH(int, index);
    QFETCH(bool, fromFile);
    const CompareCell& c = cellCases[index];
    auto src = make("-670-220");
    c.source(*src);
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    QByteArray text = fileText(*src);
    if (c.address >= 0) {
        patch(mem.memory, c.address, c.value);
        QVERIFY(x7xtest::setSectionKey(text, "Channel 1", c.key, QByteArray::number(c.value)));
    }

    auto dev = make("-670-220");
    c.page(*dev);
    const QByteArray pageImage = written(*dev);
    if (fromFile) {
        QTemporaryDir dir;
        QFile file(x7xtest::fileIn(dir, text));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(dev->compare_to_file(file), DevOperOk);
    } else {
        QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    }
    QWidget* page = form(*dev, 0)->scrollAreaWidgetContents;
    auto* cell = page->findChild<QLabel*>(c.cell);
    QString markName = c.cell;
    markName.replace("_cmp", "_h");
    auto* mark = page->findChild<QLabel*>(markName);
    QVERIFY(cell && mark);
    QVERIFY(!cell->isHidden());
    QCOMPARE(cell->text(), c.expected());
    QCOMPARE(!mark->isHidden(), c.marked);
    dev->leave(true);
    QCOMPARE(written(*dev), pageImage);
}

namespace {

// The sensor type cell of a source whose kinds disagree: the sensor's type,
// then each other kind the source names ("%n" a type combo position, any
// other text as it is).
QString kindsText(const KVRT670Device& dev, int type, const QStringList& others)
{
    QStringList kinds{form(dev, 0)->sensorTypeCombo->itemText(type)};
    for (const QString& other : others)
        kinds << (other.startsWith('%') ? form(dev, 0)->sensorTypeCombo->itemText(other.mid(1).toInt()) : other);
    return kinds.join(" / ");
}

} // namespace

// The stored input code of a channel is judged as the device keeps it: the
// code its sensor writes is given back exactly, any other marks the sensor
// type and refuses the write and the save (a thermocouple's or voltage
// input's code was once turned into the page's 0 first, and an "R lin"
// channel's 1 into 5). A comparison names what the code says beside the
// sensor, and marks it.
void TestVrt670Device::inputCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("other"); // what the code says besides; empty: its sensor's
    QTest::newRow("thermoresistance, its code") << 0 << 1 << "";
    QTest::newRow("thermoresistance, a thermocouple's") << 0 << 2 << "%1";
    QTest::newRow("thermocouple, its code") << 1 << 2 << "";
    QTest::newRow("thermocouple, no kind's") << 1 << 0 << "unknown (0)";
    QTest::newRow("thermocouple, a thermoresistance's") << 1 << 1 << "%0";
    QTest::newRow("thermocouple, a voltage input's") << 1 << 3 << "%2";
    QTest::newRow("thermocouple, erased") << 1 << 0xFF << "unknown (255)";
    QTest::newRow("voltage, its code") << 2 << 3 << "";
    QTest::newRow("voltage, a thermocouple's") << 2 << 2 << "%1";
    QTest::newRow("voltage, no kind's") << 2 << 4 << "unknown (4)";
    QTest::newRow("resistance, its code") << 3 << 5 << "";
    QTest::newRow("resistance, a thermoresistance's") << 3 << 1 << "%0";
    QTest::newRow("resistance, no kind's") << 3 << 6 << "unknown (6)";
}

void TestVrt670Device::inputCodes()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, other);
    const bool held = other.isEmpty();
    ScriptedDialogs dialogs;
    auto src = make("-670-110");
    setClass(*src, type);
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    const int own = u8(mem.memory, 2010);
    patch(mem.memory, 2010, code);
    const QByteArray image = mem.memory;
    QByteArray text = fileText(*src);
    const QByteArray line = "Input connection = " + QByteArray::number(own) + "\r\n";
    QVERIFY(text.contains(line));
    text.replace(line, "Input connection = " + QByteArray::number(code) + "\r\n");

    for (bool fromFile : {false, true}) {
        auto page = make("-670-110");
        if (fromFile)
            QCOMPARE(page->read_config(text, false), DevOperOk);
        else
            QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
        QComboBox* typeCombo = form(*page, 0)->sensorTypeCombo;
        // A code of another sensor: the type shows none, and names what the
        // source says of the kind as the compare cell does. The sensor stays.
        QCOMPARE(typeCombo->currentIndex(), held ? type : -1);
        QCOMPARE(kunheld::isMarked(typeCombo), !held);
        QCOMPARE(kunheld::given(typeCombo), held ? QString() : kindsText(*page, type, {other}));
        QCOMPARE(page->getFaces().at(0)->sensorCharCombo->currentText(),
                 src->getFaces().at(0)->sensorCharCombo->currentText());
        MemProto out(memorySize);
        out.memory = image;
        const int boxes = dialogs.messages.size();
        QCOMPARE(page->write_cfg_to_device(&out), held ? DevOperOk : DevOperCancelled);
        QCOMPARE(fileText(*page).isEmpty(), !held);
        if (held) {
            QCOMPARE(u8(out.memory, 2010), code);
            QCOMPARE(fileText(*page), text);
        } else {
            QCOMPARE(out.count(MemProto::WriteCfg), 0);
            QCOMPARE(dialogs.messages.size(), boxes + 2);
            QVERIFY(dialogs.messages.last().text.contains(form(*page, 0)->sensorTypeLabel->text()));
        }
    }

    // Compared: the page shows the source's sensor.
    QTemporaryDir dir;
    const QString path = x7xtest::fileIn(dir, text);
    QVERIFY(!path.isEmpty());
    for (bool withFile : {false, true}) {
        auto page = make("-670-110");
        setClass(*page, type);
        if (withFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(page->compare_to_file(f), DevOperOk);
        } else {
            QCOMPARE(page->compare_to_device(&mem), DevOperOk);
        }
        Ui::KVRTx7x* f = form(*page, 0);
        QCOMPARE(f->sensorTypeCmp->text(), kindsText(*page, type, held ? QStringList() : QStringList{other}));
        QCOMPARE(f->sensorTypeH->isHidden(), held);
        page->leave(true);
    }
}

// The sensor class a source stores beside the sensor (and its input code):
// the sensor type cell names every kind the source says, "unknown (N)" for
// a number no kind has, and is marked; a class that agrees reads as the
// page's type.
void TestVrt670Device::sourceKindsCompared_data()
{
    QTest::addColumn<int>("sensorClass");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("others");
    QTest::newRow("class and code agree") << 1 << 1 << QStringList();
    QTest::newRow("a thermocouple's class") << 2 << 1 << QStringList{"%1"};
    QTest::newRow("a class no kind has") << 9 << 1 << QStringList{"unknown (9)"};
    QTest::newRow("no class at all") << 0 << 1 << QStringList{"unknown (0)"};
    QTest::newRow("code and class of other kinds") << 4 << 3 << QStringList{"%2", "%3"};
    QTest::newRow("code and class of one other kind") << 3 << 3 << QStringList{"%2"};
}

void TestVrt670Device::sourceKindsCompared()
{
    QFETCH(int, sensorClass);
    QFETCH(int, code);
    QFETCH(QStringList, others);
    auto src = make("-670-220");
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    patch(mem.memory, 3576, sensorClass);
    patch(mem.memory, 2010, code);
    QByteArray text = fileText(*src);
    const int at = text.indexOf("Input connection = 1\r\n");
    QVERIFY(at > 0);
    text.replace(at, int(strlen("Input connection = 1")), "Input connection = " + QByteArray::number(code));
    const int classAt = text.indexOf("Sensor type = 1\r\n");
    QVERIFY(classAt > 0 && classAt < text.indexOf("[Channel 2]"));
    text.replace(classAt, int(strlen("Sensor type = 1")), "Sensor type = " + QByteArray::number(sensorClass));
    QTemporaryDir dir;
    const QString path = x7xtest::fileIn(dir, text);
    QVERIFY(!path.isEmpty());

    for (bool withFile : {false, true}) {
        auto page = make("-670-220");
        QSignalSpy modified(page.get(), &KDevice::modified);
        if (withFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(page->compare_to_file(f), DevOperOk);
        } else {
            QCOMPARE(page->compare_to_device(&mem), DevOperOk);
        }
        QCOMPARE(form(*page, 0)->sensorTypeCmp->text(), kindsText(*page, 0, others));
        QCOMPARE(form(*page, 0)->sensorTypeH->isHidden(), others.isEmpty());
        // Channel 2 holds what it says.
        QCOMPARE(form(*page, 1)->sensorTypeCmp->text(), form(*page, 1)->sensorTypeCombo->currentText());
        QVERIFY(form(*page, 1)->sensorTypeH->isHidden());
        page->leave(true);
        QCOMPARE(modified.count(), 0);
    }
}

// A row the channel's sensor hides is given back as the source holds it,
// unmarked, whatever range or list the page showed for an earlier sensor;
// one the row cannot store stays marked. Once the user shows the row (the
// sensor changed), the page's own value goes out.
void TestVrt670Device::hiddenRowsKeptAsLoaded_data()
{
    QTest::addColumn<int>("type"); // of channel 1
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("held");
    QTest::newRow("voltage limit of a thermocouple") << 1 << "Voltage max" << "300" << 2068 << 2 << true;
    QTest::newRow("base resistance of a thermocouple") << 1 << "Sensor R" << "7" << 2032 << 1 << true;
    QTest::newRow("temperature limit of a voltage input") << 2 << "Temperature max" << "5000" << 2052 << 2 << true;
    QTest::newRow("compensation of a thermoresistance") << 0 << "Cold junction comp" << "1" << 2016 << 1 << true;
    QTest::newRow("wire resistance, never shown") << 0 << "Wire R" << "255" << 2088 << 4 << true;
    // As a save writes a device's value with finer digits than the box shows.
    QTest::newRow("wire resistance of finer digits") << 0 << "Wire R" << "3.76158e-37" << 2088 << 4 << true;
    // As a save writes a device's bytes that are no number.
    QTest::newRow("cold junction temperature of a thermoresistance, no number")
        << 0 << "Cold junction temp" << "nan" << 2080 << 4 << true;
    QTest::newRow("wire resistance, infinite") << 0 << "Wire R" << "-inf" << 2088 << 4 << true;
    QTest::newRow("a limit beyond its row") << 2 << "Temperature max" << "65536" << 2052 << 2 << false;
    QTest::newRow("a base resistance between items") << 1 << "Sensor R" << "0.5" << 2032 << 1 << false;
}

void TestVrt670Device::hiddenRowsKeptAsLoaded()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(int, width);
    QFETCH(bool, held);
    ScriptedDialogs dialogs;
    auto src = make("-670-110");
    setClass(*src, type);
    QByteArray file = fileText(*src);
    QVERIFY(setKeyLine(file, key.toLatin1() + " = " + text.toLatin1()));

    // Into a fresh page and into one left showing other sensors.
    for (int before : {0, 1, 2, 3}) {
        auto page = make("-670-110");
        setClass(*page, before);
        QCOMPARE(page->read_config(file, false), DevOperOk);
        QVERIFY(page->markedRows().isEmpty() == held);
        if (!held) {
            QVERIFY(fileText(*page).isEmpty());
            continue;
        }
        QCOMPARE(fileText(*page), file);
        const QByteArray image = written(*page);
        QVERIFY(!image.isEmpty());
        float stored = 0;
        if (width == 4)
            stored = x7xtest::f32(image, address);
        else if (width == 2)
            stored = float(int16_t(uint16_t(u8(image, address) | u8(image, address + 1) << 8)));
        else
            stored = float(u8(image, address));
        if (std::isnan(text.toFloat()))
            QVERIFY(std::isnan(stored));
        else
            QCOMPARE(stored, text.toFloat());
    }

    // The user shows the row: the page's value goes out (a compensation
    // the one-input models have no rule for shows what it was given).
    if (!held || key == "Wire R" || key == "Cold junction comp")
        return;
    auto page = make("-670-110");
    QCOMPARE(page->read_config(file, false), DevOperOk);
    // The sensor class that shows the row.
    const int shows = key == "Voltage max" ? 2 : key == "Sensor R" ? 0 : 1;
    setClass(*page, shows);
    const QByteArray image = written(*page);
    QVERIFY(!image.isEmpty());
    QVERIFY(page->markedRows().isEmpty());
    QVERIFY(!fileText(*page).contains(key.toLatin1() + " = " + text.toLatin1() + "\r\n"));
}

// Marks a load or the user's action must clear: a later load clears marks
// of rows it does not fill, Reset defaults on a channel tab clears every
// mark, and the user's own value in a box clears that box's mark (a value
// the page's rule would put into it for an edit of another box does not).
void TestVrt670Device::marksThatStick_data()
{
    QTest::addColumn<int>("scenario");
    QTest::newRow("link checking from a file, then a device read") << 0;
    QTest::newRow("test point count from a file, then Reset defaults on the calculator") << 1;
    QTest::newRow("high threshold kept from the low one's rule, then typed") << 2;
    QTest::newRow("sensor type of an input code, then a characteristic chosen") << 3;
}

void TestVrt670Device::marksThatStick()
{
    QFETCH(int, scenario);
    ScriptedDialogs dialogs;
    auto src = make("-670-110");
    Ui::KVRTx7x* sf = form(*src, 0);
    if (scenario == 2) {
        sf->threshold_combo->setCurrentIndex(3);
    } else if (scenario == 3) {
        setClass(*src, 1);
    }
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    const QByteArray good = mem.memory;
    QByteArray text = fileText(*src);

    auto page = make("-670-110");
    page->face->resize(1200, 900);
    page->face->show();
    QVERIFY(QTest::qWaitForWindowExposed(page->face, 30000));
    Ui::KVRTx7x* f = form(*page, 0);
    QWidget* marked = nullptr;
    switch (scenario) {
    case 0:
        text.replace("Link check = 0\r\n", "Link check = 7\r\n");
        QCOMPARE(page->read_config(text, false), DevOperOk);
        marked = page->serialForm()->mb_link_check_combo;
        break;
    case 1:
        text.replace("Ref point count = 5\r\n", "Ref point count = 99\r\n");
        QCOMPARE(page->read_config(text, false), DevOperOk);
        marked = page->tools->ref_point_spin;
        break;
    case 2:
        patch(mem.memory, 2076, 0xC4); // -60, below the limits
        patch(mem.memory, 2077, 0xFF);
        QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
        marked = f->high_threshold_spin;
        break;
    case 3:
        patch(mem.memory, 2010, 0);
        QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
        marked = f->sensorTypeCombo;
        break;
    }
    QVERIFY(kunheld::isMarked(marked));
    MemProto out(memorySize);
    QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);

    switch (scenario) {
    case 0:
        mem.memory = good;
        QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
        break;
    case 1:
        // Reset defaults on a channel resets the channels only: the
        // calculator keeps its mark.
        QCOMPARE(page->tabs->currentIndex(), 1); // channel 1
        QVERIFY(page->set_fixed_config(0));
        QVERIFY(kunheld::isMarked(marked));
        QCOMPARE(page->write_cfg_to_device(&out), DevOperCancelled);
        page->tabs->setCurrentIndex(0);
        QVERIFY(page->set_fixed_config(0));
        break;
    case 2:
        page->toggle_advanced();
        QTRY_VERIFY_WITH_TIMEOUT(f->low_threshold_spin->isVisible(), 30000);
        x7xtest::typeInto(f->low_threshold_spin, "100");
        // The rule that keeps the high threshold above the low one gives
        // the marked box nothing.
        QCOMPARE(f->high_threshold_spin->value(), -50);
        QVERIFY(kunheld::isMarked(marked));
        x7xtest::typeInto(f->high_threshold_spin, "120");
        QCOMPARE(f->high_threshold_spin->value(), 120);
        break;
    case 3:
        f->sensorCharCombo->setFocus();
        QTest::keyClick(f->sensorCharCombo, Qt::Key_Down);
        QCOMPARE(f->sensorCharCombo->currentText(), QString("K"));
        break;
    }
    QVERIFY(!kunheld::isMarked(marked));
    QVERIFY(page->markedRows().isEmpty());
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
}

// A combo box given a code it has no item for shows no item, marked, until
// the user chooses one.
void TestVrt670Device::markedComboShowsNoItem_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("address"); // an image's byte, or -1 for a file's key
    QTest::addColumn<QString>("value");
    QTest::newRow("output code of no kind") << "out_combo" << 2022 << "9";
    // A relay kind while no threshold offers it: no kind, not the last one
    // left in the list.
    QTest::newRow("relay kind, thresholds off") << "out_combo" << 2022 << "7";
    // A sensor class of no kind: no type, not the sensor's.
    QTest::newRow("sensor class of no kind") << "sensorTypeCombo" << 3576 << "9";
    QTest::newRow("compensation of no item") << "tc_comp_combo" << 2016 << "7";
    QTest::newRow("filter between items") << "filter_combo" << -1 << "Filter algorithm = 0.5";
    QTest::newRow("glitch detection that is no number") << "glitch_combo" << -1 << "Glitch detection = junk";
    QTest::newRow("parity of no item") << "parity_combo" << 2004 << "9";
}

void TestVrt670Device::markedComboShowsNoItem()
{
    QFETCH(QString, editor);
    QFETCH(int, address);
    QFETCH(QString, value);
    ScriptedDialogs dialogs;
    auto src = make("-670-110");
    setClass(*src, 1); // a thermocouple shows its compensation
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    QByteArray text = fileText(*src);

    auto page = make("-670-110");
    if (address >= 0) {
        patch(mem.memory, address, value.toInt());
        QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    } else {
        QVERIFY(setKeyLine(text, value.toLatin1()));
        QCOMPARE(page->read_config(text, false), DevOperOk);
    }
    // The channel's editor, or the serial page's.
    x7xtest::noItemUntilChosen(*page, editor == "parity_combo"
                                          ? page->serialForm()->parity_combo
                                          : form(*page, 0)->scrollAreaWidgetContents->findChild<QComboBox*>(editor));
}

// The warning about a sensor the database lacks names its channel.
void TestVrt670Device::unknownSensorNamesItsChannel()
{
    ScriptedDialogs dialogs;
    auto src = make("-670-220");
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    patch(mem.memory, 2046, 99);
    auto page = make("-670-220");
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.first().text,
             KVRTx7xDevice::tr("Channel %1: the sensor of the configuration is not in the database. Configuration "
                               "capabilities are limited.")
                 .arg(2));
    QVERIFY(kunheld::isMarked(form(*page, 1)->sensorCharCombo));
    QCOMPARE(kunheld::given(form(*page, 1)->sensorCharCombo), KVRTx7xDevice::tr("unknown sensor (%1)").arg(99));
    QVERIFY(!kunheld::isMarked(form(*page, 0)->sensorCharCombo));
}

// A decimal box's own value, compared with the page's own file or image,
// reads as the box shows it and is no difference, whatever float crumbs
// its decimal text leaves.
void TestVrt670Device::decimalBoxesCompareAsShown_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("fromFile");
    struct
    {
        const char* name;
        const char* editor;
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"beta at its maximum", "ab_beta_spin", "99.99", "99.9900"},
        {"beta of three decimals", "ab_beta_spin", "80.102", "80.1020"},
        {"alpha at its maximum", "ab_alpha_spin", "99.99", "99.990"},
    };
    for (const auto& c : cases)
        for (bool file : {true, false})
            QTest::addRow("%s, %s", c.name, file ? "file" : "device") << c.editor << c.typed << c.shown << file;
}

void TestVrt670Device::decimalBoxesCompareAsShown()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, fromFile);
    auto dev = make("-670-220");
    x7xtest::decimalBoxComparesAsShown(*dev, 0, editor, typed, shown, fromFile, memorySize);
}

// A source value that opening marks (Save refuses) shows its mark in the
// comparison too, with what the source holds: compared with a fresh page,
// and with the page that opened it, which cannot hold it either.
void TestVrt670Device::markedSourcesCompareMarked_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("editor"); // marked by opening; its cell and mark beside it
    QTest::addColumn<QString>("cell");   // "%type": the page's sensor type, then what follows
    QTest::newRow("link check of no item") << "Serial" << "Link check" << "7" << "mb_link_check" << "unknown (7)";
    QTest::newRow("link check that is no number")
        << "Serial" << "Link check" << "abc" << "mb_link_check" << "unknown (abc)";
    QTest::newRow("link check between items") << "Serial" << "Link check" << "0.5" << "mb_link_check"
                                              << "unknown (0.5)";
    QTest::newRow("link check on, no timeout")
        << "Serial" << "Link check" << "1" << "mb_link_check" << "On, break timeout 0 ms";
    QTest::newRow("link check off, a timeout")
        << "Serial" << "Link break timeout" << "3000" << "mb_link_check" << "Off, break timeout 3000 ms";
    QTest::newRow("input connection that is no number")
        << "Channel 1" << "Input connection" << "abc" << "sensorType" << "%type / unknown (abc)";
    QTest::newRow("sensor type that is no number")
        << "Channel 1" << "Sensor type" << "abc" << "sensorType" << "%type / unknown (abc)";
    QTest::newRow("sensor type nan") << "Channel 1" << "Sensor type" << "nan" << "sensorType"
                                     << "%type / unknown (nan)";
    QTest::newRow("sensor id beyond its two bytes")
        << "Channel 1" << "Sensor id" << "65537" << "sensorChar" << "unknown sensor (65537)";
}

void TestVrt670Device::markedSourcesCompareMarked()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, editor);
    QFETCH(QString, cell);
    ScriptedDialogs dialogs;
    auto src = make("-670-220");
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, section.toLatin1().constData(), key.toLatin1().constData(),
                                   value.toLatin1()));
    QTemporaryDir dir;
    const QString path = x7xtest::fileIn(dir, text);
    QVERIFY(!path.isEmpty());
    const bool serial = section == "Serial";
    const bool camel = editor == "sensorType" || editor == "sensorChar";
    auto widget = [&](KVRT670Device& d, const QString& name) {
        QWidget* scope = serial ? d.serialForm()->scrollAreaWidgetContents : form(d, 0)->scrollAreaWidgetContents;
        return scope->findChild<QWidget*>(name);
    };
    const QString editorName = editor + (camel ? "Combo" : "_combo");
    const QString cellName = editor + (camel ? "Cmp" : "_cmp");
    const QString markName = editor + (camel ? "H" : "_h");

    // Opening marks it, and a save refuses.
    auto opened = make("-670-220");
    QCOMPARE(opened->read_config(text, false), DevOperOk);
    QVERIFY(kunheld::isMarked(widget(*opened, editorName)));
    QVERIFY(fileText(*opened).isEmpty());

    auto fresh = make("-670-220");
    QString expected = cell;
    expected.replace("%type", form(*fresh, 0)->sensorTypeCombo->currentText());
    for (KVRT670Device* page : {fresh.get(), opened.get()}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(page->compare_to_file(f), DevOperOk);
        auto* shownCell = qobject_cast<QLabel*>(widget(*page, cellName));
        QVERIFY(shownCell);
        QCOMPARE(shownCell->text(), expected);
        QVERIFY(!widget(*page, markName)->isHidden());
        page->leave(true);
    }
}

// A sensor class of no kind leaves the type on no entry: choosing the type
// of the channel's own sensor is the user's word on it and keeps the sensor
// and its range as the device holds them; another type is another sensor.
void TestVrt670Device::typeChosenAgainKeepsTheSensor_data()
{
    QTest::addColumn<int>("step"); // Key_Down presses from no entry
    QTest::addColumn<bool>("kept");
    QTest::newRow("thermoresistance again") << 1 << true;
    QTest::newRow("a thermocouple") << 2 << false;
}

void TestVrt670Device::typeChosenAgainKeepsTheSensor()
{
    QFETCH(int, step);
    QFETCH(bool, kept);
    ScriptedDialogs dialogs;
    auto src = make("-670-110");
    x7xtest::setSensor(*src, 0, 0, "Pt α=0.00391");
    form(*src, 0)->t_max_spin->setValue(100);
    form(*src, 0)->t_min_spin->setValue(0);
    MemProto mem(memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    const QByteArray good = mem.memory;
    patch(mem.memory, 3576, 9);

    auto page = make("-670-110");
    QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    Ui::KVRTx7x* f = form(*page, 0);
    QCOMPARE(f->sensorTypeCombo->currentIndex(), -1);
    QCOMPARE(f->sensorCharCombo->currentText(), QString("Pt α=0.00391"));
    f->sensorTypeCombo->setFocus();
    for (int i = 0; i < step; ++i)
        QTest::keyClick(f->sensorTypeCombo, Qt::Key_Down);
    QVERIFY(!kunheld::isMarked(f->sensorTypeCombo));
    QCOMPARE(f->sensorCharCombo->currentText() == "Pt α=0.00391", kept);
    QCOMPARE(f->t_max_spin->value() == 100 && f->t_min_spin->value() == 0, kept);
    MemProto out(memorySize);
    QCOMPARE(page->write_cfg_to_device(&out), DevOperOk);
    // The device's own settings back, with the class of its sensor.
    if (kept)
        QCOMPARE(out.memory.mid(2000, 1631).toHex(), good.mid(2000, 1631).toHex());
}

// A one-input, two-output model: channel 2 has an output and no input, so
// no choice of the page shows its input's rows. What a unit or a file holds
// there the page cannot show goes back as it came, unmarked, as the bytes
// of the input the model lacks do; a file's number no unit could store is
// marked, and the refusal names no way to the row but Reset defaults.
void TestVrt670Device::outputOnlyChannelKeepsInputRows_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address"); // channel 2's, low byte first
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("type"); // of channel 2's sensor in the source
    for (const char* model : {"-670-120", "-670-121"})
        for (bool file : {false, true}) {
            const char* way = file ? "file" : "image";
            QTest::addRow("%s, %s: R max 65535", model, way)
                << model << file << "Resistance max" << "65535" << 2062 << 2 << true << 0;
            QTest::addRow("%s, %s: R max 65535 of a resistance input", model, way)
                << model << file << "Resistance max" << "65535" << 2062 << 2 << true << 3;
            QTest::addRow("%s, %s: cold junction compensation 255", model, way)
                << model << file << "Cold junction comp" << "255" << 2017 << 1 << true << 0;
            QTest::addRow("%s, %s: cold junction compensation 255 of a thermocouple", model, way)
                << model << file << "Cold junction comp" << "255" << 2017 << 1 << true << 1;
            QTest::addRow("%s, %s: low threshold -30000", model, way)
                << model << file << "Low threshold value" << "-30000" << 2074 << 2 << true << 0;
            QTest::addRow("%s, %s: T max 5000", model, way)
                << model << file << "Temperature max" << "5000" << 2054 << 2 << true << 0;
        }
    QTest::newRow("-670-120, file: R max beyond its row")
        << "-670-120" << true << "Resistance max" << "99999" << 2062 << 2 << false << 3;
}

void TestVrt670Device::outputOnlyChannelKeepsInputRows()
{
    QFETCH(QString, model);
    QFETCH(bool, fromFile);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(int, width);
    QFETCH(bool, held);
    QFETCH(int, type);
    ScriptedDialogs dialogs;
    const QByteArray suffix = model.toLatin1();
    auto src = make(suffix.constData());
    form(*src, 1)->sensorTypeCombo->setCurrentIndex(type);
    QByteArray file = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(file, "Channel 2", key.toLatin1().constData(), text.toLatin1()));
    QByteArray image = written(*src);
    const int value = int(text.toFloat());
    for (int i = 0; i < width; ++i)
        image[address + i] = char((value >> (8 * i)) & 0xFF);
    mendImageCrc(image, imageBase, imageSize);

    auto page = make(suffix.constData());
    if (fromFile) {
        QCOMPARE(page->read_config(file, false), DevOperOk);
    } else {
        MemProto mem(memorySize);
        mem.memory = image;
        QCOMPARE(page->read_cfg_from_device(&mem), DevOperOk);
    }
    const QStringList marked = page->markedRows();
    if (!held) {
        QCOMPARE(marked.size(), 1);
        QVERIFY2(marked.first().startsWith("Channel 2") && marked.first().contains("reset defaults")
                     && !marked.first().contains("Type"),
                 qPrintable(marked.first()));
        QVERIFY(written(*page).isEmpty());
        return;
    }
    QVERIFY2(marked.isEmpty(), qPrintable(marked.join("\n")));
    const QByteArray sent = written(*page);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.mid(address, width), image.mid(address, width));
    if (fromFile)
        QCOMPARE(fileText(*page), file);
    else
        QCOMPARE(sent, image);
}

QTEST_MAIN(TestVrt670Device)
#include "test_vrt_670_device.moc"
