// Marks that hold through the page's rules on a VRT-670 page, as a user
// types and chooses: a row a range bounds keeps what its source gave,
// marked while the range cannot hold it and back unmarked once it can; a
// rule never clears a mark by a value of its own; the wire resistance, a
// row the page never shows, keeps what the source gave whatever sensors
// come and go; going back to the sensor class a load gave gives back the
// rows loaded for it.
#include "kunheld.h"
#include "kvrt670device.h"
#include "scripteddialogs.h"
#include "userchoice.h"
#include "vrt_670_image.h"
#include "vrt_670_models.h"
#include "vrt_x7x_detour.h"

#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace vrt670test;
using x7xtest::fileText;
using x7xtest::typeInto;

namespace {

// Channel 1's addresses in the image.
enum : int {
    atSensorId = 2044,
    atInputCode = 2010,
    atSensorClass = 3576,
    atTMax = 2052,
    atTMin = 2048,
    atVMax = 2068,
    atVMin = 2064,
    atThresholdMode = 2036,
    atLowThreshold = 2072,
    atHighThreshold = 2076,
    atWireR = 2088,
};

QByteArray written(KVRT670Device& dev)
{
    return x7xtest::written(dev, Models::memorySize);
}

float floatAt(const QByteArray& memory, int address)
{
    float f = 0;
    std::memcpy(&f, memory.constData() + address, 4);
    return f;
}

using x7xtest::Source;

// A -670-220 source: channel 1 with both thresholds on, as a fresh page
// writes it, then changed by `edit`, given to the page by its image (read)
// or its file (opened).

Source thresholdsSource(const std::function<void(KVRT670Device&)>& setup = {})
{
    auto src = make("-670-220");
    if (setup)
        setup(*src);
    Source s;
    s.memory = written(*src);
    s.text = fileText(*src);
    return s;
}

bool load(KVRT670Device& dev, const Source& s, bool fromFile)
{
    return x7xtest::loadSource(dev, s, fromFile, Models::memorySize);
}

// Sets channel 1's keys of a source's file and the same values in its image.
struct Change
{
    const char* key;
    const char* text;
    int address; // the image's word; 0: the file only
    int value;
};

void apply(Source& s, std::initializer_list<Change> changes)
{
    Image670 image(s.memory.mid(Image670::base, Image670::size));
    for (const Change& c : changes) {
        QVERIFY(x7xtest::setSectionKey(s.text, "Channel 1", c.key, c.text));
        if (c.address)
            image.set16(c.address, c.value);
    }
    image.seal();
    s.memory.replace(Image670::base, Image670::size, image.bytes);
}

} // namespace

class TestVrt670Marks : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup() { dialogs.reset(); }

    void rangeBoundRows_data();
    void rangeBoundRows();
    void ruleLeavesAMarkedThreshold();
    void refusedFileJudgesNothing();
    void wireResistanceKeptAsLoaded_data();
    void wireResistanceKeptAsLoaded();
    void backToTheLoadedClass_data();
    void backToTheLoadedClass();
    void detourGivesTheSameBytes_data();
    void detourGivesTheSameBytes();
    void typedWhileAwayStays_data();
    void typedWhileAwayStays();
    void longerDetours_data();
    void longerDetours();
    void lastTypedStays_data();
    void lastTypedStays();

private:
    // Whether a write sends nothing and says so in one box.
    bool writeRefused(KVRT670Device& dev)
    {
        const int boxes = dialogs->messages.size();
        MemProto mem(Models::memorySize);
        const bool refused = dev.write_cfg_to_device(&mem) == DevOperCancelled && mem.count(MemProto::WriteCfg) == 0;
        return refused && dialogs->messages.size() == boxes + 1;
    }
};

