// The VRT-271 tables: models, description, parameter rows and the image map
// they give.
#include "kparamdescr.h"
#include "kvrt271tables.h"

#include <QSet>
#include <QVector>
#include <cstring>
#include <QtTest>

// Each private slot is one QtTest case, run in declaration order, checking the VRT-271 tables
// against fixed expected values; none of them changes the tables, so their order does not matter.
class TestVrt271Tables : public QObject
{
    Q_OBJECT
private slots:
    void models();
    void description();
    void adcLevels();
    void rowsAndFileSections();
    void imageMap_data();
    void imageMap();
    void everyAddressIsCovered();
    void sharedBitFields_data();
    void sharedBitFields();
    void wireResistance();
};

void TestVrt271Tables::models()
{
    const char* names[] = {"101", "111", "201", "211"};
    const int ids[] = {50, 52, 51, 53};
    // Row order is the tile order, so the ids run 50, 52, 51, 53 rather than ascending.
    for (int row = 0; row < attr271Qnty; ++row) {
        const devattr_t& a = attr271[row];
        QCOMPARE(QString::fromUtf8(a.name), QString::fromUtf8("ВРТ-271-") + names[row]);
        QCOMPARE(QString::fromUtf8(a.suffix), QString("-271-") + names[row]);
        // The suffix must be a pointer into the name's own bytes, not a separate string: its
        // address lies after the name's start and before its terminator.
        QVERIFY(a.suffix > a.name && a.suffix < a.name + std::strlen(a.name));
        // The model code's first digit gives the channel count: '2' - '0' = 2 inputs and 2 outputs
        // for "201" and "211".
        QCOMPARE(int(a.inputs), names[row][0] - '0');
        QCOMPARE(int(a.outputs), names[row][0] - '0');
        QCOMPARE(int(a.isolated), 0);
        QCOMPARE(int(a.id), ids[row]);
    }
}

void TestVrt271Tables::description()
{
    // devDescr must point at devDescrData itself, not at a copy.
    QCOMPARE(devDescr, &devDescrData);
    const KDevDescr& d = devDescrData;
    QCOMPARE(int(d.segCountBase), 1);
    QCOMPARE(int(d.maxSegments), 27);
    QCOMPARE(int(d.segCountAddr), 368);
    // Each table is maxSegments × 8 = 216 bytes, so 370 + 216 = 586, 586 + 216 = 802, and 802 +
    // 216 = 1018, where channel 1's "Voltage min" row starts.
    QCOMPARE(int(d.breakpointTableAddr), 370);
    QCOMPARE(int(d.slopeTableAddr), 586);
    QCOMPARE(int(d.interceptTableAddr), 802);
    QCOMPARE(int(d.gainAddr), 318);
    QCOMPARE(int(d.gainOffset), 0);
    // 724 bytes cover addresses 300 to 1023.
    QCOMPARE(int(d.imageSize), 724);
    QCOMPARE(QString(d.sensorIdKey), QString("Sensor id"));
    QCOMPARE(int(d.sensorIdParam), 0);
    QCOMPARE(int(d.inputConnParam), 8);
    QCOMPARE(int(d.tcInputCode), 3);
    QCOMPARE(int(d.voltageInputCode), 4);
    QCOMPARE(int(d.resistanceInputBase), 0);
    QCOMPARE(int(d.resistanceConns.count), 3);
    QCOMPARE(d.resistanceConns.conn[0], rc2Wire);
    QCOMPARE(d.resistanceConns.conn[1], rc3Wire);
    QCOMPARE(d.resistanceConns.conn[2], rc4Wire);
    QCOMPARE(int(d.outputKinds.count), 2);
    QCOMPARE(d.outputKinds.kind[0], ot4_20mA);
    QCOMPARE(d.outputKinds.kind[1], ot20_4mA);
    QCOMPARE(d.accuracyPercent, 0.1f);
    // The descriptor must hold the table's own address, not a copy.
    QCOMPARE(d.sensorDescr.rows, static_cast<const KSensorDescr*>(dev271SensorDescr));
    QCOMPARE(int(d.sensorDescr.count), 20);

    // Storage order and the four cells in which the VRT-271 differs.
    const int order[] = {20, 1, 2, 9, 3, 11, 12, 13, 17, 19, 4, 5, 6, 7, 8, 10, 14, 15, 16, 18};
    for (int i = 0; i < 20; ++i)
        QCOMPARE(int(dev271SensorDescr[i].id), order[i]);
    // These values match the default values of the max and min rows that rowsAndFileSections
    // checks: 235 and 5 for resistance, -140 for voltage.
    QCOMPARE(d.getLimit(sidRLin, true, rcNone), 235.0f);
    QCOMPARE(d.getLimit(sidPt385, true, rcNone), 350.0f);
    QCOMPARE(d.getLimit(sidPt391, true, rcNone), 350.0f);
    QCOMPARE(d.getLimit(sidB, false, rcNone), 200.0f);
    QCOMPARE(d.getLimit(sidULin, false, rcNone), -140.0f);
    QCOMPARE(d.getMinSpan(sidULin), 15.0f);
    QCOMPARE(d.getMinSpan(sidM), 300.0f);
    const KSensorDescr* cu426 = d.sensorRow(sidCu426);
    QVERIFY(cu426);
    // Count is 3, so value[3] is a slot past the list, and it must read as 0.
    QCOMPARE(int(cu426->r0List.count), 3);
    QCOMPARE(cu426->r0List.value[1], 53.0f);
    QCOMPARE(cu426->r0List.value[3], 0.0f);
}

