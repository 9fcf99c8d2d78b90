// The analog family's device page over a small test series: construction,
// tabs, the widget tree's masks, defaults, the page events and the policy's
// rules. Built once per kind of series (see tests/support/vrt_x7x_table.cpp).
#include "vrt_x7x_page.h"

#include "kdevdescr.h"
#include "kparamdescr.h"
#include "ksensor.h"
#include "ktools_form.h"
#include "kwidgettreeitem.h"
#include "scripteddialogs.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>
#include <memory>

using namespace x7xpage;

namespace {

QStringList tabTexts(const KDevice* dev)
{
    QStringList texts;
    for (int i = 0; i < dev->tabs->count(); ++i)
        texts << dev->tabs->tabText(i);
    return texts;
}

// Visibility is taken relative to the page's scroll contents, so a widget counts as shown whenever
// the page would show it, even though no window is ever put on screen.
bool shown(const Ui::KVRTx7x* f, const QWidget* w)
{
    return w->isVisibleTo(f->scrollAreaWidgetContents);
}

// Declared ahead so the two short wrappers below can call it before its definition.
QStringList rowNames(const Ui::KVRTx7x* f, bool onlyShown);

QStringList shownRows(const Ui::KVRTx7x* f)
{
    return rowNames(f, true);
}

QStringList shownRowsAll(const Ui::KVRTx7x* f)
{
    return rowNames(f, false);
}

// Names of the editors (and the advanced heading) a channel page shows.
QStringList rowNames(const Ui::KVRTx7x* f, bool onlyShown)
{
    // The order of this list is what inPageOrder treats as page order; widgets outside it, such as
    // the remarks and cmp_dest, never appear in row names.
    const QList<QWidget*> editors{
        f->inputCombo,          f->sensorTypeCombo,   f->sensorCharCombo,     f->sensor_base_combo,
        f->t_max_spin,          f->t_min_spin,        f->v_max_spin,          f->v_min_spin,
        f->r_max_spin,          f->r_min_spin,        f->conn_combo,          f->tc_comp_combo,
        f->tc_temp_spin,        f->wire_comp_combo,   f->wire_temp_spin,      f->wire_res_spin,
        f->threshold_combo,     f->high_threshold_spin, f->low_threshold_spin, f->splitting_combo,
        f->out_combo,           f->advanced_label,    f->threshold_delay_spin, f->freq_combo,
        f->output_action_combo, f->filter_combo,      f->avg_window_spin,     f->ab_power_spin,
        f->ab_alpha_spin,       f->ab_beta_spin,      f->glitch_combo,        f->glitch_duration_spin};
    QStringList names;
    for (QWidget* w : editors)
        if (!onlyShown || shown(f, w))
            names << w->objectName();
    return names;
}

// A list of row names in page order.
QStringList inPageOrder(const Ui::KVRTx7x* f, QStringList names)
{
    // Names from the page list come first in its order, then any names it does not know in their
    // given order, so a misspelt expected name stays visible in a failing comparison. Example:
    // {"out_combo", "inputCombo"} becomes {"inputCombo", "out_combo"}.
    QStringList sorted;
    const QStringList page = shownRowsAll(f);
    for (const QString& name : page)
        if (names.contains(name))
            sorted << name;
    for (const QString& name : names)
        if (!page.contains(name))
            sorted << name;
    return sorted;
}

// Every editor value of a channel page, to compare two states of a page.
QMap<QString, QVariant> snapshot(const Ui::KVRTx7x* f)
{
    // findChildren searches the whole page, so combos and spin boxes outside the editor list are
    // included too; keys are the object name plus suffixes for text, enabled state, range and
    // style. QSpinBox and QDoubleSpinBox are separate classes, so no box is recorded twice.
    QMap<QString, QVariant> values;
    for (QComboBox* c : f->scrollAreaWidgetContents->findChildren<QComboBox*>()) {
        values[c->objectName()] = c->currentIndex();
        values[c->objectName() + ".text"] = c->currentText();
        values[c->objectName() + ".enabled"] = c->isEnabled();
    }
    for (QDoubleSpinBox* s : f->scrollAreaWidgetContents->findChildren<QDoubleSpinBox*>()) {
        values[s->objectName()] = s->value();
        values[s->objectName() + ".range"] = QString("%1..%2").arg(s->minimum()).arg(s->maximum());
        values[s->objectName() + ".style"] = s->styleSheet();
    }
    for (QSpinBox* s : f->scrollAreaWidgetContents->findChildren<QSpinBox*>()) {
        values[s->objectName()] = s->value();
        values[s->objectName() + ".range"] = QString("%1..%2").arg(s->minimum()).arg(s->maximum());
        values[s->objectName() + ".style"] = s->styleSheet();
    }
    return values;
}

} // namespace

class TestX7xPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void capabilityQueries();
    void namesAndDescription();
    void calculatorTab();
    void otherChannelItem();
    void treeMasks_data();
    void treeMasks();
    void outputOnlyChannel();
    void advancedView();
    void channelDefaults();
    void defaultsRestorePage();
    void loadRunsHandlers();
    void sensorChoice_data();
    void sensorChoice();
    void limitMarks_data();
    void limitMarks();
    void thresholds();
    void thresholdRangeFollowsSensor();
    void wireConversions();
    void alphaBeta_data();
    void alphaBeta();
    void uiEventGate();
    void splittingRule_data();
    void splittingRule();
    void splittingOffInput();
    void compensationRule();
    void resistanceConnection();
    void linearizationRange();
    void unknownSender();
};

// Runs once before every test; fewer than two sensor types means the plug-ins under plugins/ were
// not loaded, and every later test would fail for that reason alone.
void TestX7xPage::initTestCase()
{
    useSeriesDescription();
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    // The sensor libraries are loaded from plugins/ beside the program.
    QVERIFY2(dev->form(0)->sensorTypeCombo->count() >= 2, "sensor libraries missing");
}

void TestX7xPage::construction_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("channelTabs");

    // A model gets two channel tabs when it has two inputs or two outputs, so "120" with one input
    // and two outputs still has two.
    const QStringList two{"Channel 1", "Channel 2"};
    const QStringList one{"Channel 1"};
    if (series() == 670) {
        QTest::newRow("220") << rowOf("220") << two;
        QTest::newRow("110") << rowOf("110") << one;
        QTest::newRow("200 no outputs") << rowOf("200") << two;
        QTest::newRow("100 no outputs") << rowOf("100") << one;
        QTest::newRow("120 one input two outputs") << rowOf("120") << two;
    } else {
        QTest::newRow("101") << rowOf("101") << one;
        QTest::newRow("111") << rowOf("111") << one;
        QTest::newRow("201") << rowOf("201") << two;
        QTest::newRow("211") << rowOf("211") << two;
    }
}

