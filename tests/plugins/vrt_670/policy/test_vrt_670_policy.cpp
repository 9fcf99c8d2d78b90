// The VRT-670 variant policies on the family page of a small test series:
// the splitting and compensation rules, the order of the diagram steps of
// each variant, the channel gate, escaping of output texts and the English
// labels. Built once per edition.
#include "kvrt670proxy.h"
#include "kvrtdevplug.h"
#include "vrt_x7x_page.h"

#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#include <QPainter>
#include <QSvgRenderer>
#endif

using namespace x7xpage;

namespace {

// The variant the plug-in's factory picks for a device id.
KVRT670Proxy* policyFor(int id)
{
    switch (id) {
    case 80: case 81: return new KVRT670_22x(false, true);
    case 82: case 83: return new KVRT670_20x(false, true);
    case 84: case 85: return new KVRT670_12x(false, true);
    case 86: case 87: return new KVRT670_11x(false, true);
    default: return new KVRT670_10x(false, true);
    }
}

struct Fixture {
    std::unique_ptr<TestDevice> dev;
    KVRT670Proxy* policy = nullptr;

    explicit Fixture(const char* suffix)
    {
        const int row = rowOf(suffix);
        useSeriesDescription();
        static QList<QString> names;
        if (names.isEmpty())
            for (int r = 0; r < modelCount; ++r)
                names << QString::fromUtf8(models[r].name);
        const QString visible = QStringLiteral("VRT") + QString::fromUtf8(models[row].suffix);
        policy = policyFor(models[row].id);
        dev.reset(new TestDevice(row, policy, &names.at(row), &visible));
        // The series puts "Off" before the output kinds.
        for (Ui::KVRTx7x* f : dev->getFaces()) {
            f->out_combo->insertItem(0, QStringLiteral("Off"));
            f->splitting_combo->setCurrentIndex(0);
        }
    }

