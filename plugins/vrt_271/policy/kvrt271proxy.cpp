/*
 * Model policies that choose a resource path for each diagram layer (two inputs, the DSP block and
 * two outputs) from the static tables below, record it per layer and, in the edition with
 * diagrams, load it into the channel forms. Each model's uiEvent runs the base policy's uiEvent
 * first and stops if it refuses, then derives table indices from the device's sensor type,
 * connection, splitting, compensation and output direction. Indices go through at(), so an index a
 * table lacks yields an empty path, which the display methods ignore, leaving that layer as it
 * was.
 */
#include "kvrt271proxy.h"

#include "kvrt271device.h"
#include "kvrt271pictures.h"
#include "kvrtx7x_form.h"
#include "kvrtx7xdevice.h"

#include <QComboBox>

// The name is pasted next to the prefix as a string literal, so only a literal can be passed.
#define MODE(name) QStringLiteral(":/vrt271/modes/" name)

// Indices 0..2 serve thermoresistances and 3..5 "R lin", each offset by the connection from
// getRConn.
const QString KVRT271Proxy::inR1c[6] = {MODE("101-r2t"), MODE("101-r3t"), MODE("101-r4t"),
                                        MODE("101-r2"),  MODE("101-r3"),  MODE("101-r4")};
const QString KVRT271Proxy::inTC1c[1] = {MODE("101-tc")};
const QString KVRT271Proxy::inBat1c[1] = {MODE("101-b")};
const QString KVRT271Proxy::commDirect1c[1] = {MODE("101-direct")};
const QString KVRT271Proxy::out1c[2] = {MODE("101-out"), MODE("101-outr")};
// Indexed as channel * 6 + kind + connection, with kind 0 for a thermoresistance and 3 for "R
// lin"; channel 1, "R lin", connection 2 gives 6 + 3 + 2 = 11.
const QString KVRT271Proxy::inR2c[12] = {MODE("201-r2t1"), MODE("201-r3t1"), MODE("201-r4t1"), MODE("201-r21"),
                                         MODE("201-r31"),  MODE("201-r41"),  MODE("201-r2t2"), MODE("201-r3t2"),
                                         MODE("201-r4t2"), MODE("201-r22"),  MODE("201-r32"),  MODE("201-r42")};
const QString KVRT271Proxy::inTC2c[2] = {MODE("201-tc1"), MODE("201-tc2")};
const QString KVRT271Proxy::inBat2c[2] = {MODE("201-b1"), MODE("201-b2")};
// The idle output draws the same for both directions.
const QString KVRT271Proxy::out2c[12] = {MODE("201-outs1d"), MODE("201-outs1qd"), MODE("201-outs1i"),
                                         MODE("201-outs1r"), MODE("201-outs1qr"), MODE("201-outs1i"),
                                         MODE("201-outs2d"), MODE("201-outs2qd"), MODE("201-outs2i"),
                                         MODE("201-outs2r"), MODE("201-outs2qr"), MODE("201-outs2i")};
// Indexed by splittingHandler() + 1, so -1 picks the first entry, 0 the second and 1 the third.
const QString KVRT271Proxy::comm2c[3] = {MODE("201-direct"), MODE("201-split1"), MODE("201-split2")};
// Indexed as compensated channel * 3 + the other channel's output action: channel 1 compensated
// with action 2 on channel 0 gives entry 5.
const QString KVRT271Proxy::comm2c_comp[6] = {MODE("201-comp1-direct2"), MODE("201-comp1-binary2"),
                                              MODE("201-comp1-idle2"),   MODE("201-comp2-direct1"),
                                              MODE("201-comp2-binary1"), MODE("201-comp2-idle1")};
// Indexed as compensated channel * 2, plus one when the splitting channel differs from it:
// compensation 0 with splitting 1 gives entry 1.
const QString KVRT271Proxy::comm2c_comp_split[4] = {MODE("201-comp1-split1"), MODE("201-comp1-split2e"),
                                                    MODE("201-comp2-split2"), MODE("201-comp2-split1e")};

#undef MODE

#ifdef TESSALINE_DIAGRAMS
// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initVrt271Modes()
{
    // A function-local static runs its initializer once, so repeated calls register the resource
    // once.
    static const bool done = [] {
        Q_INIT_RESOURCE(vrt_271_modes);
        return true;
    }();
    (void)done;
}
#endif

