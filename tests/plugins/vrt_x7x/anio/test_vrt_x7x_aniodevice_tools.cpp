// The calculator tab of the analog device base: its page and tree, the
// output conversions, the test point table and the calculator's events.
#include "kaniodevice.h"
#include "kparamdescr.h"
#include "ktools_form.h"
#include "kwidgettreeitem.h"
#include "stubdevice.h"
#include "vrt_x7x_fixtures.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>
#include <memory>

const KParamDescr params[] = {X7X_ROW2(ptUInt, 300, 1, 1, "Sensor id", 1)};
// paramsQnty is taken from the array's byte size, so it always equals the number of rows in
// params; with the single X7X_ROW2 row it is 1.
const int paramsQnty = int(sizeof params / sizeof params[0]);

namespace {

// A device base with only the calculator tab, built in the order the
// family's device builds it.
class ToolsDevice : public StubModel<KAnIODevice>
{
public:
    // The outputs count and the trOnly flag go straight to StubModel, and the two tests show they
    // set the tab count and the number of sensor types. createToolsFace comes first because the
    // three later calls all work on the tools form it creates.
    ToolsDevice(uint8_t outputs, bool trOnly) : StubModel(QString(), EVRTDevId(51), 1, outputs, trOnly)
    {
        createToolsFace(QStringLiteral("Tools"));
        initSensorTypeCombo();
        buildToolsTree();
        connectToolsFace();
    }
    // These overrides give the base no sensor names, no linearization data (always false) and no
    // resistance connection (rcNone). The calculator therefore runs only on the registry's own
    // characteristics.
    void addSensorTypeNameToCombo(QString) override {}
    bool getLinearizationData(uint8_t, float&, float&, float&, float&, float&) const override { return false; }
    EResistanceConn getRConn(uint8_t) const override { return rcNone; }

    // Picks a characteristic as the user does, on the calculator's combos.
    void choose(int group, int index)
    {
        // The type is set before the characteristic because the characteristic combo belongs to
        // the chosen type. An index set there before the type changes would end up on the wrong
        // list.
        tools->sensorTypeCombo->setCurrentIndex(group);
        tools->sensorCharCombo->setCurrentIndex(index);
    }
    void range(double lo, double hi)
    {
        // Both limits are widened before any value is set, so hi and lo are not clamped by the
        // form's defaults. hi is set before lo because the low box's maximum follows the high
        // value minus the span, as rangeLimitsKeepSpan checks. For range(0, 100), t_min's maximum
        // becomes 100 − span, and 0 then fits under it.
        tools->t_max_spin->setMaximum(2000);
        tools->t_min_spin->setMinimum(-300);
        tools->t_max_spin->setValue(hi);
        tools->t_min_spin->setValue(lo);
    }
    QStringList column(int c) const
    {
        QStringList texts;
        // Every row's cell is read without a null check, so each row must hold an item in column
        // c. Cells carry two trailing spaces, which trimmed() drops here.
        for (int r = 0; r < tools->tableWidget->rowCount(); ++r)
            texts << tools->tableWidget->item(r, c)->text().trimmed();
        return texts;
    }
    QStringList headers() const
    {
        QStringList texts;
        // Header texts are kept as they are, so the expected header lists in the tests include
        // their trailing spaces.
        for (int c = 0; c < tools->tableWidget->columnCount(); ++c)
            texts << tools->tableWidget->horizontalHeaderItem(c)->text();
        return texts;
    }
    // Visibility is judged relative to the calculator's page and not the screen. This gives the
    // same result whether or not the page sits in a shown tab.
    bool shown(QWidget* w) const { return w->isVisibleTo(tools->sensorTypeCombo->parentWidget()); }
};

std::unique_ptr<ToolsDevice> makeDevice(uint8_t outputs = 1, bool trOnly = false)
{
    auto dev = std::make_unique<ToolsDevice>(outputs, trOnly);
    // The face is shown so that widgets hidden by the calculator differ from widgets that are only
    // off screen. Without any show call, isVisibleTo would report every widget as hidden.
    dev->face->show();
    return dev;
}

// Group and index of a characteristic in the registry.
QPair<int, int> place(const KAnIODevice& dev, ESensorId id)
{
    const KSensorMap* entry = dev.lookupSensor(uint16_t(id));
    // An id missing from the registry yields (-1, -1), which the tests then pass on to choose as
    // combo indexes.
    return entry ? qMakePair(int(entry->group), int(entry->index)) : qMakePair(-1, -1);
}

} // namespace

