/*
 * Builds the ZKV-3xx device page from two tabs: an input/output tab from a designer form and a
 * serial tab from the base class, with each setting bound to a row of the params table through a
 * widget tree item. The constructor adapts the page to the model id: it drops the voltage and
 * circuit-check rows for the ZKV-325 and trims the voltage lists on two-voltage models. It then
 * loads the defaults, and only after that connects the change signals. correctExtractingValue and
 * correctImplantingValue convert in opposite directions between page values and stored codes, so a
 * change to one needs the mirrored change in the other.
 */
#include "tzkv3xx.h"

#include "kzkv3xxtables.h"
#include "krowfolder.h"
#include "kunheld.h"
#include "kwidgettreeitem.h"

#include <QStackedLayout>

// The function-local static is initialized only once, even when several devices are constructed,
// so the resource registration runs a single time.
void initZkv3xxPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zkv_3xx);
        return true;
    }();
    (void)done;
}

using namespace zkv3xx;

namespace {

// Groups a table row with the widgets that a KWidgetTreeItem for that row is built from.
struct Binding
{
    int row;
    QLabel* label;
    QWidget* editor;
    QLabel* mark;
    QWidget* cmp;
};

// Voltage codes: 1 = 24 V, 2 = 60 V, 3 = 110 V, 4 = 220 V.
constexpr int code220V = 4;

} // namespace

