#pragma once

#include "kdevdescr.h"
#include "ksensordata.h"

// Sensor records and device descriptions for the analog family tests. The
// thermoresistance and thermocouple records follow the public standards'
// formulas at the standards' resolution; the rest are plain rising curves
// that only carry an id, a name and a kind.
// One setting of both channels in a test table: channel 1 at addr, channel
// 2 right after it.
#define X7X_ROW2(type, addr, def1, def2, name, factor)                                                        \
    KParamDescr(type, addr, def1, 1, name, 0, 0, factor),                                                     \
        KParamDescr(type, uint16_t(addr == noAddress ? noAddress : addr + (type & 0xFF)), def2, 2, name, 0, 0, \
                    factor)

namespace x7xtest {

// The record of a characteristic id (1 to 20), built on first use.
const ksensor_data& record(ESensorId id);

// A record that needs more segments than any device offers: a saw tooth
// around a straight line, 0..1000 units.
const ksensor_data& sawRecord();

// The two series' descriptions, each its plug-in's own.
extern const KDevDescr& vrt670Descr;
extern const KDevDescr& vrt271Descr;

// The description whose ADC tables this test program links (670 or 271).
int linkedSeries();
const KDevDescr& linkedDescr();

} // namespace x7xtest
