#pragma once

// A small analog series for the page tests: its model table, parameter
// table and device description live in vrt_x7x_table.cpp, compiled into each
// test program as one of two kinds (X7X_SERIES 670 or 271).

#include "kvrtx7xdevice.h"
#include "kvrtx7xproxy.h"
#include "kx7xtables.h"

#include <QList>

namespace x7xpage {

// The series this program links: 670 (input mode, thresholds, fixed
// connection) or 271 (none of them, table ends at row 51).
int series();
bool seriesHasInputMode();
bool seriesHasThresholds();
bool seriesFixedConnection();
// Points devDescr at the series' description.
void useSeriesDescription();

extern const devattr_t models[];
extern const int modelCount;
// The row of the model whose suffix ends so ("220"), or -1.
int rowOf(const char* suffix);

// A policy that records the rules' answers, as the series' policies run them.
class TestProxy : public KVRTx7xProxy
{
public:
    TestProxy(bool trOnly, bool suppressSplitWarning, bool rules = true)
        : KVRTx7xProxy(trOnly, suppressSplitWarning), rules(rules)
    {
    }

    bool uiEvent(int channel) override
    {
        calls << channel;
        if (!KVRTx7xProxy::uiEvent(channel))
            return false;
        passed << channel;
        if (rules) {
            lastSplit = splittingHandler();
            lastComp = compensationHandler();
        }
        return true;
    }

    bool rules;
    QList<int> calls;
    QList<int> passed;
    int lastSplit = -2;
    int lastComp = -2;
};

class TestDevice : public KVRTx7xDevice
{
    Q_OBJECT
public:
    TestDevice(int row, KVRTx7xProxy* proxy, const QString* modelName, const QString* visibleName);

    bool getLinearizationData(uint8_t channel, float& inLow, float& inHigh, float& outLow, float& outHigh,
                              float& span) const override;
    bool set_fixed_config(int) override { return false; }
    EDevOperResult read_cfg_from_device(KProto*) override { return DevOperCancelled; }
    EDevOperResult compare_to_device(KProto*) override { return DevOperCancelled; }
    void leave(bool) override {}
    EDevOperResult update_fw(KProto*, QByteArray*) override { return DevOperCancelled; }

    // Reach the family's protected parts.
    using KVRTx7xDevice::faces;
    using KVRTx7xDevice::otherChannelIndex;
    using KVRTx7xDevice::previousTab;
    using KVRTx7xDevice::proxy;
    using KAnIODevice::channelSensor;
    using KAnIODevice::tools;
    using KCfgDevice::root;
    Ui::KVRTx7x* form(int channel) const { return faces.at(channel); }
};

// A device of model row `row` with a recording policy (the thermoresistance-
// only flag from the model name's middle digit, as the series do).
TestDevice* makeDevice(int row, bool rules = true, bool suppressSplitWarning = false);

} // namespace x7xpage
