/*
 * Checks how the ZKV pause hooks turn an interval in bytes and a baud text into a pause code and
 * back. getPauseCodeForExtracting replaces the float it is given with one that carries the code,
 * which u24_float_to_code unpacks. getPauseValueForImplanting turns such a float back into the
 * interval, so each test calls the two in that order on one variable. Further tests sweep
 * intervals 4 to 100 at eleven rates, refuse baud texts that are no rate, and send a code through
 * a written and a read device image with subnormal flushing on and off.
 */
#include "flushmode.h"
#include "kparamdescr.h"
#include "memproto.h"
#include "zkvtestmodel.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace {

// Lays out the code a float carries as four bytes, lowest first, so a row compares all 32 bits;
// every row expects the top byte to be zero.
QByteArray codeBytes(float carried)
{
    const uint32_t code = u24_float_to_code(carried);
    return QByteArray() + char(code) + char(code >> 8) + char(code >> 16) + char(code >> 24);
}

} // namespace

class TestZkvPause : public QObject
{
    Q_OBJECT
private slots:
    void codes_data();
    void codes();
    void everyIntervalOfThePagesComesBack();
    void baudTextsThatAreNoRate_data();
    void baudTextsThatAreNoRate();
    void imageCarriesTheCodeUntouched_data();
    void imageCarriesTheCodeUntouched();
};

void TestZkvPause::codes_data()
{
    QTest::addColumn<float>("interval");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QByteArray>("bytes"); // the code, least significant byte first, bits 24..31 included
    QTest::addColumn<float>("back");

    // Bytes 0 and 1 hold a tick count, lowest first, and byte 2 a signed residue: 82000100 is
    // 0x0082 = 130 ticks with residue +1, and the fe of the next row is -2.
    QTest::newRow("4 at 19200") << 4.0f << "19200" << QByteArray::fromHex("82000100") << 4.0f;
    QTest::newRow("2 at 38400, residue -2.752 cut") << 2.0f << "38400" << QByteArray::fromHex("2100fe00") << 2.0f;
    QTest::newRow("100 at 9600") << 100.0f << "9600" << QByteArray::fromHex("6e190100") << 100.0f;
    QTest::newRow("4 at 115200") << 4.0f << "115200" << QByteArray::fromHex("1600fb00") << 4.0f;
    QTest::newRow("10 at 38400") << 10.0f << "38400" << QByteArray::fromHex("a300ff00") << 10.0f;
    QTest::newRow("10 at 115200") << 10.0f << "115200" << QByteArray::fromHex("36000500") << 10.0f;
    // 4.9 bytes gives the same code as 4, so the way back yields 4: the interval is cut toward
    // zero before it is encoded.
    QTest::newRow("cut toward zero") << 4.9f << "19200" << QByteArray::fromHex("82000100") << 4.0f;
    // q = 0.5 and 1.5 exactly: halves go down.
    QTest::newRow("half of a tick, 1") << 1.0f << "1250000" << QByteArray::fromHex("00006400") << 1.0f;
    QTest::newRow("half of a tick, 3") << 3.0f << "1250000" << QByteArray::fromHex("01006400") << 3.0f;
    // 100 bytes at 1200 baud: 52083.33 ticks, still within 16 bits.
    QTest::newRow("slowest rate") << 100.0f << "1200" << QByteArray::fromHex("73cb0000") << 100.0f;
    // Read as a signed byte, 0xd6 is -42, so the residue field holds negatives at least down to
    // -42.
    QTest::newRow("fastest rate, residue -42") << 4.0f << "921600" << QByteArray::fromHex("0300d600") << 4.0f;
}

void TestZkvPause::codes()
{
    QFETCH(float, interval);
    QFETCH(QString, baud);
    QFETCH(QByteArray, bytes);
    QFETCH(float, back);
    TestZkv dev;
    // The hooks work in place: value holds the code after the first call and the interval again
    // after the second.
    float value = interval;
    QVERIFY(dev.getPauseCodeForExtracting(value, baud));
    QCOMPARE(codeBytes(value).toHex(), bytes.toHex());
    QVERIFY(dev.getPauseValueForImplanting(value, baud));
    QCOMPARE(value, back);
}

