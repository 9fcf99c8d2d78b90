// The VRT-820's parameter table, the span it gives, the port direction
// table and the variant codes, without any page.
#include "kcfgdevice.h"
#include "kparamdescr.h"
#include "kvrt820device.h"
#include "kvrt820tables.h"
#include "scripteddialogs.h"

#include <QtTest>

// Checks the static VRT-820 tables directly against literal values: the thirteen parameter rows,
// the address span they cover, the port direction table, the table check, and the mapping between
// variant digits and model codes.
class TestVrt820Tables : public QObject
{
    Q_OBJECT

private slots:
    void parameterTable_data();
    void parameterTable();
    void span();
    void tableCheck();
    void directions_data();
    void directions();
    void mapToName_data();
    void mapToName();
    void mapFromName_data();
    void mapFromName();
};

// The expected thirteen rows in table order: section, key, absolute byte address and default
// value.
void TestVrt820Tables::parameterTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("address");
    QTest::addColumn<float>("def");
    const struct
    {
        const char* section;
        const char* key;
        int address;
        float def;
    } rows[] = {
        {"Fiber TX", "Commutation", 10, 2}, {"Fiber RX", "Commutation", 11, 1},  {"Fiber TX", "Line coding", 14, 2},
        {"Fiber RX", "Line coding", 15, 2}, {"Port 1", "Direction", 16, 2},      {"Port 2", "Direction", 17, 1},
        {"Common", "Safe state enable", 18, 0}, {"Port 1", "Safe state", 20, 0}, {"Port 2", "Safe state", 21, 0},
        {"UART", "UART proto", 33, 0},      {"UART", "UART baudrate", 34, 6},    {"UART", "UART stop bits", 36, 0},
        {"UART", "UART parity", 37, 0},
    };
    // The bound 13 matches the number of rows listed above and paramsQnty.
    for (int r = 0; r < 13; ++r)
        QTest::addRow("row %d", r) << r << QString(rows[r].section) << QString(rows[r].key) << rows[r].address
                                   << rows[r].def;
}

void TestVrt820Tables::parameterTable()
{
    QFETCH(int, row);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, address);
    QFETCH(float, def);
    QCOMPARE(paramsQnty, 13);
    const KParamDescr& p = params[row];
    // Every row is an unsigned byte with no mask, offset 0 and factor 1, so the stored byte is the
    // value itself.
    QCOMPARE(p.type, ptUByte);
    QCOMPARE(p.section, section);
    QCOMPARE(p.name, key);
    QCOMPARE(int(p.address), address);
    QCOMPARE(p.def, def);
    QCOMPARE(int(p.mask), 0);
    QCOMPARE(p.offset, 0.0f);
    QCOMPARE(p.factor, 1.0f);
}

void TestVrt820Tables::span()
{
    uint16_t first = 0;
    uint16_t size = 0;
    // The span runs from the lowest address to the highest: 10 to 37 inclusive gives 37 - 10 + 1 =
    // 28 bytes.
    KCfgDevice::configSpan(params, paramsQnty, &first, &size);
    QCOMPARE(int(first), 10);
    QCOMPARE(int(size), 28);
    QCOMPARE(int(vrt820FirstAddress), 10);
    QCOMPARE(int(vrt820SpanSize), 28);
}

void TestVrt820Tables::tableCheck()
{
    ScriptedDialogs dialogs;
    // Passes when verifyParams returns false and the scripted dialogs catch no message.
    QVERIFY(!KParamDescr::verifyParams("VRT-820"));
    QVERIFY(dialogs.messages.isEmpty());
}

// The same literal table as the rules test, so any change to port_directions shows up here.
void TestVrt820Tables::directions_data()
{
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("port1");
    QTest::addColumn<int>("port2");
    // transmitter \ receiver: Off, Port 1, Port 2, Two ports, UART
    const int table[5][5][2] = {
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}}, {{2, 0}, {0, 0}, {2, 1}, {0, 0}, {2, 0}},
        {{0, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 2}}, {{2, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}},
    };
    // All 25 pairs of transmitter and receiver commutations.
    for (int tx = 0; tx < 5; ++tx)
        for (int rx = 0; rx < 5; ++rx)
            QTest::addRow("tx %d rx %d", tx, rx) << tx << rx << table[tx][rx][0] << table[tx][rx][1];
}

