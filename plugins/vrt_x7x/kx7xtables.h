#pragma once

#include "kdevdescr.h"
#include "kdevtypes.h"

#include <cstdint>

// One model of an analog series, as the series plug-in lists it.
struct devattr_t
{
    const char* name;   // UTF-8, with the Cyrillic family word
    const char* suffix; // the name from the first hyphen on
    uint8_t inputs;     // measuring inputs, 1 or 2
    uint8_t outputs;    // analog outputs, 0 to 2
    uint8_t isolated;   // 1: galvanically isolated RS-485
    EVRTDevId id;
};

// ADC range tops of the series, defined by each series plug-in. r_levels has
// one row per entry of the description's resistanceConns (Ohm, range 0 the
// widest, range 3 with top 0); u_levels the millivolt ranges 0 (widest) to 4.
extern const uint16_t r_levels[3][4];
extern const uint16_t u_levels[5];
