// The configuration-file check before a file is opened or compared.
#include "tmfvrtform.h"

#include <QTemporaryDir>
#include <QtTest>

// Each row writes its text to a file in the temporary directory and compares what the code under
// test reports.
class TestCfgCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void check_data();
    void check();
    void iniData();
    void deviceName_data();
    void deviceName();
    void rangeTexts();

private:
    QTemporaryDir dir;
};

namespace {

// A two-channel file of an analog transducer; its check code is computed by
// the test from the counted values, so a table row can break one of them.
const char* const channelBody = "Input mode = 1\r\n"
                                "Sensor id = 12\r\n"
                                "Sensor type = %1\r\n"
                                "Sensor R = %2\r\n"
                                "Input connection = 2\r\n"
                                "Cold junction comp = 0\r\n"
                                "Cold junction temp = 25\r\n"
                                "Temperature max = 150\r\n"
                                "Temperature min = -50\r\n"
                                "Voltage max = 10\r\n"
                                "Voltage min = 0\r\n"
                                "Splitting = 3\r\n"
                                "Output direction = 1\r\n"
                                "Output mode = 4\r\n"
                                "Not counted = 999\r\n";

// Bytes are added as unsigned values, so a byte above 127 adds 128 to 255, not a negative amount.
int bytes(const QByteArray& s)
{
    int sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);
    return sum;
}

// The counted values of one channel for a sensor type.
int channelSum(int type, const QByteArray& r)
{
    // Sums the counted values in body order; for type 1 and resistance "100" the common part is 49
    // + 99 + 49 + 145 + 50 + 48 + 103 = 543.
    int sum = bytes("1") + bytes("12") + bytes(QByteArray::number(type)) + bytes(r) + bytes("2") + bytes("0")
              + bytes("25");
    // Types 1 and 2 add the temperature pair (296 more) and type 3 the voltage pair; type 4's
    // resistance pair is not in the body, so other types add no range.
    if (type == 1 || type == 2)
        sum += bytes("150") + bytes("-50");
    else if (type == 3)
        sum += bytes("10") + bytes("0");
    // Splitting, output direction and output mode add 152, so channelSum(1, "100") ends at 991.
    return sum + bytes("3") + bytes("1") + bytes("4");
}

// A section named after n, with the type and resistance filled into the body and a blank line
// after it.
QByteArray channel(int n, int type, const QByteArray& r)
{
    return "[Channel " + QByteArray::number(n) + "]\r\n"
           + QString(channelBody).arg(type).arg(QString(r)).toLatin1() + "\r\n";
}

} // namespace

void TestCfgCheck::check_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("id");

    const QByteArray device = "[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n";
    QTest::newRow("own file") << device + channel(1, 1, "100") << true << 80;
    QTest::newRow("own file, no id") << QByteArray("[Device]\r\nname = VRT-670-211\r\n") << false << 0xFF;
    // The id value "80" alone sums to 56 + 48 = 104, so code 104 passes and 105 fails.
    QTest::newRow("code 104") << QByteArray("[Device]\r\nid = 80\r\n[Reqs]\r\nCheckCode = 104\r\n") << true << 80;
    QTest::newRow("code 105") << QByteArray("[Device]\r\nid = 80\r\n[Reqs]\r\nCheckCode = 105\r\n") << false << 80;
    // An empty check code is accepted, as is a file with no [Reqs] section at all.
    QTest::newRow("empty code") << QByteArray("[Device]\r\nid = 80\r\n[Reqs]\r\nCheckCode =\r\n") << true << 80;
    QTest::newRow("code 1, nothing else") << QByteArray("[Reqs]\r\nCheckCode = 1\r\n") << false << 0xFF;
    // With nothing counted the sum is 0, so code 0 passes, yet with no [Device] id the id reported
    // stays 0xFF.
    QTest::newRow("code 0, nothing else") << QByteArray("[Reqs]\r\nCheckCode = 0\r\n") << true << 0xFF;
    QTest::newRow("no file") << QByteArray() << false << 0xFF;

    // Traced through channelSum: 104 + 991 + 798 = 1893, the code every two-channel row carries.
    const int both = 104 + channelSum(1, "100") + channelSum(3, "50");
    const QByteArray two = device + channel(1, 1, "100") + channel(2, 3, "50");
    const QByteArray reqs = "[Reqs]\r\nCheckCode = " + QByteArray::number(both) + "\r\n";
    QTest::newRow("two channels") << two + reqs << true << 80;
    // One changed digit in either channel's resistance moves the sum off 1893.
    QTest::newRow("Sensor R changed, ch 1") << device + channel(1, 1, "101") + channel(2, 3, "50") + reqs << false
                                            << 80;
    QTest::newRow("Sensor R changed, ch 2") << device + channel(1, 1, "100") + channel(2, 3, "40") + reqs << false
                                            << 80;
    // Digits swapped keep the byte sum.
    QTest::newRow("same byte sum") << device + channel(1, 1, "010") + channel(2, 3, "50") + reqs << true << 80;
    // Class 4 has a range pair that the file does not hold; class 5 none.
    QTest::newRow("resistance class") << device + channel(1, 4, "100") + "[Reqs]\r\nCheckCode = "
                                             + QByteArray::number(104 + channelSum(4, "100")) + "\r\n"
                                      << true << 80;
    QTest::newRow("class without range") << device + channel(1, 5, "100") + "[Reqs]\r\nCheckCode = "
                                                + QByteArray::number(104 + channelSum(5, "100")) + "\r\n"
                                         << true << 80;
    // Channels other than the two do not count, nor do other series' keys.
    QTest::newRow("third channel ignored") << two + channel(3, 2, "7") + "[Places]\r\nPlace 1 = 5\r\n" + reqs
                                           << true << 80;
    // Only the first 99 characters of a value count.
    const QByteArray longR = QByteArray(99, '1') + "9";
    // The row passes only if the hundredth character, the 9, is left out of the sum.
    QTest::newRow("long value") << device + channel(1, 1, longR) + "[Reqs]\r\nCheckCode = "
                                       + QByteArray::number(104 + channelSum(1, QByteArray(99, '1'))) + "\r\n"
                                << true << 80;
}

