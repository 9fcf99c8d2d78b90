// The channel pages' change handlers, defaults and limits.
#include "kstyle.h"
#include "kvrtx7xdevice.h"

#include "kcommon.h"
#include "kdevdescr.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "kunheld.h"
#include "kvrtx7xproxy.h"
#include "ktools_form.h"
#include "kwidgettreeitem.h"

#include <QDebug>
#include <QHash>
#include <QSignalBlocker>
#include <cmath>
#include <iterator>

float KVRTx7xDevice::paramDefault(int row)
{
    return params[row].defaultValue();
}

int KVRTx7xDevice::channelOf(const Ui::KVRTx7x* form) const
{
    return faces.size() == 2 && form == faces.at(1) ? 1 : 0;
}

template <class Widget>
int KVRTx7xDevice::senderChannel(Widget* Ui_KVRTx7xForm::*widget, const char* name) const
{
    const QObject* from = sender();
    for (int c = 0; c < faces.size(); ++c)
        if (from && from == faces.at(c)->*widget)
            return c;
    qDebug() << "ui nof found for widget" << name;
    return -1;
}

template <class Form> void KVRTx7xDevice::setDefaultsToUI(Form* form, uchar channel)
{
    const int id = int(paramDefault(int(devDescr->sensorIdParam) + channel));
    if (const KSensorMap* entry = lookupSensor(uint16_t(id), nullptr)) {
        // The type handler must run even when the group is already shown, so
        // that it takes the group's first characteristic.
        if (form->sensorTypeCombo->currentIndex() == entry->group)
            emit form->sensorTypeCombo->currentIndexChanged(int(entry->group));
        else
            form->sensorTypeCombo->setCurrentIndex(entry->group);
    }
    setSpinData(channel, sidULin, form->v_min_spin, form->v_max_spin, true);
    setSpinData(channel, sidRLin, form->r_min_spin, form->r_max_spin, true);
}

void KVRTx7xDevice::setChannelDefaults(uchar channel)
{
    if (channel >= faces.size())
        return;
    const KVRTx7xProxy::RedrawHold hold(proxy);
    // Every row of the channel takes its default: none is kept.
    for (auto it = kept.begin(); it != kept.end();)
        it = it->channel == channel ? kept.erase(it) : std::next(it);
    if (channel < 2) {
        typeConflict[channel] = false;
        unknownSensor[channel] = QString();
    }
    Ui::KVRTx7x* f = faces.at(channel);
    auto def = [channel](int row) { return paramDefault(row + channel); };
    auto index = [&def](int row) { return int(def(row)); };

    setDefaultsToUI(f, channel);
    f->t_max_spin->setValue(std::trunc(def(4)));
    f->high_threshold_spin->setValue(index(4));
    f->t_min_spin->setValue(std::trunc(def(6)));
    f->low_threshold_spin->setValue(index(6));
    if (hasThresholds)
        f->threshold_combo->setCurrentIndex(index(52));
    f->inputCombo->setCurrentIndex(index(50));
    f->tc_temp_spin->setValue(def(12));
    f->conn_combo->setCurrentIndex(index(8));
    f->tc_comp_combo->setCurrentIndex(index(10));
    f->wire_comp_combo->setCurrentIndex(def(14) > 0 ? 1 : 0);
    f->wire_res_spin->setValue(def(16));
    if (paramDefault(44) < 1 && paramDefault(45) < 1) {
        f->splitting_combo->setCurrentIndex(index(44));
        if (channelCount == 2 && !trOnly)
            f->splitting_combo->setEnabled(true);
    }
    if (hasThresholds)
        f->threshold_delay_spin->setValue(index(54));
    f->freq_combo->setCurrentIndex(index(22));
    f->output_action_combo->setCurrentIndex(index(46));
    f->filter_combo->setCurrentIndex(index(28));
    f->avg_window_spin->setValue(index(30));
    f->ab_alpha_spin->setValue(def(32));
    f->ab_beta_spin->setValue(def(34));
    f->glitch_combo->setCurrentIndex(index(24));
    f->glitch_duration_spin->setValue(index(26));
    root->update(1);
}

void KVRTx7xDevice::setToolsDefaults()
{
    setDefaultsToUI(tools, 0);
    tools->calc_comp_temp_spin->setValue(0);
    tools->ref_point_spin->setValue(int(paramDefault(18)));
    tools->ref_offset_spin->setValue(paramDefault(20) * 0.1);
    keepToolsLimitsApart();
    if (toolsRoot)
        toolsRoot->update(1);
}

