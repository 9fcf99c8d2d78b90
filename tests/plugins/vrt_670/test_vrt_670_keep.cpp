// What loads, edits and comparisons leave on a VRT-670 page: a device image
// or a configuration file read into a page left in any state ends with the
// page equal to the source; every editor whose value is stored marks the page
// modified; a comparison changes nothing and marks nothing modified.
#include "kvrt670device.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "scripteddialogs.h"
#include "vrt_670_models.h"

#include <QTemporaryDir>
#include <QtTest>
#include <iterator>
#include <memory>

using namespace vrt670test;
using x7xtest::fileText;
using x7xtest::typeInto;

namespace {

QByteArray written(KVRT670Device& dev)
{
    return x7xtest::written(dev, Models::memorySize);
}

void setType(KVRT670Device& dev, int channel, int type, const char* characteristic = nullptr)
{
    x7xtest::setSensor(dev, channel, type, characteristic);
}

// A channel's thresholds, both limits on.
void setThresholds(KVRT670Device& dev, int channel, int low, int high)
{
    Ui::KVRTx7x* f = form(dev, channel);
    f->threshold_combo->setCurrentIndex(3);
    f->high_threshold_spin->setValue(high);
    f->low_threshold_spin->setValue(low);
}

using Setting = x7xtest::Setting<KVRT670Device>;
using Family = x7xtest::Family<KVRT670Device>;

// Sources and page states of the two-input two-output models.
const Setting sources22[] = {
    {"channel 1 splits", [](KVRT670Device& d) { form(d, 0)->splitting_combo->setCurrentIndex(1); }},
    {"channel 2 splits with its threshold",
     [](KVRT670Device& d) {
         form(d, 1)->splitting_combo->setCurrentIndex(1);
         form(d, 1)->threshold_combo->setCurrentIndex(2);
         form(d, 0)->out_combo->setCurrentIndex(7); // a relay kind
     }},
    {"voltage thresholds",
     [](KVRT670Device& d) {
         setType(d, 0, 2);
         form(d, 0)->v_max_spin->setValue(100);
         form(d, 0)->v_min_spin->setValue(-100);
         setThresholds(d, 0, -80, 80);
     }},
    {"resistance thresholds",
     [](KVRT670Device& d) {
         setType(d, 1, 3);
         form(d, 1)->r_max_spin->setValue(250);
         form(d, 1)->r_min_spin->setValue(20);
         setThresholds(d, 1, 30, 240);
     }},
    {"thermocouple compensated by channel 2",
     [](KVRT670Device& d) {
         setType(d, 0, 1, "K");
         form(d, 0)->tc_comp_combo->setCurrentIndex(2);
     }},
    // Rows the sensor hides keep what an earlier sensor left in them.
    {"channel 1 voltage after a thermocouple",
     [](KVRT670Device& d) {
         setType(d, 0, 1, "J");
         setType(d, 0, 2);
     }},
    {"channel 2 thermocouple after Cu 0.00426",
     [](KVRT670Device& d) {
         setType(d, 1, 0, "Cu α=0.00426");
         setType(d, 1, 1, "J");
         form(d, 1)->t_max_spin->setValue(500);
         form(d, 1)->t_min_spin->setValue(0);
     }},
};
const Setting pages22[] = {
    {"fresh", [](KVRT670Device&) {}},
    {"output 2 off", [](KVRT670Device& d) { form(d, 1)->out_combo->setCurrentIndex(0); }},
    {"output 1 off", [](KVRT670Device& d) { form(d, 0)->out_combo->setCurrentIndex(0); }},
    {"input 1 off", [](KVRT670Device& d) { form(d, 0)->inputCombo->setCurrentIndex(0); }},
    {"narrow voltage and resistance",
     [](KVRT670Device& d) {
         setType(d, 0, 2);
         form(d, 0)->v_min_spin->setValue(0);
         form(d, 0)->v_max_spin->setValue(50);
         setType(d, 1, 3);
         form(d, 1)->r_min_spin->setValue(100);
         form(d, 1)->r_max_spin->setValue(120);
     }},
    {"channel 2 compensated by channel 1",
     [](KVRT670Device& d) {
         setType(d, 1, 1, "K");
         form(d, 1)->tc_comp_combo->setCurrentIndex(2);
     }},
    {"channel 2 splits", [](KVRT670Device& d) { form(d, 1)->splitting_combo->setCurrentIndex(1); }},
    {"thermocouples shown",
     [](KVRT670Device& d) {
         setType(d, 0, 1, "J");
         setType(d, 1, 1, "J");
     }},
};

// The one-input two-output models: the input feeds both outputs.
const Setting sources12[] = {
    {"built-in splitting", [](KVRT670Device&) {}},
    {"voltage thresholds",
     [](KVRT670Device& d) {
         setType(d, 0, 2);
         form(d, 0)->v_max_spin->setValue(100);
         form(d, 0)->v_min_spin->setValue(-100);
         setThresholds(d, 0, -80, 80);
     }},
};
const Setting pages12[] = {
    {"fresh", [](KVRT670Device&) {}},
    {"output 2 off", [](KVRT670Device& d) { form(d, 1)->out_combo->setCurrentIndex(0); }},
    {"output 1 off", [](KVRT670Device& d) { form(d, 0)->out_combo->setCurrentIndex(0); }},
    {"narrow voltage",
     [](KVRT670Device& d) {
         setType(d, 0, 2);
         form(d, 0)->v_min_spin->setValue(0);
         form(d, 0)->v_max_spin->setValue(50);
     }},
};

const Family families[] = {
    {"-670-220", sources22, int(std::size(sources22)), pages22, int(std::size(pages22))},
    {"-670-120", sources12, int(std::size(sources12)), pages12, int(std::size(pages12))},
};

} // namespace

