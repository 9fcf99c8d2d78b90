// The channel page form: widgets, grid places, items, ranges and texts.
#include "kvrtx7x_form.h"

#include <QScrollArea>
#include <QtTest>

// Checks the channel page form that Ui::KVRTx7x::setupUi builds: page and layout properties, where
// each labelled row sits in the grid, combo items, spin ranges, texts, tab order and the diagram
// column. QtTest gives every test function and every data row a fresh page through init and
// cleanup.
class TestX7xForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void page();
    void rows_data();
    void rows();
    void comboItems_data();
    void comboItems();
    void doubleSpins_data();
    void doubleSpins();
    void intSpins_data();
    void intSpins();
    void remarksAndHeaders();
    void tabOrder();
    void diagramColumn();
    void freshFormShowsPlaceholders();

private:
    // pageWidget is the page setupUi fills; form holds the pointers to its widgets and layouts.
    // Both are created again before each test function or data row, so no test sees edits made by
    // another.
    QWidget* pageWidget = nullptr;
    Ui::KVRTx7x* form = nullptr;

    // Finds a named child of the page by type and logs its name when absent, so a failing QVERIFY
    // on the null result that follows shows which widget was missing. Returns null if no child of
    // that name and type exists.
    template <class T> T* w(const QString& name) const
    {
        T* found = pageWidget->findChild<T*>(name);
        if (!found)
            qWarning("no widget %s", qPrintable(name));
        return found;
    }
};

// QtTest calls init before each test function and before each data row of a data-driven function.
void TestX7xForm::init()
{
    pageWidget = new QWidget;
    form = new Ui::KVRTx7x;
    form->setupUi(pageWidget);
}

// form is deleted before pageWidget, the reverse of the order in which init creates them.
void TestX7xForm::cleanup()
{
    delete form;
    delete pageWidget;
}