void TestX7xPage::construction()
{
    QFETCH(int, row);
    QFETCH(QStringList, channelTabs);

    std::unique_ptr<TestDevice> dev(makeDevice(row));
    // The calculator tab comes first on models with outputs, once it exists.
    const bool calc = dev->toolsTabIndex() == 0;
    // The calculator tab exists at index 0 exactly when the device has a calculator and the model
    // has outputs; otherwise the index is -1.
    QCOMPARE(dev->toolsTabIndex(), dev->tools && models[row].outputs > 0 ? 0 : -1);
    // With a calculator the first channel (tab 1) is current and recorded as the previous tab;
    // without it, tab 0 is current and the previous tab is still -1.
    const QStringList tabs = (calc ? QStringList("Tools") : QStringList()) + channelTabs;
    const int current = calc ? 1 : 0;
    const int previous = calc ? 1 : -1;
    QCOMPARE(tabTexts(dev.get()), tabs);
    QCOMPARE(dev->tabs->currentIndex(), current);
    QCOMPARE(dev->previousTab, previous);
    // One face per channel tab; the calculator tab has no face of its own.
    QCOMPARE(dev->faces.size(), tabs.size() - (tabs.first() == "Tools" ? 1 : 0));
    QCOMPARE(dev->getSelectedChannel(), 0);
    QVERIFY(!dev->isToolsSelected());
    // The pages sit in the face's stack in tab order.
    auto* stack = qobject_cast<QStackedLayout*>(dev->face->layout());
    QVERIFY(stack);
    QCOMPARE(stack->count(), tabs.size());
    QCOMPARE(stack->currentIndex(), current);
    // The stack holds one page per tab, the calculator included, and its current page is the one
    // that contains channel 1's scroll area.
    QCOMPARE(stack->currentWidget(), dev->form(0)->scrollArea->parentWidget());
    QVERIFY(dev->proxy->device == dev.get());
    QVERIFY(!dev->proxy->uiBlocked);

    for (Ui::KVRTx7x* f : dev->faces) {
        QCOMPARE(f->freq_combo->count(), 13);
        QCOMPARE(f->freq_combo->itemText(0), QString("4.17 Hz"));
        QCOMPARE(f->freq_combo->itemText(5), QString("16.7 Hz (a)"));
        QCOMPARE(f->freq_combo->itemText(6), QString("16.7 Hz (b)"));
        QCOMPARE(f->freq_combo->itemText(12), QString("123 Hz"));
        QCOMPARE(f->out_combo->count(), int(devDescr->outputKinds.count));
        QCOMPARE(f->out_combo->itemText(0), outputDescr[devDescr->outputKinds.kind[0]].text());
        QCOMPARE(f->conn_combo->count(), int(devDescr->resistanceConns.count));
        QCOMPARE(f->conn_combo->itemText(0), getResConnName(devDescr->resistanceConns.conn[0]));
        // A thermoresistance-only proxy offers two sensor types, any other four.
        QCOMPARE(f->sensorTypeCombo->count(), dev->proxy->trOnly ? 2 : 4);
        QVERIFY(!shown(f, f->cmp_dest));
        QVERIFY(!shown(f, f->remark) && !shown(f, f->remark2));
        QVERIFY(!shown(f, f->inputCmp) && !shown(f, f->inputH));
    }

    // Switching tabs follows in the stack and is recorded.
    if (tabs.size() > 1) {
        // Moving to the last tab selects the last channel and records that tab; moving back to tab
        // 0 selects the calculator (channel -1) when there is one, or channel 1.
        dev->tabs->setCurrentIndex(tabs.size() - 1);
        QCOMPARE(stack->currentIndex(), tabs.size() - 1);
        QCOMPARE(dev->previousTab, tabs.size() - 1);
        QCOMPARE(dev->getSelectedChannel(), dev->faces.size() - 1);
        dev->tabs->setCurrentIndex(0);
        QCOMPARE(dev->previousTab, 0);
        QCOMPARE(dev->getSelectedChannel(), calc ? -1 : 0);
        QCOMPARE(dev->isToolsSelected(), calc);
    }
}

void TestX7xPage::capabilityQueries()
{
    // Row 0 and a second model of the series, checked with the same expectations.
    const int rows[] = {0, series() == 670 ? rowOf("200") : rowOf("101")};
    for (int row : rows) {
        std::unique_ptr<TestDevice> dev(makeDevice(row));
        auto all = [&dev]() {
            return QList<bool>{dev->can_save_config(),         dev->can_load_config(),
                               dev->can_read_cfg_from_device(), dev->can_write_cfg_to_device(),
                               dev->can_compare_config(),       dev->can_compare_to_device(),
                               dev->can_upgrade(),              dev->can_write_mfg_number(),
                               dev->can_save_device_data(),     dev->can_load_device_data()};
        };
        // The ten capabilities, in the order of the lambda, are all true while a channel is
        // selected.
        const QList<bool> yes = QVector<bool>(10, true).toList();
        QCOMPARE(all(), yes);
        QVERIFY(dev->can_defaults());
        QVERIFY(dev->can_advanced_settings());
        // Input index 0 switches the input off, which withdraws advanced settings; index 1
        // switches it back on for the checks below.
        dev->form(0)->inputCombo->setCurrentIndex(0);
        QVERIFY(!dev->can_advanced_settings());
        dev->form(0)->inputCombo->setCurrentIndex(1);

        // Without a calculator tab the last tab is still a channel, so every capability stays on
        // and the calculator checks are skipped.
        if (dev->toolsTabIndex() < 0) {
            // Without a calculator tab every tab is a channel.
            dev->tabs->setCurrentIndex(dev->tabs->count() - 1);
            QVERIFY(!dev->isToolsSelected());
            QCOMPARE(all(), yes);
            continue;
        }
        dev->tabs->setCurrentIndex(0);
        QVERIFY(dev->isToolsSelected());
        QCOMPARE(dev->getSelectedChannel(), -1);
        // On the calculator all ten capabilities and advanced settings turn off, while defaults
        // stay available.
        QCOMPARE(all(), QVector<bool>(10, false).toList());
        QVERIFY(!dev->can_advanced_settings());
        QVERIFY(dev->can_defaults());
    }
}

void TestX7xPage::calculatorTab()
{
    std::unique_ptr<TestDevice> dev(makeDevice(rowOf(series() == 670 ? "220" : "201")));
    QVERIFY(dev->tools);
    // Defaults: five test points and the border offset row 20 gives (0.01, shown as 0.0).
    QCOMPARE(dev->tools->ref_point_spin->value(), 5);
    QCOMPARE(dev->tools->ref_offset_spin->value(), 0.0);
    QCOMPARE(dev->tools->ref_offset_spin->text(), QString("0.0 %"));
    // Channel 2 with a voltage range; switching from it to the calculator
    // takes its sensor, range and output.
    Ui::KVRTx7x* f = dev->form(1);
    // Index 1 is the resistance group of a thermoresistance-only page, index 2 the voltage group
    // otherwise. The range is moved 10 units inside its limits so the copied values differ from
    // the calculator's own.
    f->sensorTypeCombo->setCurrentIndex(dev->proxy->trOnly ? 1 : 2);
    QDoubleSpinBox* lo = dev->proxy->trOnly ? f->r_min_spin : f->v_min_spin;
    QDoubleSpinBox* hi = dev->proxy->trOnly ? f->r_max_spin : f->v_max_spin;
    lo->setValue(lo->minimum() + 10);
    hi->setValue(hi->maximum() - 10);
    f->out_combo->setCurrentIndex(f->out_combo->count() - 1);
    // Channel 2 is selected first so that the switch to the calculator happens from that channel.
    dev->tabs->setCurrentIndex(2);
    dev->tabs->setCurrentIndex(0);
    QVERIFY(dev->isToolsSelected());
    QCOMPARE(dev->tools->sensorTypeCombo->currentText(), f->sensorTypeCombo->currentText());
    QCOMPARE(dev->tools->sensorCharCombo->currentText(), f->sensorCharCombo->currentText());
    QCOMPARE(dev->tools->out_combo->currentText(), f->out_combo->currentText());
    QDoubleSpinBox* toolsLo = dev->proxy->trOnly ? dev->tools->r_min_spin : dev->tools->v_min_spin;
    QDoubleSpinBox* toolsHi = dev->proxy->trOnly ? dev->tools->r_max_spin : dev->tools->v_max_spin;
    QCOMPARE(toolsLo->value(), lo->value());
    QCOMPARE(toolsHi->value(), hi->value());
    // The calculator's own defaults leave the channel pages alone.
    const auto before = snapshot(f);
    // setToolsDefaults must not touch a channel page: the snapshot taken before must equal the one
    // after.
    dev->setToolsDefaults();
    QCOMPARE(snapshot(f), before);
}