class TestVrt670Keep : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
    void init() { dialogs.reset(new ScriptedDialogs); }
    void cleanup()
    {
        // Every load here is sound: no box was needed. The script goes
        // first, so that a failing row leaves no box to a real dialog.
        const QStringList texts = dialogs->messageTexts();
        dialogs.reset();
        QCOMPARE(texts, QStringList());
    }

    void loadEndsAtTheSource_data();
    void loadEndsAtTheSource();
    void editsMarkModified_data();
    void editsMarkModified();
    void thresholdDelayMarkFollowsInCompare();
    void comparisonLeavesThePage_data();
    void comparisonLeavesThePage();
};

void TestVrt670Keep::loadEndsAtTheSource_data()
{
    x7xtest::addLoadRows(families);
}

void TestVrt670Keep::loadEndsAtTheSource()
{
    QFETCH(int, family);
    QFETCH(int, source);
    QFETCH(int, page);
    QFETCH(bool, fromFile);
    std::unique_ptr<KVRT670Device> dev;
    QByteArray image, text;
    x7xtest::loadIntoPage<Models>(families[family], source, page, fromFile, dev, image, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fileText(*dev), text);
    for (int c = 0; c < dev->channelCount; ++c) {
        QVERIFY(form(*dev, c)->high_threshold_spin->styleSheet().isEmpty());
        QVERIFY(form(*dev, c)->low_threshold_spin->styleSheet().isEmpty());
    }
}

void TestVrt670Keep::editsMarkModified_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("text");
    // Typed with the page in the additional view, both thresholds on.
    QTest::newRow("low threshold") << "low_threshold_spin" << "-20";
    QTest::newRow("high threshold") << "high_threshold_spin" << "120";
    QTest::newRow("threshold delay") << "threshold_delay_spin" << "17";
    QTest::newRow("ref point count") << "ref_point_spin" << "9";
    QTest::newRow("ref table offset") << "ref_offset_spin" << "2.5";
}