// Rows a range bounds (the thresholds inside T min..T max, inside U min..U
// max; T max inside the sensor's limits): what the source gave stays
// marked until the range holds it, then comes back unmarked; a write sends
// nothing meanwhile, and then what the source held.
void TestVrt670Marks::rangeBoundRows_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("steps");    // editor=text typed, or editor:item chosen
    QTest::addColumn<QStringList>("marked");   // after the load
    QTest::addColumn<QStringList>("left");     // still marked after the steps
    QTest::addColumn<QList<int>>("written");   // address, value the write sends (no marks left)

    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s: T min 400, thresholds 0/120, T min typed -50", way)
            << file << "tmin 400" << QStringList{"t_min_spin=-50"}
            << QStringList{"low_threshold_spin", "high_threshold_spin"} << QStringList()
            << QList<int>{atTMin, -50, atLowThreshold, 0, atHighThreshold, 120};
        QTest::addRow("%s: T min 400, thresholds 0/120, T min typed 10", way)
            << file << "tmin 400" << QStringList{"t_min_spin=10"}
            << QStringList{"low_threshold_spin", "high_threshold_spin"} << QStringList{"low_threshold_spin"}
            << QList<int>();
        QTest::addRow("%s: back, then narrowed again, then back", way)
            << file << "tmin 400" << QStringList{"t_min_spin=-50", "t_min_spin=10", "t_min_spin=-20"}
            << QStringList{"low_threshold_spin", "high_threshold_spin"} << QStringList()
            << QList<int>{atTMin, -20, atLowThreshold, 0, atHighThreshold, 120};
        QTest::addRow("%s: voltage, low threshold -120 below U min, U min typed -130", way)
            << file << "voltage" << QStringList{"v_min_spin=-130"} << QStringList{"low_threshold_spin"}
            << QStringList() << QList<int>{atVMin, -130, atLowThreshold, -120, atHighThreshold, 80};
        QTest::addRow("%s: T max 1000 for Pt, K chosen", way)
            << file << "tmax 1000" << QStringList{"sensorTypeCombo:1", "sensorCharCombo:K"}
            << QStringList{"t_max_spin"} << QStringList() << QList<int>{atTMax, 1000};
        // The user's own number ends what the source gave.
        QTest::addRow("%s: T min typed 100, the low threshold typed, T min typed -50", way)
            << file << "tmin 400" << QStringList{"t_min_spin=100", "low_threshold_spin=110", "t_min_spin=-50"}
            << QStringList{"low_threshold_spin", "high_threshold_spin"} << QStringList()
            << QList<int>{atTMin, -50, atLowThreshold, 110, atHighThreshold, 120};
    }
    // A file's T min finer than the box shows marks it; the threshold below
    // the T min the box shows comes back once the user types T min.
    QTest::newRow("file: T min -45.5, low threshold -50, T min typed -50")
        << true << "tmin -45.5" << QStringList{"t_min_spin=-50"}
        << QStringList{"t_min_spin", "low_threshold_spin"} << QStringList()
        << QList<int>{atTMin, -50, atLowThreshold, -50, atHighThreshold, 120};
}