    Ui::KVRTx7x* form(int c) const { return dev->form(c); }
    int channels() const { return dev->getFaces().size(); }
    void setSensorKind(int c, int kind) { form(c)->sensorTypeCombo->setCurrentIndex(kind - 1); }
};

// The "use" lines after the symbols, without the leading space.
QByteArray lines(const QByteArray& doc)
{
    const int at = doc.indexOf("</defs>\n") + 8;
    QByteArray tail = doc.mid(at);
    tail.chop(int(qstrlen("</svg>\n")));
    return tail.startsWith(' ') ? tail.mid(1) : tail;
}

QByteArray templ(const char* name)
{
    QFile f(QStringLiteral(":/vrt670/modes/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

#ifdef TESSALINE_DIAGRAMS
QImage render(QSvgRenderer* r)
{
    QImage img(540, 270, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    r->render(&p);
    return img;
}
#endif

bool wellFormed(const QByteArray& doc)
{
    QXmlStreamReader r(doc);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

const QByteArray r3t1 = "<use xlink:href=\"#r3t\" x=\"50\" y=\"30\"/>\n<use xlink:href=\"#arrowRight\" x=\"375\" y=\"130\"/>\n";
const QByteArray tc2 = "<use xlink:href=\"#tc\" x=\"50\" y=\"300\"/>\n<use xlink:href=\"#arrowRight\" x=\"375\" y=\"400\"/>\n";
const QByteArray dsp1 = "<use xlink:href=\"#dsp\" x=\"400\" y=\"30\"/>\n";
const QByteArray dsp2 = "<use xlink:href=\"#dsp\" x=\"400\" y=\"300\"/>\n";
const QByteArray out1 = "<use xlink:href=\"#out1\" x=\"750\" y=\"30\"/>\n";
const QByteArray out2 = "<use xlink:href=\"#out2\" x=\"750\" y=\"300\"/>\n";
const QByteArray conn1 = "<use xlink:href=\"#arrowRight\" x=\"725\" y=\"130\"/>\n";
const QByteArray conn2 = "<use xlink:href=\"#arrowRight\" x=\"725\" y=\"400\"/>\n";

} // namespace

class TestVrt670Policy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void variantSteps_data();
    void variantSteps();
    void channelGate_data();
    void channelGate();
    void splittingRule_data();
    void splittingRule();
    void splittingBackOn();
    void noSplittingStep();
    void compensation_data();
    void compensation();
    void workedExample();
    void escapedOutputText();
    void shown();
    void englishLabels();  // last: it turns the English flag on for good
};

void TestVrt670Policy::initTestCase()
{
    Fixture f("220");
    QVERIFY2(f.form(0)->sensorTypeCombo->count() >= 2, "sensor libraries missing");
}

// Each variant composes its parts in its own order; the earliest step ends
// up last. Defaults: channel 1 a three-wire Pt100, channel 2 a type K
// thermocouple, both outputs on, no splitting.
void TestVrt670Policy::variantSteps_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("10x") << "100" << QByteArray(r3t1 + dsp1);
    QTest::newRow("11x") << "110" << QByteArray(conn1 + out1 + r3t1 + dsp1);
    QTest::newRow("12x") << "120" << QByteArray(conn1 + out2 + out1 + r3t1 + dsp1);
    QTest::newRow("20x") << "200" << QByteArray(tc2 + dsp2 + r3t1 + dsp1);
    QTest::newRow("22x") << "220" << QByteArray(conn2 + conn1 + out2 + tc2 + dsp2 + out1 + r3t1 + dsp1);
}

void TestVrt670Policy::variantSteps()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, expected);
    Fixture f(suffix.toLatin1().constData());
    QVERIFY(f.policy->uiEvent(0));
    const QByteArray doc = f.policy->document();
    QCOMPARE(lines(doc), expected);
    // The template with the lines after the symbols and the texts of the
    // outputs drawn in their placeholders.
    QByteArray whole = templ(f.channels() < 2 ? "1xx" : "2xx");
    whole.replace(whole.indexOf("</defs>\n") + 8, 1, " " + expected);
    for (int c = 0; c < f.channels(); ++c)
        if (expected.contains(c ? out2 : out1))
            whole.replace(c ? "$$out2Text" : "$$out1Text", f.form(c)->out_combo->currentText().toUtf8());
    QCOMPARE(doc, whole);
    QVERIFY(wellFormed(doc));
}

void TestVrt670Policy::channelGate_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* s : {"100", "110", "120", "200", "220"})
        QTest::newRow(s) << s;
}

// Only a channel the model has passes, and nothing while defaults are
// applied; a refused call leaves the document as it was.
void TestVrt670Policy::channelGate()
{
    QFETCH(QString, suffix);
    Fixture f(suffix.toLatin1().constData());
    QVERIFY(f.policy->uiEvent(f.channels() - 1));
    const QByteArray before = f.policy->document();
    QVERIFY(!before.isEmpty());
    f.form(0)->inputCombo->blockSignals(true);
    f.form(0)->inputCombo->setCurrentIndex(0);
    QVERIFY(!f.policy->uiEvent(-1));
    QVERIFY(!f.policy->uiEvent(f.channels()));
    QVERIFY(!f.policy->uiEvent(2));
    f.policy->uiBlocked = true;
    QVERIFY(!f.policy->uiEvent(0));
    QCOMPARE(f.policy->document(), before);
    f.policy->uiBlocked = false;
    QVERIFY(f.policy->uiEvent(0));
    QVERIFY(f.policy->document() != before);
}