// The id is read in the member initializer, after TZKVDevice has been constructed, because base
// classes are initialized before members. Both isolated and non-isolated variants of the 111 model
// count as two-voltage.
TZKV3xx::TZKV3xx(QString name)
    : TZKVDevice(std::move(name)), form(new Ui_zkv_3xx_io), twoVoltageModel(id == idZkv314_111 || id == idZkv314_110_111)
{
    initZkv3xxPictures();
    // Tabs and pages are added in the same order, so tab index and page index stay aligned.
    QStackedLayout* pages = initMultitabFace();
    addTab(tr("Input/Output settings"));
    auto* io = new QWidget;
    form->setupUi(io);
    pages->addWidget(io);
    // The inputs and the outputs stand one above the other when side by
    // side they would make the page scroll sideways.
    new KRowFolder(form->scrollArea, form->horizontalLayout);
    addTab(KSerialDataFace::title);
    pages->addWidget(createSerialFace());
    // initMultitabFace has tied the tab bar to the pages.

    hideExtendedModbusWidgets();
    setSpeedMinimum();

    Ui_zkv_3xx_io* f = form;
    // The voltage and circuit-check rows, in the order of every traversal.
    const Binding adjustable[] = {
        {U1Index, f->i1_nominal_label, f->i1_nominal_combo, f->i1_nominal_h, f->i1_nominal_cmp},
        {U2Index, f->i2_nominal_label, f->i2_nominal_combo, f->i2_nominal_h, f->i2_nominal_cmp},
        {U3Index, f->i3_nominal_label, f->i3_nominal_combo, f->i3_nominal_h, f->i3_nominal_cmp},
        {U4Index, f->i4_nominal_label, f->i4_nominal_combo, f->i4_nominal_h, f->i4_nominal_cmp},
        {Out1CcInitialState, f->o1_start_cc_label, f->o1_start_cc_combo, f->o1_start_cc_h, f->o1_start_cc_cmp},
        {Out2CcInitialState, f->o2_start_cc_label, f->o2_start_cc_combo, f->o2_start_cc_h, f->o2_start_cc_cmp},
        {Out1CcTimeout, f->o1_cc_time_label, f->o1_cc_time_spin, f->o1_cc_time_h, f->o1_cc_time_cmp},
        {Out2CcTimeout, f->o2_cc_time_label, f->o2_cc_time_spin, f->o2_cc_time_h, f->o2_cc_time_cmp},
        {CoilsWhenCcOff, f->coils_when_cc_off_label, f->coils_when_cc_off_combo, f->coils_when_cc_off_h,
         f->coils_when_cc_off_cmp},
        {CcControlMode, f->cc_management_label, f->cc_management_combo, f->cc_management_h, f->cc_management_cmp},
    };
    // Rows that every model of the series has; they are bound after the adjustable ones.
    const Binding common[] = {
        {In1NotInverted, f->i1_inv_label, f->i1_inv_check, f->i1_inv_h, f->i1_inv_cmp},
        {In2NotInverted, f->i2_inv_label, f->i2_inv_check, f->i2_inv_h, f->i2_inv_cmp},
        {In3NotInverted, f->i3_inv_label, f->i3_inv_check, f->i3_inv_h, f->i3_inv_cmp},
        {In4NotInverted, f->i4_inv_label, f->i4_inv_check, f->i4_inv_h, f->i4_inv_cmp},
        {In1LowSensibility, f->i1_sense_label, f->i1_sense_combo, f->i1_sense_h, f->i1_sense_cmp},
        {In2LowSensibility, f->i2_sense_label, f->i2_sense_combo, f->i2_sense_h, f->i2_sense_cmp},
        {In3LowSensibility, f->i3_sense_label, f->i3_sense_combo, f->i3_sense_h, f->i3_sense_cmp},
        {In4LowSensibility, f->i4_sense_label, f->i4_sense_combo, f->i4_sense_h, f->i4_sense_cmp},
        {Out1InitialState, f->o1_state_label, f->o1_state_combo, f->o1_state_h, f->o1_state_cmp},
        {Out2InitialState, f->o2_state_label, f->o2_state_combo, f->o2_state_h, f->o2_state_cmp},
        {Out1SafeState, f->o1_ss_label, f->o1_ss_combo, f->o1_ss_h, f->o1_ss_cmp},
        {Out2SafeState, f->o2_ss_label, f->o2_ss_combo, f->o2_ss_h, f->o2_ss_cmp},
        {SafeStateTimeout, f->ss_time_label, f->ss_time_spin, f->ss_time_h, f->ss_time_cmp},
        {Cc1LowSensibility, f->cc1_sense_label, f->cc1_sense_combo, f->cc1_sense_h, f->cc1_sense_cmp},
        {Cc2LowSensibility, f->cc2_sense_label, f->cc2_sense_combo, f->cc2_sense_h, f->cc2_sense_cmp},
    };
    // Each call appends an item under "1" of root, so the order of the calls fixes the order of
    // the tree, which configuration files follow.
    auto bind = [this](const Binding& b) {
        root->addChild("1", new KWidgetTreeItem(b.row, 0, b.label, b.editor, b.mark, b.cmp, false, true));
    };

    QComboBox* const voltages[] = {f->i1_nominal_combo, f->i2_nominal_combo, f->i3_nominal_combo,
                                   f->i4_nominal_combo};
    // Index 2 is removed before index 1: removing index 1 first would shift the original index 3
    // down to 2, and that item would be removed instead. With codes 1 to 4 at indices 0 to 3, the
    // two-voltage lists keep 24 V at index 0 and 220 V at index 1.
    if (id != idZkv325) {
        // Only the ZKV-325 needs the gap above its outputs.
        f->out_top_spacer->changeSize(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        f->out_config_lay->invalidate();
        if (twoVoltageModel) {
            for (QComboBox* c : voltages)
                c->removeItem(2);
            for (QComboBox* c : voltages)
                c->removeItem(1);
        }
        for (const Binding& b : adjustable)
            bind(b);
    } else {
        // On the ZKV-325 the adjustable rows are hidden and never added to the tree.
        f->nominal_title->hide();
        for (const Binding& b : adjustable)
            for (QWidget* w : {static_cast<QWidget*>(b.label), b.editor, static_cast<QWidget*>(b.mark), b.cmp})
                w->hide();
    }
    for (const Binding& b : common)
        bind(b);
    // The serial rows come last in the tree, after all the input/output rows.
    appendSerialWidgetsToCfgTree(root, ModbusAddress, BaudRateIndex, ParityIndex, StopBitIndex, InterframeInterval,
                                 -1, -1);

    // Fills every widget with its table default before any change signal is connected.
    doResetDefaults();

    // Only now: the defaults are no change.
    for (QComboBox* c : {f->i1_nominal_combo, f->i2_nominal_combo, f->i3_nominal_combo, f->i4_nominal_combo,
                         f->i1_sense_combo, f->i2_sense_combo, f->i3_sense_combo, f->i4_sense_combo,
                         f->o1_start_cc_combo, f->o2_start_cc_combo, f->coils_when_cc_off_combo,
                         f->cc_management_combo, f->o1_state_combo, f->o2_state_combo, f->o1_ss_combo,
                         f->o2_ss_combo, f->cc1_sense_combo, f->cc2_sense_combo})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &TZKVDevice::commonParamChanged);
    for (QCheckBox* c : {f->i1_inv_check, f->i2_inv_check, f->i3_inv_check, f->i4_inv_check})
        connect(c, &QCheckBox::stateChanged, this, &TZKVDevice::commonParamChanged);
    connect(f->ss_time_spin, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::commonParamChanged);
    // The circuit-check timeouts are double spin boxes, so they report through the double handler
    // rather than commonParamChanged.
    for (QDoubleSpinBox* s : {f->o1_cc_time_spin, f->o2_cc_time_spin})
        connect(s, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TZKVDevice::doubleParamChanged);
    // The serial widgets belong to the base class form (ui), not to form, and report through
    // serialParamChanged.
    for (QComboBox* c : {ui->baud_rate_combo, ui->parity_combo, ui->stop_bits_combo, ui->line_term_combo,
                         ui->mb_crc_errors_reaction_combo, ui->mb_link_check_combo, ui->mb_fault_status_combo})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &TZKVDevice::serialParamChanged);
    for (QSpinBox* s : {ui->mb_address_spin, ui->mb_interval_spin, ui->mb_break_spin})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, &TZKVDevice::serialParamChanged);

    // The refusal of marked rows names a row under its section: the rows of
    // the inputs are "Input 1" to "Input 4" in each.
    for (QLabel* title : {f->nominal_title, f->inv_title, f->sense_title, f->power_on_title_label,
                          f->safe_state_title_label, f->cc_title_label})
        kunheld::setHeading(title);

    // The compare captions stay hidden until prepareUiForCompare shows them.
    f->in_cmp_dest->hide();
    f->out_cmp_dest->hide();
    set_widget_tree_compare(false);
}