void TestX7xPage::namesAndDescription()
{
    useSeriesDescription();
    const QString name = QString::fromUtf8(models[0].name);
    const QString visible("Shown name");
    // The first proxy flag is the thermoresistance-only choice, as the loop below shows.
    std::unique_ptr<TestDevice> dev(new TestDevice(0, new TestProxy(false, false), &name, &visible));
    QCOMPARE(dev->dev_name(), name);
    QCOMPARE(dev->vis_name(), visible);
    // "double channel" when the model has two inputs or two outputs, otherwise "single channel".
    const QString channels = models[0].inputs == 2 || models[0].outputs == 2 ? "double channel" : "single channel";
    const QString common = QString::fromUtf8("Shown name \u2013 universal %1 device. Provides signal reception "
                                             "from thermocouple and thermoresistance, its linearization")
                               .arg(channels);
    QCOMPARE(dev->commonDescription(), common);
    QCOMPARE(dev->description(), common + " and conversion into unified signal 4..20 mA.");

    // Null name pointers give empty names.
    std::unique_ptr<TestDevice> unnamed(new TestDevice(0, new TestProxy(false, false), nullptr, nullptr));
    QCOMPARE(unnamed->dev_name(), QString());
    QCOMPARE(unnamed->vis_name(), QString());

    // The picture by channel count and the thermoresistance-only flag.
    for (int row = 0; row < modelCount; ++row) {
        for (bool trOnly : {false, true}) {
            std::unique_ptr<TestDevice> d(new TestDevice(row, new TestProxy(trOnly, false), &name, &visible));
            const bool twoChannels = qMax(models[row].inputs, models[row].outputs) == 2;
            // The path is the same for both series: channel count ("2" or "1"), then "1" for
            // thermoresistance-only or "0", then "1". Example: two channels, full sensor set gives
            // ":/vrt271/vrt-271-201".
            const QString expected = QString(":/vrt271/vrt-271-") + (twoChannels ? "2" : "1")
                                     + (trOnly ? "1" : "0") + "1";
            QCOMPARE(d->picture(), expected);
            if (trOnly)
                QVERIFY(d->commonDescription().contains("from thermoresistance only"));
        }
    }
}

void TestX7xPage::otherChannelItem()
{
    for (int row = 0; row < modelCount; ++row) {
        std::unique_ptr<TestDevice> dev(makeDevice(row));
        const bool twoInputs = models[row].inputs == 2;
        for (int c = 0; c < dev->faces.size(); ++c) {
            QComboBox* comp = dev->form(c)->tc_comp_combo;
            // Only two-input models get a third compensation item, "Other channel" at index 2,
            // recorded per channel in otherChannelIndex; other models have two items and -1.
            QCOMPARE(comp->count(), twoInputs ? 3 : 2);
            QCOMPARE(dev->otherChannelIndex[c], twoInputs ? 2 : -1);
            if (twoInputs)
                QCOMPARE(comp->itemText(2), QString("Other channel"));
        }
        // Turning the item on while it is already there keeps three items, not four. Turning it
        // off removes it from every channel and resets the index; turning it on again restores it
        // only on two-input models.
        dev->setTC_by_otherChannel(true);
        QCOMPARE(dev->form(0)->tc_comp_combo->count(), twoInputs ? 3 : 2);
        dev->setTC_by_otherChannel(false);
        for (int c = 0; c < dev->faces.size(); ++c) {
            QCOMPARE(dev->form(c)->tc_comp_combo->count(), 2);
            QCOMPARE(dev->otherChannelIndex[c], -1);
        }
        dev->setTC_by_otherChannel(true);
        QCOMPARE(dev->form(0)->tc_comp_combo->count(), twoInputs ? 3 : 2);
    }
}

void TestX7xPage::treeMasks_data()
{
    // Each row sets channel 1's combos by index (sensor type group, connection, wire compensation,
    // thermocouple compensation, threshold mode) and lists the rows that must then be shown; order
    // in the list does not matter, since treeMasks sorts it into page order.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("conn");
    QTest::addColumn<int>("wireComp");
    QTest::addColumn<int>("tcComp");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QStringList>("expected");

    const QStringList temp{"sensorTypeCombo", "sensorCharCombo", "t_max_spin", "t_min_spin"};
    if (series() == 670) {
        const int r = rowOf("220");
        const QStringList head{"inputCombo", "threshold_combo"};
        const QStringList tail{"splitting_combo", "out_combo"};
        // Threshold mode 1 shows the high threshold, 2 the low, 3 both; compensation 1 (manual)
        // adds tc_temp_spin; wire compensation 0 hides the wire temperature and resistance;
        // connection 1 hides the wire compensation combo altogether.
        QTest::newRow("thermoresistance") << r << 0 << 0 << 1 << 0 << 0
                                          << head + QStringList{"sensorTypeCombo", "sensorCharCombo",
                                                                "sensor_base_combo", "t_max_spin", "t_min_spin"}
                                                 + tail;
        QTest::newRow("thermocouple internal") << r << 1 << 0 << 1 << 0 << 0
                                               << head + temp + QStringList{"tc_comp_combo"} + tail;
        QTest::newRow("thermocouple manual") << r << 1 << 0 << 1 << 1 << 0
                                             << head + temp + QStringList{"tc_comp_combo", "tc_temp_spin"} + tail;
        QTest::newRow("voltage") << r << 2 << 0 << 1 << 0 << 0
                                 << head + QStringList{"sensorTypeCombo", "v_max_spin", "v_min_spin"} + tail;
        QTest::newRow("resistance, high threshold")
            << r << 3 << 0 << 1 << 0 << 1
            << QStringList{"inputCombo", "sensorTypeCombo", "r_max_spin", "r_min_spin", "threshold_combo",
                           "high_threshold_spin"}
                   + tail;
        QTest::newRow("both thresholds") << r << 0 << 0 << 1 << 0 << 3
                                         << QStringList{"inputCombo", "threshold_combo", "high_threshold_spin",
                                                        "low_threshold_spin", "sensorTypeCombo", "sensorCharCombo",
                                                        "sensor_base_combo", "t_max_spin", "t_min_spin"}
                                                + tail;
        // Models with one output drop splitting_combo, and models without outputs drop out_combo
        // as well.
        QTest::newRow("one output: no splitting") << rowOf("110") << 2 << 0 << 1 << 0 << 2
                                                  << QStringList{"inputCombo", "threshold_combo",
                                                                 "low_threshold_spin", "sensorTypeCombo",
                                                                 "v_max_spin", "v_min_spin", "out_combo"};
        QTest::newRow("no outputs") << rowOf("200") << 2 << 0 << 1 << 0 << 0
                                    << QStringList{"inputCombo", "threshold_combo", "sensorTypeCombo", "v_max_spin",
                                                   "v_min_spin"};
    } else {
        const int r = rowOf("201");
        const QStringList tail{"splitting_combo", "out_combo"};
        QTest::newRow("thermoresistance 2 wire")
            << r << 0 << 0 << 1 << 0 << 0
            << QStringList{"sensorTypeCombo", "sensorCharCombo", "sensor_base_combo", "t_max_spin", "t_min_spin",
                           "conn_combo", "wire_comp_combo", "wire_temp_spin", "wire_res_spin"}
                   + tail;
        QTest::newRow("2 wire, compensation off")
            << r << 0 << 0 << 0 << 0 << 0
            << QStringList{"sensorTypeCombo", "sensorCharCombo", "sensor_base_combo", "t_max_spin", "t_min_spin",
                           "conn_combo", "wire_comp_combo"}
                   + tail;
        QTest::newRow("thermoresistance 3 wire")
            << r << 0 << 1 << 1 << 0 << 0
            << QStringList{"sensorTypeCombo", "sensorCharCombo", "sensor_base_combo", "t_max_spin", "t_min_spin",
                           "conn_combo"}
                   + tail;
        QTest::newRow("thermocouple other channel")
            << r << 1 << 0 << 1 << 2 << 0 << temp + QStringList{"tc_comp_combo"} + tail;
        QTest::newRow("resistance 2 wire") << r << 3 << 0 << 1 << 0 << 0
                                           << QStringList{"sensorTypeCombo", "r_max_spin", "r_min_spin",
                                                          "conn_combo", "wire_comp_combo", "wire_temp_spin",
                                                          "wire_res_spin"}
                                                  + tail;
        // On a thermoresistance-only model group 1 is resistance, not thermocouple.
        const int t = rowOf("211");
        QTest::newRow("TR only: thermoresistance")
            << t << 0 << 1 << 1 << 0 << 0
            << QStringList{"sensorTypeCombo", "sensorCharCombo", "sensor_base_combo", "t_max_spin", "t_min_spin",
                           "conn_combo"}
                   + tail;
        QTest::newRow("TR only: resistance")
            << t << 1 << 0 << 1 << 0 << 0
            << QStringList{"sensorTypeCombo", "r_max_spin", "r_min_spin", "conn_combo", "wire_comp_combo",
                           "wire_temp_spin", "wire_res_spin"}
                   + tail;
        QTest::newRow("one channel") << rowOf("101") << 2 << 0 << 1 << 0 << 0
                                     << QStringList{"sensorTypeCombo", "v_max_spin", "v_min_spin", "out_combo"};
    }
}

