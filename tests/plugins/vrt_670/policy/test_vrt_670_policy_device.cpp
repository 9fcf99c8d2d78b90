// The VRT-670 policies inside the series' device model: the variant each
// model gets, the diagram the device has drawn when it is built, splitting
// on the one-input two-output models, the relay output kind in the diagram,
// redraws that nest inside a redraw, and one picture per operation or edit.
#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670proxy.h"
#include "kvrt670tables.h"
#include "memproto.h"
#include "vrt_670_models.h"

#include <QXmlStreamReader>
#include <QtTest>
#include <cstring>
#include <memory>

#ifdef TESSALINE_DIAGRAMS
#include "ksvgwidget.h"
#include <QSvgRenderer>
#endif

using namespace vrt670test;

namespace {

KVRT670Proxy* policy(const KVRT670Device& dev)
{
    return static_cast<KVRT670Proxy*>(dev.getProxy());
}

QByteArray lines(const QByteArray& doc)
{
    const int at = doc.indexOf("</defs>\n") + 8;
    QByteArray tail = doc.mid(at);
    tail.chop(int(qstrlen("</svg>\n")));
    return tail.startsWith(' ') ? tail.mid(1) : tail;
}

bool wellFormed(const QByteArray& doc)
{
    QXmlStreamReader r(doc);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}


const QByteArray split1 = "<use xlink:href=\"#split1\" x=\"725\" y=\"130\"/>\n";

} // namespace

class TestVrt670PolicyOnDevice : public QObject
{
    Q_OBJECT

private slots:
    void builtModels_data();
    void builtModels();
    void splitting12x();
    void splitting22x();
    void nestedRedraw();
    void relayOutputText();
    void onePicturePerOperation();
};

void TestVrt670PolicyOnDevice::builtModels_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("channels");
    for (const char* s : {"-670-100", "-670-101"})
        QTest::newRow(s) << s << "10x" << 1;
    for (const char* s : {"-670-110", "-670-111"})
        QTest::newRow(s) << s << "11x" << 1;
    for (const char* s : {"-670-120", "-670-121"})
        QTest::newRow(s) << s << "12x" << 2;
    for (const char* s : {"-670-200", "-670-201"})
        QTest::newRow(s) << s << "20x" << 2;
    for (const char* s : {"-670-220", "-670-221"})
        QTest::newRow(s) << s << "22x" << 2;
}

// Each model gets its variant and has its diagram drawn once it is built;
// one-channel models refuse a second channel.
void TestVrt670PolicyOnDevice::builtModels()
{
    QFETCH(QString, suffix);
    QFETCH(QString, variant);
    QFETCH(int, channels);
    auto dev = make(suffix.toLatin1().constData());
    QVERIFY(dev);
    KVRT670Proxy* p = policy(*dev);
    const bool right = variant == "10x"   ? dynamic_cast<KVRT670_10x*>(p) != nullptr
                       : variant == "11x" ? dynamic_cast<KVRT670_11x*>(p) != nullptr
                       : variant == "12x" ? dynamic_cast<KVRT670_12x*>(p) != nullptr
                       : variant == "20x" ? dynamic_cast<KVRT670_20x*>(p) != nullptr
                                          : dynamic_cast<KVRT670_22x*>(p) != nullptr;
    QVERIFY(right);
    QCOMPARE(dev->getFaces().size(), channels);

    const QByteArray doc = p->document();
    QVERIFY(doc.contains(channels < 2 ? "viewBox=\"0 0 1080 270\"" : "viewBox=\"0 0 1080 540\""));
    QVERIFY(lines(doc).contains("<use xlink:href=\"#dsp\" x=\"400\" y=\"30\"/>\n"));
    QVERIFY(wellFormed(doc));
    // Every output the model has starts at the 4 to 20 mA kind.
    for (int c = 0; c < channels && variant != "10x" && variant != "20x"; ++c)
        QVERIFY(doc.contains(">4..20 mA</text>"));
#ifdef TESSALINE_DIAGRAMS
    for (int c = 0; c < channels; ++c) {
        KSvgWidget* shown = form(*dev, c)->pic_dsp_label;
        QVERIFY(shown->renderer()->isValid());
        QCOMPARE(shown->getAspect(), channels < 2 ? 0.25 : 0.5);
    }
#endif
    QVERIFY(!p->uiEvent(channels));
    QVERIFY(!p->uiEvent(-1));
    QCOMPARE(p->document(), doc);
    // A one-channel model's diagram never reads a second channel.
    if (channels < 2) {
        QString text;
        QVERIFY(p->getSensorCmd(1).isEmpty());
        QVERIFY(p->getOutputCmd(1, text).isEmpty());
        QVERIFY(p->getOutputConnCmd(1).isEmpty());
        QCOMPARE(p->outputMode(1), -1);
        QCOMPARE(p->splitting(1), -1);
        QCOMPARE(p->inputMode(1), -1);
        QCOMPARE(p->formInputAndDSPPictData(1), -1);
        QCOMPARE(p->formCompPictData(1), -1);
        QCOMPARE(p->document(), doc);
    }
}

