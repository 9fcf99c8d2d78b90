// The analog device base: its sensor registry filled from test sensor
// libraries loaded as plug-ins from plugins/ beside this program, and its
// configuration image. TEST_SCENARIO says which libraries sit there: "full"
// (both), "basic" (the basic one and a plug-in that is no sensor library) or
// "dup" (the second one repeats id 1 and offers ids it cannot build or the
// device does not know) or "real" (the sensor libraries of the build).
// X7X_SERIES is 670 or 271.
#include "kaniodevice.h"
#include "kcrc.h"
#include "klinearizer.h"
#include "kconfigtreeitem.h"
#include "kparamdescr.h"
#include "kwidgettreeitem.h"
#include "ktransfers.h"
#include "kx7xtables.h"
#include "memproto.h"
#include "scripteddialogs.h"
#include "stubdevice.h"
#include "unitstop.h"
#include "vrt_x7x_fixtures.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace x7xtest;

namespace {

// Device memory whose test acts after each write it takes: another unit
// at the link between two blocks.
class HookedProto : public MemProto
{
public:
    using MemProto::MemProto;
    using MemProto::write_cfg_data;
    // Runs the normal write first and only then calls the hook, so the hook sees this block
    // already taken. It passes the number of configuration writes counted so far. In the "between"
    // row of writeStops, a count of 2 moves the link to another unit, so every later block meets
    // the new unit. The base result is returned unchanged, so the hook never turns the current
    // block into a failure.
    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        const bool ok = MemProto::write_cfg_data(address, bytes);
        if (afterWrite)
            afterWrite(count(WriteCfg));
        return ok;
    }
    // Empty unless a test sets it; then every write calls it.
    std::function<void(int)> afterWrite;
};

// Every expectation that differs between the two series branches on this: addresses, codes, limits
// and which rows or tests run at all.
const bool is670 = X7X_SERIES == 670;
// Tests skip themselves or pick their data rows by comparing this with "basic", "full" and "real";
// a "dup" run takes the same branches as "full" wherever the comparison is with "basic".
const QString scenario = QStringLiteral(TEST_SCENARIO);

// A device of the series under test, id 80 on the 670 or 51 on the 271. Its overrides answer
// range, connection and write-permission questions from the plain fields below, not from page
// widgets, so each test sets them directly.
class TestDevice : public StubModel<KAnIODevice>
{
public:
    // inputs and outputs are the channel counts passed to the stub; trOnly makes a
    // thermoresistance-only model. It reads devDescr, so initTestCase must have set it before any
    // TestDevice is built.
    TestDevice(uint8_t inputs, uint8_t outputs, bool trOnly)
        : StubModel("test", EVRTDevId(is670 ? 80 : 51), inputs, outputs, trOnly)
    {
        // Three items give the connection combo real positions; configurationFileAndCompare
        // selects position 1.
        connCombo.addItems({"a", "b", "c"});
        connCombo.setCurrentIndex(0);
        // Kept in connNode so configurationFileAndCompare can see whether comparing a file puts
        // this node into compare mode.
        connNode = new KWidgetTreeItem(devDescr->inputConnParam, -1, nullptr, &connCombo, nullptr, nullptr, false, true);
        root->addChild("11", connNode);
    }

    // What getLinearizationData hands back for one channel. With ok false the call fails, which is
    // how the "no range" row of writeStops gets its warning. The defaults map 0..100 onto 0..100
    // with span 100.
    struct Range
    {
        bool ok = true;
        float inLow = 0, inHigh = 100, outLow = 0, outHigh = 100, span = 100;
    } range[2];
    // Returned by getRConn. rcNone is left on purpose for the writeStops rows that put a Pt385 on
    // channel 0, because those rows expect the incorrect-connection warning.
    EResistanceConn conn[2] = {rcNone, rcNone};
    // When true, writingDataCheck fails. The "refuse" row expects no block written and no message
    // shown.
    bool refuse = false;
    // Filled in call order by addSensorTypeNameToCombo, so registry can compare it with
    // sensorTypeNames().
    QStringList typeCombo;
    QComboBox connCombo;
    KWidgetTreeItem* connNode;

    // The input range on the series' own output.
    void setRange(int c, float low, float high, bool falling = false)
    {
        // On the 670 the output follows the input, and the span is their distance. For example,
        // setRange(0, -50, 150) gives an output of -50..150 and a span of 200.
        range[c].inLow = low;
        range[c].inHigh = high;
        if (is670) {
            range[c].outLow = low;
            range[c].outHigh = high;
            range[c].span = std::fabs(high - low);
        } else {
            // On the 271 the output is always 4..20, or 20..4 when falling, with a span of 16
            // either way. For example, 5..235 rising maps 5 to 4 and 235 to 20.
            range[c].outLow = falling ? 20 : 4;
            range[c].outHigh = falling ? 4 : 20;
            range[c].span = 16;
        }
    }
    // Copies the registry entry for id into the channel's sensor. A QVERIFY failure here returns
    // from this helper only, so the calling test goes on and fails at its next check. r0 is
    // replaced only when a positive value is given, as curvedWriteAndReadBack does with 50.
    void setSensor(int c, ESensorId id, float r0 = 0)
    {
        const KSensorMap* entry = lookupSensor(uint16_t(id));
        QVERIFY(entry);
        channelSensor[c].copy(entry->sensor);
        if (r0 > 0)
            channelSensor[c].r0 = r0;
    }

    void addSensorTypeNameToCombo(QString name) override { typeCombo << name; }
    bool getLinearizationData(uint8_t c, float& inLow, float& inHigh, float& outLow, float& outHigh,
                              float& span) const override
    {
        // c is unsigned, so c > 1 is the only guard needed for the two-element array.
        if (c > 1 || !range[c].ok)
            return false;
        inLow = range[c].inLow;
        inHigh = range[c].inHigh;
        outLow = range[c].outLow;
        outHigh = range[c].outHigh;
        span = range[c].span;
        return true;
    }
    // Channels past the second report no connection.
    EResistanceConn getRConn(uint8_t c) const override { return c < 2 ? conn[c] : rcNone; }
    bool writingDataCheck() const override { return !refuse; }
};

