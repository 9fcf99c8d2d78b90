// The ZKV-3xx device model on its own: the images and files it makes with
// its defaults, its value hooks (voltage codes, pause codes, sensibility
// bits), what differs by model, round trips through a memory protocol, the
// file protocol and configuration files, and the compare decoration.
#include "kfileproto.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kzkv3xxtables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "tzkv3xx.h"
#include "zkvtestdevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// These model names give ids 9, 10, 11, 12 and 17 in identity_data. The 110 names add T-BUS
// isolation, and the 111 names offer only 24 V and 220 V.
const char* const Zkv314 = "ZKV-314-100-420-222-211";
const char* const Zkv314Iso = "ZKV-314-110-420-222-211";
const char* const Zkv314Two = "ZKV-314-100-420-111-111";
const char* const Zkv314TwoIso = "ZKV-314-110-420-111-111";
const char* const Zkv325 = "ZKV-325";

// The image of the defaults from address 1 (44 bytes).
QByteArray defaultImage314()
{
    // Offset n is address n + 1. Offset 0 is the Modbus address, 1 the baud index and 8 to 11 the
    // four input voltage codes. Then 16 and 17 are the output safe states, 18 the safe state time,
    // and 21 and 24 the activation times, lowest byte first (0x01f4 = 500, the file's 500). Offset
    // 28 holds the sensibility bits, and 30 to 32 the pause code for 4 bytes at 19200.
    return QByteArray::fromHex("01010001" "ffffffff" "01010101" "0000" "0101" "0202" "05" "ff" "00" "f401" "ff"
                               "f401" "ff" "00" "3f" "ff" "820001" "ffffffffffffff" "01010101");
}

// The ZKV-325 sends its unbound rows erased.
QByteArray defaultImage325()
{
    // At the offsets of adjustableAddresses minus one (8 to 11, 14, 15, 20 to 22, 24, 25, 27) this
    // image holds 0xff; every other byte equals defaultImage314.
    return QByteArray::fromHex("01010001" "ffffffff" "ffffffff" "0000" "ffff" "0202" "05" "ff" "ff" "ffff" "ff"
                               "ffff" "ff" "ff" "3f" "ff" "820001" "ffffffffffffff" "01010101");
}

// Addresses of the rows only the adjustable models bind.
const QList<int> adjustableAddresses = {9, 10, 11, 12, 15, 16, 21, 22, 23, 25, 26, 28};

// A memory big enough for the span, marked outside it.
std::unique_ptr<MemProto> memory(const QByteArray& span = QByteArray())
{
    // 64 bytes of 0xAA, so a byte written outside addresses 1 to 44 shows as a lost marker; the
    // span goes in from address 1.
    auto mem = std::make_unique<MemProto>(64);
    mem->memory.fill(char(0xAA));
    if (!span.isEmpty())
        mem->memory.replace(1, span.size(), span);
    return mem;
}

QByteArray written(TZKV3xx& dev)
{
    auto mem = memory();
    // An empty result stands for a refused or failed write, so any comparison against it fails
    // visibly.
    if (dev.write_cfg_to_device(mem.get()) != DevOperOk)
        return QByteArray();
    return mem->memory.mid(1, zkv3xx::spanSize);
}

using zkvtest::saved;
using zkvtest::type;

// The value of one key of a configuration file text; empty when absent.
QString keyValue(const QByteArray& text, const QString& key)
{
    return zkvtest::keyValue(text, QString(), key);
}

QStringList keysOf(const QByteArray& text)
{
    QStringList keys;
    // Splits on LF only; the CR left on each line sits after the value. The key before " = " is
    // therefore unaffected, and section headers and blank lines, which have no " = ", are skipped.
    for (const QByteArray& line : text.split('\n')) {
        const int eq = line.indexOf(" = ");
        if (eq > 0)
            keys << QString::fromUtf8(line.left(eq));
    }
    return keys;
}

// Every editor of the page with what it shows.
QStringList snapshot(const TZKV3xx& dev)
{
    return zkvtest::editors(dev.face);
}

// The difference marks a comparison shows.
QStringList shownMarks(const TZKV3xx& dev)
{
    return zkvtest::shownMarks(dev.face);
}

// A page with something other than its default in every bound editor.
void changeEverything(TZKV3xx& dev)
{
    Ui_zkv_3xx_io* f = dev.ioForm();
    Ui_KSerial* s = dev.serialForm();
    // The ZKV-325 hides the fixed rows, so only the other models get those editors changed.
    const bool adjustable = dev.id != zkv3xx::idZkv325;
    if (adjustable) {
        f->i1_nominal_combo->setCurrentIndex(1);
        // The last item is 220 V on both the four-voltage and the two-voltage lists, so this
        // change holds the same meaning for every model.
        f->i3_nominal_combo->setCurrentIndex(f->i3_nominal_combo->count() - 1);
        f->o2_start_cc_combo->setCurrentIndex(0);
        type(f->o1_cc_time_spin, "2.5");
        type(f->o2_cc_time_spin, "10");
        f->coils_when_cc_off_combo->setCurrentIndex(1);
        f->cc_management_combo->setCurrentIndex(1);
    }
    f->i2_inv_check->setChecked(true);
    f->i4_inv_check->setChecked(true);
    f->i1_sense_combo->setCurrentIndex(0);
    f->i4_sense_combo->setCurrentIndex(0);
    f->o1_state_combo->setCurrentIndex(1);
    f->o2_state_combo->setCurrentIndex(2);
    f->o1_ss_combo->setCurrentIndex(0);
    f->o2_ss_combo->setCurrentIndex(1);
    type(f->ss_time_spin, "65");
    f->cc2_sense_combo->setCurrentIndex(0);
    type(s->mb_address_spin, "127");
    // Index 4 is 115200 on the five-rate list; compareWithDevice expects that text on the compare
    // label.
    s->baud_rate_combo->setCurrentIndex(4);
    s->parity_combo->setCurrentIndex(2);
    s->stop_bits_combo->setCurrentIndex(1);
    type(s->mb_interval_spin, "10");
}

const char* models[] = {Zkv314, Zkv314Iso, Zkv314Two, Zkv314TwoIso, Zkv325};

} // namespace

class TestZkv3xxDevice : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    // Builds one row for each model name plus a name absent from the model table; identity shows
    // that such a name gets id 0 with four voltages and the adjustable behaviour.
    void models_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* m : models)
            QTest::newRow(m) << QString(m);
        QTest::newRow("not in the table") << QString("ZKV-399");
    }

