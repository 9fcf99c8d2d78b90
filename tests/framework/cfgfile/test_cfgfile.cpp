/*
 * Tests the configuration text format from both sides: number formatting through cfgNumberText,
 * writing a section/key tree with cfgTreeToText, and reading text back into a tree with a stub
 * device's config_to_tree. Each reader case is compared as a flat list from flatten, so item
 * order, merged sections and dropped lines all show up in one comparison. The writer test feeds
 * its own output to the reader and writes the result again, so writer and reader must agree byte
 * for byte. The compatibility cases run check_config_compatibility on parsed trees against a
 * device built with id 80.
 */
#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "stubdevice.h"

#include <QtTest>
#include <memory>

namespace {

using Tree = std::unique_ptr<KConfigTreeItem>;

// "section/key=value" lines of a parsed tree, in order.
QStringList flatten(const KConfigTreeItem* root)
{
    // Only two levels are read: top-level items are sections and their children are keys, each key
    // indented by two spaces under its section; any deeper items are not listed.
    QStringList out;
    for (const KConfigTreeItem* s : root->children) {
        out << s->name;
        for (const KConfigTreeItem* k : s->children)
            out << "  " + k->name + "=" + k->value.toString();
    }
    return out;
}

// Appends a new section item with value 0 to the root and returns it, so callers can add keys to
// it.
KConfigTreeItem* section(KConfigTreeItem* root, const QString& name)
{
    auto* s = new KConfigTreeItem(name, 0);
    root->children << s;
    return s;
}

} // namespace

class TestCfgFile : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void numbersLoadBackExactly();
    void writer();
    void reader_data();
    void reader();
    void readerOddLines();
    void emptyText();
    void compatibility_data();
    void compatibility();
    void sectionNames();
};

// Every expected text matches printf's %g with six significant digits: an exponent appears only
// when the exponent is below -4 or at least 6, so 1e-4 stays "0.0001" while 2e-5 becomes "2e-05",
// and 999999 stays fixed while 12345678 becomes "1.23457e+07".
void TestCfgFile::numbers_data()
{
    QTest::addColumn<float>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.53") << 0.53f << "0.53";
    QTest::newRow("-50") << -50.0f << "-50";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("1.5 million") << 1.5e6f << "1.5e+06";
    QTest::newRow("0.00002") << 2e-5f << "2e-05";
    QTest::newRow("0.0001 stays fixed") << 1e-4f << "0.0001";
    QTest::newRow("999999 stays fixed") << 999999.0f << "999999";
    QTest::newRow("seventh digit dropped, fixed") << 0.1234567f << "0.123457";
    QTest::newRow("seventh digit dropped, exponent") << 12345678.0f << "1.23457e+07";
    QTest::newRow("65535") << 65535.0f << "65535";
    QTest::newRow("negative fraction") << -2.25f << "-2.25";
}

void TestCfgFile::numbers()
{
    QFETCH(float, raw);
    QFETCH(QString, text);
    // The float goes through double before formatting, so the six-digit rounding is applied to the
    // float's exact value.
    QCOMPARE(cfgNumberText(double(raw)), text);
}

// Guards stability across repeated saves: for example 1/3 is written as "0.333333", loads back as
// a float near that, and formats to "0.333333" again, so a file that is opened and saved unchanged
// does not drift.
void TestCfgFile::numbersLoadBackExactly()
{
    // Whatever a value loses to the 6 digits, saving what was loaded gives
    // the same text again.
    const float values[] = {0.53f, 1.0f / 3, 12345.678f, -7.1e-5f, 3.14159265f, 255.0f, 1e10f, 0.1f};
    for (float v : values) {
        const QString once = cfgNumberText(double(v));
        bool ok = false;
        const float loaded = once.toFloat(&ok);
        QVERIFY(ok);
        QCOMPARE(cfgNumberText(double(loaded)), once);
    }
}

