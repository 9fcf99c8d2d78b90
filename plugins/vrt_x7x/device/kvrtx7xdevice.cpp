/*
 * Builds and drives the configuration pages of a one- or two-channel analog transducer: a tools
 * (calculator) tab plus one page per channel, all held in one stacked layout switched by the tab
 * bar. The constructor creates the pages, fills their combos, hangs every row on a tree of
 * KWidgetTreeItem nodes keyed by variant masks, wires the editors and then loads the defaults with
 * the proxy's UI blocked. User edits are told apart from rule-driven changes through kunheld, and
 * switching to the tools tab copies the last channel's sensor into the calculator. The "Other
 * channel" compensation item exists only on two-input models and is added or dropped as it is
 * offered.
 */
#include "kvrtx7xdevice.h"

#include "kcolumnkeeper.h"
#include "kcommon.h"
#include "kdevdescr.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kvrtdevplug.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "ktools_form.h"
#include "kx7xtables.h"

#include <QLineEdit>
#include <QValidator>
#include <QLocale>
#include <QSizePolicy>
#include <QStackedLayout>
#include <QTabBar>

KVRTx7xDevice::KVRTx7xDevice(EVRTDevId id, int modelCount, const devattr_t* models, int row, bool hasInputMode,
                             bool hasThresholds, bool fixedConnection, KVRTx7xProxy* proxy,
                             const QString* modelName, const QString* visibleName)
    : KAnIODevice(id, models[row].inputs, models[row].outputs, proxy->trOnly), modelCount(modelCount),
      models(models), previousTab(-1), hasInputMode(hasInputMode), hasThresholds(hasThresholds),
      fixedConnection(fixedConnection), otherChannelIndex(nullptr), modelName(modelName),
      visibleName(new QString(visibleName ? *visibleName : QString())), proxy(proxy)
{
    caps = KDeviceCaps::configurable();
    caps.upgrade = true;
    caps.writeMfgNumber = true;
    // Sized by channel count, or one entry when there are no channels; each entry is the index of
    // the "Other channel" item in that channel's compensation combo, -1 while it has none.
    otherChannelIndex = new int[channelCount ? channelCount : 1];
    for (int c = 0; c < channelCount; ++c)
        otherChannelIndex[c] = -1;

    // The stack must exist before any page is made: createFace reaches it through face->layout()
    // with a static_cast, so each tab's page lands at the same index as its tab.
    QStackedLayout* stack = new QStackedLayout(face);
    // The tools tab is made first, so when it exists it sits at index 0 and channel c is tab c +
    // 1; getSelectedChannel and tabChanged rely on that order.
    createToolsFace(tr("Tools"));
    if (channelCount == 1) {
        createFace(tr("Channel 1"));
    } else if (channelCount == 2) {
        createFace(tr("Channel 1"));
        createFace(tr("Channel 2"));
    }
    // The sensor type rows take their variant count from the filled combos.
    initSensorTypeCombo();
    buildCfgTree();
    buildToolsTree();
    // Connections come after the tree is built and before the defaults are set, so loading the
    // defaults already runs the handlers.
    for (Ui::KVRTx7x* form : faces)
        connectUIFace(form);
    connectCommonFace(stack);
    connectToolsFace();
    // The calculator's test point settings are stored with the channels.
    connect(tools->ref_point_spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KVRTx7xDevice::storedValueChanged);
    connect(tools->ref_offset_spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &KVRTx7xDevice::storedValueChanged);
    // With the tools tab at 0, index 1 opens channel 1; without it, index 0 is channel 1.
    setDefaultsFromConstructor();
    tabs->setCurrentIndex(toolsTabIndex() >= 0 ? 1 : 0);
    // Does anything only on two-input models, where it puts "Other channel" into each compensation
    // combo.
    setTC_by_otherChannel(true);
    // Set last: cfgChanged forwards to the proxy only once device is set, so no UI event reaches
    // it while the page is being built.
    proxy->device = this;
}

KVRTx7xDevice::~KVRTx7xDevice()
{
    // Faces are plain Ui objects made with new in createFace and are not children of any widget,
    // so they are freed here; visibleName is always allocated by the constructor.
    qDeleteAll(faces);
    faces.clear();
    delete proxy;
    delete[] otherChannelIndex;
    delete visibleName;
}

