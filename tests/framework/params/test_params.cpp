/*
 * Tests KParamDescr rows and the functions around them. It covers the row's width, section and
 * scaled default, and value_to_ee and value_from_ee, which scale a value by (value + offset) *
 * factor and code it into or out of a byte slice by the row's kind and mask. It also covers the
 * bare coders under them, and the editor helpers that read a number from a widget or set a widget
 * from a number. When a widget cannot show the number exactly it is marked with outOfRangeStyle.
 * Other helpers show a compared value beside an editor. The coder tests are data-driven, with
 * slices written in hex.
 */
#include "flushmode.h"
#include "kbitwidget.h"
#include "kfixablecombobox.h"
#include "kparamdescr.h"
#include "kunheld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

// The coders and editor functions need no table; this binary has none.

Q_DECLARE_METATYPE(EParType)

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

float code(uint32_t c)
{
    return u24_code_to_float(c);
}

// Compares through u24_float_to_code rather than by ==, so u24 rows are matched by their codes.
bool sameBits(float a, float b)
{
    return u24_float_to_code(a) == u24_float_to_code(b);
}

QStringList items(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QString("item %1").arg(i);
    return list;
}

} // namespace

class TestParams : public QObject
{
    Q_OBJECT
private slots:
    void rowBasics();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void u24CodesRoundTrip_data();
    void u24CodesRoundTrip();
    void coderFamilyDirect();
    void extractValue();
    void extractText();
    void implantCombo_data();
    void implantCombo();
    void implantSpinBoxes();
    void implantBitsAndButtons();
    void implantSignalBlocking();
    void implantUnsupportedAndNaN();
    void implantCompare();
};

void TestParams::rowBasics()
{
    // Arguments run type, address, default, section, name, mask, offset, factor. The default is
    // stored raw, so defaultValue() divides by the factor and subtracts the offset: 500 / 1000 - 0
    // = 0.5.
    const KParamDescr plain(ptUInt, 12, 500, "I/O", "Out1 CC timeout", 0, 0, 1000);
    QCOMPARE(plain.section, QString("I/O"));
    // width() is the kind's byte count: 2 for uint here, 4 for float and 3 for u24 below.
    QCOMPARE(plain.width(), 2);
    QCOMPARE(plain.fullSectionName(true), QString("[I/O]"));
    QCOMPARE(plain.fullSectionName(false), QString("[ I/O ]"));
    QCOMPARE(plain.defaultValue(), 0.5f);

    // The form taking a channel number builds the section name from it instead of taking section
    // text.
    const KParamDescr channel(ptFloat, 0xFFFF, 2, 2, "Sensor R", 0, -1, -1);
    QCOMPARE(channel.section, QString("Channel 2"));
    QCOMPARE(channel.fullSectionName(true), QString("[Channel 2]"));
    QCOMPARE(channel.width(), 4);
    QCOMPARE(channel.defaultValue(), -1.0f); // 2 / -1 - (-1)
    QCOMPARE(KParamDescr(ptU24, 0, 0, 1, "x", 0, 0, 1).width(), 3);
}