void TestX7xPage::treeMasks()
{
    QFETCH(int, row);
    QFETCH(int, group);
    QFETCH(int, conn);
    QFETCH(int, wireComp);
    QFETCH(int, tcComp);
    QFETCH(int, threshold);
    QFETCH(QStringList, expected);

    std::unique_ptr<TestDevice> dev(makeDevice(row));
    Ui::KVRTx7x* f = dev->form(0);
    f->sensorTypeCombo->setCurrentIndex(group);
    f->conn_combo->setCurrentIndex(conn);
    f->wire_comp_combo->setCurrentIndex(wireComp);
    // The compensation combo is set only for a thermocouple on a full sensor set, because group 1
    // is resistance on a thermoresistance-only page.
    if (group == 1 && !dev->proxy->trOnly)
        f->tc_comp_combo->setCurrentIndex(tcComp);
    f->threshold_combo->setCurrentIndex(threshold);
    dev->root->update(1);
    // Both lists are joined with spaces, so a failure prints the shown rows and the expected rows
    // whole.
    QCOMPARE(shownRows(f).join(' '), inPageOrder(f, expected).join(' '));
}

void TestX7xPage::outputOnlyChannel()
{
    if (series() != 670)
        QSKIP("only the first series has a model with one input and two outputs");
    std::unique_ptr<TestDevice> dev(makeDevice(rowOf("120")));
    Ui::KVRTx7x* second = dev->form(1);
    // The second channel of "120" has no input of its own, so only its output is shown; the
    // advanced view then adds timing and filter rows but no input rows.
    QCOMPARE(shownRows(second), QStringList{"out_combo"});
    dev->setWidgetRootVisibility(1);
    second->filter_combo->setCurrentIndex(1);
    second->glitch_combo->setCurrentIndex(0);
    QCOMPARE(shownRows(second), (QStringList{"out_combo", "advanced_label", "threshold_delay_spin", "freq_combo",
                                             "filter_combo", "avg_window_spin", "glitch_combo"}));
    // The first channel keeps its input rows.
    QVERIFY(shownRows(dev->form(0)).contains("sensorTypeCombo"));
    QVERIFY(shownRows(dev->form(0)).contains("splitting_combo"));
}

void TestX7xPage::advancedView()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    QVERIFY(!shown(f, f->freq_combo));
    dev->setWidgetRootVisibility(1);
    QVERIFY(shown(f, f->advanced_label));
    QVERIFY(shown(f, f->freq_combo));
    // The threshold delay appears only in series that have thresholds; the output action row stays
    // hidden in the advanced view.
    QCOMPARE(shown(f, f->threshold_delay_spin), seriesHasThresholds());
    QVERIFY(!shown(f, f->output_action_combo));

    struct Case { int filter; int glitch; QStringList rows; };
    // Filter 0 hides every filter row, even glitch_combo; filter 1 shows the averaging window,
    // filter 2 the three alpha-beta boxes; glitch 1 adds the glitch duration.
    const Case cases[] = {
        {0, 1, {}},
        {1, 0, {"avg_window_spin", "glitch_combo"}},
        {1, 1, {"avg_window_spin", "glitch_combo", "glitch_duration_spin"}},
        {2, 1, {"ab_power_spin", "ab_alpha_spin", "ab_beta_spin", "glitch_combo", "glitch_duration_spin"}},
    };
    const QStringList filterRows{"avg_window_spin", "ab_power_spin", "ab_alpha_spin", "ab_beta_spin",
                                 "glitch_combo", "glitch_duration_spin"};
    for (const Case& c : cases) {
        f->filter_combo->setCurrentIndex(c.filter);
        f->glitch_combo->setCurrentIndex(c.glitch);
        QStringList rows;
        for (const QString& name : shownRows(f))
            if (filterRows.contains(name))
                rows << name;
        QCOMPARE(rows, c.rows);
    }
    // Switching the input off returns to the normal view.
    f->inputCombo->setCurrentIndex(0);
    QVERIFY(!shown(f, f->freq_combo));
    QVERIFY(!shown(f, f->advanced_label));
    QCOMPARE(dev->root->selected_variant, 0);
    if (seriesHasInputMode())
        QVERIFY(!shown(f, f->sensorTypeCombo));
}

void TestX7xPage::channelDefaults()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    for (int c = 0; c < dev->faces.size(); ++c) {
        Ui::KVRTx7x* f = dev->form(c);
        // Channel defaults are read at an offset of c from channel 1's row: for channel 2, def(4)
        // reads params[5].
        auto def = [c](int row) { return params[row + c].defaultValue(); };
        // The stored sensor id is mapped to its entry to find the group the type combo should
        // show.
        const KSensorMap* entry = dev->lookupSensor(uint16_t(def(0)), nullptr);
        QVERIFY(entry);
        QCOMPARE(f->sensorTypeCombo->currentIndex(), int(entry->group));
        // The type handler takes the group's first characteristic.
        QCOMPARE(f->sensorCharCombo->currentIndex(), 0);
        // The channel's sensor is the first characteristic of that group, which need not be the
        // stored id itself.
        QCOMPARE(dev->channelSensor[c].data.id, dev->lookupSensor(entry->group, 0)->sensor->data.id);
        QCOMPARE(f->t_max_spin->value(), double(def(4)));
        QCOMPARE(f->t_min_spin->value(), double(def(6)));
        QCOMPARE(f->tc_temp_spin->value(), double(def(12)));
        QCOMPARE(f->conn_combo->currentIndex(), int(def(8)));
        // Any stored wire compensation above zero turns the combo on (index 1).
        QCOMPARE(f->wire_comp_combo->currentIndex(), def(14) > 0 ? 1 : 0);
        QCOMPARE(f->splitting_combo->currentIndex(), 0);
        QCOMPARE(f->freq_combo->currentIndex(), int(def(22)));
        QCOMPARE(f->filter_combo->currentIndex(), int(def(28)));
        QCOMPARE(f->avg_window_spin->value(), int(def(30)));
        // The alpha box starts at 0.467 for channel 1 and 0.5 for channel 2.
        QCOMPARE(f->ab_alpha_spin->value(), 0.467 + 0.033 * c);
        QCOMPARE(f->glitch_combo->currentIndex(), int(def(24)));
        QCOMPARE(f->glitch_duration_spin->value(), int(def(26)));
        QCOMPARE(f->output_action_combo->currentIndex(), int(def(46)));
        QCOMPARE(f->inputCombo->currentIndex(), int(def(50)));
        // Thresholds start at the temperature limits.
        QCOMPARE(f->low_threshold_spin->value(), int(def(6)));
        QCOMPARE(f->high_threshold_spin->value(), int(def(4)));
        if (seriesHasThresholds()) {
            QCOMPARE(f->threshold_combo->currentIndex(), int(def(52)));
            QCOMPARE(f->threshold_delay_spin->value(), int(def(54)));
        } else {
            QCOMPARE(f->threshold_combo->currentIndex(), 0);
            QCOMPARE(f->threshold_delay_spin->value(), 0);
        }
        // The voltage and resistance boxes take the description's limits.
        const EResistanceConn conn = dev->getRConn(uint8_t(c));
        QCOMPARE(f->v_max_spin->value(), double(devDescr->getLimit(sidULin, true, conn)));
        QCOMPARE(f->v_min_spin->minimum(), double(devDescr->getLimit(sidULin, false, conn)));
        QCOMPARE(f->r_max_spin->maximum(), double(devDescr->getLimit(sidRLin, true, conn)));
        QCOMPARE(f->r_min_spin->value(), double(devDescr->getLimit(sidRLin, false, conn)));
        QVERIFY(f->splitting_combo->isEnabled());
    }
}