void TestZkvPause::everyIntervalOfThePagesComesBack()
{
    TestZkv dev;
    const QStringList rates = {"1200", "2400", "4800", "9600", "19200", "38400",
                               "57600", "115200", "230400", "460800", "921600"};
    for (const QString& rate : rates) {
        for (int interval = 4; interval <= 100; ++interval) {
            float value = float(interval);
            QVERIFY(dev.getPauseCodeForExtracting(value, rate));
            // Each code for 4 to 100 bytes must fit in 24 bits at every listed rate and decode to
            // exactly the interval it came from.
            QVERIFY2(u24_float_to_code(value) <= 0xFFFFFF, qPrintable(rate));
            QVERIFY(dev.getPauseValueForImplanting(value, rate));
            QVERIFY2(value == float(interval), qPrintable(QString("%1 at %2 gave %3").arg(interval).arg(rate).arg(value)));
        }
    }
}

void TestZkvPause::baudTextsThatAreNoRate_data()
{
    QTest::addColumn<QString>("baud");
    QTest::newRow("empty, an erased baud byte") << QString();
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-9600";
    QTest::newRow("no number") << "fast";
}

void TestZkvPause::baudTextsThatAreNoRate()
{
    QFETCH(QString, baud);
    TestZkv dev;
    float value = 4;
    // A failed encode leaves the interval as it was. A failed decode leaves the carried code
    // untouched, which is checked through its bits because that float is subnormal.
    QVERIFY(!dev.getPauseCodeForExtracting(value, baud));
    QCOMPARE(value, 4.0f);
    value = u24_code_to_float(0x010082);
    QVERIFY(!dev.getPauseValueForImplanting(value, baud));
    QCOMPARE(u24_float_to_code(value), 0x010082u);
}

void TestZkvPause::imageCarriesTheCodeUntouched_data()
{
    QTest::addColumn<bool>("flush");
    QTest::newRow("plain") << false;
#if defined(__SSE__)
    QTest::newRow("subnormals flushed") << true;
#endif
}

void TestZkvPause::imageCarriesTheCodeUntouched()
{
    QFETCH(bool, flush);
    // Positive residues make subnormal floats of the codes.
    FlushMode mode(flush);
    // Codes carried as subnormal floats must pass the write and the read as bits, because flushing
    // turns subnormal values into zero in float arithmetic.
    TestZkv dev;
    MemProto link;
    // Baud 9600 with interval 100 gives 6e1901, the code of the "100 at 9600" row without its zero
    // top byte.
    dev.serial()->baud_rate_combo->setCurrentIndex(dev.serial()->baud_rate_combo->findText("9600"));
    QSpinBox* spin = dev.serial()->mb_interval_spin;
    spin->selectAll();
    // selectAll first, so the typed text replaces the spin box contents instead of being appended
    // to them.
    QTest::keyClicks(spin, "100");
    QCOMPARE(spin->value(), 100);
    QCOMPARE(dev.write_cfg_to_device(&link), DevOperOk);
    QCOMPARE(link.memory.mid(TestZkv::intervalAddress, 3).toHex(), QByteArray("6e1901"));

    // And back: 4 bytes at 115200 from the image the device holds.
    link.memory[8] = char(7); // baud index 7: 115200
    // 1600fb is the code of the "4 at 115200" row, so the read must show 4 at the baud the image
    // sets.
    link.memory.replace(TestZkv::intervalAddress, 3, QByteArray::fromHex("1600fb"));
    QCOMPARE(dev.read_cfg_from_device(&link), DevOperOk);
    QCOMPARE(dev.serial()->baud_rate_combo->currentText(), QString("115200"));
    QCOMPARE(spin->value(), 4);
}

QTEST_MAIN(TestZkvPause)
#include "test_zkv_pause.moc"
