// Marks that hold through the page's rules on a VRT-271 page, as a user
// types and chooses: a row a range bounds keeps what its source gave and
// takes it back once the range holds it; the output action where no choice
// shows it (a one-channel model, a thermoresistance-only one, firmware up
// to 1.4.5) is kept as loaded and given back; the wire resistance hidden on
// a 3-wire channel keeps what the source gave whatever other rows are
// chosen, and a rule never unmarks it; going back to the sensor class a
// load gave gives back the rows loaded for it.
#include "kunheld.h"
#include "kversion.h"
#include "scripteddialogs.h"
#include "userchoice.h"
#include "vrt_271_models.h"
#include "vrt_x7x_image.h"

#include <QSpinBox>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vrt271test;
using x7xtest::fileText;
using x7xtest::typeInto;

namespace {

constexpr int imageBase = 300;
constexpr int imageSize = 724;

// Channel 1's addresses (channel 2: the bit byte 341).
enum : int {
    atTMax = 308,
    atWireR = 330,
    atBits1 = 340,
    atBits2 = 341,
};

QByteArray written(KVRT271Device& dev)
{
    return x7xtest::written(dev, Models::memorySize);
}

using x7xtest::Source;

// What a page of the model writes and saves after `edit`.
Source sourceOf(const char* suffix, const std::function<void(KVRT271Device&)>& edit = {})
{
    auto src = make(suffix);
    if (edit)
        edit(*src);
    return {written(*src), fileText(*src)};
}

void setByte(Source& s, int address, int value)
{
    s.memory[address] = char(value);
    mendImageCrc(s.memory, imageBase, imageSize);
}

bool load(KVRT271Device& dev, const Source& s, bool fromFile)
{
    return x7xtest::loadSource(dev, s, fromFile, Models::memorySize);
}

} // namespace

class TestVrt271Marks : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup() { dialogs.reset(); }

    void outputActionWithoutAWay_data();
    void outputActionWithoutAWay();
    void temperatureLimitBackWithItsRange();
    void wireResistanceKeptAsLoaded_data();
    void wireResistanceKeptAsLoaded();
    void markedWireResistanceStays();
    void backToTheLoadedClass();
    void backToTheLoadedClassAcrossChannels();
    void resetOfAChannelLeavesTheCalculator();
    void detourGivesTheSameBytes_data();
    void detourGivesTheSameBytes();
    void lastTypedStays_data();
    void lastTypedStays();
    void compensationBackUnderOlderFirmware();
};

// Where no choice ever shows the output action, what the source holds there
// is kept, unmarked, and given back as it came; where one does, a value the
// rules cannot leave is marked and the refusal names the way.
void TestVrt271Marks::outputActionWithoutAWay_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware"); // empty: no device
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("action"); // the bits 5 and 6 of the channel's byte
    QTest::addColumn<bool>("marked");
    for (const char* firmware : {"", "1.4.5"}) {
        QTest::addRow("-271-101, %s, code 3", firmware) << "-271-101" << firmware << 0 << 3 << false;
        QTest::addRow("-271-101, %s, idle", firmware) << "-271-101" << firmware << 0 << 2 << false;
        QTest::addRow("-271-211, %s, channel 2 discrete", firmware) << "-271-211" << firmware << 1 << 1 << false;
        QTest::addRow("-271-211, %s, channel 1 code 3", firmware) << "-271-211" << firmware << 0 << 3 << false;
    }
    QTest::newRow("-271-201, 1.4.5, channel 2 discrete, nothing compensated")
        << "-271-201" << "1.4.5" << 1 << 1 << false;
    QTest::newRow("-271-201, 1.4.5, channel 1 code 3") << "-271-201" << "1.4.5" << 0 << 3 << false;
    QTest::newRow("-271-201, 2.0.0, channel 2 discrete, nothing compensated")
        << "-271-201" << "2.0.0" << 1 << 1 << true;
}

