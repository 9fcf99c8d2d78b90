// The operations of the family device that the main window calls: reading
// and comparing the configuration image, the check before writing, the
// sensors of configuration files, the compare view, firmware upgrade,
// defaults and the additional-settings view.
#include "kvrtx7xdevice.h"

#include "kconfigtreeitem.h"
#include "kdevdescr.h"
#include "kdialogs.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktools_form.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "kx7xtables.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Firmware goes to the analog transducers in blocks of this size, each
// with its 4-byte offset in front.
const uint16_t FirmwareBlock = 1024;
const uint32_t FirmwareFlags = 4;

} // namespace

EDevOperResult KVRTx7xDevice::read_cfg_from_device(KProto* proto)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    return KAnIODevice::read_cfg_from_device(proto);
}

void KVRTx7xDevice::beginSourceLoad()
{
    beginLoad();
    startSourceLoad();
}

void KVRTx7xDevice::pageDefaults()
{
    loadDefaults();
    setToolsDefaults();
}

void KVRTx7xDevice::beginImageLoad(QByteArray& image)
{
    holdAbsentBytes(&image);
    // The input codes as the device keeps them: they are judged before the
    // page's coding takes them.
    for (uint8_t c = 0; c < 2; ++c)
        storedCodes[c] = c < channelCount ? storedInputCode(c, image) : std::nullopt;
    // The sensors first: the widgets' ranges and items depend on them.
    for (uint8_t c = 0; c < channelCount; ++c) {
        const KParamDescr* row = devDescr ? &params[devDescr->sensorIdParam + c] : nullptr;
        float id = 0;
        QString stored;
        if (row && row->value_from_ee(image.mid(row->address, row->width()), &id))
            stored = keditortext::numberText(double(id));
        acceptSensorDataFromCfg(c, preprocessNoWidgetRdData(c, &image, "read"), stored);
    }
    imageWalk = true;
}

void KVRTx7xDevice::endImageLoad(const QByteArray& image)
{
    imageWalk = false;
    storedCodes[0] = storedCodes[1] = std::nullopt;
    for (uint8_t c = 0; c < channelCount; ++c)
        postprocessNoWidgetRdData(c, &image, false);
    // A device whose firmware offers no splitting keeps none, whatever its
    // byte holds: the hidden row is off. A file keeps its own.
    for (int c = 0; c < faces.size(); ++c)
        if (!splittingOffered(uchar(c)))
            faces.at(c)->splitting_combo->setCurrentIndex(0);
    keepHiddenRows(&image, nullptr);
    finishLoad();
    inc_pbar(1);
    root->update(1);
}

EDevOperResult KVRTx7xDevice::compare_to_device(KProto* proto)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    return KAnIODevice::compare_to_device(proto);
}

void KVRTx7xDevice::beginImageCompare(QByteArray& image)
{
    cmpImage = &image;
    cmpTree = nullptr;
    for (uint8_t c = 0; c < channelCount; ++c) {
        const std::optional<float> code = storedInputCode(c, image);
        const KSensorMap* entry = preprocessNoWidgetRdData(c, &image, "compare");
        prepareCmpData(c, entry, title);
        const KParamDescr* row = devDescr ? &params[devDescr->sensorIdParam + c] : nullptr;
        float stored = 0;
        if (!entry && row && row->value_from_ee(image.mid(row->address, row->width()), &stored))
            showUnknownSensor(c, keditortext::numberText(stored));
        if (entry && entry->sensor)
            showKindConflict(c, sourceKindConflicts(c, entry->sensor->data.kind, code, &image, nullptr));
    }
    imageWalk = true;
}

void KVRTx7xDevice::endImageCompare(const QByteArray& image)
{
    imageWalk = false;
    for (uint8_t c = 0; c < channelCount; ++c)
        postprocessNoWidgetRdData(c, &image, true);
    inc_pbar(1);
}

void KVRTx7xDevice::beginFileCompare(const KConfigTreeItem& tree)
{
    cmpImage = nullptr;
    cmpTree = &tree;
}

bool KVRTx7xDevice::comparedValue(int row, float* value, QString* stored, bool* missing) const
{
    if (missing)
        *missing = false;
    if (row < 0 || row >= paramsQnty || !value || !stored)
        return false;
    const KParamDescr& p = params[row];
    float raw = 0;
    if (cmpImage) {
        QByteArray bytes;
        if (!rowBytes(cmpImage, p, &bytes) || !p.raw_from_ee(bytes, &raw))
            return false;
    } else if (cmpTree) {
        // Found as the loader finds it.
        if (!cmpTree->find_name(p.fullSectionName(true)) && !cmpTree->find_name(p.fullSectionName(false)))
            return false;
        const KConfigTreeItem* key = ktransfers::findKey(cmpTree, p);
        bool ok = true;
        raw = key ? key->value.toFloat(&ok) : p.def;
        if (!ok)
            return false;
        if (!key && missing)
            *missing = true;
    } else {
        return false;
    }
    *value = p.fromRaw(raw);
    *stored = keditortext::numberText(double(raw));
    return true;
}