void KVRTx7xDevice::createFace(QString title)
{
    // The tab is added before the page, keeping tab and stack indexes equal.
    addTab(title);
    Ui::KVRTx7x* form = new Ui::KVRTx7x;
    // The page goes into the stack empty: moving a filled page there would
    // restyle every widget on it.
    QWidget* page = new QWidget(face);
    static_cast<QStackedLayout*>(face->layout())->addWidget(page);
    form->setupUi(page);

    // Thirteen rates; the a/b suffix marks two entries with the same number, shown as "(a)" and
    // "(b)".
    static const char* const rates[] = {"4.17", "6.25", "8.33", "10.0", "12.5", "16.7a", "16.7b",
                                        "19.6", "33.2", "39.0", "50.0", "62",   "123"};
    for (const char* rate : rates) {
        // The rate with the language's decimal sign.
        QString text = QString::fromLatin1(rate).replace(QLatin1Char('.'), QLocale().decimalPoint());
        if (text.endsWith('a')) {
            text.chop(1);
            text += ' ' + tr("Hz (a)");
        } else if (text.endsWith('b')) {
            text.chop(1);
            text += ' ' + tr("Hz (b)");
        } else {
            text += ' ' + tr("Hz");
        }
        form->freq_combo->addItem(text);
    }

#ifdef TESSALINE_DIAGRAMS
    QSizePolicy policy = form->pic_dsp_label->sizePolicy();
    // The diagram's DSP layer asks for height-for-width, so its height follows the column width.
    policy.setHeightForWidth(true);
    form->pic_dsp_label->setSizePolicy(policy);
    // The series without these pictures leaves the selection mark empty.
    if (channelCount >= 2)
        form->pic_selection_label->load(faces.isEmpty() ? QStringLiteral(":/vrt271/sel/s1")
                                                        : QStringLiteral(":/vrt271/sel/s2"),
                                        KVRTDevPlug::isEnglish());
#endif

    // The .ui's own items are replaced with the model's output kinds and connection types, in the
    // order the device description lists them.
    form->out_combo->clear();
    for (unsigned i = 0; i < devDescr->outputKinds.count; ++i)
        form->out_combo->addItem(outputDescr[devDescr->outputKinds.kind[i]].text());
    form->conn_combo->clear();
    for (unsigned i = 0; i < devDescr->resistanceConns.count; ++i)
        form->conn_combo->addItem(getResConnName(devDescr->resistanceConns.conn[i]));
    // Rows come and go with the sensor and the view: the label and editor
    // columns are made wide enough for all of them, so nothing is cut and
    // neither the form nor the diagram beside it moves.
    auto* keeper = new KColumnKeeper(form->scrollAreaWidgetContents, form->config_lay, {0, 2});
    keeper->addTexts(form->sensorCharCombo, characteristicNames());
    keeper->addTexts(form->sensor_base_combo, baseResistanceTexts());
    // Appended last, so a face's index in faces equals its channel number.
    faces.append(form);
}