void TestParams::encode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mask");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("after");

    // bool: erased byte counts as 0 under a mask, other bits are kept
    QTest::newRow("bool mask on erased") << 0x101 << 0x04 << 0.f << 1.f << 1.f << hex("ff") << true << hex("04");
    QTest::newRow("bool mask off keeps") << 0x101 << 0x04 << 0.f << 1.f << 0.f << hex("11") << true << hex("11");
    QTest::newRow("bool mask off clears") << 0x101 << 0x10 << 0.f << 1.f << 0.f << hex("11") << true << hex("01");
    QTest::newRow("bool mask off erased") << 0x101 << 0x10 << 0.f << 1.f << 0.f << hex("ff") << true << hex("00");
    QTest::newRow("bool negative is true") << 0x101 << 0 << 0.f << 1.f << -3.f << hex("00") << true << hex("01");
    QTest::newRow("bool 0.49 is false") << 0x101 << 0 << 0.f << 1.f << 0.49f << hex("ff") << true << hex("00");
    QTest::newRow("bool 0.5 is true") << 0x101 << 0 << 0.f << 1.f << 0.5f << hex("00") << true << hex("01");
    QTest::newRow("bool empty slice") << 0x101 << 0x02 << 0.f << 1.f << 1.f << QByteArray() << true << hex("02");
    // Offset -1 and factor -1 invert a flag: (1 + -1) * -1 = 0 and (0 + -1) * -1 = 1.
    QTest::newRow("inverted flag 1") << 0x101 << 0 << -1.f << -1.f << 1.f << hex("01") << true << hex("00");
    QTest::newRow("inverted flag 0") << 0x101 << 0 << -1.f << -1.f << 0.f << hex("00") << true << hex("01");

    // byte: two's complement, truncated toward zero
    QTest::newRow("byte -128") << 0x201 << 0 << 0.f << 1.f << -128.f << hex("00") << true << hex("80");
    QTest::newRow("byte -1.7") << 0x201 << 0 << 0.f << 1.f << -1.7f << hex("00") << true << hex("ff");
    QTest::newRow("byte 127") << 0x201 << 0 << 0.f << 1.f << 127.f << hex("00") << true << hex("7f");
    QTest::newRow("byte 127.5 fails") << 0x201 << 0 << 0.f << 1.f << 127.5f << hex("aa") << false << hex("aa");
    QTest::newRow("byte -128.5 fails") << 0x201 << 0 << 0.f << 1.f << -128.5f << hex("aa") << false << hex("aa");

    // ubyte: range, truncation, masked read-modify-write
    QTest::newRow("ubyte 254.9") << 0x301 << 0 << 0.f << 1.f << 254.9f << hex("00") << true << hex("fe");
    QTest::newRow("ubyte 255") << 0x301 << 0 << 0.f << 1.f << 255.f << hex("00") << true << hex("ff");
    QTest::newRow("ubyte 255.5 fails") << 0x301 << 0 << 0.f << 1.f << 255.5f << hex("12") << false << hex("12");
    QTest::newRow("ubyte -0.5 fails") << 0x301 << 0 << 0.f << 1.f << -0.5f << hex("12") << false << hex("12");
    // A mask sets only its bits after shifting the value up to the mask's lowest bit: 1 into 0x30
    // on 3f gives (3f & ~30) | 10 = 1f. Here 7 shifts to 70 and keeps only 30. The range checked
    // is still the byte's 0-255, so 256 fails.
    QTest::newRow("ubyte mask keeps others") << 0x301 << 0x30 << 0.f << 1.f << 1.f << hex("3f") << true << hex("1f");
    QTest::newRow("ubyte mask erased") << 0x301 << 0x30 << 0.f << 1.f << 2.f << hex("ff") << true << hex("20");
    QTest::newRow("ubyte mask drops high") << 0x301 << 0x30 << 0.f << 1.f << 7.f << hex("ff") << true << hex("30");
    QTest::newRow("ubyte mask out of range") << 0x301 << 0x30 << 0.f << 1.f << 256.f << hex("3f") << false << hex("3f");
    QTest::newRow("ubyte offset") << 0x301 << 0 << 1.f << 1.f << 0.f << hex("00") << true << hex("01");
    // The factor scales before coding: 2.5 * 10 = 25 = 0x19.
    QTest::newRow("ubyte factor 10") << 0x301 << 0 << 0.f << 10.f << 2.5f << hex("00") << true << hex("19");

    // int / uint: little-endian
    QTest::newRow("int -2") << 0x402 << 0 << 0.f << 1.f << -2.f << hex("0000") << true << hex("feff");
    QTest::newRow("int -2.7") << 0x402 << 0 << 0.f << 1.f << -2.7f << hex("0000") << true << hex("feff");
    QTest::newRow("int -32768") << 0x402 << 0 << 0.f << 1.f << -32768.f << hex("0000") << true << hex("0080");
    QTest::newRow("int 32767") << 0x402 << 0 << 0.f << 1.f << 32767.f << hex("0000") << true << hex("ff7f");
    QTest::newRow("int 32768 fails") << 0x402 << 0 << 0.f << 1.f << 32768.f << hex("1234") << false << hex("1234");
    QTest::newRow("int -32769 fails") << 0x402 << 0 << 0.f << 1.f << -32769.f << hex("1234") << false << hex("1234");
    QTest::newRow("uint 65535") << 0x502 << 0 << 0.f << 1.f << 65535.f << hex("0000") << true << hex("ffff");
    QTest::newRow("uint 0x1234") << 0x502 << 0 << 0.f << 1.f << 4660.f << hex("0000") << true << hex("3412");
    QTest::newRow("uint 65536 fails") << 0x502 << 0 << 0.f << 1.f << 65536.f << hex("1234") << false << hex("1234");
    QTest::newRow("uint -1 fails") << 0x502 << 0 << 0.f << 1.f << -1.f << hex("1234") << false << hex("1234");
    // 0.5 * 1000 = 500 = 0x01f4, stored as f4 01.
    QTest::newRow("uint factor 1000") << 0x502 << 0 << 0.f << 1000.f << 0.5f << hex("0000") << true << hex("f401");

    // float: IEEE single, little-endian
    QTest::newRow("float 1.0") << 0x604 << 0 << 0.f << 1.f << 1.f << hex("00000000") << true << hex("0000803f");
    // An empty slice is grown to the kind's four bytes; -2.5 has the pattern 0xc0200000.
    QTest::newRow("float -2.5") << 0x604 << 0 << 0.f << 1.f << -2.5f << QByteArray() << true << hex("000020c0");

    // u24: the float's bit pattern
    QTest::newRow("u24 0x000102") << 0x703 << 0 << 0.f << 1.f << code(0x000102) << hex("000000") << true << hex("020100");
    QTest::newRow("u24 1") << 0x703 << 0 << 0.f << 1.f << code(1) << hex("000000") << true << hex("010000");
    QTest::newRow("u24 0xffffff") << 0x703 << 0 << 0.f << 1.f << code(0xFFFFFF) << hex("000000") << true << hex("ffffff");
    QTest::newRow("u24 4.0 fails") << 0x703 << 0 << 0.f << 1.f << 4.f << hex("abcdef") << false << hex("abcdef");

    // not a number never fits an integer kind
    QTest::newRow("ubyte nan fails") << 0x301 << 0 << 0.f << 1.f << float(NAN) << hex("12") << false << hex("12");
    QTest::newRow("int nan fails") << 0x402 << 0 << 0.f << 1.f << float(NAN) << hex("1234") << false << hex("1234");

    // A type value that no kind uses fails and leaves the slice alone.
    QTest::newRow("unknown type") << 0x801 << 0 << 0.f << 1.f << 1.f << hex("12") << false << hex("12");
}