namespace {

// A compared value as a spin box shows it, in another unit.
QString inUnit(const QSpinBox* box, const QString& shown, const QString& unit)
{
    QString text = shown;
    const QString suffix = box->suffix();
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

} // namespace

void KVRTx7xDevice::showComparison()
{
    for (uchar c = 0; c < faces.size() && c < channelCount && c < 2; ++c) {
        Ui::KVRTx7x* f = faces.at(c);
        const KSensor* sensor = cmpSensor[c] ? cmpSensor[c]->sensor : nullptr;
        float value = 0;
        QString stored;
        // The base resistance is a position in the compared sensor's own
        // list, whatever list the page shows.
        if (comparedValue(2 + c, &value, &stored)) {
            const KSensorDescr* d = sensor && sensor->data.kind == scThermoresistance ? sensor->descr : nullptr;
            const int count = d ? std::min<int>(d->r0List.count, 10) : 0;
            const bool listed = value >= 0 && value < float(count) && value == std::trunc(value);
            keditortext::setCompareText(f->sensor_base_cmp, listed ? baseResistanceText(d->r0List.value[int(value)])
                                                                   : unknownCompareText(stored));
        }
        if (!hasThresholds)
            continue;
        // Thresholds are in the unit of the compared sensor.
        const QString unit = getInputMeasName(sensor ? sensor->data.kind : 0);
        for (QSpinBox* spin : {f->low_threshold_spin, f->high_threshold_spin}) {
            const int row = (spin == f->low_threshold_spin ? 56 : 58) + c;
            QLabel* cmp = spin == f->low_threshold_spin ? f->low_threshold_cmp : f->high_threshold_cmp;
            if (comparedValue(row, &value, &stored)) {
                const QString shown = keditortext::forValue(spin, double(value));
                keditortext::setCompareText(cmp, shown.isNull() ? unknownCompareText(stored)
                                                                : inUnit(spin, shown, unit));
            }
        }
    }
    cmpImage = nullptr;
    cmpTree = nullptr;
    KAnIODevice::showComparison();
}

void KVRTx7xDevice::acceptSensorDataFromCfg(uchar channel, const KSensorMap* sensor, const QString& storedId)
{
    if (channel >= 2)
        return;
    QWidget* type = channel < faces.size() ? faces.at(channel)->sensorTypeCombo : nullptr;
    if (sensor) {
        channelSensor[channel].copy(sensor->sensor);
        sensorChanged(channel, sensor->group, sensor->index);
        if (type)
            kunheld::clear(type);
        return;
    }
    setChannelDefaults(channel);
    // The page cannot show that sensor: a write or a save would replace it
    // by one nobody chose.
    unknownSensor[channel] = storedId.isNull() ? QStringLiteral("") : storedId;
    if (type)
        markUnknownSensor(channel);
    kdialogs::message(nullptr, QMessageBox::Warning, tr("Attention!"),
                      tr("Channel %1: the sensor of the configuration is not in the database. Configuration "
                         "capabilities are limited.")
                          .arg(channel + 1),
                      QMessageBox::Ok, QMessageBox::NoButton);
}

void KVRTx7xDevice::prepareCmpData(uchar channel, const KSensorMap* sensor, const QString& source)
{
    if (channel < 2)
        cmpSensor[channel] = sensor;
    if (channel >= faces.size())
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    f->squirrel->hide();
    f->cmp_dest->show();
    f->cmp_dest->setText(source);
    f->config_lay->setColumnMinimumWidth(3, 5);
    f->config_lay->setColumnMinimumWidth(4, 20);
    f->config_lay->setColumnMinimumWidth(5, 10);
    if (sensor && sensor->sensor) {
        f->sensorTypeCmp->setText(sensor->sensor->typeName());
        f->sensorCharCmp->setText(sensor->sensor->name);
    } else {
        f->sensorTypeCmp->setText(tr("Unsupported"));
        f->sensorCharCmp->setText(tr("Unsupported"));
    }
}

void KVRTx7xDevice::showKindConflict(uchar channel, const QStringList& others)
{
    if (channel >= faces.size() || others.isEmpty())
        return;
    // What the source says of the kind, all of it: never a type the combo
    // shows, so the row is marked.
    QLabel* cell = faces.at(channel)->sensorTypeCmp;
    QStringList kinds{cell->text()};
    for (const QString& other : others)
        if (!kinds.contains(other))
            kinds << other;
    cell->setText(kinds.join(QStringLiteral(" / ")));
}

QStringList KVRTx7xDevice::sourceKindConflicts(uchar, int kind, std::optional<float> storedCode, const QByteArray*,
                                               const KConfigTreeItem*) const
{
    if (!storedCode || inputCodeFits(kind, *storedCode))
        return {};
    return {kindTextOfCode(*storedCode)};
}

QString KVRTx7xDevice::kindTypeName(int kind) const
{
    const int group = kindGroup(trOnly, kind);
    return group >= 0 && group < sensorTypeNames().size() ? sensorTypeNames().at(group) : QString();
}

QString KVRTx7xDevice::kindTextOfCode(float code) const
{
    for (int kind = scThermoresistance; kind <= scResistance; ++kind) {
        const QString name = kindTypeName(kind);
        if (!name.isNull() && inputCodeFits(kind, code))
            return name;
    }
    return unknownCompareText(keditortext::numberText(double(code)));
}

QString KVRTx7xDevice::kindTextOfClass(float kind) const
{
    const QString name = kind == std::trunc(kind) ? kindTypeName(int(kind)) : QString();
    return name.isNull() ? unknownCompareText(keditortext::numberText(double(kind))) : name;
}

QString KVRTx7xDevice::unknownSensorText(const QString& stored)
{
    return stored.isEmpty() ? tr("unknown sensor") : tr("unknown sensor (%1)").arg(stored);
}

void KVRTx7xDevice::markUnknownSensor(uchar channel)
{
    if (channel >= faces.size() || channel >= 2)
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    {
        // No sensor is chosen by this: the channel keeps its defaults.
        const kunheld::LoadScope load;
        const QSignalBlocker quiet(f->sensorTypeCombo);
        f->sensorTypeCombo->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker quiet(f->sensorCharCombo);
        markNoItem(f->sensorCharCombo, unknownSensorText(unknownSensor[channel]));
    }
    showNoBase(channel);
}

void KVRTx7xDevice::showNoBase(uchar channel)
{
    if (channel >= faces.size())
        return;
    // No value of its own: a mark the row has stays.
    QComboBox* base = faces.at(channel)->sensor_base_combo;
    const kunheld::LoadScope load;
    const QSignalBlocker quiet(base);
    base->setCurrentIndex(-1);
}

void KVRTx7xDevice::showUnknownSensor(uchar channel, const QString& stored)
{
    if (channel >= faces.size())
        return;
    // Said plainly, and never equal to what the page shows: marked.
    const QString text = unknownSensorText(stored);
    faces.at(channel)->sensorTypeCmp->setText(text);
    faces.at(channel)->sensorCharCmp->setText(text);
}

void KVRTx7xDevice::postprocessNoWidgetRdData(uchar, const QByteArray*, bool) {}

void KVRTx7xDevice::leave(bool endCompare)
{
    if (!endCompare)
        return;
    const KVRTx7xProxy::RedrawHold hold(proxy);
    for (Ui::KVRTx7x* f : faces) {
        f->squirrel->show();
        f->cmp_dest->hide();
        for (int column = 3; column <= 5; ++column)
            f->config_lay->setColumnMinimumWidth(column, 0);
    }
    root->set_compare_mode(false);
    root->update(1);
}

namespace {

// The boxes of a channel's input range for a sensor id, as getLimits reads
// them; null for a channel without a sensor.
void rangeBoxes(const Ui::KVRTx7x* f, ESensorId id, QLabel*& loLabel, QDoubleSpinBox*& lo, QLabel*& hiLabel,
                QDoubleSpinBox*& hi)
{
    if (id == sidNone) {
        loLabel = hiLabel = nullptr;
        lo = hi = nullptr;
    } else if (id == sidRLin) {
        loLabel = f->r_min_label, lo = f->r_min_spin, hiLabel = f->r_max_label, hi = f->r_max_spin;
    } else if (id == sidULin) {
        loLabel = f->v_min_label, lo = f->v_min_spin, hiLabel = f->v_max_label, hi = f->v_max_spin;
    } else {
        loLabel = f->t_min_label, lo = f->t_min_spin, hiLabel = f->t_max_label, hi = f->t_max_spin;
    }
}

} // namespace

QString KVRTx7xDevice::rangeFault(uint8_t channel) const
{
    const Ui::KVRTx7x* f = channel < faces.size() ? faces.at(channel) : nullptr;
    if (!f)
        return tr("Channel %1: range of input signal is too small.").arg(channel + 1);
    const ESensorId id = channelSensor[channel].data.id;
    float lo = 0, hi = 0;
    getLimits(f, id, lo, hi);
    const float minSpan = devDescr ? devDescr->getMinSpan(id) : 1.f;
    // Written so that a span that is not a number fails too.
    if (hi - lo >= minSpan)
        return QString();
    // Said with the page's own names and units, so the user finds the boxes.
    QLabel* loLabel = nullptr;
    QLabel* hiLabel = nullptr;
    QDoubleSpinBox* loBox = nullptr;
    QDoubleSpinBox* hiBox = nullptr;
    rangeBoxes(f, id, loLabel, loBox, hiLabel, hiBox);
    if (!loBox)
        return tr("Channel %1: range of input signal is too small.").arg(channel + 1);
    if (!(lo < hi))
        return tr("Channel %1: %2 (%3) is not below %4 (%5).")
            .arg(channel + 1)
            .arg(loLabel->text(), loBox->text(), hiLabel->text(), hiBox->text());
    return tr("Channel %1: the range from %2 to %3 is narrower than %4%5, the least this sensor allows.")
        .arg(channel + 1)
        .arg(loBox->text(), hiBox->text(), QString::number(double(minSpan)), loBox->suffix());
}

bool KVRTx7xDevice::writingDataCheck() const
{
    QString reason;
    for (uint8_t c = 0; c < channelCount && reason.isEmpty(); ++c)
        reason = rangeFault(c);
    if (reason.isEmpty() && proxy && proxy->compensationError)
        reason = tr("Thermocouple compensation configuration is incorrect.");
    if (reason.isEmpty())
        return true;
    showErrorMsg(reason + tr(" Unable to write this data"), tr("Configuration data error"));
    return false;
}

EDevOperResult KVRTx7xDevice::read_config(QByteArray text, bool checkOnly)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    // The sensors a file names come in while it is parsed, once the load
    // has begun (beginSourceLoad). A file the page refuses begins none:
    // the end of one would judge the page again by what the source before
    // it gave.
    const EDevOperResult result = KAnIODevice::read_config(text, checkOnly);
    if (checkOnly || !isLoading())
        return result;
    settleFileCodes();
    finishLoad();
    return result;
}