// page: besides the object name, fixed 890x1025 size and 660 minimum width of the fresh page, a
// second setupUi on a widget already named "mine" must leave that name as it is.
void TestX7xForm::page()
{
    QCOMPARE(pageWidget->objectName(), QString("KVRTx7x"));
    QCOMPARE(pageWidget->size(), QSize(890, 1025));
    QCOMPARE(pageWidget->minimumWidth(), 660);
    QWidget named;
    named.setObjectName("mine");
    Ui::KVRTx7x other;
    other.setupUi(&named);
    QCOMPARE(named.objectName(), QString("mine"));

    // The scroll area is the first item of mainLayout, with no margins and no frame;
    // SetMinimumSize keeps the page from shrinking below the layout's minimum size.
    QCOMPARE(form->mainLayout->spacing(), 5);
    QCOMPARE(form->mainLayout->sizeConstraint(), QLayout::SetMinimumSize);
    QCOMPARE(form->mainLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(form->mainLayout->itemAt(0)->widget(), form->scrollArea);
    QCOMPARE(form->scrollArea->frameShape(), QFrame::NoFrame);
    QCOMPARE(form->scrollArea->frameShadow(), QFrame::Plain);
    QVERIFY(form->scrollArea->widgetResizable());
    QCOMPARE(form->scrollArea->alignment(), Qt::AlignCenter);
    QCOMPARE(form->scrollArea->widget(), form->scrollAreaWidgetContents);

    // horizontalLayout holds four items in this order: a MinimumExpanding 5x20 spacer, the config
    // grid, the squirrel diagram column and a 10x20 spacer.
    QHBoxLayout* h = form->horizontalLayout;
    QCOMPARE(h->spacing(), 5);
    QCOMPARE(h->sizeConstraint(), QLayout::SetMaximumSize);
    QCOMPARE(h->count(), 4);
    QVERIFY(h->itemAt(0)->spacerItem());
    QCOMPARE(h->itemAt(0)->spacerItem()->sizeHint(), QSize(5, 20));
    QCOMPARE(h->itemAt(0)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(h->itemAt(1)->layout(), form->config_lay);
    QCOMPARE(h->itemAt(2)->widget(), form->squirrel);
    QCOMPARE(h->itemAt(3)->spacerItem()->sizeHint(), QSize(10, 20));

    // config_lay has 7 columns and 39 rows. As the rows test checks, columns 0, 2, 4 and 6 take
    // label, editor, mark and compare label; columns 1, 3 and 5 hold 10-pixel-wide spacers in row
    // 0, and row 0 column 6 is the "Compared" header.
    QGridLayout* g = form->config_lay;
    QCOMPARE(g->horizontalSpacing(), 0);
    QCOMPARE(g->verticalSpacing(), 10);
    QCOMPARE(g->contentsMargins().top(), 15);
    QCOMPARE(g->columnCount(), 7);
    QCOMPARE(g->rowCount(), 39);
    for (int col : {1, 3, 5}) {
        QSpacerItem* gap = g->itemAtPosition(0, col)->spacerItem();
        QVERIFY(gap);
        QCOMPARE(gap->sizeHint(), QSize(10, 0));
    }
    QCOMPARE(g->itemAtPosition(0, 6)->widget(), form->cmp_dest);
    // Rows 17, 21, 23 and 38 are spacers spanning all 7 columns. The first three are 10 high with
    // Minimum policy; row 38 is 1 high and MinimumExpanding, so it takes any spare height below
    // the last setting.
    for (int row : {17, 21, 23, 38}) {
        QLayoutItem* item = g->itemAtPosition(row, 0);
        QVERIFY(item && item->spacerItem());
        // Only the column span cs is checked; r, c and rs just receive getItemPosition's other
        // outputs.
        int r, c, rs, cs;
        g->getItemPosition(g->indexOf(item), &r, &c, &rs, &cs);
        QCOMPARE(cs, 7);
        QCOMPARE(item->spacerItem()->sizeHint(), QSize(20, row == 38 ? 1 : 10));
        QCOMPARE(item->spacerItem()->sizePolicy().verticalPolicy(),
                 row == 38 ? QSizePolicy::MinimumExpanding : QSizePolicy::Minimum);
    }
}

// rows_data: one row per labelled setting, giving its grid row, name stem, label and editor object
// names, label text and editor tool tip.
void TestX7xForm::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("marked");

    // Grid rows 17, 21, 23 and 38 (spacers) and rows 25 to 27 (remarks and the advanced header,
    // checked in remarksAndHeaders) have no entry here, which leaves 31 settings.
    struct R { int row; const char* stem; const char* label; const char* editor; const char* text; const char* tip; };
    const R rows[] = {
        {1, "input", "inputLabel", "inputCombo", "Input", "Input mode"},
        {2, "sensorType", "sensorTypeLabel", "sensorTypeCombo", "Type", "Physical type of sensor connected"},
        {3, "sensorChar", "sensorCharLabel", "sensorCharCombo", "Characteristic", "Characteristic of temperature sensor"},
        {4, "sensor_base", "sensor_base_label", "sensor_base_combo", "Base resistance", "Sensor base resistance"},
        {5, "t_max", "t_max_label", "t_max_spin", "T max", "Upper bound on temperature"},
        {6, "t_min", "t_min_label", "t_min_spin", "T min", "Lower bound on temperature"},
        {7, "v_max", "v_max_label", "v_max_spin", "U max", "Upper bound on voltage"},
        {8, "v_min", "v_min_label", "v_min_spin", "U min", "Lower bound on voltage"},
        {9, "r_max", "r_max_label", "r_max_spin", "R max", "Upper bound on resistance"},
        {10, "r_min", "r_min_label", "r_min_spin", "R min", "Lower bound on resistance"},
        {11, "conn", "conn_label", "conn_combo", "Connection type", "Type of sensor connection"},
        {12, "tc_comp", "tc_comp_label", "tc_comp_combo", "Cold junction compensation",
         "Cold junction compensation type"},
        {13, "tc_temp", "tc_temp_label", "tc_temp_spin", "Cold junction temperature", "Set cold junction temperature"},
        {14, "wire_comp", "wire_comp_label", "wire_comp_combo", "Wire compensation", "Sensors wires compensation"},
        {15, "wire_temp", "wire_temp_label", "wire_temp_spin", "Equivalent temperature",
         "Temperature equivalent to sensor wires resistance"},
        {16, "wire_res", "wire_res_label", "wire_res_spin", "Wire resistance", "Sensor wires resistance"},
        {18, "threshold", "threshold_label", "threshold_combo", "Threshold mode", "Threshold mode of input signal"},
        {19, "high_threshold", "high_threshold_label", "high_threshold_spin", "High threshold",
         "High threshold of input signal"},
        {20, "low_threshold", "low_threshold_label", "low_threshold_spin", "Low threshold",
         "Low threshold of input signal"},
        {22, "splitting", "splitting_label", "splitting_combo", "Splitting to outputs",
         "Use measured signal on both outputs"},
        {24, "out", "out_label", "out_combo", "Output", "Output signal type"},
        {28, "threshold_delay", "threshold_delay_label", "threshold_delay_spin", "Threshold delay",
         "Delay of threshold action"},
        {29, "freq", "freq_label", "freq_combo", "Sample frequency", "Acquisition frequency of internal ADC"},
        {30, "output_action", "output_action_label", "output_action_combo", "Output action", "What to set output to?"},
        {31, "filter", "filter_label", "filter_combo", "Input filter type", "Type of filter to apply to input data"},
        {32, "avg_window", "avg_window_label", "avg_window_spin", "Averaging window",
         "Number of latest measures to average"},
        {33, "ab_power", "ab_power_label", "ab_power_spin", "Filter \"power\"",
         "The more, the longer the response of the filter"},
        {34, "ab_alpha", "ab_alpha_label", "ab_alpha_spin", "Alpha parameter", "Alpha parameter of α-β filter"},
        {35, "ab_beta", "ab_beta_label", "ab_beta_spin", "Beta parameter", "Beta parameter of α-β filter"},
        {36, "glitch", "glitch_label", "glitch_combo", "Glitch filter", "Glitch detection algorithm"},
        {37, "glitch_duration", "glitch_duration_label", "glitch_duration_spin", "Glitch max duration",
         "A glitch longer than this is not considered a glitch"},
    };
    // marked is false only for grid row 15 (wire_temp), which has no mark or compare label.
    // fromUtf8 keeps the α in the tool tips of rows 34 and 35 intact.
    for (const R& r : rows)
        QTest::newRow(r.stem) << r.row << QString(r.stem) << QString(r.label) << QString(r.editor)
                              << QString::fromUtf8(r.text) << QString::fromUtf8(r.tip) << (r.row != 15);
}

// rows: the label must sit at column 0 and the editor at column 2 of the given grid row, with the
// expected text and tool tip.
void TestX7xForm::rows()
{
    QFETCH(int, row);
    QFETCH(QString, stem);
    QFETCH(QString, labelName);
    QFETCH(QString, editorName);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(bool, marked);

    QGridLayout* g = form->config_lay;
    QLabel* label = w<QLabel>(labelName);
    QWidget* editor = w<QWidget>(editorName);
    QVERIFY(label && editor);
    QCOMPARE(g->itemAtPosition(row, 0)->widget(), label);
    QCOMPARE(g->itemAtPosition(row, 2)->widget(), editor);
    QCOMPARE(label->text(), text);
    QCOMPARE(editor->toolTip(), toolTip);
    // sensorTypeCombo is the only editor with no minimum size; its label carries a 140 minimum
    // width instead. Every other editor must be at least 120 wide.
    if (editorName == "sensorTypeCombo") {
        QCOMPARE(editor->minimumSize(), QSize(0, 0));
        QCOMPARE(label->minimumWidth(), 140);
    } else {
        QCOMPARE(editor->minimumWidth(), 120);
    }

    // Mark and compare label follow the label's stem.
    const bool camel = stem == "input" || stem == "sensorType" || stem == "sensorChar";
    // Worked example: stem "input" gives "inputH" and "inputCmp"; stem "t_max" gives "t_max_h" and
    // "t_max_cmp". Only the three camel-case stems use the H/Cmp suffixes.
    const QString markName = camel ? stem + "H" : stem + "_h";
    const QString cmpName = camel ? stem + "Cmp" : stem + "_cmp";
    // findChild is used here instead of w, so the expected absence of both labels on row 15 logs
    // no warning.
    QLabel* mark = pageWidget->findChild<QLabel*>(markName);
    QLabel* cmp = pageWidget->findChild<QLabel*>(cmpName);
    // For the unmarked row, neither label may exist and grid columns 4 and 6 must be empty.
    if (!marked) {
        QVERIFY(!mark && !cmp);
        QVERIFY(!g->itemAtPosition(row, 4));
        QVERIFY(!g->itemAtPosition(row, 6));
        return;
    }
    // A marked row's labels must sit at columns 4 and 6, show the centred "!!!" and the
    // placeholder "Compare 1", and be listed by form->marks() and form->compareLabels().
    QVERIFY(mark && cmp);
    QCOMPARE(g->itemAtPosition(row, 4)->widget(), mark);
    QCOMPARE(g->itemAtPosition(row, 6)->widget(), cmp);
    QCOMPARE(mark->text(), QString("!!!"));
    QCOMPARE(mark->alignment(), Qt::AlignCenter);
    QCOMPARE(cmp->text(), QString("Compare 1"));
    QVERIFY(form->marks().contains(mark));
    QVERIFY(form->compareLabels().contains(cmp));
}

// comboItems_data: design-time items and current index of each combo. An empty list with current
// -1 means the combo starts empty (sensorType, sensorChar, freq). minimumFixed rows must have a
// Minimum by Fixed size policy; the other rows skip that check.
void TestX7xForm::comboItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("minimumFixed");

    QTest::newRow("input") << "inputCombo" << QStringList{"Off", "On"} << 0 << false;
    QTest::newRow("sensorType") << "sensorTypeCombo" << QStringList{} << -1 << true;
    QTest::newRow("sensorChar") << "sensorCharCombo" << QStringList{} << -1 << true;
    QTest::newRow("sensor_base") << "sensor_base_combo" << QStringList{"50 Ohm", "100 Ohm"} << 0 << true;
    QTest::newRow("conn") << "conn_combo" << QStringList{"2 wires", "3 wires", "4 wires"} << 0 << true;
    QTest::newRow("tc_comp") << "tc_comp_combo" << QStringList{"Internal", "Manual"} << 0 << true;
    QTest::newRow("wire_comp") << "wire_comp_combo" << QStringList{"Off", "On"} << 1 << true;
    QTest::newRow("threshold") << "threshold_combo"
                               << QStringList{"Off", "High threshold", "Low threshold", "Both thresholds"} << 0
                               << true;
    QTest::newRow("splitting") << "splitting_combo" << QStringList{"Off", "On"} << 0 << true;
    QTest::newRow("out") << "out_combo" << QStringList{"Output", "Output"} << 0 << true;
    QTest::newRow("freq") << "freq_combo" << QStringList{} << -1 << false;
    QTest::newRow("output_action") << "output_action_combo" << QStringList{"Analog", "Discrete", "Idle"} << 0
                                   << false;
    QTest::newRow("filter") << "filter_combo"
                            << QStringList{"No filter", "Running average", "Alpha-beta filter"} << 1 << false;
    QTest::newRow("glitch") << "glitch_combo" << QStringList{"Off", "On"} << 0 << false;
}

