/*
 * Picks the narrowest ADC range whose top still holds the channel's input and returns it as the
 * device's gain code. Ranges are searched from the narrowest index down to 0, the widest, and the
 * first fit wins.
 */
#include "kadcgain.h"

#include "ksensor.h"
#include "kx7xtables.h"

#include <cmath>

EGainResult chooseGainCode(const KDevDescr& descr, const KSensor& sensor, float inLow, float inHigh,
                           EResistanceConn conn, bool isInput, int* code)
{
    *code = -1;
    int r = -1;
    switch (sensor.data.kind) {
    case scThermocouple: {
        // Only the top of a thermocouple input is checked, after conversion to its electrical
        // value.
        const float v = sensor.elAtPhys(inHigh);
        // Example: if ranges 4 and 3 fall below v but range 2 reaches it, r becomes 2 and the loop
        // stops.
        for (int range = 4; range >= 0 && r < 0; --range)
            if (float(u_levels[range]) >= v)
                r = range;
        if (r < 0)
            return GainAboveRange;
        *code = r + descr.gainOffset;
        break;
    }
    case scVoltage: {
        // Both ends are compared by magnitude, so a negative low end must also fit the range.
        for (int range = 4; range >= 0 && r < 0; --range)
            if (float(u_levels[range]) >= std::fabs(inHigh) && float(u_levels[range]) >= std::fabs(inLow))
                r = range;
        if (r < 0)
            return GainAboveRange;
        *code = r + descr.gainOffset;
        break;
    }
    case scThermoresistance:
    case scResistance: {
        // Without a connection this is an error only for an input channel; otherwise *code stays
        // -1 and nothing is stored.
        if (conn == rcNone)
            return isInput ? GainNoConnection : GainStored;
        const float v = sensor.elAtPhys(inHigh);
        for (int range = 3; range >= 0 && r < 0; --range)
            if (float(descr.getRLevel(conn, uint8_t(range))) >= v)
                r = range;
        if (r < 0)
            return GainAboveRange;
        *code = r;
        return GainStored;
    }
    default:
        return GainBadKind;
    }
    // A code above 127 is rejected and reset to -1.
    if (*code > 127) {
        *code = -1;
        return GainAboveRange;
    }
    return GainStored;
}