KVRT271Proxy::KVRT271Proxy(bool trOnly, bool suppressSplitWarning) : KVRTx7xProxy(trOnly, suppressSplitWarning)
{
    // The device's forms load the selection layers while it is built, right
    // after its policy is made.
    initVrt271Pictures();
#ifdef TESSALINE_DIAGRAMS
    initVrt271Modes();
#endif
}

int KVRT271Proxy::sensor_X01_index(uint8_t channel) const
{
    switch (getSensorType(channel)) {
    case scThermocouple:
        return 1;
    case scVoltage:
        return 2;
    case scResistance:
        return 3;
    // Thermoresistances land here too, and the models' default branches draw them as such.
    default:
        return 0;
    }
}

// Out-of-range layers, LayerCount included, give an empty path instead of reading past the array.
QString KVRT271Proxy::loaded(Layer layer) const
{
    return layer >= 0 && layer < LayerCount ? last[layer] : QString();
}

// No bounds check: the callers pass only named layers below LayerCount.
void KVRT271Proxy::record(Layer layer, const QString& path)
{
    last[layer] = path;
}

// A channel the model lacks or an empty path is ignored before anything is recorded; channel 0
// maps to the first input layer and every other channel to the second.
void KVRT271Proxy::display_inp_picture(uint8_t channel, const QString& path)
{
    if (channel >= channels() || path.isEmpty())
        return;
    record(channel == 0 ? InputLayer1 : InputLayer2, path);
#ifdef TESSALINE_DIAGRAMS
    // Two forms on a two-channel model, one otherwise; a form that is not there yet is skipped.
    for (int f = 0; f < (channels() >= 2 ? 2 : 1); ++f)
        if (Ui_KVRTx7x* face = form(f))
            (channel == 0 ? face->pic_input1_label : face->pic_input2_label)->load(path, english);
#endif
}

// Needs at least one channel; the single DSP layer is shared by both channels.
void KVRT271Proxy::display_comm_picture(const QString& path)
{
    if (channels() < 1 || path.isEmpty())
        return;
    record(DspLayer, path);
#ifdef TESSALINE_DIAGRAMS
    for (int f = 0; f < (channels() >= 2 ? 2 : 1); ++f)
        if (Ui_KVRTx7x* face = form(f))
            face->pic_dsp_label->load(path, english);
#endif
}

void KVRT271Proxy::display_out_picture(uint8_t channel, const QString& path)
{
    if (channel >= channels() || path.isEmpty())
        return;
    record(channel == 0 ? OutputLayer1 : OutputLayer2, path);
#ifdef TESSALINE_DIAGRAMS
    for (int f = 0; f < (channels() >= 2 ? 2 : 1); ++f)
        if (Ui_KVRTx7x* face = form(f))
            (channel == 0 ? face->pic_outs1_label : face->pic_outs2_label)->load(path, english);
#endif
}

// Example: "R lin" on connection 1 picks inR1c[4]; a thermoresistance on the same connection picks
// inR1c[1].
bool KVRT271_101::uiEvent(int channel)
{
    if (!KVRT271Proxy::uiEvent(channel))
        return false;
    const int conn = int(device->getRConn(0));
    switch (sensor_X01_index(0)) {
    case 3:
        display_inp_picture(0, at(inR1c, 3 + conn));
        break;
    case 2:
        display_inp_picture(0, inBat1c[0]);
        break;
    case 1:
        display_inp_picture(0, inTC1c[0]);
        break;
    default:
        display_inp_picture(0, at(inR1c, conn));
        break;
    }
    display_comm_picture(commDirect1c[0]);
    // The output picture follows the direction: 0 picks the first entry, 1 the second, anything
    // else loads nothing.
    display_out_picture(0, at(out1c, out_dir(0)));
    return true;
}

bool KVRT271_111::uiEvent(int channel)
{
    if (!KVRT271Proxy::uiEvent(channel))
        return false;
    // Resistance sensors take the "R lin" half of the table, every other type the thermoresistance
    // half.
    const int kind = getSensorType(uint8_t(channel)) == scResistance ? 3 : 0;
    display_inp_picture(0, at(inR1c, kind + int(device->getRConn(0))));
    display_comm_picture(commDirect1c[0]);
    display_out_picture(0, at(out1c, out_dir(0)));
    return true;
}