void TestVrt271Marks::outputActionWithoutAWay()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, channel);
    QFETCH(int, action);
    QFETCH(bool, marked);
    const QByteArray suffix = model.toLatin1();
    Source s = sourceOf(suffix.constData());
    const int at = channel ? atBits2 : atBits1;
    setByte(s, at, (uchar(s.memory.at(at)) & ~0x60) | (action << 5));
    QVERIFY(x7xtest::setSectionKey(s.text, channel ? "Channel 2" : "Channel 1", "Output action",
                                   QByteArray::number(action)));

    for (bool fromFile : {false, true}) {
        auto dev = make(suffix.constData());
        if (!firmware.isEmpty()) {
            const QStringList v = firmware.split('.');
            dev->assign_version(KVersion(uint8_t(v[0].toInt()), uint8_t(v[1].toInt()), uint8_t(v[2].toInt())),
                                DevSoftFirmware);
        }
        QVERIFY(load(*dev, s, fromFile));
        QComboBox* combo = form(*dev, channel)->output_action_combo;
        QCOMPARE(kunheld::isMarked(combo), marked);
        if (marked) {
            // The way exists: the refusal names it.
            QVERIFY(fileText(*dev).isEmpty());
            QVERIFY2(dialogs->messages.last().text.contains("compensated by this channel"),
                     qPrintable(dialogs->messages.last().text));
            continue;
        }
        QVERIFY(dev->markedRows().isEmpty());
        // Other rows come and go; the kept row gives back what it holds.
        choose(form(*dev, 0)->sensorTypeCombo, 1);
        choose(form(*dev, 0)->sensorTypeCombo, 0);
        const QByteArray sent = written(*dev);
        QVERIFY(!sent.isEmpty());
        QCOMPARE((uchar(sent.at(at)) >> 5) & 3, action);
        QCOMPARE(fileText(*dev), s.text);
    }
}

// T max beyond the sensor's limits (400 for a Pt 0.00385, whose top is 350
// here) stays marked until another sensor's limits hold it, then comes back.
void TestVrt271Marks::temperatureLimitBackWithItsRange()
{
    Source s = sourceOf("-271-101");
    X7xImage image(imageBase, imageSize, s.memory.mid(imageBase, imageSize));
    image.set16(atTMax, 400);
    image.seal();
    s.memory.replace(imageBase, imageSize, image.bytes);
    QVERIFY(x7xtest::setSectionKey(s.text, "Channel 1", "Temperature max", "400"));
    for (bool fromFile : {false, true}) {
        auto dev = make("-271-101");
        QVERIFY(load(*dev, s, fromFile));
        Ui::KVRTx7x* f = form(*dev, 0);
        QVERIFY(kunheld::isMarked(f->t_max_spin));
        QCOMPARE(int(f->t_max_spin->value()), 350);
        // Another Pt: the same top, still marked.
        chooseText(f->sensorCharCombo, "Pt α=0.00391");
        QVERIFY(kunheld::isMarked(f->t_max_spin));
        QVERIFY(kunheld::given(f->t_max_spin).contains("400"));
        // A thermocouple holds it: the source's value is back, unmarked.
        choose(f->sensorTypeCombo, 1);
        QCOMPARE(int(f->t_max_spin->value()), 400);
        QVERIFY(!kunheld::isMarked(f->t_max_spin));
        const X7xImage out(imageBase, imageSize, written(*dev).mid(imageBase, imageSize));
        QCOMPARE(out.i16(atTMax), 400);
    }
}

// The wire resistance of a 3-wire thermoresistance channel is hidden: the
// same source with the same final choices writes the same bytes, whatever
// the page showed before.
void TestVrt271Marks::wireResistanceKeptAsLoaded_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("others"); // the page showed other sensors before
    QTest::addColumn<QStringList>("choices");
    for (bool file : {false, true})
        for (bool others : {false, true}) {
            const char* way = file ? "file" : "image";
            const char* before = others ? "a page that showed other sensors" : "a fresh page";
            QTest::addRow("%s, %s, Pt 0.00391 then Pt 0.00385", way, before)
                << file << others << QStringList{"Pt α=0.00391", "Pt α=0.00385"};
            QTest::addRow("%s, %s, Cu 0.00428, 50 Ohm, and back", way, before)
                << file << others << QStringList{"Cu α=0.00428", "base 0", "Pt α=0.00385", "base 1"};
            QTest::addRow("%s, %s, a thermocouple and back", way, before) << file << others << QStringList{"1", "0"};
        }
}

