// What loads, edits and comparisons leave on a VRT-670 page: a device image
// or a configuration file read into a page left in any state ends with the
// page equal to the source; every editor whose value is stored marks the page
// modified; a comparison changes nothing and marks nothing modified.
#include "kunheld.h"
#include "kvrt670device.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "scripteddialogs.h"
#include "vrt_670_models.h"
#include "vrt_x7x_image.h"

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
    void seriesMarkNamesTheValue_data();
    void seriesMarkNamesTheValue();
    void inputCodeOfAFile_data();
    void inputCodeOfAFile();
    void ruleLeavesNoItem_data();
    void ruleLeavesNoItem();
    void sameEndWhateverThePage_data();
    void sameEndWhateverThePage();
    void baseOfUnknownSensor_data() { x7xtest::addBaseOfUnknownSensorRows(); }
    void baseOfUnknownSensor();

private:
    // The text of the box a save refuses with; empty when the save goes.
    QString refusal(KVRT670Device& dev)
    {
        const int boxes = dialogs->messages.size();
        if (!fileText(dev).isEmpty() || dialogs->messages.size() != boxes + 1)
            return QString();
        return dialogs->messages.takeLast().text;
    }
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
    QVERIFY(QTest::qWaitForWindowExposed(dev->face, 30000));
    dev->toggle_advanced();
    form(*dev, 0)->threshold_combo->setCurrentIndex(3);
    const QByteArray before = written(*dev);
    // Channel 1's editor, or the calculator's.
    QWidget* editor = widget.startsWith("ref_") ? dev->face->findChild<QWidget*>(widget)
                                                : form(*dev, 0)->scrollAreaWidgetContents->findChild<QWidget*>(widget);
    QVERIFY(editor);
    // The calculator's rows live on its own tab.
    dev->tabs->setCurrentIndex(widget.startsWith("ref_") ? 0 : 1);
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 30000);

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
    QVERIFY(QTest::qWaitForWindowExposed(dev->face, 30000));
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

// A number box the series marks itself (a threshold its limits cannot hold,
// a hidden row kept with a value its row cannot store) says what the
// source held, as the framework's marks do: in its tooltip and in the
// refusal.
void TestVrt670Keep::seriesMarkNamesTheValue_data()
{
    QTest::addColumn<int>("type"); // channel 1's sensor type
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("editor");
    QTest::newRow("threshold beyond the limits") << 0 << "High threshold value" << "5000" << "high_threshold_spin";
    QTest::newRow("hidden limit its row cannot store") << 2 << "Temperature max" << "70000" << "t_max_spin";
}

void TestVrt670Keep::seriesMarkNamesTheValue()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, editor);
    auto src = make("-670-110");
    x7xtest::setClass(*src, type);
    setThresholds(*src, 0, 0, 100);
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, "Channel 1", key.toLatin1().constData(), value.toLatin1()));

    auto dev = make("-670-110");
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    auto* box = form(*dev, 0)->scrollAreaWidgetContents->findChild<QAbstractSpinBox*>(editor);
    QVERIFY(box);
    QVERIFY(kunheld::isMarked(box));
    QVERIFY2(box->toolTip().contains(value), qPrintable(box->toolTip()));
    const QString box_text = refusal(*dev);
    QVERIFY2(box_text.contains(value), qPrintable(box_text));
}

// The input code and the sensor class follow the channel's sensor, and
// their rows are never shown: a file that lacks them gives the sensor's
// own, unmarked; one that holds what no sensor of the page writes marks
// the sensor type, which the user sees and chooses, and nothing hidden.
void TestVrt670Keep::inputCodeOfAFile_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // empty: the key is left out
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("named"); // what the refusal and the tooltip name besides the type
    for (int channel : {0, 1}) {
        const QByteArray c = channel ? "channel 2" : "channel 1";
        QTest::addRow("%s thermocouple, no input connection", c.constData())
            << channel << 1 << "Input connection" << "" << false << "";
        QTest::addRow("%s voltage, no input connection", c.constData())
            << channel << 2 << "Input connection" << "" << false << "";
        QTest::addRow("%s resistance, no input connection", c.constData())
            << channel << 3 << "Input connection" << "" << false << "";
        QTest::addRow("%s thermocouple, no sensor class", c.constData())
            << channel << 1 << "Sensor type" << "" << false << "";
        QTest::addRow("%s thermocouple, input connection no number", c.constData())
            << channel << 1 << "Input connection" << "junk" << true << "unknown (junk)";
        QTest::addRow("%s thermoresistance, input connection no number", c.constData())
            << channel << 0 << "Input connection" << "junk" << true << "unknown (junk)";
        QTest::addRow("%s thermocouple, a voltage input's code", c.constData())
            << channel << 1 << "Input connection" << "3" << true << "Voltage";
        // The class row has no editor: its text that is no number is named
        // as the file holds it, apart from a file's own "nan".
        QTest::addRow("%s thermocouple, sensor class no number", c.constData())
            << channel << 1 << "Sensor type" << "junk" << true << "unknown (junk)";
        QTest::addRow("%s thermocouple, sensor class nan", c.constData())
            << channel << 1 << "Sensor type" << "nan" << true << "unknown (nan)";
    }
}