void TestVrt670Marks::rangeBoundRows()
{
    QFETCH(bool, fromFile);
    QFETCH(QString, source);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, marked);
    QFETCH(QStringList, left);
    QFETCH(QList<int>, written);

    Source s = thresholdsSource([&source](KVRT670Device& d) {
        if (source == "voltage") {
            x7xtest::setSensor(d, 0, 2, "U lin");
            form(d, 0)->v_max_spin->setValue(100);
            form(d, 0)->v_min_spin->setValue(-100);
        }
        setThresholds(d, 0, source == "voltage" ? -80 : 0, source == "voltage" ? 80 : 120);
    });
    if (source == "tmin 400")
        apply(s, {{"Temperature min", "400", atTMin, 400}});
    else if (source == "tmin -45.5")
        apply(s, {{"Temperature min", "-45.5", 0, 0}, {"Low threshold value", "-50", atLowThreshold, -50}});
    else if (source == "voltage")
        apply(s, {{"Low threshold value", "-120", atLowThreshold, -120}});
    else if (source == "tmax 1000")
        apply(s, {{"Temperature max", "1000", atTMax, 1000}});
    const QByteArray heldImage = s.memory;

    auto dev = make("-670-220");
    QVERIFY(load(*dev, s, fromFile));
    Ui::KVRTx7x* f = form(*dev, 0);
    QWidget* page = f->scrollAreaWidgetContents;
    auto editor = [page](const QString& name) { return page->findChild<QWidget*>(name); };
    auto markedNow = [&] {
        QStringList names;
        for (const char* name : {"t_max_spin", "t_min_spin", "v_max_spin", "v_min_spin", "low_threshold_spin",
                                 "high_threshold_spin", "sensorTypeCombo"})
            if (kunheld::isMarked(editor(name)))
                names << name;
        return names;
    };
    QCOMPARE(markedNow(), marked);
    // A marked box says what the source held, not what it shows.
    for (const QString& name : marked) {
        auto* box = qobject_cast<QAbstractSpinBox*>(editor(name));
        QVERIFY(box);
        QVERIFY2(box->styleSheet() == QLatin1String(outOfRangeStyle), qPrintable(name));
        QVERIFY2(!kunheld::given(box).isEmpty() && !kunheld::given(box).startsWith(box->text()),
                 qPrintable(name + ": " + kunheld::given(box) + " shown " + box->text()));
    }
    QVERIFY(writeRefused(*dev));

    for (const QString& step : steps) {
        if (step.contains('=')) {
            typeInto(editor(step.section('=', 0, 0)), step.section('=', 1).toUtf8().constData());
        } else {
            auto* combo = qobject_cast<QComboBox*>(editor(step.section(':', 0, 0)));
            QVERIFY(combo);
            const QString item = step.section(':', 1);
            bool number = false;
            const int index = item.toInt(&number);
            if (number)
                choose(combo, index);
            else
                chooseText(combo, item.toUtf8().constData());
        }
    }
    QCOMPARE(markedNow(), left);
    if (!left.isEmpty()) {
        // Shown, it still says what the source held; nothing goes out.
        for (const QString& name : left)
            QVERIFY(!kunheld::given(editor(name)).isEmpty());
        QVERIFY(writeRefused(*dev));
        QVERIFY(fileText(*dev).isEmpty());
        return;
    }
    const QByteArray sent = ::written(*dev);
    QVERIFY(!sent.isEmpty());
    const Image670 out(sent.mid(Image670::base, Image670::size));
    for (int i = 0; i + 1 < written.size(); i += 2)
        QCOMPARE(out.i16(written[i]), written[i + 1]);
    // Every other threshold byte is the source's.
    const Image670 held(heldImage.mid(Image670::base, Image670::size));
    QCOMPARE(out.u8(atThresholdMode), held.u8(atThresholdMode));
}

// A rule that moves a threshold when the user changes the other one leaves
// a marked threshold alone: the user's typing clears only the box typed in.
void TestVrt670Marks::ruleLeavesAMarkedThreshold()
{
    for (bool file : {false, true}) {
        Source s = thresholdsSource([](KVRT670Device& d) {
            form(d, 0)->t_max_spin->setValue(120);
            setThresholds(d, 0, 0, 100);
        });
        apply(s, {{"Low threshold value", "130", atLowThreshold, 130}, {"High threshold value", "140", atHighThreshold, 140}});
        auto dev = make("-670-220");
        QVERIFY(load(*dev, s, file));
        Ui::KVRTx7x* f = form(*dev, 0);
        QVERIFY(kunheld::isMarked(f->low_threshold_spin) && kunheld::isMarked(f->high_threshold_spin));
        QCOMPARE(f->low_threshold_spin->value(), 120);
        // The high threshold typed below what the low box shows: the rule
        // that keeps the low one below gives the marked box nothing.
        typeInto(f->high_threshold_spin, "100");
        QCOMPARE(f->high_threshold_spin->value(), 100);
        QVERIFY(!kunheld::isMarked(f->high_threshold_spin));
        QVERIFY(kunheld::isMarked(f->low_threshold_spin));
        QCOMPARE(f->low_threshold_spin->value(), 120);
        QVERIFY(kunheld::given(f->low_threshold_spin).contains("130"));
        QVERIFY(writeRefused(*dev));
        // The user's own number for it goes out.
        typeInto(f->low_threshold_spin, "90");
        QVERIFY(!kunheld::isMarked(f->low_threshold_spin));
        const Image670 out(::written(*dev).mid(Image670::base, Image670::size));
        QCOMPARE(out.i16(atLowThreshold), 90);
        QCOMPARE(out.i16(atHighThreshold), 100);
    }
}