void TestVrt271Tables::adcLevels()
{
    const uint16_t r[3][4] = {{240, 120, 60, 0}, {480, 240, 120, 0}, {240, 120, 60, 0}};
    // memcmp compares raw bytes, 3 × 4 × 2 = 24 here and 10 for u, so the element type and the row
    // layout must match as well as the values.
    QCOMPARE(std::memcmp(r_levels, r, sizeof r), 0);
    const uint16_t u[5] = {146, 73, 36, 18, 9};
    QCOMPARE(std::memcmp(u_levels, u, sizeof u), 0);
    // R lin held inside the connection's widest range.
    QCOMPARE(devDescrData.getLimit(sidRLin, true, rc4Wire), 235.0f);
    QCOMPARE(devDescrData.getLimit(sidRLin, false, rc3Wire), 5.0f);
    QCOMPARE(devDescrData.getRLevel(rc3Wire, 1), 240);
}

void TestVrt271Tables::rowsAndFileSections()
{
    // 52 rows form 26 channel pairs: even rows are Channel 1, odd rows Channel 2.
    QCOMPARE(paramsQnty, 52);
    QVERIFY(!KParamDescr::verifyParams("VRT-271"));
    QSet<QString> sections;
    for (int i = 0; i < paramsQnty; ++i) {
        sections.insert(params[i].section);
        QCOMPARE(params[i].section, QString(i % 2 ? "Channel 2" : "Channel 1"));
    }
    QCOMPARE(sections, (QSet<QString>{"Channel 1", "Channel 2"}));
    const char* keys[] = {"Sensor id", "Sensor R", "Temperature max", "Temperature min", "Input connection",
                          "Cold junction comp", "Cold junction temp", "Wire comp", "Wire R", "Ref point count",
                          "Ref table offset", "Poll frequency", "Glitch detection", "Glitch size",
                          "Filter algorithm", "Filter window", "Filter alpha", "Filter beta", "Voltage max",
                          "Voltage min", "Resistance max", "Resistance min", "Splitting", "Output action",
                          "Output direction", ""};
    // i / 2 picks the pair's key: row 36 → keys[18] "Voltage max", and rows 50 and 51 → the empty
    // key.
    for (int i = 0; i < paramsQnty; ++i)
        QCOMPARE(params[i].name, QString(keys[i / 2]));
    // Limits from the sensor description table.
    QCOMPARE(params[36].defaultValue(), 140.0f);
    QCOMPARE(params[38].defaultValue(), -140.0f);
    QCOMPARE(params[40].defaultValue(), 235.0f);
    QCOMPARE(params[42].defaultValue(), 5.0f);
    // Row 12 is channel 1's "Cold junction temp"; imageMap sees channel 2's default 15 stored ×10
    // as 150 (0x96).
    QCOMPARE(params[12].defaultValue(), 15.0f);
    // File-only and unnamed rows.
    for (int row : {40, 41, 42, 43, 50, 51})
        QCOMPARE(params[row].address, noAddress);
    QCOMPARE(params[50].defaultValue(), 1.0f);
}