// Each slot builds its own device through makeDevice. The only value the slots share is devDescr,
// which initTestCase sets.
class TestTools : public QObject
{
    Q_OBJECT
private slots:
    // Every slot runs against the vrt271 description, including the span and limit lookups done
    // through devDescr.
    void initTestCase() { devDescr = &x7xtest::vrt271Descr; }

    void pageAndTab()
    {
        auto dev = makeDevice();
        // With one output, the calculator page is the only tab, at index 0. Temperature is the
        // entered value by default, so the input and output boxes start disabled.
        QCOMPARE(dev->tools_tab_index(), 0);
        QCOMPARE(dev->tabs->count(), 1);
        QCOMPARE(dev->tabs->tabText(0), QStringLiteral("Tools"));
        QWidget* page = dev->tools->sensorTypeCombo->parentWidget();
        QCOMPARE(page->objectName(), QStringLiteral("KTOOLS"));
        QCOMPARE(dev->tools->out_combo->count(), 2);
        QCOMPARE(dev->tools->out_combo->itemText(0), QStringLiteral("4..20 mA"));
        QCOMPARE(dev->tools->out_combo->itemText(1), QStringLiteral("20..4 mA"));
        QCOMPARE(dev->tools->sensorTypeCombo->count(), 4);
        QVERIFY(dev->tools->calc_temp_spin->isEnabled());
        QVERIFY(!dev->tools->calc_input_spin->isEnabled());
        QVERIFY(!dev->tools->calc_out_spin->isEnabled());

        // Without outputs: no tab, the calculator still works on its hidden form.
        auto none = makeDevice(0);
        // With zero outputs, the tab index is -1 and no tab is added, yet the form's widgets still
        // exist. Rebuilding the table still works: 0..100 gives 5 rows without any point count
        // being set.
        QCOMPARE(none->tools_tab_index(), -1);
        QCOMPARE(none->tabs->count(), 0);
        QVERIFY(!none->tools->sensorTypeCombo->isVisibleTo(none->face));
        none->choose(0, 0);
        none->range(0, 100);
        QCOMPARE(none->tools->tableWidget->rowCount(), 5);
    }