void TestCfgCheck::check()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, passes);
    QFETCH(int, id);
    // A file per row: the INI reader caches by name.
    const QString path = dir.filePath(QString("f%1.cfg").arg(QTest::currentDataTag()).replace(' ', '_'));
    // No file is written for an empty text; otherwise QFile closes and flushes at the brace,
    // before loadData reads it.
    if (!text.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    TMF_VRTForm form;
    // Only these two sections count, so the row adding a "Channel 3" section still passes.
    qstrcpy(form.channelSection[0], "Channel 1");
    qstrcpy(form.channelSection[1], "Channel 2");
    // Starts at 1, an id no row expects, so the comparison shows loadData set it.
    EVRTDevId got = EVRTDevId(1);
    QCOMPARE(form.loadData(path, got), passes);
    QCOMPARE(int(got), id);
}

void TestCfgCheck::iniData()
{
    const QString path = dir.filePath("ini.cfg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The 150-character name is longer than the 100-byte buffer below.
    f.write("[Device]\r\nid = 80\r\nname = " + QByteArray(150, 'n') + "\r\nempty =\r\n");
    f.close();
    char buffer[100];
    QCOMPARE(getIniData("Device", "id", buffer, 100, path), 2ul);
    QCOMPARE(QByteArray(buffer), QByteArray("80"));
    // A 100-byte buffer takes 99 characters and the NUL; the return is the count copied, not the
    // value's length.
    QCOMPARE(getIniData("Device", "name", buffer, 100, path), 99ul);
    QCOMPARE(QByteArray(buffer), QByteArray(99, 'n'));
    QCOMPARE(getIniData("Device", "empty", buffer, 100, path), 0ul);
    QCOMPARE(buffer[0], '\0');
    QCOMPARE(getIniData("Device", "missing", buffer, 100, path), 0ul);
    QCOMPARE(getIniData("Other", "id", buffer, 100, path), 0ul);
    // A 2-byte buffer leaves room for one character, the "8" of "80".
    QCOMPARE(getIniData("Device", "id", buffer, 2, path), 1ul);
    QCOMPARE(QByteArray(buffer), QByteArray("8"));
}

// The model name a file gives, for the boxes that say whose file it is: the
// value as the file holds it, from the line the device models take for the
// name; and that value as they read it.
void TestCfgCheck::deviceName_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("read");
    QTest::newRow("plain") << QByteArray("[Device]\r\nid = 80\r\nname = VRT-670-211\r\n") << "VRT-670-211"
                           << "VRT-670-211";
    // held loses the surrounding spaces; read stops at the semicolon but keeps the comma.
    QTest::newRow("comma, semicolon, equals sign")
        << QByteArray("[Device]\nname =  A,B;C=D  \n") << "A,B;C=D"
        << "A,B";
    // Percent signs pass through both unchanged.
    QTest::newRow("percent signs") << QByteArray("[Device]\nname=VRT-%1-%2\n") << "VRT-%1-%2" << "VRT-%1-%2";
    // A UTF-8 byte-order mark opening the file is skipped, a spaced "[ Device ]" still matches,
    // and the Cyrillic name is decoded as UTF-8.
    QTest::newRow("byte-order mark, spaced section")
        << QByteArray("\xEF\xBB\xBF[ Device ]\r\nname = \xD0\x92\xD0\xA0\xD0\xA2-670\r\n")
        << QString::fromUtf8("ВРТ-670") << QString::fromUtf8("ВРТ-670");
    // A tight "[Device]" wins over an earlier spaced one, and within it the first name key wins.
    QTest::newRow("tight section before spaced")
        << QByteArray("[ Device ]\nname = spaced\n[Device]\nname = tight\nname = second\n") << "tight" << "tight";
    // A "[Device]" section without a name gives none: the models do not
    // look for one in "[ Device ]" then.
    QTest::newRow("tight section without a name")
        << QByteArray("[ Device ]\nname = spaced\n[Device]\nid = 80\n") << "" << "";
    // The leading equals sign does not hide the key; held keeps "x=y" whole, read stops at its
    // equals sign.
    QTest::newRow("a key after an equals sign") << QByteArray("[Device]\n=name = x=y\n") << "x=y" << "x";
    // No-break spaces around section, key and value count as blanks; inside the value held keeps
    // one and read turns it into a plain space.
    QTest::newRow("blanks that are no ASCII")
        << QByteArray("\xC2\xA0[Device]\xC2\xA0\nname\xC2\xA0= A\xC2\xA0" "B\n")
        << QString::fromUtf8("A\xC2\xA0" "B") << "A B";
    // A semicolon comment line, an empty value and a comment-only value are passed over for the
    // next name key.
    QTest::newRow("a comment line, an empty value, then the name")
        << QByteArray("[Device]\n; name = comment\nname =\nname = ;only a comment\nname = real\n") << "real"
        << "real";
    // A byte-order mark inside the value, unlike one opening the file, is kept as U+FEFF.
    QTest::newRow("a byte-order mark beginning the value")
        << QByteArray("[Device]\nname =\xEF\xBB\xBFVRT-670\n") << QChar(0xFEFF) + QString("VRT-670")
        << QChar(0xFEFF) + QString("VRT-670");
    QTest::newRow("other sections") << QByteArray("name = none\n[Main]\nname = main\n") << "" << "";
    QTest::newRow("after Reqs") << QByteArray("[Reqs]\n[Device]\nname = late\n") << "" << "";
    // The 24 bytes include a NUL after the id line; nothing past it is read.
    QTest::newRow("ends at NUL") << QByteArray("[Device]\nid = 80\n\0name = x\n", 24) << "" << "";
    const QByteArray zhe = QByteArray("\xD0\x96").repeated(200); // "Ж" 200 times
    // 200 two-byte characters make 400 bytes; 127 fill 254 bytes and a 128th would pass 255, so
    // only whole characters are kept.
    QTest::newRow("cut on a whole character")
        << QByteArray("[Device]\nname = ") + zhe + "\n" << QString(127, QChar(0x0416))
        << QString(127, QChar(0x0416));
    // A 255-byte value is kept whole, the limit the previous row cuts under.
    QTest::newRow("255 bytes whole") << QByteArray("[Device]\nname = ") + QByteArray(255, 'n') + "\n"
                                     << QString(255, 'n') << QString(255, 'n');
}