// A file the page refuses (another model's) puts nothing on the page and
// judges nothing again: marks the user has cleared stay cleared, and the
// page saves what it saved before.
void TestVrt670Marks::refusedFileJudgesNothing()
{
    Source s = thresholdsSource([](KVRT670Device& d) {
        form(d, 0)->t_max_spin->setValue(120);
        setThresholds(d, 0, 0, 100);
    });
    apply(s, {{"Low threshold value", "130", 0, 0}, {"High threshold value", "140", 0, 0}});
    QVERIFY(x7xtest::setSectionKey(s.text, "Channel 1", "Ref point count", "4"));
    auto dev = make("-670-220");
    QVERIFY(load(*dev, s, true));
    Ui::KVRTx7x* f = form(*dev, 0);
    auto* points = dev->face->findChild<QSpinBox*>("ref_point_spin");
    QVERIFY(points);
    QVERIFY(kunheld::isMarked(f->low_threshold_spin) && kunheld::isMarked(f->high_threshold_spin));
    QVERIFY(kunheld::isMarked(points));

    typeInto(f->low_threshold_spin, "90");
    typeInto(f->high_threshold_spin, "100");
    typeInto(points, "6");
    QVERIFY(dev->markedRows().isEmpty());
    const QByteArray saved = fileText(*dev);
    QVERIFY(!saved.isEmpty());

    auto other = make("-670-110");
    QCOMPARE(dev->read_config(fileText(*other), false), DevOperIncompatibleConfig);
    QCOMPARE(dev->markedRows(), QStringList());
    QCOMPARE(fileText(*dev), saved);
}

// The wire resistance is never shown on the VRT-670: the same source with
// the same final choices writes the same resistance, whatever sensors the
// page showed before or in between.
void TestVrt670Marks::wireResistanceKeptAsLoaded_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("before"); // what the page showed before the load
    QTest::addColumn<QStringList>("choices"); // type index or characteristic name, channel 1
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s, fresh page, thermoresistance chosen", way)
            << file << "" << QStringList{"0"};
        QTest::addRow("%s, a page that showed other sensors, thermoresistance chosen", way)
            << file << "others" << QStringList{"0"};
        QTest::addRow("%s, Pt 0.00391 then Pt 0.00385", way)
            << file << "" << QStringList{"0", "Pt α=0.00391", "Pt α=0.00385"};
        QTest::addRow("%s, 50 Ohm base, Cu 0.00428 and back", way)
            << file << "others" << QStringList{"0", "Cu α=0.00428", "Pt α=0.00391", "Pt α=0.00385"};
    }
}

void TestVrt670Marks::wireResistanceKeptAsLoaded()
{
    QFETCH(bool, fromFile);
    QFETCH(QString, before);
    QFETCH(QStringList, choices);
    // A device with a K thermocouple on channel 1 and 0.53 Ohm of wire.
    Source s = thresholdsSource([](KVRT670Device& d) { x7xtest::setSensor(d, 0, 1, "K"); });
    QCOMPARE(floatAt(s.memory, atWireR), 0.53f);
    QVERIFY(s.text.contains("Wire R = 0.53\r\n"));

    auto dev = make("-670-220");
    Ui::KVRTx7x* f = form(*dev, 0);
    if (before == "others") {
        chooseText(f->sensorCharCombo, "Cu α=0.00426");
        choose(f->sensor_base_combo, 0);
        choose(f->sensorTypeCombo, 0);
        chooseText(f->sensorCharCombo, "Ni α=0.00617");
        choose(f->sensorTypeCombo, 3);
    }
    QVERIFY(load(*dev, s, fromFile));
    for (const QString& c : choices) {
        bool number = false;
        const int type = c.toInt(&number);
        if (number)
            choose(f->sensorTypeCombo, type);
        else
            chooseText(f->sensorCharCombo, c.toUtf8().constData());
    }
    const QByteArray sent = ::written(*dev);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(floatAt(sent, atWireR), 0.53f);
    QVERIFY2(fileText(*dev).contains("Wire R = 0.53\r\n"), fileText(*dev).constData());
}