void TestParams::encode()
{
    QFETCH(int, type);
    QFETCH(int, mask);
    QFETCH(float, offset);
    QFETCH(float, factor);
    QFETCH(float, value);
    QFETCH(QByteArray, before);
    QFETCH(bool, ok);
    QFETCH(QByteArray, after);
    const KParamDescr row(static_cast<EParType>(type), 10, 0, "S", "k", static_cast<uint8_t>(mask), offset, factor);
    // bytes starts as the row's before slice so a failing call can be checked to leave it
    // unchanged; comparing hex prints readable bytes on a mismatch.
    QByteArray bytes = before;
    QCOMPARE(row.value_to_ee(value, &bytes), ok);
    QCOMPARE(bytes.toHex(), after.toHex());
}

void TestParams::decode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mask");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");

    QTest::newRow("bool any bit") << 0x101 << 0 << 0.f << 1.f << hex("80") << true << 1.f;
    QTest::newRow("bool zero") << 0x101 << 0 << 0.f << 1.f << hex("00") << true << 0.f;
    // A masked bool is 1 only if its bit is set, so fb under 0x04 reads 0. A masked ubyte reads
    // its bits shifted down: ef under 0x30 is 0x20 >> 4 = 2.
    QTest::newRow("bool mask set") << 0x101 << 0x04 << 0.f << 1.f << hex("04") << true << 1.f;
    QTest::newRow("bool mask clear") << 0x101 << 0x04 << 0.f << 1.f << hex("fb") << true << 0.f;
    QTest::newRow("inverted flag") << 0x101 << 0 << -1.f << -1.f << hex("00") << true << 1.f;
    QTest::newRow("byte -128") << 0x201 << 0 << 0.f << 1.f << hex("80") << true << -128.f;
    QTest::newRow("ubyte 200") << 0x301 << 0 << 0.f << 1.f << hex("c8") << true << 200.f;
    QTest::newRow("ubyte mask") << 0x301 << 0x30 << 0.f << 1.f << hex("ef") << true << 2.f;
    // Decoding undoes the scaling as raw / factor - offset: 25 / 10 = 2.5, and 2 / 1 - 1 = 1.
    QTest::newRow("ubyte factor 10") << 0x301 << 0 << 0.f << 10.f << hex("19") << true << 2.5f;
    QTest::newRow("ubyte offset 1") << 0x301 << 0 << 1.f << 1.f << hex("02") << true << 1.f;
    QTest::newRow("int -2") << 0x402 << 0 << 0.f << 1.f << hex("feff") << true << -2.f;
    QTest::newRow("int -32768") << 0x402 << 0 << 0.f << 1.f << hex("0080") << true << -32768.f;
    QTest::newRow("uint 65535") << 0x502 << 0 << 0.f << 1.f << hex("ffff") << true << 65535.f;
    QTest::newRow("uint factor 1000") << 0x502 << 0 << 0.f << 1000.f << hex("f401") << true << 0.5f;
    QTest::newRow("float 1.0") << 0x604 << 0 << 0.f << 1.f << hex("0000803f") << true << 1.f;
    QTest::newRow("u24 0x000102") << 0x703 << 0 << 0.f << 1.f << hex("020100") << true << code(0x102);
    QTest::newRow("u24 0xffffff") << 0x703 << 0 << 0.f << 1.f << hex("ffffff") << true << code(0xFFFFFF);

    // a slice of the wrong length leaves the value alone
    QTest::newRow("bool too long") << 0x101 << 0 << 0.f << 1.f << hex("0101") << false << 0.f;
    QTest::newRow("ubyte empty") << 0x301 << 0 << 0.f << 1.f << QByteArray() << false << 0.f;
    QTest::newRow("int short") << 0x402 << 0 << 0.f << 1.f << hex("01") << false << 0.f;
    QTest::newRow("uint long") << 0x502 << 0 << 0.f << 1.f << hex("010203") << false << 0.f;
    QTest::newRow("float short") << 0x604 << 0 << 0.f << 1.f << hex("000080") << false << 0.f;
    QTest::newRow("u24 long") << 0x703 << 0 << 0.f << 1.f << hex("01020304") << false << 0.f;
    QTest::newRow("unknown type") << 0x801 << 0 << 0.f << 1.f << hex("01") << false << 0.f;
}