bool KVRTx7xDevice::sensorChanged(uint8_t channel, int group, int index)
{
    if (channel >= faces.size())
        return false;
    const KVRTx7xProxy::RedrawHold hold(proxy);
    KSensor* sensor = &channelSensor[channel];
    if (!updateSensor(sensor, group, index))
        return false;
    Ui::KVRTx7x* f = faces.at(channel);
    updateCfgUI_for_sensor(f, sensor, group, index);
    updateTLimits(f, sensor);
    // The range and base resistance the sensor gives are the page's own:
    // they clear no mark.
    if (!loading)
        showKept(channel);
    cfgChanged(channel);
    updateThresholdsLimits(f, sensor->data.id);
    return true;
}

void KVRTx7xDevice::updateCfgUI_for_sensor(Ui::KVRTx7x* form, const KSensor* sensor, int group, int index)
{
    const int channel = channelOf(form);
    updateUI_for_sensor(uint8_t(channel), form, sensor, group, index, nullptr);
    const QString unit = ' ' + getInputMeasName(sensor->data.kind);
    form->low_threshold_spin->setSuffix(unit);
    form->high_threshold_spin->setSuffix(unit);
    proxy->uiEvent(channel);
}

bool KVRTx7xDevice::updateTLimits(Ui::KVRTx7x* form, const KSensor* sensor)
{
    form->conn_combo->setEnabled(true);
    return updateTLimitsFor(form, sensor, nullptr);
}

void KVRTx7xDevice::getLimits(const Ui::KVRTx7x* form, ESensorId id, float& lo, float& hi) const
{
    if (id == sidRLin) {
        lo = float(form->r_min_spin->value());
        hi = float(form->r_max_spin->value());
    } else if (id == sidULin) {
        lo = float(form->v_min_spin->value());
        hi = float(form->v_max_spin->value());
    } else if (id == sidNone) {
        lo = hi = 0;
    } else {
        lo = float(form->t_min_spin->value());
        hi = float(form->t_max_spin->value());
    }
}

bool KVRTx7xDevice::isLimitsGood(const Ui::KVRTx7x* form, ESensorId id) const
{
    if (!form)
        return false;
    float lo = 0, hi = 0;
    getLimits(form, id, lo, hi);
    const float span = hi - lo;
    // A span that is not a number fails the comparison.
    return span >= devDescr->getMinSpan(id);
}

void KVRTx7xDevice::updateThresholdsLimits(Ui::KVRTx7x* form, ESensorId id)
{
    // A load gives the range when it is all in.
    if (loading)
        return;
    float lo = 0, hi = 0;
    getLimits(form, id, lo, hi);
    form->low_threshold_spin->setRange(int(lo), int(hi));
    form->high_threshold_spin->setRange(int(lo), int(hi));
    // A threshold that keeps what its source gave is judged against the
    // new range.
    kunheld::settle();
}

// The page's own style of an editor; a mark's style stays while the mark
// lasts (the page's comes back with the next edit once it is cleared).
static void pageStyle(QWidget* editor, const QString& style)
{
    if (!kunheld::isMarked(editor))
        setStyleSheetIfChanged(editor, style);
}

// Red while both thresholds are shown and the low one is not below the high one.
static void updateThresholdStyleSheet(Ui::KVRTx7x* form)
{
    QWidget* page = form->scrollAreaWidgetContents;
    const bool shown = form->low_threshold_spin->isVisibleTo(page) && form->high_threshold_spin->isVisibleTo(page);
    // A threshold that keeps its source's value is judged by that value,
    // not by what its range lets it show.
    const double low = kunheld::sourceValue(form->low_threshold_spin, form->low_threshold_spin->value());
    const double high = kunheld::sourceValue(form->high_threshold_spin, form->high_threshold_spin->value());
    const QString style = shown && !(low < high)
                              ? QStringLiteral("color: red")
                              : QString();
    pageStyle(form->low_threshold_spin, style);
    pageStyle(form->high_threshold_spin, style);
}

void KVRTx7xDevice::beginLoad()
{
    if (loading)
        return;
    loading = true;
    // A source may hold a compensation the firmware does not offer.
    addOtherChannelItems();
    blockedBeforeLoad = proxy->uiBlocked;
    proxy->uiBlocked = true;
    // A threshold may come before the limits that hold it.
    if (hasThresholds)
        for (Ui::KVRTx7x* f : faces) {
            f->low_threshold_spin->setRange(-32768, 32767);
            f->high_threshold_spin->setRange(-32768, 32767);
        }
}

