// The VRT-670 tables: models, description, parameter rows and the image map
// they give.
#include "kparamdescr.h"
#include "kvrt670tables.h"

#include <QSet>
#include <cstring>
#include <QtTest>

// Checks the static VRT-670 tables directly, without loading the plug-in: the model attributes,
// the device description, the parameter rows and where each row sits in the 2000..3630 image.
class TestVrt670Tables : public QObject
{
    Q_OBJECT
private slots:
    void models();
    void description();
    void rowsAndFileSections();
    void imageMap_data();
    void imageMap();
    void rowsStayInsideTheImage();
};

void TestVrt670Tables::models()
{
    const char* names[] = {"220", "221", "110", "111", "200", "201", "100", "101", "120", "121"};
    const int ids[] = {80, 81, 86, 87, 82, 83, 88, 89, 84, 85};
    // Each table row is compared with the entry at the same index in names and ids, so the table's
    // order is part of what is checked.
    for (int row = 0; row < attr670Qnty; ++row) {
        const devattr_t& a = attr670[row];
        QCOMPARE(QString::fromUtf8(a.name), QString::fromUtf8("ВРТ-670-") + names[row]);
        QCOMPARE(QString::fromUtf8(a.suffix), QString("-670-") + names[row]);
        // The suffix lies inside the name.
        QVERIFY(a.suffix > a.name && a.suffix < a.name + std::strlen(a.name));
        // The three digits of the model code are read as inputs, outputs and isolation; for
        // example "120" expects 1 input, 2 outputs and isolated 0.
        QCOMPARE(int(a.inputs), names[row][0] - '0');
        QCOMPARE(int(a.outputs), names[row][1] - '0');
        QCOMPARE(int(a.isolated), names[row][2] - '0');
        // The ids follow the table order, not a numeric order: rows 2 and 3 ("110", "111") carry
        // 86 and 87.
        QCOMPARE(int(a.id), ids[row]);
    }
}

void TestVrt670Tables::description()
{
    // Published at load time, before any device model exists.
    QCOMPARE(devDescr, &devDescrData);
    // 1631 is the span 2000..3630 inclusive, the last two bytes holding the CRC.
    QCOMPARE(int(devDescrData.imageSize), 1631);
    QCOMPARE(devDescrData.sensorDescr.rows, dev670SensorDescr);
    QCOMPARE(int(devDescrData.sensorDescr.count), 20);
    // Every characteristic id 1..20 once.
    QSet<int> ids;
    for (const KSensorDescr& row : dev670SensorDescr)
        ids.insert(row.id);
    // With 20 rows, a set of 20 means no id appears twice; a duplicate would make the set smaller.
    QCOMPARE(ids.size(), 20);
    QVERIFY(ids.contains(1) && ids.contains(20));
    // R lin is held inside the three-wire ADC range; U lin is not.
    QCOMPARE(devDescrData.getLimit(sidRLin, true, rc3Wire), 260.0f);
    QCOMPARE(devDescrData.getLimit(sidRLin, false, rc3Wire), 5.0f);
    QCOMPARE(devDescrData.getRLevel(rc3Wire, 0), 265);
    QCOMPARE(devDescrData.getRLevel(rc2Wire, 0), -1);
    QCOMPARE(devDescrData.getLimit(sidULin, true, rcNone), 140.0f);
    QCOMPARE(devDescrData.getMinSpan(sidM), 300.0f);
}

void TestVrt670Tables::rowsAndFileSections()
{
    // The test expects verifyParams to return a false value for these rows, which it takes to mean
    // they pass.
    QCOMPARE(paramsQnty, 71);
    QVERIFY(!KParamDescr::verifyParams("VRT-670"));
    QSet<QString> sections;
    for (int i = 0; i < paramsQnty; ++i)
        sections.insert(params[i].section);
    // Every row falls in one of exactly these four sections; a row with any other section name
    // would add to the set and fail the comparison.
    QCOMPARE(sections, (QSet<QString>{"Channel 1", "Channel 2", "Serial", "Common"}));
    // The sensor id key comes from the description.
    QCOMPARE(params[0].name, QString(devDescrData.sensorIdKey));
    QCOMPARE(params[1].section, QString("Channel 2"));
    // The voltage limit defaults are the U lin limits.
    QCOMPARE(params[36].def, 140.0f);
    QCOMPARE(params[39].def, -140.0f);
    // Rows that belong to the family's layout.
    QCOMPARE(params[46].name, QString());
    QCOMPARE(params[46].address, noAddress);
    QCOMPARE(params[50].name, QString("Input mode"));
    QCOMPARE(params[52].name, QString("Threshold mode"));
    // File-only rows.
    for (int row : {19, 21, 65})
        QCOMPARE(params[row].address, noAddress);
    QVERIFY(!params[65].name.isEmpty());
    // The serial list positions are stored plus one.
    QCOMPARE(params[61].defaultValue(), 3.0f);
    QCOMPARE(params[62].defaultValue(), 0.0f);
}