void TestParams::decode()
{
    QFETCH(int, type);
    QFETCH(int, mask);
    QFETCH(float, offset);
    QFETCH(float, factor);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(float, value);
    const KParamDescr row(static_cast<EParType>(type), 10, 0, "S", "k", static_cast<uint8_t>(mask), offset, factor);
    // A sentinel the failing rows must leave untouched.
    const float untouched = 12345.f;
    float got = untouched;
    QCOMPARE(row.value_from_ee(bytes, &got), ok);
    if (ok)
        QVERIFY2(sameBits(got, value), qPrintable(QString("got %1, expected %2").arg(got).arg(value)));
    else
        QVERIFY(sameBits(got, untouched));
}

void TestParams::u24CodesRoundTrip_data()
{
    QTest::addColumn<uint>("c");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("flush");
    for (bool flush : {false, true}) {
        const char* mode = flush ? ", flush to zero" : "";
        // Codes 1 to 0x7fffff are subnormal floats. Each code is checked with and without the mode
        // the rows call flush to zero, and must come back unchanged after coding and decoding.
        QTest::addRow("0%s", mode) << 0u << hex("000000") << flush;
        QTest::addRow("1 (smallest subnormal)%s", mode) << 1u << hex("010000") << flush;
        QTest::addRow("0x7fffff (largest subnormal)%s", mode) << 0x7FFFFFu << hex("ffff7f") << flush;
        QTest::addRow("0x800000 (smallest normal)%s", mode) << 0x800000u << hex("000080") << flush;
        QTest::addRow("0xffffff%s", mode) << 0xFFFFFFu << hex("ffffff") << flush;
    }
}

// Codes travel unchanged through the row arithmetic both ways.
void TestParams::u24CodesRoundTrip()
{
    QFETCH(uint, c);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, flush);
    FlushMode mode(flush);
    const KParamDescr row(ptU24, 31, 4, "Serial", "Interframe interval", 0, 0, 1);
    // The slice starts as aa bytes, so every byte of the result must come from the code.
    QByteArray image(3, '\xAA');
    QVERIFY(row.value_to_ee(code(c), &image));
    QCOMPARE(image.toHex(), bytes.toHex());
    float back = 0;
    QVERIFY(row.value_from_ee(image, &back));
    QCOMPARE(u24_float_to_code(back), c);
}