KConfigTreeItem* KVRTx7xDevice::fillCfgFileDataFromMemory(bool compare, const QByteArray& text, QString source,
                                                          bool checkOnly)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    KConfigTreeItem* tree = KCfgDevice::fillCfgFileDataFromMemory(compare, text, source, checkOnly);
    if (!tree || checkOnly || !devDescr || paramsQnty < 2)
        return tree;
    const QString key = QString::fromLatin1(devDescr->sensorIdKey);
    bool named[2] = {false, false};
    for (const KConfigTreeItem* section : tree->children) {
        int channel = -1;
        if (section->name == params[0].fullSectionName(true) || section->name == params[0].fullSectionName(false))
            channel = 0;
        else if (channelCount == 2
                 && (section->name == params[1].fullSectionName(true)
                     || section->name == params[1].fullSectionName(false)))
            channel = 1;
        if (channel < 0)
            continue;
        for (const KConfigTreeItem* item : section->children) {
            if (item->name != key)
                continue;
            // The row holds two bytes: an id beyond them names no sensor,
            // never the one its low bytes would.
            bool whole = false;
            const int id = item->value.toInt(&whole);
            const KSensorMap* entry = whole && id >= 0 && id <= 0xFFFF ? lookupSensor(uint16_t(id)) : nullptr;
            named[channel] = true;
            if (compare) {
                prepareCmpData(uchar(channel), entry, source);
                if (!entry)
                    showUnknownSensor(uchar(channel), item->value.toString());
                else if (entry->sensor)
                    showKindConflict(uchar(channel),
                                     sourceKindConflicts(uchar(channel), entry->sensor->data.kind, std::nullopt,
                                                         nullptr, section));
            } else
                acceptSensorDataFromCfg(uchar(channel), entry, item->value.toString());
            break;
        }
    }
    // A channel the file names no sensor for gets the default one when the
    // file is opened: the comparison shows that one.
    if (compare)
        for (uint8_t c = 0; c < channelCount && c < 2; ++c)
            if (!named[c])
                prepareCmpData(c, lookupSensor(uint16_t(paramDefault(int(devDescr->sensorIdParam) + c))), source);
    return tree;
}