void KVRTx7xDevice::endLoad()
{
    if (!loading)
        return;
    loading = false;
    proxy->uiBlocked = blockedBeforeLoad;
    for (int c = 0; c < faces.size(); ++c) {
        Ui::KVRTx7x* f = faces.at(c);
        float lo = 0, hi = 0;
        getLimits(f, channelSensor[c].data.id, lo, hi);
        // A stored threshold the limits cannot hold is marked, not moved in
        // silence: a write or a save refuses it. It keeps what the source
        // gave, which comes back once the limits hold it.
        QHash<QSpinBox*, float> outside;
        for (QSpinBox* spin : {f->low_threshold_spin, f->high_threshold_spin}) {
            const int row = (spin == f->low_threshold_spin ? 56 : 58) + c;
            const float given = loadedValues.value(row, float(spin->value()));
            const int shown = spin->value();
            {
                const QSignalBlocker block(spin);
                spin->setRange(int(lo), int(hi));
            }
            // Judged as a load judges any number box (a whole number to a
            // thousandth, within the range): what it holds is no mark.
            if (hasThresholds && (!keditortext::boxHolds(spin, double(given)) || shown != int(std::trunc(given))))
                outside.insert(spin, given);
        }
        updateThresholdStyleSheet(f);
        for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
            kunheld::mark(it.key(), given_text(it.key(), it.value()));
            kunheld::keepSource(it.key(), it.value());
        }
    }
    for (int c = 0; c < channelCount; ++c)
        proxy->uiEvent(c);
}

namespace {

// What the row editors of a tree show, and their rows.
void collectShown(const KWidgetTreeItem* node, QHash<QWidget*, float>* shown, QHash<QWidget*, int>* rows)
{
    float value = 0;
    if (node->param >= 0 && node->editor && extract_value(node->editor, &value)) {
        shown->insert(node->editor, value);
        rows->insert(node->editor, node->param);
    }
    for (const KWidgetTreeItem* child : node->children)
        collectShown(child, shown, rows);
}

} // namespace

void KVRTx7xDevice::finishLoad()
{
    // The rules run once the whole configuration is on the page. A value
    // they change (a threshold moved into the limits, a compensation or a
    // splitting the other rows do not allow, an output kind no longer
    // offered) is not what the device or the file holds: a box keeps the
    // rule's value, a list shows no entry, marked with what the source
    // gave, and a write or a save refuses it.
    QHash<QWidget*, float> loaded;
    QHash<QWidget*, int> rows;
    collectShown(root, &loaded, &rows);
    // A list's entry as the source gave it, before a rule takes it away.
    QHash<QWidget*, QString> entries;
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        if (qobject_cast<const QComboBox*>(it.key()) && kunheld::holdsValue(it.key()))
            entries.insert(it.key(), keditortext::current(it.key()));
    {
        const kunheld::LoadScope scope;
        endLoad();
    }
    // A row kept as loaded gives back what the source holds, whatever the
    // rules did to its hidden editor.
    for (const KeptRow& k : kept)
        loaded.remove(k.editor);
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        float now = 0;
        if (!extract_value(it.key(), &now) || now == it.value())
            continue;
        // A rule that said what the source gave has named it already.
        if (kunheld::isMarked(it.key()) && !kunheld::given(it.key()).isEmpty())
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(it.key())) {
            // A list shows no entry the source did not hold.
            markNoItem(combo, entries.value(combo));
            continue;
        }
        float given = it.value();
        loadedValue(rows.value(it.key(), -1), &given);
        kunheld::mark(it.key(), given_text(it.key(), given));
    }
    markCalculatorRows();
    if (keeping)
        settleKept();
    // Whatever the load or the defaults put in the list (a file that lacks
    // the row gives the default), a sensor in no registry shows no base
    // resistance.
    for (int c = 0; c < faces.size() && c < 2; ++c)
        if (sensorUnknown(uchar(c)))
            showNoBase(uchar(c));
    dropUnofferedOtherChannel();
    // The sensor class each input was given, as the load gave its rows:
    // choosing it again after others gives them back.
    for (int c = 0; c < faces.size() && c < 2; ++c) {
        classReturn[c] = ClassReturn();
        if (c < inputCount && faces.at(c)->sensorTypeCombo->currentIndex() >= 0)
            takeClassRows(c);
    }
}

bool KVRTx7xDevice::splittingOffered(uchar) const
{
    return true;
}