void TestVrt271Marks::wireResistanceKeptAsLoaded()
{
    QFETCH(bool, fromFile);
    QFETCH(bool, others);
    QFETCH(QStringList, choices);
    // Channel 1 a Pt 0.00385 on 3 wires, 10 Ohm of wire.
    Source s = sourceOf("-271-101", [](KVRT271Device& d) { form(d, 0)->wire_res_spin->setValue(10); });
    const QByteArray wire = s.memory.mid(atWireR, 2);
    QCOMPARE(int(uchar(wire.at(0)) | uchar(wire.at(1)) << 8), 1000);

    auto dev = make("-271-101");
    Ui::KVRTx7x* f = form(*dev, 0);
    if (others) {
        chooseText(f->sensorCharCombo, "Cu α=0.00426");
        choose(f->sensor_base_combo, 0);
        chooseText(f->sensorCharCombo, "Ni α=0.00617");
        choose(f->sensorTypeCombo, 3);
    }
    QVERIFY(load(*dev, s, fromFile));
    for (const QString& c : choices) {
        bool number = false;
        const int type = c.toInt(&number);
        if (number)
            choose(f->sensorTypeCombo, type);
        else if (c.startsWith("base "))
            choose(f->sensor_base_combo, c.mid(5).toInt());
        else
            chooseText(f->sensorCharCombo, c.toUtf8().constData());
    }
    QCOMPARE(f->conn_combo->currentIndex(), 1); // 3 wires: the row is hidden
    QVERIFY(!f->wire_res_spin->isVisibleTo(f->scrollAreaWidgetContents));
    const QByteArray sent = written(*dev);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.mid(atWireR, 2).toHex(), wire.toHex());
    QVERIFY2(fileText(*dev).contains("Wire R = 1000.5\r\n"), fileText(*dev).constData());
}

// A file's 50 Ohm of wire, more than the box holds: marked, and no choice of
// another characteristic or base resistance takes the mark away or saves a
// value of the page's own.
void TestVrt271Marks::markedWireResistanceStays()
{
    Source s = sourceOf("-271-101");
    QVERIFY(x7xtest::setSectionKey(s.text, "Channel 1", "Wire R", "5000.5"));
    auto dev = make("-271-101");
    QVERIFY(load(*dev, s, true));
    Ui::KVRTx7x* f = form(*dev, 0);
    QVERIFY(kunheld::isMarked(f->wire_res_spin));
    chooseText(f->sensorCharCombo, "Cu α=0.00428");
    choose(f->sensor_base_combo, 0);
    chooseText(f->sensorCharCombo, "Pt α=0.00391");
    QVERIFY(kunheld::isMarked(f->wire_res_spin));
    QVERIFY(kunheld::given(f->wire_res_spin).contains("50"));
    QVERIFY(fileText(*dev).isEmpty());
    // On 2 wires the user sees it and types a value: it goes out.
    choose(f->conn_combo, 0);
    choose(f->wire_comp_combo, 1);
    QVERIFY(f->wire_res_spin->isVisibleTo(f->scrollAreaWidgetContents));
    typeInto(f->wire_res_spin, "1.5");
    QVERIFY(!kunheld::isMarked(f->wire_res_spin));
    QVERIFY(fileText(*dev).contains("Wire R = 150.5\r\n"));
}

// A hidden U max the device cannot store says it is shown with the voltage
// type: after that way and back, the thermoresistance and its range are
// what the file gave.
void TestVrt271Marks::backToTheLoadedClass()
{
    auto src = make("-271-101");
    Ui::KVRTx7x* sf = form(*src, 0);
    x7xtest::setSensor(*src, 0, 0, "Cu α=0.00428");
    sf->sensor_base_combo->setCurrentIndex(0);
    sf->t_max_spin->setValue(120);
    sf->t_min_spin->setValue(-40);
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, "Channel 1", "Voltage max", "99999"));

    auto dev = make("-271-101");
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    Ui::KVRTx7x* f = form(*dev, 0);
    QVERIFY(kunheld::isMarked(f->v_max_spin));
    choose(f->sensorTypeCombo, 2);
    typeInto(f->v_max_spin, "100");
    choose(f->sensorTypeCombo, 0);
    QCOMPARE(f->sensorCharCombo->currentText(), QString::fromUtf8("Cu α=0.00428"));
    QCOMPARE(f->sensor_base_combo->currentIndex(), 0);
    QCOMPARE(int(f->t_max_spin->value()), 120);
    QCOMPARE(int(f->t_min_spin->value()), -40);
    QByteArray expected = text;
    QVERIFY(x7xtest::setSectionKey(expected, "Channel 1", "Voltage max", "100"));
    QCOMPARE(fileText(*dev), expected);
}