EDevOperResult KVRTx7xDevice::update_fw(KProto* proto, QByteArray* image)
{
    return updateFWBody(proto, image, FirmwareBlock, FirmwareFlags);
}

bool KVRTx7xDevice::isFirmwareIdValid(char id) const
{
    const int wanted = static_cast<signed char>(id);
    for (int r = 0; models && r < modelCount; ++r)
        if (int(models[r].id) == wanted)
            return true;
    return false;
}

bool KVRTx7xDevice::set_fixed_config(int variant)
{
    if (variant != 0)
        return false;
    const KVRTx7xProxy::RedrawHold hold(proxy);
    if (isToolsSelected()) {
        setToolsDefaults();
        // The calculator's stored rows hold their defaults now.
        kunheld::clear(tools->ref_point_spin);
        kunheld::clear(tools->ref_offset_spin);
    } else {
        // Nothing of an earlier source is given back any more. Only the
        // channels' rows are reset, and only their marks go: the
        // calculator's rows keep theirs until the user types there or
        // resets the calculator.
        auto clearChannelMarks = [this] {
            for (const Ui::KVRTx7x* f : faces)
                clearMarks(f->scrollAreaWidgetContents);
        };
        clearChannelMarks();
        holdAbsentBytes(nullptr);
        userEdited.clear();
        typedLog.clear();
        for (ClassReturn& back : classReturn)
            back = ClassReturn();
        loadDefaults();
        // The user's word on the channels: every editor holds its default,
        // or what the page shows where the reset leaves a value.
        clearChannelMarks();
    }
    QCoreApplication::processEvents();
    return true;
}