void TestVrt670Keep::inputCodeOfAFile()
{
    QFETCH(int, channel);
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, marked);
    QFETCH(QString, named);
    static const char* const characteristics[] = {"Pt α=0.00385", "J", "U lin", "R lin"};
    auto src = make("-670-220");
    x7xtest::setSensor(*src, channel, type, characteristics[type]);
    const QByteArray saved = fileText(*src);
    const QByteArray image = written(*src);
    const char* section = channel ? "Channel 2" : "Channel 1";
    QByteArray text = saved;
    if (value.isEmpty())
        text = x7xtest::withoutKey(text, section, key.toLatin1().constData());
    else
        QVERIFY(x7xtest::setSectionKey(text, section, key.toLatin1().constData(), value.toLatin1()));
    QVERIFY(text != saved);

    auto dev = make("-670-220");
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    Ui::KVRTx7x* f = form(*dev, channel);
    // Nothing the user cannot see is marked.
    for (QWidget* w : dev->face->findChildren<QWidget*>())
        if (kunheld::isMarked(w))
            QVERIFY2(w == f->sensorTypeCombo, qPrintable(w->objectName()));
    QCOMPARE(kunheld::isMarked(f->sensorTypeCombo), marked);
    const QString box = refusal(*dev);
    if (!marked) {
        QVERIFY2(box.isEmpty(), qPrintable(box));
        // The page holds the source: the device gets its image back.
        QCOMPARE(written(*dev), image);
        QCOMPARE(fileText(*dev), saved);
        return;
    }
    QVERIFY(box.contains(f->sensorTypeLabel->text()));
    QVERIFY2(!box.contains("not shown"), qPrintable(box));
    // The channel's own type, then what the file holds.
    const QString given = f->sensorTypeCombo->itemText(type) + " / " + named;
    QVERIFY2(box.contains(given), qPrintable(box));
    QVERIFY2(f->sensorTypeCombo->toolTip().contains(given), qPrintable(f->sensorTypeCombo->toolTip()));
    QVERIFY2(value == "nan" || !box.contains("nan"), qPrintable(box));
    // The type shows none; the user's choice of one clears it.
    QCOMPARE(f->sensorTypeCombo->currentIndex(), -1);
    f->sensorTypeCombo->setFocus();
    QTest::keyClick(f->sensorTypeCombo, Qt::Key_Down);
    QVERIFY(!kunheld::isMarked(f->sensorTypeCombo));
    QVERIFY(!fileText(*dev).isEmpty());
}

// A combo box left on no item by a load stays there, marked, whatever the
// page's rules do when the user changes another row, until the user
// chooses an item of it; while its row cannot be reached the refusal says
// how to reach it.
void TestVrt670Keep::ruleLeavesNoItem_data()
{
    QTest::addColumn<QString>("row");
    QTest::newRow("splitting, an output turned off") << "splitting";
    QTest::newRow("compensation, another sensor type") << "compensation";
}

void TestVrt670Keep::ruleLeavesNoItem()
{
    QFETCH(QString, row);
    const bool splitting = row == "splitting";
    auto src = make("-670-220");
    setType(*src, 0, 1, "K");
    QByteArray text = fileText(*src);
    QVERIFY(x7xtest::setSectionKey(text, "Channel 1", splitting ? "Splitting" : "Cold junction comp", "7"));

    auto dev = make("-670-220");
    dev->face->resize(1200, 900);
    dev->face->show();
    QVERIFY(QTest::qWaitForWindowExposed(dev->face, 30000));
    QCOMPARE(dev->read_config(text, false), DevOperOk);
    Ui::KVRTx7x* f = form(*dev, 0);
    QComboBox* combo = splitting ? f->splitting_combo : f->tc_comp_combo;
    QLabel* label = splitting ? f->splitting_label : f->tc_comp_label;
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(combo));

    // The user changes the row the rule follows.
    QComboBox* other = splitting ? form(*dev, 1)->out_combo : f->sensorTypeCombo;
    dev->tabs->setCurrentIndex(splitting ? 2 : 1);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Home);
    QCOMPARE(other->currentIndex(), 0);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(combo));
    QString box = refusal(*dev);
    QVERIFY2(box.contains(label->text()), qPrintable(box));
    // How to reach it, not the plain advice to reset the whole page.
    QVERIFY2(!box.contains("reset defaults to clear it"), qPrintable(box));

    // Back: still no item until the user chooses one.
    QTest::keyClick(other, splitting ? Qt::Key_End : Qt::Key_Down);
    if (splitting)
        QCOMPARE(other->currentIndex(), other->count() - 1);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(kunheld::isMarked(combo));
    QVERIFY(!refusal(*dev).isEmpty());
    dev->tabs->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(combo->isVisible() && combo->isEnabled(), 30000);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QVERIFY(combo->currentIndex() >= 0);
    QVERIFY(!kunheld::isMarked(combo));
    QVERIFY(!fileText(*dev).isEmpty());
}