// A file's hidden row the device cannot store (U max 99999 on a
// thermoresistance channel) says "shown when Type is Voltage": following
// that way and coming back gives back the sensor and the range the load
// gave the thermoresistance.
void TestVrt670Marks::backToTheLoadedClass_data()
{
    QTest::addColumn<QString>("characteristic");
    QTest::addColumn<int>("tMax");
    QTest::addColumn<int>("tMin");
    QTest::addColumn<int>("base"); // base resistance item
    QTest::newRow("Pt 0.00385, 150..-50") << "Pt α=0.00385" << 150 << -50 << 1;
    QTest::newRow("Cu 0.00428 50 Ohm, 120..-40") << "Cu α=0.00428" << 120 << -40 << 0;
}

void TestVrt670Marks::backToTheLoadedClass()
{
    QFETCH(QString, characteristic);
    QFETCH(int, tMax);
    QFETCH(int, tMin);
    QFETCH(int, base);
    auto src = make("-670-220");
    Ui::KVRTx7x* sf = form(*src, 0);
    x7xtest::setSensor(*src, 0, 0, characteristic.toUtf8().constData());
    sf->sensor_base_combo->setCurrentIndex(base);
    sf->t_max_spin->setValue(tMax);
    sf->t_min_spin->setValue(tMin);
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, "Channel 1", "Voltage max", "99999"));

    auto dev = make("-670-220");
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    Ui::KVRTx7x* f = form(*dev, 0);
    QVERIFY(kunheld::isMarked(f->v_max_spin));
    QVERIFY(fileText(*dev).isEmpty());
    dialogs->messages.clear();

    choose(f->sensorTypeCombo, 2);
    typeInto(f->v_max_spin, "100");
    QVERIFY(!kunheld::isMarked(f->v_max_spin));
    choose(f->sensorTypeCombo, 0);

    QCOMPARE(f->sensorCharCombo->currentText(), characteristic);
    QCOMPARE(f->sensor_base_combo->currentIndex(), base);
    QCOMPARE(int(f->t_max_spin->value()), tMax);
    QCOMPARE(int(f->t_min_spin->value()), tMin);
    // The save is the file with the one value the user typed.
    QByteArray expected = text;
    QVERIFY(x7xtest::setSectionKey(expected, "Channel 1", "Voltage max", "100"));
    QCOMPARE(fileText(*dev), expected);
}

// Channel 2 loaded as a J thermocouple over -100..700 °C: the user's final
// choices on a page loaded so give the same page and the same bytes
// whatever way the user took to them, a detour of either channel through
// another sensor class and back included.
void TestVrt670Marks::detourGivesTheSameBytes_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("detour"); // channel:type:position chosen, in order
    QTest::addColumn<QStringList>("direct");
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s: channel 1 away while channel 2 takes Pt", way)
            << file << QStringList{"1:type:1", "2:type:0", "1:type:0"} << QStringList{"2:type:0"};
        QTest::addRow("%s: channel 2 away and back while channel 1 takes a thermocouple", way)
            << file << QStringList{"2:type:2", "1:type:1", "2:type:1"} << QStringList{"1:type:1"};
        QTest::addRow("%s: both channels away and back", way)
            << file << QStringList{"1:type:1", "2:type:0", "1:type:3", "2:type:1", "1:type:0"} << QStringList{};
        QTest::addRow("%s: both away, back in the other order", way)
            << file << QStringList{"2:type:3", "1:type:2", "2:type:1", "1:type:0"} << QStringList{};
    }
}

void TestVrt670Marks::detourGivesTheSameBytes()
{
    QFETCH(bool, fromFile);
    QFETCH(QStringList, detour);
    QFETCH(QStringList, direct);
    const Source s = thresholdsSource([](KVRT670Device& d) {
        x7xtest::setSensor(d, 1, 1, "J");
        form(d, 1)->t_max_spin->setValue(700);
        form(d, 1)->t_min_spin->setValue(-100);
        setThresholds(d, 1, 0, 600);
    });
    auto away = x7xtest::loadedThenStepped<Models>("-670-220", s, fromFile, detour);
    auto straight = x7xtest::loadedThenStepped<Models>("-670-220", s, fromFile, direct);
    QVERIFY(away && straight);
    for (int c = 0; c < 2; ++c) {
        Ui::KVRTx7x* a = form(*away, c);
        Ui::KVRTx7x* b = form(*straight, c);
        QCOMPARE(a->sensorCharCombo->currentText(), b->sensorCharCombo->currentText());
        QCOMPARE(a->t_max_spin->value(), b->t_max_spin->value());
        QCOMPARE(a->t_min_spin->value(), b->t_min_spin->value());
    }
    QCOMPARE(away->markedRows(), straight->markedRows());
    QCOMPARE(fileText(*away), fileText(*straight));
    QCOMPARE(::written(*away), ::written(*straight));
    if (direct.isEmpty()) {
        // Back where the load left it: the source itself.
        if (fromFile)
            QCOMPARE(fileText(*away), s.text);
        else
            QCOMPARE(::written(*away), s.memory);
    }
}