void TestX7xForm::comboItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(bool, minimumFixed);

    QComboBox* combo = w<QComboBox>(name);
    QVERIFY(combo);
    QStringList texts;
    // The texts are collected in order, so the compare checks count and order as well as content.
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    QCOMPARE(texts, items);
    QCOMPARE(combo->currentIndex(), current);
    if (minimumFixed) {
        QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(combo->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
}

// doubleSpins_data: decimals, range, step, initial value and suffix of each double spin box.
// Example: tc_temp shows one decimal, steps by 0.5 within -20..50 and starts at 15.
void TestX7xForm::doubleSpins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("suffix");

    // fromUtf8 keeps the degree sign of the suffix intact; the same string serves all four
    // temperature spins.
    const QString degrees = QString::fromUtf8(" °C");
    QTest::newRow("t_max") << "t_max_spin" << 0 << -250.0 << 1000.0 << 50.0 << 0.0 << degrees;
    QTest::newRow("t_min") << "t_min_spin" << 0 << -250.0 << 1000.0 << 50.0 << 0.0 << degrees;
    QTest::newRow("v_max") << "v_max_spin" << 0 << -140.0 << 140.0 << 10.0 << 140.0 << " mV";
    QTest::newRow("v_min") << "v_min_spin" << 0 << -140.0 << 140.0 << 10.0 << -140.0 << " mV";
    QTest::newRow("r_max") << "r_max_spin" << 0 << 5.0 << 235.0 << 10.0 << 235.0 << " Ohm";
    QTest::newRow("r_min") << "r_min_spin" << 0 << 5.0 << 235.0 << 10.0 << 5.0 << " Ohm";
    QTest::newRow("tc_temp") << "tc_temp_spin" << 1 << -20.0 << 50.0 << 0.5 << 15.0 << degrees;
    QTest::newRow("wire_temp") << "wire_temp_spin" << 1 << -50.0 << 50.0 << 1.0 << 0.0 << degrees;
    QTest::newRow("wire_res") << "wire_res_spin" << 2 << 0.0 << 20.0 << 0.1 << 0.0 << " Ohm";
    QTest::newRow("ab_alpha") << "ab_alpha_spin" << 3 << 0.0 << 99.99 << 0.01 << 0.0 << "";
    QTest::newRow("ab_beta") << "ab_beta_spin" << 4 << 0.0 << 99.99 << 0.001 << 0.0 << "";
}