void TestVrt271Tables::imageMap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes"); // the default, as stored

    auto add = [](const char* tag, int row, int address, QByteArray bytes) {
        QTest::newRow(tag) << row << address << bytes;
    };
    // Two-byte values are little-endian: 0x8c 0x00 is 140, 0xce 0xff is -50 as int16, and 0x74
    // 0xff is -140.
    add("sensor id 1", 0, 300, QByteArray("\x01\x00", 2));
    add("sensor id 2", 1, 302, QByteArray("\x01\x00", 2));
    add("sensor R 2", 3, 305, QByteArray("\x01", 1));
    add("voltage max 1", 36, 306, QByteArray("\x8c\x00", 2));
    add("t max 2", 5, 310, QByteArray("\x96\x00", 2));
    add("t min 1", 6, 312, QByteArray("\xce\xff", 2));
    add("input connection 2", 9, 317, QByteArray("\x01", 1));
    add("voltage max 2", 37, 320, QByteArray("\x8c\x00", 2));
    add("cj comp 1", 10, 322, QByteArray("\x00", 1));
    add("cj temp x10 2", 13, 326, QByteArray("\x96\x00", 2));
    add("wire comp 2", 15, 329, QByteArray("\x00", 1));
    // 0.53 Ohm × 100 gives 53, which is 0x35; wireResistance traces the rounding.
    add("wire R x100 1", 16, 330, QByteArray("\x35\x00", 2));
    add("ref points 2", 19, 335, QByteArray("\x05", 1));
    add("ref offset x10 1", 20, 336, QByteArray("\x01", 1));
    add("poll frequency 2", 23, 339, QByteArray("\x03", 1));
    add("glitch size 2", 27, 344, QByteArray("\x03\x00", 2));
    add("filter 2", 29, 347, QByteArray("\x01", 1));
    add("filter window 2", 31, 350, QByteArray("\x03\x00", 2));
    add("filter alpha 2", 33, 356, QByteArray::fromHex("a01aef3e"));
    add("filter beta 1", 34, 360, QByteArray::fromHex("d7346f3c"));
    add("voltage min 1", 38, 1018, QByteArray("\x74\xff", 2));
    add("voltage min 2", 39, 1020, QByteArray("\x74\xff", 2));
}

void TestVrt271Tables::imageMap()
{
    QFETCH(int, row);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    const KParamDescr& p = params[row];
    QCOMPARE(int(p.address), address);
    QCOMPARE(p.width(), bytes.size());
    // Pre-filling with 0xFF, the erased state, makes any byte the encoder leaves untouched show up
    // in the hex comparison.
    QByteArray stored(p.width(), '\xff');
    QVERIFY(p.value_to_ee(p.defaultValue(), &stored));
    QCOMPARE(stored.toHex(), bytes.toHex());
}