void TestVrt820Tables::directions()
{
    QFETCH(int, tx);
    QFETCH(int, rx);
    QFETCH(int, port1);
    QFETCH(int, port2);
    QCOMPARE(int(port_directions[tx][rx][0]), port1);
    QCOMPARE(int(port_directions[tx][rx][1]), port2);
}

void TestVrt820Tables::mapToName_data()
{
    QTest::addColumn<int>("port1");
    QTest::addColumn<int>("port2");
    QTest::addColumn<int>("optics");
    QTest::addColumn<QString>("code");
    // The rows show the code as port 1 digit, port 2 digit, then optics + 1: for example 2, 2, 1
    // gives "222".
    QTest::newRow("receiver only, outputs") << 1 << 1 << 0 << "111";
    QTest::newRow("transmitter only, inputs") << 2 << 2 << 1 << "222";
    QTest::newRow("both, no isolation") << 0 << 0 << 2 << "003";
    QTest::newRow("port 2 inputs") << 0 << 2 << 2 << "023";
    const char* const codes[] = {"003", "023", "103", "111", "123", "222"};
    // Each variant's own triple must give its own code back.
    for (int m = 0; m < vrt820ModelQnty; ++m)
        QTest::addRow("model %s", codes[m])
            << vrt820Variants[m][0] << vrt820Variants[m][1] << vrt820Variants[m][2] << QString(codes[m]);
}

void TestVrt820Tables::mapToName()
{
    QFETCH(int, port1);
    QFETCH(int, port2);
    QFETCH(int, optics);
    QFETCH(QString, code);
    QCOMPARE(KVRT820::map_to_name(port1, port2, optics), code);
}

void TestVrt820Tables::mapFromName_data()
{
    // Each case starts from 7, 7, 7: what stays 7 was left alone.
    QTest::addColumn<QString>("code");
    // The rows show the digits taken right to left: optics, then port 2, then port 1. Each is
    // stored before the next is checked, so the first bad digit stops the rest. For example "303"
    // sets optics 2 and port 2 to 0 and leaves port 1 at 7, while "+11" reads as 11, that is 0, 1,
    // 0.
    QTest::addColumn<int>("port1");
    QTest::addColumn<int>("port2");
    QTest::addColumn<int>("optics");
    QTest::newRow("003") << "003" << 0 << 0 << 2;
    QTest::newRow("023") << "023" << 0 << 2 << 2;
    QTest::newRow("103") << "103" << 1 << 0 << 2;
    QTest::newRow("111") << "111" << 1 << 1 << 0;
    QTest::newRow("123") << "123" << 1 << 2 << 2;
    QTest::newRow("222") << "222" << 2 << 2 << 1;
    QTest::newRow("303: port 1 beyond 299") << "303" << 7 << 0 << 2;
    QTest::newRow("004: optics digit 4") << "004" << 7 << 7 << 7;
    QTest::newRow("030: optics digit 0") << "030" << 7 << 7 << 7;
    QTest::newRow("031: port 2 digit 3") << "031" << 7 << 7 << 0;
    QTest::newRow("two characters") << "11" << 7 << 7 << 7;
    QTest::newRow("four characters") << "1111" << 7 << 7 << 7;
    QTest::newRow("-12") << "-12" << 7 << 7 << 7;
    QTest::newRow("letters") << "1a1" << 7 << 7 << 7;
    QTest::newRow("empty") << "" << 7 << 7 << 7;
    QTest::newRow("+11: reads as 11") << "+11" << 0 << 1 << 0;
    QTest::newRow("999") << "999" << 7 << 7 << 7;
}

void TestVrt820Tables::mapFromName()
{
    QFETCH(QString, code);
    QFETCH(int, port1);
    QFETCH(int, port2);
    QFETCH(int, optics);
    // Starting every output at 7 shows which ones the call left untouched.
    int p1 = 7;
    int p2 = 7;
    int o = 7;
    KVRT820::map_from_name(code, p1, p2, o);
    QCOMPARE(p1, port1);
    QCOMPARE(p2, port2);
    QCOMPARE(o, optics);
}

QTEST_MAIN(TestVrt820Tables)
#include "test_vrt_820_tables.moc"