void TestParams::coderFamilyDirect()
{
    // encoders given raw numbers, without a row
    QByteArray b("\x3f", 1);
    // A masked ubyte coder works as a masked row does: 1 into 3f gives 1f. Read back under the
    // mask it is 1; without the mask it is the whole byte, 0x1f = 31.
    QVERIFY(ubyte_to_ee(1, &b, 0x30));
    QCOMPARE(b.toHex(), QByteArray("1f"));
    float raw = -1;
    QVERIFY(ubyte_from_ee(b, &raw, 0x30));
    QCOMPARE(raw, 1.f);
    QVERIFY(ubyte_from_ee(b, &raw));
    QCOMPARE(raw, 31.f);

    QByteArray f;
    // -0.0 keeps its sign bit, so the bytes are 00 00 00 80; the pattern 0x7fc00000 decodes to NaN
    // without failing.
    QVERIFY(float_to_ee(-0.0f, &f));
    QCOMPARE(f.toHex(), QByteArray("00000080"));
    QVERIFY(float_from_ee(hex("0000c07f"), &raw));
    QVERIFY(std::isnan(raw));
    raw = 5;
    // A two-byte slice is not a byte, so the call fails and raw keeps 5.
    QVERIFY(!byte_from_ee(hex("0102"), &raw));
    QCOMPARE(raw, 5.f);
    QVERIFY(byte_from_ee(hex("fe"), &raw));
    QCOMPARE(raw, -2.f);

    // bool coder always succeeds; without a mask the byte becomes 0 or 1
    QByteArray flag = hex("ff");
    // 0.2 is false, so the unmasked ff becomes 00; under mask 0x01 the byte 02 reads 0.
    QVERIFY(bool_to_ee(0.2f, &flag));
    QCOMPARE(flag.toHex(), QByteArray("00"));
    QVERIFY(bool_from_ee(hex("02"), &raw, 0x01));
    QCOMPARE(raw, 0.f);

    // a too wide array is cut to the kind's width
    QByteArray wide = hex("aabbccdd");
    QVERIFY(int_to_ee(1, &wide));
    QCOMPARE(wide.toHex(), QByteArray("0100"));
}

void TestParams::extractValue()
{
    float v = -1;
    QComboBox combo;
    combo.addItems(items(3));
    combo.setCurrentIndex(2);
    // A list gives its current index, not its text.
    QVERIFY(extract_value(&combo, &v));
    QCOMPARE(v, 2.f);

    QSpinBox spin;
    spin.setRange(-100, 100);
    spin.setValue(-42);
    QVERIFY(extract_value(&spin, &v));
    QCOMPARE(v, -42.f);

    QDoubleSpinBox dspin;
    dspin.setDecimals(3);
    dspin.setValue(0.1);
    QVERIFY(extract_value(&dspin, &v));
    QCOMPARE(v, 0.1f);

    KFixableComboBox fixable;
    fixable.addItems(items(4));
    fixable.setCurrentIndex(3);
    QVERIFY(extract_value(&fixable, &v));
    QCOMPARE(v, 3.f);

    KBitWidget bits(10, false, QString());
    bits.setBit(0);
    bits.setBit(3);
    bits.setBit(9);
    // A bit widget gives the sum of its set bits: bits 0, 3 and 9 make 1 + 8 + 512 = 521.
    QVERIFY(extract_value(&bits, &v));
    QCOMPARE(v, 1.f + 8.f + 512.f);

    QCheckBox check;
    QVERIFY(extract_value(&check, &v));
    QCOMPARE(v, 0.f);
    check.setChecked(true);
    QVERIFY(extract_value(&check, &v));
    QCOMPARE(v, 1.f);

    QLineEdit edit;
    v = 7;
    // An editor kind it does not handle fails and leaves v as it was.
    QVERIFY(!extract_value(&edit, &v));
    QCOMPARE(v, 7.f);
}

void TestParams::extractText()
{
    QString text = "old";
    QComboBox combo;
    combo.addItems({"No parity", "Odd"});
    combo.setCurrentIndex(1);
    QVERIFY(extract_text(&combo, &text));
    QCOMPARE(text, QString("Odd"));
    QSpinBox spin;
    spin.setRange(4, 100);
    spin.setSuffix(" bytes");
    spin.setValue(12);
    // A spin box gives its number without the suffix; a double box gives its number in the current
    // locale with its decimals.
    QVERIFY(extract_text(&spin, &text));
    QCOMPARE(text, QString("12"));
    QDoubleSpinBox dspin;
    dspin.setDecimals(2);
    dspin.setValue(1.5);
    QVERIFY(extract_text(&dspin, &text));
    QCOMPARE(text, QLocale().toString(1.5, 'f', 2));
    QCheckBox check;
    // Unlike extract_value, a failing call clears the text.
    QVERIFY(!extract_text(&check, &text));
    QVERIFY(text.isEmpty());
}