void TestX7xPage::defaultsRestorePage()
{
    // The untouched device gives the page state the defaults must bring back.
    std::unique_ptr<TestDevice> fresh(makeDevice(0));
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    for (int c = 0; c < dev->faces.size(); ++c) {
        Ui::KVRTx7x* f = dev->form(c);
        const auto before = snapshot(f);
        // An engineer edits the page ...
        f->sensorTypeCombo->setCurrentIndex(dev->proxy->trOnly ? 1 : 2);
        f->sensorTypeCombo->setCurrentIndex(0);
        f->sensorCharCombo->setCurrentIndex(1);
        f->t_max_spin->setValue(f->t_max_spin->value() - 5);
        f->tc_temp_spin->setValue(3.5);
        f->freq_combo->setCurrentIndex(9);
        f->filter_combo->setCurrentIndex(2);
        f->ab_power_spin->setValue(4);
        f->glitch_duration_spin->setValue(9);
        f->wire_res_spin->setValue(1.5);
        f->threshold_combo->setCurrentIndex(2);
        QVERIFY(snapshot(f) != before);
        // ... and puts it back.
        dev->setChannelDefaults(uchar(c));
        auto after = snapshot(f);
        auto expected = snapshot(fresh->form(c));
        // ab_power has no default of its own; the base resistance is only
        // the sensor's (a thermocouple leaves the hidden combo as it was).
        for (auto* m : {&after, &expected}) {
            m->remove("ab_power_spin");
            if (!seriesHasThresholds()) { // no threshold rows to take a default from
                m->remove("threshold_combo");
                m->remove("threshold_combo.text");
            }
            if (dev->channelSensor[c].data.kind != 1) {
                m->remove("sensor_base_combo");
                m->remove("sensor_base_combo.text");
            }
        }
        // Only keys of the fresh page are checked, and each failure names the key with both
        // values.
        for (const QString& key : expected.keys())
            QVERIFY2(after.value(key) == expected.value(key),
                     qPrintable(QString("%1: %2 instead of %3")
                                    .arg(key, after.value(key).toString(), expected.value(key).toString())));
    }
}

void TestX7xPage::loadRunsHandlers()
{
    // Values put into the editors the way a load does (signals on, in tree
    // order) run the page's handlers: the sensor follows, limits are marked.
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    QSignalSpy modified(dev.get(), &KDevice::modified);
    const int tcGroup = 1;
    QVERIFY(implant_value(f->sensorTypeCombo, float(tcGroup), false));
    QCOMPARE(f->sensorTypeCombo->currentIndex(), tcGroup);
    // The thermocouple group gives sensor kind 2; on a thermoresistance-only page group 1 is
    // resistance, kind 4.
    QCOMPARE(int(dev->channelSensor[0].data.kind), dev->proxy->trOnly ? 4 : 2);
    QVERIFY(modified.count() > 0);
    QVERIFY(implant_value(f->sensorTypeCombo, 0, false));
    // With the thermoresistance group, 50..100 is a span of 50, below its minimal span of 100, so
    // both boxes turn red; a new minimum of 0 makes the span 100 and clears the mark.
    QVERIFY(implant_value(f->t_max_spin, 100, false));
    QVERIFY(implant_value(f->t_min_spin, 50, false));
    QCOMPARE(f->t_min_spin->styleSheet(), QString("color: red"));
    QCOMPARE(f->t_max_spin->styleSheet(), QString("color: red"));
    QVERIFY(implant_value(f->t_min_spin, 0, false));
    QCOMPARE(f->t_min_spin->styleSheet(), QString());
    // The combo handlers clear what a load left on their combo.
    f->out_combo->setStyleSheet(outOfRangeStyle);
    QVERIFY(implant_value(f->out_combo, 1, false));
    QCOMPARE(f->out_combo->styleSheet(), QString());
}

void TestX7xPage::sensorChoice_data()
{
    // Each row gives a type group, the sensor kind it must select, the temperature step (0 where
    // the group has no temperature range) and the threshold unit.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("unit");

    QTest::newRow("thermoresistance") << 0 << 1 << 5.0 << QString::fromUtf8(" °C");
    QTest::newRow("thermocouple") << 1 << 2 << 50.0 << QString::fromUtf8(" °C");
    QTest::newRow("voltage") << 2 << 3 << 0.0 << " mV";
    QTest::newRow("resistance") << 3 << 4 << 0.0 << " Ohm";
}

void TestX7xPage::sensorChoice()
{
    QFETCH(int, group);
    QFETCH(int, kind);
    QFETCH(double, step);
    QFETCH(QString, unit);

    std::unique_ptr<TestDevice> dev(makeDevice(series() == 670 ? rowOf("220") : rowOf("201")));
    Ui::KVRTx7x* f = dev->form(1);
    // Another group is chosen first because setting the index a combo already has emits no change,
    // and the type handler would not run.
    f->sensorTypeCombo->setCurrentIndex(group == 0 ? 1 : 0);
    f->sensorTypeCombo->setCurrentIndex(group);
    const KSensor& sensor = dev->channelSensor[1];
    QCOMPARE(int(sensor.data.kind), kind);
    QCOMPARE(f->sensorCharCombo->currentIndex(), 0);
    QCOMPARE(f->sensorCharCombo->currentText(), sensor.name);
    QCOMPARE(f->high_threshold_spin->suffix(), unit);
    QCOMPARE(f->low_threshold_spin->suffix(), unit);
    QVERIFY(f->conn_combo->isEnabled());
    // For temperature groups the step, range and starting value of both limit boxes come from the
    // sensor's description; the threshold boxes are integer spin boxes, so their bounds are
    // compared as ints.
    if (step > 0) {
        QCOMPARE(f->t_max_spin->singleStep(), step);
        QCOMPARE(f->t_min_spin->singleStep(), step);
        QVERIFY(sensor.descr);
        QCOMPARE(f->t_max_spin->maximum(), double(sensor.descr->tHigh));
        QCOMPARE(f->t_max_spin->value(), double(sensor.descr->tHigh));
        QCOMPARE(f->t_min_spin->minimum(), double(sensor.descr->tLow));
        QCOMPARE(f->t_min_spin->value(), double(sensor.descr->tLow));
        QCOMPARE(f->high_threshold_spin->maximum(), int(sensor.descr->tHigh));
        QCOMPARE(f->low_threshold_spin->minimum(), int(sensor.descr->tLow));
    }
    // A thermoresistance starts at the "100 Ohm" base, and choosing list entry 0 writes that value
    // into the channel sensor's r0.
    if (kind == 1) {
        QCOMPARE(f->sensor_base_combo->count(), int(sensor.descr->r0List.count));
        QCOMPARE(f->sensor_base_combo->currentText(), QString("100 Ohm"));
        // A base resistance change reaches the sensor.
        f->sensor_base_combo->setCurrentIndex(0);
        QCOMPARE(dev->channelSensor[1].r0, sensor.descr->r0List.value[0]);
    }
    // The next characteristic of the type is taken by the channel.
    if (f->sensorCharCombo->count() > 1) {
        f->sensorCharCombo->setCurrentIndex(1);
        QCOMPARE(dev->channelSensor[1].name, f->sensorCharCombo->itemText(1));
        QCOMPARE(f->sensorTypeCombo->currentIndex(), group);
    }
}

void TestX7xPage::limitMarks_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("red");

    // Pt (minimal span 100), U lin and R lin (15).
    QTest::newRow("Pt span 150") << 0 << 0.0 << 150.0 << false;
    QTest::newRow("Pt span 100") << 0 << 50.0 << 150.0 << false;
    QTest::newRow("Pt span 95") << 0 << 55.0 << 150.0 << true;
    QTest::newRow("Pt inverted") << 0 << 150.0 << 0.0 << true;
    QTest::newRow("U span 15") << 2 << 10.0 << 25.0 << false;
    QTest::newRow("U span 14") << 2 << 11.0 << 25.0 << true;
    QTest::newRow("R span 15") << 3 << 20.0 << 35.0 << false;
    QTest::newRow("R span 10") << 3 << 25.0 << 35.0 << true;
}