void KVRTx7xDevice::connectUIFace(Ui::KVRTx7x* f)
{
    const auto comboSignal = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto doubleSignal = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    const auto intSignal = QOverload<int>::of(&QSpinBox::valueChanged);

    connect(f->inputCombo, comboSignal, this, &KVRTx7xDevice::inputChanged);
    connect(f->sensorTypeCombo, comboSignal, this, &KVRTx7xDevice::sensorTypeChanged);
    connect(f->sensorCharCombo, comboSignal, this, &KVRTx7xDevice::sensorCharChanged);
    connect(f->sensor_base_combo, comboSignal, this, &KVRTx7xDevice::sensor_base_changed);
    connect(f->t_max_spin, doubleSignal, this, &KVRTx7xDevice::tLimitChanged);
    connect(f->t_min_spin, doubleSignal, this, &KVRTx7xDevice::tLimitChanged);
    connect(f->v_max_spin, doubleSignal, this, &KVRTx7xDevice::vLimitChanged);
    connect(f->v_min_spin, doubleSignal, this, &KVRTx7xDevice::vLimitChanged);
    connect(f->r_max_spin, doubleSignal, this, &KVRTx7xDevice::rLimitChanged);
    connect(f->r_min_spin, doubleSignal, this, &KVRTx7xDevice::rLimitChanged);
    connect(f->conn_combo, comboSignal, this, &KVRTx7xDevice::conn_type_changed);
    connect(f->tc_comp_combo, comboSignal, this, &KVRTx7xDevice::tc_comp_changed);
    connect(f->tc_temp_spin, doubleSignal, this, &KVRTx7xDevice::tc_temp_changed);
    connect(f->wire_comp_combo, comboSignal, this, &KVRTx7xDevice::wire_comp_changed);
    connect(f->wire_res_spin, doubleSignal, this, &KVRTx7xDevice::wire_res_changed);
    connect(f->wire_temp_spin, doubleSignal, this, &KVRTx7xDevice::wire_temp_changed);
    connect(f->out_combo, comboSignal, this, &KVRTx7xDevice::out_changed);
    connect(f->splitting_combo, comboSignal, this, &KVRTx7xDevice::splitting_changed);
    connect(f->freq_combo, comboSignal, this, &KVRTx7xDevice::freq_changed);
    connect(f->output_action_combo, comboSignal, this, &KVRTx7xDevice::output_action_changed);
    connect(f->filter_combo, comboSignal, this, &KVRTx7xDevice::filter_changed);
    connect(f->avg_window_spin, intSignal, this, &KVRTx7xDevice::avg_window_changed);
    connect(f->ab_power_spin, intSignal, this, &KVRTx7xDevice::ab_power_changed);
    connect(f->ab_alpha_spin, doubleSignal, this, &KVRTx7xDevice::ab_alpha_changed);
    connect(f->ab_beta_spin, doubleSignal, this, &KVRTx7xDevice::ab_beta_changed);
    connect(f->glitch_combo, comboSignal, this, &KVRTx7xDevice::glitch_changed);
    connect(f->glitch_duration_spin, intSignal, this, &KVRTx7xDevice::glitch_duration_changed);
    connect(f->threshold_combo, comboSignal, this, &KVRTx7xDevice::threshold_mode_changed);
    connect(f->low_threshold_spin, intSignal, this, &KVRTx7xDevice::low_thr_changed);
    connect(f->high_threshold_spin, intSignal, this, &KVRTx7xDevice::high_thr_changed);
    connect(f->threshold_delay_spin, intSignal, this, &KVRTx7xDevice::threshold_delay_changed);

    // Choosing a characteristic is the user's word on the channel's sensor,
    // whose mark sits on the type.
    connect(f->sensorCharCombo, QOverload<int>::of(&QComboBox::activated), this, [f] {
        if (!kunheld::loading() && kunheld::holdsValue(f->sensorTypeCombo))
            kunheld::clear(f->sensorTypeCombo);
    });
    // What the user edits, told from what the rules change, and the value
    // the user's edit leaves.
    for (QComboBox* combo : f->scrollAreaWidgetContents->findChildren<QComboBox*>()) {
        connect(combo, comboSignal, this, [this, combo] {
            if (kunheld::byUser(combo)) {
                noteUserEdit(combo);
                noteUserValue(combo);
            }
        });
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
            noteUserEdit(combo);
            noteUserValue(combo);
        });
    }
    // Spin boxes are noted on value change when the user made it, and also as each key is typed,
    // before the box has taken the value.
    for (QAbstractSpinBox* box : f->scrollAreaWidgetContents->findChildren<QAbstractSpinBox*>()) {
        auto note = [this, box] {
            if (kunheld::byUser(box)) {
                noteUserEdit(box);
                noteUserValue(box);
            }
        };
        if (auto* spin = qobject_cast<QSpinBox*>(box))
            connect(spin, intSignal, this, note);
        else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(box))
            connect(dspin, doubleSignal, this, note);
        // The inner line edit is reached by findChild, so a box without one gets only the
        // value-change note.
        if (auto* line = box->findChild<QLineEdit*>())
            connect(line, &QLineEdit::textEdited, this, [this, box, line](const QString& text) {
                noteUserEdit(box);
                // Only a whole value is one: a half-typed text gives none.
                // The box takes the text's value after this signal.
                QString typedText = text;
                int position = line->cursorPosition();
                bool number = false;
                const auto* spin = qobject_cast<const QSpinBox*>(box);
                const auto* dspin = qobject_cast<const QDoubleSpinBox*>(box);
                const QString clean = spin ? spin->cleanText() : dspin ? dspin->cleanText() : QString();
                // The typed value is parsed from cleanText in the box's own locale, without prefix
                // or suffix; it is noted only if the box also calls the whole text Acceptable.
                const double value = box->locale().toDouble(clean, &number);
                if (box->validate(typedText, position) == QValidator::Acceptable && number)
                    noteUserValue(box, float(value));
            });
    }
}