void TestVrt271Tables::everyAddressIsCovered()
{
    // Rows (bit fields may share a byte), the family's fields and the CRC
    // cover 300..1023 without overlap and without a gap.
    const int base = 300, size = devDescrData.imageSize;
    // One slot per image byte, -1 while no one has claimed it; claims use a row index, or a label
    // from 999 up for the other owners.
    QVector<int> owner(size, -1);
    // A failing QVERIFY2 returns only from this lambda, so later claims still run and can report
    // further overlaps.
    auto claim = [&](int address, int width, int who) {
        for (int a = address; a < address + width; ++a) {
            QVERIFY2(a >= base && a < base + size, qPrintable(QString("%1 at %2").arg(who).arg(a)));
            QVERIFY2(owner[a - base] == -1, qPrintable(QString("%1 and %2 at %3").arg(owner[a - base]).arg(who).arg(a)));
            owner[a - base] = who;
        }
    };
    for (int row = 0; row < paramsQnty; ++row) {
        const KParamDescr& p = params[row];
        if (p.address == noAddress)
            continue;
        // Masked rows are bit fields sharing bytes 340 and 341; these bytes are claimed once below
        // as a whole instead of once per row.
        if (p.mask) {
            QVERIFY(p.address == 340 || p.address == 341);
            QVERIFY(p.type == ptBool || p.type == ptUByte);
            continue;
        }
        claim(p.address, p.width(), row);
    }
    claim(340, 2, 999);
    // Two bytes each: one per channel at 368/369 and at 318/319.
    claim(devDescrData.segCountAddr, 2, 1000);
    claim(devDescrData.gainAddr, 2, 1001);
    const int table = int(devDescrData.maxSegments) * 8;
    claim(devDescrData.breakpointTableAddr, table, 1002);
    claim(devDescrData.slopeTableAddr, table, 1003);
    claim(devDescrData.interceptTableAddr, table, 1004);
    // The CRC.
    claim(1022, 2, 1005);
    // Any byte still at -1 is a gap in the map.
    QCOMPARE(int(owner.count(-1)), 0);
}

void TestVrt271Tables::sharedBitFields_data()
{
    QTest::addColumn<int>("glitch");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("splitting");
    QTest::addColumn<int>("byte");
    // Together the rows fix the layout: glitch is 0x01, action is its value shifted left by 5 (1 →
    // 0x20, 2 → 0x40), and direction and splitting add 0x90 together. "all off" gives 0x00 from
    // 0xFF, so encoding also clears bits 1 to 3.
    QTest::newRow("all off") << 0 << 0 << 0 << 0 << 0x00;
    QTest::newRow("glitch, 20..4, splitting") << 1 << 1 << 0 << 1 << 0x91;
    QTest::newRow("idle") << 0 << 0 << 2 << 0 << 0x40;
    QTest::newRow("discrete") << 0 << 0 << 1 << 0 << 0x20;
    QTest::newRow("everything") << 1 << 1 << 2 << 1 << 0xD1;
}

void TestVrt271Tables::sharedBitFields()
{
    QFETCH(int, glitch);
    QFETCH(int, direction);
    QFETCH(int, action);
    QFETCH(int, splitting);
    QFETCH(int, byte);
    // Encoded in table order into an erased byte, as the image is.
    for (int c = 0; c < 2; ++c) {
        QByteArray b(1, '\xff');
        QVERIFY(params[24 + c].value_to_ee(float(glitch), &b));
        QVERIFY(params[44 + c].value_to_ee(float(splitting), &b));
        QVERIFY(params[46 + c].value_to_ee(float(action), &b));
        QVERIFY(params[48 + c].value_to_ee(float(direction), &b));
        QCOMPARE(int(uchar(b.at(0))), byte);
        QCOMPARE(int(params[24 + c].address), 340 + c);
        // And back.
        float v = -1;
        QVERIFY(params[46 + c].value_from_ee(b, &v));
        QCOMPARE(int(v), action);
        QVERIFY(params[48 + c].value_from_ee(b, &v));
        QCOMPARE(int(v), direction);
    }
}

void TestVrt271Tables::wireResistance()
{
    // 0.53 Ohm is stored as 53: (0.53 + 0.005) x 100 truncated.
    const KParamDescr& p = params[16];
    QCOMPARE(p.defaultValue(), 0.53f);
    QByteArray b(2, '\xff');
    QVERIFY(p.value_to_ee(0.53f, &b));
    QCOMPARE(b, QByteArray("\x35\x00", 2));
    float raw = 0;
    QVERIFY(p.value_from_ee(b, &raw));
    // Reading does not give back the written value: 53 / 100 - 0.005 = 0.525, so a round trip
    // through the image shifts the value by half a step.
    QCOMPARE(raw, 0.525f);
}

// The generated main builds the application object and runs every slot above.
QTEST_MAIN(TestVrt271Tables)
#include "test_vrt_271_tables.moc"
