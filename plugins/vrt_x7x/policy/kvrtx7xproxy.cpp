/*
 * Links a device's per-channel pages to the channel rules: it reads combo positions, shows
 * remarks, and enforces the two-channel splitting and thermocouple compensation rules. Every page
 * access goes through form(), which is null without a device or for a channel beyond channelCount
 * or faces, so such calls do nothing. RedrawHold counts nested holds. While any hold is alive,
 * requestRedraw only marks a redraw as pending, and the last hold's destructor runs it once.
 */
#include "kvrtx7xproxy.h"
#include "kstyle.h"

#include "kvrtdevplug.h"
#include "kvrtx7x_form.h"
#include "kvrtx7xdevice.h"

#include <QComboBox>
#include <QCoreApplication>

KVRTx7xProxy::KVRTx7xProxy(bool trOnly, bool suppressSplitWarning)
    : trOnly(trOnly), suppressSplitWarning(suppressSplitWarning), compensationError(false), uiBlocked(false),
      device(nullptr), english(KVRTDevPlug::isEnglish())
{
}

KVRTx7xProxy::~KVRTx7xProxy() = default;

KVRTx7xProxy::RedrawHold::RedrawHold(KVRTx7xProxy* proxy) : proxy(proxy)
{
    if (proxy)
        ++proxy->holds;
}

KVRTx7xProxy::RedrawHold::~RedrawHold()
{
    // Nothing happens for a null proxy, while other holds remain, or when no redraw was asked for.
    // The flag is cleared first so the redraw runs once.
    if (!proxy || --proxy->holds > 0 || !proxy->redrawPending)
        return;
    proxy->redrawPending = false;
    proxy->redraw();
}

void KVRTx7xProxy::requestRedraw()
{
    if (holds > 0) {
        redrawPending = true;
        return;
    }
    redrawPending = false;
    redraw();
}

Ui_KVRTx7x* KVRTx7xProxy::form(int channel) const
{
    // Both bounds are checked because faces may hold fewer pages than channelCount.
    if (!device || channel < 0 || channel >= device->channelCount || channel >= device->faces.size())
        return nullptr;
    return device->faces.at(channel);
}

int KVRTx7xProxy::channels() const
{
    return device ? device->channelCount : 0;
}

int KVRTx7xProxy::inputs() const
{
    return device ? device->inputCount : 0;
}

bool KVRTx7xProxy::uiEvent(int channel)
{
    return channel >= 0 && device && channel < device->channelCount && !uiBlocked;
}

uint8_t KVRTx7xProxy::getSensorType(uint8_t channel) const
{
    if (!device || channel >= device->channelCount)
        return 0;
    return device->channelSensor[channel].data.kind;
}

static int positionOf(const QComboBox* combo)
{
    // currentIndex is -1 for an empty or unselected combo; it is read as position 0.
    const int pos = combo->currentIndex();
    return pos > 0 ? pos : 0;
}

int KVRTx7xProxy::comp(uint8_t channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? positionOf(f->tc_comp_combo) : 0;
}

int KVRTx7xProxy::out_dir(uint8_t channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? positionOf(f->out_combo) : 0;
}

int KVRTx7xProxy::output_actions(uint8_t channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? positionOf(f->output_action_combo) : 0;
}

bool KVRTx7xProxy::isSplitting(uint8_t channel) const
{
    Ui_KVRTx7x* f = form(channel);
    // A splitting the device's firmware does not offer is kept on the page
    // but does not split.
    return f && f->splitting_combo->currentIndex() > 0 && device->splittingOffered(channel);
}

void KVRTx7xProxy::enableSplitting(uint8_t channel, bool on)
{
    if (Ui_KVRTx7x* f = form(channel))
        f->splitting_combo->setEnabled(on);
}

void KVRTx7xProxy::show_remark(uint8_t channel, uint8_t which, const QString* text)
{
    Ui_KVRTx7x* f = form(channel);
    if (!f)
        return;
    // A nonzero which selects the second remark label.
    QLabel* label = which ? f->remark2 : f->remark;
    if (text) {
        label->setText(*text);
        label->show();
    } else {
        label->clear();
        label->hide();
    }
}

void KVRTx7xProxy::neutral_bg(uint8_t channel)
{
    if (Ui_KVRTx7x* f = form(channel))
        setStyleSheetIfChanged(f->scrollAreaWidgetContents, QString());
}

