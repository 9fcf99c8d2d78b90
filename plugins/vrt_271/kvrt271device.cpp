#include "kvrt271device.h"

#include "kdevdescr.h"
#include "keditortext.h"
#include "kparamdescr.h"
#include "ktransfers.h"
#include "kunheld.h"
#include "kvrt271tables.h"
#include "kvrtx7xproxy.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// Rows of the parameter table that this class reads itself.
enum : int {
    rowWireR = 16,
    rowVoltageMax = 36,
    rowVoltageMin = 38,
    rowSplitting = 44,
    rowOutputDirection = 48,
};

// Firmware newer than these offers splitting, and then the output action
// with compensation by the other channel.
const KVersion splittingAfter(1, 4, 4);
const KVersion outputActionAfter(1, 4, 5);

bool floatAt(const QByteArray* image, uint32_t address, float* value)
{
    if (!image || address > uint32_t(image->size()) || uint32_t(image->size()) - address < 4)
        return false;
    QByteArray bytes = image->mid(int(address), 4);
    return float_from_ee(bytes, value);
}

} // namespace

KVRT271Device::KVRT271Device(EVRTDevId id, int count, const devattr_t* table, int row, KVRTx7xProxy* proxy,
                             const QString* modelName, const QString* displayedName)
    : KVRTx7xDevice(id, count, table, row, false, false, false, proxy, modelName, displayedName),
      outputActionAvailable(true)
{
    // Without a device every firmware-dependent setting is offered.
    do_assign_version(KVersion(255, 255, 255), DevSoftFirmware);

    const bool microvolts = microvoltSwitch(QCoreApplication::arguments());
    if (microvolts) {
        for (KSensorDescr& r : dev271SensorDescr) {
            if (r.id == sidULin) {
                r.minSpan = 1.0f;
                break;
            }
        }
    }
    const int decimals = microvolts ? 3 : 0;
    updateOutputActionReach();
    for (int c = 0; c < channelCount && c < faces.size(); ++c) {
        faces.at(c)->v_max_spin->setDecimals(decimals);
        faces.at(c)->v_min_spin->setDecimals(decimals);
        proxy->uiEvent(c);
    }
}

KVRT271Device::~KVRT271Device() = default;

bool KVRT271Device::microvoltSwitch(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.at(1) == QLatin1String("-uV");
}

int KVRT271Device::wholeLimit(float value)
{
    const float whole = std::trunc(value);
    return int(whole) + (value - whole > 0.5f ? 1 : 0);
}

void KVRT271Device::do_assign_version(const KVersion& v, EDevSoftId which)
{
    if (which != DevSoftFirmware)
        return;
    enableShowSplitting(0, false);
    enableShowSplitting(1, false);
    const bool wasAvailable = splittingAvailable;
    splittingAvailable = v.is_newer_than(splittingAfter);
    if (splittingAvailable) {
        enableShowSplitting(0, true);
        enableShowSplitting(1, true);
    }
    // The page keeps its splitting, hidden; the rules, the diagram and the
    // remarks take it as off while the firmware offers none.
    if (outputCount >= 2 && splittingAvailable != wasAvailable) {
        const KVRTx7xProxy::RedrawHold hold(proxy);
        for (int c = 0; c < channelCount && c < faces.size(); ++c)
            proxy->uiEvent(c);
    }
    outputActionAvailable = v.is_newer_than(outputActionAfter);
    // Hiding always works: a row shown for newer firmware goes when an
    // older device attaches.
    if (!outputActionAvailable) {
        for (uchar c = 0; c < 2; ++c) {
            if (c >= channelCount || c >= faces.size())
                break;
            if (KWidgetTreeItem* item = root->find(faces.at(c)->output_action_combo)) {
                root->changeMapping(1, root->getChildIndex(item), false);
            }
        }
    }
    setTC_by_otherChannel(outputActionAvailable);
    updateOutputActionReach();
    root->update(1);
}

bool KVRT271Device::outputActionReachable(uchar channel) const
{
    return outputActionAvailable && channel < 2 && channelCount == 2 && inputCount == 2 && !trOnly;
}

void KVRT271Device::updateOutputActionReach()
{
    // The compensation rule shows and frees the row; the refusal says when.
    // Where no choice shows it, it names no way but the reset.
    for (int c = 0; c < channelCount && c < faces.size(); ++c)
        kunheld::setReach(faces.at(c)->output_action_combo,
                          outputActionReachable(uchar(c))
                              ? tr("shown with Advanced settings, when the other channel's thermocouple is "
                                   "compensated by this channel")
                              : QString());
}