void KVRTx7xDevice::connectCommonFace(QStackedLayout* stack)
{
    // Tab index and stack index are equal by construction; the stack slot is connected first, so
    // tabChanged runs with the new page already shown.
    connect(tabs, &QTabBar::currentChanged, stack, &QStackedLayout::setCurrentIndex);
    connect(tabs, &QTabBar::currentChanged, this, &KVRTx7xDevice::tabChanged);
}

void KVRTx7xDevice::buildCfgTree()
{
    // Rows under the sensor type combo show for some sensor classes.
    const QByteArray temperature = kindMask({scThermoresistance, scThermocouple});
    const QByteArray thermoresistance = kindMask({scThermoresistance});
    const QByteArray thermocouple = kindMask({scThermocouple});
    const QByteArray voltage = kindMask({scVoltage});
    const QByteArray resistance = kindMask({scResistance});
    const QByteArray resistive = kindMask({scThermoresistance, scResistance});
    // What the refusal tells the user to do to reach a row the channel's
    // sensor type hides: the types that show it, in the page's words.
    auto reachBy = [this](const Ui::KVRTx7x* f, QWidget* editor, std::initializer_list<ESensorClass> kinds) {
        QStringList names;
        for (ESensorClass kind : kinds) {
            const QString name = kindTypeName(kind);
            if (!name.isNull())
                names << name;
        }
        if (!names.isEmpty())
            kunheld::setReach(editor, tr("shown when %1 is %2")
                                          .arg(f->sensorTypeLabel->text().remove(QLatin1Char(':')).trimmed(),
                                               names.join(tr(" or "))));
    };
    for (int c = 0; c < faces.size(); ++c) {
        Ui::KVRTx7x* f = faces.at(c);
        // Rows are channel 1's; channel 2 uses the next row.
        auto rowOf = [c](int row) { return row < 0 ? -1 : row + c; };
        auto node = [&](KWidgetTreeItem* parent, const char* mask, int row, int variants, QLabel* label,
                        QWidget* editor, QLabel* mark, QWidget* cmp, bool keep = false, bool cmpEnabled = true) {
            KWidgetTreeItem* item =
                new KWidgetTreeItem(rowOf(row), variants, label, editor, mark, cmp, keep, cmpEnabled);
            parent->addChild(mask, item);
            return item;
        };
        // Channels beyond the input count get an input row with mask "00" and no row number, and
        // none of the reach texts below.
        const bool inputless = c >= inputCount;

        KWidgetTreeItem* input =
            inputless ? node(root, "00", -1, -1, f->inputLabel, f->inputCombo, f->inputH, f->inputCmp, false)
                      : node(root, hasInputMode ? "11" : "00", hasInputMode ? 50 : -1, -1, f->inputLabel,
                             f->inputCombo, f->inputH, f->inputCmp, true);
        KWidgetTreeItem* threshold =
            node(input, hasThresholds ? "01" : "00", hasThresholds ? 52 : -1, -1, f->threshold_label,
                 f->threshold_combo, f->threshold_h, f->threshold_cmp);
        node(threshold, "0101", hasThresholds ? 58 : -1, 0, f->high_threshold_label, f->high_threshold_spin,
             f->high_threshold_h, f->high_threshold_cmp);
        node(threshold, "0011", hasThresholds ? 56 : -1, 0, f->low_threshold_label, f->low_threshold_spin,
             f->low_threshold_h, f->low_threshold_cmp);

        KWidgetTreeItem* type = node(input, "01", -1, -1, f->sensorTypeLabel, f->sensorTypeCombo, f->sensorTypeH,
                                     f->sensorTypeCmp);
        node(type, temperature, -1, 0, f->sensorCharLabel, f->sensorCharCombo, f->sensorCharH,
             f->sensorCharCmp);
        node(type, thermoresistance, 2, 0, f->sensor_base_label, f->sensor_base_combo, f->sensor_base_h,
             f->sensor_base_cmp);
        node(type, temperature, 4, 0, f->t_max_label, f->t_max_spin, f->t_max_h, f->t_max_cmp);
        node(type, temperature, 6, 0, f->t_min_label, f->t_min_spin, f->t_min_h, f->t_min_cmp);
        node(type, voltage, 36, 0, f->v_max_label, f->v_max_spin, f->v_max_h, f->v_max_cmp);
        node(type, voltage, 38, 0, f->v_min_label, f->v_min_spin, f->v_min_h, f->v_min_cmp);
        node(type, resistance, 40, 0, f->r_max_label, f->r_max_spin, f->r_max_h, f->r_max_cmp);
        node(type, resistance, 42, 0, f->r_min_label, f->r_min_spin, f->r_min_h, f->r_min_cmp);
        KWidgetTreeItem* comp = node(type, thermocouple, 10, 3, f->tc_comp_label, f->tc_comp_combo,
                                     f->tc_comp_h, f->tc_comp_cmp);
        node(comp, "010", 12, 0, f->tc_temp_label, f->tc_temp_spin, f->tc_temp_h, f->tc_temp_cmp);
        // With a fixed connection the connection row gets an all-zero mask instead of the
        // resistive one.
        KWidgetTreeItem* conn = node(type, fixedConnection ? "0000" : resistive.constData(), 8, -1, f->conn_label,
                                     f->conn_combo, f->conn_h, f->conn_cmp);
        KWidgetTreeItem* wire = node(conn, "100", 14, -1, f->wire_comp_label, f->wire_comp_combo, f->wire_comp_h,
                                     f->wire_comp_cmp);
        // The wire temperature row has no mark or compare label and no row number.
        node(wire, "01", -1, 0, f->wire_temp_label, f->wire_temp_spin, nullptr, nullptr);
        node(wire, "01", 16, 0, f->wire_res_label, f->wire_res_spin, f->wire_res_h, f->wire_res_cmp);
        // A channel without an input has no sensor type to choose: no
        // choice shows its input's rows.
        if (!inputless) {
            reachBy(f, f->sensor_base_combo, {scThermoresistance});
            for (QWidget* limit : {f->t_max_spin, f->t_min_spin})
                reachBy(f, limit, {scThermoresistance, scThermocouple});
            for (QWidget* limit : {f->v_max_spin, f->v_min_spin})
                reachBy(f, limit, {scVoltage});
            for (QWidget* limit : {f->r_max_spin, f->r_min_spin})
                reachBy(f, limit, {scResistance});
            reachBy(f, f->tc_comp_combo, {scThermocouple});
            if (!fixedConnection)
                reachBy(f, f->conn_combo, {scThermoresistance, scResistance});
        }
        node(input, outputCount == 2 ? "01" : "00", 44, 0, f->splitting_label, f->splitting_combo, f->splitting_h,
             f->splitting_cmp);

        node(root, "01", -1, 0, f->advanced_label, nullptr, nullptr, nullptr);
        node(root, outputCount > 0 ? "11" : "00", 48, 0, f->out_label, f->out_combo, f->out_h, f->out_cmp);
        node(root, hasThresholds ? "01" : "00", hasThresholds ? 54 : -1, 0, f->threshold_delay_label,
             f->threshold_delay_spin, f->threshold_delay_h, f->threshold_delay_cmp);
        node(root, "01", 22, 0, f->freq_label, f->freq_combo, f->freq_h, f->freq_cmp);
        node(root, "00", 46, 0, f->output_action_label, f->output_action_combo, f->output_action_h,
             f->output_action_cmp);
        KWidgetTreeItem* filter =
            node(root, "01", 28, -1, f->filter_label, f->filter_combo, f->filter_h, f->filter_cmp);
        node(filter, "010", 30, 0, f->avg_window_label, f->avg_window_spin, f->avg_window_h, f->avg_window_cmp);
        // The ab_power row has no row number and is built with compare turned off.
        node(filter, "001", -1, 0, f->ab_power_label, f->ab_power_spin, f->ab_power_h, f->ab_power_cmp, false,
             false);
        node(filter, "001", 32, 0, f->ab_alpha_label, f->ab_alpha_spin, f->ab_alpha_h, f->ab_alpha_cmp);
        node(filter, "001", 34, 0, f->ab_beta_label, f->ab_beta_spin, f->ab_beta_h, f->ab_beta_cmp);
        KWidgetTreeItem* glitch =
            node(filter, "011", 24, -1, f->glitch_label, f->glitch_combo, f->glitch_h, f->glitch_cmp);
        node(glitch, "01", 26, 0, f->glitch_duration_label, f->glitch_duration_spin, f->glitch_duration_h,
             f->glitch_duration_cmp);
        // The calculator's test point editors are added under the root of each channel, on rows 18
        // + c and 20 + c, so the same two widgets belong to every channel's tree.
        node(root, "11", 18, 0, tools->ref_point_label, tools->ref_point_spin, nullptr, nullptr);
        node(root, "11", 20, 0, tools->ref_offset_label, tools->ref_offset_spin, nullptr, nullptr);

        // The compare destination and both remarks start hidden on every channel page.
        f->cmp_dest->hide();
        f->remark->hide();
        f->remark2->hide();
    }
    // Compare mode is turned off once, after every channel's rows are in the tree.
    root->set_compare_mode(false);
}

