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
#include "kunheld.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"
#include "kx7xtables.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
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

void KVRTx7xDevice::beginImageLoad(QByteArray& image)
{
    beginLoad();
    // The sensors first: the widgets' ranges and items depend on them.
    for (uint8_t c = 0; c < channelCount; ++c)
        acceptSensorDataFromCfg(c, preprocessNoWidgetRdData(c, &image, "read"));
    imageWalk = true;
}

void KVRTx7xDevice::endImageLoad(const QByteArray& image)
{
    imageWalk = false;
    for (uint8_t c = 0; c < channelCount; ++c)
        postprocessNoWidgetRdData(c, &image, false);
    // A device whose firmware offers no splitting keeps none, whatever its
    // byte holds: the hidden row is off. A file keeps its own.
    for (int c = 0; c < faces.size(); ++c)
        if (!splittingOffered(uchar(c)))
            faces.at(c)->splitting_combo->setCurrentIndex(0);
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
        const KSensorMap* entry = preprocessNoWidgetRdData(c, &image, "compare");
        prepareCmpData(c, entry, title);
        const KParamDescr* row = devDescr ? &params[devDescr->sensorIdParam + c] : nullptr;
        float stored = 0;
        if (!entry && row && row->value_from_ee(image.mid(row->address, row->width()), &stored))
            showUnknownSensor(c, keditortext::numberText(stored));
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
        if (p.address == noAddress || int(p.address) + p.width() > cmpImage->size()
            || !p.raw_from_ee(cmpImage->mid(p.address, p.width()), &raw))
            return false;
    } else if (cmpTree) {
        // Found as the loader finds it.
        const KConfigTreeItem* section = cmpTree->find_name(p.fullSectionName(true));
        if (!section)
            section = cmpTree->find_name(p.fullSectionName(false));
        if (!section)
            return false;
        const KConfigTreeItem* key = section->find_name(p.name);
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

void KVRTx7xDevice::acceptSensorDataFromCfg(uchar channel, const KSensorMap* sensor)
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
    // The page cannot show that sensor: a write or a save would replace it.
    if (type)
        kunheld::mark(type);
    kdialogs::message(nullptr, QMessageBox::Warning, tr("Attention!"),
                      tr("The sensor of the configuration is not in the database. Configuration capabilities are limited."),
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

void KVRTx7xDevice::showUnknownSensor(uchar channel, const QString& stored)
{
    if (channel >= faces.size())
        return;
    // Said plainly, and never equal to what the page shows: marked.
    const QString text = unknownCompareText(stored);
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
    // The title's first letter is the Cyrillic Es, as the translations have it.
    showErrorMsg(reason + tr(" Unable to write this data"), tr("Сonfiguration data error"));
    return false;
}

QString KVRTx7xDevice::markedRowsTitle() const
{
    // The same wording as the other checks before a write (Cyrillic Es).
    return tr("Сonfiguration data error");
}

EDevOperResult KVRTx7xDevice::read_config(QByteArray text, bool checkOnly)
{
    const KVRTx7xProxy::RedrawHold hold(proxy);
    if (checkOnly)
        return KAnIODevice::read_config(text, checkOnly);
    // The sensors a file names come in while it is parsed: the load starts
    // before that.
    beginLoad();
    const EDevOperResult result = KAnIODevice::read_config(text, checkOnly);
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
            const KSensorMap* entry = lookupSensor(uint16_t(short(item->value.toInt())));
            named[channel] = true;
            if (compare) {
                prepareCmpData(uchar(channel), entry, source);
                if (!entry)
                    showUnknownSensor(uchar(channel), item->value.toString());
            } else
                acceptSensorDataFromCfg(uchar(channel), entry);
            break;
        }
    }
    // A channel the file names no sensor for keeps the page's when the file
    // is opened: the comparison shows that one.
    if (compare)
        for (uint8_t c = 0; c < channelCount && c < 2; ++c)
            if (!named[c])
                prepareCmpData(c, lookupSensor(uint16_t(channelSensor[c].data.id)), source);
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
    } else {
        for (int c = 0; c < faces.size(); ++c) {
            setChannelDefaults(uchar(c));
            // Every editor of the channel holds its default now.
            clearMarks(faces.at(c)->scrollAreaWidgetContents);
        }
    }
    QCoreApplication::processEvents();
    return true;
}

void KVRTx7xDevice::toggle_advanced()
{
    root->setVisValue(root->selected_variant == 0 ? 1 : 0);
    root->update(1);
}