void TestVrt670Tables::imageMap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes"); // the default, as stored

    // One row per parameter: its index in params, its image address and the bytes its default
    // takes there.
    auto add = [](const char* tag, int row, int address, QByteArray bytes) {
        QTest::newRow(tag) << row << address << bytes;
    };
    add("undepended", 67, 2000, QByteArray("\x01", 1));
    add("errors indication", 70, 2001, QByteArray("\x00", 1));
    add("modbus address", 60, 2002, QByteArray("\x01", 1));
    add("baud", 61, 2003, QByteArray("\x04", 1));
    add("parity", 62, 2004, QByteArray("\x01", 1));
    add("stop bits", 63, 2005, QByteArray("\x01", 1));
    add("ref points", 18, 2006, QByteArray("\x05", 1));
    add("ref offset x10", 20, 2007, QByteArray("\x01", 1));
    add("input mode 2", 51, 2009, QByteArray("\x01", 1));
    add("input connection 1", 8, 2010, QByteArray("\x01", 1));
    add("poll frequency 2", 23, 2015, QByteArray("\x03", 1));
    add("splitting 1", 44, 2020, QByteArray("\x00", 1));
    add("output mode 2", 49, 2023, QByteArray("\x02", 1));
    add("glitch 2 bit 0", 25, 2029, QByteArray("\x00", 1));
    add("sensor R 2", 3, 2033, QByteArray("\x01", 1));
    add("threshold delay 2", 55, 2039, QByteArray("\x00", 1));
    add("interframe", 64, 2040, QByteArray("\x04\x00", 2));
    add("link break", 66, 2042, QByteArray("\xe8\x03", 2));
    add("sensor id 2", 1, 2046, QByteArray("\x01\x00", 2));
    add("t min 1", 6, 2048, QByteArray("\xce\xff", 2));
    add("t max 2", 5, 2054, QByteArray("\x96\x00", 2));
    add("r min 2", 43, 2058, QByteArray("\x05\x00", 2));
    // These two rows store the defaults checked in rowsAndFileSections: 0x008C is 140 and 0xFF74
    // is -140, both little-endian.
    add("u max 1", 36, 2068, QByteArray("\x8c\x00", 2));
    add("u min 2", 39, 2066, QByteArray("\x74\xff", 2));
    add("high threshold 2", 59, 2078, QByteArray("\x00\x00", 2));
    add("cj temp 2", 13, 2084, QByteArray("\x00\x00\x70\x41", 4));
    add("wire R 1", 16, 2088, QByteArray::fromHex("14ae073f"));
    add("filter beta 2", 35, 2108, QByteArray::fromHex("d7346f3c"));
    // The only row here stored outside 2000..2111, just below the free bytes 3578..3628.
    add("sensor type 2", 69, 3577, QByteArray("\x01", 1));
}

void TestVrt670Tables::imageMap()
{
    QFETCH(int, row);
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    const KParamDescr& p = params[row];
    QCOMPARE(int(p.address), address);
    QCOMPARE(p.width(), bytes.size());
    // The buffer starts as 0xFF, so any byte that value_to_ee leaves unwritten shows up as ff in
    // the comparison.
    QByteArray stored(p.width(), '\xff');
    QVERIFY(p.value_to_ee(p.defaultValue(), &stored));
    // Only the first byte is masked, so for a masked row such as glitch bit 0 only the stored bits
    // are compared.
    if (p.mask)
        stored[0] = char(stored[0] & p.mask);
    QCOMPARE(stored.toHex(), bytes.toHex());
}

void TestVrt670Tables::rowsStayInsideTheImage()
{
    // Rows, tables and the CRC never overlap and stay inside 2000..3630.
    const int base = 2000, size = devDescrData.imageSize;
    // One owner per image byte, -1 while free; row indexes and the tags 1000..1005 name the owners
    // in failure messages.
    QVector<int> owner(size, -1);
    // Fails on any byte that lies outside the image or already has an owner, and names both
    // owners.
    auto claim = [&](int address, int width, int who) {
        for (int a = address; a < address + width; ++a) {
            QVERIFY2(a >= base && a < base + size, qPrintable(QString("%1 at %2").arg(who).arg(a)));
            QVERIFY2(owner[a - base] == -1, qPrintable(QString("%1 and %2 at %3").arg(owner[a - base]).arg(who).arg(a)));
            owner[a - base] = who;
        }
    };
    for (int row = 0; row < paramsQnty; ++row)
        if (params[row].address != noAddress)
            claim(params[row].address, params[row].width(), row);
    claim(devDescrData.segCountAddr, 2, 1000);
    claim(devDescrData.gainAddr, 2, 1001);
    // The breakpoint, slope and intercept tables all have the same width, maxSegments times 8.
    const int table = int(devDescrData.maxSegments) * 8;
    claim(devDescrData.breakpointTableAddr, table, 1002);
    claim(devDescrData.slopeTableAddr, table, 1003);
    claim(devDescrData.interceptTableAddr, table, 1004);
    // The CRC's two bytes, the last two of the image.
    claim(3629, 2, 1005);
    // What is left is 3578..3628.
    QCOMPARE(int(owner.count(-1)), 3628 - 3578 + 1);
    for (int a = 3578; a <= 3628; ++a)
        QCOMPARE(owner[a - base], -1);
}

QTEST_MAIN(TestVrt670Tables)
#include "test_vrt_670_tables.moc"