private slots:
    void identity_data();
    void identity();
    void defaultImage_data() { models_data(); }
    void defaultImage();
    void defaultFileText();
    void zkv325FilesLeaveTheFixedRowsOut();
    void newModelIsUnmodified();
    void resetReportsEveryChangedWidget();
    void sensibilityBits_data();
    void sensibilityBits();
    void voltageCodes_data();
    void voltageCodes();
    void unknownVoltageCode_data();
    void unknownVoltageCode();
    void pauseCodeFollowsTheShownBaudRate();
    void erasedDeviceLeavesTheInterval();
    void roundTrips_data() { models_data(); }
    void roundTrips();
    void zkv325IgnoresTheFixedRows();
    void compareWithDevice();
    void compareWithFile();
    void compareColumns();
    void failedOperationsLeaveThePage();
    void comparisonsChangeNothing_data() { models_data(); }
    void comparisonsChangeNothing();
    void loadsEndEqualToTheSource_data() { models_data(); }
    void loadsEndEqualToTheSource();
    void pauseCodesBetweenIntervalsAreMarked_data();
    void pauseCodesBetweenIntervalsAreMarked();
    void rowsThePageCannotHoldAreNotWritten_data();
    void rowsThePageCannotHoldAreNotWritten();
    void compareSaysWhatTheSourceHolds_data();
    void compareSaysWhatTheSourceHolds();
};

void TestZkv3xxDevice::identity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("voltages");
    QTest::addColumn<QString>("description");
    const QStringList four{"24 V", "60 V", "110 V", "220 V"};
    const QString first = "The device is an input/output block of discrete signals.";
    const QString adjustable = " The input voltage can be configured and the output circuit checking controlled.";
    const QString tbus = " T-BUS is galvanically isolated.";
    QTest::newRow("314 222") << Zkv314 << 9 << four << first + adjustable;
    QTest::newRow("314 110 222") << Zkv314Iso << 10 << four << first + adjustable + tbus;
    QTest::newRow("314 111") << Zkv314Two << 11 << QStringList{"24 V", "220 V"} << first + adjustable;
    QTest::newRow("314 110 111") << Zkv314TwoIso << 12 << QStringList{"24 V", "220 V"} << first + adjustable + tbus;
    QTest::newRow("325") << Zkv325 << 17 << four
                         << first + " The input voltage and the output circuit checking are fixed.";
    // ZKV-314 alone matches no table entry: it gets id 0, all four voltages and the adjustable
    // text.
    QTest::newRow("not in the table") << "ZKV-314" << 0 << four << first + adjustable;
}

void TestZkv3xxDevice::identity()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(QStringList, voltages);
    QFETCH(QString, description);
    TZKV3xx dev(name);
    QCOMPARE(int(dev.id), id);
    QCOMPARE(dev.dev_name(), name);
    QCOMPARE(dev.vis_name(), name);
    QCOMPARE(dev.description(), description);
    QCOMPARE(dev.picture(), QString(":/zkv_3xx/zkv_3xx"));
    QVERIFY(QFile::exists(dev.picture()));
    QVERIFY(QFile::exists(":/zkv_3xx/group"));

    QCOMPARE(dev.tabs->count(), 2);
    QCOMPARE(dev.tabs->tabText(0), QString("Input/Output settings"));
    QCOMPARE(dev.tabs->tabText(1), QString("Communication"));
    QStringList bauds;
    for (int i = 0; i < dev.serialForm()->baud_rate_combo->count(); ++i)
        bauds << dev.serialForm()->baud_rate_combo->itemText(i);
    QCOMPARE(bauds, QStringList({"9600", "19200", "38400", "57600", "115200"}));
    // The serial form of this device hides the link check and break rows.
    QVERIFY(dev.serialForm()->mb_link_check_combo->isHidden());
    QVERIFY(dev.serialForm()->mb_break_spin->isHidden());

    Ui_zkv_3xx_io* f = dev.ioForm();
    for (QComboBox* c : {f->i1_nominal_combo, f->i2_nominal_combo, f->i3_nominal_combo, f->i4_nominal_combo}) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        QCOMPARE(items, voltages);
        QCOMPARE(c->currentText(), QString("24 V"));
    }

    // The ZKV-325 hides its fixed rows and the voltage title; the circuit
    // title and the output sensibilities stay.
    const bool fixed = id == 17;
    const char* fixedRows[] = {"i1_nominal", "i2_nominal", "i3_nominal", "i4_nominal", "o1_start_cc",
                               "o2_start_cc", "o1_cc_time", "o2_cc_time", "coils_when_cc_off", "cc_management"};
    // Counts the hidden widgets of the ten fixed rows plus the voltage title. On the ZKV-325 that
    // is all 40 widgets plus the title, 41; elsewhere only the 10 marks and the 10 compare
    // widgets, 20.
    int fixedHidden = f->nominal_title->isHidden() ? 1 : 0;
    for (const char* row : fixedRows) {
        const QString base(row);
        QWidget* label = dev.face->findChild<QWidget*>(base + "_label");
        QWidget* mark = dev.face->findChild<QWidget*>(base + "_h");
        QWidget* cmp = dev.face->findChild<QWidget*>(base + "_cmp");
        QWidget* editor = dev.face->findChild<QWidget*>(base + "_combo");
        if (!editor)
            editor = dev.face->findChild<QWidget*>(base + "_spin");
        QVERIFY(label && editor && mark && cmp);
        for (QWidget* w : {label, editor, mark, cmp})
            fixedHidden += w->isHidden() ? 1 : 0;
        // Marks and compare widgets wait for a comparison on every model.
        QVERIFY(mark->isHidden() && cmp->isHidden());
        QCOMPARE(label->isHidden(), fixed);
        QCOMPARE(editor->isHidden(), fixed);
    }
    QCOMPARE(fixedHidden, fixed ? 41 : 20);
    // These rows stay visible on every model, the ZKV-325 included.
    for (QWidget* w : {static_cast<QWidget*>(f->cc_title_label), static_cast<QWidget*>(f->cc1_sense_combo),
                       static_cast<QWidget*>(f->cc2_sense_label), static_cast<QWidget*>(f->inv_title),
                       static_cast<QWidget*>(f->sense_title), static_cast<QWidget*>(f->ss_time_spin)})
        QVERIFY(!w->isHidden());
    QVERIFY(f->in_cmp_dest->isHidden() && f->out_cmp_dest->isHidden());
}

void TestZkv3xxDevice::defaultImage()
{
    QFETCH(QString, name);
    TZKV3xx dev(name);
    auto mem = memory();
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperOk);
    // One request for the whole span, nothing outside it.
    QCOMPARE(mem->count(MemProto::WriteCfg), 1);
    QCOMPARE(mem->memory.at(0), char(0xAA));
    QCOMPARE(mem->memory.at(45), char(0xAA));
    const QByteArray expected = dev.id == zkv3xx::idZkv325 ? defaultImage325() : defaultImage314();
    // Guards the helper images themselves against an edit that changes their length.
    QCOMPARE(expected.size(), 44);
    QCOMPARE(mem->memory.mid(1, 44).toHex(), expected.toHex());
}

