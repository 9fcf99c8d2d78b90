// The page tests' series without input mode and thresholds, with a
// choosable connection; its table ends at row 51.
#include "testseries.h"

#include "kparamdescr.h"
#include "x7xfixtures.h"

namespace x7xpage {

int series() { return 271; }
bool seriesHasInputMode() { return false; }
bool seriesHasThresholds() { return false; }
// False here; this table gives its two channels different Input connection defaults, 1 and 2.
bool seriesFixedConnection() { return false; }
// Points the shared devDescr at the 271 fixture description, so code that reads devDescr
// afterwards sees this series.
void useSeriesDescription() { devDescr = &x7xtest::vrt271Descr; }

// Four models with ids 50 to 53, not in order; the third and fourth fields are both 1 or both 2.
const devattr_t models[] = {
    {"ВРТ-271-101", "-271-101", 1, 1, 0, EVRTDevId(50)},
    {"ВРТ-271-111", "-271-111", 1, 1, 0, EVRTDevId(52)},
    {"ВРТ-271-201", "-271-201", 2, 2, 0, EVRTDevId(51)},
    {"ВРТ-271-211", "-271-211", 2, 2, 0, EVRTDevId(53)},
};
// Written by hand rather than derived from models, so it has to change whenever that array does.
const int modelCount = 4;

} // namespace x7xpage

// Expands to two rows with the fourth argument 1 and then 2, taking def1 and def2 in turn; the
// second address is addr plus the low byte of type, and noAddress stays noAddress in both rows.
#define ROW2(type, addr, def1, def2, name, offset, factor)                                                    \
    KParamDescr(type, addr, def1, 1, name, 0, offset, factor),                                                \
        KParamDescr(type, uint16_t(addr == noAddress ? noAddress : addr + (type & 0xFF)), def2, 2, name, 0,    \
                    offset, factor)

// Channel 1 a Pt100 from 0 to 150 degC on three wires, channel 2 "R lin".
const KParamDescr params[] = {
    ROW2(ptUByte, 300, 1, 20, "Sensor id", 0, 1),
    ROW2(ptUByte, 302, 1, 1, "Sensor R", 0, 1),
    ROW2(ptInt, 304, 150, 200, "Temperature max", 0, 1),
    ROW2(ptInt, 308, 0, 0, "Temperature min", 0, 1),
    ROW2(ptUByte, 312, 1, 2, "Input connection", 0, 1),
    ROW2(ptUByte, 314, 0, 0, "Cold junction comp", 0, 1),
    ROW2(ptInt, 316, 250, 200, "Cold junction temp", 0, 10),
    ROW2(ptUByte, 320, 0, 1, "Wire comp", 0, 1),
    ROW2(ptFloat, 322, 0, 0, "Wire R", 0, 1),
    ROW2(ptUByte, noAddress, 5, 5, "Ref point count", 0, 1),
    ROW2(ptUByte, noAddress, 1, 1, "Ref table offset", 0, 10),
    ROW2(ptUByte, 330, 3, 4, "Poll frequency", 0, 1),
    ROW2(ptUByte, 332, 0, 1, "Glitch detection", 0, 1),
    ROW2(ptUByte, 334, 3, 4, "Glitch size", 0, 1),
    ROW2(ptUByte, 336, 1, 2, "Filter algorithm", 0, 1),
    ROW2(ptUByte, 338, 5, 6, "Filter window", 0, 1),
    ROW2(ptFloat, 340, 0.467f, 0.5f, "Filter alpha", 0, 1),
    ROW2(ptFloat, 348, 0.0146f, 0.25f, "Filter beta", 0, 1),
    ROW2(ptFloat, 356, 100, 140, "Voltage max", 0, 1),
    ROW2(ptFloat, 364, -100, -140, "Voltage min", 0, 1),
    ROW2(ptFloat, 372, 200, 230, "Resistance max", 0, 1),
    ROW2(ptFloat, 380, 10, 20, "Resistance min", 0, 1),
    ROW2(ptUByte, 388, 0, 0, "Splitting", 0, 1),
    ROW2(ptUByte, 390, 0, 1, "Output action", 0, 1),
    ROW2(ptUByte, 392, 1, 0, "Output direction", 0, 1),
    ROW2(ptUByte, noAddress, 1, 1, "", 0, 1),
};
// The 26 ROW2 lines give 52 rows; the last pair is unnamed and has no address.
const int paramsQnty = sizeof(params) / sizeof(params[0]);
// Breaks the build if a ROW2 line is added or dropped without this count being updated.
static_assert(sizeof(params) / sizeof(params[0]) == 52, "the family's row layout without thresholds");
