/*
 * Tests shared helpers with fixed expected values: version triples with 255 as an absent part, the
 * CRC-16 routine, the length-prefixed byte checksum, output and common texts, and the error box
 * that must pass through the dialog seam. Each test states the exact value, so any change to a
 * table or a format shows up here.
 */
#include "kcommon.h"
#include "kcrc.h"
#include "kversion.h"
#include "scripteddialogs.h"

#include <QtTest>

class TestBasics : public QObject
{
    Q_OBJECT
private slots:
    void versionValidityAndText_data();
    void versionValidityAndText();
    void versionOrdering();
    void versionAccessorsOfInvalid();
    void crc16Values();
    void kSum();
    void outputTexts();
    void commonTexts();
    void errorBoxGoesThroughSeam();
};

void TestBasics::versionValidityAndText_data()
{
    QTest::addColumn<int>("ma");
    QTest::addColumn<int>("mi");
    QTest::addColumn<int>("pa");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    // All zeros and all 255 are the two invalid triples and print as "NA"; any other triple is
    // valid.
    QTest::newRow("zero") << 0 << 0 << 0 << false << "NA";
    QTest::newRow("all ff") << 255 << 255 << 255 << false << "NA";
    QTest::newRow("0.0.1") << 0 << 0 << 1 << true << "0.0.1";
    QTest::newRow("1.4.5") << 1 << 4 << 5 << true << "1.4.5";
    // A part equal to 255 is left out of the text together with its dot, except a major of 255,
    // which leaves the leading dot: 255.2.3 prints ".2.3".
    QTest::newRow("minor ff") << 1 << 255 << 3 << true << "1.3";
    QTest::newRow("patch ff") << 2 << 0 << 255 << true << "2.0";
    QTest::newRow("major ff") << 255 << 2 << 3 << true << ".2.3";
}

void TestBasics::versionValidityAndText()
{
    QFETCH(int, ma);
    QFETCH(int, mi);
    QFETCH(int, pa);
    version v(ma, mi, pa);
    QTEST(v.is_valid(), "valid");
    QTEST(v.toQString(), "text");
    QVERIFY(!version().is_valid());
}

void TestBasics::versionOrdering()
{
    // Parts are compared as numbers from major down, so minor 10 beats minor 9 whatever the patch.
    QVERIFY(version(1, 10, 0).is_newer_than(version(1, 9, 255)));
    QVERIFY(version(1, 9, 255).is_older_than(version(1, 10, 0)));
    QVERIFY(version(2, 0, 0).is_newer_than(version(1, 255, 255)));
    const version a(3, 1, 4), b(3, 1, 4);
    QVERIFY(a.is_equal(b));
    QVERIFY(!a.is_older_than(b));
    QVERIFY(!a.is_newer_than(b));
    // validity is not considered
    QVERIFY(version(255, 255, 255).is_newer_than(version(1, 0, 0)));
}

// An invalid version reports every part as 0, but set_major makes it valid again, so the untouched
// 255 parts become visible: 7.255.255 reports minor 255.
void TestBasics::versionAccessorsOfInvalid()
{
    version v(255, 255, 255);
    QCOMPARE(int(v.major()), 0);
    QCOMPARE(int(v.minor()), 0);
    QCOMPARE(int(v.patch()), 0);
    v.set_major(7);
    QCOMPARE(int(v.major()), 7);
    QCOMPARE(int(v.minor()), 255);
}

void TestBasics::crc16Values()
{
    const QByteArray check("123456789");
    // 0x4B37 is the standard CRC-16/MODBUS check value for "123456789" with start 0xFFFF and
    // reflected polynomial 0xA001.
    QCOMPARE(crc16(check.constData(), check.size(), 0xFFFF, 0xA001), uint16_t(0x4B37));
    // With zero length the start value comes back unchanged.
    QCOMPARE(crc16(check.constData(), 0, 0x1234, 0xA001), uint16_t(0x1234));
    // A Modbus request "read holding registers 0..1 of slave 1" ends in 0x84 0x0A.
    const char frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    // The value 0x0A84 appears in the frame low byte first, as 0x84 then 0x0A.
    QCOMPARE(crc16(frame, 6, 0xFFFF, 0xA001), uint16_t(0x0A84));
}