void TestZkv3xxDevice::defaultFileText()
{
    TZKV3xx dev(Zkv314);
    const QByteArray text = saved(dev);
    // File keys keep the device's codes and units: U1 index 1 is the 24 V code, the CC timeouts
    // are 500 ms for the 0.5 s the editor shows, and baud rate index 1 is 19200.
    QCOMPARE(QString::fromUtf8(text),
             QString("[Device]\r\n"
                     "id = 9\r\n"
                     "name = ZKV-314-100-420-222-211\r\n"
                     "\r\n"
                     "[I/O]\r\n"
                     "U1 index = 1\r\n"
                     "U2 index = 1\r\n"
                     "U3 index = 1\r\n"
                     "U4 index = 1\r\n"
                     "Out1 CC initial state = 1\r\n"
                     "Out2 CC initial state = 1\r\n"
                     "Out1 CC timeout = 500\r\n"
                     "Out2 CC timeout = 500\r\n"
                     "Coils indication when CC off = 0\r\n"
                     "CC control mode = 0\r\n"
                     "In1 not inverted = 1\r\n"
                     "In2 not inverted = 1\r\n"
                     "In3 not inverted = 1\r\n"
                     "In4 not inverted = 1\r\n"
                     "In1 low sensibility = 1\r\n"
                     "In2 low sensibility = 1\r\n"
                     "In3 low sensibility = 1\r\n"
                     "In4 low sensibility = 1\r\n"
                     "Out1 initial state = 0\r\n"
                     "Out2 initial state = 0\r\n"
                     "Out1 safe state = 2\r\n"
                     "Out2 safe state = 2\r\n"
                     "Safe state timeout = 5\r\n"
                     "CC1 low sensibility = 1\r\n"
                     "CC2 low sensibility = 1\r\n"
                     "\r\n"
                     "[Serial]\r\n"
                     "Modbus address = 1\r\n"
                     "Baud rate index = 1\r\n"
                     "Parity index = 0\r\n"
                     "Stop bit index = 1\r\n"
                     "Interframe interval = 4\r\n"
                     "\r\n"));
}

void TestZkv3xxDevice::zkv325FilesLeaveTheFixedRowsOut()
{
    TZKV3xx dev(Zkv325);
    const QByteArray text = saved(dev);
    // Lists only the keys the ZKV-325 can show, in file order; every fixed row's key is absent.
    QCOMPARE(keysOf(text), QStringList({"id", "name", "In1 not inverted", "In2 not inverted", "In3 not inverted",
                                        "In4 not inverted", "In1 low sensibility", "In2 low sensibility",
                                        "In3 low sensibility", "In4 low sensibility", "Out1 initial state",
                                        "Out2 initial state", "Out1 safe state", "Out2 safe state",
                                        "Safe state timeout", "CC1 low sensibility", "CC2 low sensibility",
                                        "Modbus address", "Baud rate index", "Parity index", "Stop bit index",
                                        "Interframe interval"}));
    QCOMPARE(keyValue(text, "id"), QString("17"));

    // A file of an adjustable model's keys loads, ignoring what it cannot show.
    TZKV3xx other(Zkv325);
    QByteArray foreign = text;
    // Adds two adjustable-model keys to a ZKV-325 file. The load still succeeds, and the hidden
    // editors keep their defaults, index 0 and 0.5 s.
    foreign.replace("[I/O]\r\n", "[I/O]\r\nU1 index = 4\r\nOut1 CC timeout = 3000\r\n");
    QCOMPARE(other.read_config(foreign, false), DevOperOk);
    QCOMPARE(other.ioForm()->i1_nominal_combo->currentIndex(), 0);
    QCOMPARE(other.ioForm()->o1_cc_time_spin->value(), 0.5);
}

void TestZkv3xxDevice::newModelIsUnmodified()
{
    for (const char* name : models) {
        TZKV3xx dev(name);
        QSignalSpy modified(&dev, &KDevice::modified);
        // Lets any queued signals from building the page arrive before counting, so a late
        // modified report would be caught.
        QCoreApplication::processEvents();
        QCOMPARE(modified.count(), 0);
        // Resetting a new model changes nothing, so reports nothing.
        QVERIFY(dev.set_fixed_config(0));
        QCOMPARE(modified.count(), 0);
        // The compare marks and widgets stay hidden.
        QCOMPARE(shownMarks(dev), QStringList());
        QVERIFY(dev.ioForm()->ss_time_cmp->isHidden());
        // Every editor change is one report.
        dev.ioForm()->o1_state_combo->setCurrentIndex(2);
        QCOMPARE(modified.count(), 1);
        dev.ioForm()->i3_inv_check->setChecked(true);
        QCOMPARE(modified.count(), 2);
        dev.ioForm()->o2_cc_time_spin->setValue(1.5);
        QCOMPARE(modified.count(), 3);
        dev.serialForm()->parity_combo->setCurrentIndex(1);
        QCOMPARE(modified.count(), 4);
    }
}

void TestZkv3xxDevice::resetReportsEveryChangedWidget()
{
    TZKV3xx dev(Zkv325);
    Ui_zkv_3xx_io* f = dev.ioForm();
    const QStringList fresh = snapshot(dev);
    f->o1_state_combo->setCurrentIndex(1);
    f->i1_nominal_combo->setCurrentIndex(3); // hidden, yet reset
    dev.serialForm()->mb_address_spin->setValue(9);
    QSignalSpy modified(&dev, &KDevice::modified);
    // Configuration 1 is refused and leaves the page as edited; only configuration 0 resets it.
    QVERIFY(!dev.set_fixed_config(1));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(f->o1_state_combo->currentIndex(), 1);
    QVERIFY(dev.set_fixed_config(0));
    // Three changed widgets, the hidden one included, give three reports; widgets already at their
    // defaults give none.
    QCOMPARE(modified.count(), 3);
    QCOMPARE(snapshot(dev), fresh);
}

void TestZkv3xxDevice::sensibilityBits_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("shown"); // inputs 1-4, outputs 1-2: H high, N normal
    QTest::addColumn<int>("writtenByte");
    // In files, 1 means normal and 0 high. The written byte sets bit n for each normal row, in the
    // order inputs 1 to 4, CC1, CC2, so input 1 high gives 0x3E.
    QTest::newRow("file: input 1 high") << "file" << "0 1 1 1 1 1" << "HNNNNN" << 0x3E;
    QTest::newRow("file: output 2 high") << "file" << "1 1 1 1 1 0" << "NNNNNH" << 0x1F;
    QTest::newRow("file: all high") << "file" << "0 0 0 0 0 0" << "HHHHHH" << 0x00;
    QTest::newRow("image: erased") << "image" << "ff" << "NNNNNN" << 0x3F;
    // Image bits read the same way: 0x15 sets bits 0, 2 and 4, so input 1, input 3 and CC1 are
    // normal. Bits 6 and 7 are ignored on reading and written as zero, so 0xc0 shows all high and
    // 0xff writes 0x3F.
    QTest::newRow("image: odd bits") << "image" << "15" << "NHNHNH" << 0x15;
    QTest::newRow("image: top bits only") << "image" << "c0" << "HHHHHH" << 0x00;
    QTest::newRow("image: even bits and top") << "image" << "ea" << "HNHNHN" << 0x2A;
}