// Sections are written as the bracketed name, then "key = value" lines, each ended by CRLF, and a
// blank line after every section, even an empty one. Float values go through the number text
// (12.0f gives "12"), while a string value such as "007" keeps its leading zeros.
void TestCfgFile::writer()
{
    Tree root(new KConfigTreeItem);
    KConfigTreeItem* dev = section(root.get(), "[Device]");
    dev->children << new KConfigTreeItem("id", 80) << new KConfigTreeItem("name", QString::fromUtf8("ВРТ-670-211"));
    KConfigTreeItem* ch = section(root.get(), "[Channel 1]");
    ch->children << new KConfigTreeItem("Sensor id", 12.0f) << new KConfigTreeItem("Temperature max", 0.53f)
                 << new KConfigTreeItem("Label", QString("007"));
    section(root.get(), "[Empty]");
    const QByteArray expected = QByteArray("[Device]\r\nid = 80\r\nname = ") + QString::fromUtf8("ВРТ-670-211").toUtf8() +
                                "\r\n\r\n[Channel 1]\r\nSensor id = 12\r\nTemperature max = 0.53\r\nLabel = 007\r\n\r\n"
                                "[Empty]\r\n\r\n";
    QCOMPARE(cfgTreeToText(root.get()), expected);
    // A null root yields an empty byte array rather than failing.
    QCOMPARE(cfgTreeToText(nullptr), QByteArray());

    // What is written parses back to the same items, and writes the same again.
    StubDevice devModel;
    Tree parsed(devModel.config_to_tree(expected));
    QCOMPARE(flatten(parsed.get()), QStringList({"[Device]", "  id=80", QString::fromUtf8("  name=ВРТ-670-211"),
                                                 "[Channel 1]", "  Sensor id=12", "  Temperature max=0.53",
                                                 "  Label=007", "[Empty]"}));
    // Writing the parsed tree must reproduce the original bytes, which holds only if the parser
    // keeps section order and key order.
    QCOMPARE(cfgTreeToText(parsed.get()), expected);
}

void TestCfgFile::reader_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("items");
    // A leading BOM is skipped, LF alone ends lines, text after ';' is cut, and values are
    // trimmed; brackets keep their inner blanks, so "[ Device ]" stays a distinct name.
    QTest::newRow("BOM, LF, comments, spaced section")
        << QByteArray("\xEF\xBB\xBF; saved by hand\n[ Device ]\nid=80 ; the model\nname =  VRT-670-211\n\n[Main]\nA = 1\n")
        << QStringList({"[ Device ]", "  id=80", "  name=VRT-670-211", "[Main]", "  A=1"});
    // Runs of blanks inside keys and values shrink to one space, and blanks at both ends go.
    QTest::newRow("blanks reduced")
        << QByteArray("[Main]\r\n  Cold   junction  comp   =   2.5  \r\n")
        << QStringList({"[Main]", "  Cold junction comp=2.5"});
    // A line that is exactly "[Reqs]" after trimming and comment cutting stops the reader, so
    // neither its keys nor any later section appear.
    QTest::newRow("Reqs ends reading")
        << QByteArray("[Main]\r\nA = 1\r\n[Reqs]\r\nCheckCode = 5\r\n[Later]\r\nB = 2\r\n")
        << QStringList({"[Main]", "  A=1"});
    QTest::newRow("spaced Reqs is an ordinary section")
        << QByteArray("[ Reqs ]\r\nCheckCode = 5\r\n")
        << QStringList({"[ Reqs ]", "  CheckCode=5"});
    // The explicit length 32 keeps the NUL and everything after it in the array: 8 bytes for
    // "[Main]\r\n", 7 for "A = 1\r\n", 1 for the NUL, 9 for "[Other]\r\n" and 7 for "B = 2\r\n";
    // built from the literal alone the array would stop at the NUL and the reader would never see
    // it.
    QTest::newRow("NUL ends the text")
        << QByteArray("[Main]\r\nA = 1\r\n\0[Other]\r\nB = 2\r\n", 32)
        << QStringList({"[Main]", "  A=1"});
    // A repeated section name adds its keys to the first section of that name, which keeps its
    // first position; a key before any section has nowhere to go and is lost.
    QTest::newRow("repeated sections merge, key before any section dropped")
        << QByteArray("Z = 9\r\n[Main]\r\nA = 1\r\n[Other]\r\nB = 2\r\n[Main]\r\nC = 3\r\n")
        << QStringList({"[Main]", "  A=1", "  C=3", "[Other]", "  B=2"});
    QTest::newRow("CR alone ends lines")
        << QByteArray("[Main]\rA = 1\rB = 2\r")
        << QStringList({"[Main]", "  A=1", "  B=2"});
    QTest::newRow("section lines trimmed as key lines, comments cut")
        << QByteArray("  [Main] ; the first\r\nA = 1\r\n[Other] \r\nB = 2\r\n\t[Main]\r\nC = 3\r\n")
        << QStringList({"[Main]", "  A=1", "  C=3", "[Other]", "  B=2"});
    QTest::newRow("Reqs with a blank or a comment ends reading")
        << QByteArray("[Main]\r\nA = 1\r\n[Reqs] ; check\r\nCheckCode = 5\r\n[Later]\r\nB = 2\r\n")
        << QStringList({"[Main]", "  A=1"});
    // Section names are compared exactly, so the tight and the spaced forms do not merge.
    QTest::newRow("tight and spaced Device are two sections")
        << QByteArray("[Device]\r\nid = 1\r\n[ Device ]\r\nid = 2\r\n")
        << QStringList({"[Device]", "  id=1", "[ Device ]", "  id=2"});
}