// A source the page cannot take as it is (an input code of no sensor, a
// sensor id in no registry) read or opened into a fresh page and into
// pages left showing other sensors, thresholds and files: each ends with
// the same marks, save and write, before and after the same choices.
void TestVrt670Keep::sameEndWhateverThePage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("J, input code 7") << "code 7" << false << QStringList();
    QTest::newRow("J, input code 7, thermocouple then resistance")
        << "code 7" << false << QStringList{"1:type:1", "1:type:3"};
    for (bool file : {false, true}) {
        const char* way = file ? "file" : "image";
        for (int id : {77, 0}) {
            QTest::addRow("%s, sensor id %d", way, id) << QString("id %1").arg(id) << file << QStringList();
            QTest::addRow("%s, sensor id %d, a type chosen", way, id)
                << QString("id %1").arg(id) << file << QStringList{"1:type:1"};
            QTest::addRow("%s, sensor id %d, a characteristic chosen", way, id)
                << QString("id %1").arg(id) << file << QStringList{"1:type:1", "1:char:K"};
        }
    }
    QTest::newRow("file, sensor id 65536, voltage chosen") << "id 65536" << true << QStringList{"1:type:2"};
}

void TestVrt670Keep::sameEndWhateverThePage()
{
    QFETCH(QString, source);
    QFETCH(bool, fromFile);
    QFETCH(QStringList, steps);
    auto src = make("-670-220");
    if (source == "code 7")
        setType(*src, 0, 1, "J");
    x7xtest::Source s{written(*src), fileText(*src)};
    if (source == "code 7") {
        s.memory[2010] = char(7);
    } else {
        QVERIFY(x7xtest::setSensorId(s, source.section(' ', 1).toInt()));
    }
    mendImageCrc(s.memory, 2000, 1631);

    using Page = QPair<QString, std::function<void(KVRT670Device&)>>;
    const QList<Page> pages{
        {"Ni 0.00617, narrow, thresholds on",
         [](KVRT670Device& d) {
             for (int c = 0; c < 2; ++c) {
                 setType(d, c, 0, "Ni α=0.00617");
                 form(d, c)->t_max_spin->setValue(120);
                 form(d, c)->t_min_spin->setValue(20);
                 setThresholds(d, c, 30, 100);
                 form(d, c)->out_combo->setCurrentIndex(4);
             }
         }},
        {"a narrow resistance, then a thermocouple",
         [](KVRT670Device& d) {
             setType(d, 0, 3);
             form(d, 0)->r_min_spin->setValue(100);
             form(d, 0)->r_max_spin->setValue(130);
             setType(d, 0, 1, "K");
         }},
        {"another file opened",
         [](KVRT670Device& d) {
             auto other = make("-670-220");
             setType(*other, 0, 2);
             form(*other, 0)->v_max_spin->setValue(50);
             setThresholds(*other, 0, -20, 40);
             QCOMPARE(d.read_config(fileText(*other), false), DevOperOk);
         }},
    };
    x7xtest::sameEndWhateverThePage<Models>("-670-220", s, fromFile, pages, steps);
    // The sensor in no registry says so at each load.
    dialogs->messages.clear();
}

// The base resistance of a sensor in no registry shows no entry until the
// user's sensor shows one; what the user does not choose goes back as the
// source held it, whatever the page showed before.
void TestVrt670Keep::baseOfUnknownSensor()
{
    x7xtest::baseOfUnknownSensor<Models>("-670-220", [](QByteArray& m) { mendImageCrc(m, 2000, 1631); });
    // The sensor in no registry says so at each load; the refusals name it.
    dialogs->messages.clear();
}

QTEST_MAIN(TestVrt670Keep)
#include "test_vrt_670_keep.moc"