void KVRTx7xProxy::info_bg(uint8_t) {}

void KVRTx7xProxy::warning_bg(uint8_t) {}

void KVRTx7xProxy::hideAllRemarks()
{
    // On a one-channel device form(1) is null, so the channel 1 calls do nothing.
    show_remark(0, 0, nullptr);
    show_remark(0, 1, nullptr);
    show_remark(1, 0, nullptr);
    show_remark(1, 1, nullptr);
    neutral_bg(0);
    neutral_bg(1);
}

void KVRTx7xProxy::showSplittingWarning(uint8_t splitChannel, uint8_t otherChannel)
{
    const QString warning = QCoreApplication::translate(
        "", "Splitting is on in the other channel: the device turns this input off, so these settings have no "
            "effect.");
    // The warning goes to the channel whose input is turned off; the splitting channel's remarks
    // and background are cleared.
    show_remark(otherChannel, 0, &warning);
    show_remark(otherChannel, 1, nullptr);
    show_remark(splitChannel, 0, nullptr);
    show_remark(splitChannel, 1, nullptr);
    neutral_bg(splitChannel);
}

int KVRTx7xProxy::splittingHandler()
{
    if (!device)
        return -1;
    // The device's own handling runs even on one-channel devices; the page rules below apply only
    // with two channels.
    device->splittingHandler();
    if (device->channelCount < 2)
        return -1;
    // Both combos are enabled first, so turning splitting off in one channel frees the other
    // again.
    enableSplitting(0, true);
    enableSplitting(1, true);
    int split = -1;
    // If both channels split, channel 0 wins.
    if (isSplitting(0))
        split = 0;
    else if (isSplitting(1))
        split = 1;
    if (split >= 0) {
        const int other = 1 - split;
        enableSplitting(other, false);
        // Example: split 0 on a two-input device with comp(0) = 1 shows the warning. With comp(0)
        // = 2, or with warnings suppressed, all remarks are hidden instead.
        if (device->inputCount >= 2 && comp(split) != 2 && !suppressSplitWarning) {
            showSplittingWarning(split, other);
            return split;
        }
    }
    hideAllRemarks();
    return split;
}

void KVRTx7xProxy::ruleSets(QComboBox* combo, int index)
{
    // A combo with no current item is left unchanged.
    if (!combo || combo->currentIndex() < 0)
        return;
    combo->setCurrentIndex(index);
}

int KVRTx7xProxy::compensationHandler()
{
    // The error flag reflects only this call's check.
    compensationError = false;
    if (!device)
        return -1;
    const int count = device->channelCount;
    // A channel without a thermocouple is forced to compensation position 0.
    for (int c = 0; c < count; ++c)
        if (getSensorType(c) != scThermocouple)
            if (Ui_KVRTx7x* f = form(c))
                ruleSets(f->tc_comp_combo, 0);
    int comped = -1;
    // Position 2 is the setting the remarks describe as the other channel compensating this one's
    // thermocouple; channel 0 is checked first.
    if (form(0) && form(0)->tc_comp_combo->currentIndex() == 2)
        comped = 0;
    else if (count >= 2 && form(1) && form(1)->tc_comp_combo->currentIndex() == 2)
        comped = 1;
    if (comped < 0 || getSensorType(comped) != scThermocouple)
        return -1;
    // On a one-channel device other is 1 and getSensorType(1) gives 0, so compensation on channel
    // 0 leads to the error path. The channel 1 remarks then do nothing.
    const int other = 1 - comped;
    // A thermoresistance in the other channel is the valid pairing; no remarks are changed.
    if (getSensorType(other) == scThermoresistance)
        return comped;
    show_remark(0, 0, nullptr);
    show_remark(1, 0, nullptr);
    const QString here =
        QCoreApplication::translate(
            "", "Channel %1 is set to compensate the thermocouple of this channel, but its sensor is not a thermoresistance.")
            .arg(other + 1);
    const QString there =
        QCoreApplication::translate("", "Sensor of this channel must be set to thermoresistance for compensation.");
    // Both first remarks were cleared above; the explanations go to the second remark of each
    // channel.
    show_remark(comped, 1, &here);
    show_remark(other, 1, &there);
    compensationError = true;
    return comped;
}