// form is the plain struct of widget pointers allocated in the constructor. The widgets themselves
// are children of the io page, so deleting form does not delete them.
TZKV3xx::~TZKV3xx()
{
    delete form;
}

// Builds the text from three parts: a fixed sentence, a sentence on fixed or adjustable inputs
// chosen by whether the model is the ZKV-325, and a T-BUS isolation sentence added only for the
// two 110 models.
QString TZKV3xx::description() const
{
    QString text = tr("The device is an input/output block of discrete signals.");
    if (id != idZkv325)
        text += tr(" The input voltage can be configured and the output circuit checking controlled.");
    else
        text += tr(" The input voltage and the output circuit checking are fixed.");
    if (id == idZkv314_110_222 || id == idZkv314_110_111)
        text += tr(" T-BUS is galvanically isolated.");
    return text;
}

QString TZKV3xx::picture() const
{
    return QStringLiteral(":/zkv_3xx/zkv_3xx");
}

// Turns a page value into the code to store. A false return leaves the row out. Rows outside the
// table pass unchanged. Voltage indices become codes by adding 1; on two-voltage models index 1
// gives 2, which becomes code 4 (220 V). For example, index 0 gives code 1 (24 V).
bool TZKV3xx::correctExtractingValue(const QWidget*, int row, float& value) const
{
    if (row < 0 || row >= paramsQnty)
        return true;
    // A baud rate that is no rate (the combo box on no item after a damaged
    // image) gives no pause code: the row is left out rather than written
    // as the interval's bits.
    if (params[row].type == ptU24 && !fileMode
        && !getPauseCodeForExtracting(value, ui->baud_rate_combo->currentText()))
        return false;
    // A combo box on no item (after a code it does not offer) stays no code:
    // its byte is left erased, as every other combo box leaves its own.
    if (row >= U1Index && row <= U4Index && value >= 0) {
        // On full lists, index 2 gives code 3 (110 V).
        value += 1;
        if (twoVoltageModel && value == 2)
            value = code220V;
    }
    return true;
}

// Inverse of correctExtractingValue. For compare, the interval is converted with the baud rate
// shown in the compare label, not the one in the combo box.
bool TZKV3xx::correctImplantingValue(const QWidget*, int row, float& value, bool forCompare) const
{
    if (row < 0 || row >= paramsQnty)
        return true;
    // A code the page cannot hold exactly is marked, never rounded to the
    // nearest interval (which a write would send as another code).
    if (params[row].type == ptU24 && !fileMode)
        pauseIntervalForPage(value, forCompare ? ui->baud_rate_cmp->text() : ui->baud_rate_combo->currentText());
    if (row >= U1Index && row <= U4Index) {
        // 60 V and 110 V are no item of the two-voltage lists: shown as no
        // item, not as the 220 V that takes index 1 there.
        if (twoVoltageModel && (value == 2 || value == 3)) {
            // Example: code 3 on a two-voltage model gives -1, so the combo box shows no item.
            value = -1;
        } else {
            // Example: code 4 becomes 2, then 1 below, which is the 220 V item of the two-voltage
            // list.
            if (twoVoltageModel && value == code220V)
                value = 2;
            // On full lists, code 4 gives index 3 and code 1 gives index 0.
            value -= 1;
        }
    }
    return true;
}