void TestX7xPage::limitMarks()
{
    QFETCH(int, group);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, red);

    std::unique_ptr<TestDevice> dev(makeDevice(rowOf(series() == 670 ? "220" : "201")));
    Ui::KVRTx7x* f = dev->form(0);
    f->sensorTypeCombo->setCurrentIndex(group);
    QDoubleSpinBox* lo = group == 2 ? f->v_min_spin : group == 3 ? f->r_min_spin : f->t_min_spin;
    QDoubleSpinBox* hi = group == 2 ? f->v_max_spin : group == 3 ? f->r_max_spin : f->t_max_spin;
    hi->setValue(high);
    lo->setValue(low);
    const QString style = red ? "color: red" : "";
    QCOMPARE(lo->styleSheet(), style);
    QCOMPARE(hi->styleSheet(), style);
    const ESensorId id = dev->channelSensor[0].data.id;
    // isLimitsGood agrees with the red marks on both boxes.
    QCOMPARE(dev->isLimitsGood(f, id), !red);
    // The thresholds follow the range.
    if (low <= high) {
        QCOMPARE(f->low_threshold_spin->minimum(), int(lo->value()));
        QCOMPARE(f->high_threshold_spin->maximum(), int(hi->value()));
    }
    // Back to a good span clears both marks.
    lo->setValue(hi->minimum());
    hi->setValue(hi->maximum());
    QCOMPARE(lo->styleSheet(), QString());
    QCOMPARE(hi->styleSheet(), QString());
    // Without a form, isLimitsGood answers false even for this good range.
    QVERIFY(!dev->isLimitsGood(nullptr, id));
}

void TestX7xPage::thresholds()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    // Setup: temperature 0..150, both thresholds shown (mode 3), low 20 and high 120.
    f->sensorTypeCombo->setCurrentIndex(0);
    f->t_max_spin->setValue(150);
    f->t_min_spin->setValue(0);
    f->threshold_combo->setCurrentIndex(3);
    dev->root->update(1);
    f->low_threshold_spin->setValue(20);
    f->high_threshold_spin->setValue(120);

    QSignalSpy modified(dev.get(), &KDevice::modified);
    struct Step { QSpinBox* box; int value; int low; int high; bool red; };
    // Raising the low threshold to 130 pushes the high one up to 130, and equal thresholds are
    // red; lowering the high threshold to 100 pulls the low one down. Each step must leave both
    // boxes with signals unblocked.
    const Step steps[] = {
        {f->low_threshold_spin, 130, 130, 130, true},  // pushes the high threshold up, equal is red
        {f->high_threshold_spin, 140, 130, 140, false},
        {f->high_threshold_spin, 100, 100, 100, true}, // pulls the low threshold down
        {f->low_threshold_spin, 40, 40, 100, false},
    };
    const bool visible = seriesHasThresholds();
    for (const Step& s : steps) {
        s.box->setValue(s.value);
        QCOMPARE(f->low_threshold_spin->value(), s.low);
        QCOMPARE(f->high_threshold_spin->value(), s.high);
        const QString style = s.red && visible ? "color: red" : "";
        QCOMPARE(f->low_threshold_spin->styleSheet(), style);
        QCOMPARE(f->high_threshold_spin->styleSheet(), style);
        QVERIFY(!f->low_threshold_spin->signalsBlocked());
        QVERIFY(!f->high_threshold_spin->signalsBlocked());
    }
    // Every threshold edit is a stored change (one mark each, the pushed
    // box included), where the series stores thresholds.
    QCOMPARE(modified.count(), visible ? int(sizeof steps / sizeof steps[0]) : 0);
    if (!visible)
        return;
    // With one threshold hidden there is nothing to mark.
    f->high_threshold_spin->setValue(40);
    QCOMPARE(f->low_threshold_spin->styleSheet(), QString("color: red"));
    f->threshold_combo->setCurrentIndex(1);
    QCOMPARE(f->low_threshold_spin->styleSheet(), QString());
    QCOMPARE(f->high_threshold_spin->styleSheet(), QString());
    QVERIFY(modified.count() > 0);
}

void TestX7xPage::thresholdRangeFollowsSensor()
{
    // Hidden voltage and resistance boxes change with every default; the
    // thresholds stay in the range of the channel's own sensor.
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    f->sensorTypeCombo->setCurrentIndex(0);
    f->t_max_spin->setValue(150);
    f->t_min_spin->setValue(0);
    // The hidden voltage and resistance maxima are changed on purpose: the threshold range must
    // still follow the thermoresistance range, 0..150.
    f->v_max_spin->setValue(50);
    f->r_max_spin->setValue(100);
    QCOMPARE(f->high_threshold_spin->maximum(), 150);
    QCOMPARE(f->low_threshold_spin->minimum(), 0);
    dev->setChannelDefaults(0);
    // After defaults the high threshold's maximum and value equal channel 1's default temperature
    // maximum, params[4].
    QCOMPARE(f->high_threshold_spin->maximum(), int(params[4].defaultValue()));
    QCOMPARE(f->high_threshold_spin->value(), int(params[4].defaultValue()));
}

void TestX7xPage::wireConversions()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    f->sensorTypeCombo->setCurrentIndex(0); // Pt 0.00385, 100 Ohm
    f->sensorCharCombo->setCurrentIndex(0);
    f->t_max_spin->setValue(150);
    f->t_min_spin->setValue(0);
    const KSensor& s = dev->channelSensor[0];
    QSignalSpy temp(f->wire_temp_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    QSignalSpy res(f->wire_res_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged));

    // 0.78 Ohm of wire is turned into degrees at the lower end of the range: physAtEl(elAtPhys(0)
    // + 0.78) - 0, rounded to tenths, about 2.0. The temperature box is updated without emitting,
    // so only the resistance box signals once.
    f->wire_res_spin->setValue(0.78);
    const double t = s.physAtEl(s.elAtPhys(0) + 0.78f) - 0.0f;
    QCOMPARE(f->wire_temp_spin->value(), std::round(t * 10) / 10);
    QVERIFY(qAbs(f->wire_temp_spin->value() - 2.0) < 0.05);
    QCOMPARE(temp.count(), 0);
    QCOMPARE(res.count(), 1);

    // One degree back to ohms: elAtPhys(1) - elAtPhys(0), rounded to hundredths; the resistance
    // box is updated without a second signal.
    f->wire_temp_spin->setValue(1.0);
    const double r = s.elAtPhys(1.0f) - s.elAtPhys(0.0f);
    QCOMPARE(f->wire_res_spin->value(), std::round(r * 100) / 100);
    QCOMPARE(res.count(), 1);

    // Taken at the lower end of the range.
    f->t_min_spin->setValue(100);
    // With the range starting at 100, 2 degrees are taken from 100 to 102.
    f->wire_temp_spin->setValue(2.0);
    const double r100 = s.elAtPhys(102.0f) - s.elAtPhys(100.0f);
    QCOMPARE(f->wire_res_spin->value(), std::round(r100 * 100) / 100);
    // Another base resistance keeps the wire resistance the device stores:
    // its equivalent temperature follows (the same ohms are more degrees
    // of a 50 Ohm sensor).
    const double wire = f->wire_res_spin->value();
    f->sensor_base_combo->setCurrentIndex(0);
    QCOMPARE(f->wire_res_spin->value(), wire);
    const double t50 = s.physAtEl(s.elAtPhys(100.0f) + float(wire)) - 100.0f;
    QCOMPARE(f->wire_temp_spin->value(), std::round(t50 * 10) / 10);
    QVERIFY(f->wire_temp_spin->value() > 2.5);
}