void KVRTx7xDevice::toggle_advanced()
{
    root->setVisValue(root->selected_variant == 0 ? 1 : 0);
    root->update(1);
}

// ---- a load's values, and the rows kept as loaded

namespace {

// The key of a row in a configuration file's tree (its section in either
// form); null when the file lacks it.
const KConfigTreeItem* fileKey(const KConfigTreeItem* tree, const KParamDescr& row)
{
    return tree && !row.name.isEmpty() ? ktransfers::findKey(tree, row) : nullptr;
}

// Whether a file's key holds text that is no number.
bool holdsNoNumber(const KConfigTreeItem& key)
{
    bool number = false;
    key.value.toFloat(&number);
    return !number;
}

// Whether an editor of its kind could hold a row's value, whatever its range
// or items: what it would show (a whole position or number, a number to its
// decimals) gives back the row's number as a save writes it. A row the
// device stores is not held to the box's decimals: a device's value of finer
// digits, saved by the program as it came, must open again as it was saved.
bool editorForm(const QWidget* editor, const KParamDescr& row, float value)
{
    if (!std::isfinite(value))
        return false;
    float shown = value;
    if (qobject_cast<const QComboBox*>(editor) || qobject_cast<const QSpinBox*>(editor)) {
        if (value < 0 && qobject_cast<const QComboBox*>(editor))
            return false;
        shown = std::trunc(value);
    } else if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(editor); dspin && row.address == noAddress) {
        const double scale = std::pow(10.0, dspin->decimals());
        shown = float(std::round(double(value) * scale) / scale);
    }
    return QString::number(double(row.toRaw(shown)), 'g', 6) == QString::number(double(row.toRaw(value)), 'g', 6);
}

} // namespace

bool KVRTx7xDevice::correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const
{
    if (forCompare)
        return true;
    if (loading)
        loadedValues.insert(row, value);
    const int conn = devDescr ? int(devDescr->inputConnParam) : -1;
    if (imageWalk && (row == conn || row == conn + 1)) {
        // A thermocouple and a voltage input have one code each: another
        // stored code belongs to no sensor the page shows, and the page
        // would write its own. The connection row is not theirs.
        const int channel = row == conn ? 0 : 1;
        if (sensorUnknown(uchar(channel))) {
            // A sensor in no registry: its code names a connection, or
            // nothing the page can judge (the default stays).
            const std::optional<float> code = loadedInputCode(uchar(channel));
            for (unsigned p = 0; code && devDescr && p < devDescr->resistanceConns.count; ++p)
                if (*code == float(devDescr->resistanceConns.conn[p])) {
                    value = float(p);
                    return true;
                }
            return false;
        }
        const int kind = channelSensor[channel].data.kind;
        const std::optional<float> code = loadedInputCode(uchar(channel));
        if ((kind == scThermocouple || kind == scVoltage) && code && !inputCodeFits(kind, *code)) {
            markTypeConflict(uchar(channel), {kindTextOfCode(*code)});
            return false;
        }
    }
    // The base resistance of a sensor in no registry is a position in a list
    // the page does not have: the list shows nothing, and the row is kept as
    // the source gave it.
    if ((row == 2 || row == 3) && sensorUnknown(uchar(row - 2)))
        return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) {
        // A code that names no item of the box loads nothing.
        if (!(value >= 0 && value < float(combo->count()) && value == std::trunc(value))) {
            // Named as the source stores it, as the compare cell names it.
            markNoItem(editor, unknownCompareText(keditortext::numberText(double(params[row].toRaw(value)))));
            return false;
        }
    }
    return true;
}