bool KVRTx7xDevice::getUIDataForLinearization(uint8_t channel, float& lo, float& hi) const
{
    if (channel >= faces.size() || channel >= channelCount)
        return false;
    const Ui::KVRTx7x* f = faces.at(channel);
    switch (channelSensor[channel].data.kind) {
    case scThermoresistance:
    case scThermocouple:
        lo = float(f->t_min_spin->value());
        hi = float(f->t_max_spin->value());
        return true;
    case scVoltage:
        lo = float(f->v_min_spin->value());
        hi = float(f->v_max_spin->value());
        return true;
    case scResistance:
        lo = float(f->r_min_spin->value());
        hi = float(f->r_max_spin->value());
        return true;
    default:
        return false;
    }
}

EResistanceConn KVRTx7xDevice::getRConn(uint8_t channel) const
{
    if (channel >= inputCount || channel >= faces.size())
        return rcNone;
    const QComboBox* combo = faces.at(channel)->conn_combo;
    int index = combo->currentIndex();
    if (index < 0 && combo->count() > 0)
        index = 0;
    if (index < 0 || index >= int(devDescr->resistanceConns.count) || channelSensor[channel].data.kind == scVoltage)
        return rcNone;
    return devDescr->resistanceConns.conn[index];
}

void KVRTx7xDevice::update_wire_comp_r(Ui::KVRTx7x* form, double wireR)
{
    const KSensor& sensor = channelSensor[channelOf(form)];
    const float tLow = float(form->t_min_spin->value());
    const float r = sensor.elAtPhys(tLow) + float(wireR);
    const bool blocked = form->wire_temp_spin->blockSignals(true);
    form->wire_temp_spin->setValue(sensor.physAtEl(r) - tLow);
    form->wire_temp_spin->blockSignals(blocked);
}

void KVRTx7xDevice::update_wire_comp_t(Ui::KVRTx7x* form, double wireT)
{
    const KSensor& sensor = channelSensor[channelOf(form)];
    const float tLow = float(form->t_min_spin->value());
    const float base = sensor.elAtPhys(tLow);
    const bool blocked = form->wire_res_spin->blockSignals(true);
    form->wire_res_spin->setValue(sensor.elAtPhys(tLow + float(wireT)) - base);
    form->wire_res_spin->blockSignals(blocked);
    userPut(form->wire_res_spin);
}

void KVRTx7xDevice::abCoefficients(int power, double& alpha, double& beta)
{
    if (power <= 0) {
        alpha = double(0.467f);
        beta = double(0.0146f);
        return;
    }
    const float l = float(1.0 / power);
    const float sum = l + 4.0f;
    const float eight = 8.0f * l;
    const double root = std::sqrt(double(l) * double(l) + double(eight));
    const float r = float((double(sum) - root) / 4.0);
    const float a = 1.0f - r * r;
    const float b = 2.0f * (2.0f - a) - 4.0f * std::sqrt(1.0f - a);
    alpha = double(a);
    beta = double(b);
}

void KVRTx7xDevice::update_ab(Ui::KVRTx7x* form, int power)
{
    double alpha = 0, beta = 0;
    abCoefficients(power, alpha, beta);
    form->ab_alpha_spin->setValue(alpha);
    form->ab_beta_spin->setValue(beta);
    userPut(form->ab_alpha_spin);
    userPut(form->ab_beta_spin);
}

void KVRTx7xDevice::splittingHandler()
{
    for (int c = 0; c < faces.size(); ++c) {
        const bool inputOff = c < inputCount && faces.at(c)->inputCombo->currentIndex() == 0;
        if (inputOff)
            KVRTx7xProxy::ruleSets(faces.at(c)->splitting_combo, 0);
    }
}

// Slots. Each finds its channel by the sending widget.

void KVRTx7xDevice::inputChanged(int index)
{
    int channel = senderChannel(&Ui_KVRTx7x::inputCombo, "inputCombo");
    if (channel < 0)
        channel = 0;
    if (index == 0)
        root->setVisValue(0);
    cfgChanged(channel);
}