void TestX7xPage::alphaBeta_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("tolerance");

    // Power 0 and any negative power give the default pair; the literals are the single precision
    // values widened to double, so tolerance 0 means an exact comparison.
    QTest::newRow("0") << 0 << 0.46700000762939453 << 0.014600000344216824 << 0.0;
    QTest::newRow("-3") << -3 << 0.46700000762939453 << 0.014600000344216824 << 0.0;
    QTest::newRow("1") << 1 << 0.75 << 0.5 << 0.0;
    QTest::newRow("2") << 2 << 0.62837 << 0.30481 << 1e-5;
    QTest::newRow("10") << 10 << 0.36 << 0.08 << 5e-3;
    QTest::newRow("500") << 500 << 0.061285 << 0.0019379 << 1e-6;
}

void TestX7xPage::alphaBeta()
{
    QFETCH(int, power);
    QFETCH(double, alpha);
    QFETCH(double, beta);
    QFETCH(double, tolerance);

    double a = 0, b = 0;
    KVRTx7xDevice::abCoefficients(power, a, b);
    if (tolerance == 0) {
        QCOMPARE(a, alpha);
        QCOMPARE(b, beta);
    } else {
        QVERIFY2(qAbs(a - alpha) < tolerance, qPrintable(QString::number(a, 'g', 10)));
        QVERIFY2(qAbs(b - beta) < tolerance, qPrintable(QString::number(b, 'g', 10)));
    }
    // Both values are single precision numbers.
    QCOMPARE(double(float(a)), a);
    QCOMPARE(double(float(b)), b);

    // The power box sets both coefficients, each box at its own precision.
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    // A different power is set first so the second setValue is a change and the handler runs;
    // negative powers are given to the box as 0. Alpha is shown to three decimals, beta to four.
    f->ab_power_spin->setValue(power == 0 ? 7 : 0);
    f->ab_power_spin->setValue(qMax(power, 0));
    QCOMPARE(f->ab_alpha_spin->value(), std::round(a * 1000) / 1000);
    QCOMPARE(f->ab_beta_spin->value(), std::round(b * 10000) / 10000);
}

void TestX7xPage::uiEventGate()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0, false));
    KVRTx7xProxy* p = dev->proxy;
    const int count = dev->faces.size();
    // During construction the policy heard nothing: it had no device, and
    // the defaults ran blocked.
    QVERIFY(!static_cast<TestProxy*>(p)->calls.isEmpty());
    QVERIFY(static_cast<TestProxy*>(p)->passed.isEmpty());
    // uiEvent accepts only channel indexes 0..count-1, and none while uiBlocked is set.
    QVERIFY(!p->uiEvent(-1));
    QVERIFY(!p->uiEvent(count));
    QVERIFY(p->uiEvent(0));
    QVERIFY(p->uiEvent(count - 1));
    p->uiBlocked = true;
    QVERIFY(!p->uiEvent(0));
    p->uiBlocked = false;

    // A proxy bound to no device answers false, 0 or -1 to every query here.
    TestProxy unbound(false, false);
    QVERIFY(!unbound.uiEvent(0));
    QCOMPARE(unbound.getSensorType(0), uint8_t(0));
    QCOMPARE(unbound.comp(0), 0);
    QCOMPARE(unbound.splittingHandler(), -1);
    QCOMPARE(unbound.compensationHandler(), -1);

    auto* tp = static_cast<TestProxy*>(p);
    tp->calls.clear();
    tp->passed.clear();
    // An output change is passed on for channel 0.
    dev->form(0)->out_combo->setCurrentIndex(dev->form(0)->out_combo->count() - 1);
    QCOMPARE(tp->passed, QList<int>{0});
    // Plain settings do not redraw a channel.
    dev->form(0)->freq_combo->setCurrentIndex(1);
    // A plain setting is recorded with -1, meaning no channel is redrawn.
    QCOMPARE(tp->calls.last(), -1);
    // Accessors answer 0 for channels the device does not have.
    QCOMPARE(p->out_dir(uint8_t(count)), 0);
    QCOMPARE(p->out_dir(0), dev->form(0)->out_combo->currentIndex());
    QVERIFY(!p->isSplitting(uint8_t(count)));
    // A remark for a channel the device does not have, with a null text, must simply return.
    p->show_remark(uint8_t(count), 0, nullptr);
}

void TestX7xPage::splittingRule_data()
{
    // split is the channel turning splitting on, or -1 for none; suppress goes to makeDevice;
    // warning says whether the other channel must show the remark.
    QTest::addColumn<int>("split");
    QTest::addColumn<bool>("otherChannelComp");
    QTest::addColumn<bool>("suppress");
    QTest::addColumn<bool>("warning");

    QTest::newRow("channel 2 splits") << 1 << false << false << true;
    QTest::newRow("channel 1 splits") << 0 << false << false << true;
    QTest::newRow("compensated by the other channel") << 1 << true << false << false;
    QTest::newRow("warning suppressed") << 1 << false << true << false;
    QTest::newRow("nobody splits") << -1 << false << false << false;
}

void TestX7xPage::splittingRule()
{
    QFETCH(int, split);
    QFETCH(bool, otherChannelComp);
    QFETCH(bool, suppress);
    QFETCH(bool, warning);

    std::unique_ptr<TestDevice> dev(makeDevice(rowOf(series() == 670 ? "220" : "201"), true, suppress));
    auto* p = static_cast<TestProxy*>(dev->proxy);
    if (split >= 0) {
        Ui::KVRTx7x* f = dev->form(split);
        // Channel split measures a thermocouple compensated by the other channel's
        // thermoresistance (compensation index 2); in that case no warning is expected.
        if (otherChannelComp) {
            // A thermocouple compensated by the other channel's thermoresistance.
            dev->form(1 - split)->sensorTypeCombo->setCurrentIndex(0);
            f->sensorTypeCombo->setCurrentIndex(1);
            f->tc_comp_combo->setCurrentIndex(2);
        }
        f->splitting_combo->setCurrentIndex(1);
    } else {
        // On and then off, so the last recorded split comes from a real change back to -1.
        dev->form(0)->splitting_combo->setCurrentIndex(1);
        dev->form(0)->splitting_combo->setCurrentIndex(0);
    }
    QCOMPARE(p->lastSplit, split);
    QCOMPARE(p->splittingHandler(), split);
    const QString text =
        "Splitting is on in the other channel: the device turns this input off, so these settings have no effect.";
    for (int c = 0; c < 2; ++c) {
        Ui::KVRTx7x* f = dev->form(c);
        // While one channel splits, only its own combo stays enabled; with no split both are.
        QCOMPARE(f->splitting_combo->isEnabled(), split < 0 || c == split);
        const bool warned = warning && c != split;
        QCOMPARE(shown(f, f->remark), warned);
        QCOMPARE(f->remark->text(), warned ? text : QString());
        QVERIFY(!shown(f, f->remark2));
        QCOMPARE(f->scrollAreaWidgetContents->styleSheet(), QString());
    }
    if (split < 0)
        return;
    // Ending the split enables both combos and hides the warning.
    dev->form(split)->splitting_combo->setCurrentIndex(0);
    QCOMPARE(p->lastSplit, -1);
    for (int c = 0; c < 2; ++c) {
        QVERIFY(dev->form(c)->splitting_combo->isEnabled());
        QVERIFY(!shown(dev->form(c), dev->form(c)->remark));
    }
}

void TestX7xPage::splittingOffInput()
{
    // One channel model: no rule.
    std::unique_ptr<TestDevice> one(makeDevice(rowOf(series() == 670 ? "110" : "101")));
    auto* op = static_cast<TestProxy*>(one->proxy);
    // A one-channel model has no splitting rule: the combo keeps index 1, stays enabled and
    // nothing is recorded.
    one->form(0)->splitting_combo->setCurrentIndex(1);
    QCOMPARE(op->lastSplit, -1);
    QCOMPARE(one->form(0)->splitting_combo->currentIndex(), 1);
    QVERIFY(one->form(0)->splitting_combo->isEnabled());

    if (!seriesHasInputMode())
        return;
    // A switched-off input cannot split.
    std::unique_ptr<TestDevice> dev(makeDevice(rowOf("220")));
    auto* p = static_cast<TestProxy*>(dev->proxy);
    dev->form(1)->splitting_combo->setCurrentIndex(1);
    QCOMPARE(p->lastSplit, 1);
    // Switching channel 2's input off resets its splitting to 0, records -1 and enables channel
    // 1's combo again.
    dev->form(1)->inputCombo->setCurrentIndex(0);
    QCOMPARE(dev->form(1)->splitting_combo->currentIndex(), 0);
    QCOMPARE(p->lastSplit, -1);
    QVERIFY(dev->form(0)->splitting_combo->isEnabled());
}