void KVRTx7xDevice::setDefaultsFromConstructor()
{
    // The proxy stays blocked until both trees have been updated with the defaults, and is
    // unblocked only after that.
    proxy->uiBlocked = true;
    for (int c = 0; c < faces.size(); ++c)
        setChannelDefaults(uchar(c));
    setToolsDefaults();
    root->update(1);
    if (toolsRoot)
        toolsRoot->update(1);
    proxy->uiBlocked = false;
}

QString KVRTx7xDevice::dev_name() const
{
    // A null model name gives an empty string.
    return modelName ? *modelName : QString();
}

QString KVRTx7xDevice::vis_name() const
{
    return *visibleName;
}

QString KVRTx7xDevice::commonDescription() const
{
    // E.g. a two-channel thermoresistance-only model gives "<name> – universal double channel
    // device. Provides signal reception from thermoresistance only, its linearization".
    return vis_name() + QStringLiteral(" \u2013 ")
           + tr("universal %1 device. Provides signal reception %2, its linearization")
                 .arg(channelCount == 2 ? tr("double channel") : tr("single channel"),
                      trOnly ? tr("from thermoresistance only") : tr("from thermocouple and thermoresistance"));
}

QString KVRTx7xDevice::description() const
{
    return commonDescription() + tr(" and conversion into unified signal 4..20 mA.");
}