QList<KWidgetTreeItem*> KVRT271Device::neverShownNodes(int channel) const
{
    QList<KWidgetTreeItem*> nodes = KVRTx7xDevice::neverShownNodes(channel);
    if (channel < 0 || channel >= faces.size() || outputActionReachable(uchar(channel)))
        return nodes;
    if (KWidgetTreeItem* item = root->find(faces.at(channel)->output_action_combo))
        nodes << item;
    return nodes;
}

void KVRT271Device::enableShowSplitting(uchar channel, bool show)
{
    if (channel >= channelCount || channel >= faces.size() || outputCount < 2)
        return;
    KWidgetTreeItem* item = root->find(faces.at(channel)->splitting_combo);
    if (!item || !item->parent)
        return;
    KWidgetTreeItem* input = item->parent;
    const int index = input->getChildIndex(item);
    input->changeMapping(0, index, show);
    input->changeMapping(1, index, show);
    root->update(1);
}

void KVRT271Device::showOutputActionCombo(uchar channel, bool show)
{
    if (channel >= channelCount || channel >= faces.size())
        return;
    // Only offering the row waits for firmware that knows the setting.
    if (show && !outputActionAvailable)
        return;
    KWidgetTreeItem* item = root->find(faces.at(channel)->output_action_combo);
    if (!item || item->parent != root)
        return;
    root->changeMapping(1, root->getChildIndex(item), show);
    root->update(1);
}

bool KVRT271Device::correctImplantingValue(const QWidget* editor, int row, float& value, bool forCompare) const
{
    if ((row == rowWireR || row == rowWireR + 1) && imageInTransfer()) {
        // The device keeps whole hundredths, the offset only rounds on the
        // way in: 53 is 0.53 Ohm, not 0.525, which the page would show as
        // 0.52 and the next write would store as 52. A file holds the raw
        // number a save writes ((value + offset) x factor, 53.5 for 0.53):
        // it is taken as it is, so one the page cannot give back is marked.
        const KParamDescr& p = params[row];
        const double raw = std::round((double(value) + double(p.offset)) * double(p.factor) * 1000.0) / 1000.0;
        value = float(std::trunc(raw) / double(p.factor));
    }
    return KVRTx7xDevice::correctImplantingValue(editor, row, value, forCompare);
}

bool KVRT271Device::linearizationRange(uchar channel, const QByteArray* image, float* low, float* high) const
{
    const uint32_t countAddr = devDescr->segCountAddr + channel;
    if (countAddr >= uint32_t(image->size()) || int8_t(image->at(int(countAddr))) != 1)
        return false;
    float k = 0, b = 0;
    if (!floatAt(image, devDescr->slopeTableAddr + 4 * channel, &k)
        || !floatAt(image, devDescr->interceptTableAddr + 4 * channel, &b))
        return false;
    // The output is k * x + b: the inputs at the two ends of 4..20 mA.
    const float at4 = float((4.0 - double(b)) / double(k));
    const float at20 = float((20.0 - double(b)) / double(k));
    // A flat or broken table gives no range.
    if (!std::isfinite(at4) || !std::isfinite(at20) || std::fabs(at4) > 1e6f || std::fabs(at20) > 1e6f)
        return false;
    *low = std::min(at4, at20);
    *high = std::max(at4, at20);
    return true;
}

bool KVRT271Device::rangeFromLinearization(uchar channel, const QByteArray* image, int* low, int* high) const
{
    float lo = 0, hi = 0;
    if (!linearizationRange(channel, image, &lo, &hi))
        return false;
    *low = wholeLimit(lo);
    *high = wholeLimit(hi);
    return true;
}

bool KVRT271Device::voltageFromLinearization(uchar channel, const QByteArray* image, float* low, float* high) const
{
    float lo = 0, hi = 0;
    if (!linearizationRange(channel, image, &lo, &hi))
        return false;
    // To the thousandths of a millivolt the finest page enters.
    lo = float(std::round(double(lo) * 1000.0) / 1000.0);
    hi = float(std::round(double(hi) * 1000.0) / 1000.0);
    float storedLo = 0, storedHi = 0;
    const KParamDescr& loRow = params[rowVoltageMin + channel];
    const KParamDescr& hiRow = params[rowVoltageMax + channel];
    QByteArray loBytes, hiBytes;
    if (!rowBytes(image, loRow, &loBytes) || !rowBytes(image, hiRow, &hiBytes)
        || !loRow.value_from_ee(loBytes, &storedLo) || !hiRow.value_from_ee(hiBytes, &storedHi))
        return false;
    // A write stores the limits truncated: rows that are not this range
    // belong to another table, and are what the device keeps.
    if (std::trunc(lo) != storedLo || std::trunc(hi) != storedHi)
        return false;
    *low = lo;
    *high = hi;
    return true;
}

