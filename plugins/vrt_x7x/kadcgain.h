#pragma once

#include "kdevdescr.h"

class KSensor;

// Results of the ADC gain choice.
enum EGainResult {
    GainStored = 0,       // code chosen (or nothing to store on a channel without input)
    GainNoRange = 1,      // the channel has no usable input range
    GainNoConnection = 2, // a resistance input without a connection
    GainAboveRange = 3,   // the input's top is above the widest range
    GainEncodeFailed = 4, // the code could not be encoded
    GainBadKind = 5,      // the sensor kind is not 1 to 4
};

// The narrowest ADC range that holds the channel's input range, as the
// device's gain code; *code is -1 when nothing is to be stored.
EGainResult chooseGainCode(const KDevDescr& descr, const KSensor& sensor, float inLow, float inHigh,
                           EResistanceConn conn, bool isInput, int* code);