    void treeFollowsType_data()
    {
        // group is an index into sensorTypeCombo. With trOnly the combo has only two entries, so
        // group 1 is the resistance type there. shown and hidden hold objectName values of widgets
        // on the page.
        QTest::addColumn<bool>("trOnly");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList temp = {"sensorCharCombo", "t_max_spin", "t_min_spin", "calc_temp_spin", "calc_temp_radio"};
        QTest::newRow("thermoresistance") << false << 0 << (temp + QStringList{"sensor_base_combo", "header5a_label"})
                                          << QStringList{"v_max_spin", "r_max_spin", "calc_comp_temp_spin",
                                                         "header4_label", "header5b_label"};
        QTest::newRow("thermocouple") << false << 1
                                      << (temp + QStringList{"calc_comp_temp_spin", "header4_label", "header5b_label"})
                                      << QStringList{"sensor_base_combo", "header5a_label", "v_min_spin"};
        QTest::newRow("voltage") << false << 2 << QStringList{"v_max_spin", "v_min_spin", "header5a_label"}
                                 << (temp + QStringList{"r_min_spin", "header4_label"});
        QTest::newRow("resistance") << false << 3 << QStringList{"r_max_spin", "r_min_spin", "header5a_label"}
                                    << (temp + QStringList{"v_min_spin", "sensor_base_combo"});
        QTest::newRow("tr-only resistance") << true << 1 << QStringList{"r_max_spin", "r_min_spin", "header5a_label"}
                                            << (temp + QStringList{"v_min_spin", "header4_label"});
    }
    void treeFollowsType()
    {
        QFETCH(bool, trOnly);
        QFETCH(int, group);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        auto dev = makeDevice(1, trOnly);
        QCOMPARE(dev->tools->sensorTypeCombo->count(), trOnly ? 2 : 4);
        // QComboBox emits no change signal when it is set to the index it already has. Moving to
        // another group first makes sure the type handler runs when the wanted group is chosen:
        // group 0 goes through 1, any other group goes through 0.
        dev->choose(group == 0 ? 1 : 0, 0); // make sure the type changes
        dev->choose(group, 0);
        QWidget* page = dev->tools->sensorTypeCombo->parentWidget();
        for (const QString& name : shown)
            QVERIFY2(dev->shown(page->findChild<QWidget*>(name)), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!dev->shown(page->findChild<QWidget*>(name)), qPrintable(name));
    }

    void testPointTable_data()
    {
        QTest::addColumn<int>("output");
        QTest::addColumn<QStringList>("temps");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("middle"); // row 2: min, nominal, max
        QTest::addColumn<QString>("firstNominal");
        // With range 0..100, a border offset of 0.5 and 5 points, the ends move inward to 0.5 and
        // 99.5 and the inner points split 0..100 evenly at 25, 50 and 75. The resistances are the
        // Pt385 characteristic's values at those temperatures with r0 = 100.
        const QStringList temps{"0.5", "25.0", "50.0", "75.0", "99.5"};
        const QStringList inputs{"100.19", "109.73", "119.40", "128.99", "138.32"};
        // At 50 °C the nominal current is 4 + 16·50/100 = 12.000 mA in both directions, so the
        // middle row matches for both outputs. The first point at 0.5 °C gives 4 + 16·0.5/100 =
        // 4.080 mA, and 20 − 0.080 = 19.920 mA when reversed.
        QTest::newRow("4..20 mA") << 0 << temps << inputs << QStringList{"11.984", "12.000", "12.016"} << "4.080";
        QTest::newRow("20..4 mA") << 1 << temps << inputs << QStringList{"11.984", "12.000", "12.016"} << "19.920";
    }
    void testPointTable()
    {
        QFETCH(int, output);
        QFETCH(QStringList, temps);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, middle);
        QFETCH(QString, firstNominal);
        auto dev = makeDevice();
        const auto pt = place(*dev, sidPt385);
        // As in treeFollowsType, another group is chosen first so that choosing the Pt385 group
        // fires the type handler.
        dev->choose(pt.first == 0 ? 1 : 0, 0);
        dev->choose(pt.first, pt.second);
        dev->tools->sensor_base_combo->setCurrentIndex(1); // 100 Ohm
        QCOMPARE(dev->toolsSensor.r0, 100.f);
        dev->tools->out_combo->setCurrentIndex(output);
        dev->range(0, 100);
        dev->tools->ref_point_spin->setValue(5);
        dev->tools->ref_offset_spin->setValue(0.5);
        // The table is rebuilt here by an explicit call. The checks after it show that changing
        // the point count or the offset alone also rebuilds it.
        dev->updateToolsTable();

