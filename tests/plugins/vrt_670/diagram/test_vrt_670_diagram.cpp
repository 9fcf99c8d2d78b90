/*
 * Tests KVRT670Diagram against a plain-field source that stands in for the page. Each test builds
 * a Page, hands it to a diagram, loads the one- or two-channel template and runs compose steps,
 * then compares the document text with what is expected. Every step inserts its "use" lines at the
 * same spot, right after "</defs>\n", so the step called first ends up last in the document. Other
 * checks cover the template resources themselves, templates without that marker, which every step
 * must leave untouched, escaping of output texts, English labels and display into widgets.
 */
#include "kvrt670diagram.h"
#include "ksvgwidget.h"

#include <QFile>
#include <QSvgRenderer>
#include <QtTest>

namespace {

// The defaults give an enabled three-wire thermocouple channel with its output off and no
// splitting; each test overrides only what it varies.
struct Channel {
    int input = 1;       // "On"
    int kind = 2;        // thermocouple
    int conn = 1;        // three-wire
    int out = 0;         // "Off"
    QString outText;
    int split = 0;
};

// The page as the diagram sees it, in plain fields.
struct Page : KVRT670DiagramSource {
    // Id 80 is the two-channel model with both outputs, so a default Page draws the largest
    // diagram.
    int channels = 2;
    int id = 80;
    Channel ch[2];
    int diagramChannels() const override { return channels; }
    int diagramDevId() const override { return id; }
    // The accessors index ch directly, so c must stay 0 or 1; inputSymbols shows the diagram
    // returns -1 for channel 1 when channels is 1.
    int inputMode(int c) const override { return ch[c].input; }
    int sensorKind(int c) const override { return ch[c].kind; }
    int rConn(int c) const override { return ch[c].conn; }
    int outputMode(int c) const override { return ch[c].out; }
    QString outputText(int c) const override { return ch[c].outText; }
    int splitting(int c) const override { return ch[c].split; }
};

// An empty result on a missing resource lets templates() report the name through QVERIFY2.
QByteArray templ(const char* name)
{
    QFile f(QStringLiteral(":/vrt670/modes/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The "use" lines after the symbols, without the leading space.
QByteArray lines(const QByteArray& doc)
{
    // The 8 skips "</defs>\n". The chop drops the closing "</svg>\n", and the first inserted
    // line's single leading space is removed. With nothing inserted, a template ending
    // "</defs>\n\n</svg>\n" leaves "\n", which is what the "both off" row expects.
    const int at = doc.indexOf("</defs>\n") + 8;
    QByteArray tail = doc.mid(at);
    tail.chop(int(qstrlen("</svg>\n")));
    return tail.startsWith(' ') ? tail.mid(1) : tail;
}

// The 22x policy's order of steps.
void compose22x(KVRT670Diagram& d, int comp)
{
    // Compensation goes first, so its arrow and box come out after every other line, as
    // workedExample expects.
    d.formCompPictData(comp);
    d.formInputAndDSPPictData(0);
    d.formOutputPictData(0);
    d.formInputAndDSPPictData(1);
    d.formOutputPictData(1);
    d.formOutputConnPictData();
}

} // namespace

class TestVrt670Diagram : public QObject
{
    Q_OBJECT

private slots:
    void templates();
    void workedExample();
    void outputConnections_data();
    void outputConnections();
    void inputSymbols_data();
    void inputSymbols();
    void brokenTemplate();
    void escapedOutputText();
    void display();
};

void TestVrt670Diagram::templates()
{
    for (const char* name : {"1xx", "2xx"}) {
        const QByteArray t = templ(name);
        QVERIFY2(!t.isEmpty(), name);
        QVERIFY(!t.contains('\r'));
        QVERIFY(!t.contains("<symbol"));
        // The blank line between "</defs>" and "</svg>" is the single byte that workedExample
        // replaces with the composed lines.
        QVERIFY(t.endsWith("</defs>\n\n</svg>\n"));
        QSvgRenderer r(t);
        QVERIFY2(r.isValid(), name);
        // The one-channel template is 1080x270 and the two-channel one 1080x540.
        QCOMPARE(r.defaultSize(), QSize(1080, name[0] == '1' ? 270 : 540));
        // Every referenced element is defined earlier in the file.
        int from = 0;
        while ((from = t.indexOf("xlink:href=\"#", from)) >= 0) {
            // 13 is the length of the xlink:href="# prefix, so the id runs from here to the next
            // quote.
            from += 13;
            const QByteArray id = t.mid(from, t.indexOf('"', from) - from);
            const int def = t.indexOf("id=\"" + id + "\"");
            QVERIFY2(def >= 0 && def < from, id.constData());
        }
    }
    for (const char* pic : {":/vrt670/group", ":/vrt670/vrt-670-2o", ":/vrt670/vrt-670-2", ":/vrt670/vrt-670-12o",
                            ":/vrt670/vrt-670-1o", ":/vrt670/vrt-670-1"})
        QVERIFY2(!QImage(QString::fromLatin1(pic)).isNull(), pic);
    // The selection bands are sized like the two-channel template, 1080x540.
    for (const char* band : {":/vrt-x7x/sel/s1", ":/vrt-x7x/sel/s2"}) {
        QFile f(QString::fromLatin1(band));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QSvgRenderer r(f.readAll());
        QCOMPARE(r.defaultSize(), QSize(1080, 540));
    }
}

// ВРТ-670-220: channel 1's thermocouple compensated by channel 2's
// thermoresistance, output 1 "Off", output 2 4 to 20 mA.
void TestVrt670Diagram::workedExample()
{
    Page p;
    p.ch[0].kind = 2;
    p.ch[1].kind = 1;
    p.ch[1].conn = 1;
    p.ch[1].out = 2;
    p.ch[1].outText = QStringLiteral("4 to 20 mA");
    KVRT670Diagram d(&p);
    // Template 2 must be the same "2xx" resource that the expected text is built from.
    QVERIFY(d.loadTemplate(2));
    compose22x(d, 0);

    QByteArray expected = templ("2xx");
    // The one blank byte after the defs becomes the composed lines; the first line carries a
    // leading space, and so does the compensation box.
    const int at = expected.indexOf("</defs>\n") + 8;
    expected.replace(at, 1,
                     " <use xlink:href=\"#arrowRight\" x=\"725\" y=\"400\"/>\n"
                     "<use xlink:href=\"#out2\" x=\"750\" y=\"300\"/>\n"
                     "<use xlink:href=\"#r3t\" x=\"50\" y=\"300\"/>\n"
                     "<use xlink:href=\"#arrowRight\" x=\"375\" y=\"400\"/>\n"
                     "<use xlink:href=\"#dsp\" x=\"400\" y=\"300\"/>\n"
                     "<use xlink:href=\"#tc\" x=\"50\" y=\"30\"/>\n"
                     "<use xlink:href=\"#arrowRight\" x=\"375\" y=\"130\"/>\n"
                     "<use xlink:href=\"#dsp\" x=\"400\" y=\"30\"/>\n"
                     "<use xlink:href=\"#arrowUp\" x=\"500\" y=\"245\"/>\n"
                     " <use xlink:href=\"#tcComp\" x=\"460\" y=\"180\"/>\n");
    // Only output 2 is on, so only its placeholder is filled; $$out1Text stays, as the check below
    // confirms.
    expected.replace("$$out2Text", "4 to 20 mA");
    QCOMPARE(d.document(), expected);
    QVERIFY(d.document().contains("$$out1Text"));
    QVERIFY(QSvgRenderer(d.document()).isValid());
}

void TestVrt670Diagram::outputConnections_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("out1");
    QTest::addColumn<int>("out2");
    QTest::addColumn<int>("split1");
    QTest::addColumn<int>("split2");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray a1 = "<use xlink:href=\"#arrowRight\" x=\"725\" y=\"130\"/>\n";
    const QByteArray a2 = "<use xlink:href=\"#arrowRight\" x=\"725\" y=\"400\"/>\n";
    // Ids 80 and 81 use the 22x rules and 84 and 85 the 12x rules. With splitting on, a single
    // split symbol replaces both connection arrows.
    QTest::newRow("22x split 2") << 80 << 1 << 2 << 0 << 1 << QByteArray("<use xlink:href=\"#split2\" x=\"725\" y=\"130\"/>\n");
    QTest::newRow("22x split 1") << 81 << 1 << 1 << 1 << 0 << QByteArray("<use xlink:href=\"#split1\" x=\"725\" y=\"130\"/>\n");
    // Without splitting, output 2's arrow comes before output 1's, because the later insertion
    // lands first.
    QTest::newRow("22x no split") << 80 << 1 << 1 << 0 << 0 << QByteArray(a2 + a1);
    QTest::newRow("12x split") << 84 << 1 << 1 << 1 << 0 << QByteArray("<use xlink:href=\"#split1\" x=\"725\" y=\"130\"/>\n");
    QTest::newRow("12x no split") << 85 << 1 << 1 << 0 << 0 << a1;
    // On the 12x model with output 1 off, the connection from output 1 to output 2 is drawn
    // instead.
    QTest::newRow("12x output 1 off") << 84 << 0 << 1 << 1 << 0 << QByteArray("<use xlink:href=\"#conn1to2\" x=\"725\" y=\"130\"/>\n");
    QTest::newRow("both off") << 80 << 0 << 0 << 1 << 0 << QByteArray("\n");
}

void TestVrt670Diagram::outputConnections()
{
    QFETCH(int, id);
    QFETCH(int, out1);
    QFETCH(int, out2);
    QFETCH(int, split1);
    QFETCH(int, split2);
    QFETCH(QByteArray, expected);
    Page p;
    p.id = id;
    p.ch[0].out = out1;
    p.ch[1].out = out2;
    p.ch[0].split = split1;
    p.ch[1].split = split2;
    KVRT670Diagram d(&p);
    QVERIFY(d.loadTemplate(2));
    // A positive return means lines were inserted; brokenTemplate shows -1 when the marker is
    // missing.
    QVERIFY(d.formOutputConnPictData() > 0);
    QCOMPARE(lines(d.document()), expected);
}

void TestVrt670Diagram::inputSymbols_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("conn");
    QTest::addColumn<QString>("symbol");
    // No sensor symbol is drawn for an input that is off, an unknown kind, or an RTD with
    // connection 3; a thermocouple ignores the connection and draws "tc" even with 3.
    QTest::newRow("input off") << 0 << 2 << 1 << QString();
    QTest::newRow("rtd two-wire") << 1 << 1 << 0 << "r2t";
    QTest::newRow("rtd three-wire") << 1 << 1 << 1 << "r3t";
    QTest::newRow("rtd no connection") << 1 << 1 << 3 << QString();
    QTest::newRow("thermocouple") << 1 << 2 << 3 << "tc";
    QTest::newRow("voltage") << 1 << 3 << 1 << "battery";
    QTest::newRow("resistance two-wire") << 1 << 4 << 0 << "r2";
    QTest::newRow("resistance three-wire") << 1 << 4 << 1 << "r3";
    QTest::newRow("unknown kind") << 1 << 0 << 1 << QString();
}

void TestVrt670Diagram::inputSymbols()
{
    QFETCH(int, input);
    QFETCH(int, kind);
    QFETCH(int, conn);
    QFETCH(QString, symbol);
    Page p;
    p.channels = 1;
    p.id = 88;
    // Aggregate order is input, kind, conn, out, outText, split.
    p.ch[0] = Channel{input, kind, conn, 0, QString(), 0};
    KVRT670Diagram d(&p);
    QVERIFY(d.loadTemplate(1));
    QVERIFY(d.formInputAndDSPPictData(0) > 0);
    QByteArray expected;
    if (!symbol.isEmpty())
        expected = "<use xlink:href=\"#" + symbol.toLatin1() + "\" x=\"50\" y=\"30\"/>\n"
                   "<use xlink:href=\"#arrowRight\" x=\"375\" y=\"130\"/>\n";
    // The DSP box is drawn whatever the input.
    expected += "<use xlink:href=\"#dsp\" x=\"400\" y=\"30\"/>\n";
    QCOMPARE(lines(d.document()), expected);
    // A channel the model lacks draws nothing.
    QCOMPARE(d.formInputAndDSPPictData(1), -1);
    // On a one-channel model, compensation from channel 0 is refused as well.
    QCOMPARE(d.formCompPictData(0), -1);
}

void TestVrt670Diagram::brokenTemplate()
{
    Page p;
    p.ch[0].out = 1;
    KVRT670Diagram d(&p);
    // This template has no "</defs>\n" marker, so every step must return -1 and leave the text as
    // it is.
    const QByteArray broken = "<svg><defs></defs></svg>\n";
    d.setDocument(broken);
    QCOMPARE(d.formPictDataBegin(), -1);
    QCOMPARE(d.formInputAndDSPPictData(0), -1);
    QCOMPARE(d.formOutputPictData(0), -1);
    QCOMPARE(d.formOutputConnPictData(), -1);
    QCOMPARE(d.formCompPictData(1), -1);
    QCOMPARE(d.document(), broken);
    // A marker at position 0 is also refused, and so is a negative compensation channel.
    d.setDocument("</defs>\n\n");  // at position 0
    QCOMPARE(d.formPictDataBegin(), -1);
    QCOMPARE(d.formCompPictData(-1), -1);
}

void TestVrt670Diagram::escapedOutputText()
{
    Page p;
    p.channels = 1;
    p.ch[0].out = 3;
    p.ch[0].outText = QStringLiteral("0 & <5> mA");
    KVRT670Diagram d(&p);
    QVERIFY(d.loadTemplate(1));
    QVERIFY(d.formOutputPictData(0) > 0);
    // The text goes in as character data, with & < > escaped, so the SVG still parses.
    QVERIFY(d.document().contains(">0 &amp; &lt;5&gt; mA</text>"));
    QVERIFY(QSvgRenderer(d.document()).isValid());
}

void TestVrt670Diagram::display()
{
    Page p;
    p.ch[1].kind = 1;
    KVRT670Diagram d(&p);
    QVERIFY(d.loadTemplate(2));
    // Compensation on channel 1 draws the downward arrow and the box at y 300; workedExample's
    // channel 0 draws them upward at y 180.
    compose22x(d, 1);
    QVERIFY(d.document().contains("<use xlink:href=\"#arrowDown\" x=\"500\" y=\"286\"/>\n <use xlink:href=\"#tcComp\" x=\"460\" y=\"300\"/>\n"));

    // Without the translation the labels read in English.
    const QByteArray english = KSvgWidget::toEnglish(d.document());
    QVERIFY(english.contains(">DSP</text>"));
    QVERIFY(english.contains(">CJ</text>"));
    QVERIFY(!english.contains("ЦОС"));
    QVERIFY(d.document().contains("ЦОС"));

    KSvgWidget w1, w2;
    d.display(&w1, &w2, true);
#ifdef DIAGRAM_R_EDITION
    QVERIFY(!w1.renderer()->isValid());
    QVERIFY(!w2.renderer()->isValid());
    QCOMPARE(w1.getAspect(), -1.0);
#else
    QVERIFY(w1.renderer()->isValid());
    QVERIFY(w2.renderer()->isValid());
    QCOMPARE(w1.getAspect(), 0.5);
#endif
}

QTEST_MAIN(TestVrt670Diagram)
#include "test_vrt_670_diagram.moc"