void TestZkv3xxDevice::sensibilityBits()
{
    QFETCH(QString, source);
    QFETCH(QString, data);
    QFETCH(QString, shown);
    QFETCH(int, writtenByte);
    TZKV3xx dev(Zkv314);
    const char* keys[] = {"In1 low sensibility", "In2 low sensibility", "In3 low sensibility",
                          "In4 low sensibility", "CC1 low sensibility", "CC2 low sensibility"};
    if (source == "file") {
        QByteArray text = saved(dev);
        const QStringList bits = data.split(' ');
        for (int i = 0; i < 6; ++i)
            text.replace(QByteArray(keys[i]) + " = 1", QByteArray(keys[i]) + " = " + bits.at(i).toLatin1());
        QCOMPARE(dev.read_config(text, false), DevOperOk);
    } else {
        QByteArray image = defaultImage314();
        // Offset 28 of the span is the sensibility byte.
        image[28] = char(QByteArray::fromHex(data.toLatin1()).at(0));
        auto mem = memory(image);
        QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    }
    Ui_zkv_3xx_io* f = dev.ioForm();
    QString page;
    for (QComboBox* c : {f->i1_sense_combo, f->i2_sense_combo, f->i3_sense_combo, f->i4_sense_combo,
                         f->cc1_sense_combo, f->cc2_sense_combo})
        page += c->currentIndex() == 0 ? "H" : c->currentIndex() == 1 ? "N" : "?";
    QCOMPARE(page, shown);
    QCOMPARE(int(uchar(written(dev).at(28))), writtenByte);
}

void TestZkv3xxDevice::voltageCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    for (const char* m : {Zkv314, Zkv314Iso})
        for (int i = 0; i < 4; ++i)
            QTest::addRow("%s %d", m, i) << QString(m) << i << i + 1;
    for (const char* m : {Zkv314Two, Zkv314TwoIso}) {
        QTest::addRow("%s 24 V", m) << QString(m) << 0 << 1;
        QTest::addRow("%s 220 V", m) << QString(m) << 1 << 4;
    }
    // A name that is not in the table gets the four-voltage list, where item 3 is code 4.
    QTest::newRow("not in the table, 220 V") << "ZKV" << 3 << 4;
}

void TestZkv3xxDevice::voltageCodes()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, code);
    TZKV3xx dev(name);
    Ui_zkv_3xx_io* f = dev.ioForm();
    f->i2_nominal_combo->setCurrentIndex(index);
    f->i4_nominal_combo->setCurrentIndex(index);
    const QByteArray image = written(dev);
    // Inputs 1 and 3 keep code 1 (24 V) at offsets 8 and 10; inputs 2 and 4 carry the row's code
    // at offsets 9 and 11.
    const QByteArray codes = QByteArray(1, char(1)) + char(code) + char(1) + char(code);
    QCOMPARE(image.mid(8, 4).toHex(), codes.toHex());
    // The file holds the device's code too.
    const QByteArray text = saved(dev);
    // The file stores the device code, not the combo index: item 1 on a two-voltage model saves 4.
    QCOMPARE(keyValue(text, "U2 index"), QString::number(code));
    QCOMPARE(keyValue(text, "U1 index"), QString("1"));

    // And both come back to the same item.
    TZKV3xx fromImage(name);
    auto mem = memory(image);
    QCOMPARE(fromImage.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(fromImage.ioForm()->i4_nominal_combo->currentIndex(), index);
    QCOMPARE(fromImage.ioForm()->i1_nominal_combo->currentIndex(), 0);
    TZKV3xx fromFile(name);
    QCOMPARE(fromFile.read_config(text, false), DevOperOk);
    QCOMPARE(fromFile.ioForm()->i2_nominal_combo->currentIndex(), index);
    QCOMPARE(fromFile.ioForm()->i2_nominal_combo->currentText(), f->i2_nominal_combo->currentText());
}

void TestZkv3xxDevice::unknownVoltageCode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // Each code has no item in that model's list: 60 V or 110 V on a two-voltage model, 0, 5, or
    // an erased byte.
    QTest::newRow("two voltages, 60 V") << Zkv314Two << 2;
    QTest::newRow("two voltages, 110 V") << Zkv314TwoIso << 3;
    QTest::newRow("two voltages, no code") << Zkv314Two << 0;
    QTest::newRow("four voltages, code 5") << Zkv314 << 5;
    QTest::newRow("four voltages, erased") << Zkv314Iso << 0xFF;
}