void KVRT271Device::postprocessNoWidgetRdData(uchar channel, const QByteArray* image, bool compare)
{
    if (!image || !devDescr || channel >= channelCount || channel >= faces.size())
        return;
    Ui::KVRTx7x* f = faces.at(channel);
    // The device keeps no resistance range: the page takes it from the
    // stored linearization of an "R lin" input, else the defaults for the
    // channel's connection, so that the same image always gives the same
    // page (a hidden range of another sensor too). A comparison shows what
    // a read would leave.
    int low = 0;
    int high = 0;
    bool defaults = false;
    ESensorId id = channelSensor[channel].data.id;
    if (compare) {
        // The compared sensor is the image's; one the page does not know
        // would put the channel's defaults on the page.
        const KParamDescr& row = params[devDescr->sensorIdParam + channel];
        float stored = 0;
        const QByteArray bytes = image->mid(row.address, row.width());
        const KSensorMap* entry = row.value_from_ee(bytes, &stored) ? lookupSensor(uint16_t(stored)) : nullptr;
        if (entry && entry->sensor)
            id = entry->sensor->data.id;
        else
            defaults = true;
    }
    if (id != sidRLin || !rangeFromLinearization(channel, image, &low, &high))
        defaults = true;
    if (defaults) {
        const EResistanceConn conn = getRConn(channel);
        low = int(devDescr->getLimit(sidRLin, false, conn));
        high = int(devDescr->getLimit(sidRLin, true, conn));
    }
    if (compare) {
        // As the boxes would show them, unit included.
        keditortext::setCompareText(f->r_min_cmp, keditortext::forValue(f->r_min_spin, low));
        keditortext::setCompareText(f->r_max_cmp, keditortext::forValue(f->r_max_spin, high));
    } else if (!defaults) {
        f->r_min_spin->setValue(low);
        f->r_max_spin->setValue(high);
    } else {
        // The range the boxes offer for the connection, as a sensor change gives it.
        setSpinData(channel, sidRLin, f->r_min_spin, f->r_max_spin, true);
    }
    // Voltage limits finer than the rows' whole millivolts live in the
    // linearization: a page that cannot show them marks its boxes.
    float vLow = 0, vHigh = 0;
    if (id != sidULin || !voltageFromLinearization(channel, image, &vLow, &vHigh))
        return;
    if (compare) {
        keditortext::setCompareText(f->v_min_cmp, keditortext::forValue(f->v_min_spin, double(vLow)));
        keditortext::setCompareText(f->v_max_cmp, keditortext::forValue(f->v_max_spin, double(vHigh)));
    } else {
        implant_value(f->v_min_spin, vLow, false);
        implant_value(f->v_max_spin, vHigh, false);
    }
}

bool KVRT271Device::getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow,
                                         float& outHigh, float& span) const
{
    if (!getUIDataForLinearization(channel, inLow, inHigh))
        return false;
    if (!devDescr || channel >= faces.size())
        return false;
    const int p = faces.at(channel)->out_combo->currentIndex();
    if (p < 0 || p >= int(devDescr->outputKinds.count))
        return false;
    const KOutputDescr& kind = outputDescr[devDescr->outputKinds.kind[p]];
    outLow = float(kind.min);
    outHigh = float(kind.max);
    span = float(kind.absRange());
    return true;
}

void KVRT271Device::setChannelDefaults(uchar channel)
{
    if (channel < faces.size())
        faces.at(channel)->out_combo->setCurrentIndex(params[rowOutputDirection + channel].defaultValue() > 0 ? 1
                                                                                                               : 0);
    KVRTx7xDevice::setChannelDefaults(channel);
}

EDevOperResult KVRT271Device::endImageWrite(QByteArray& image)
{
    for (int c = 0; c < channelCount && c < 2; ++c) {
        if (splittingOffered(uchar(c)))
            continue;
        const KParamDescr& row = params[rowSplitting + c];
        QByteArray bytes;
        if (rowBytes(&image, row, &bytes) && row.value_to_ee(0, &bytes))
            image.replace(row.address, bytes.size(), bytes);
    }
    return KVRTx7xDevice::endImageWrite(image);
}

bool KVRT271Device::splittingOffered(uchar) const
{
    return splittingAvailable;
}