void TestVrt670Keep::editsMarkModified()
{
    QFETCH(QString, widget);
    QFETCH(QString, text);
    auto dev = make("-670-220");
    dev->face->resize(1200, 900);
    dev->face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev->face));
    dev->toggle_advanced();
    form(*dev, 0)->threshold_combo->setCurrentIndex(3);
    const QByteArray before = written(*dev);
    // Channel 1's editor, or the calculator's.
    QWidget* editor = widget.startsWith("ref_") ? dev->face->findChild<QWidget*>(widget)
                                                : form(*dev, 0)->scrollAreaWidgetContents->findChild<QWidget*>(widget);
    QVERIFY(editor);
    // The calculator's rows live on its own tab.
    dev->tabs->setCurrentIndex(widget.startsWith("ref_") ? 0 : 1);
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 20000);

    QSignalSpy modified(dev.get(), &KDevice::modified);
    typeInto(editor, text.toLatin1().constData());
    QVERIFY(modified.count() >= 1);
    // The edit is what the page now stores.
    QVERIFY(written(*dev) != before);
}

void TestVrt670Keep::thresholdDelayMarkFollowsInCompare()
{
    auto dev = make("-670-110");
    dev->face->resize(1200, 900);
    dev->face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev->face));
    dev->toggle_advanced();
    MemProto mem(Models::memorySize);
    QCOMPARE(dev->write_cfg_to_device(&mem), DevOperOk);
    QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
    Ui::KVRTx7x* f = form(*dev, 0);
    QVERIFY(f->threshold_delay_h->isHidden());
    QSignalSpy modified(dev.get(), &KDevice::modified);
    typeInto(f->threshold_delay_spin, "5");
    QCOMPARE(f->threshold_delay_spin->value(), 5);
    QVERIFY(modified.count() >= 1);
    QVERIFY(!f->threshold_delay_h->isHidden());
    typeInto(f->threshold_delay_spin, "0");
    QVERIFY(f->threshold_delay_h->isHidden());
    dev->leave(true);
}

void TestVrt670Keep::comparisonLeavesThePage_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("equal");
    QTest::newRow("device, equal") << false << true;
    QTest::newRow("device, different") << false << false;
    QTest::newRow("file, equal") << true << true;
    QTest::newRow("file, different") << true << false;
}

void TestVrt670Keep::comparisonLeavesThePage()
{
    QFETCH(bool, withFile);
    QFETCH(bool, equal);
    // A page whose rules have a say: output 2 off, channel 2 a thermocouple
    // with its thresholds, against a source that splits and compensates.
    auto dev = make("-670-220");
    form(*dev, 1)->out_combo->setCurrentIndex(0);
    setType(*dev, 1, 1, "K");
    setThresholds(*dev, 1, 100, 900);
    auto src = make("-670-220");
    if (equal) {
        pages22[1].apply(*src);
        setType(*src, 1, 1, "K");
        setThresholds(*src, 1, 100, 900);
    } else {
        sources22[0].apply(*src);
        sources22[4].apply(*src);
        setThresholds(*src, 0, -20, 120);
    }
    const QByteArray pageImage = written(*dev);
    const QByteArray pageText = fileText(*dev);
    MemProto mem(Models::memorySize);
    QCOMPARE(src->write_cfg_to_device(&mem), DevOperOk);
    QTemporaryDir dir;
    const QString path = x7xtest::fileIn(dir, fileText(*src));
    QVERIFY(!path.isEmpty());

    QSignalSpy modified(dev.get(), &KDevice::modified);
    for (int round = 0; round < 2; ++round) {
        if (withFile) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(dev->compare_to_file(f), DevOperOk);
        } else {
            QCOMPARE(dev->compare_to_device(&mem), DevOperOk);
        }
        // Marks where the source differs, on the rows the page shows.
        bool marked = false;
        for (QLabel* l : dev->face->findChildren<QLabel*>())
            if ((l->objectName().endsWith("_h") || l->objectName().endsWith("H")) && !l->isHidden())
                marked = true;
        QCOMPARE(marked, !equal);
        dev->leave(true);
    }
    QCOMPARE(modified.count(), 0);
    QCOMPARE(written(*dev), pageImage);
    QCOMPARE(fileText(*dev), pageText);
    QCOMPARE(form(*dev, 1)->out_combo->currentIndex(), 0);
}

QTEST_MAIN(TestVrt670Keep)
#include "test_vrt_670_keep.moc"