// Thresholds 0 / 120 loaded on a thermoresistance: a value the user types
// while the channel shows another sensor class stays when it comes back,
// as it would have had the user typed it without the detour.
void TestVrt670Marks::typedWhileAwayStays_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("away"); // the sensor type the user passes through
    for (bool file : {false, true}) {
        QTest::addRow("%s, through thermocouples", file ? "file" : "image") << file << 1;
        QTest::addRow("%s, through voltage", file ? "file" : "image") << file << 2;
    }
}

void TestVrt670Marks::typedWhileAwayStays()
{
    QFETCH(bool, fromFile);
    QFETCH(int, away);
    const Source s = thresholdsSource([](KVRT670Device& d) { setThresholds(d, 0, 0, 120); });
    auto detour = make("-670-220");
    QVERIFY(load(*detour, s, fromFile));
    Ui::KVRTx7x* f = form(*detour, 0);
    choose(f->sensorTypeCombo, away);
    typeInto(f->high_threshold_spin, "100");
    choose(f->sensorTypeCombo, 0);
    QCOMPARE(f->high_threshold_spin->value(), 100);
    QCOMPARE(f->low_threshold_spin->value(), 0);

    auto straight = make("-670-220");
    QVERIFY(load(*straight, s, fromFile));
    typeInto(form(*straight, 0)->high_threshold_spin, "100");
    QVERIFY(fileText(*detour).contains("High threshold value = 100\r\n"));
    QCOMPARE(fileText(*detour), fileText(*straight));
    QCOMPARE(::written(*detour), ::written(*straight));
}

// Detours of several steps, through types and characteristics, that end
// back at the sensor type the load gave, then the same final choices as the
// straight way: the same page, marks and bytes. The rows the load gave the
// class, those the class hides included, come back as loaded, so that the
// next class's rules meet what they meet on the straight way.
void TestVrt670Marks::longerDetours_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("detour"); // channel:type:position or channel:char:name, in order
    QTest::addColumn<QStringList>("direct");
    QTest::addColumn<QStringList>("saved"); // channel 1 or 2 / key = value, as the straight way saves it
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s: voltage, T -200..450 hidden, A-3 on the way, then a thermocouple", way)
            << file << "voltage"
            << QStringList{"2:type:1", "2:char:A-3", "2:type:2", "2:type:1"} << QStringList{"2:type:1"}
            << QStringList{"2/Low threshold value = -106", "2/High threshold value = 100"};
        QTest::addRow("%s: voltage, back through every type, then a thermocouple", way)
            << file << "voltage"
            << QStringList{"2:type:3", "2:type:0", "2:char:Ni α=0.00617", "2:type:1", "2:char:B", "2:type:2",
                           "2:type:1"}
            << QStringList{"2:type:1"}
            << QStringList{"2/Low threshold value = -106", "2/High threshold value = 100"};
        QTest::addRow("%s: resistance, thresholds 5/140, B on the way, then a thermoresistance", way)
            << file << "resistance" << QStringList{"1:type:1", "1:char:B", "1:type:3", "1:type:0"}
            << QStringList{"1:type:0"}
            << QStringList{"1/Low threshold value = 5", "1/High threshold value = 140"};
        QTest::addRow("%s: resistance, both channels away, crossing", way)
            << file << "resistance"
            << QStringList{"1:type:1", "2:type:1", "1:char:B", "2:char:A-3", "1:type:3", "2:type:0", "1:type:0"}
            << QStringList{"1:type:0"}
            << QStringList{"1/Low threshold value = 5", "1/High threshold value = 140"};
    }
}