void KVRTx7xDevice::sensorTypeChanged(int group)
{
    int channel = senderChannel(&Ui_KVRTx7x::sensorTypeCombo, "sensorTypeCombo");
    if (channel < 0)
        channel = 0;
    if (sensorUnknown(uchar(channel)) && !loading && group >= 0) {
        // The page fits the type; the sensor is the user's to choose. A
        // type of one characteristic is that characteristic.
        sensorChanged(uint8_t(channel), group, 0);
        QComboBox* chars = faces.at(channel)->sensorCharCombo;
        if (lookupSensor(group, 1, nullptr)) {
            {
                const QSignalBlocker quiet(chars);
                markNoItem(chars, unknownSensorText(unknownSensor[channel]));
            }
            // Nor a base resistance of the type's first characteristic.
            showNoBase(uchar(channel));
        } else {
            unknownSensor[channel] = QString();
            kunheld::clear(chars);
        }
        return;
    }
    if (channel < 2 && typeConflict[channel] && group >= 0) {
        typeConflict[channel] = false;
        // The type of the channel's own sensor chosen again, on a type that
        // showed none: the user's word on it, and the sensor stays.
        const KSensorMap* own = channelSensorMap(channel);
        if (!loading && own && own->group == group) {
            userPut(faces.at(channel)->sensorTypeCombo);
            cfgChanged(channel);
            return;
        }
    }
    ClassReturn* back = channel < 2 && !loading && classReturn[channel].group >= 0 ? &classReturn[channel] : nullptr;
    if (back && group < 0)
        back = nullptr;
    if (back && back->away && group == back->group) {
        backToLoadedClass(channel);
        return;
    }
    // Leaving the loaded class, or a step on the way.
    const bool onTheWay = back && (back->away || group != back->group);
    QHash<QWidget*, float> before;
    if (onTheWay) {
        dropMovedTouched(*back);
        before = valuesOutsideClass(channel);
        back->away = true;
    }
    sensorChanged(uint8_t(channel), group, 0);
    if (onTheWay)
        noteTouched(channel, before);
}

QList<QWidget*> KVRTx7xDevice::classEditors(int channel) const
{
    QList<QWidget*> editors;
    if (channel < 0 || channel >= faces.size())
        return editors;
    const Ui::KVRTx7x* f = faces.at(channel);
    const auto collect = [&](const KWidgetTreeItem* node) {
        if (node->editor && node->editor != f->sensorTypeCombo && node->editor != f->sensorCharCombo
            && !editors.contains(node->editor))
            editors << node->editor;
    };
    if (const KWidgetTreeItem* type = root->find(f->sensorTypeCombo))
        type->walk(collect);
    if (hasThresholds)
        editors << f->high_threshold_spin << f->low_threshold_spin;
    return editors;
}

void KVRTx7xDevice::takeClassRows(int channel)
{
    if (channel < 0 || channel >= 2 || channel >= faces.size())
        return;
    ClassReturn& back = classReturn[channel];
    const Ui::KVRTx7x* f = faces.at(channel);
    back.group = f->sensorTypeCombo->currentIndex();
    back.index = f->sensorCharCombo->currentIndex();
    back.away = false;
    back.rows.clear();
    back.touched.clear();
    for (QWidget* editor : classEditors(channel)) {
        RowState st;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            st.index = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i)
                st.items << combo->itemText(i);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            st.value = float(spin->value());
            st.minimum = spin->minimum();
            st.maximum = spin->maximum();
            st.step = spin->singleStep();
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
            st.value = float(dspin->value());
            st.minimum = dspin->minimum();
            st.maximum = dspin->maximum();
            st.step = dspin->singleStep();
        } else {
            continue;
        }
        st.marked = kunheld::isMarked(editor);
        st.given = kunheld::given(editor);
        st.keeps = kunheld::keepsSource(editor);
        st.source = kunheld::sourceValue(editor, 0);
        st.style = editor->styleSheet();
        back.rows.insert(editor, st);
    }
    // What the user typed there is in the rows now.
    for (int i = typedLog.size() - 1; i >= 0; --i)
        if (back.rows.contains(typedLog.at(i).editor))
            typedLog.removeAt(i);
}

QHash<QWidget*, float> KVRTx7xDevice::valuesOutsideClass(int channel) const
{
    QHash<QWidget*, float> values;
    const QList<QWidget*> own = classEditors(channel);
    const auto collect = [&](const KWidgetTreeItem* node) {
        float value = 0;
        if (node->param < 0 || !node->editor || own.contains(node->editor) || values.contains(node->editor))
            return;
        bool onPage = false;
        for (const Ui::KVRTx7x* f : faces)
            onPage = onPage || f->scrollAreaWidgetContents->isAncestorOf(node->editor);
        if (onPage && extract_value(node->editor, &value))
            values.insert(node->editor, value);
    };
    root->walk(collect);
    return values;
}