// QCOMPARE compares doubles fuzzily, so steps such as 0.1 and 0.001 match despite binary rounding.
void TestX7xForm::doubleSpins()
{
    QFETCH(QString, name);
    QFETCH(int, decimals);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, suffix);

    QDoubleSpinBox* spin = w<QDoubleSpinBox>(name);
    QVERIFY(spin);
    QCOMPARE(spin->decimals(), decimals);
    QCOMPARE(spin->minimum(), min);
    QCOMPARE(spin->maximum(), max);
    QCOMPARE(spin->singleStep(), step);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->suffix(), suffix);
}

// intSpins_data: range, initial value and suffix of each integer spin box. Both threshold spins
// have a 0..0 range in a fresh form; every integer spin must step by 1, as intSpins checks.
void TestX7xForm::intSpins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("high_threshold") << "high_threshold_spin" << 0 << 0 << 0 << "";
    QTest::newRow("low_threshold") << "low_threshold_spin" << 0 << 0 << 0 << "";
    QTest::newRow("threshold_delay") << "threshold_delay_spin" << 0 << 255 << 0 << " clk";
    QTest::newRow("avg_window") << "avg_window_spin" << 2 << 50 << 3 << "";
    QTest::newRow("ab_power") << "ab_power_spin" << 0 << 500 << 0 << "";
    QTest::newRow("glitch_duration") << "glitch_duration_spin" << 1 << 99 << 1 << "";
}