std::optional<float> KVRTx7xDevice::loadedInputCode(uchar channel) const
{
    return imageWalk && channel < 2 ? storedCodes[channel] : std::nullopt;
}

void KVRTx7xDevice::markNoItem(const QWidget* editor, const QString& given)
{
    // Marked first: a rule the change runs leaves a marked box on no item.
    // Marked again after it: a handler may have cleared the box's style.
    kunheld::mark(editor, given);
    auto* combo = qobject_cast<QComboBox*>(const_cast<QWidget*>(editor));
    if (combo && combo->currentIndex() != -1) {
        {
            const kunheld::LoadScope load;
            combo->setCurrentIndex(-1);
        }
        kunheld::mark(editor, given);
    }
}

void KVRTx7xDevice::userPut(QWidget* editor) const
{
    if (!editor || loading || kunheld::loading() || !kunheld::holdsValue(editor))
        return;
    kunheld::clear(editor);
}

void KVRTx7xDevice::markTypeConflict(uchar channel, const QStringList& others) const
{
    if (channel >= faces.size() || channel >= 2)
        return;
    QComboBox* type = faces.at(channel)->sensorTypeCombo;
    QStringList kinds;
    const QString own = kindTypeName(channelSensor[channel].data.kind);
    if (!own.isNull())
        kinds << own;
    for (const QString& other : others)
        if (!kinds.contains(other))
            kinds << other;
    if (type->currentIndex() != -1) {
        // No sensor is chosen by this: the channel keeps the one it has.
        const kunheld::LoadScope load;
        const QSignalBlocker quiet(type);
        type->setCurrentIndex(-1);
    }
    typeConflict[channel] = true;
    kunheld::mark(type, others.isEmpty() ? QString() : kinds.join(QStringLiteral(" / ")));
}

bool KVRTx7xDevice::loadedValue(int row, float* value) const
{
    const auto it = loadedValues.constFind(row);
    if (it == loadedValues.cend())
        return false;
    if (value)
        *value = it.value();
    return true;
}

QString KVRTx7xDevice::viewReach(const KWidgetTreeItem* node, const QList<int>& variants, const QWidget* editor,
                                 QStringList* needs) const
{
    if (node != root || !variants.contains(1))
        return KAnIODevice::viewReach(node, variants, editor, needs);
    // The button offers the view on a channel whose input is on.
    for (const Ui::KVRTx7x* f : faces) {
        if (!editor || !f->scrollAreaWidgetContents->isAncestorOf(editor))
            continue;
        const KWidgetTreeItem* input = root->find(f->inputCombo);
        if (hasInputMode && input && input->param >= 0 && f->inputCombo->currentIndex() == 0 && needs)
            needs->append(choiceReach(input, {1}));
    }
    return tr("shown with Advanced settings");
}

void KVRTx7xDevice::markCalculatorRows()
{
    if (paramsQnty < 22)
        return;
    const struct
    {
        int row;
        QAbstractSpinBox* box;
    } shared[] = {{18, tools->ref_point_spin}, {20, tools->ref_offset_spin}};
    for (const auto& rows : shared) {
        float first = 0;
        float second = 0;
        if (!loadedValue(rows.row, &first) || !loadedValue(rows.row + 1, &second) || first == second)
            continue;
        // Both as the box would show them, or in full where it cannot.
        auto shown = [&rows](float value) {
            const QString text = keditortext::forValue(rows.box, double(value));
            return text.isNull() ? keditortext::numberText(double(value)) : text;
        };
        const QString given = tr("channel 1: %1, channel 2: %2 (a value typed here sets both)")
                                  .arg(shown(first), shown(second));
        const QString note = tr("The device or the file gave channel 1: %1, channel 2: %2.\nThis box holds one "
                                "value for both channels: a value typed here sets both.")
                                 .arg(shown(first), shown(second));
        kunheld::mark(rows.box, given, note);
    }
}

void KVRTx7xDevice::startSourceLoad()
{
    // What earlier sources left marked or kept is not this source's.
    clearMarks();
    kept.clear();
    holdAbsentBytes(nullptr);
    loadedValues.clear();
    userEdited.clear();
    typedLog.clear();
    for (ClassReturn& back : classReturn)
        back = ClassReturn();
    keeping = true;
    fileCodes[0] = fileCodes[1] = FileCode::Number;
    typeConflict[0] = typeConflict[1] = false;
    // What the source does not set comes from the model: every tab of the
    // page, not only the channels.
    pageDefaults();
    // What the defaults gave is no source's: neither a value the load gave
    // a row nor a mark.
    loadedValues.clear();
    clearMarks();
}

void KVRTx7xDevice::loadDefaults()
{
    for (int c = 0; c < faces.size(); ++c)
        setChannelDefaults(uchar(c));
}