bool KVRT271_211::uiEvent(int channel)
{
    if (!KVRT271Proxy::uiEvent(channel))
        return false;
    for (uint8_t c = 0; c < 2; ++c) {
        const int kind = getSensorType(c) == scResistance ? 3 : 0;
        display_inp_picture(c, at(inR2c, c * 6 + kind + int(device->getRConn(c))));
    }
    display_comm_picture(at(comm2c, splittingHandler() + 1));
    // No thermocouple here, so no compensation and no output actions.
    display_out_picture(0, at(out2c, out_dir(0) * 3));
    display_out_picture(1, at(out2c, 6 + out_dir(1) * 3));
    return true;
}

// The combos are updated before the splitting and compensation are read, since changing a combo
// can change them.
bool KVRT271_201::uiEvent(int channel)
{
    if (!KVRT271Proxy::uiEvent(channel))
        return false;
    updateCompAndOutputActionCombo();
    const int split = splittingHandler();
    const int comped = compensationHandler();
    // The output action belongs to the channel that measures the other
    // channel's cold junction.
    if (KVRT271Device* dev = dynamic_cast<KVRT271Device*>(device)) {
        // Compensation 0 shows channel 1's combo, compensation 1 shows channel 0's, and any other
        // value hides both.
        dev->showOutputActionCombo(1, comped == 0);
        dev->showOutputActionCombo(0, comped == 1);
    }
    displayInput(0);
    displayInput(1);
    // Example: channel 1 with direction 1 and output action 2 gives 6 + 3 + 2 = 11.
    display_out_picture(0, at(out2c, out_dir(0) * 3 + output_actions(0)));
    display_out_picture(1, at(out2c, 6 + out_dir(1) * 3 + output_actions(1)));
    // No compensation: the DSP picture follows splitting only; compensation without splitting: it
    // follows the other channel's output action; both: the split table.
    if (comped < 0)
        display_comm_picture(at(comm2c, split + 1));
    else if (split < 0)
        display_comm_picture(at(comm2c_comp, comped * 3 + output_actions(uint8_t(1 - comped))));
    else
        display_comm_picture(at(comm2c_comp_split, comped * 2 + (split != comped ? 1 : 0)));
    return true;
}

// First passes 0 to ruleSets for the compensation combo of each channel whose sensor is not a
// thermocouple.
void KVRT271_201::updateCompAndOutputActionCombo()
{
    for (uint8_t c = 0; c < 2; ++c)
        if (sensor_X01_index(c) != 1)
            if (Ui_KVRTx7x* f = form(c))
                ruleSets(f->tc_comp_combo, 0);
    // Each combo change may run the device's handlers and a nested uiEvent;
    // the state is read again after every step.
    for (uint8_t c : {uint8_t(1), uint8_t(0)}) {
        const uint8_t other = uint8_t(1 - c);
        Ui_KVRTx7x* f = form(c);
        if (!f)
            continue;
        // The output action is offered only when the other channel's compensation is 2 and it is
        // not splitting; otherwise the combo goes back to 0 and is disabled.
        if (comp(other) != 2 || isSplitting(other)) {
            ruleSets(f->output_action_combo, 0);
            f->output_action_combo->setEnabled(false);
        } else {
            f->output_action_combo->setEnabled(true);
        }
    }
}

// Without a device nothing is drawn; the indices follow the same scheme as the one-channel model,
// shifted by six per channel for resistances.
void KVRT271_201::displayInput(uint8_t channel)
{
    if (!device)
        return;
    const int conn = int(device->getRConn(channel));
    switch (sensor_X01_index(channel)) {
    case 3:
        display_inp_picture(channel, at(inR2c, channel * 6 + 3 + conn));
        break;
    case 2:
        display_inp_picture(channel, at(inBat2c, channel));
        break;
    case 1:
        display_inp_picture(channel, at(inTC2c, channel));
        break;
    default:
        display_inp_picture(channel, at(inR2c, channel * 6 + conn));
        break;
    }
}