void TestX7xForm::intSpins()
{
    QFETCH(QString, name);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(QString, suffix);

    QSpinBox* spin = w<QSpinBox>(name);
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), min);
    QCOMPARE(spin->maximum(), max);
    QCOMPARE(spin->singleStep(), 1);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->suffix(), suffix);
}

// remarksAndHeaders: the span lambda returns a widget's grid row, column and column span. Style
// sheets and plain texts are compared character for character, including spacing and the newline
// in cmp_dest's sheet.
void TestX7xForm::remarksAndHeaders()
{
    QGridLayout* g = form->config_lay;
    auto span = [g](QWidget* wdg) {
        int r, c, rs, cs;
        g->getItemPosition(g->indexOf(wdg), &r, &c, &rs, &cs);
        return QList<int>{r, c, cs};
    };
    // Both remarks span 4 columns, so they reach the mark column but not the compare column;
    // advanced_label spans 3.
    QCOMPARE(span(form->remark), (QList<int>{25, 0, 4}));
    QCOMPARE(span(form->remark2), (QList<int>{26, 0, 4}));
    QCOMPARE(span(form->advanced_label), (QList<int>{27, 0, 3}));
    QCOMPARE(form->remark->styleSheet(), QString("font-size: 10pt; font-weight: bold; color: rgb(240, 0, 0);"));
    QCOMPARE(form->remark2->styleSheet(), QString("font-size: 10pt; font-weight: bold;color: rgb(240, 0, 0);"));
    QCOMPARE(form->remark->text(), QString("First remark for current device mode"));
    QCOMPARE(form->remark2->text(), QString("Second remark for current device mode"));
    for (QLabel* r : {form->remark, form->remark2}) {
        QVERIFY(r->wordWrap());
        QCOMPARE(r->alignment(), Qt::AlignJustify | Qt::AlignTop);
    }
    QVERIFY(form->advanced_label->wordWrap());
    QCOMPARE(form->advanced_label->margin(), 5);
    QCOMPARE(form->advanced_label->textFormat(), Qt::RichText);
    // contains is used instead of equality because advanced_label holds rich text whose markup
    // surrounds these phrases.
    QVERIFY(form->advanced_label->text().contains("Additional settings"));
    QVERIFY(form->advanced_label->text().contains(
        "Attention! All additional settings must be adjusted by trained personnel. Consult user manual before "
        "changing any of the following settings."));
    QCOMPARE(form->cmp_dest->text(), QString("Compared"));
    QCOMPARE(form->cmp_dest->styleSheet(), QString("font-size: 10pt;\nfont-weight: bold;"));
}