// The widgets of a channel or calculator page that sensor changes touch.
struct Form
{
    // Created before the constructor body runs and parented to page there, so page's destruction
    // deletes them all. page is declared last, so it is destroyed first among the members.
    QComboBox* sensorTypeCombo = new QComboBox;
    QComboBox* sensorCharCombo = new QComboBox;
    QComboBox* sensor_base_combo = new QComboBox;
    QDoubleSpinBox* t_max_spin = new QDoubleSpinBox;
    QDoubleSpinBox* t_min_spin = new QDoubleSpinBox;
    QDoubleSpinBox* v_max_spin = new QDoubleSpinBox;
    QDoubleSpinBox* v_min_spin = new QDoubleSpinBox;
    QDoubleSpinBox* r_max_spin = new QDoubleSpinBox;
    QDoubleSpinBox* r_min_spin = new QDoubleSpinBox;
    QWidget page;
    Form()
    {
        for (QWidget* w : std::initializer_list<QWidget*>{sensorTypeCombo, sensorCharCombo, sensor_base_combo,
                                                          t_max_spin, t_min_spin, v_max_spin, v_min_spin,
                                                          r_max_spin, r_min_spin})
            w->setParent(&page);
        // A QDoubleSpinBox defaults to 0..99.99. Without this, values such as 1370, -270 or -140
        // would be clamped before the tests could read them.
        for (QDoubleSpinBox* s : {t_max_spin, t_min_spin, v_max_spin, v_min_spin, r_max_spin, r_min_spin})
            s->setRange(-10000, 10000);
    }
};

// The float's four bytes in host order, for comparing with raw image bytes. For example, f32(235)
// is what the 271 linear test expects at the first breakpoint.
QByteArray f32(float v)
{
    QByteArray b(4, 0);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Ceiling division by 64. On the 670 the last block sits at 3600, 1600 bytes past 2000, and is 31
// long, so the image is 1631 bytes and (1631 + 63) / 64 = 26 blocks. On the 271 it is 724 bytes
// and 12 blocks.
int blockCount() { return (linkedDescr().imageSize + 63) / 64; }

} // namespace

class TestAnIODevice : public QObject
{
    Q_OBJECT

    int minAddress() const { return is670 ? 2000 : 300; }
    // The length of the configuration image, CRC included.
    int imageSize() const { return linkedDescr().imageSize; }
    // The image as it lies in device memory, from the lowest configuration address onward.
    QByteArray written(const MemProto& p) const { return p.memory.mid(minAddress(), imageSize()); }

private slots:
    // QtTest runs this before every test. TestDevice's constructor dereferences devDescr, so
    // without it the first device would read a null description.
    void initTestCase() { devDescr = &linkedDescr(); }

