// The calculator tab of the analog devices: its page, widget tree, output
// conversions and test point table, and the handlers of its widgets.
#include "kaniodevice.h"
#include "kcolumnkeeper.h"
#include "kdevdescr.h"
#include "ktools_form.h"
#include "kwidgettreeitem.h"

#include <QEvent>
#include <QLayout>
#include <QLocale>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableWidgetItem>
#include <algorithm>
#include <cmath>

namespace {

// A number as the page's boxes show one: the language's decimal sign, no
// group separator.
QString shownNumber(double value, int decimals)
{
    // The default locale decides the decimal sign; for example, 1234.5 with 3 decimals shows as
    // 1234.500 or 1234,500.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// Electrical value at a physical one and back, in the sensor's single precision.
double elAt(const KSensor& s, double t)
{
    // Both directions go through float, so results carry single-precision rounding even though the
    // page works in double.
    return double(s.elAtPhys(float(t)));
}

double physAt(const KSensor& s, double e)
{
    return double(s.physAtEl(float(e)));
}

// The lower limit may rise to `span` below the upper one's value, and the
// upper one fall to `span` above the lower one's, within what each box allows.
void capLower(QDoubleSpinBox* lo, double upper, double span)
{
    // The maximum never drops below the box's own minimum; for example, upper 100 and span 10 give
    // a maximum of 90, but a box whose minimum is 95 keeps 95.
    lo->setMaximum(std::max(lo->minimum(), upper - span));
}

void floorUpper(QDoubleSpinBox* hi, double lower, double span)
{
    // Mirror of capLower; for example, lower 0 and span 10 raise the upper box's minimum to 10,
    // unless its maximum is lower.
    hi->setMinimum(std::min(hi->maximum(), lower + span));
}

// Both rules at once, for a pair whose ranges were set from elsewhere.
void keepApart(QDoubleSpinBox* lo, QDoubleSpinBox* hi, double span)
{
    // The lower box is capped first; if that clamps its value, the upper box's floor is set from
    // the clamped value.
    capLower(lo, hi->value(), span);
    floorUpper(hi, lo->value(), span);
}

// The three output column headers of an output kind.
QStringList outputHeaders(const KOutputDescr& o)
{
    // The two trailing blanks match the padding that addToolsTableItem puts after every cell.
    const QString blanks = QStringLiteral("  ");
    const QString kind = QString::fromLatin1(o.kind);
    const QString unit = o.measName();
    // The nominal output's index is the Cyrillic letter o.
    return {QStringLiteral("%1 min, %2").arg(kind, unit) + blanks,
            QString::fromUtf8("%1\xD0\xBE, %2").arg(kind, unit) + blanks,
            QStringLiteral("%1 max, %2").arg(kind, unit) + blanks};
}

// Keeps the test point table wide enough for its widest possible header in
// every one of its (at most five) stretched columns, whatever the sensor
// kind, so that no header is cut and the table does not change its width.
// Measured when the table's viewport gets its size (the frame and the scroll
// bar around it are known then) and when the fonts change.
class TableFit : public QObject
{
public:
    // Parented to the table, so it is deleted with it. It listens to the viewport for resizes and
    // to the header for style and font changes.
    TableFit(QTableWidget* table, QStringList headers)
        : QObject(table), table(table), host(table), headers(std::move(headers))
    {
        table->viewport()->installEventFilter(this);
        table->horizontalHeader()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport and the header still send events while the table is
        // being destroyed, when it is no longer a table.
        if (!qobject_cast<QTableWidget*>(host))
            return QObject::eventFilter(watched, event);
        if ((watched == table->viewport() && event->type() == QEvent::Resize)
            || (watched == table->horizontalHeader()
                && (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Measures every possible header text in bold, as the header would size it, and keeps the
    // widest. It then asks for five such columns plus the frame and scroll bar, and never less
    // than 500. For example, widest 90 and border 20 give 500; widest 110 gives 570.
    void fit()
    {
        QHeaderView* header = table->horizontalHeader();
        header->ensurePolished();
        // As QHeaderView sizes a section for its contents: in bold.
        QFont bold = header->font();
        bold.setBold(true);
        int section = 0;
        for (const QString& text : headers) {
            // The option as QHeaderView gives it: style sheet rules for
            // horizontal sections must match.
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.state = QStyle::State_Raised | QStyle::State_Horizontal;
            if (header->isEnabled())
                opt.state |= QStyle::State_Enabled;
            opt.orientation = Qt::Horizontal;
            opt.fontMetrics = QFontMetrics(bold);
            opt.text = text;
            section = std::max(section, header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt,
                                                                          QSize(), header).width());
        }
        // The border is what the table adds around its viewport. Before layout, when either width
        // is not yet known, an estimate from the scroll bar and frame is used instead.
        int around = table->width() - table->viewport()->width();
        if (table->viewport()->width() <= 0 || around <= 0)
            around = table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
        const int minimum = std::max(500, 5 * section + around);
        // Set only on a change, so repeated resizes do not set the same width again.
        if (table->minimumWidth() != minimum)
            table->setMinimumWidth(minimum);
    }

    QTableWidget* table;
    QObject* host; // the table, as an object whatever it is at the moment
    QStringList headers;
};

} // namespace

// Creates the form once and builds the page in `face`. With outputs, a tab is added and the page
// goes into the face's layout before setupUi fills it. Then the page's header and output list are
// set up, along with the helpers that keep its texts and columns steady.
void KAnIODevice::createToolsFace(QString title)
{
    if (!tools)
        tools = new Ui::KTOOLS();
    // The page takes its place before its widgets exist: moving a filled
    // page would restyle every widget on it.
    auto* page = new QWidget(face);
    if (outputCount > 0) {
        addTab(title);
        if (face->layout())
            face->layout()->addWidget(page);
    } else {
        // No tab: the page stays out of sight, but the calculator keeps working on it.
        page->hide();
    }
    tools->setupUi(page);
    tools->calc_input_spin->setEnabled(false);
    tools->calc_out_spin->setEnabled(false);
    QHeaderView* header = tools->tableWidget->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Stretch);
    tools->out_combo->clear();
    // At most nine output kinds are offered, the same limit as in toolsHeaderTexts and
    // getToolsOutputDescr, so a combo position indexes outputKinds.kind directly.
    if (devDescr)
        for (int i = 0; i < devDescr->outputKinds.count && i < 9; ++i)
            tools->out_combo->addItem(outputDescr[devDescr->outputKinds.kind[i]].text());

    // Rows come and go with the sensor type; texts are never cut and the
    // columns and the table hold still.
    auto* keeper = new KColumnKeeper(page, tools->commonGridLayout, {1, 3});
    keeper->addTexts(tools->sensorCharCombo, characteristicNames());
    keeper->addTexts(tools->sensor_base_combo, baseResistanceTexts());
    // The filter has the table as its parent, so the table owns it and no pointer is kept.
    new TableFit(tools->tableWidget, toolsHeaderTexts());
    // A gap between each radio button and its label.
    for (QLabel* label : {tools->calc_temp_label, tools->calc_input_label, tools->calc_out_label})
        label->setIndent(6);
    // The calculator's headers wrap within the label columns rather than
    // widen the page beyond a small screen.
    for (QLabel* header : {tools->header2_label, tools->header3_label, tools->header4_label,
                           tools->header5a_label, tools->header5b_label})
        header->setWordWrap(true);
}

// Every header the test point table could show for any sensor kind and output kind, for TableFit
// to measure.
QStringList KAnIODevice::toolsHeaderTexts() const
{
    const QString blanks = QStringLiteral("  ");
    QStringList texts{tr("T, °C") + blanks, tr("U, mV") + blanks, tr("R, Ohm") + blanks};
    if (devDescr)
        for (int i = 0; i < devDescr->outputKinds.count && i < 9; ++i)
            texts << outputHeaders(outputDescr[devDescr->outputKinds.kind[i]]);
    return texts;
}

// Needs the form from createToolsFace. QOverload picks the int and double signal overloads by
// their argument type.
void KAnIODevice::connectToolsFace()
{
    Ui::KTOOLS* f = tools;
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto spinChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(f->sensorTypeCombo, comboChanged, this, &KAnIODevice::calc_sensorTypeChanged);
    connect(f->sensorCharCombo, comboChanged, this, &KAnIODevice::calc_sensorCharChanged);
    connect(f->sensor_base_combo, comboChanged, this, &KAnIODevice::calc_sensor_base_changed);
    connect(f->t_max_spin, spinChanged, this, &KAnIODevice::calc_t_max_changed);
    connect(f->t_min_spin, spinChanged, this, &KAnIODevice::calc_t_min_changed);
    connect(f->v_max_spin, spinChanged, this, &KAnIODevice::calc_v_max_changed);
    connect(f->v_min_spin, spinChanged, this, &KAnIODevice::calc_v_min_changed);
    connect(f->r_max_spin, spinChanged, this, &KAnIODevice::calc_r_max_changed);
    connect(f->r_min_spin, spinChanged, this, &KAnIODevice::calc_r_min_changed);
    connect(f->out_combo, comboChanged, this, &KAnIODevice::calc_out_changed);
    connect(f->ref_point_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KAnIODevice::calc_ref_point_count_changed);
    connect(f->ref_offset_spin, spinChanged, this, &KAnIODevice::calc_ref_offset_changed);
    connect(f->calc_temp_spin, spinChanged, this, &KAnIODevice::calc_temp_changed);
    connect(f->calc_input_spin, spinChanged, this, &KAnIODevice::calc_input_changed);
    connect(f->calc_comp_temp_spin, spinChanged, this, &KAnIODevice::calc_tc_temp_changed);
    connect(f->calc_out_spin, spinChanged, this, &KAnIODevice::calc_output_changed);
    connect(f->calc_temp_radio, &QRadioButton::clicked, this, &KAnIODevice::calc_temp_radio_clicked);
    connect(f->calc_input_radio, &QRadioButton::clicked, this, &KAnIODevice::calc_input_radio_clicked);
    connect(f->calc_output_radio, &QRadioButton::clicked, this, &KAnIODevice::calc_output_radio_clicked);
}

// Rebuilds the page's visibility tree, deleting any previous one. The sensor type row is the root.
// Each child pairs a label with its editor, or with none for header labels, and carries the mask
// of sensor kinds given with it.
void KAnIODevice::buildToolsTree()
{
    Ui::KTOOLS* f = tools;
    delete toolsRoot;
    toolsRoot = new KWidgetTreeItem(-1, -1, f->sensorTypeLabel, f->sensorTypeCombo, nullptr, nullptr, true, true);
    const QByteArray temperature = kindMask({scThermoresistance, scThermocouple});
    const QByteArray thermoresistance = kindMask({scThermoresistance});
    const QByteArray thermocouple = kindMask({scThermocouple});
    const QByteArray voltage = kindMask({scVoltage});
    const QByteArray resistance = kindMask({scResistance});
    const QByteArray uncompensated = kindMask({scThermoresistance, scVoltage, scResistance});
    struct Child
    {
        QLabel* label;
        QWidget* editor;
        // A reference to one of the masks above; they outlive the array because both live only
        // within this function.
        const QByteArray& mask;
    };
    const Child children[] = {
        {f->sensorCharLabel, f->sensorCharCombo, temperature},
        {f->sensor_base_label, f->sensor_base_combo, thermoresistance},
        {f->t_min_label, f->t_min_spin, temperature},
        {f->t_max_label, f->t_max_spin, temperature},
        {f->v_min_label, f->v_min_spin, voltage},
        {f->v_max_label, f->v_max_spin, voltage},
        {f->r_min_label, f->r_min_spin, resistance},
        {f->r_max_label, f->r_max_spin, resistance},
        {f->calc_temp_label, f->calc_temp_radio, temperature},
        {f->calc_temp_label, f->calc_temp_spin, temperature},
        {f->header4_label, nullptr, thermocouple},
        {f->calc_comp_temp_label, f->calc_comp_temp_spin, thermocouple},
        {f->header5a_label, nullptr, uncompensated},
        {f->header5b_label, nullptr, thermocouple},
    };
    for (const Child& c : children)
        toolsRoot->addChild(c.mask.constData(),
                            new KWidgetTreeItem(-1, 0, c.label, c.editor, nullptr, nullptr, false, true));
    toolsRoot->set_compare_mode(false);
}

int KAnIODevice::tools_tab_index() const
{
    // The tools page is the first tab when it has one; without outputs it has no tab.
    return outputCount > 0 ? 0 : -1;
}

const KOutputDescr* KAnIODevice::getToolsOutputDescr() const
{
    if (!devDescr || devDescr->outputKinds.count == 0 || !tools || !tools->out_combo)
        return nullptr;
    int position = tools->out_combo->currentIndex();
    // A position outside the offered kinds resets the combo to the first, which can emit
    // currentIndexChanged.
    if (position < 0 || position >= devDescr->outputKinds.count || position >= 9) {
        tools->out_combo->setCurrentIndex(0);
        position = 0;
    }
    return &outputDescr[devDescr->outputKinds.kind[position]];
}

// Maps x linearly from [lo, hi] onto the output range, descending when min > max. For example,
// with 0..100 and 4..20 mA, x = 25 gives 4 + 25 × 16 / 100 = 8; with 20..4, x = 25 gives 16.
double KAnIODevice::getToolsOutES(double x, const QDoubleSpinBox* loSpin, const QDoubleSpinBox* hiSpin) const
{
    const KOutputDescr* o = getToolsOutputDescr();
    if (!o)
        return 0;
    const double lo = loSpin->value();
    const double hi = hiSpin->value();
    // An empty range has no slope; its one point is the bottom of the output.
    if (!(hi - lo > 0))
        return o->min;
    const double s = o->min < o->max ? 1 : -1;
    return o->min + s * (x - lo) * std::fabs(o->max - o->min) / (hi - lo);
}

// Inverse of getToolsOutES: y = 8 on a 4..20 output over 0..100 gives 0 + 4 × 100 / 16 = 25, and
// on 20..4 gives 0 + 12 × 100 / 16 = 75.
double KAnIODevice::getToolsInES(double y, const QDoubleSpinBox* loSpin, const QDoubleSpinBox* hiSpin) const
{
    const KOutputDescr* o = getToolsOutputDescr();
    if (!o)
        return 0;
    const double lo = loSpin->value();
    const double hi = hiSpin->value();
    const double d = o->min < o->max ? y - o->min : o->min - y;
    return lo + d * (hi - lo) / std::fabs(o->max - o->min);
}

// Shows y with its accuracy band, a percentage of the output span. For example, 0.25 % of 4..20 is
// 0.04, so y = 12 shows 12.040 above and 11.960 below. A value that is not finite clears both
// labels and leaves the output box as it was.
void KAnIODevice::useToolsOutES(double y)
{
    const KOutputDescr* o = getToolsOutputDescr();
    if (!o || !devDescr)
        return;
    if (!std::isfinite(y)) {
        tools->calc_out_top_value->clear();
        tools->calc_out_bot_value->clear();
        return;
    }
    const double band = double(devDescr->accuracyPercent) * std::fabs(o->max - o->min) / 100;
    const QString unit = o->measName();
    tools->calc_out_top_value->setText(QStringLiteral("%1 %2").arg(shownNumber(y + band, 3), unit));
    tools->calc_out_bot_value->setText(QStringLiteral("%1 %2").arg(shownNumber(y - band, 3), unit));
    tools->calc_out_spin->setValue(y);
    tools->calc_out_spin->setSuffix(QStringLiteral(" ") + unit);
}

void KAnIODevice::updateTLimits(Ui::KTOOLS* form, const KSensor* sensor)
{
    // Nothing changes here when updateTLimitsFor declines this sensor.
    if (!updateTLimitsFor(form, sensor, &toolsMinSpan))
        return;
    const KSensorDescr* d = sensor->descr;
    // Without a sensor description, the range falls back to 0..1.
    const float hi = d ? d->tHigh : 1;
    const float lo = d ? d->tLow : 0;
    form->calc_temp_spin->setMaximum(hi);
    form->calc_temp_spin->setMinimum(lo);
    // The temperature box starts at mid-range; for example, -50..150 gives 50.
    form->calc_temp_spin->setValue(double((hi - lo) * 0.5f + lo));
    // The input box bounds are the electrical values at the two temperature ends.
    form->calc_input_spin->setMaximum(elAt(*sensor, hi));
    form->calc_input_spin->setMinimum(elAt(*sensor, lo));
}

void KAnIODevice::addToolsTableItem(double value, int row, int column, int decimals, bool italic)
{
    // A value that is not a number leaves its cell empty.
    auto* item = new QTableWidgetItem(std::isfinite(value) ? shownNumber(value, decimals) + QStringLiteral("  ")
                                                           : QString());
    // No flags: the cell can be neither selected nor edited.
    item->setFlags(Qt::NoItemFlags);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (italic) {
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
    tools->tableWidget->setItem(row, column, item);
}

// Refills the test point table: one row per point, columns chosen by sensor kind, and the nominal
// output with its accuracy band on each side. clear() drops items and headers, so both are set
// again every time.
void KAnIODevice::updateToolsTable()
{
    Ui::KTOOLS* f = tools;
    const KOutputDescr* o = getToolsOutputDescr();
    const int n = f->ref_point_spin->value();
    f->tableWidget->clear();
    f->tableWidget->setRowCount(n);
    if (!o || !devDescr)
        return;

    const QString blanks = QStringLiteral("  ");
    const QString T = tr("T, °C") + blanks;
    const QString U = tr("U, mV") + blanks;
    const QString R = tr("R, Ohm") + blanks;
    const QStringList out = outputHeaders(*o);
    const QString& outMin = out.at(0);
    const QString& outNom = out.at(1);
    const QString& outMax = out.at(2);
    f->groupBox->setTitle(tr("Test points"));

    double lo, hi;
    int inputColumn, inputDecimals;
    bool tempColumn = false;
    QStringList headers;
    switch (toolsSensor.data.kind) {
    case scVoltage:
        lo = f->v_min_spin->value();
        hi = f->v_max_spin->value();
        headers = QStringList{U, outMin, outNom, outMax};
        inputColumn = 0;
        inputDecimals = 3;
        break;
    case scResistance:
        lo = f->r_min_spin->value();
        hi = f->r_max_spin->value();
        headers = QStringList{R, outMin, outNom, outMax};
        inputColumn = 0;
        inputDecimals = 2;
        break;
    default:
        lo = f->t_min_spin->value();
        hi = f->t_max_spin->value();
        tempColumn = true;
        inputColumn = 1;
        inputDecimals = 2;
        if (toolsSensor.data.kind == scThermocouple) {
            f->groupBox->setTitle(tr("Test points for comp. temperature 0 °C"));
            headers = QStringList{T, U, outMin, outNom, outMax};
            inputDecimals = 3;
        } else {
            headers = QStringList{T, R, outMin, outNom, outMax};
        }
        break;
    }
    f->tableWidget->setColumnCount(headers.size());
    f->tableWidget->setHorizontalHeaderLabels(headers);

    // No test points over an empty range.
    if (!(hi - lo > 0))
        return;
    // The offset is a percentage of the range that pulls the two end points inward; for example, 5
    // % of 0..100 moves them to 5 and 95.
    const double off = f->ref_offset_spin->value() / 100 * (hi - lo);
    const double band = std::fabs(o->max - o->min) * double(devDescr->accuracyPercent) / 100;
    for (int i = 0; i < n; ++i) {
        // Points spread evenly; for example, 5 points over 0..100 fall at 0, 25, 50, 75 and 100.
        double x = i * (hi - lo) / (n - 1) + lo;
        if (i == 0)
            x += off;
        if (i == n - 1)
            x -= off;
        if (tempColumn) {
            // Test temperatures are kept to a tenth of a degree, half up.
            const long q = long(x * 100);
            const long r = q % 10;
            if (r > 5)
                x = double(q - r + 10) / 100;
            else if (r < -5)
                x = double(q - r - 10) / 100;
            addToolsTableItem(x, i, 0, 1, false);
        }
        addToolsTableItem(elAt(toolsSensor, x), i, inputColumn, inputDecimals, false);
        // The nominal output at x: 25 on 0..100 onto 4..20 gives 8.
        const double y = (x - lo) * (o->max - o->min) / (hi - lo) + o->min;
        addToolsTableItem(y - band, i, inputColumn + 1, 3, true);
        addToolsTableItem(y, i, inputColumn + 2, 3, false);
        addToolsTableItem(y + band, i, inputColumn + 3, 3, true);
    }
}

// Calculator events.

const KSensorMap* KAnIODevice::toolsEntry() const
{
    // The sensor entry at the current type and characteristic positions of the page's combos.
    return lookupSensor(tools->sensorTypeCombo->currentIndex(), tools->sensorCharCombo->currentIndex());
}

// Accepts only signals from widgets whose parent is named KTOOLS, the name the form gives the
// page. A direct call, which has no sender, is refused.
bool KAnIODevice::fromToolsPage() const
{
    const QObject* s = sender();
    return s && s->parent() && s->parent()->objectName() == QLatin1String("KTOOLS");
}

void KAnIODevice::toolsSensorChanged(int group, int index)
{
    // A group of -1 means only the characteristic changed, so the current type is kept.
    const bool typeChanged = group != -1;
    if (!typeChanged)
        group = tools->sensorTypeCombo->currentIndex();
    if (!updateSensor(&toolsSensor, group, index))
        return;
    // After the sensor changes, the page's boxes, limits and spacing are updated in that order.
    // Then the output is recomputed from the box that suits the kind, and the table and row
    // visibility follow.
    updateUI_for_sensor(255, tools, &toolsSensor, group, index, tools->calc_input_spin);
    updateTLimits(tools, &toolsSensor);
    keepToolsLimitsApart();
    switch (toolsSensor.data.kind) {
    case scVoltage:
    case scResistance:
        calc_input_changed(tools->calc_input_spin->value());
        // These kinds have no temperature box, so on a new type the click makes the input box the
        // editable one.
        if (typeChanged)
            tools->calc_input_radio->click();
        break;
    case scThermoresistance:
    case scThermocouple:
        calc_temp_changed(tools->calc_temp_spin->value());
        break;
    default:
        break;
    }
    updateToolsTable();
    if (toolsRoot)
        toolsRoot->update(1);
}

void KAnIODevice::calc_sensorTypeChanged(int position)
{
    if (fromToolsPage())
        toolsSensorChanged(position, 0);
}

void KAnIODevice::calc_sensorCharChanged(int position)
{
    if (fromToolsPage())
        toolsSensorChanged(-1, position);
}

void KAnIODevice::calc_sensor_base_changed(int position)
{
    if (!fromToolsPage())
        return;
    // The base resistance changes the sensor, so everything is recomputed as for a new output
    // kind.
    comboPosTo_TR_base(position, &toolsSensor);
    calc_out_changed(0);
    if (toolsRoot)
        toolsRoot->update(1);
}

void KAnIODevice::calc_out_changed(int)
{
    const KSensorMap* entry = toolsEntry();
    if (!entry)
        return;
    // Temperature kinds recompute from the temperature box, the others from the input box.
    const int kind = entry->sensor->data.kind;
    if (kind == scThermoresistance || kind == scThermocouple)
        calc_temp_changed(tools->calc_temp_spin->value());
    else
        calc_input_changed(tools->calc_input_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_temp_changed(double t)
{
    KBlocker blocker(tools);
    // The input box follows the temperature, even when no sensor entry is found below.
    tools->calc_input_spin->setValue(elAt(toolsSensor, t));
    const KSensorMap* entry = toolsEntry();
    if (!entry)
        return;
    double shown = t;
    // With a reference-junction temperature, the output follows the temperature whose emf is e(t)
    // + e(cj). At 0 it still takes the round trip through the emf, as the input path does.
    if (entry->sensor->data.kind == scThermocouple) {
        const double cj = tools->calc_comp_temp_spin->value();
        const double e = elAt(toolsSensor, t);
        shown = cj != 0 ? physAt(toolsSensor, e + elAt(toolsSensor, cj)) : physAt(toolsSensor, e);
    }
    useToolsOutES(getToolsOutES(shown, tools->t_min_spin, tools->t_max_spin));
}

void KAnIODevice::calc_input_changed(double x)
{
    KBlocker blocker(tools);
    const KSensorMap* entry = toolsEntry();
    if (!entry)
        return;
    switch (entry->sensor->data.kind) {
    case scThermoresistance:
    case scThermocouple: {
        // The temperature box shows the uncompensated temperature of the input; only the output
        // includes the reference junction.
        const double t = physAt(toolsSensor, x);
        tools->calc_temp_spin->setValue(t);
        double shown = t;
        const double cj = tools->calc_comp_temp_spin->value();
        if (entry->sensor->data.kind == scThermocouple && cj != 0)
            shown = physAt(toolsSensor, elAt(toolsSensor, cj) + x);
        useToolsOutES(getToolsOutES(shown, tools->t_min_spin, tools->t_max_spin));
        break;
    }
    case scVoltage:
        useToolsOutES(getToolsOutES(x, tools->v_min_spin, tools->v_max_spin));
        break;
    case scResistance:
        useToolsOutES(getToolsOutES(x, tools->r_min_spin, tools->r_max_spin));
        break;
    default:
        break;
    }
}

void KAnIODevice::calc_output_changed(double y)
{
    KBlocker blocker(tools);
    useToolsOutES(y);
    const KSensorMap* entry = toolsEntry();
    if (!entry)
        return;
    switch (entry->sensor->data.kind) {
    case scThermoresistance:
    case scThermocouple: {
        // For thermocouples, the input box gets e(t) - e(cj), the emf the device would measure,
        // and the temperature box shows the uncompensated temperature of that emf.
        const double t = getToolsInES(y, tools->t_min_spin, tools->t_max_spin);
        const double e = elAt(toolsSensor, t);
        if (entry->sensor->data.kind == scThermoresistance) {
            tools->calc_temp_spin->setValue(t);
            tools->calc_input_spin->setValue(e);
        } else {
            const double cj = tools->calc_comp_temp_spin->value();
            const double input = cj != 0 ? e - elAt(toolsSensor, cj) : e;
            tools->calc_temp_spin->setValue(physAt(toolsSensor, input));
            tools->calc_input_spin->setValue(input);
        }
        break;
    }
    case scVoltage:
        tools->calc_input_spin->setValue(getToolsInES(y, tools->v_min_spin, tools->v_max_spin));
        break;
    case scResistance:
        tools->calc_input_spin->setValue(getToolsInES(y, tools->r_min_spin, tools->r_max_spin));
        break;
    default:
        break;
    }
}

void KAnIODevice::calc_tc_temp_changed(double)
{
    // The measured input is kept, and the temperature and output move with the new
    // reference-junction temperature.
    calc_input_changed(tools->calc_input_spin->value());
}

void KAnIODevice::keepToolsLimitsApart()
{
    // Temperature uses the span set by updateTLimits; voltage and resistance use the device's
    // minimum spans, so those wait for a description.
    keepApart(tools->t_min_spin, tools->t_max_spin, double(toolsMinSpan));
    if (!devDescr)
        return;
    keepApart(tools->v_min_spin, tools->v_max_spin, double(devDescr->getMinSpan(sidULin)));
    keepApart(tools->r_min_spin, tools->r_max_spin, double(devDescr->getMinSpan(sidRLin)));
}

// Each limit keeps the other at least the minimal span away, within the
// limits of the other box (so that the two can never meet).
void KAnIODevice::calc_t_max_changed(double v)
{
    // For example, span 10 and a new maximum of 50 cap the lower box at 40.
    capLower(tools->t_min_spin, v, double(toolsMinSpan));
    calc_temp_changed(tools->calc_temp_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_t_min_changed(double v)
{
    floorUpper(tools->t_max_spin, v, double(toolsMinSpan));
    calc_temp_changed(tools->calc_temp_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_v_max_changed(double v)
{
    // Without a description the voltage limits are not bound, but the output and table still
    // follow.
    if (devDescr)
        capLower(tools->v_min_spin, v, double(devDescr->getMinSpan(sidULin)));
    calc_input_changed(tools->calc_input_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_v_min_changed(double v)
{
    if (devDescr)
        floorUpper(tools->v_max_spin, v, double(devDescr->getMinSpan(sidULin)));
    calc_input_changed(tools->calc_input_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_r_max_changed(double v)
{
    if (devDescr)
        capLower(tools->r_min_spin, v, double(devDescr->getMinSpan(sidRLin)));
    calc_input_changed(tools->calc_input_spin->value());
    updateToolsTable();
}

void KAnIODevice::calc_r_min_changed(double v)
{
    if (devDescr)
        floorUpper(tools->r_max_spin, v, double(devDescr->getMinSpan(sidRLin)));
    calc_input_changed(tools->calc_input_spin->value());
    updateToolsTable();
}

// The point count sets the table's rows, so the table is rebuilt.
void KAnIODevice::calc_ref_point_count_changed(int)
{
    updateToolsTable();
}

void KAnIODevice::calc_ref_offset_changed(double)
{
    updateToolsTable();
}

// Each radio leaves exactly one of the three calculator boxes editable; the unchecked half of a
// click is ignored.
void KAnIODevice::calc_temp_radio_clicked(bool checked)
{
    if (!checked)
        return;
    tools->calc_temp_spin->setEnabled(true);
    tools->calc_input_spin->setEnabled(false);
    tools->calc_out_spin->setEnabled(false);
}

void KAnIODevice::calc_input_radio_clicked(bool checked)
{
    if (!checked)
        return;
    tools->calc_temp_spin->setEnabled(false);
    tools->calc_input_spin->setEnabled(true);
    tools->calc_out_spin->setEnabled(false);
}

void KAnIODevice::calc_output_radio_clicked(bool checked)
{
    if (!checked)
        return;
    tools->calc_temp_spin->setEnabled(false);
    tools->calc_input_spin->setEnabled(false);
    tools->calc_out_spin->setEnabled(true);
}