// tabOrder: chain lists the 30 editors in the order focus must reach them.
void TestX7xForm::tabOrder()
{
    const QStringList chain{"inputCombo",      "sensorTypeCombo",     "sensorCharCombo",    "sensor_base_combo",
                            "t_max_spin",      "t_min_spin",          "v_max_spin",         "v_min_spin",
                            "r_max_spin",      "r_min_spin",          "conn_combo",         "tc_comp_combo",
                            "tc_temp_spin",    "wire_comp_combo",     "wire_temp_spin",     "wire_res_spin",
                            "threshold_combo", "high_threshold_spin", "low_threshold_spin", "splitting_combo",
                            "out_combo",       "threshold_delay_spin", "freq_combo",        "filter_combo",
                            "avg_window_spin", "ab_power_spin",       "ab_alpha_spin",      "ab_beta_spin",
                            "glitch_combo",    "glitch_duration_spin"};
    // Walk the focus chain from the scroll area and keep the editors of the chain.
    QStringList seen;
    // The walk starts at the scroll area and records each chain name the first time it appears,
    // ignoring other widgets, so only the relative order of the 30 editors matters. The guard ends
    // the walk after 1000 steps if the focus chain never reaches every name; seen is then shorter
    // than chain and the compare fails.
    QWidget* step = form->scrollArea;
    for (int guard = 0; guard < 1000 && seen.size() < chain.size(); ++guard) {
        step = step->nextInFocusChain();
        if (chain.contains(step->objectName()) && !seen.contains(step->objectName()))
            seen << step->objectName();
    }
    QCOMPARE(seen, chain);
    // output_action_combo is left out of the expected chain, so its place in the focus order is
    // not checked.
    QVERIFY(!chain.contains("output_action_combo"));
}