void TestZkv3xxDevice::unknownVoltageCode()
{
    // A device code the model does not offer selects no item and is
    // marked; the write is refused rather than sent changed.
    QFETCH(QString, name);
    QFETCH(int, code);
    QByteArray image = defaultImage314();
    image[9] = char(code); // input 2
    TZKV3xx dev(name);
    auto mem = memory(image);
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    // With no matching item the combo is left at -1 instead of a guessed item; input 1 still shows
    // the item of its own code.
    QCOMPARE(dev.ioForm()->i2_nominal_combo->currentIndex(), -1);
    QCOMPARE(dev.ioForm()->i1_nominal_combo->currentIndex(), 0);
    QVERIFY(kunheld::isMarked(dev.ioForm()->i2_nominal_combo));
    // ScriptedDialogs collects the boxes the refusal shows, so the test can count exactly one
    // message and no write request.
    ScriptedDialogs dialogs;
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperCancelled);
    QCOMPARE(mem->count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestZkv3xxDevice::pauseCodeFollowsTheShownBaudRate()
{
    TZKV3xx dev(Zkv314);
    Ui_KSerial* s = dev.serialForm();
    s->baud_rate_combo->setCurrentIndex(2); // 38400
    type(s->mb_interval_spin, "10");
    QCOMPARE(s->mb_interval_spin->value(), 10);
    QByteArray image = written(dev);
    // The baud index sits at offset 1. The code at offsets 30 to 32 is the one for 10 bytes at
    // 38400.
    QCOMPARE(image.mid(1, 1).toHex(), QByteArray("02"));
    QCOMPARE(image.mid(30, 3).toHex(), QByteArray("a300ff"));
    // The file holds the interval in bytes.
    QCOMPARE(keyValue(saved(dev), "Interframe interval"), QString("10"));
    // The same interval at another rate is another code.
    s->baud_rate_combo->setCurrentIndex(4);
    type(s->mb_interval_spin, "4");
    // At index 4, 115200, an interval of 4 bytes encodes as 1600fb.
    QCOMPARE(written(dev).mid(30, 3).toHex(), QByteArray("1600fb"));

    // An image is decoded at the rate it sets, whatever the page showed.
    TZKV3xx other(Zkv314);
    image[1] = char(0); // 9600
    // 6e1901 is 100 bytes at 9600. It decodes only if the read uses baud index 0 from the same
    // image rather than the page's default of 19200.
    image.replace(30, 3, QByteArray::fromHex("6e1901"));
    auto mem = memory(image);
    QCOMPARE(other.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(other.serialForm()->baud_rate_combo->currentText(), QString("9600"));
    QCOMPARE(other.serialForm()->mb_interval_spin->value(), 100);
}

void TestZkv3xxDevice::erasedDeviceLeavesTheInterval()
{
    // A device that holds no configuration: every byte erased.
    TZKV3xx dev(Zkv314);
    // A non-default value is typed first, to show that the read resets the interval rather than
    // keeping it.
    type(dev.serialForm()->mb_interval_spin, "7");
    auto mem = memory(QByteArray(44, char(0xFF)));
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    // No baud rate to decode the pause with: the interval holds its
    // default, as on a fresh page, never what the page held before.
    QCOMPARE(dev.serialForm()->baud_rate_combo->currentIndex(), -1);
    // 4 is the interval of a fresh page, as in the default file.
    QCOMPARE(dev.serialForm()->mb_interval_spin->value(), 4);
    // Nothing goes out: the rows the page cannot show are named instead.
    ScriptedDialogs dialogs;
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperCancelled);
    QCOMPARE(mem->count(MemProto::WriteCfg), 0);
    QCOMPARE(dialogs.messages.size(), 1);
    // Every row but the interval (left out of the write while no rate is
    // chosen, so nothing of it goes back changed), each input's rows under
    // their section: too many to name them all.
    QVERIFY2(dialogs.messages.at(0).text.contains(":\nInput/Output settings › Nominal voltage › Input 1: unknown (255)\n"
                                                  "Input/Output settings › Nominal voltage › Input 2: unknown (255)\n"),
             qPrintable(dialogs.messages.at(0).text));
    // After the first named rows, the box gives a count of the rows it does not name.
    QVERIFY2(dialogs.messages.at(0).text.contains("\nand 11 more\n"), qPrintable(dialogs.messages.at(0).text));
}

void TestZkv3xxDevice::roundTrips()
{
    QFETCH(QString, name);
    TZKV3xx dev(name);
    // The default image, kept to prove that changeEverything changes what is written.
    const QByteArray plain = written(dev);
    changeEverything(dev);
    const QStringList shown = snapshot(dev);
    const QByteArray image = written(dev);
    QVERIFY(image != plain);

    // Through device memory.
    {
        TZKV3xx back(name);
        auto mem = memory(image);
        QCOMPARE(back.read_cfg_from_device(mem.get()), DevOperOk);
        // One read request covers the whole span.
        QCOMPARE(mem->count(MemProto::ReadCfg), 1);
        QCOMPARE(snapshot(back), shown);
        QCOMPARE(written(back).toHex(), image.toHex());
    }
    // Through a raw image file.
    {
        const QString path = folder.filePath(name + ".bin");
        QFile::remove(path);
        {
            // The inner scope ends the writer before the file is read back raw.
            KFileProto file(path);
            QCOMPARE(dev.write_cfg_to_device(&file), DevOperOk);
        }
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The raw file keeps the device's address layout: the span starts at byte 1, as in memory.
        QCOMPARE(raw.readAll().mid(1, 44).toHex(), image.toHex());
        TZKV3xx back(name);
        KFileProto file(path);
        QCOMPARE(back.read_cfg_from_device(&file), DevOperOk);
        QCOMPARE(snapshot(back), shown);
    }
    // Through a configuration file.
    {
        const QByteArray text = saved(dev);
        TZKV3xx back(name);
        QSignalSpy modified(&back, &KDevice::modified);
        QCOMPARE(back.read_config(text, false), DevOperOk);
        QCOMPARE(snapshot(back), shown);
        // Saving again gives the same text byte for byte, so no key is lost or reformatted on the
        // way.
        QCOMPARE(saved(back), text);
        QCOMPARE(written(back).toHex(), image.toHex());
    }
    // A file of another series' model is refused and changes nothing.
    {
        QByteArray text = saved(dev);
        // Only the id changes, so the refusal rests on it alone, and the page must stay as it was.
        text.replace("id = " + QByteArray::number(int(dev.id)), "id = 34");
        TZKV3xx back(name);
        const QStringList before = snapshot(back);
        QCOMPARE(back.read_config(text, false), DevOperIncompatibleConfig);
        QCOMPARE(snapshot(back), before);
    }
}

void TestZkv3xxDevice::zkv325IgnoresTheFixedRows()
{
    // An image with values where the fixed rows would lie.
    QByteArray image = defaultImage314();
    // The image starts at address 1, so address a lies at offset a - 1.
    for (int a : adjustableAddresses)
        image[a - 1] = char(2);
    TZKV3xx dev(Zkv325);
    const QStringList before = snapshot(dev);
    auto mem = memory(image);
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    QCOMPARE(snapshot(dev), before);
    // Compared: nothing of them shows.
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(shownMarks(dev), QStringList());
    QVERIFY(dev.ioForm()->i1_nominal_cmp->isHidden());
    QVERIFY(dev.ioForm()->o1_cc_time_cmp->isHidden());
    // Rows shared with the adjustable models still get their compare labels.
    QVERIFY(!dev.ioForm()->ss_time_cmp->isHidden());
    // Leaving the comparison first, so the write below sends the page and not the comparison.
    dev.leave(true);
    // Written: erased.
    const QByteArray out = written(dev);
    for (int a : adjustableAddresses)
        QCOMPARE(int(uchar(out.at(a - 1))), 0xFF);
}

void TestZkv3xxDevice::compareWithDevice()
{
    TZKV3xx device(Zkv314);
    changeEverything(device);
    auto mem = memory(written(device));

    TZKV3xx dev(Zkv314);
    changeEverything(dev);
    // Both pages hold the same edits, so no row is marked, yet the compare labels show the
    // device's values.
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(shownMarks(dev), QStringList());
    QCOMPARE(dev.ioForm()->in_cmp_dest->text(), QString("Device settings"));
    QVERIFY(!dev.ioForm()->in_cmp_dest->isHidden());
    QVERIFY(!dev.serialForm()->cmp_dest->isHidden());
    QCOMPARE(dev.ioForm()->o1_cc_time_cmp->text(), QString("2.5 s"));
    QCOMPARE(dev.serialForm()->baud_rate_cmp->text(), QString("115200"));
    QCOMPARE(dev.serialForm()->mb_interval_cmp->text(), QString("10 bytes"));
    dev.leave(true);

    // The page at another rate: the device's interval is decoded at its own.
    dev.serialForm()->baud_rate_combo->setCurrentIndex(0);
    dev.ioForm()->i2_inv_check->setChecked(false);
    dev.ioForm()->i3_nominal_combo->setCurrentIndex(0);
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    // Only the three rows changed afterwards are marked. The interval is not: 10 bytes decoded at
    // the device's 115200 still equal the page's 10, even though the page now shows 9600.
    QCOMPARE(shownMarks(dev), QStringList({"baud_rate_h", "i2_inv_h", "i3_nominal_h"}));
    QCOMPARE(dev.serialForm()->mb_interval_cmp->text(), QString("10 bytes"));
    // The compare check shows the device's checked state. i3 shows 220 V, the last item
    // changeEverything chose.
    QVERIFY(dev.ioForm()->i2_inv_cmp->isChecked());
    QCOMPARE(dev.ioForm()->i3_nominal_cmp->text(), QString("220 V"));
    // The page keeps its own values.
    QCOMPARE(dev.serialForm()->baud_rate_combo->currentIndex(), 0);
    dev.leave(true);
    QCOMPARE(shownMarks(dev), QStringList());
}

void TestZkv3xxDevice::compareWithFile()
{
    TZKV3xx dev(Zkv314TwoIso);
    changeEverything(dev);
    const QString path = folder.filePath("compare.cfg");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved(dev));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(dev.compare_to_file(file), DevOperOk);
    QCOMPARE(shownMarks(dev), QStringList());
    // A file comparison names only the file, the text after the last slash.
    QCOMPARE(dev.ioForm()->out_cmp_dest->text(), path.section('/', -1));
    QCOMPARE(dev.serialForm()->mb_interval_cmp->text(), QString("10 bytes"));
    // Item 1 on this two-voltage model is 220 V.
    QCOMPARE(dev.ioForm()->i1_nominal_cmp->text(), QString("220 V"));
    dev.leave(true);

    dev.serialForm()->mb_interval_spin->setValue(12);
    dev.ioForm()->cc_management_combo->setCurrentIndex(0);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(dev.compare_to_file(again), DevOperOk);
    // Only the two rows edited after the save differ from the file.
    QCOMPARE(shownMarks(dev), QStringList({"cc_management_h", "mb_interval_h"}));
    dev.leave(true);

    // Another model's file is no comparison.
    TZKV3xx other(Zkv325);
    QFile foreign(path);
    QVERIFY(foreign.open(QIODevice::ReadOnly));
    // The ZKV-325 page refuses the file of id 12 and opens no comparison at all.
    QCOMPARE(other.compare_to_file(foreign), DevOperIncompatibleConfig);
    QVERIFY(other.ioForm()->in_cmp_dest->isHidden());
}