void TestCfgFile::reader()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, items);
    StubDevice dev;
    Tree tree(dev.config_to_tree(text));
    QVERIFY(tree);
    QCOMPARE(flatten(tree.get()), items);
}

// Dropped here: a line without '=', "= 5" with an empty key, "Key =" with an empty value, a blank
// line and a bare comment; "A = 1 = 2" keeps only the first two pieces.
void TestCfgFile::readerOddLines()
{
    // Lines without two pieces around '=' are ignored; a third piece is dropped.
    StubDevice dev;
    Tree tree(dev.config_to_tree("[Main]\r\nno equals sign\r\n= 5\r\nKey =\r\n   \r\nA = 1 = 2\r\n;\r\n"));
    QCOMPARE(flatten(tree.get()), QStringList({"[Main]", "  A=1"}));
}

// Empty input gives a null tree, whereas input that is only a BOM gives a tree with no sections,
// so callers must tell the two apart.
void TestCfgFile::emptyText()
{
    StubDevice dev;
    QVERIFY(!dev.config_to_tree(QByteArray()));
    Tree onlyBom(dev.config_to_tree("\xEF\xBB\xBF"));
    QVERIFY(onlyBom && onlyBom->children.isEmpty());
}

void TestCfgFile::compatibility_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // Accepted only when a "[Device]" or "[ Device ]" section has a numeric id equal to the
    // device's 80 and a name that matches; the Cyrillic family word in the name is still accepted,
    // while a different digit later in the name is not.
    QTest::newRow("own file") << QByteArray("[Device]\r\nid = 80\r\nname = VRT-670-211\r\n") << true;
    QTest::newRow("spaced section") << QByteArray("[ Device ]\r\nid = 80\r\nname = VRT-670-211\r\n") << true;
    QTest::newRow("family word differs")
        << QString::fromUtf8("[Device]\r\nid = 80\r\nname = ВРТ-670-211\r\n").toUtf8() << true;
    QTest::newRow("name differs later") << QByteArray("[Device]\r\nid = 80\r\nname = VRT-670-221\r\n") << false;
    QTest::newRow("other id") << QByteArray("[Device]\r\nid = 81\r\nname = VRT-670-211\r\n") << false;
    QTest::newRow("id not a number") << QByteArray("[Device]\r\nid = eighty\r\nname = VRT-670-211\r\n") << false;
    QTest::newRow("no id") << QByteArray("[Device]\r\nname = VRT-670-211\r\n") << false;
    QTest::newRow("no name") << QByteArray("[Device]\r\nid = 80\r\n") << false;
    QTest::newRow("no Device section") << QByteArray("[Main]\r\nid = 80\r\nname = VRT-670-211\r\n") << false;
    // Only the two exact spellings count, so "[Device ]" is no device section at all.
    QTest::newRow("other spacing") << QByteArray("[Device ]\r\nid = 80\r\nname = VRT-670-211\r\n") << false;
    // With both spellings present the tight "[Device]" is the one checked even though it comes
    // second, and its id 81 rejects the file.
    QTest::newRow("tight found first")
        << QByteArray("[ Device ]\r\nid = 80\r\nname = VRT-670-211\r\n[Device]\r\nid = 81\r\nname = X\r\n") << false;
    QTest::newRow("binary junk") << QByteArray("\x01\x02\xFF\xFE garbage") << false;
}

void TestCfgFile::compatibility()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    StubDevice dev(80);
    Tree tree(dev.config_to_tree(text));
    QCOMPARE(dev.check_config_compatibility(tree.get()), accepted);
}

void TestCfgFile::sectionNames()
{
    StubDevice dev;
    // true asks for the tight spelling and false for the spaced one, the same two forms the
    // compatibility check accepts.
    QCOMPARE(dev.getDeviceSectionName(true), QString("[Device]"));
    QCOMPARE(dev.getDeviceSectionName(false), QString("[ Device ]"));
    // A null tree is rejected instead of being dereferenced.
    QVERIFY(!dev.check_config_compatibility(nullptr));
}

QTEST_MAIN(TestCfgFile)
#include "test_cfgfile.moc"
