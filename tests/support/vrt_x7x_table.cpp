// The analog family's test series, compiled into a test program as one of
// two kinds (X7X_SERIES): 670, with input mode, thresholds and a fixed
// connection, its table ending at row 59; or 271, with none of them and a
// choosable connection, its table ending at row 51. The rows the two share
// stand at the same offsets from the series' first address.
#include "vrt_x7x_page.h"

#include "kparamdescr.h"
#include "vrt_x7x_fixtures.h"

namespace x7xpage {

int series() { return X7X_SERIES; }
bool seriesHasInputMode() { return X7X_SERIES == 670; }
bool seriesHasThresholds() { return X7X_SERIES == 670; }
bool seriesFixedConnection() { return X7X_SERIES == 670; }
void useSeriesDescription() { devDescr = X7X_SERIES == 670 ? &x7xtest::vrt670Descr : &x7xtest::vrt271Descr; }

#if X7X_SERIES == 670
const devattr_t models[] = {
    {"ВРТ-670-220", "-670-220", 2, 2, 0, EVRTDevId(80)},
    {"ВРТ-670-110", "-670-110", 1, 1, 0, EVRTDevId(86)},
    {"ВРТ-670-200", "-670-200", 2, 0, 0, EVRTDevId(82)},
    {"ВРТ-670-100", "-670-100", 1, 0, 0, EVRTDevId(88)},
    {"ВРТ-670-120", "-670-120", 1, 2, 0, EVRTDevId(84)},
};
#elif X7X_SERIES == 271
const devattr_t models[] = {
    {"ВРТ-271-101", "-271-101", 1, 1, 0, EVRTDevId(50)},
    {"ВРТ-271-111", "-271-111", 1, 1, 0, EVRTDevId(52)},
    {"ВРТ-271-201", "-271-201", 2, 2, 0, EVRTDevId(51)},
    {"ВРТ-271-211", "-271-211", 2, 2, 0, EVRTDevId(53)},
};
#else
#error "X7X_SERIES must be 670 or 271"
#endif
const int modelCount = int(sizeof models / sizeof models[0]);

} // namespace x7xpage

#if X7X_SERIES == 670
#define AT(offset) uint16_t(2000 + (offset))
#define PICK(v670, v271) v670
#else
#define AT(offset) uint16_t(300 + (offset))
#define PICK(v670, v271) v271
#endif

// Channel 1 a Pt100 from 0 to 150 degC (on three wires where the connection
// is choosable); channel 2 a type K thermocouple (670) or "R lin" (271).
const KParamDescr params[] = {
    X7X_ROW2(ptUByte, AT(0), 1, PICK(12, 20), "Sensor id", 1),
    X7X_ROW2(ptUByte, AT(2), 1, 1, "Sensor R", 1),
    X7X_ROW2(ptInt, AT(4), 150, PICK(1000, 200), "Temperature max", 1),
    X7X_ROW2(ptInt, AT(8), 0, 0, "Temperature min", 1),
    X7X_ROW2(ptUByte, AT(12), PICK(0, 1), PICK(0, 2), "Input connection", 1),
    X7X_ROW2(ptUByte, AT(14), 0, 0, "Cold junction comp", 1),
    X7X_ROW2(ptInt, AT(16), 250, 200, "Cold junction temp", 10),
    X7X_ROW2(ptUByte, AT(20), PICK(1, 0), 1, "Wire comp", 1),
    X7X_ROW2(ptFloat, AT(22), 0, 0, "Wire R", 1),
    X7X_ROW2(ptUByte, noAddress, 5, 5, "Ref point count", 1),
    X7X_ROW2(ptUByte, noAddress, 1, 1, "Ref table offset", 10),
    X7X_ROW2(ptUByte, AT(30), 3, 4, "Poll frequency", 1),
    X7X_ROW2(ptUByte, AT(32), 0, 1, "Glitch detection", 1),
    X7X_ROW2(ptUByte, AT(34), 3, 4, "Glitch size", 1),
    X7X_ROW2(ptUByte, AT(36), 1, 2, "Filter algorithm", 1),
    X7X_ROW2(ptUByte, AT(38), 5, 6, "Filter window", 1),
    X7X_ROW2(ptFloat, AT(40), 0.467f, 0.5f, "Filter alpha", 1),
    X7X_ROW2(ptFloat, AT(48), 0.0146f, 0.25f, "Filter beta", 1),
    X7X_ROW2(ptFloat, AT(56), 100, 140, "Voltage max", 1),
    X7X_ROW2(ptFloat, AT(64), -100, -140, "Voltage min", 1),
    X7X_ROW2(ptFloat, AT(72), 200, PICK(235, 230), "Resistance max", 1),
    X7X_ROW2(ptFloat, AT(80), 10, PICK(5, 20), "Resistance min", 1),
    X7X_ROW2(ptUByte, AT(88), 0, 0, "Splitting", 1),
#if X7X_SERIES == 670
    X7X_ROW2(ptUByte, noAddress, 0, 0, "", 1),
    X7X_ROW2(ptUByte, AT(90), 1, 2, "Output mode", 1),
    X7X_ROW2(ptUByte, AT(92), 1, 1, "Input mode", 1),
    X7X_ROW2(ptUByte, AT(94), 0, 3, "Threshold mode", 1),
    X7X_ROW2(ptUByte, AT(96), 2, 7, "Threshold delay", 1),
    X7X_ROW2(ptInt, AT(98), 20, 100, "Low threshold value", 1),
    X7X_ROW2(ptInt, AT(102), 120, 900, "High threshold value", 1),
#else
    X7X_ROW2(ptUByte, AT(90), 0, 1, "Output action", 1),
    X7X_ROW2(ptUByte, AT(92), 1, 0, "Output direction", 1),
    X7X_ROW2(ptUByte, noAddress, 1, 1, "", 1),
#endif
};
const int paramsQnty = sizeof(params) / sizeof(params[0]);
static_assert(sizeof(params) / sizeof(params[0]) == (X7X_SERIES == 670 ? 60 : 52), "the family's row layouts");