        QCOMPARE(dev->tools->tableWidget->columnCount(), 5);
        QCOMPARE(dev->headers(), (QStringList{"T, °C  ", "R, Ohm  ", "I min, mA  ",
                                              QString::fromUtf8("I\xD0\xBE, mA  "), "I max, mA  "}));
        QCOMPARE(dev->tools->groupBox->title(), QStringLiteral("Test points"));
        QCOMPARE(dev->column(0), temps);
        QCOMPARE(dev->column(1), inputs);
        QCOMPARE(dev->tools->tableWidget->item(2, 2)->text(), middle.at(0) + "  ");
        QCOMPARE(dev->tools->tableWidget->item(2, 3)->text(), middle.at(1) + "  ");
        QCOMPARE(dev->tools->tableWidget->item(2, 4)->text(), middle.at(2) + "  ");
        QCOMPARE(dev->column(3).first(), firstNominal);
        // Only the min and max band cells are italic, right-aligned and carry no item flags, so
        // they cannot be selected or edited. The nominal cell in column 3 keeps the normal font.
        QTableWidgetItem* band = dev->tools->tableWidget->item(0, 2);
        QVERIFY(band->font().italic());
        QVERIFY(!dev->tools->tableWidget->item(0, 3)->font().italic());
        QCOMPARE(band->flags(), Qt::NoItemFlags);
        QCOMPARE(band->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

        // The point count and the border offset rebuild the table.
        dev->tools->ref_point_spin->setValue(3);
        QCOMPARE(dev->column(0), (QStringList{"0.5", "50.0", "99.5"}));
        dev->tools->ref_offset_spin->setValue(0);
        QCOMPARE(dev->column(0), (QStringList{"0.0", "50.0", "100.0"}));
    }

    void tableRoundsTestTemperatures()
    {
        // 0..37.038 in 4 points puts a point at 12.346 (kept, 12.3) and
        // one at 24.692 (q 2469, r 9: up to 24.7 before its input).
        auto dev = makeDevice();
        const auto pt = place(*dev, sidPt385);
        dev->choose(pt.first == 0 ? 1 : 0, 0);
        dev->choose(pt.first, pt.second);
        // Lowering toolsMinSpan lets a 37.038 °C range pass the span limit that the spin boxes
        // enforce. Three decimals keep the spins from rounding that limit.
        dev->toolsMinSpan = 1; // the range is narrower than the sensor's span
        dev->tools->t_max_spin->setDecimals(3);
        dev->tools->t_min_spin->setDecimals(3);
        dev->range(0, 37.038);
        dev->tools->ref_offset_spin->setValue(0);
        dev->tools->ref_point_spin->setValue(4);
        const QStringList temps = dev->column(0);
        QCOMPARE(temps.at(1), QStringLiteral("12.3"));
        QCOMPARE(temps.at(2), QStringLiteral("24.7"));
        // The input column is computed from the rounded 24.7 °C shown in the table, not from
        // 24.692. A mismatch here means the rounding was applied after the input was calculated.
        QCOMPARE(dev->column(1).at(2),
                 QString::number(double(dev->toolsSensor.elAtPhys(24.7f)), 'f', 2));
    }

