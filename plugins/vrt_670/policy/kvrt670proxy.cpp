/*
 * Validates each page change, reads the channel forms for the diagram, and redraws the data-path
 * picture. A change goes to uiEvent, which runs the family's rules and, only when the channel
 * count has a diagram template, asks for a redraw. redraw loads a fresh template and calls the
 * variant's compose, which forms the diagram parts in order and shows the picture last. The
 * accessors give the diagram what the page shows, with fallbacks for a missing form, channel or
 * device.
 */
#include "kvrt670proxy.h"

#include "kvrtx7x_form.h"
#include "kvrtx7xdevice.h"

KVRT670Proxy::KVRT670Proxy(bool trOnly, bool suppressSplitWarning)
    : KVRTx7xProxy(trOnly, suppressSplitWarning), diagram(this)
{
}

KVRT670Proxy::~KVRT670Proxy() = default;

bool KVRT670Proxy::uiEvent(int channel)
{
    // With no template for this channel count the family's rules still run, but no redraw is asked
    // for and the call reports false.
    if (!KVRTx7xProxy::uiEvent(channel) || !KVRT670Diagram::hasTemplate(channels()))
        return false;
    requestRedraw();
    return true;
}

void KVRT670Proxy::redraw()
{
    // A template that fails to load composes nothing, so the variant's compose steps always start
    // from a freshly loaded copy.
    if (diagram.loadTemplate(channels()))
        compose();
}

int KVRT670Proxy::splittingHandler()
{
    // The family's rule runs first; its result is returned unchanged whatever the stricter rule
    // below decides.
    const int split = KVRTx7xProxy::splittingHandler();
    const int count = channels();
    bool outputOff = false;
    for (int c = 0; c < count; ++c)
        if (Ui_KVRTx7x* f = form(c))
            if (f->out_combo->currentIndex() == 0)
                outputOff = true;
    // Example: on a one-input, two-output model with channel 1's output at index 0 ("off"), both
    // splitting combos are set to 0 and disabled; only when every output is on does the family's
    // split channel get splitting back.
    if (outputOff) {
        for (int c = 0; c < count; ++c) {
            if (Ui_KVRTx7x* f = form(c)) {
                // May run the device's change handlers and a nested uiEvent.
                ruleSets(f->splitting_combo, 0);
                f->splitting_combo->setEnabled(false);
            }
        }
    } else if (split >= 0) {
        enableSplitting(uint8_t(split), true);
    }
    return split;
}

int KVRT670Proxy::formPictDataBegin() const { return diagram.formPictDataBegin(); }
QString KVRT670Proxy::getSensorCmd(int channel) const { return diagram.getSensorCmd(channel); }
QString KVRT670Proxy::getOutputCmd(int channel, QString& text) const { return diagram.getOutputCmd(channel, text); }
QString KVRT670Proxy::getOutputConnCmd(int channel) const { return diagram.getOutputConnCmd(channel); }
int KVRT670Proxy::formInputAndDSPPictData(int channel) { return diagram.formInputAndDSPPictData(channel); }
int KVRT670Proxy::formOutputPictData(int channel) { return diagram.formOutputPictData(channel); }
int KVRT670Proxy::formOutputConnPictData() { return diagram.formOutputConnPictData(); }
int KVRT670Proxy::formCompPictData(int channel) { return diagram.formCompPictData(channel); }
void KVRT670Proxy::setOutputText(int channel, const QString& text) { diagram.setOutputText(channel, text); }

void KVRT670Proxy::displayPicture()
{
#ifdef TESSALINE_DIAGRAMS
    Ui_KVRTx7x* first = form(0);
    // A one-channel model shows the picture on the first page only.
    Ui_KVRTx7x* second = channels() >= 2 ? form(1) : nullptr;
    diagram.display(first ? first->pic_dsp_label : nullptr, second ? second->pic_dsp_label : nullptr, english);
#endif
}

int KVRT670Proxy::diagramChannels() const { return channels(); }

// 0 stands for no device.
int KVRT670Proxy::diagramDevId() const { return device ? int(device->id) : 0; }

int KVRT670Proxy::inputMode(int channel) const
{
    Ui_KVRTx7x* f = form(channel);
    // -1 tells the diagram the channel has no form.
    return f ? f->inputCombo->currentIndex() : -1;
}

int KVRT670Proxy::sensorKind(int channel) const
{
    // A channel outside the model's count reads as sensor kind 0.
    return channel >= 0 && channel < channels() ? getSensorType(uint8_t(channel)) : 0;
}

int KVRT670Proxy::rConn(int channel) const
{
    // 3 is the fallback when there is no device or the channel is out of range.
    return device && channel >= 0 && channel < channels() ? int(device->getRConn(uint8_t(channel))) : 3;
}

int KVRT670Proxy::outputMode(int channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? f->out_combo->currentIndex() : -1;
}

QString KVRT670Proxy::outputText(int channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? f->out_combo->currentText() : QString();
}

int KVRT670Proxy::splitting(int channel) const
{
    Ui_KVRTx7x* f = form(channel);
    return f ? f->splitting_combo->currentIndex() : -1;
}

bool KVRT670_10x::uiEvent(int channel)
{
    // The hold makes the redraw asked for inside draw once, after the hold ends.
    const RedrawHold hold(this);
    return KVRT670Proxy::uiEvent(channel);
}

void KVRT670_10x::compose()
{
    formInputAndDSPPictData(0);
    displayPicture();
}

bool KVRT670_11x::uiEvent(int channel)
{
    const RedrawHold hold(this);
    return KVRT670Proxy::uiEvent(channel);
}

void KVRT670_11x::compose()
{
    formInputAndDSPPictData(0);
    formOutputPictData(0);
    formOutputConnPictData();
    displayPicture();
}

bool KVRT670_12x::uiEvent(int channel)
{
    const RedrawHold hold(this);
    if (!KVRT670Proxy::uiEvent(channel))
        return false;
    // The splitting rule runs only after the family's rules accept the change.
    splittingHandler();
    return true;
}

void KVRT670_12x::compose()
{
    formInputAndDSPPictData(0);
    formOutputPictData(0);
    formOutputPictData(1);
    formOutputConnPictData();
    displayPicture();
}

bool KVRT670_20x::uiEvent(int channel)
{
    const RedrawHold hold(this);
    if (!KVRT670Proxy::uiEvent(channel))
        return false;
    // Kept for compose, which draws the compensation part for this channel.
    compensated = compensationHandler();
    return true;
}

void KVRT670_20x::compose()
{
    // The compensation part comes first and is passed the stored value even when it is -1.
    formCompPictData(compensated);
    formInputAndDSPPictData(0);
    formInputAndDSPPictData(1);
    displayPicture();
}

bool KVRT670_22x::uiEvent(int channel)
{
    const RedrawHold hold(this);
    if (!KVRT670Proxy::uiEvent(channel))
        return false;
    // Splitting is settled before compensation, so the compensation rule sees the final splitting
    // combos.
    splittingHandler();
    compensated = compensationHandler();
    return true;
}

void KVRT670_22x::compose()
{
    formCompPictData(compensated);
    formInputAndDSPPictData(0);
    formOutputPictData(0);
    formInputAndDSPPictData(1);
    formOutputPictData(1);
    formOutputConnPictData();
    displayPicture();
}