QString KVRTx7xDevice::picture() const
{
    // Four pictures, chosen by channel count and trOnly; any count other than two gets the
    // single-channel picture.
    if (channelCount == 2)
        return trOnly ? QStringLiteral(":/vrt271/vrt-271-211") : QStringLiteral(":/vrt271/vrt-271-201");
    return trOnly ? QStringLiteral(":/vrt271/vrt-271-111") : QStringLiteral(":/vrt271/vrt-271-101");
}

int KVRTx7xDevice::getSelectedChannel() const
{
    // With the tools tab at 0, tab 2 gives channel 1 and the tools tab itself gives -1; indexes
    // past the channel count also give -1.
    int index = tabs->currentIndex();
    if (toolsTabIndex() >= 0)
        --index;
    return index >= 0 && index < channelCount ? index : -1;
}

bool KVRTx7xDevice::isToolsSelected() const
{
    return tabs->currentIndex() == toolsTabIndex();
}

KDeviceCaps KVRTx7xDevice::capabilities() const
{
    // On the tools tab every capability starts cleared; advancedSettings is then set only on a
    // channel page whose input combo is past its first item.
    KDeviceCaps now = isToolsSelected() ? KDeviceCaps() : caps;
    const int channel = getSelectedChannel();
    now.advancedSettings =
        channel >= 0 && channel < faces.size() && faces.at(channel)->inputCombo->currentIndex() != 0;
    return now;
}

void KVRTx7xDevice::addSensorTypeNameToCombo(QString name)
{
    for (Ui::KVRTx7x* f : faces)
        f->sensorTypeCombo->addItem(name);
}

void KVRTx7xDevice::setTC_by_otherChannel(bool present)
{
    if (inputCount != 2)
        return;
    // The flag is kept so dropUnofferedOtherChannel can tell an offered item from one left over.
    otherChannelOffered = present;
    if (present)
        addOtherChannelItems();
    else
        dropUnofferedOtherChannel();
}