void TestZkv3xxDevice::compareColumns()
{
    TZKV3xx dev(Zkv314);
    Ui_zkv_3xx_io* f = dev.ioForm();
    auto widths = [&](QGridLayout* g) {
        // Minimum widths of grid columns 3 to 5: zero before a comparison, 10, 20 and 10 while one
        // is shown.
        return QString("%1 %2 %3").arg(g->columnMinimumWidth(3)).arg(g->columnMinimumWidth(4)).arg(g->columnMinimumWidth(5));
    };
    QCOMPARE(widths(f->in_config_lay), QString("0 0 0"));
    auto mem = memory(defaultImage314());
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    QCOMPARE(widths(f->in_config_lay), QString("10 20 10"));
    QCOMPARE(widths(f->out_config_lay), QString("10 20 10"));
    QCOMPARE(dev.serialForm()->config_lay->columnMinimumWidth(3), 10);

    // leave(false) keeps the comparison on screen; only leave(true) hides it and gives the columns
    // back their zero widths.
    dev.leave(false);
    QVERIFY(!f->in_cmp_dest->isHidden());
    QVERIFY(!f->ss_time_cmp->isHidden());
    dev.leave(true);
    QVERIFY(f->in_cmp_dest->isHidden() && f->out_cmp_dest->isHidden());
    QVERIFY(dev.serialForm()->cmp_dest->isHidden());
    QVERIFY(f->ss_time_cmp->isHidden());
    QCOMPARE(widths(f->in_config_lay), QString("0 0 0"));
    QCOMPARE(widths(f->out_config_lay), QString("0 0 0"));
    // Column 3 of the serial layout keeps its width of 10 whether or not a comparison is shown.
    QCOMPARE(dev.serialForm()->config_lay->columnMinimumWidth(3), 10);
}

void TestZkv3xxDevice::failedOperationsLeaveThePage()
{
    TZKV3xx dev(Zkv314);
    changeEverything(dev);
    const QStringList edited = snapshot(dev);
    auto mem = memory(defaultImage314());
    // With failReads set, the compare fails as well and opens nothing.
    mem->failReads = true;
    QSignalSpy modified(&dev, &KDevice::modified);
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperReadFailed);
    QCOMPARE(dev.compare_to_device(mem.get()), DevOperReadFailed);
    QVERIFY(dev.ioForm()->in_cmp_dest->isHidden());
    mem->failWrites = true;
    QCOMPARE(dev.write_cfg_to_device(mem.get()), DevOperWriteFailed);
    QCOMPARE(snapshot(dev), edited);
    QCOMPARE(modified.count(), 0);
    // Memory still holds the defaults, so the failed write left no partial bytes.
    QCOMPARE(mem->memory.mid(1, 44).toHex(), defaultImage314().toHex());
}

void TestZkv3xxDevice::comparisonsChangeNothing()
{
    // Comparisons with a device and with files, equal or not, one after
    // the other and each left: the page keeps every value, nothing counts
    // as modified, and a write sends what it sent before.
    QFETCH(QString, name);
    TZKV3xx source(name);
    changeEverything(source);
    auto mem = memory(written(source));
    const QString same = folder.filePath(name + "-same.cfg");
    const QString plain = folder.filePath(name + "-plain.cfg");
    {
        QFile f(same);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved(source));
        TZKV3xx fresh(name);
        QFile g(plain);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(saved(fresh));
    }

    TZKV3xx dev(name);
    changeEverything(dev);
    // This one row differs from the source's item 1, so only it is marked by the device
    // comparison.
    dev.ioForm()->o1_state_combo->setCurrentIndex(0);
    const QStringList page = snapshot(dev);
    const QByteArray image = written(dev);
    const QByteArray text = saved(dev);
    QSignalSpy modified(&dev, &KDevice::modified);
    // Two rounds show that after leaving, the same comparison gives the same marks again.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
        QCOMPARE(shownMarks(dev), QStringList{"o1_state_h"});
        // A second comparison with no Back between compares the page too.
        for (const QString& path : {same, plain}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(dev.compare_to_file(file), DevOperOk);
        }
        // The plain file differs from the page in many rows, so more than one mark shows.
        QVERIFY(shownMarks(dev).size() > 1);
        dev.leave(true);
        QCOMPARE(shownMarks(dev), QStringList());
    }
    QCOMPARE(modified.count(), 0);
    QCOMPARE(snapshot(dev), page);
    QCOMPARE(written(dev).toHex(), image.toHex());
    QCOMPARE(saved(dev), text);
}