    void tableHeadersByKind_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("title");
        const QString nom = QString::fromUtf8("I\xD0\xBE, mA  ");
        // A thermocouple table has a temperature column and names its compensation temperature in
        // the title. Voltage and resistance tables drop the temperature column and keep four
        // columns.
        QTest::newRow("thermocouple") << int(sidK)
                                      << QStringList{"T, °C  ", "U, mV  ", "I min, mA  ", nom, "I max, mA  "}
                                      << "Test points for comp. temperature 0 °C";
        QTest::newRow("voltage") << int(sidULin) << QStringList{"U, mV  ", "I min, mA  ", nom, "I max, mA  "}
                                 << "Test points";
        QTest::newRow("resistance") << int(sidRLin) << QStringList{"R, Ohm  ", "I min, mA  ", nom, "I max, mA  "}
                                    << "Test points";
    }
    void tableHeadersByKind()
    {
        QFETCH(int, id);
        QFETCH(QStringList, headers);
        QFETCH(QString, title);
        auto dev = makeDevice();
        const auto p = place(*dev, ESensorId(id));
        dev->choose(p.first, p.second);
        QCOMPARE(dev->headers(), headers);
        QCOMPARE(dev->tools->groupBox->title(), title);
        if (id == sidULin) {
            // Inputs of a voltage table: mV with 3 decimals over the V range.
            dev->tools->v_min_spin->setValue(-100);
            dev->tools->v_max_spin->setValue(100);
            dev->tools->ref_offset_spin->setValue(0);
            QCOMPARE(dev->column(0), (QStringList{"-100.000", "-50.000", "0.000", "50.000", "100.000"}));
        }
    }

    void temperatureInputOutputLinked()
    {
        auto dev = makeDevice();
        const auto pt = place(*dev, sidPt385);
        dev->choose(pt.first == 0 ? 1 : 0, 0);
        dev->choose(pt.first, pt.second);
        dev->range(0, 100);
        Ui::KTOOLS* f = dev->tools;
        // With the range 0..100, 50 °C sits at mid-scale and gives 4 + 16·0.5 = 12 mA. The input
        // is compared after rounding to three decimals.
        f->calc_temp_spin->setValue(50);
        const double e50 = double(dev->toolsSensor.elAtPhys(50.f));
        QCOMPARE(f->calc_input_spin->value(), std::round(e50 * 1000) / 1000);
        QCOMPARE(f->calc_out_spin->value(), 12.0);
        QCOMPARE(f->calc_out_top_value->text(), QStringLiteral("12.016 mA"));
        QCOMPARE(f->calc_out_bot_value->text(), QStringLiteral("11.984 mA"));
        QCOMPARE(f->calc_out_spin->suffix(), QStringLiteral(" mA"));

        // Entering the output brings back the temperature and its input.
        f->calc_output_radio->click();
        QVERIFY(f->calc_out_spin->isEnabled() && !f->calc_temp_spin->isEnabled());
        f->calc_temp_spin->setValue(10);
        f->calc_out_spin->setValue(12);
        QCOMPARE(f->calc_temp_spin->value(), 50.0);
        QCOMPARE(f->calc_input_spin->value(), std::round(e50 * 100) / 100);

        // Input entered: temperature follows.
        f->calc_input_radio->click();
        // Setting a spin box to its current value emits no valueChanged, so this line recalculates
        // nothing.
        f->calc_input_spin->setValue(f->calc_input_spin->value() + 0); // no change, no signal
        // The input at the 25 °C resistance maps back to about 25 °C, and 4 + 16·25/100 = 8 mA.
        f->calc_input_spin->setValue(double(dev->toolsSensor.elAtPhys(25.f)));
        QVERIFY(std::fabs(f->calc_temp_spin->value() - 25) < 0.02);
        QVERIFY(std::fabs(f->calc_out_spin->value() - 8) < 0.01);

        // Unchecking changes no enabled state.
        dev->calc_temp_radio_clicked(false);
        QVERIFY(f->calc_input_spin->isEnabled() && !f->calc_temp_spin->isEnabled());
    }

    void thermocoupleCompensation()
    {
        auto dev = makeDevice();
        const auto k = place(*dev, sidK);
        dev->choose(k.first, k.second);
        dev->range(0, 1000);
        Ui::KTOOLS* f = dev->tools;
        const KSensor& s = dev->toolsSensor;
        // With the cold junction at 0 °C, 500 °C on a 0..1000 range gives 4 + 16·500/1000 = 12 mA,
        // and the input is the K value at 500 °C.
        f->calc_comp_temp_spin->setValue(0);
        f->calc_temp_spin->setValue(500);
        const double e500 = double(s.elAtPhys(500.f));
        QCOMPARE(f->calc_input_spin->value(), std::round(e500 * 1000) / 1000);
        const double out0 = f->calc_out_spin->value();
        QVERIFY(std::fabs(out0 - 12) < 0.01);

        // With the cold junction at 25 °C the input stays, the output moves.
        f->calc_comp_temp_spin->setValue(25);
        QCOMPARE(f->calc_input_spin->value(), std::round(e500 * 1000) / 1000);
        // With compensation, the output follows the temperature whose emf equals the input plus
        // the emf at 25 °C. That temperature is above 500 °C, so the current rises above 12 mA.
        const double t25 = double(s.physAtEl(float(f->calc_input_spin->value()) + s.elAtPhys(25.f)));
        const double expected = 4 + 16 * t25 / 1000;
        QVERIFY2(std::fabs(f->calc_out_spin->value() - expected) < 0.001, qPrintable(QString::number(expected)));
        QVERIFY(f->calc_out_spin->value() > out0);

        // Entering that output again gives back the input and temperature.
        f->calc_output_radio->click();
        // The output is nudged first so that setting it to expected is a real change that fires
        // the handler.
        f->calc_out_spin->setValue(f->calc_out_spin->value() + 0.001);
        f->calc_out_spin->setValue(expected);
        QVERIFY(std::fabs(f->calc_input_spin->value() - e500) < 0.01);
        QVERIFY(std::fabs(f->calc_temp_spin->value() - 500) < 0.3);
    }

    void voltageKeepsTemperature()
    {
        auto dev = makeDevice();
        Ui::KTOOLS* f = dev->tools;
        const auto pt = place(*dev, sidPt385);
        dev->choose(pt.first, pt.second);
        // Coming from a temperature characteristic, switching to voltage moves the entered value
        // to the input box. The suffix also switches to mV.
        const auto u = place(*dev, sidULin);
        dev->choose(u.first, u.second);
        // A new type that is a voltage makes the input the entered value.
        QVERIFY(f->calc_input_spin->isEnabled());
        QVERIFY(!f->calc_temp_spin->isEnabled() && !f->calc_out_spin->isEnabled());
        QCOMPARE(f->calc_input_spin->suffix(), QStringLiteral(" mV"));
        const double temp = f->calc_temp_spin->value();
        f->v_max_spin->setValue(100);
        f->v_min_spin->setValue(-100);
        f->calc_output_radio->click();
        // On −100..100 mV, 16 mA sits at (16 − 4)/16 = 0.75 of the span, which is −100 + 0.75·200
        // = 50 mV. The temperature box keeps its old value.
        f->calc_out_spin->setValue(16);
        QCOMPARE(f->calc_input_spin->value(), 50.0);
        QCOMPARE(f->calc_temp_spin->value(), temp);
    }

    void rangeLimitsKeepSpan()
    {
        auto dev = makeDevice();
        Ui::KTOOLS* f = dev->tools;
        const auto pt = place(*dev, sidPt385);
        dev->choose(pt.first == 0 ? 1 : 0, 0);
        dev->choose(pt.first, pt.second);
        // Each temperature limit follows the other box by the minimum span. t_max at 300 caps
        // t_min at 300 − span, and t_min at 0 raises t_max's floor to span.
        const float span = dev->toolsMinSpan;
        QCOMPARE(span, devDescr->getMinSpan(sidPt385));
        f->t_max_spin->setValue(300);
        QCOMPARE(f->t_min_spin->maximum(), 300 - double(span));
        f->t_min_spin->setValue(0);
        QCOMPARE(f->t_max_spin->minimum(), double(span));

        // Near the ends of the characteristic the resistance pair keeps its
        // limit at the end of the other box, so the two can never meet.
        const double rSpan = devDescr->getMinSpan(sidRLin);
        const double rHigh = f->r_max_spin->maximum();
        const double rLow = f->r_min_spin->minimum();
        QCOMPARE(rHigh, double(devDescr->getLimit(sidRLin, true, rcNone)));
        QCOMPARE(rLow, double(devDescr->getLimit(sidRLin, false, rcNone)));
        // rHigh − rSpan + 1 plus rSpan would pass rHigh, so r_max's minimum is clamped to rHigh.
        // At 50 it is simply 50 + rSpan, and the maximum side mirrors this against rLow.
        dev->calc_r_min_changed(rHigh - rSpan + 1);
        QCOMPARE(f->r_max_spin->minimum(), rHigh);
        dev->calc_r_min_changed(50);
        QCOMPARE(f->r_max_spin->minimum(), 50 + rSpan);
        dev->calc_r_max_changed(rLow + rSpan - 1);
        QCOMPARE(f->r_min_spin->maximum(), rLow);
        dev->calc_r_max_changed(100);
        QCOMPARE(f->r_min_spin->maximum(), 100 - rSpan);
    }

    void characteristicKeepsRadios()
    {
        auto dev = makeDevice();
        Ui::KTOOLS* f = dev->tools;
        dev->choose(0, 0);
        // A new characteristic within the same type keeps output mode. Only the type change
        // checked in voltageKeepsTemperature resets which value is entered.
        f->calc_output_radio->click();
        dev->choose(0, 1); // another characteristic of the same type
        QVERIFY(f->calc_out_spin->isEnabled());
        QVERIFY(!f->calc_input_spin->isEnabled());
    }

    void foreignCombosIgnored()
    {
        auto dev = makeDevice();
        Ui::KTOOLS* f = dev->tools;
        dev->choose(1, 0);
        const QString sensor = dev->toolsSensor.name;
        QVERIFY(!sensor.isEmpty());
        QWidget other;
        other.setObjectName(QStringLiteral("KVRTx7x"));
        // The foreign combo's signals reach the calculator handlers, yet the sensor stays the
        // same. A direct call with no signal sender also changes neither the sensor nor the
        // characteristic combo. The handlers act only on the calculator's own combos.
        QComboBox foreign(&other);
        foreign.addItems({"a", "b", "c"});
        QObject::connect(&foreign, QOverload<int>::of(&QComboBox::currentIndexChanged), dev.get(),
                         &KAnIODevice::calc_sensorCharChanged);
        QObject::connect(&foreign, QOverload<int>::of(&QComboBox::currentIndexChanged), dev.get(),
                         &KAnIODevice::calc_sensorTypeChanged);
        foreign.setCurrentIndex(1);
        QCOMPARE(dev->toolsSensor.name, sensor);
        dev->calc_sensorTypeChanged(1); // not through a signal
        QCOMPARE(dev->toolsSensor.name, sensor);
        QCOMPARE(f->sensorCharCombo->currentIndex(), 0);

        // Nor does the base resistance follow another page's combo.
        const auto pt = place(*dev, sidPt385);
        dev->choose(pt.first == 0 ? 1 : 0, 0);
        dev->choose(pt.first, pt.second);
        // Index 1 of the base combo sets the r0 to compare against. Only the form's own base
        // combo, set back to 0, changes r0.
        f->sensor_base_combo->setCurrentIndex(1);
        const float r0 = dev->toolsSensor.r0;
        QObject::connect(&foreign, QOverload<int>::of(&QComboBox::currentIndexChanged), dev.get(),
                         &KAnIODevice::calc_sensor_base_changed);
        foreign.setCurrentIndex(0);
        QCOMPARE(dev->toolsSensor.r0, r0);
        dev->calc_sensor_base_changed(0);
        QCOMPARE(dev->toolsSensor.r0, r0);
        f->sensor_base_combo->setCurrentIndex(0);
        QVERIFY(dev->toolsSensor.r0 != r0);
    }

    void emptyOutputComboTakesFirst()
    {
        auto dev = makeDevice();
        // With no current output, the descriptor of the first output kind is returned and the
        // combo is put back on index 0.
        dev->tools->out_combo->setCurrentIndex(-1);
        const KOutputDescr* o = dev->getToolsOutputDescr();
        QVERIFY(o);
        QCOMPARE(int(o->id), int(devDescr->outputKinds.kind[0]));
        QCOMPARE(dev->tools->out_combo->currentIndex(), 0);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestTools)
#include "test_vrt_x7x_aniodevice_tools.moc"
