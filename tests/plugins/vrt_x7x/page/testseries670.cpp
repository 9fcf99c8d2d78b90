// The page tests' series with input mode, thresholds and a fixed connection.
#include "testseries.h"

#include "kparamdescr.h"
#include "x7xfixtures.h"

namespace x7xpage {

int series() { return 670; }
// Every feature flag here is true, where the 271 file returns false for each one.
bool seriesHasInputMode() { return true; }
bool seriesHasThresholds() { return true; }
bool seriesFixedConnection() { return true; }
// Points the shared devDescr at the 670 fixture description.
void useSeriesDescription() { devDescr = &x7xtest::vrt670Descr; }

// Five models with even ids from 80 to 88; two of them have 0 in the fourth field, where every 271
// model's fourth field equals its third.
const devattr_t models[] = {
    {"ВРТ-670-220", "-670-220", 2, 2, 0, EVRTDevId(80)},
    {"ВРТ-670-110", "-670-110", 1, 1, 0, EVRTDevId(86)},
    {"ВРТ-670-200", "-670-200", 2, 0, 0, EVRTDevId(82)},
    {"ВРТ-670-100", "-670-100", 1, 0, 0, EVRTDevId(88)},
    {"ВРТ-670-120", "-670-120", 1, 2, 0, EVRTDevId(84)},
};
// Kept by hand in step with models.
const int modelCount = 5;

} // namespace x7xpage

// The same expansion as the 271 file: a row with 1 in the fourth field, then a row with 2 at addr
// plus the low byte of type, unless addr is noAddress.
#define ROW2(type, addr, def1, def2, name, offset, factor)                                                    \
    KParamDescr(type, addr, def1, 1, name, 0, offset, factor),                                                \
        KParamDescr(type, uint16_t(addr == noAddress ? noAddress : addr + (type & 0xFF)), def2, 2, name, 0,    \
                    offset, factor)

// Channel 1 a Pt100 from 0 to 150 degC, channel 2 a type K thermocouple.
const KParamDescr params[] = {
    ROW2(ptUByte, 2000, 1, 12, "Sensor id", 0, 1),
    ROW2(ptUByte, 2002, 1, 1, "Sensor R", 0, 1),
    ROW2(ptInt, 2004, 150, 1000, "Temperature max", 0, 1),
    ROW2(ptInt, 2008, 0, 0, "Temperature min", 0, 1),
    ROW2(ptUByte, 2012, 0, 0, "Input connection", 0, 1),
    ROW2(ptUByte, 2014, 0, 0, "Cold junction comp", 0, 1),
    ROW2(ptInt, 2016, 250, 200, "Cold junction temp", 0, 10),
    ROW2(ptUByte, 2020, 1, 1, "Wire comp", 0, 1),
    ROW2(ptFloat, 2022, 0, 0, "Wire R", 0, 1),
    ROW2(ptUByte, noAddress, 5, 5, "Ref point count", 0, 1),
    ROW2(ptUByte, noAddress, 1, 1, "Ref table offset", 0, 10),
    ROW2(ptUByte, 2030, 3, 4, "Poll frequency", 0, 1),
    ROW2(ptUByte, 2032, 0, 1, "Glitch detection", 0, 1),
    ROW2(ptUByte, 2034, 3, 4, "Glitch size", 0, 1),
    ROW2(ptUByte, 2036, 1, 2, "Filter algorithm", 0, 1),
    ROW2(ptUByte, 2038, 5, 6, "Filter window", 0, 1),
    ROW2(ptFloat, 2040, 0.467f, 0.5f, "Filter alpha", 0, 1),
    ROW2(ptFloat, 2048, 0.0146f, 0.25f, "Filter beta", 0, 1),
    ROW2(ptFloat, 2056, 100, 140, "Voltage max", 0, 1),
    ROW2(ptFloat, 2064, -100, -140, "Voltage min", 0, 1),
    ROW2(ptFloat, 2072, 200, 235, "Resistance max", 0, 1),
    ROW2(ptFloat, 2080, 10, 5, "Resistance min", 0, 1),
    ROW2(ptUByte, 2088, 0, 0, "Splitting", 0, 1),
    ROW2(ptUByte, noAddress, 0, 0, "", 0, 1),
    ROW2(ptUByte, 2090, 1, 2, "Output mode", 0, 1),
    ROW2(ptUByte, 2092, 1, 1, "Input mode", 0, 1),
    ROW2(ptUByte, 2094, 0, 3, "Threshold mode", 0, 1),
    ROW2(ptUByte, 2096, 2, 7, "Threshold delay", 0, 1),
    ROW2(ptInt, 2098, 20, 100, "Low threshold value", 0, 1),
    ROW2(ptInt, 2102, 120, 900, "High threshold value", 0, 1),
};
const int paramsQnty = sizeof(params) / sizeof(params[0]);
// The 30 ROW2 lines give 60 rows; this assertion stops the build if that count changes.
static_assert(sizeof(params) / sizeof(params[0]) == 60, "the family's row layout");