void KVRTx7xDevice::settleFileCodes()
{
    for (int c = 0; c < faces.size() && c < channelCount && c < 2; ++c) {
        const FileCode code = fileCodes[c];
        fileCodes[c] = FileCode::Number;
        if (code == FileCode::Number || !fixedConnection)
            continue;
        // The one connection there is.
        QComboBox* combo = faces.at(c)->conn_combo;
        {
            const kunheld::LoadScope load;
            combo->setCurrentIndex(0);
        }
        kunheld::clear(combo);
        if (code == FileCode::NoNumber && !sensorUnknown(uchar(c)))
            markTypeConflict(uchar(c), {unknownCompareText(fileCodeTexts[c])});
    }
}

QList<KWidgetTreeItem*> KVRTx7xDevice::classHiddenNodes(int channel) const
{
    QList<KWidgetTreeItem*> nodes;
    if (channel < 0 || channel >= faces.size())
        return nodes;
    KWidgetTreeItem* type = root->find(faces.at(channel)->sensorTypeCombo);
    const int group = faces.at(channel)->sensorTypeCombo->currentIndex();
    if (!type || group < 0 || group >= type->variants.size())
        return nodes;
    // The input code follows the sensor: no value of its own to keep.
    const int conn = devDescr ? int(devDescr->inputConnParam) + channel : -1;
    const auto collect = [&](KWidgetTreeItem* node) {
        if (node->param >= 0 && node->editor && node->param != conn)
            nodes << node;
    };
    const QList<bool>& shown = type->variants.at(group);
    for (int i = 0; i < type->children.size(); ++i)
        if (!shown.value(i, true))
            type->children.at(i)->walk(collect);
    return nodes;
}

QList<KWidgetTreeItem*> KVRTx7xDevice::neverShownNodes(int channel) const
{
    // A channel with an output and no input (the second of a one-input,
    // two-output model) never shows its input's rows: they are kept as the
    // source holds them, as the bytes of an absent input are.
    QList<KWidgetTreeItem*> nodes;
    if (channel < inputCount || channel >= faces.size())
        return nodes;
    KWidgetTreeItem* input = root->find(faces.at(channel)->inputCombo);
    const auto collect = [&](KWidgetTreeItem* node) {
        if (node != input && node->param >= 0 && node->editor)
            nodes << node;
    };
    if (input)
        input->walk(collect);
    return nodes;
}

QList<KWidgetTreeItem*> KVRTx7xDevice::keptNodes(int channel) const
{
    QList<KWidgetTreeItem*> nodes = classHiddenNodes(channel) + neverShownNodes(channel);
    if (channel >= 0 && channel < faces.size() && sensorUnknown(uchar(channel)))
        if (KWidgetTreeItem* base = root->find(faces.at(channel)->sensor_base_combo))
            if (!nodes.contains(base))
                nodes << base;
    return nodes;
}

bool KVRTx7xDevice::keptKind(int channel, int row) const
{
    for (const KWidgetTreeItem* node : keptNodes(channel))
        if (node->param == row)
            return true;
    return false;
}

void KVRTx7xDevice::keepHiddenRows(const QByteArray* image, const KConfigTreeItem* tree)
{
    kept.clear();
    for (int c = 0; c < faces.size(); ++c) {
        for (KWidgetTreeItem* node : keptNodes(c)) {
            const int row = node->param;
            const KParamDescr& p = params[row];
            KeptRow k;
            k.channel = c;
            k.editor = node->editor;
            // Only what the source gave the row (a file's missing key gives
            // the default, text that is no number gives nothing). Where the
            // list shows no entry for the default (the base resistance of a
            // sensor in no registry), the default is kept.
            if (!loadedValue(row, &k.value)) {
                if (image || !tree || !sensorUnknown(uchar(c)) || node->editor != faces.at(c)->sensor_base_combo
                    || fileKey(tree, p))
                    continue;
                k.value = p.defaultValue();
                k.text = QVariant(p.toRaw(k.value));
                kept.insert(row, k);
                continue;
            }
            if (image) {
                if (!rowBytes(image, p, &k.bytes))
                    continue;
                k.fromImage = true;
            } else {
                const KConfigTreeItem* key = fileKey(tree, p);
                if (!key)
                    continue;
                k.text = key->value;
            }
            kept.insert(row, k);
        }
    }
}