void KVRTx7xDevice::addOtherChannelItems()
{
    if (inputCount != 2)
        return;
    const QString other = tr("Other channel");
    for (int c = 0; c < faces.size() && c < channelCount; ++c) {
        QComboBox* combo = faces.at(c)->tc_comp_combo;
        // Found by exact, case-sensitive text, so each combo gets the item at most once; its index
        // is the count before adding, e.g. 3 for a combo of three items.
        if (combo->findText(other, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            otherChannelIndex[c] = combo->count();
            combo->addItem(other);
        }
    }
}

void KVRTx7xDevice::dropUnofferedOtherChannel()
{
    // Nothing is dropped while the item is offered, on models without two inputs, or during
    // loading.
    if (otherChannelOffered || inputCount != 2 || loading)
        return;
    const QString other = tr("Other channel");
    for (int c = 0; c < faces.size() && c < channelCount; ++c) {
        QComboBox* combo = faces.at(c)->tc_comp_combo;
        const int found = combo->findText(other, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A compensation the page holds stays what it is: the device or the
        // file gives it back as it came.
        if (found < 0 || combo->currentIndex() == found)
            continue;
        // The recorded index is cleared together with the item it pointed at.
        otherChannelIndex[c] = -1;
        combo->removeItem(found);
    }
}

int KVRTx7xDevice::toolsTabIndex() const
{
    return tools_tab_index();
}

void KVRTx7xDevice::tabChanged(int index)
{
    const int toolsTab = toolsTabIndex();
    // Only on entering the tools tab from a channel page; the first tab change, with previousTab
    // still -1, copies nothing.
    if (index == toolsTab && previousTab != toolsTab && previousTab != -1) {
        // With the tools tab at 0 the left tab k is channel k - 1, e.g. leaving tab 2 copies
        // channel 1; otherwise the tab index is the channel.
        const int channel = index == 0 ? previousTab - 1 : previousTab;
        if (channel >= 0 && channel < channelCount && channel < faces.size()) {
            const Ui::KVRTx7x* f = faces.at(channel);
            // A channel whose input combo is on its first item passes no sensor or limits, only
            // its output.
            if (f->inputCombo->currentIndex() != 0) {
                tools->sensorTypeCombo->setCurrentText(f->sensorTypeCombo->currentText());
                tools->sensorCharCombo->setCurrentText(f->sensorCharCombo->currentText());
                tools->sensor_base_combo->setCurrentText(f->sensor_base_combo->currentText());
                auto take = [](QDoubleSpinBox* to, const QDoubleSpinBox* from) {
                    // The range is set before the value, so the channel's value is not clamped by
                    // the calculator's old range.
                    to->setRange(from->minimum(), from->maximum());
                    to->setValue(from->value());
                };
                // Each limit pair is copied only if isLimitsGood accepts it: temperature by the
                // channel's own sensor id, voltage and resistance by their linear ids.
                if (isLimitsGood(f, channelSensor[channel].data.id)) {
                    take(tools->t_max_spin, f->t_max_spin);
                    take(tools->t_min_spin, f->t_min_spin);
                }
                if (isLimitsGood(f, sidULin)) {
                    take(tools->v_max_spin, f->v_max_spin);
                    take(tools->v_min_spin, f->v_min_spin);
                }
                if (isLimitsGood(f, sidRLin)) {
                    take(tools->r_max_spin, f->r_max_spin);
                    take(tools->r_min_spin, f->r_min_spin);
                }
                // The channel's boxes do not hold each other off; the calculator's do.
                keepToolsLimitsApart();
            }
            tools->out_combo->setCurrentText(f->out_combo->currentText());
        }
    }
    // Recorded on every change, the tools tab included, so the next entry to tools knows which
    // page it came from.
    previousTab = index;
    root->update(1);
}

void KVRTx7xDevice::cfgChanged(int channel)
{
    // The hold is kept for the whole call, so the proxy's event and the base class's handling fall
    // inside it.
    const KVRTx7xProxy::RedrawHold hold(proxy);
    if (proxy && proxy->device)
        proxy->uiEvent(channel);
    // The base class is always told -1, whichever channel changed.
    KCfgDevice::cfgChanged(-1);
}