void TestBasics::kSum()
{
    // The expected sum is that of every byte but the last: 5 + 1 + 2 + 3 = 11; appendKSum stores
    // it in the last byte, after which verifyKSum passes.
    uint8_t frame[5] = {5, 1, 2, 3, 0};
    QCOMPARE(int(calcKSum(frame)), 11);
    QVERIFY(!verifyKSum(frame));
    appendKSum(frame);
    QCOMPARE(int(frame[4]), 11);
    QVERIFY(verifyKSum(frame));
    // A one-byte frame has no room for a checksum, so the sum is 0 and verification fails.
    uint8_t tooShort[1] = {1};
    QCOMPARE(int(calcKSum(tooShort)), 0);
    QVERIFY(!verifyKSum(tooShort));
    uint8_t wrap[4] = {4, 0xFF, 0xFF, 0};
    // The sum is kept in one byte: 4 + 255 + 255 = 514, which wraps to 2.
    QCOMPARE(int(calcKSum(wrap)), (4 + 0xFF + 0xFF) & 0xFF);
}

void TestBasics::outputTexts()
{
    QCOMPARE(outputDescr[1].text(), QString("4..20 mA"));
    QCOMPARE(outputDescr[3].text(), QString("1..5 V"));
    QCOMPARE(outputDescr[8].text(), QString("20..4 mA"));
    QCOMPARE(outputDescr[6].text(), QString("VRT-930"));
    QCOMPARE(outputDescr[7].text(), QString("VRT-930 eco."));
    // absRange is the span without sign, so the falling 20..4 mA range gives 16.
    QCOMPARE(outputDescr[8].absRange(), 16.0);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(int(outputDescr[i].id), i);
    QCOMPARE(getOutputTypeName(ot0_10V), QString("0..10 V"));
    QCOMPARE(getOutputTypeName(otOff), QString());
    // Type 9 lies past the table, and otOff has no name, so both give an empty string.
    QCOMPARE(getOutputTypeName(EOutputType(9)), QString());
    const KOutputDescr off{otOff, 0, 0, ""};
    QCOMPARE(off.text(), QString("Off"));
    const KOutputDescr other{EOutputType(200), 0, 0, ""};
    QCOMPARE(other.text(), QString());
    // Range ends print in their shortest form, and the unit text is "V" even though the last field
    // holds "U".
    const KOutputDescr fraction{ot0_5V, 0.25, 4.5, "U"};
    QCOMPARE(fraction.text(), QString("0.25..4.5 V"));
}

void TestBasics::commonTexts()
{
    QCOMPARE(getCT(ctFamily), QString("VRT"));
    QCOMPARE(getCT(ctOff), QString("Off"));
    QVERIFY(getCT(ct271Description).startsWith("Universal barriers VRT-271-XX1"));
    QVERIFY(getCT(ct670Description).startsWith("Universal measuring transducers VRT-670-XXX"));
    QCOMPARE(getCT(ECommonText(99)), QString());
    QCOMPARE(getResConnName(rc2Wire), QString("2 wire"));
    QCOMPARE(getResConnName(rc4Wire), QString("4 wire"));
    // Values outside the two named enumerators are still named from their number.
    QCOMPARE(getResConnName(EResistanceConn(3)), QString("3 wire"));
    QCOMPARE(getInputSigName(2), QString("T"));
    QCOMPARE(getInputSigName(3), QString("U"));
    QCOMPARE(getInputSigName(4), QString("R"));
    QCOMPARE(getInputSigName(0), QString());
    QCOMPARE(getInputMeasName(1), QString("°C"));
    QCOMPARE(getInputMeasName(3), QString("mV"));
    QCOMPARE(getInputMeasName(4), QString("Ohm"));
    QCOMPARE(getInputMeasName(5), QString());
    const uint32_t expected[11] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(stdBaudRate[i], expected[i]);
}

// ScriptedDialogs records the box instead of showing it; showErrorMsg adds "!" to the text and
// uses the critical icon with an Ok button.
void TestBasics::errorBoxGoesThroughSeam()
{
    ScriptedDialogs dialogs;
    showErrorMsg("Write device failed", "Error");
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(dialogs.messages[0].title, QString("Error"));
    QCOMPARE(dialogs.messages[0].text, QString("Write device failed!"));
    QCOMPARE(dialogs.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(TestBasics)
#include "test_core_texts.moc"