    // Each row gives the registry order expected on a universal or a thermoresistance-only model,
    // together with the sensor type names its combo offers.
    void registry_data()
    {
        QTest::addColumn<bool>("trOnly");
        QTest::addColumn<QStringList>("expected"); // "id group:index" in registry order
        QTest::addColumn<QStringList>("types");
        const QStringList all4 = {"Thermoresistance", "Thermocouple", "Voltage", "Resistance"};
        const QStringList tr2 = {"Thermoresistance", "Resistance"};
        // The first library alone: group 0 is thermoresistances, 1 thermocouples, 2 and 3 one
        // entry each.
        const QStringList basic = {"1 0:0", "2 0:1", "3 0:2", "11 1:0", "12 1:1", "13 1:2", "17 1:3", "9 1:4",
                                   "19 2:0", "20 3:0"};
        // On a thermoresistance-only model the other kinds are left out and id 20's group becomes
        // 1, its position among the two kinds that model offers.
        const QStringList basicTr = {"1 0:0", "2 0:1", "3 0:2", "20 1:0"};
        // The second library's entries continue the index count of each group after the first
        // library's.
        const QStringList second = {"4 0:3", "5 0:4", "6 1:5", "7 1:6", "8 1:7", "10 1:8",
                                    "14 1:9", "15 1:10", "16 1:11", "18 1:12"};
        const QStringList secondTr = {"4 0:3", "5 0:4"};
        if (scenario == "basic") {
            QTest::newRow("universal") << false << basic << all4;
            QTest::newRow("thermoresistance only") << true << basicTr << tr2;
        } else {
            // 20 entries in all, the same count realTables expects from the build's own libraries.
            // In "dup" the repeated id 1 and the unusable ids must not appear, so the list is
            // unchanged.
            QTest::newRow("universal") << false << basic + second << all4;
            QTest::newRow("thermoresistance only") << true << basicTr + secondTr << tr2;
        }
    }
    // Walks the registry in its order and renders each entry as "id group:index". It also checks
    // that every sensor was bound to a description and starts with that description's default r0.
    // Then it checks that the combo filling and sensorTypeNames agree.
    void registry()
    {
        QFETCH(bool, trOnly);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, types);
        TestDevice dev(2, 2, trOnly);
        QStringList got;
        for (const KSensorMap* m : *dev.sensorMaps) {
            got << QString("%1 %2:%3").arg(m->sensor->data.id).arg(m->group).arg(m->index);
            // Bound to this program's description, not the library's.
            QVERIFY(m->sensor->descr);
            QCOMPARE(m->sensor->r0, m->sensor->descr->defaultR0);
        }
        QCOMPARE(got, expected);
        dev.initSensorTypeCombo();
        QCOMPARE(dev.typeCombo, types);
        QCOMPARE(dev.sensorTypeNames(), types);
    }

    // Two lookups: by group and index, and by id when the argument is cast to uint16_t. The result
    // code tells why a lookup failed: the group is missing (7, or -1), the index is missing in an
    // existing group (group 2 holds only index 0), or the id is unknown (21).
    void lookups()
    {
        TestDevice dev(2, 2, false);
        ESensorLookupResult r = SensorFound;
        if (scenario != "basic") {
            const KSensorMap* a1 = dev.lookupSensor(1, 5, &r);
            QVERIFY(a1);
            QCOMPARE(a1->sensor->name, QString("A-1"));
            QCOMPARE(r, SensorFound);
        }
        QVERIFY(!dev.lookupSensor(2, 1, &r));
        QCOMPARE(r, SensorIndexAbsent);
        QVERIFY(!dev.lookupSensor(7, 0, &r));
        QCOMPARE(r, SensorGroupAbsent);
        QVERIFY(!dev.lookupSensor(-1, -1, &r));
        QCOMPARE(r, SensorGroupAbsent);
        const KSensorMap* k = dev.lookupSensor(uint16_t(sidK), &r);
        QVERIFY(k);
        QCOMPARE(r, SensorFound);
        QCOMPARE(k->sensor->name, QString("K"));
        QVERIFY(!dev.lookupSensor(uint16_t(21), &r));
        QCOMPARE(r, SensorIdAbsent);
        // The result pointer may be left out; the lookup still fails.
        QVERIFY(!dev.lookupSensor(uint16_t(0)));

        KSensor target;
        // Group 1 index 1 is K, id 12 in the registry lists. The copy binds target to a
        // description.
        QVERIFY(dev.updateSensor(&target, 1, 1));
        QCOMPARE(target.name, QString("K"));
        QVERIFY(target.descr);
        // A lookup that fails leaves target as it was.
        QVERIFY(!dev.updateSensor(&target, 1, 40));
        QCOMPARE(target.name, QString("K"));
    }

    // Each refusal must leave the registry size unchanged: a thermocouple on a
    // thermoresistance-only model, an id already present, and a kind that has no group.
    void registryRefusals()
    {
        TestDevice dev(1, 1, true);
        const int before = dev.sensorMaps->size();
        auto entry = std::make_unique<KSensorMap>();
        KSensor s;
        s.load_data(record(sidK));
        entry->sensor = &s;
        QVERIFY(!dev.addSensorMap(entry.get())); // thermocouple on a TR-only model
        s.load_data(record(sidPt385));
        QVERIFY(!dev.addSensorMap(entry.get())); // already registered
        s.data.kind = 5;
        s.data.id = ESensorId(30);
        QVERIFY(!dev.addSensorMap(entry.get())); // no such kind
        QCOMPARE(dev.sensorMaps->size(), before);
    }

    // Rows under a sensor type combo: one mask place per combo position,
    // four classes, or two on a thermoresistance-only model.
    void kindMasks()
    {
        // A mask holds one character per combo position, in the order thermoresistance,
        // thermocouple, voltage, resistance. A thermoresistance-only model has only the first and
        // last of these, so {thermoresistance, voltage, resistance} gives "1011" there on a
        // universal model but "11" here, and a thermocouple alone gives "00".
        TestDevice all(1, 1, false), tr(1, 1, true);
        QCOMPARE(all.kindMask({scThermoresistance, scThermocouple}), QByteArray("1100"));
        QCOMPARE(tr.kindMask({scThermoresistance, scThermocouple}), QByteArray("10"));
        QCOMPARE(all.kindMask({scThermocouple}), QByteArray("0100"));
        QCOMPARE(tr.kindMask({scThermocouple}), QByteArray("00"));
        QCOMPARE(all.kindMask({scVoltage}), QByteArray("0010"));
        QCOMPARE(tr.kindMask({scVoltage}), QByteArray("00"));
        QCOMPARE(all.kindMask({scThermoresistance, scVoltage, scResistance}), QByteArray("1011"));
        QCOMPARE(tr.kindMask({scThermoresistance, scVoltage, scResistance}), QByteArray("11"));
        QCOMPARE(all.kindMask({scResistance}), QByteArray("0001"));
        QCOMPARE(tr.kindMask({scResistance}), QByteArray("01"));
        // Kinds with no sensor class map to group -1 on both kinds of model.
        for (int kind : {0, 5, 255}) {
            QCOMPARE(KAnIODevice::kindGroup(false, kind), -1);
            QCOMPARE(KAnIODevice::kindGroup(true, kind), -1);
        }
    }

    // A non-thermoresistance leaves the combo exactly as it was. Cu426 replaces the items with its
    // three bases and selects the last. For Pt385, position 0 sets 50, position 5 past its bases
    // still gives 100, and -1 leaves r0 untouched.
    void baseResistances()
    {
        if (scenario == "basic")
            QSKIP("needs the second library");
        TestDevice dev(1, 1, false);
        QComboBox combo;
        combo.addItem("left alone");
        dev.update_TR_bases_combo(dev.lookupSensor(uint16_t(sidK))->sensor, &combo);
        QCOMPARE(combo.count(), 1);
        dev.update_TR_bases_combo(dev.lookupSensor(uint16_t(sidCu426))->sensor, &combo);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QString("50 Ohm"));
        QCOMPARE(combo.itemText(1), QString("53 Ohm"));
        QCOMPARE(combo.itemText(2), QString("100 Ohm"));
        QCOMPARE(combo.currentIndex(), 2);

        KSensor pt;
        pt.copy(dev.lookupSensor(uint16_t(sidPt385))->sensor);
        dev.comboPosTo_TR_base(0, &pt);
        QCOMPARE(pt.r0, 50.0f);
        dev.comboPosTo_TR_base(5, &pt);
        QCOMPARE(pt.r0, 100.0f);
        pt.r0 = 50;
        dev.comboPosTo_TR_base(-1, &pt);
        QCOMPARE(pt.r0, 50.0f);
    }

    // A linear resistance with a wired connection limits both spins to 5..260 on the 670 or 5..235
    // on the 271. With the last argument false, values already inside stay put; with true, high
    // jumps to the top and low to 5.
    void spinLimits()
    {
        TestDevice dev(1, 1, false);
        QDoubleSpinBox low, high;
        low.setRange(-1000, 1000);
        high.setRange(-1000, 1000);
        low.setValue(50);
        high.setValue(90);
        dev.conn[0] = is670 ? rc3Wire : rc4Wire;
        dev.setSpinData(0, sidRLin, &low, &high, false);
        const float top = is670 ? 260 : 235;
        QCOMPARE(high.maximum(), double(top));
        QCOMPARE(high.minimum(), 5.0);
        QCOMPARE(low.minimum(), 5.0);
        QCOMPARE(low.maximum(), double(top));
        QCOMPARE(high.value(), 90.0); // kept: inside the range
        QCOMPARE(low.value(), 50.0);
        dev.setSpinData(0, sidRLin, &low, &high, true);
        QCOMPARE(high.value(), double(top));
        QCOMPARE(low.value(), 5.0);
    }

    // Pt385 fills the characteristic combo with every thermoresistance (3, or 5 with the second
    // library), selects its own name and shows two bases. It steps temperatures by 5 and gives the
    // input Ohm with 2 decimals. K switches the type combo to position 1, steps by 50 and uses mV
    // with 3 decimals. A null input spin is accepted.
    void pageFollowsTheSensor()
    {
        TestDevice dev(1, 1, false);
        dev.initSensorTypeCombo();
        Form form;
        form.sensorTypeCombo->addItems(dev.sensorTypeNames());
        // Counts index changes on the type combo, to prove the update runs with its signals
        // blocked and unblocks them after.
        QSignalSpy typeSpy(form.sensorTypeCombo, SIGNAL(currentIndexChanged(int)));
        QDoubleSpinBox input;
        const KSensorMap* pt = dev.lookupSensor(uint16_t(sidPt385));
        dev.updateUI_for_sensor(0, &form, pt->sensor, pt->group, pt->index, &input);
        QCOMPARE(typeSpy.count(), 0); // signals blocked while it works
        QVERIFY(!form.sensorTypeCombo->signalsBlocked());
        QCOMPARE(form.sensorCharCombo->count(), scenario == "basic" ? 3 : 5);
        QCOMPARE(form.sensorCharCombo->currentText(), pt->sensor->name);
        QCOMPARE(form.t_max_spin->singleStep(), 5.0);
        QCOMPARE(input.suffix(), QString(" Ohm"));
        QCOMPARE(input.decimals(), 2);
        QCOMPARE(form.sensor_base_combo->count(), 2);

        const KSensorMap* k = dev.lookupSensor(uint16_t(sidK));
        dev.updateUI_for_sensor(0, &form, k->sensor, k->group, k->index, &input);
        QCOMPARE(form.sensorTypeCombo->currentIndex(), 1);
        QCOMPARE(form.sensorCharCombo->currentText(), QString("K"));
        QCOMPARE(form.t_min_spin->singleStep(), 50.0);
        QCOMPARE(input.suffix(), QString(" mV"));
        QCOMPARE(input.decimals(), 3);

        const KSensorMap* u = dev.lookupSensor(uint16_t(sidULin));
        dev.updateUI_for_sensor(0, &form, u->sensor, u->group, u->index, nullptr);
        QCOMPARE(form.v_max_spin->maximum(), 140.0);
        QCOMPARE(form.v_min_spin->minimum(), -140.0);

        float minSpan = 0;
        // For K it sets a minimum span of 500 and moves both limits and values out to 1370 and
        // -270. For a voltage it returns true but leaves minSpan at what it held. A default
        // KSensor is refused.
        QVERIFY(dev.updateTLimitsFor(&form, k->sensor, &minSpan));
        QCOMPARE(minSpan, 500.0f);
        QCOMPARE(form.t_max_spin->maximum(), 1370.0);
        QCOMPARE(form.t_max_spin->value(), 1370.0);
        QCOMPARE(form.t_min_spin->value(), -270.0);
        QVERIFY(dev.updateTLimitsFor(&form, u->sensor, &minSpan));
        QCOMPARE(minSpan, 500.0f); // voltage: limits left alone
        KSensor stranger;
        QVERIFY(!dev.updateTLimitsFor(&form, &stranger, &minSpan));
    }

    // ---- configuration image ----

    void linearWriteGivesExactBytes_data()
    {
        // The 670's output follows the input, so only the 271 has a falling case.
        QTest::addColumn<bool>("falling");
        QTest::newRow("rising") << false;
        if (!is670)
            QTest::newRow("falling") << true;
    }
    // A linear resistance over one segment: 20..100 three-wire on the 670, or 5..235 two-wire on
    // the 271. It writes the whole image with no message, then checks the block layout, the CRC,
    // the ids and codes, and the one-segment tables byte by byte.
    void linearWriteGivesExactBytes()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        QFETCH(bool, falling);
        const KDevDescr& d = linkedDescr();
        TestDevice dev(1, 1, false);
        dev.setSensor(0, sidRLin);
        const float low = is670 ? 20 : 5;
        const float high = is670 ? 100 : 235;
        dev.setRange(0, low, high, falling);
        dev.conn[0] = is670 ? rc3Wire : rc2Wire;
        dev.connCombo.setCurrentIndex(0);
        MemProto proto(4096);
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(&proto), DevOperOk);
        QVERIFY(dialogs.messages.isEmpty());

        // Blocks of 64 bytes from the lowest address, the last one shorter.
        const QList<MemProto::Request> writes = proto.of(MemProto::WriteCfg);
        // One request per block, starting at the lowest address and each 64 bytes further on.
        QCOMPARE(writes.size(), blockCount());
        for (int i = 0; i < writes.size(); ++i) {
            QCOMPARE(int(writes[i].address), minAddress() + 64 * i);
            QCOMPARE(writes[i].size, qMin(64, imageSize() - 64 * i));
        }
        QCOMPARE(writes.last().size, is670 ? 31 : 20);
        QCOMPARE(int(writes.last().address), is670 ? 3600 : 1004);

        const QByteArray image = written(proto);
        // CRC: low byte first over everything before it.
        const uint16_t crc = crc16(image.constData(), image.size() - 2, 0xFFFF, 0xA001);
        QCOMPARE(uint8_t(image[image.size() - 2]), uint8_t(crc & 0xFF));
        QCOMPARE(uint8_t(image[image.size() - 1]), uint8_t(crc >> 8));
        QCOMPARE(crc16(image.constData(), image.size(), 0xFFFF, 0xA001), uint16_t(0));

        const QByteArray& m = proto.memory;
        const int sidAddr = params[d.sensorIdParam].address;
        // Little-endian id 20.
        QCOMPARE(m.mid(sidAddr, 2), QByteArray::fromHex("1400")); // id 20
        const int icAddr = params[d.inputConnParam].address;
        QCOMPARE(uint8_t(m[icAddr]), uint8_t(is670 ? 5 : 0)); // 3-wire + 4; 2-wire + 0
        QCOMPARE(uint8_t(m[int(d.gainAddr)]), uint8_t(is670 ? 1 : 0)); // 100 Ohm in 130; 235 in 240
        // One segment is stored as 0 on the 670 and as 1 on the 271, matching the decoding with
        // segCountBase in curvedWriteAndReadBack.
        QCOMPARE(uint8_t(m[int(d.segCountAddr)]), uint8_t(is670 ? 0 : 1));
        QCOMPARE(m.mid(int(d.breakpointTableAddr), 4), f32(high));
        // On the 271 rising case the slope is 16 / (235 - 5) = 0.0695652 and the intercept is 4 -
        // 0.0695652 * 5 = 3.652174. Falling negates the slope and starts from 20, giving an
        // intercept of 20.347826.
        const double slope = is670 ? 1.0 : (falling ? -16.0 : 16.0) / (high - low);
        const double intercept = is670 ? 0.0 : (falling ? 20.0 : 4.0) - slope * low;
        QCOMPARE(m.mid(int(d.slopeTableAddr), 4), f32(float(slope)));
        QCOMPARE(m.mid(int(d.interceptTableAddr), 4), f32(float(intercept)));
        if (!is670 && !falling) {
            // The same to eight significant digits.
            float a, b;
            std::memcpy(&a, m.constData() + d.slopeTableAddr, 4);
            std::memcpy(&b, m.constData() + d.interceptTableAddr, 4);
            QCOMPARE(a, 0.06956521f);
            QCOMPARE(b, 3.652174f);
        }
        // Nothing of the second channel's or later segments' entries.
        QCOMPARE(m.mid(int(d.breakpointTableAddr) + 4, 12), QByteArray(12, char(0xFF)));
        // Each table interleaves channels: channel c, segment s lies at table + 4 * c + 8 * s. So
        // the 12 bytes after the first entry hold channel 1's entry and later segments, which were
        // all left unwritten.
        QCOMPARE(m.mid(int(d.interceptTableAddr) + 4, 12), QByteArray(12, char(0xFF)));
        QCOMPARE(uint8_t(m[int(d.segCountAddr) + 1]), uint8_t(0xFF));
        // The tables end where the next one begins.
        QCOMPARE(d.slopeTableAddr, d.breakpointTableAddr + 8 * d.maxSegments);
        QCOMPARE(d.interceptTableAddr, d.slopeTableAddr + 8 * d.maxSegments);
    }

    // Two curved sensors: Pt385 with r0 50 over -50..150 three-wire, and K over 0..1000. It writes
    // the image, checks codes and table ends, reads the image back and then has each channel find
    // its sensor again.
    void curvedWriteAndReadBack()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        const KDevDescr& d = linkedDescr();
        TestDevice dev(2, 2, false);
        dev.setSensor(0, sidPt385, 50);
        dev.setRange(0, -50, 150);
        dev.conn[0] = rc3Wire;
        dev.setSensor(1, sidK);
        dev.setRange(1, 0, 1000);
        MemProto proto(4096);
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(&proto), DevOperOk);
        const QByteArray& m = proto.memory;
        QCOMPARE(uint8_t(m[int(d.gainAddr)]), uint8_t(is670 ? 1 : 2));       // 78.7 Ohm: 130 / 120
        QCOMPARE(uint8_t(m[int(d.gainAddr) + 1]), uint8_t(is670 ? 4 : 1)); // 41.276 mV: range 1
        // Channel 1 is a thermocouple, so its connection byte carries the device's thermocouple
        // code.
        QCOMPARE(uint8_t(m[params[d.inputConnParam].address + 1]), uint8_t(d.tcInputCode));
        for (int c = 0; c < 2; ++c) {
            // Decodes the stored segment count through segCountBase, the inverse of what the write
            // stored.
            const int n = int8_t(m[int(d.segCountAddr) + c]) + 1 - d.segCountBase;
            QVERIFY(n >= 1 && n <= int(d.maxSegments));
            float last;
            // The last used breakpoint of channel c must equal the sensor's electrical value at
            // the top of its range, 150 or 1000.
            std::memcpy(&last, m.constData() + d.breakpointTableAddr + 4 * c + 8 * (n - 1), 4);
            QCOMPARE(last, dev.channelSensor[c].elAtPhys(c == 0 ? 150 : 1000));
            // After the last used segment, the slope table is still unwritten.
            if (n < int(d.maxSegments))
                QCOMPARE(m.mid(int(d.slopeTableAddr) + 4 * c + 8 * n, 4), QByteArray(4, char(0xFF)));
        }

        // Read back in blocks, indexed by address, CRC checked.
        EDevOperResult result = DevOperCancelled;
        // The buffer spans from address 0 so it can be indexed by device address; below the image
        // it holds only 0xFF.
        std::unique_ptr<QByteArray> buf(dev.readCfgDataBufFromDevice(&proto, result));
        QCOMPARE(result, DevOperOk);
        QVERIFY(buf);
        QCOMPARE(buf->size(), minAddress() + imageSize());
        QCOMPARE(buf->left(minAddress()), QByteArray(minAddress(), char(0xFF)));
        QCOMPARE(buf->mid(minAddress()), written(proto));
        QCOMPARE(proto.count(MemProto::ReadCfg), blockCount());
        QCOMPARE(proto.of(MemProto::ReadCfg).last().size, is670 ? 31 : 20);

        // The channels find their sensors again; connections back in page coding.
        const KSensorMap* e0 = dev.preprocessNoWidgetRdData(0, buf.get(), "test");
        const KSensorMap* e1 = dev.preprocessNoWidgetRdData(1, buf.get(), "test");
        QVERIFY(e0 && e1);
        QCOMPARE(int(e0->sensor->data.id), int(sidPt385));
        QCOMPARE(int(e1->sensor->data.id), int(sidK));
        // Reading converts the thermocouple's device code back to page position 0.
        QCOMPARE(uint8_t(buf->at(params[d.inputConnParam].address + 1)), uint8_t(0));
    }

    void readFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("result");
        // Read faults, each with the result it must give. An over-long answer on the last block is
        // still accepted.
        QTest::newRow("block read fails") << "fail" << int(DevOperReadFailed);
        QTest::newRow("short answer") << "short" << int(DevOperReadFailed);
        QTest::newRow("damaged byte") << "damage" << int(DevOperBadChecksum);
        QTest::newRow("CRC high byte first") << "swapped" << int(DevOperBadChecksum);
        QTest::newRow("long answer on the last block") << "long" << int(DevOperOk);
    }
    void readFailures()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        QFETCH(QString, fault);
        QFETCH(int, result);
        TestDevice dev(1, 1, false);
        dev.setSensor(0, sidK);
        dev.setRange(0, 0, 500);
        MemProto proto(4096);
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(&proto), DevOperOk);
        // The two CRC bytes at the end of the image.
        const int crcAt = minAddress() + imageSize() - 2;
        if (fault == "fail")
            proto.failFrom(MemProto::ReadCfg, 3);
        else if (fault == "short")
            proto.shortReadAt = 5;
        else if (fault == "long")
            proto.longReadAt = blockCount() - 1;
        else if (fault == "damage")
            proto.memory[minAddress() + 100] = char(proto.memory[minAddress() + 100] ^ 0x10);
        else if (fault == "swapped") {
            // Swapping equal bytes would change nothing, so the row could not show that byte order
            // is checked.
            if (proto.memory[crcAt] == proto.memory[crcAt + 1])
                QSKIP("equal CRC bytes");
            const char low = proto.memory[crcAt];
            proto.memory[crcAt] = proto.memory[crcAt + 1];
            proto.memory[crcAt + 1] = low;
        }
        EDevOperResult r = DevOperCancelled;
        std::unique_ptr<QByteArray> buf(dev.readCfgDataBufFromDevice(&proto, r));
        QCOMPARE(int(r), result);
        // A buffer is returned only when the read succeeds, and then it always spans up to the
        // image's end.
        QCOMPARE(bool(buf), result == DevOperOk);
        if (buf)
            QCOMPARE(buf->size(), minAddress() + imageSize());
        if (fault == "fail")
            QCOMPARE(proto.count(MemProto::ReadCfg), 4);
    }

    void noLinkNoImage()
    {
        TestDevice dev(1, 1, false);
        // Starts at DevOperOk so the check proves the call itself writes the failure.
        EDevOperResult r = DevOperOk;
        QVERIFY(!dev.readCfgDataBufFromDevice(nullptr, r));
        QCOMPARE(r, DevOperReadFailed);
    }

    void writeStops_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("writes");
        QTest::addColumn<QString>("text");
        // What the main window's box says in place of the code's message.
        QTest::addColumn<QString>("words");
        const QString warn = "Channel 1: %1. The device may not work properly. Write data to device?";
        const QString asked = unitstop::words(unitstop::writeNothingAsked());
        QTest::newRow("refused by the page") << "refuse" << 0 << 7 << 0 << QString() << QString();
        QTest::newRow("no connection, No") << "noconn" << int(QMessageBox::No) << 7 << 0
                                          << warn.arg("incorrect connection type for resistance sensor") << QString();
        QTest::newRow("no connection, Yes") << "noconn" << int(QMessageBox::Yes) << 0 << blockCount()
                                           << warn.arg("incorrect connection type for resistance sensor") << QString();
        // Another unit took the link while the question was open, or the
        // unit was pulled out: the write, bound before it asked, sends
        // nothing, and says why.
        QTest::newRow("no connection, Yes, another unit meanwhile")
            << "swapped" << int(QMessageBox::Yes) << 2 << 0
            << warn.arg("incorrect connection type for resistance sensor") << asked;
        QTest::newRow("no connection, Yes, pulled out meanwhile")
            << "pulled" << int(QMessageBox::Yes) << 2 << 0
            << warn.arg("incorrect connection type for resistance sensor") << asked;
        QTest::newRow("above the ADC") << "above" << int(QMessageBox::No) << 7 << 0
                                       << warn.arg("high limit of ADC range is exceeded") << QString();
        QTest::newRow("no range") << "norange" << int(QMessageBox::No) << 7 << 0
                                  << warn.arg("unable to make the piecewise linear approximation table") << QString();
        QTest::newRow("unknown kind") << "kind" << int(QMessageBox::No) << 7 << 0
                                      << warn.arg("sensor type is incorrect") << QString();
        QTest::newRow("cannot linearize") << "saw" << 0 << 7 << 0
                                          << "Unable to linearize. Change upper or lower limit of the channel 1."
                                          << QString();
        // The unit at the link refuses a block: the code's own message.
        QTest::newRow("block 3 fails") << "block" << 0 << 2 << 2 << QString() << QString();
        // Another unit took the link after two blocks: it gets none, and the
        // write says it went in part.
        QTest::newRow("another unit after block 2")
            << "between" << 0 << 2 << 2 << QString() << unitstop::words(unitstop::writePart());
    }
    // Baseline: K over 0..500 on channel 0, written through a HookedProto over a UnitTransport so
    // that a change of unit at the link is seen by the write. Each row changes one thing in that
    // setup.
    void writeStops()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        QFETCH(QString, why);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, writes);
        QFETCH(QString, text);
        QFETCH(QString, words);
        TestDevice dev(1, 1, false);
        dev.setSensor(0, sidK);
        dev.setRange(0, 0, 500);
        HookedProto proto(4096);
        ScriptedDialogs dialogs;
        if (answer)
            dialogs.answers << QMessageBox::StandardButton(answer);
        static ksensor_data saw;
        if (why == "refuse")
            dev.refuse = true;
        else if (why == "noconn" || why == "swapped" || why == "pulled")
            dev.setSensor(0, sidPt385);
        UnitTransport transport;
        proto.set_backend(&transport);
        // Changes the unit while the warning is still open, after the write has already bound
        // itself to the first unit.
        if (why == "swapped")
            dialogs.onMessage = [&](const ScriptedDialogs::Message&) { ++transport.unit; };
        else if (why == "pulled")
            dialogs.onMessage = [&](const ScriptedDialogs::Message&) { transport.unit = 0; };
        else if (why == "between")
            proto.afterWrite = [&](int written) {
                if (written == 2)
                    ++transport.unit;
            };
        else if (why == "above")
            dev.setSensor(0, sidULin), dev.setRange(0, -10, 147);
        else if (why == "norange")
            dev.range[0].ok = false;
        else if (why == "kind")
            dev.channelSensor[0].data.kind = 7;
        else if (why == "block")
            proto.failFrom(MemProto::WriteCfg, 2);
        else if (why == "saw") {
            // Loads a characteristic that cannot be linearized over 0..1000 while keeping K's
            // description row, so only the linearization step fails.
            std::memcpy(&saw, &sawRecord(), sizeof saw);
            const KSensorDescr* row = dev.channelSensor[0].descr; // K's row
            dev.channelSensor[0].load_data(saw);
            dev.channelSensor[0].descr = row;
            dev.setRange(0, 0, 1000);
        }
        QCOMPARE(int(dev.write_cfg_to_device(&proto)), result);
        QCOMPARE(dev.takeFailureWords(), words);
        int done = 0;
        for (const MemProto::Request& w : proto.of(MemProto::WriteCfg))
            done += w.ok;
        QCOMPARE(done, writes);
        QCOMPARE(proto.count(MemProto::WriteCfg), why == "block" ? 3 : writes);
        // Either no dialog at all, or exactly one warning with this title and text.
        if (text.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages[0].title, QString("Attention!"));
            QCOMPARE(dialogs.messages[0].text, text);
            QCOMPARE(dialogs.messages[0].icon, QMessageBox::Warning);
        }
    }

    // A 670 with one input and two outputs has two channels, and the second has no input of its
    // own. Its Pt385 still writes id 1 and connection 1, but no gain code and no tables. After a
    // switch to K it gets gain code 5 and still no tables.
    void outputOnlyChannel()
    {
        if (scenario != "full" || !is670)
            QSKIP("VRT-670 with one input and two outputs");
        const KDevDescr& d = linkedDescr();
        TestDevice dev(1, 2, false);
        QCOMPARE(int(dev.channelCount), 2);
        dev.setSensor(0, sidK);
        dev.setRange(0, 0, 500);
        dev.setSensor(1, sidPt385); // the output-only channel keeps the default sensor
        dev.setRange(1, 0, 150);
        MemProto proto(4096);
        ScriptedDialogs dialogs;
        QCOMPARE(dev.write_cfg_to_device(&proto), DevOperOk);
        QVERIFY(dialogs.messages.isEmpty());
        const QByteArray& m = proto.memory;
        QCOMPARE(m.mid(params[d.sensorIdParam + 1].address, 2), QByteArray::fromHex("0100"));
        QCOMPARE(uint8_t(m[params[d.inputConnParam + 1].address]), uint8_t(1));
        QCOMPARE(uint8_t(m[int(d.gainAddr) + 1]), uint8_t(0xFF));     // resistance without input: no code
        QCOMPARE(uint8_t(m[int(d.segCountAddr) + 1]), uint8_t(0xFF)); // and no tables

        dev.setSensor(1, sidK);
        dev.setRange(1, 0, 500);
        MemProto again(4096);
        QCOMPARE(dev.write_cfg_to_device(&again), DevOperOk);
        QCOMPARE(uint8_t(again.memory[int(d.gainAddr) + 1]), uint8_t(5)); // 20.6 mV: range 2 + 3
        QCOMPARE(uint8_t(again.memory[int(d.segCountAddr) + 1]), uint8_t(0xFF));
    }

    void inputConnectionCoding_data()
    {
        // Each row gives the page coding, the device coding it becomes, and the page coding read
        // back. The value read back need not equal the value written: a 670 thermoresistance goes
        // 0, then 1, then 1.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("back");
        if (is670) {
            QTest::newRow("thermoresistance") << int(sidPt385) << 0 << 1 << 1;
            QTest::newRow("thermocouple") << int(sidK) << 0 << 2 << 0;
            QTest::newRow("voltage") << int(sidULin) << 0 << 3 << 0;
            QTest::newRow("resistance") << int(sidRLin) << 0 << 5 << 1;
        } else {
            QTest::newRow("thermoresistance 4-wire") << int(sidPt385) << 2 << 2 << 2;
            QTest::newRow("thermocouple") << int(sidK) << 1 << 3 << 0;
            QTest::newRow("voltage") << int(sidULin) << 0 << 4 << 0;
            QTest::newRow("resistance 3-wire") << int(sidRLin) << 1 << 1 << 1;
        }
    }
    void inputConnectionCoding()
    {
        QFETCH(int, id);
        QFETCH(int, page);
        QFETCH(int, device);
        QFETCH(int, back);
        TestDevice dev(1, 1, false);
        const KSensorMap* entry = dev.lookupSensor(uint16_t(id));
        QVERIFY(entry);
        QByteArray image(minAddress() + imageSize(), char(0xFF));
        const int at = params[linkedDescr().inputConnParam].address;
        image[at] = char(page);
        // true converts the channel's connection byte from page to device coding in place; false
        // converts it back.
        dev.correctIC(true, 0, entry->sensor, &image);
        QCOMPARE(int(uint8_t(image[at])), device);
        dev.correctIC(false, 0, entry->sensor, &image);
        QCOMPARE(int(uint8_t(image[at])), back);
    }

    // Id 21 is in no registry. The channel lookup must fail without touching any byte of the
    // image. A 10-byte image, too short to hold the channel's fields, fails as well.
    void unknownSensorIdInAnImage()
    {
        TestDevice dev(1, 1, false);
        QByteArray image(minAddress() + imageSize(), char(0xFF));
        const KDevDescr& d = linkedDescr();
        image.replace(params[d.sensorIdParam].address, 2, QByteArray::fromHex("1500")); // 21
        image[params[d.inputConnParam].address] = 2;
        const QByteArray before = image;
        QVERIFY(!dev.preprocessNoWidgetRdData(0, &image, "test"));
        QCOMPARE(image, before);
        QByteArray tooShort(10, char(0xFF));
        QVERIFY(!dev.preprocessNoWidgetRdData(0, &tooShort, "test"));
    }

    // Without the check flag the CRC of all but the last two bytes is written there, low byte
    // first; with it the CRC is verified. Over zero bytes the CRC stays at its start value 0xFFFF.
    // A null buffer fails either way, and changing byte 0 breaks the check.
    void crc()
    {
        TestDevice dev(1, 1, false);
        QVERIFY(!dev.use_crc(nullptr, false));
        QVERIFY(!dev.use_crc(nullptr, true));
        QByteArray two(2, 0x12);
        QVERIFY(dev.use_crc(&two, false));
        QCOMPARE(two, QByteArray::fromHex("ffff"));
        QByteArray data = QByteArray::fromHex("0103000000010000");
        QVERIFY(dev.use_crc(&data, false));
        QCOMPARE(data.size(), 8);
        QCOMPARE(data.right(2), QByteArray::fromHex("840a")); // Modbus CRC of 01 03 00 00 00 01
        QVERIFY(dev.use_crc(&data, true));
        data[0] = 2;
        QVERIFY(!dev.use_crc(&data, true));
    }

    void sensorIdsInConfigurationFiles()
    {
        TestDevice dev(2, 2, false);
        dev.setSensor(0, sidK);
        dev.setSensor(1, sidRLin);
        KConfigTreeItem root;
        {
            // The inner scope ends save's lifetime before root is inspected.
            wtc_t save(&root, &dev);
            dev.prepareWriteCfgData(save);
        }
        // Each channel section is named "[Channel n]" and starts with its sensor id.
        QVERIFY(root.children.size() >= 2);
        QCOMPARE(root.children[0]->name, QString("[Channel 1]"));
        QCOMPARE(root.children[0]->children.first()->name, QString("Sensor id"));
        QCOMPARE(root.children[0]->children.first()->value.toInt(), int(sidK));
        QCOMPARE(root.children[1]->name, QString("[Channel 2]"));
        QCOMPARE(root.children[1]->children.first()->value.toInt(), int(sidRLin));
    }

    // The build's own libraries give 20 entries and the standard values: a Pt385 at 100 gives
    // 138.51 Ohm, and K at 1000 gives 41.276 mV with its range code. B gives 0 at 0. A-1 over
    // 0..2500 linearizes only on the 670.
    void realTables()
    {
        if (scenario != "real")
            QSKIP("the build's own sensor libraries");
        TestDevice dev(1, 1, false);
        QCOMPARE(dev.sensorMaps->size(), 20);
        dev.setSensor(0, sidPt385);
        QCOMPARE(dev.channelSensor[0].elAtPhys(100), 138.51f);
        dev.setSensor(0, sidK);
        QCOMPARE(dev.channelSensor[0].elAtPhys(1000), 41.276f);
        dev.setRange(0, 0, 1000);
        QByteArray image(minAddress() + imageSize(), char(0xFF));
        // Returns 0 on success.
        QCOMPARE(dev.operating_range_to_ee(0, &image), 0);
        QCOMPARE(uint8_t(image[int(linkedDescr().gainAddr)]), uint8_t(is670 ? 4 : 1));
        dev.setSensor(0, sidB);
        QCOMPARE(dev.channelSensor[0].physAtEl(0), 0.0f);
        // The widest thermocouple range fits the VRT-670's tables.
        dev.setSensor(0, sidA1);
        dev.setRange(0, 0, 2500);
        QCOMPARE(dev.linearize(0, &image), is670);
    }

    void configurationFileAndCompare()
    {
        TestDevice dev(2, 2, false);
        dev.setSensor(0, sidK);
        dev.setSensor(1, sidPt385);
        dev.connCombo.setCurrentIndex(1);
        QByteArray text;
        // K is id 12 and Pt385 id 1. The expressions allow CRLF or LF line ends and spaces around
        // "=".
        QCOMPARE(dev.write_config(&text), DevOperOk);
        // Each channel section starts with its sensor id.
        const QString t = QString::fromUtf8(text);
        QVERIFY2(t.contains(QRegularExpression("\\[Channel 1\\]\\s*\\r?\\nSensor id\\s*=\\s*12\\b")), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression("\\[Channel 2\\]\\s*\\r?\\nSensor id\\s*=\\s*1\\b")), qPrintable(t));

        QTemporaryDir dir;
        QFile same(dir.filePath("same.cfg"));
        QVERIFY(same.open(QIODevice::WriteOnly));
        same.write(text);
        same.close();
        QVERIFY(same.open(QIODevice::ReadOnly));
        // Comparing with the file just written succeeds and puts the connection node into compare
        // mode.
        QCOMPARE(dev.compare_to_file(same), DevOperOk);
        QVERIFY(dev.connNode->compare_mode);

        QFile foreign(dir.filePath("foreign.cfg"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("[Device]\r\nid=12\r\nname=other\r\n");
        foreign.close();
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        // A file whose section and fields don't match this device is rejected as incompatible.
        QCOMPARE(dev.compare_to_file(foreign), DevOperIncompatibleConfig);
    }

    // Counts the attempts of a direct linearization of A-1 over 0..2500, which needs more than
    // one. The device's own linearization, started from 0, must then advance the bar exactly once
    // per attempt.
    void progressOncePerTolerance()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        TestDevice dev(1, 1, false);
        QProgressBar bar;
        bar.setRange(0, 1000);
        bar.setValue(0);
        dev.assign_pbar(&bar);
        dev.setSensor(0, sidA1);
        dev.setRange(0, 0, 2500);
        int attempts = 0;
        QVector<KLinSegment> seg;
        QVERIFY(linearizeWithin(dev.channelSensor[0], 0, 2500, dev.range[0].outLow, dev.range[0].outHigh,
                                dev.range[0].span, linkedDescr(), &seg, [&] { ++attempts; }));
        QVERIFY(attempts > 1);
        QByteArray image(minAddress() + imageSize(), char(0xFF));
        QVERIFY(dev.linearize(0, &image));
        QCOMPARE(bar.value(), attempts);
        // bar was declared after dev and is destroyed first, so dev is detached from it before the
        // test ends.
        dev.assign_pbar(nullptr);
    }

    void operatingRangeDirectly()
    {
        if (scenario != "full")
            QSKIP("image tests run with both libraries");
        TestDevice dev(1, 1, false);
        QByteArray image(minAddress() + imageSize(), char(0xFF));
        dev.setSensor(0, sidK);
        dev.setRange(0, 0, 1000);
        QCOMPARE(dev.operating_range_to_ee(0, &image), 0);
        QCOMPARE(uint8_t(image[int(linkedDescr().gainAddr)]), uint8_t(is670 ? 4 : 1));
        // A channel the device doesn't have returns 1.
        QCOMPARE(dev.operating_range_to_ee(2, &image), 1);
        QByteArray small(10, char(0xFF));
        QCOMPARE(dev.operating_range_to_ee(0, &small), 4); // nowhere to put it
        // Linearizing needs the full image, and an invalid channel fails too.
        QVERIFY(!dev.linearize(0, &small));
        QVERIFY(!dev.linearize_to(2, 0, 100, 0, 100, 1, &image));
    }
};

// Supplies main for this test object; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(TestAnIODevice)
#include "test_vrt_x7x_aniodevice.moc"