void TZKV3xx::doResetDefaults()
{
    Ui_zkv_3xx_io* f = form;
    // Truncates each default to int and uses it directly as an index or value. This path does not
    // go through correctImplantingValue.
    auto index = [](int row) { return int(params[row].defaultValue()); };
    f->i1_nominal_combo->setCurrentIndex(index(U1Index));
    f->i2_nominal_combo->setCurrentIndex(index(U2Index));
    f->i3_nominal_combo->setCurrentIndex(index(U3Index));
    f->i4_nominal_combo->setCurrentIndex(index(U4Index));
    // The inversion rows default to 1, so these boxes start checked.
    f->i1_inv_check->setChecked(params[In1NotInverted].defaultValue() != 0);
    f->i2_inv_check->setChecked(params[In2NotInverted].defaultValue() != 0);
    f->i3_inv_check->setChecked(params[In3NotInverted].defaultValue() != 0);
    f->i4_inv_check->setChecked(params[In4NotInverted].defaultValue() != 0);
    f->i1_sense_combo->setCurrentIndex(index(In1LowSensibility));
    f->i2_sense_combo->setCurrentIndex(index(In2LowSensibility));
    f->i3_sense_combo->setCurrentIndex(index(In3LowSensibility));
    f->i4_sense_combo->setCurrentIndex(index(In4LowSensibility));
    f->o1_start_cc_combo->setCurrentIndex(index(Out1CcInitialState));
    f->o2_start_cc_combo->setCurrentIndex(index(Out2CcInitialState));
    f->o1_cc_time_spin->setValue(double(params[Out1CcTimeout].defaultValue()));
    f->o2_cc_time_spin->setValue(double(params[Out2CcTimeout].defaultValue()));
    f->coils_when_cc_off_combo->setCurrentIndex(index(CoilsWhenCcOff));
    f->cc_management_combo->setCurrentIndex(index(CcControlMode));
    f->o1_state_combo->setCurrentIndex(index(Out1InitialState));
    f->o2_state_combo->setCurrentIndex(index(Out2InitialState));
    f->o1_ss_combo->setCurrentIndex(index(Out1SafeState));
    f->o2_ss_combo->setCurrentIndex(index(Out2SafeState));
    f->ss_time_spin->setValue(index(SafeStateTimeout));
    f->cc1_sense_combo->setCurrentIndex(index(Cc1LowSensibility));
    f->cc2_sense_combo->setCurrentIndex(index(Cc2LowSensibility));
    ui->baud_rate_combo->setCurrentIndex(index(BaudRateIndex));
    ui->parity_combo->setCurrentIndex(index(ParityIndex));
    ui->stop_bits_combo->setCurrentIndex(index(StopBitIndex));
    ui->mb_address_spin->setValue(index(ModbusAddress));
    // The interframe default (4) goes straight into the spin box, with no baud-rate conversion.
    ui->mb_interval_spin->setValue(index(InterframeInterval));
}

// Shows the compare source caption over the inputs and the outputs. It also gives columns 3 to 5
// of both grids, and column 3 of the serial grid, a minimum width while comparing.
void TZKV3xx::prepareUiForCompare(const QString& caption)
{
    form->in_cmp_dest->setText(caption);
    form->out_cmp_dest->setText(caption);
    form->in_cmp_dest->show();
    form->out_cmp_dest->show();
    for (QGridLayout* grid : {form->in_config_lay, form->out_config_lay}) {
        grid->setColumnMinimumWidth(3, 10);
        grid->setColumnMinimumWidth(4, 20);
        grid->setColumnMinimumWidth(5, 10);
    }
    ui->config_lay->setColumnMinimumWidth(3, 10);
}

// The layout is prepared before prepareCmpData receives the same source.
void TZKV3xx::prepareUiForCmp(QString source)
{
    prepareUiForCompare(source);
    prepareCmpData(source);
}

// Hides the captions and sets columns 3 to 5 of both input/output grids back to zero minimum
// width.
void TZKV3xx::leaveUiAfterCompare()
{
    form->in_cmp_dest->hide();
    form->out_cmp_dest->hide();
    for (QGridLayout* grid : {form->in_config_lay, form->out_config_lay})
        for (int column : {3, 4, 5})
            grid->setColumnMinimumWidth(column, 0);
}

// Does nothing unless the page is being left from compare. When it is, compare data is dropped
// first, then the layout is restored, then tree comparison is switched off.
void TZKV3xx::leave(bool fromCompare)
{
    if (!fromCompare)
        return;
    leaveCompare();
    leaveUiAfterCompare();
    set_widget_tree_compare(false);
}