// Outputs are set first, then the splitting combos, each through the page;
// the final state is what the rule leaves.
void TestVrt670Policy::splittingRule_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("o1");
    QTest::addColumn<int>("o2");
    QTest::addColumn<int>("s1");
    QTest::addColumn<int>("s2");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("split");     // splitting positions after the rule
    QTest::addColumn<QList<bool>>("enabled");  // splitting combos enabled
    QTest::addColumn<QByteArray>("conn");      // the output connection lines

    const QByteArray sp1 = "<use xlink:href=\"#split1\" x=\"725\" y=\"130\"/>\n";
    const QByteArray sp2 = "<use xlink:href=\"#split2\" x=\"725\" y=\"130\"/>\n";
    using L = QList<int>;
    using B = QList<bool>;
    QTest::newRow("22x split 1") << "220" << 1 << 2 << 1 << 0 << 0 << L{1, 0} << B{true, false} << sp1;
    QTest::newRow("22x split 2") << "220" << 2 << 1 << 0 << 1 << 1 << L{0, 1} << B{false, true} << sp2;
    QTest::newRow("22x no split") << "220" << 1 << 1 << 0 << 0 << -1 << L{0, 0} << B{true, true}
                                  << QByteArray(conn2 + conn1);
    QTest::newRow("22x output 2 off") << "220" << 1 << 0 << 1 << 0 << -1 << L{0, 0} << B{false, false} << conn1;
    QTest::newRow("22x output 1 off") << "220" << 0 << 3 << 0 << 1 << -1 << L{0, 0} << B{false, false} << conn2;
    QTest::newRow("22x both off") << "220" << 0 << 0 << 1 << 0 << -1 << L{0, 0} << B{false, false} << QByteArray();
    QTest::newRow("12x split") << "120" << 2 << 2 << 1 << 0 << 0 << L{1, 0} << B{true, false} << sp1;
    QTest::newRow("12x no split") << "120" << 2 << 2 << 0 << 0 << -1 << L{0, 0} << B{true, true} << conn1;
    // Output 2 of a one-input model has no input of its own.
    QTest::newRow("12x output 1 off") << "120" << 0 << 2 << 1 << 0 << -1 << L{0, 0} << B{false, false}
                                      << QByteArray();
    QTest::newRow("12x output 2 off") << "120" << 2 << 0 << 1 << 0 << -1 << L{0, 0} << B{false, false} << conn1;
}

void TestVrt670Policy::splittingRule()
{
    QFETCH(QString, suffix);
    QFETCH(int, o1);
    QFETCH(int, o2);
    QFETCH(int, s1);
    QFETCH(int, s2);
    QFETCH(int, result);
    QFETCH(QList<int>, split);
    QFETCH(QList<bool>, enabled);
    QFETCH(QByteArray, conn);
    Fixture f(suffix.toLatin1().constData());
    f.form(0)->out_combo->setCurrentIndex(o1);
    f.form(1)->out_combo->setCurrentIndex(o2);
    if (s1)
        f.form(0)->splitting_combo->setCurrentIndex(s1);
    if (s2)
        f.form(1)->splitting_combo->setCurrentIndex(s2);
    QCOMPARE(f.policy->splittingHandler(), result);
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(f.form(c)->splitting_combo->currentIndex(), split.at(c));
        QCOMPARE(f.form(c)->splitting_combo->isEnabled(), enabled.at(c));
    }
    // A fresh redraw with the final settings.
    QVERIFY(f.policy->uiEvent(0));
    const QByteArray drawn = lines(f.policy->document());
    QVERIFY2(drawn.startsWith(conn), drawn.constData());
    const QByteArray rest = drawn.mid(conn.size());
    QVERIFY(!rest.contains("x=\"725\""));
    QVERIFY(!rest.contains("#split"));
    QVERIFY(!drawn.contains("#conn1to2"));
    QVERIFY(wellFormed(f.policy->document()));
}

// An output back on re-enables the combos but leaves splitting off.
void TestVrt670Policy::splittingBackOn()
{
    Fixture f("220");
    f.form(0)->splitting_combo->setCurrentIndex(1);
    QCOMPARE(f.form(1)->splitting_combo->isEnabled(), false);
    f.form(1)->out_combo->setCurrentIndex(0);
    QCOMPARE(f.form(0)->splitting_combo->currentIndex(), 0);
    QVERIFY(!f.form(0)->splitting_combo->isEnabled());
    QVERIFY(!f.form(1)->splitting_combo->isEnabled());
    QVERIFY(!f.policy->document().contains("#split"));
    f.form(1)->out_combo->setCurrentIndex(2);
    QCOMPARE(f.form(0)->splitting_combo->currentIndex(), 0);
    QCOMPARE(f.form(1)->splitting_combo->currentIndex(), 0);
    QVERIFY(f.form(0)->splitting_combo->isEnabled());
    QVERIFY(f.form(1)->splitting_combo->isEnabled());
    QVERIFY(lines(f.policy->document()).startsWith(conn2 + conn1));
}