void TestVrt670Marks::longerDetours()
{
    QFETCH(bool, fromFile);
    QFETCH(QString, source);
    QFETCH(QStringList, detour);
    QFETCH(QStringList, direct);
    QFETCH(QStringList, saved);
    const Source s = thresholdsSource([&source](KVRT670Device& d) {
        if (source == "voltage") {
            // Channel 2 a thermoresistance over its whole range first: the
            // temperature rows keep -200..450, hidden, once it is a voltage
            // input.
            x7xtest::setSensor(d, 1, 0, "Pt α=0.00385");
            form(d, 1)->t_max_spin->setValue(450);
            form(d, 1)->t_min_spin->setValue(-200);
            x7xtest::setSensor(d, 1, 2, "U lin");
            setThresholds(d, 1, -106, 100);
        } else {
            x7xtest::setSensor(d, 0, 3, "R lin");
            setThresholds(d, 0, 5, 140);
        }
    });
    auto away = x7xtest::loadedThenStepped<Models>("-670-220", s, fromFile, detour);
    auto straight = x7xtest::loadedThenStepped<Models>("-670-220", s, fromFile, direct);
    QVERIFY(away && straight);
    const x7xtest::PageEnd a = x7xtest::pageEnd(*away, Models::memorySize);
    const x7xtest::PageEnd b = x7xtest::pageEnd(*straight, Models::memorySize);
    for (const QString& key : saved) {
        const QByteArray section = "Channel " + key.section('/', 0, 0).toLatin1();
        const QByteArray line = key.section('/', 1).toUtf8();
        const QByteArray name = line.left(line.indexOf(" = "));
        QCOMPARE(x7xtest::sectionKey(b.text, section.constData(), name.constData()), line.mid(name.size() + 3));
    }
    QCOMPARE(a.marked, b.marked);
    QVERIFY2(a.text == b.text, qPrintable(x7xdetour::difference(QString(a.text).split("\r\n"),
                                                               QString(b.text).split("\r\n"))));
    QCOMPARE(a.image, b.image);
}

// A box typed before the channel leaves its loaded class and again on the
// way: the value typed last stays, as on the straight way.
void TestVrt670Marks::lastTypedStays_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("away"); // the sensor type the user passes through
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        QTest::addRow("%s: High 110, then 100 on a thermocouple", way)
            << file << "high_threshold_spin" << "110" << "100" << 1;
        QTest::addRow("%s: High 110, then 100 on voltage", way) << file << "high_threshold_spin" << "110" << "100" << 2;
        QTest::addRow("%s: T min -20, then -40 on a thermocouple", way) << file << "t_min_spin" << "-20" << "-40" << 1;
    }
}

void TestVrt670Marks::lastTypedStays()
{
    QFETCH(bool, fromFile);
    QFETCH(QString, editor);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, away);
    const Source s = thresholdsSource([](KVRT670Device& d) { setThresholds(d, 0, 0, 120); });
    auto box = [&editor](KVRT670Device& d) {
        return form(d, 0)->scrollAreaWidgetContents->findChild<QWidget*>(editor);
    };
    auto detour = make("-670-220");
    QVERIFY(load(*detour, s, fromFile));
    Ui::KVRTx7x* f = form(*detour, 0);
    typeInto(box(*detour), first.toLatin1().constData());
    choose(f->sensorTypeCombo, away);
    typeInto(box(*detour), second.toLatin1().constData());
    choose(f->sensorTypeCombo, 0);
    QCOMPARE(qobject_cast<QAbstractSpinBox*>(box(*detour))->text().section(' ', 0, 0), second);

    auto straight = make("-670-220");
    QVERIFY(load(*straight, s, fromFile));
    typeInto(box(*straight), first.toLatin1().constData());
    typeInto(box(*straight), second.toLatin1().constData());
    const x7xtest::PageEnd a = x7xtest::pageEnd(*detour, Models::memorySize);
    const x7xtest::PageEnd b = x7xtest::pageEnd(*straight, Models::memorySize);
    QCOMPARE(a.marked, b.marked);
    QCOMPARE(a.text, b.text);
    QCOMPARE(a.image, b.image);
}

QTEST_MAIN(TestVrt670Marks)
#include "test_vrt_670_marks.moc"