void TestParams::implantCombo_data()
{
    QTest::addColumn<bool>("fixable");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<int>("index");
    for (bool fixable : {false, true}) {
        const char* kind = fixable ? "fixable" : "combo";
        QTest::addRow("%s 3 of 4", kind) << fixable << 3.f << false << 3;
        // No item is 2.9: the box shows no item, marked, never item 2 of
        // its whole part.
        QTest::addRow("%s 2.9 is no item", kind) << fixable << 2.9f << true << -1;
        // Values beyond the last item and negative values also leave no item selected and mark the
        // box.
        QTest::addRow("%s 4 of 4", kind) << fixable << 4.f << true << -1;
        QTest::addRow("%s -1", kind) << fixable << -1.f << true << -1;
        QTest::addRow("%s -0.5", kind) << fixable << -0.5f << true << -1;
        QTest::addRow("%s huge", kind) << fixable << 1e20f << true << -1;
    }
}

void TestParams::implantCombo()
{
    QFETCH(bool, fixable);
    QFETCH(float, value);
    QFETCH(bool, marked);
    QFETCH(int, index);
    QComboBox combo;
    KFixableComboBox fix;
    combo.addItems(items(4));
    fix.addItems(items(4));
    // Both boxes start at item 1, so index -1 shows the call moved away from it rather than
    // keeping it.
    combo.setCurrentIndex(1);
    fix.setCurrentIndex(1);
    QWidget* editor = fixable ? static_cast<QWidget*>(&fix) : &combo;
    QVERIFY(implant_value(editor, value, false));
    // The mark is this exact style text; a value the box shows leaves the style empty.
    QCOMPARE(editor->styleSheet(), QString(marked ? "background-color: hsv(0, 140, 255); color: black;" : ""));
    QCOMPARE(fixable ? fix.currentIndex() : combo.currentIndex(), index);
}

void TestParams::implantSpinBoxes()
{
    QSpinBox spin;
    spin.setRange(4, 100);
    // A fraction no whole-number box shows: truncated, marked.
    QVERIFY(implant_value(&spin, 55.8f, false));
    QCOMPARE(spin.value(), 55);
    QCOMPARE(spin.styleSheet(), QString(outOfRangeStyle));
    QVERIFY(kunheld::isMarked(&spin));
    // A value the box holds clears the mark a load left.
    QVERIFY(implant_value(&spin, 100.f, false));
    QVERIFY(spin.styleSheet().isEmpty());
    QVERIFY(!kunheld::isMarked(&spin));
    // Out of range a box is clamped and marked: 100.5 shows 100, and 3 on a 4 to 100 box shows 4.
    QVERIFY(implant_value(&spin, 100.5f, false));
    QCOMPARE(spin.styleSheet(), QString(outOfRangeStyle));
    QCOMPARE(spin.value(), 100);
    QVERIFY(implant_value(&spin, 10.f, false));
    QVERIFY(spin.styleSheet().isEmpty());
    QCOMPARE(spin.value(), 10);

    QSpinBox low;
    low.setRange(4, 100);
    QVERIFY(implant_value(&low, 3.f, false));
    QCOMPARE(low.styleSheet(), QString(outOfRangeStyle));
    QCOMPARE(low.value(), 4);

    QDoubleSpinBox dspin;
    dspin.setDecimals(1);
    dspin.setRange(-1.5, 2.5);
    QVERIFY(implant_value(&dspin, -1.5f, false));
    QVERIFY(dspin.styleSheet().isEmpty());
    QCOMPARE(dspin.value(), -1.5);
    // Finer than the box's one decimal: it shows another number.
    QVERIFY(implant_value(&dspin, 2.25f, false));
    QCOMPARE(dspin.styleSheet(), QString(outOfRangeStyle));
    QVERIFY(implant_value(&dspin, 0.3f, false)); // 0.30000001: the box's 0.3
    QVERIFY(dspin.styleSheet().isEmpty());
    // 2.6 is above the 2.5 maximum, so the box shows 2.5, marked.
    QVERIFY(implant_value(&dspin, 2.6f, false));
    QCOMPARE(dspin.styleSheet(), QString(outOfRangeStyle));
    QCOMPARE(dspin.value(), 2.5);

    // A style the page set for its own reasons is not the mark's to clear.
    QSpinBox red;
    red.setRange(0, 10);
    red.setStyleSheet("color: red");
    QVERIFY(implant_value(&red, 5.f, false));
    QCOMPARE(red.styleSheet(), QString("color: red"));
}