// The one-input two-output models start splitting; an output turned off
// ends it, and it stays off when the output comes back.
void TestVrt670PolicyOnDevice::splitting12x()
{
    for (const char* s : {"-670-120", "-670-121"}) {
        for (int off = 0; off < 2; ++off) {
            auto dev = make(s);
            QCOMPARE(form(*dev, 0)->splitting_combo->currentIndex(), 1);
            QVERIFY(lines(policy(*dev)->document()).startsWith(split1));
            form(*dev, off)->out_combo->setCurrentIndex(0);
            for (int c = 0; c < 2; ++c) {
                QCOMPARE(form(*dev, c)->splitting_combo->currentIndex(), 0);
                QVERIFY(!form(*dev, c)->splitting_combo->isEnabled());
            }
            QVERIFY(!policy(*dev)->document().contains("#split"));
            QVERIFY(!policy(*dev)->document().contains("#conn1to2\""));
            form(*dev, off)->out_combo->setCurrentIndex(2);
            QCOMPARE(form(*dev, 0)->splitting_combo->currentIndex(), 0);
            QVERIFY(form(*dev, 0)->splitting_combo->isEnabled());
            QVERIFY(lines(policy(*dev)->document()).startsWith("<use xlink:href=\"#arrowRight\" x=\"725\" y=\"130\"/>\n"));
        }
    }
}

void TestVrt670PolicyOnDevice::splitting22x()
{
    auto dev = make("-670-220");
    form(*dev, 1)->splitting_combo->setCurrentIndex(1);
    QVERIFY(lines(policy(*dev)->document()).startsWith("<use xlink:href=\"#split2\" x=\"725\" y=\"130\"/>\n"));
    QVERIFY(!form(*dev, 0)->splitting_combo->isEnabled());
    form(*dev, 1)->out_combo->setCurrentIndex(0);
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(form(*dev, c)->splitting_combo->currentIndex(), 0);
        QVERIFY(!form(*dev, c)->splitting_combo->isEnabled());
    }
    form(*dev, 1)->out_combo->setCurrentIndex(1);
    for (int c = 0; c < 2; ++c) {
        QCOMPARE(form(*dev, c)->splitting_combo->currentIndex(), 0);
        QVERIFY(form(*dev, c)->splitting_combo->isEnabled());
    }
}

// Ending a split inside a redraw redraws again; the document the outer
// redraw leaves draws what a fresh redraw of the final settings draws.
void TestVrt670PolicyOnDevice::nestedRedraw()
{
    auto dev = make("-670-220");
    form(*dev, 0)->splitting_combo->setCurrentIndex(1);
    QVERIFY(policy(*dev)->document().contains("#split1\""));
    form(*dev, 1)->out_combo->setCurrentIndex(0);
    const QByteArray nested = policy(*dev)->document();
    QVERIFY(wellFormed(nested));
    QVERIFY(!nested.contains("#split"));
    QVERIFY(policy(*dev)->uiEvent(0));
    const QByteArray fresh = policy(*dev)->document();
    QVERIFY(!nested.contains("$$out1Text"));
    // The outer redraw repeats the nested one's lines at the same places.
    const auto lineSet = [](const QByteArray& doc) {
        QSet<QByteArray> set;
        for (const QByteArray& l : lines(doc).split('\n'))
            set.insert(l.trimmed());
        return set;
    };
    QCOMPARE(lineSet(nested), lineSet(fresh));
    QCOMPARE(nested.left(nested.indexOf("</defs>")), fresh.left(fresh.indexOf("</defs>")));
}