// diagramColumn: the squirrel column stacks the picture, a plain HLine underline, the word-wrapped
// abbreviation text and a spacer with stretch 1 that takes the leftover height, with 10-pixel top
// and bottom margins.
void TestX7xForm::diagramColumn()
{
    QCOMPARE(form->squirrel->layout(), form->squirrel_lay);
    QCOMPARE(form->squirrel_lay->spacing(), 5);
    QCOMPARE(form->squirrel_lay->contentsMargins(), QMargins(0, 10, 0, 10));
    QCOMPARE(form->squirrel_lay->itemAt(0)->widget(), form->picture);
    QCOMPARE(form->squirrel_lay->itemAt(1)->widget(), static_cast<QWidget*>(form->squirrel_underline));
    QCOMPARE(form->squirrel_lay->itemAt(2)->widget(), form->squirrel_desc);
    QVERIFY(form->squirrel_lay->itemAt(3)->spacerItem());
    QCOMPARE(form->squirrel_lay->stretch(3), 1);
    QCOMPARE(form->picture->toolTip(), QString("Data path schema"));
    QCOMPARE(form->squirrel_underline->frameShape(), QFrame::HLine);
    QCOMPARE(form->squirrel_underline->frameShadow(), QFrame::Plain);
    QCOMPARE(form->squirrel_underline->styleSheet(), QString("margin-left: 10px; margin-right: 10px;"));
    QVERIFY(form->squirrel_desc->wordWrap());
    QVERIFY(form->squirrel_desc->text().contains("Abbreviations:"));
    QVERIFY(form->squirrel_desc->text().contains("CJ - cold junction compensation"));
    QVERIFY(form->squirrel_desc->text().contains("DSP - digital signal processing"));
    // picture_lay is a StackAll stacked layout, so all its layers are shown at once, one over
    // another.
    QCOMPARE(form->picture->layout(), static_cast<QLayout*>(form->picture_lay));
    QCOMPARE(form->picture_lay->stackingMode(), QStackedLayout::StackAll);
#ifdef TESSALINE_DIAGRAMS
    const QStringList layers{"pic_input1_label", "pic_input2_label", "pic_outs1_label"};
    // With TESSALINE_DIAGRAMS defined, the stack holds six KSvgWidget layers in this order, each
    // at least 5x3; the loop checks position, object name and minimum size together.
    QCOMPARE(form->picture_lay->count(), 6);
    const QList<KSvgWidget*> order{form->pic_input1_label, form->pic_input2_label, form->pic_dsp_label,
                                   form->pic_outs1_label,  form->pic_outs2_label,  form->pic_selection_label};
    const QStringList names{"pic_input1_label", "pic_input2_label", "pic_dsp_label",
                            "pic_outs1_label",  "pic_outs2_label",  "pic_selection_label"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(form->picture_lay->widget(i), static_cast<QWidget*>(order[i]));
        QCOMPARE(order[i]->objectName(), names[i]);
        QCOMPARE(order[i]->minimumSize(), QSize(5, 3));
    }
#else
    // Without TESSALINE_DIAGRAMS the stack is empty and no pic_dsp_label widget exists.
    QCOMPARE(form->picture_lay->count(), 0);
    QVERIFY(!pageWidget->findChild<QWidget*>("pic_dsp_label"));
#endif
}

// freshFormShowsPlaceholders: once the page is shown, the "Compared" header and every mark and
// compare label must be visible before any device data fills them.
void TestX7xForm::freshFormShowsPlaceholders()
{
    pageWidget->show();
    QVERIFY(form->cmp_dest->isVisible());
    for (QLabel* l : form->marks() + form->compareLabels())
        QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
    // 30 of each, one per marked row in rows_data: 31 settings minus wire_temp.
    QCOMPARE(form->marks().size(), 30);
    QCOMPARE(form->compareLabels().size(), 30);
    // The three combos that rows_data expects to be empty must still be empty after showing the
    // page.
    QCOMPARE(form->sensorTypeCombo->count(), 0);
    QCOMPARE(form->sensorCharCombo->count(), 0);
    QCOMPARE(form->freq_combo->count(), 0);
}

QTEST_MAIN(TestX7xForm)
#include "test_vrt_x7x_form.moc"