void TestParams::implantBitsAndButtons()
{
    KBitWidget bits(6, true, QString());
    // 37 is 100101 in binary, so bits 0, 2 and 5 are set, bit 0 being the lowest.
    QVERIFY(implant_value(&bits, 37.f, false)); // 100101
    QVector<bool> expect{true, false, true, false, false, true};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(bits.testBit(i), expect[i]);
    QVERIFY(bits.styleSheet().isEmpty());
    QVERIFY(implant_value(&bits, 64.f, false)); // beyond the widget: all clear
    QCOMPARE(bits.count(true), 0);
    QVERIFY(implant_value(&bits, -1.f, false)); // all bits of the pattern
    QCOMPARE(bits.count(true), 6);

    QCheckBox check;
    // A check box is checked only above 0.5, unlike the bool coder, which stores 0.5 as true.
    QVERIFY(implant_value(&check, 0.51f, false));
    QVERIFY(check.isChecked());
    QVERIFY(implant_value(&check, 0.5f, false));
    QVERIFY(!check.isChecked());
    QVERIFY(implant_value(&check, 7.f, false));
    QVERIFY(check.isChecked());
}

void TestParams::implantSignalBlocking()
{
    QComboBox combo;
    combo.addItems(items(3));
    QSignalSpy spy(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));

    // Without blocking, the index change emits once. With blocking it emits nothing, yet the index
    // still moves, and signalsBlocked() is false again afterwards.
    QVERIFY(implant_value(&combo, 1.f, false));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!combo.signalsBlocked());

    QVERIFY(implant_value(&combo, 2.f, true));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(combo.currentIndex(), 2);
    QVERIFY(!combo.signalsBlocked());

    // a caller's blocking survives either way
    combo.blockSignals(true);
    // The helper restores the blocking state it found rather than clearing it.
    QVERIFY(implant_value(&combo, 0.f, false));
    QVERIFY(combo.signalsBlocked());
    QVERIFY(implant_value(&combo, 1.f, true));
    QVERIFY(combo.signalsBlocked());
    QCOMPARE(spy.count(), 1);
    combo.blockSignals(false);

    QCheckBox check;
    QSignalSpy toggled(&check, &QCheckBox::toggled);
    // The same holds for a check box and a spin box.
    QVERIFY(implant_value(&check, 1.f, true));
    QCOMPARE(toggled.count(), 0);
    QVERIFY(implant_value(&check, 0.f, false));
    QCOMPARE(toggled.count(), 1);

    QSpinBox spin;
    QSignalSpy changed(&spin, QOverload<int>::of(&QSpinBox::valueChanged));
    QVERIFY(implant_value(&spin, 5.f, false));
    QCOMPARE(changed.count(), 1);
}

void TestParams::implantUnsupportedAndNaN()
{
    QLineEdit edit;
    // A line edit or a null editor is refused and gets no mark.
    QVERIFY(!implant_value(&edit, 1.f, false));
    QVERIFY(!implant_value(nullptr, 1.f, false));
    QVERIFY(edit.styleSheet().isEmpty());

    // not a number: the editor is marked; a list shows no item (none the
    // page showed before), a box keeps its value
    QComboBox combo;
    combo.addItems(items(3));
    combo.setCurrentIndex(2);
    // NaN returns false yet still acts on the editor, as the checks below show.
    QVERIFY(!implant_value(&combo, float(NAN), false));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.styleSheet(), QString(outOfRangeStyle));
    QSpinBox spin;
    spin.setValue(7);
    QVERIFY(!implant_value(&spin, float(NAN), false));
    QCOMPARE(spin.value(), 7);
    QCOMPARE(spin.styleSheet(), QString(outOfRangeStyle));
}