// In a threshold mode the output may drive a relay unit; its name is the
// output box's text.
void TestVrt670PolicyOnDevice::relayOutputText()
{
    auto dev = make("-670-110");
    Ui::KVRTx7x* f = form(*dev, 0);
    f->threshold_combo->setCurrentIndex(1);
    const int relay = f->out_combo->findText(QStringLiteral("VRT-930"));
    QVERIFY(relay > 0);
    f->out_combo->setCurrentIndex(relay);
    QVERIFY(policy(*dev)->document().contains(">VRT-930</text>"));
    QVERIFY(lines(policy(*dev)->document()).startsWith("<use xlink:href=\"#arrowRight\" x=\"725\" y=\"130\"/>\n"));
}

// Every value an operation puts into the page runs the rules, but the
// diagram is composed and loaded once for the whole operation or user edit,
// and not at all when the picture stays as it is.
void TestVrt670PolicyOnDevice::onePicturePerOperation()
{
    auto dev = make("-670-220");
    KVRT670Proxy* p = policy(*dev);
    int loads = 0;
#ifdef TESSALINE_DIAGRAMS
    for (int c = 0; c < 2; ++c)
        connect(form(*dev, c)->pic_dsp_label->renderer(), &QSvgRenderer::repaintNeeded, [&loads] { ++loads; });
#endif
    // Each load's document is what a fresh redraw of the final page draws.
    const auto fresh = [&] {
        const QByteArray now = p->document();
        return p->uiEvent(0) && p->document() == now;
    };
#ifdef TESSALINE_DIAGRAMS
    const int perPicture = 2;  // both channel pages show it
#else
    const int perPicture = 0;
#endif

    // A configuration that changes the picture on both channels.
    Ui::KVRTx7x* f1 = form(*dev, 0);
    Ui::KVRTx7x* f2 = form(*dev, 1);
    f2->sensorTypeCombo->setCurrentIndex(1);
    f1->out_combo->setCurrentIndex(0);
    f2->out_combo->setCurrentIndex(3);
    f1->threshold_combo->setCurrentIndex(1);
    f2->splitting_combo->setCurrentIndex(0);
    const QByteArray changed = p->document();
    MemProto mem(4096);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QByteArray text;
    QCOMPARE(dev->write_config(&text), DevOperOk);

    loads = 0;
    QVERIFY(dev->set_fixed_config(0));
    QCOMPARE(loads, perPicture);
    QVERIFY(p->document() != changed);
    QVERIFY(fresh());
    const QByteArray defaults = p->document();

    loads = 0;
    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(loads, perPicture);
    QCOMPARE(p->document(), changed);
    QVERIFY(fresh());

    // The same image again: the picture stays, nothing is loaded.
    loads = 0;
    QCOMPARE(dev->read_cfg_from_device(&mem), DevOperOk);
    QCOMPARE(loads, 0);

    QVERIFY(dev->set_fixed_config(0));
    loads = 0;
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    QCOMPARE(loads, perPicture);
    QCOMPARE(p->document(), changed);

    // One edit by the user: channel 2's sensor type, by the keyboard.
    loads = 0;
    f2->sensorTypeCombo->setFocus();
    QTest::keyClick(f2->sensorTypeCombo, Qt::Key_Up);
    QCOMPARE(f2->sensorTypeCombo->currentIndex(), 0);
    QCOMPARE(loads, perPicture);
    QVERIFY(fresh());
    // An edit the picture does not show loads nothing.
    loads = 0;
    QTest::keyClick(f1->t_max_spin, Qt::Key_Down);
    QCOMPARE(loads, 0);
    QVERIFY(p->document() != defaults);
}

QTEST_MAIN(TestVrt670PolicyOnDevice)
#include "test_vrt_670_policy_device.moc"