// A thermocouple compensated by the other channel, whose output action is
// "Discrete": a detour of the first channel through another sensor class
// (which takes the compensation and the action away) and back gives both
// back, as the file has them.
void TestVrt271Marks::backToTheLoadedClassAcrossChannels()
{
    const Source s = sourceOf("-271-201", [](KVRT271Device& d) {
        x7xtest::setSensor(d, 0, 1, "K");
        form(d, 0)->t_max_spin->setValue(800);
        form(d, 0)->t_min_spin->setValue(0);
        form(d, 0)->tc_comp_combo->setCurrentIndex(2);
        form(d, 1)->output_action_combo->setCurrentIndex(1);
    });
    QVERIFY(s.text.contains("Output action = 1\r\n"));
    for (bool fromFile : {false, true}) {
        auto dev = make("-271-201");
        QVERIFY(load(*dev, s, fromFile));
        Ui::KVRTx7x* f = form(*dev, 0);
        choose(f->sensorTypeCombo, 0);
        QCOMPARE(f->tc_comp_combo->currentIndex(), 0);
        QCOMPARE(form(*dev, 1)->output_action_combo->currentIndex(), 0);
        choose(f->sensorTypeCombo, 1);
        QCOMPARE(f->sensorCharCombo->currentText(), QString("K"));
        QCOMPARE(f->tc_comp_combo->currentIndex(), 2);
        QCOMPARE(form(*dev, 1)->output_action_combo->currentIndex(), 1);
        // A device keeps no connection for a thermocouple: the image is
        // what an image gives back, the file what a file does.
        if (fromFile)
            QCOMPARE(fileText(*dev), s.text);
        else
            QCOMPARE(written(*dev), s.memory);
    }
}

// A device whose two channels hold 5 and 7 test points: the calculator's
// one box is marked. Reset defaults on a channel tab resets the channels
// and takes off their marks only: the calculator keeps its mark, and a
// write sends nothing, until the user types there or resets the
// calculator on its own tab.
void TestVrt271Marks::resetOfAChannelLeavesTheCalculator()
{
    Source s = sourceOf("-271-201", [](KVRT271Device& d) { form(d, 0)->t_max_spin->setValue(300); });
    setByte(s, 334, 5);
    setByte(s, 335, 7);
    for (const QString& then : {QString("typed"), QString("calculator reset")}) {
        auto dev = make("-271-201");
        QVERIFY(load(*dev, s, false));
        auto* points = dev->face->findChild<QSpinBox*>("ref_point_spin");
        QVERIFY(points);
        QVERIFY(kunheld::isMarked(points));
        dev->tabs->setCurrentIndex(1);
        QVERIFY(dev->set_fixed_config(0));
        QCOMPARE(int(form(*dev, 0)->t_max_spin->value()), 150);
        QVERIFY(kunheld::isMarked(points));
        QCOMPARE(dev->markedRows().size(), 1);
        QVERIFY2(dev->markedRows().first().contains("channel 1: 5, channel 2: 7"),
                 qPrintable(dev->markedRows().first()));
        dialogs->messages.clear();
        QVERIFY(written(*dev).isEmpty());
        QCOMPARE(dialogs->messages.size(), 1);
        dialogs->messages.clear();

        int expected = 6;
        if (then == "typed") {
            dev->tabs->setCurrentIndex(0);
            typeInto(points, "6");
        } else {
            dev->tabs->setCurrentIndex(0);
            QVERIFY(dev->set_fixed_config(0));
            expected = 5;
        }
        QVERIFY(!kunheld::isMarked(points));
        const QByteArray sent = written(*dev);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(x7xtest::u8(sent, 334), expected);
        QCOMPARE(x7xtest::u8(sent, 335), expected);
    }
}

// Channel 1 loaded as a Pt of 50 Ohm on 4 wires up to 300 °C, channel 2 as
// a J thermocouple over -100..700 °C: the user's final choices give the
// same page and the same bytes
// whatever way the user took to them, a detour of either channel through
// another sensor class and back included.
void TestVrt271Marks::detourGivesTheSameBytes_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("detour"); // channel:type chosen, in order
    QTest::addColumn<QStringList>("direct");
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s: channel 1 away while channel 2 takes Pt", way)
            << file << QStringList{"1:type:1", "2:type:0", "1:type:0"} << QStringList{"2:type:0"};
        QTest::addRow("%s: channel 2 away and back while channel 1 takes a thermocouple", way)
            << file << QStringList{"2:type:2", "1:type:1", "2:type:1"} << QStringList{"1:type:1"};
        QTest::addRow("%s: both channels away and back", way)
            << file << QStringList{"1:type:1", "2:type:0", "1:type:3", "2:type:1", "1:type:0"} << QStringList{};
        QTest::addRow("%s: a characteristic on the way", way)
            << file << QStringList{"1:type:1", "1:char:K", "2:type:3", "1:type:0", "2:type:1"} << QStringList{};
    }
}