// A two-input model without outputs has no splitting step.
void TestVrt670Policy::noSplittingStep()
{
    Fixture f("200");
    f.form(0)->splitting_combo->setCurrentIndex(1);
    f.form(1)->splitting_combo->setEnabled(false);
    QVERIFY(f.policy->uiEvent(0));
    QVERIFY(f.policy->uiEvent(1));
    QCOMPARE(f.form(0)->splitting_combo->currentIndex(), 1);
    QVERIFY(f.form(0)->splitting_combo->isEnabled());
    QVERIFY(!f.form(1)->splitting_combo->isEnabled());
}

void TestVrt670Policy::compensation_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("kind1");  // 1 RTD, 2 TC, 3 voltage, 4 resistance
    QTest::addColumn<int>("kind2");
    QTest::addColumn<int>("comp");    // channel whose compensation is set to "Other channel", or -1
    QTest::addColumn<QByteArray>("compLines");
    QTest::addColumn<bool>("error");

    const QByteArray up = "<use xlink:href=\"#arrowUp\" x=\"500\" y=\"245\"/>\n <use xlink:href=\"#tcComp\" x=\"460\" y=\"180\"/>\n";
    const QByteArray down = "<use xlink:href=\"#arrowDown\" x=\"500\" y=\"286\"/>\n <use xlink:href=\"#tcComp\" x=\"460\" y=\"300\"/>\n";
    for (const char* s : {"200", "220"}) {
        const QString m = QString::fromLatin1(s);
        QTest::newRow(qPrintable(m + " channel 1 by 2")) << m << 2 << 1 << 0 << up << false;
        QTest::newRow(qPrintable(m + " channel 2 by 1")) << m << 1 << 2 << 1 << down << false;
        QTest::newRow(qPrintable(m + " other not RTD")) << m << 2 << 3 << 0 << up << true;
        QTest::newRow(qPrintable(m + " internal")) << m << 2 << 2 << -1 << QByteArray() << false;
    }
}

void TestVrt670Policy::compensation()
{
    QFETCH(QString, suffix);
    QFETCH(int, kind1);
    QFETCH(int, kind2);
    QFETCH(int, comp);
    QFETCH(QByteArray, compLines);
    QFETCH(bool, error);
    Fixture f(suffix.toLatin1().constData());
    f.setSensorKind(0, kind1);
    f.setSensorKind(1, kind2);
    if (comp >= 0)
        f.form(comp)->tc_comp_combo->setCurrentIndex(2);
    QVERIFY(f.policy->uiEvent(0));
    QCOMPARE(f.policy->compensationError, error);
    QVERIFY(f.policy->document().endsWith(compLines + "</svg>\n"));
    QCOMPARE(f.policy->document().count("#tcComp\""), compLines.isEmpty() ? 0 : 1);

    // A sensor that is no thermocouple loses its compensation setting, and the
    // picture its compensation box.
    if (comp >= 0) {
        f.setSensorKind(comp, 1);
        QVERIFY(f.policy->uiEvent(0));
        QCOMPARE(f.form(comp)->tc_comp_combo->currentIndex(), 0);
        QVERIFY(!f.policy->document().contains("#tcComp\""));
        QVERIFY(!f.policy->compensationError);
    }
}