void TestParams::implantCompare()
{
    QLabel label;
    QComboBox combo;
    combo.addItems({"No parity", "Odd", "Even"});
    // With a list, the compared value shows as the item's text, or as unknown with the value when
    // no item matches, as 2.7 does.
    QVERIFY(implant_cmp_value(&combo, &label, 2.7f));
    QCOMPARE(label.text(), QString("unknown (2.7)"));
    QVERIFY(implant_cmp_value(&combo, &label, 2.f));
    QCOMPARE(label.text(), QString("Even"));
    // A code outside the list says what the source holds.
    QVERIFY(implant_cmp_stored(&combo, &label, 5.f, "255"));
    QCOMPARE(label.text(), QString("unknown (255)"));
    // implant_cmp_stored shows the stored text in place of the value; implant_cmp_value shows the
    // value itself.
    QVERIFY(implant_cmp_value(&combo, &label, 5.f));
    QCOMPARE(label.text(), QString("unknown (5)"));

    // Numbers as the box shows them, unit included; what it cannot show, in
    // full.
    QSpinBox spin;
    spin.setRange(-10, 100);
    spin.setSuffix(" s");
    QVERIFY(implant_cmp_value(&spin, &label, 42.f));
    QCOMPARE(label.text(), QString("42 s"));
    // The prefix and suffix frame the number. A value the box cannot hold, a fraction or one
    // beyond its maximum, is written in full rather than truncated or clamped.
    QVERIFY(implant_cmp_value(&spin, &label, -2.7f));
    QCOMPARE(label.text(), QString("-2.7 s"));
    QVERIFY(implant_cmp_value(&spin, &label, 32000.f));
    QCOMPARE(label.text(), QString("32000 s"));
    spin.setPrefix("x");
    spin.setSpecialValueText("Never");
    // At its minimum, a box with special value text shows that text instead.
    QVERIFY(implant_cmp_value(&spin, &label, -10.f));
    QCOMPARE(label.text(), QString("Never"));
    QVERIFY(implant_cmp_value(&spin, &label, 7.f));
    QCOMPARE(label.text(), QString("x7 s"));

    QDoubleSpinBox dspin;
    dspin.setDecimals(2);
    // Double boxes show their decimals, 1.50 for two; with one decimal, 0.25 is still written in
    // full.
    QVERIFY(implant_cmp_value(&dspin, &label, 1.5f));
    QCOMPARE(label.text(), QString("1.50"));
    dspin.setDecimals(0);
    dspin.setRange(-5, 5);
    QVERIFY(implant_cmp_value(&dspin, &label, -3.f));
    QCOMPARE(label.text(), QString("-3"));
    dspin.setDecimals(1);
    dspin.setSuffix(" sec");
    QVERIFY(implant_cmp_value(&dspin, &label, 0.3f));
    QCOMPARE(label.text(), QString("0.3 sec"));
    QVERIFY(implant_cmp_value(&dspin, &label, 0.25f)); // finer than the box
    QCOMPARE(label.text(), QString("0.25 sec"));

    KFixableComboBox fixable;
    fixable.addItems({"A", "B"});
    QVERIFY(implant_cmp_value(&fixable, &label, 1.f));
    QCOMPARE(label.text(), QString("B"));

    // bits go to a bit widget beside any editor
    KBitWidget editorBits(4, false, QString());
    KBitWidget cmpBits(4, false, QString());
    // With a bit widget to compare into, the bits go there and the editor is left alone: 10 is
    // 1010, so bits 1 and 3 are set. An editor of another kind, such as a spin box, pairs with it
    // too.
    QVERIFY(implant_cmp_value(&editorBits, &cmpBits, 10.f));
    QVERIFY(!cmpBits.testBit(0) && cmpBits.testBit(1) && !cmpBits.testBit(2) && cmpBits.testBit(3));
    QCOMPARE(editorBits.count(true), 0);
    QVERIFY(implant_cmp_value(&spin, &cmpBits, 1.f));
    QCOMPARE(cmpBits.count(true), 1);

    QCheckBox check, cmpCheck;
    // A compare check box follows the same above-0.5 rule; the editor check box is not changed.
    QVERIFY(implant_cmp_value(&check, &cmpCheck, 1.f));
    QVERIFY(cmpCheck.isChecked());
    QVERIFY(!check.isChecked());
    QVERIFY(implant_cmp_value(&check, &cmpCheck, 0.5f));
    QVERIFY(!cmpCheck.isChecked());

    // kinds that do not pair show nothing
    label.setText("keep");
    // Pairs not handled (a check box with a label, a list with a check box, a line edit with a
    // label) return false and leave the label's text.
    QVERIFY(!implant_cmp_value(&check, &label, 1.f));
    QVERIFY(!implant_cmp_value(&combo, &cmpCheck, 1.f));
    QLineEdit edit;
    QVERIFY(!implant_cmp_value(&edit, &label, 1.f));
    QCOMPARE(label.text(), QString("keep"));
}

QTEST_MAIN(TestParams)
#include "test_params.moc"