void KVRTx7xDevice::dropMovedTouched(ClassReturn& back) const
{
    for (auto it = back.touched.begin(); it != back.touched.end();) {
        float now = 0;
        const bool moved = !extract_value(it.key(), &now) || now != it->after || typedSince(it.key(), it->order);
        it = moved ? back.touched.erase(it) : std::next(it);
    }
}

void KVRTx7xDevice::noteTouched(int channel, const QHash<QWidget*, float>& before)
{
    ClassReturn& back = classReturn[channel];
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        float now = 0;
        if (!extract_value(it.key(), &now) || now == it.value())
            continue;
        auto touched = back.touched.find(it.key());
        if (touched == back.touched.end())
            touched = back.touched.insert(it.key(), {it.value(), now, typedCount});
        touched->after = now;
        touched->order = typedCount;
    }
}

namespace {

// A value put into an editor with its change signal: a list's entry (one
// it has), a box's number.
void putValue(QWidget* editor, float value)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (value >= 0 && value < float(combo->count()))
            combo->setCurrentIndex(int(value));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(int(value));
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
        dspin->setValue(double(value));
    }
}

} // namespace

void KVRTx7xDevice::backToLoadedClass(int channel)
{
    ClassReturn& back = classReturn[channel];
    back.away = false;
    dropMovedTouched(back);
    Ui::KVRTx7x* f = faces.at(channel);
    const KVRTx7xProxy::RedrawHold hold(proxy);
    // The policy's rules wait until every row is back, then run once.
    const bool blocked = proxy->uiBlocked;
    proxy->uiBlocked = true;
    sensorChanged(uint8_t(channel), back.group, back.index);

    // The class's rows as the load gave them (or the user's characteristic
    // within the class), hidden ones with their ranges and lists, and
    // their marks: nothing of the way stays.
    for (auto it = back.rows.cbegin(); it != back.rows.cend(); ++it) {
        QWidget* editor = it.key();
        const RowState& st = it.value();
        {
            const QSignalBlocker quiet(editor);
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                if (items != st.items && editor == f->sensor_base_combo) {
                    combo->clear();
                    combo->addItems(st.items);
                } else if (editor == f->tc_comp_combo && st.index >= combo->count()) {
                    // A compensation by the other channel the firmware no
                    // longer offers, which the way took away: the page
                    // keeps it, as it keeps one it holds.
                    addOtherChannelItems();
                }
                combo->setCurrentIndex(st.index < combo->count() ? st.index : -1);
            } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
                spin->setRange(int(st.minimum), int(st.maximum));
                spin->setSingleStep(int(st.step));
                spin->setValue(int(st.value));
            } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(editor)) {
                dspin->setRange(st.minimum, st.maximum);
                dspin->setSingleStep(st.step);
                dspin->setValue(double(st.value));
            }
        }
        kunheld::clear(editor);
        if (st.marked)
            kunheld::mark(editor, st.given);
        else
            setStyleSheetIfChanged(editor, st.style);
        if (st.keeps)
            kunheld::keepSource(editor, float(st.source));
    }
    // What the base resistance gives the sensor.
    comboPosTo_TR_base(f->sensor_base_combo->currentIndex(), &channelSensor[channel]);

    // Then what the user typed there since, in the order typed, as the user
    // typed it: each with its own rules.
    const QList<Typed> log = typedLog;
    for (const Typed& entry : log) {
        QWidget* editor = entry.editor;
        const float value = entry.value;
        if (!back.rows.contains(editor))
            continue;
        // The user's own value: no mark and no source value of the load's.
        kunheld::clear(editor);
        putValue(editor, value);
    }

    // What the choices on the way changed elsewhere (by a rule) goes back
    // as it was before they changed it.
    for (auto it = back.touched.cbegin(); it != back.touched.cend(); ++it)
        putValue(it.key(), it->before);
    back.touched.clear();
    dropUnofferedOtherChannel();
    updateThresholdStyleSheet(f);
    proxy->uiBlocked = blocked;
    for (int c = 0; c < channelCount; ++c)
        proxy->uiEvent(c);
    cfgChanged(-1);
    kunheld::settle();
}