void TestCfgCheck::deviceName()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, held);
    QFETCH(QString, read);
    QCOMPARE(cfgTextDeviceName(text), held);
    QCOMPARE(cfgNameAsRead(held), read);
    const QString path = dir.filePath("name.cfg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // Reading the file must give the same held name as reading the text.
    QCOMPARE(cfgFileDeviceName(path), held);
}

void TestCfgCheck::rangeTexts()
{
    // Both start non-null, so the first loop shows they are set and the second that they are
    // cleared.
    const char* maxText = "x";
    const char* minText = "x";
    const char* expected[][2] = {{"Temperature max", "Temperature min"},
                                 {"Temperature max", "Temperature min"},
                                 {"Voltage max", "Voltage min"},
                                 {"Resistance max", "Resistance min"}};
    for (int cls = 1; cls <= 4; ++cls) {
        QVERIFY(getRangeTexts(sensor_classes_t(cls), maxText, minText));
        QCOMPARE(QByteArray(maxText), QByteArray(expected[cls - 1][0]));
        QCOMPARE(QByteArray(minText), QByteArray(expected[cls - 1][1]));
    }
    // Class 0, class 5 with no range and 255 all return false and set both texts to null.
    for (int cls : {0, 5, 255}) {
        QVERIFY(!getRangeTexts(sensor_classes_t(cls), maxText, minText));
        QVERIFY(!maxText && !minText);
    }
}

QTEST_GUILESS_MAIN(TestCfgCheck)
#include "test_cfgcheck.moc"