void TestVrt271Marks::detourGivesTheSameBytes()
{
    QFETCH(bool, fromFile);
    QFETCH(QStringList, detour);
    QFETCH(QStringList, direct);
    const Source s = sourceOf("-271-201", [](KVRT271Device& d) {
        form(d, 0)->conn_combo->setCurrentIndex(2);
        form(d, 0)->sensor_base_combo->setCurrentIndex(0);
        form(d, 0)->t_max_spin->setValue(300);
        x7xtest::setSensor(d, 1, 1, "J");
        form(d, 1)->t_max_spin->setValue(700);
        form(d, 1)->t_min_spin->setValue(-100);
    });
    auto away = x7xtest::loadedThenStepped<Models>("-271-201", s, fromFile, detour);
    auto straight = x7xtest::loadedThenStepped<Models>("-271-201", s, fromFile, direct);
    QVERIFY(away && straight);
    const x7xtest::PageEnd a = x7xtest::pageEnd(*away, Models::memorySize);
    const x7xtest::PageEnd b = x7xtest::pageEnd(*straight, Models::memorySize);
    QCOMPARE(a.marked, b.marked);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.image, b.image);
    if (direct.isEmpty()) {
        // Back where the load left it: the source itself.
        QCOMPARE(fromFile ? a.text : a.image, fromFile ? s.text : s.memory);
    }
}

// T min typed before the channel leaves its loaded class and again on a
// thermocouple: the value typed last stays, as on the straight way.
void TestVrt271Marks::lastTypedStays_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("fromFile");
    for (const char* model : {"-271-101", "-271-201"})
        for (bool file : {false, true})
            QTest::addRow("%s, %s", model, file ? "file" : "image") << model << file;
}

void TestVrt271Marks::lastTypedStays()
{
    QFETCH(QString, model);
    QFETCH(bool, fromFile);
    const QByteArray suffix = model.toLatin1();
    const Source s = sourceOf(suffix.constData());
    auto detour = make(suffix.constData());
    QVERIFY(load(*detour, s, fromFile));
    Ui::KVRTx7x* f = form(*detour, 0);
    typeInto(f->t_min_spin, "-20");
    choose(f->sensorTypeCombo, 1);
    typeInto(f->t_min_spin, "-40");
    choose(f->sensorTypeCombo, 0);
    QCOMPARE(f->t_min_spin->text(), QString("-40 °C"));

    auto straight = make(suffix.constData());
    QVERIFY(load(*straight, s, fromFile));
    typeInto(form(*straight, 0)->t_min_spin, "-20");
    typeInto(form(*straight, 0)->t_min_spin, "-40");
    const x7xtest::PageEnd a = x7xtest::pageEnd(*detour, Models::memorySize);
    const x7xtest::PageEnd b = x7xtest::pageEnd(*straight, Models::memorySize);
    QCOMPARE(a.marked, b.marked);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.image, b.image);
}

// A thermocouple compensated by the other channel, loaded with no unit
// attached; on the way through a thermoresistance a unit whose firmware
// does not offer that compensation attaches. Back on the thermocouple the
// compensation is the file's again, as the straight way keeps it.
void TestVrt271Marks::compensationBackUnderOlderFirmware()
{
    const Source s = sourceOf("-271-201", [](KVRT271Device& d) {
        x7xtest::setSensor(d, 0, 1, "K");
        form(d, 0)->t_max_spin->setValue(800);
        form(d, 0)->t_min_spin->setValue(0);
        form(d, 0)->tc_comp_combo->setCurrentIndex(2);
    });
    auto detour = make("-271-201");
    QVERIFY(load(*detour, s, true));
    Ui::KVRTx7x* f = form(*detour, 0);
    choose(f->sensorTypeCombo, 0);
    detour->assign_version(KVersion(1, 4, 5), DevSoftFirmware);
    QCOMPARE(f->tc_comp_combo->count(), 2);
    choose(f->sensorTypeCombo, 1);
    QCOMPARE(f->tc_comp_combo->currentIndex(), 2);

    auto straight = make("-271-201");
    QVERIFY(load(*straight, s, true));
    straight->assign_version(KVersion(1, 4, 5), DevSoftFirmware);
    QCOMPARE(fileText(*detour), fileText(*straight));
    QCOMPARE(fileText(*detour), s.text);
}

QTEST_MAIN(TestVrt271Marks)
#include "test_vrt_271_marks.moc"