void KVRTx7xDevice::sensorCharChanged(int index)
{
    const int channel = senderChannel(&Ui_KVRTx7x::sensorCharCombo, "sensorCharCombo");
    if (channel < 0)
        return;
    int group = faces.at(channel)->sensorTypeCombo->currentIndex();
    // A type that shows none: the list holds the characteristics of the
    // channel's sensor's type, and the choice takes that type too.
    if (group < 0)
        if (const KSensorMap* own = channelSensorMap(channel))
            group = own->group;
    if (channel < 2) {
        typeConflict[channel] = false;
        // The user's choice of a sensor.
        if (index >= 0 && !loading)
            unknownSensor[channel] = QString();
    }
    ClassReturn* back = channel < 2 && !loading && classReturn[channel].group >= 0 ? &classReturn[channel] : nullptr;
    // A characteristic chosen on the way is one of the way's choices.
    const bool onTheWay = back && back->away;
    QHash<QWidget*, float> before;
    if (onTheWay) {
        dropMovedTouched(*back);
        before = valuesOutsideClass(channel);
    }
    sensorChanged(uint8_t(channel), group, index);
    if (onTheWay)
        noteTouched(channel, before);
    else if (back && index >= 0 && group == back->group)
        // The user's own characteristic within the class: what coming back
        // to the class gives back from now on.
        takeClassRows(channel);
}

void KVRTx7xDevice::sensor_base_changed(int index)
{
    const int channel = senderChannel(&Ui_KVRTx7x::sensor_base_combo, "sensor_base_combo");
    if (channel < 0)
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    comboPosTo_TR_base(index, &channelSensor[channel]);
    pageStyle(f->sensor_base_combo, QString());
    // The wire resistance is what the device keeps: its equivalent
    // temperature follows the sensor, never the other way round.
    update_wire_comp_r(f, f->wire_res_spin->value());
    cfgChanged(channel);
}

void KVRTx7xDevice::limitChanged(QDoubleSpinBox* Ui_KVRTx7xForm::*high, QDoubleSpinBox* Ui_KVRTx7xForm::*low, ESensorId id,
                                 const char* name)
{
    const QObject* from = sender();
    int channel = -1;
    for (int c = 0; c < faces.size() && channel < 0; ++c)
        if (from && (from == faces.at(c)->*high || from == faces.at(c)->*low))
            channel = c;
    if (channel < 0) {
        qDebug() << "ui nof found for widget" << name;
        return;
    }
    Ui::KVRTx7x* f = faces.at(channel);
    // The user's own number: its mark goes before the page styles it.
    if (kunheld::byUser(f->*high))
        userPut(f->*high);
    if (kunheld::byUser(f->*low))
        userPut(f->*low);
    const ESensorId sensorId = channelSensor[channel].data.id;
    const QString style = isLimitsGood(f, id == sidNone ? sensorId : id) ? QString() : QStringLiteral("color: red");
    pageStyle(f->*high, style);
    pageStyle(f->*low, style);
    cfgChanged(channel);
    // The thresholds follow the range of the channel's own sensor.
    updateThresholdsLimits(f, sensorId);
}

void KVRTx7xDevice::tLimitChanged(double)
{
    limitChanged(&Ui_KVRTx7x::t_max_spin, &Ui_KVRTx7x::t_min_spin, sidNone, "t_min_spin");
}

void KVRTx7xDevice::vLimitChanged(double)
{
    limitChanged(&Ui_KVRTx7x::v_max_spin, &Ui_KVRTx7x::v_min_spin, sidULin, "v_min_spin");
}

void KVRTx7xDevice::rLimitChanged(double)
{
    limitChanged(&Ui_KVRTx7x::r_max_spin, &Ui_KVRTx7x::r_min_spin, sidRLin, "r_min_spin");
}

void KVRTx7xDevice::conn_type_changed(int)
{
    const int channel = senderChannel(&Ui_KVRTx7x::conn_combo, "conn_combo");
    if (channel < 0)
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    pageStyle(f->conn_combo, QString());
    const int group = f->sensorTypeCombo->currentIndex();
    const int index = f->sensorCharCombo->currentIndex();
    const KSensorMap* entry = lookupSensor(group, index, nullptr);
    // The resistance limits depend on the connection.
    if (entry && entry->sensor && entry->sensor->data.kind == scResistance)
        sensorChanged(uint8_t(channel), group, index);
    else
        cfgChanged(channel);
}

void KVRTx7xDevice::comboChanged(KComboBox* Ui_KVRTx7xForm::*combo, const char* name)
{
    const int channel = senderChannel(combo, name);
    if (channel < 0)
        return;
    pageStyle(faces.at(channel)->*combo, QString());
    cfgChanged(channel);
}

void KVRTx7xDevice::wire_comp_changed(int)
{
    comboChanged(&Ui_KVRTx7x::wire_comp_combo, "wire_comp_combo");
}

void KVRTx7xDevice::tc_comp_changed(int)
{
    comboChanged(&Ui_KVRTx7x::tc_comp_combo, "tc_comp_combo");
    dropUnofferedOtherChannel();
}