void TestZkv3xxDevice::loadsEndEqualToTheSource()
{
    // Whatever the page showed before (fresh, every setting changed, a
    // comparison shown and left), a load leaves it as the image or the file
    // holds it.
    QFETCH(QString, name);
    TZKV3xx source(name);
    changeEverything(source);
    // Extra edits beyond changeEverything: baud index 0 and a 100-byte interval, which must decode
    // at 9600 on every load.
    source.ioForm()->i2_sense_combo->setCurrentIndex(0);
    source.serialForm()->baud_rate_combo->setCurrentIndex(0);
    type(source.serialForm()->mb_interval_spin, "100");
    auto mem = memory(written(source));
    const QByteArray text = saved(source);
    for (const bool viaFile : {false, true}) {
        auto load = [&](TZKV3xx& dev) {
            if (viaFile)
                QCOMPARE(dev.read_config(text, false), DevOperOk);
            else
                QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
        };
        TZKV3xx fresh(name);
        load(fresh);
        const QStringList expected = snapshot(fresh);
        QCOMPARE(fresh.serialForm()->mb_interval_spin->value(), 100);

        TZKV3xx changed(name);
        changeEverything(changed);
        // changeEverything sets item 1 here, as the source has it; item 2 differs, so the load
        // must overwrite it.
        changed.ioForm()->o2_ss_combo->setCurrentIndex(2);
        load(changed);
        QCOMPARE(snapshot(changed), expected);

        TZKV3xx compared(name);
        auto other = memory(defaultImage314());
        QCOMPARE(compared.compare_to_device(other.get()), DevOperOk);
        compared.leave(true);
        load(compared);
        QCOMPARE(snapshot(compared), expected);
        // The loaded page writes the source's image byte for byte.
        QCOMPARE(written(compared).toHex(), written(source).toHex());

        // A page left marked by a source it could not hold.
        TZKV3xx marked(name);
        QByteArray damaged = name == Zkv325 ? defaultImage325() : defaultImage314();
        // Modbus address 200 at offset 0, an erased baud index at 1 and a 100 s safe state time at
        // 18 are all values the page cannot hold, so rows end up marked.
        damaged[0] = char(200);
        damaged[1] = char(0xFF);
        damaged[18] = char(100);
        auto bad = memory(damaged);
        QCOMPARE(marked.read_cfg_from_device(bad.get()), DevOperOk);
        QVERIFY(!marked.markedRows().isEmpty());
        load(marked);
        QCOMPARE(snapshot(marked), expected);
        // A full load clears every mark the earlier read left.
        QCOMPARE(marked.markedRows(), QStringList());
        QCOMPARE(written(marked).toHex(), written(source).toHex());
    }
}

void TestZkv3xxDevice::pauseCodesBetweenIntervalsAreMarked_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("shown"); // -1: marked
    // The default baud index 1 is 19200, where 820001 is exactly 4 bytes.
    QTest::newRow("4 at 19200") << QByteArray("820001") << 4;
    // A different residue or one tick fewer decodes to no whole interval.
    QTest::newRow("residue off by one") << QByteArray("820002") << -1;
    QTest::newRow("one tick less") << QByteArray("810001") << -1;
    QTest::newRow("erased") << QByteArray("ffffff") << -1;
}

void TestZkv3xxDevice::pauseCodesBetweenIntervalsAreMarked()
{
    // A pause code the page cannot write back exactly is marked, never
    // rounded to the nearest interval (which a write would send as
    // another code).
    QFETCH(QByteArray, code);
    QFETCH(int, shown);
    QByteArray image = defaultImage314();
    image.replace(30, 3, QByteArray::fromHex(code));
    TZKV3xx dev(Zkv314);
    QSpinBox* interval = dev.serialForm()->mb_interval_spin;
    // Typed first, so a marked read cannot pass for an untouched page.
    type(interval, "50");
    auto mem = memory(image);
    QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
    if (shown < 0) {
        QCOMPARE(interval->styleSheet(), QString(outOfRangeStyle));
    } else {
        QCOMPARE(interval->value(), shown);
        QVERIFY(interval->styleSheet().isEmpty());
        // An exact code writes back unchanged.
        QCOMPARE(written(dev).toHex(), image.toHex());
    }
}

void TestZkv3xxDevice::rowsThePageCannotHoldAreNotWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("at"); // in the span from address 1
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fileValue");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("row"); // as the refusal names it
    // The Modbus address editor holds neither 200 nor, on the ZKV-325, 0.
    QTest::newRow("Modbus address 200") << Zkv314 << 0 << QByteArray("c8") << "Modbus address" << "200"
                                        << "mb_address_spin" << "Communication › Modbus settings › Address: 200";
    QTest::newRow("ZKV-325, Modbus address 0") << Zkv325 << 0 << QByteArray("00") << "Modbus address" << "0"
                                               << "mb_address_spin" << "Communication › Modbus settings › Address: 0";
    const QString io = "Input/Output settings › ";
    QTest::newRow("time to safe state 100 s") << Zkv314 << 18 << QByteArray("64") << "Safe state timeout" << "100"
                                              << "ss_time_spin" << io + "Safe state › Time to safe state: 100 s";
    QTest::newRow("activation 100 ms") << Zkv314Iso << 21 << QByteArray("6400") << "Out1 CC timeout" << "100"
                                       << "o1_cc_time_spin"
                                       << io + "Circuit checking › Activation time on output 1: 0.1 s";
    // 250 ms is refused because it lies off the step of the activation editor.
    QTest::newRow("activation 250 ms, off the step") << Zkv314 << 24 << QByteArray("fa00") << "Out2 CC timeout"
                                                     << "250" << "o2_cc_time_spin"
                                                     << io + "Circuit checking › Activation time on output 2: 0.25 s";
    QTest::newRow("two voltages, 60 V") << Zkv314Two << 9 << QByteArray("02") << "U2 index" << "2"
                                        << "i2_nominal_combo" << io + "Nominal voltage › Input 2: unknown (2)";
    QTest::newRow("two voltages, 110 V") << Zkv314TwoIso << 9 << QByteArray("03") << "U2 index" << "3"
                                         << "i2_nominal_combo" << io + "Nominal voltage › Input 2: unknown (3)";
    QTest::newRow("four voltages, code 5") << Zkv314 << 9 << QByteArray("05") << "U2 index" << "5"
                                           << "i2_nominal_combo" << io + "Nominal voltage › Input 2: unknown (5)";
}