void KVRTx7xDevice::settleKept()
{
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        KeptRow& k = it.value();
        extract_value(k.editor, &k.shown);
        // An image's bytes go back as they came. A file's number goes back
        // to a file as it came, and to a device as its row stores it: one no
        // editor of the row could show, or the row cannot store, is marked.
        // A number that is not finite ("nan", as a save writes a device's
        // bytes that are no number) no editor shows either, and is kept
        // where the row can store it, as those bytes were.
        const KParamDescr& p = params[it.key()];
        QByteArray bytes(p.width(), char(0xFF));
        const bool shownForm = editorForm(k.editor, p, k.value) || !std::isfinite(k.value);
        const bool storable = k.fromImage
                              || (shownForm && (p.address == noAddress || p.value_to_ee(k.value, &bytes)));
        if (storable)
            kunheld::clear(k.editor);
        else
            kunheld::mark(k.editor, given_stored_text(k.editor, k.value,
                                                      keditortext::numberText(double(p.toRaw(k.value)))));
    }
    keeping = false;
}

bool KVRTx7xDevice::keepsRow(int row) const
{
    const auto it = kept.constFind(row);
    // Shown now, or the user's own value: the editor's value goes out.
    // Whatever the rules gave the hidden editor does not.
    return it != kept.cend() && !userEdited.contains(it->editor) && keptKind(it->channel, row);
}

void KVRTx7xDevice::showKept(int channel)
{
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        // A row the sensor now shows must show a value of its own.
        if (it->channel == channel && !keptKind(channel, it.key()) && !kunheld::holdsValue(it->editor))
            kunheld::mark(it->editor);
    }
}

void KVRTx7xDevice::noteUserEdit(QWidget* editor)
{
    if (!loading && !kunheld::loading())
        userEdited.insert(editor);
}

void KVRTx7xDevice::noteUserValue(QWidget* editor)
{
    float value = 0;
    if (kunheld::holdsValue(editor) && extract_value(editor, &value))
        noteUserValue(editor, value);
}

void KVRTx7xDevice::noteUserValue(QWidget* editor, float value)
{
    if (loading || kunheld::loading())
        return;
    typedLog.append({editor, value, ++typedCount});
}

bool KVRTx7xDevice::typedSince(const QWidget* editor, quint64 order) const
{
    for (int i = typedLog.size() - 1; i >= 0 && typedLog.at(i).order > order; --i)
        if (typedLog.at(i).editor == editor)
            return true;
    return false;
}

EDevOperResult KVRTx7xDevice::endImageWrite(QByteArray& image)
{
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!keepsRow(it.key()))
            continue;
        const KParamDescr& p = params[it.key()];
        QByteArray bytes;
        if (!rowBytes(&image, p, &bytes))
            continue;
        if (!it->fromImage && !p.value_to_ee(it->value, &bytes))
            continue;
        for (int i = 0; i < bytes.size(); ++i) {
            const uint8_t bits = p.mask ? p.mask : 0xFF;
            const uint8_t from = uint8_t(it->fromImage ? it->bytes.at(i) : bytes.at(i));
            image[int(p.address) + i] = char((uint8_t(image.at(int(p.address) + i)) & ~bits) | (from & bits));
        }
    }
    return KAnIODevice::endImageWrite(image);
}

void KVRTx7xDevice::useReadCfgData(ctw_t& load)
{
    KAnIODevice::useReadCfgData(load);
    const KConfigTreeItem* tree = load.context();
    keepHiddenRows(nullptr, tree);
    const int conn = devDescr ? int(devDescr->inputConnParam) : -1;
    for (int c = 0; conn >= 0 && c < channelCount && c < 2; ++c) {
        const KConfigTreeItem* key = fileKey(tree, params[conn + c]);
        fileCodes[c] = !key ? FileCode::Missing : holdsNoNumber(*key) ? FileCode::NoNumber : FileCode::Number;
        fileCodeTexts[c] = key ? key->value.toString() : QString();
    }
    // A combo box whose row the file gives text that is no number shows no
    // item, as one given a code it lacks; a fixed connection is settled once
    // the load is in (settleFileCodes).
    const auto visit = [&](const KWidgetTreeItem* node) {
        const bool fixedRow = fixedConnection && conn >= 0 && (node->param == conn || node->param == conn + 1);
        if (node->param >= 0 && !fixedRow && qobject_cast<const QComboBox*>(node->editor)) {
            const KConfigTreeItem* key = fileKey(tree, params[node->param]);
            if (key && holdsNoNumber(*key))
                markNoItem(node->editor);
        }
    };
    root->walk(visit);
}

void KVRTx7xDevice::prepareWriteCfgData(wtc_t& save)
{
    KAnIODevice::prepareWriteCfgData(save);
    KConfigTreeItem* fileRoot = save.context();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (!keepsRow(it.key()))
            continue;
        const KParamDescr& p = params[it.key()];
        auto* key = const_cast<KConfigTreeItem*>(fileKey(fileRoot, p));
        if (key)
            key->value = it->fromImage ? QVariant(p.toRaw(it->value)) : it->text;
    }
}