// Channel 1's thermocouple compensated by channel 2's thermoresistance,
// output 1 "Off", output 2 the 4 to 20 mA kind: the whole document.
void TestVrt670Policy::workedExample()
{
    Fixture f("220");
    f.setSensorKind(0, 2);
    f.setSensorKind(1, 1);
    f.form(0)->tc_comp_combo->setCurrentIndex(2);
    f.form(0)->out_combo->setCurrentIndex(0);
    f.form(1)->out_combo->setCurrentIndex(2);
    QCOMPARE(f.form(1)->out_combo->currentText(), QStringLiteral("4..20 mA"));
    QVERIFY(f.policy->uiEvent(1));

    QByteArray expected = templ("2xx");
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
    expected.replace("$$out2Text", "4..20 mA");
    QCOMPARE(f.policy->document(), expected);
    QVERIFY(expected.contains("$$out1Text"));

    // With channel 1's input off its DSP box stays, its sensor goes.
    f.form(0)->inputCombo->setCurrentIndex(0);
    const QByteArray drawn = lines(f.policy->document());
    QVERIFY(drawn.contains(dsp1));
    QVERIFY(!drawn.contains("<use xlink:href=\"#tc\""));
    QVERIFY(!drawn.contains("<use xlink:href=\"#arrowRight\" x=\"375\" y=\"130\"/>"));
}

// Texts go into the SVG as character data: a translation holding markup
// characters must not break the document.
void TestVrt670Policy::escapedOutputText()
{
    for (const char* s : {"110", "220"}) {
        Fixture f(s);
        QComboBox* out = f.form(0)->out_combo;
        out->setItemText(out->currentIndex(), QStringLiteral("0 & <20> \"mA\""));
        QVERIFY(f.policy->uiEvent(0));
        const QByteArray doc = f.policy->document();
        QVERIFY2(doc.contains(">0 &amp; &lt;20&gt; &quot;mA&quot;</text>"), s);
        QVERIFY2(wellFormed(doc), s);
#ifdef TESSALINE_DIAGRAMS
        QVERIFY(f.form(0)->pic_dsp_label->renderer()->isValid());
#endif
    }
}

// Every channel page shows the whole diagram; the edition without diagrams
// composes the same document and has nowhere to show it.
void TestVrt670Policy::shown()
{
    for (const char* s : {"100", "110", "120", "200", "220"}) {
        Fixture f(s);
        QVERIFY(f.policy->uiEvent(0));
        QVERIFY(lines(f.policy->document()).contains(dsp1));
#ifdef TESSALINE_DIAGRAMS
        for (int c = 0; c < f.channels(); ++c) {
            QVERIFY2(f.form(c)->pic_dsp_label->renderer()->isValid(), s);
            QCOMPARE(f.form(c)->pic_dsp_label->getAspect(), f.channels() < 2 ? 0.25 : 0.5);
        }
#else
        QVERIFY(f.dev->face->findChildren<QWidget*>(QStringLiteral("pic_dsp_label")).isEmpty());
#endif
    }
}

// A plug-in without its translation runs in English: the diagram shows
// "DSP" and "CJ" while the composed document keeps the Russian source.
void TestVrt670Policy::englishLabels()
{
    KVRTDevPlug untranslated("no-such-translation", nullptr);
    QVERIFY(KVRTDevPlug::isEnglish());
    Fixture f("220");
    QVERIFY(f.policy->english);
    f.setSensorKind(0, 2);
    f.setSensorKind(1, 1);
    f.form(0)->tc_comp_combo->setCurrentIndex(2);
    QVERIFY(f.policy->uiEvent(0));
    const QByteArray doc = f.policy->document();
    QVERIFY(doc.contains("ЦОС"));
    QVERIFY(doc.contains("#tcComp\""));
#ifdef TESSALINE_DIAGRAMS
    const QByteArray english = KSvgWidget::toEnglish(doc);
    QVERIFY(english.contains(">DSP</text>") && english.contains(">CJ</text>"));
    QSvgRenderer inEnglish(english), inRussian(doc);
    for (int c = 0; c < 2; ++c) {
        const QImage picture = render(f.form(c)->pic_dsp_label->renderer());
        QCOMPARE(picture, render(&inEnglish));
        QVERIFY(picture != render(&inRussian));
    }
#endif
}

QTEST_MAIN(TestVrt670Policy)
#include "test_vrt_670_policy.moc"