void TestZkv3xxDevice::rowsThePageCannotHoldAreNotWritten()
{
    // A value the page cannot hold, from a device or a file, is marked; a
    // write and a save are refused in one box naming the row, and nothing
    // goes out, until the user gives the row a value.
    QFETCH(QString, name);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, fileValue);
    QFETCH(QString, editor);
    QFETCH(QString, row);
    // bytes is a hex string, so half its size is the number of bytes replaced at offset at.
    const QByteArray held = QByteArray(name == Zkv325 ? defaultImage325() : defaultImage314())
                                .replace(at, bytes.size() / 2, QByteArray::fromHex(bytes));
    QByteArray file;
    {
        TZKV3xx fresh(name);
        file = saved(fresh);
        // The key's whole current line is replaced, its own value included, so only that key
        // changes.
        file.replace(QString(key + " = %1\r\n").arg(keyValue(file, key)).toUtf8(),
                     QString(key + " = " + fileValue + "\r\n").toUtf8());
        QCOMPARE(keyValue(file, key), fileValue);
    }
    for (const bool viaFile : {false, true}) {
        TZKV3xx dev(name);
        auto* e = dev.face->findChild<QWidget*>(editor);
        QVERIFY(e);
        auto mem = memory(held);
        if (viaFile)
            QCOMPARE(dev.read_config(file, false), DevOperOk);
        else
            QCOMPARE(dev.read_cfg_from_device(mem.get()), DevOperOk);
        QVERIFY(kunheld::isMarked(e));
        QCOMPARE(e->styleSheet(), QString(outOfRangeStyle));
        // A failed check inside checkMarkedRowRefused returns only from that helper, hence the
        // explicit return below.
        zkvtest::checkMarkedRowRefused(dev, mem.get(), e, row);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestZkv3xxDevice::compareSaysWhatTheSourceHolds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source"); // "device": at and bytes; "file": key and value, empty to leave it out
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cmp");
    QTest::addColumn<QString>("text"); // a trailing "*": the text begins so
    QTest::addColumn<QStringList>("marks");
    // Device rows with empty bytes send the unchanged default image; the file rows change the
    // named key.
    QTest::newRow("device, equal") << Zkv314 << "device" << 0 << QByteArray() << "" << "" << "o1_ss_cmp"
                                   << "No change" << QStringList();
    // Offset 16 is output 1's safe state: 00 shows Open, and 07 matches no item.
    QTest::newRow("device, one row different") << Zkv314 << "device" << 16 << QByteArray("00") << "" << ""
                                               << "o1_ss_cmp" << "Open" << QStringList{"o1_ss_h"};
    QTest::newRow("device, a code outside the list") << Zkv314 << "device" << 16 << QByteArray("07") << "" << ""
                                                     << "o1_ss_cmp" << "unknown (7)" << QStringList{"o1_ss_h"};
    QTest::newRow("device, a voltage the model does not offer") << Zkv314Two << "device" << 9 << QByteArray("02")
                                                                << "" << "" << "i2_nominal_cmp" << "unknown (2)"
                                                                << QStringList{"i2_nominal_h"};
    // Only the text up to "unknown (" is checked.
    QTest::newRow("device, a pause code between intervals") << Zkv314 << "device" << 30 << QByteArray("820002")
                                                            << "" << "" << "mb_interval_cmp" << "unknown (*"
                                                            << QStringList{"mb_interval_h"};
    QTest::newRow("file, equal") << Zkv314 << "file" << 0 << QByteArray() << "Out2 safe state" << "2"
                                 << "o1_ss_cmp" << "No change" << QStringList();
    QTest::newRow("file, one row different") << Zkv314 << "file" << 0 << QByteArray() << "Out1 safe state" << "0"
                                             << "o1_ss_cmp" << "Open" << QStringList{"o1_ss_h"};
    QTest::newRow("file without the key") << Zkv314 << "file" << 0 << QByteArray() << "Out1 safe state" << ""
                                          << "o1_ss_cmp" << "No change" << QStringList();
    // A missing Serial key shows the value itself, 1, where a missing I/O key shows "No change".
    QTest::newRow("file without a key of the other section") << Zkv325 << "file" << 0 << QByteArray()
                                                             << "Modbus address" << "" << "mb_address_cmp" << "1"
                                                             << QStringList();
    QTest::newRow("file, a code outside the list") << Zkv314 << "file" << 0 << QByteArray() << "Out1 safe state"
                                                   << "7" << "o1_ss_cmp" << "unknown (7)"
                                                   << QStringList{"o1_ss_h"};
    QTest::newRow("file, a voltage the model does not offer") << Zkv314TwoIso << "file" << 0 << QByteArray()
                                                              << "U2 index" << "3" << "i2_nominal_cmp"
                                                              << "unknown (3)" << QStringList{"i2_nominal_h"};
}

void TestZkv3xxDevice::compareSaysWhatTheSourceHolds()
{
    // After a device comparison that showed output 1's safe state "Closed",
    // a second comparison says what its own source holds: a key the file
    // lacks shows what opening the file would put on the page, a code
    // outside a list says so and is marked. Leaving gives the page back
    // unmodified.
    QFETCH(QString, name);
    QFETCH(QString, source);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, cmp);
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    TZKV3xx dev(name);
    const QByteArray image = written(dev);
    const QByteArray file = saved(dev);
    const QStringList page = snapshot(dev);
    QSignalSpy modified(&dev, &KDevice::modified);

    // Offset 16 set to 01 makes the first comparison show Closed for output 1, so every row checks
    // that the second comparison replaces that text.
    auto closed = memory(QByteArray(image).replace(16, 1, QByteArray::fromHex("01")));
    QCOMPARE(dev.compare_to_device(closed.get()), DevOperOk);
    QCOMPARE(dev.ioForm()->o1_ss_cmp->text(), QString("Closed"));

    if (source == "device") {
        auto mem = memory(QByteArray(image).replace(at, bytes.size() / 2, QByteArray::fromHex(bytes)));
        QCOMPARE(dev.compare_to_device(mem.get()), DevOperOk);
    } else {
        QByteArray changed = file;
        // Matches the key's whole line with its current value; an empty value removes the line.
        const QByteArray line = QString(key + " = %1\r\n").arg(keyValue(file, key)).toUtf8();
        QVERIFY(changed.contains(line));
        changed.replace(line, value.isEmpty() ? QByteArray() : QString(key + " = " + value + "\r\n").toUtf8());
        const QString path = folder.filePath(name + "-compared.cfg");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(changed);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(dev.compare_to_file(f), DevOperOk);
    }
    auto* label = dev.face->findChild<QLabel*>(cmp);
    QVERIFY(label);
    // A trailing "*" asks only for a prefix match.
    if (text.endsWith('*'))
        QVERIFY2(label->text().startsWith(text.chopped(1)), qPrintable(label->text()));
    else
        QCOMPARE(label->text(), text);
    QCOMPARE(shownMarks(dev), marks);

    dev.leave(true);
    QCOMPARE(shownMarks(dev), QStringList());
    QCOMPARE(snapshot(dev), page);
    QCOMPARE(modified.count(), 0);
    // After leaving, the page writes and saves exactly what it did before either comparison.
    QCOMPARE(written(dev).toHex(), image.toHex());
    QCOMPARE(saved(dev), file);
}

QTEST_MAIN(TestZkv3xxDevice)
#include "test_zkv_3xx_device.moc"