void TestX7xPage::compensationRule()
{
    std::unique_ptr<TestDevice> dev(makeDevice(rowOf(series() == 670 ? "220" : "201")));
    auto* p = static_cast<TestProxy*>(dev->proxy);
    Ui::KVRTx7x* f0 = dev->form(0);
    Ui::KVRTx7x* f1 = dev->form(1);
    // The first remark goes on the compensated channel and names the compensating one; the second
    // goes on the compensating channel.
    const QString here = "Channel 2 is set to compensate the thermocouple of this channel, but its sensor is not "
                         "a thermoresistance.";
    const QString there = "Sensor of this channel must be set to thermoresistance for compensation.";

    struct Case { int type0; int comp0; int type1; int answer; bool error; };
    // Each case sets channel 2's type both before and after channel 1's type and compensation, so
    // the rule is checked whichever side changes last. lastComp is the compensated channel, or -1
    // for none; the error holds while the compensating channel is not a thermoresistance.
    const Case cases[] = {
        {1, 2, 0, 0, false},  // thermocouple by the other channel's thermoresistance
        {1, 2, 1, 0, true},   // the other channel measures a thermocouple too
        {1, 2, 2, 0, true},   // ... or a voltage
        {1, 2, 0, 0, false},  // back to a thermoresistance clears the error
        {1, 1, 1, -1, false}, // manual compensation
    };
    for (const Case& c : cases) {
        f1->sensorTypeCombo->setCurrentIndex(c.type1);
        f0->sensorTypeCombo->setCurrentIndex(c.type0);
        f0->tc_comp_combo->setCurrentIndex(c.comp0);
        f1->sensorTypeCombo->setCurrentIndex(c.type1);
        QCOMPARE(p->lastComp, c.answer);
        QCOMPARE(p->compensationError, c.error);
        if (c.error) {
            QVERIFY(shown(f0, f0->remark2));
            QCOMPARE(f0->remark2->text(), here);
            QCOMPARE(f1->remark2->text(), there);
            QVERIFY(!shown(f0, f0->remark) && !shown(f1, f1->remark));
        }
    }
    // A channel that stops measuring a thermocouple gets "Internal" back.
    f1->sensorTypeCombo->setCurrentIndex(1);
    f1->tc_comp_combo->setCurrentIndex(1);
    f1->sensorTypeCombo->setCurrentIndex(3);
    QCOMPARE(f1->tc_comp_combo->currentIndex(), 0);
    // Channel 2 compensated by channel 1 names channel 1.
    f0->sensorTypeCombo->setCurrentIndex(2);
    f1->sensorTypeCombo->setCurrentIndex(1);
    f1->tc_comp_combo->setCurrentIndex(2);
    QCOMPARE(p->lastComp, 1);
    QVERIFY(p->compensationError);
    QCOMPARE(f1->remark2->text(), QString(here).replace("Channel 2", "Channel 1"));
}

void TestX7xPage::resistanceConnection()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    f->sensorTypeCombo->setCurrentIndex(0);
    // Each connection combo position maps to the same position in the description's connection
    // list.
    for (int pos = 0; pos < f->conn_combo->count(); ++pos) {
        f->conn_combo->setCurrentIndex(pos);
        QCOMPARE(dev->getRConn(0), devDescr->resistanceConns.conn[pos]);
    }
    // A voltage input has no resistance connection.
    if (!dev->proxy->trOnly) {
        f->sensorTypeCombo->setCurrentIndex(2);
        QCOMPARE(dev->getRConn(0), rcNone);
        f->sensorTypeCombo->setCurrentIndex(0);
    }
    // With no selection (-1) the first connection of the list is answered; channels the model does
    // not have, and index 7, answer rcNone.
    f->conn_combo->setCurrentIndex(-1);
    QCOMPARE(dev->getRConn(0), devDescr->resistanceConns.conn[0]);
    QCOMPARE(dev->getRConn(uint8_t(models[0].inputs)), rcNone);
    QCOMPARE(dev->getRConn(7), rcNone);

    if (series() == 271) {
        // The resistance limits follow the connection.
        f->sensorTypeCombo->setCurrentIndex(dev->proxy->trOnly ? 1 : 3);
        f->conn_combo->setCurrentIndex(1);
        QCOMPARE(dev->getRConn(0), rc3Wire);
        QCOMPARE(f->r_max_spin->maximum(), double(devDescr->getLimit(sidRLin, true, rc3Wire)));
    } else {
        std::unique_ptr<TestDevice> one(makeDevice(rowOf("120")));
        // The second channel of "120" has no input, so it has no connection.
        QCOMPARE(one->getRConn(1), rcNone);
    }
}

void TestX7xPage::linearizationRange()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    Ui::KVRTx7x* f = dev->form(0);
    struct Case { int group; QDoubleSpinBox* lo; QDoubleSpinBox* hi; };
    const Case cases[] = {{0, f->t_min_spin, f->t_max_spin},
                          {1, f->t_min_spin, f->t_max_spin},
                          {2, f->v_min_spin, f->v_max_spin},
                          {3, f->r_min_spin, f->r_max_spin}};
    for (const Case& c : cases) {
        // Groups past the type combo's count are skipped, as a thermoresistance-only page has only
        // two.
        if (c.group >= f->sensorTypeCombo->count())
            continue;
        f->sensorTypeCombo->setCurrentIndex(c.group);
        // The minimum is raised by 1 so the answered range differs from the group's default.
        c.lo->setValue(c.lo->minimum() + 1);
        float lo = -1, hi = -1;
        QVERIFY(dev->getUIDataForLinearization(0, lo, hi));
        QCOMPARE(lo, float(c.lo->value()));
        QCOMPARE(hi, float(c.hi->value()));
    }
    float lo = -7, hi = -7;
    // A channel the device does not have fails and leaves both outputs unchanged.
    QVERIFY(!dev->getUIDataForLinearization(5, lo, hi));
    QCOMPARE(lo, -7.0f);
}

void TestX7xPage::unknownSender()
{
    std::unique_ptr<TestDevice> dev(makeDevice(0));
    auto* p = static_cast<TestProxy*>(dev->proxy);
    const auto before = snapshot(dev->form(0));
    QSignalSpy modified(dev.get(), &KDevice::modified);

    // A widget outside every channel page.
    QComboBox stranger;
    stranger.addItems({"a", "b"});
    // A combo outside every channel page triggers the characteristic slot through invokeMethod.
    // ignoreMessage also fails the test if the debug message is not emitted.
    connect(&stranger, QOverload<int>::of(&QComboBox::currentIndexChanged), dev.get(), [&](int i) {
        QMetaObject::invokeMethod(dev.get(), "sensorCharChanged", Q_ARG(int, i));
    });
    QTest::ignoreMessage(QtDebugMsg, "ui nof found for widget sensorCharCombo");
    stranger.setCurrentIndex(1);
    // The page stays as it was and no change is reported.
    QCOMPARE(snapshot(dev->form(0)), before);
    QCOMPARE(modified.count(), 0);

    // The input slot goes on with channel 1.
    p->calls.clear();
    QTest::ignoreMessage(QtDebugMsg, "ui nof found for widget inputCombo");
    QMetaObject::invokeMethod(dev.get(), "inputChanged", Q_ARG(int, 1));
    QCOMPARE(p->calls, QList<int>{0});
    QCOMPARE(modified.count(), 1);
}

// QTEST_MAIN builds a full application object, as the page widgets need one.
QTEST_MAIN(TestX7xPage)
#include "test_vrt_x7x_device.moc"