void KVRTx7xDevice::out_changed(int)
{
    comboChanged(&Ui_KVRTx7x::out_combo, "out_combo");
}

void KVRTx7xDevice::splitting_changed(int)
{
    comboChanged(&Ui_KVRTx7x::splitting_combo, "splitting_combo");
}

void KVRTx7xDevice::output_action_changed(int)
{
    comboChanged(&Ui_KVRTx7x::output_action_combo, "output_action_combo");
}

void KVRTx7xDevice::filter_changed(int)
{
    comboChanged(&Ui_KVRTx7x::filter_combo, "filter_combo");
}

void KVRTx7xDevice::wire_res_changed(double r)
{
    const int channel = senderChannel(&Ui_KVRTx7x::wire_res_spin, "wire_res_spin");
    if (channel < 0)
        return;
    update_wire_comp_r(faces.at(channel), r);
    cfgChanged(channel);
}

void KVRTx7xDevice::wire_temp_changed(double t)
{
    const int channel = senderChannel(&Ui_KVRTx7x::wire_temp_spin, "wire_temp_spin");
    if (channel < 0)
        return;
    // The temperature typed is the user's word on the wire resistance.
    noteUserEdit(faces.at(channel)->wire_res_spin);
    update_wire_comp_t(faces.at(channel), t);
    cfgChanged(channel);
}

void KVRTx7xDevice::ab_power_changed(int p)
{
    const int channel = senderChannel(&Ui_KVRTx7x::ab_power_spin, "ab_power_spin");
    if (channel < 0)
        return;
    update_ab(faces.at(channel), p);
    cfgChanged(channel);
}

void KVRTx7xDevice::threshold_mode_changed(int)
{
    const int channel = senderChannel(&Ui_KVRTx7x::threshold_combo, "threshold_combo");
    if (channel < 0)
        return;
    cfgChanged(-1);
    updateThresholdStyleSheet(faces.at(channel));
}

void KVRTx7xDevice::low_thr_changed(int v)
{
    const int channel = senderChannel(&Ui_KVRTx7x::low_threshold_spin, "low_threshold_spin");
    if (channel < 0)
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    if (kunheld::byUser(f->low_threshold_spin))
        userPut(f->low_threshold_spin);
    {
        const QSignalBlocker lowBlock(f->low_threshold_spin);
        const QSignalBlocker highBlock(f->high_threshold_spin);
        // A load keeps both values as they come; a threshold that keeps
        // what its source gave takes no value of the rule's.
        if (!loading && f->high_threshold_spin->value() < v && !kunheld::keepsSource(f->high_threshold_spin))
            f->high_threshold_spin->setValue(v);
        updateThresholdStyleSheet(f);
    }
    // A series without threshold rows stores neither box.
    if (hasThresholds)
        storedValueChanged();
}

void KVRTx7xDevice::high_thr_changed(int v)
{
    const int channel = senderChannel(&Ui_KVRTx7x::high_threshold_spin, "high_threshold_spin");
    if (channel < 0)
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    if (kunheld::byUser(f->high_threshold_spin))
        userPut(f->high_threshold_spin);
    {
        const QSignalBlocker lowBlock(f->low_threshold_spin);
        const QSignalBlocker highBlock(f->high_threshold_spin);
        if (!loading && v < f->low_threshold_spin->value() && !kunheld::keepsSource(f->low_threshold_spin))
            f->low_threshold_spin->setValue(v);
        updateThresholdStyleSheet(f);
    }
    // A series without threshold rows stores neither box.
    if (hasThresholds)
        storedValueChanged();
}

void KVRTx7xDevice::storedValueChanged()
{
    // Modified, and the compare marks follow; no rule runs.
    cfgChanged(-1);
}

void KVRTx7xDevice::threshold_delay_changed(int)
{
    if (hasThresholds)
        storedValueChanged();
}
void KVRTx7xDevice::tc_temp_changed(double) { cfgChanged(-1); }
void KVRTx7xDevice::freq_changed(int) { cfgChanged(-1); }
void KVRTx7xDevice::avg_window_changed(int) { cfgChanged(-1); }
void KVRTx7xDevice::ab_alpha_changed(double) { cfgChanged(-1); }
void KVRTx7xDevice::ab_beta_changed(double) { cfgChanged(-1); }
void KVRTx7xDevice::glitch_changed(int) { cfgChanged(-1); }
void KVRTx7xDevice::glitch_duration_changed(int) { cfgChanged(-1); }
