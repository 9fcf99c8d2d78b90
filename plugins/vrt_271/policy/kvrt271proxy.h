#pragma once

#include "kvrtx7xproxy.h"

#include <QString>
#include <cstddef>
#include <cstdint>

// The VRT-271 model policies: the family's rules, and the data-path diagram
// of every channel form stacked from prepared layers (input, DSP, output),
// each chosen from a table of resource paths. The edition without diagrams
// chooses the same layers and records them, but loads nothing.
class KVRT271Proxy : public KVRTx7xProxy
{
public:
    KVRT271Proxy(bool trOnly, bool suppressSplitWarning);

    // The picture family of a channel's sensor: 1 thermocouple, 2 voltage,
    // 3 "R lin", 0 anything else (a thermoresistance or a missing channel).
    int sensor_X01_index(uint8_t channel) const;

    // Load a layer into the first form and, on a two-channel model, into the
    // second, so both tabs show the whole device.
    void display_inp_picture(uint8_t channel, const QString& path);
    void display_comm_picture(const QString& path);
    void display_out_picture(uint8_t channel, const QString& path);

    enum Layer { InputLayer1, InputLayer2, DspLayer, OutputLayer1, OutputLayer2, LayerCount };
    // The resource a layer last loaded (recorded in both editions); empty
    // until it loads one.
    QString loaded(Layer layer) const;

    static const QString inR1c[6];
    static const QString inTC1c[1];
    static const QString inBat1c[1];
    static const QString commDirect1c[1];
    static const QString out1c[2];
    static const QString inR2c[12];
    static const QString inTC2c[2];
    static const QString inBat2c[2];
    static const QString out2c[12];
    static const QString comm2c[3];
    static const QString comm2c_comp[6];
    static const QString comm2c_comp_split[4];

protected:
    // A table entry, or an empty path (nothing is loaded) for an index the
    // table does not have.
    template <std::size_t N>
    static QString at(const QString (&table)[N], int index)
    {
        return index >= 0 && std::size_t(index) < N ? table[index] : QString();
    }

private:
    void record(Layer layer, const QString& path);

    QString last[LayerCount];
};

// One channel, every sensor.
class KVRT271_101 : public KVRT271Proxy
{
public:
    using KVRT271Proxy::KVRT271Proxy;
    bool uiEvent(int channel) override;
};

// One channel, thermoresistances and "R lin" only.
class KVRT271_111 : public KVRT271Proxy
{
public:
    using KVRT271Proxy::KVRT271Proxy;
    bool uiEvent(int channel) override;
};

// Two channels, every sensor: a thermocouple may be compensated by the other
// channel, whose output then may act as a discrete output or stay idle.
class KVRT271_201 : public KVRT271Proxy
{
public:
    using KVRT271Proxy::KVRT271Proxy;
    bool uiEvent(int channel) override;
    void updateCompAndOutputActionCombo();
    void displayInput(uint8_t channel);
};

// Two channels, thermoresistances and "R lin" only.
class KVRT271_211 : public KVRT271Proxy
{
public:
    using KVRT271Proxy::KVRT271Proxy;
    bool uiEvent(int channel) override;
};
