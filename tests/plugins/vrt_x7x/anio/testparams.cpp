// A parameter table with the rows the family code addresses, at the
// series' own addresses (X7X_SERIES 670 or 271).
#include "kparamdescr.h"
#include "vrt_x7x_fixtures.h"

#if X7X_SERIES == 670
#define AT(a670, a271) uint16_t(a670)
#else
#define AT(a670, a271) uint16_t(a271)
#endif

const KParamDescr params[] = {
    X7X_ROW2(ptUInt, AT(2044, 300), 1, 1, "Sensor id", 1),
    X7X_ROW2(ptUByte, AT(2032, 304), 1, 1, "Sensor R", 1),
    X7X_ROW2(ptInt, AT(2052, 308), 150, 150, "Temperature max", 1),
    X7X_ROW2(ptInt, AT(2048, 312), -50, -50, "Temperature min", 1),
    X7X_ROW2(ptUByte, AT(2010, 316), 1, 1, "Input connection", 1),
#if X7X_SERIES == 670
    {ptUByte, 2000, 1, QString("Common"), "Undepended channels", 0, 0, 1},
#endif
};
const int paramsQnty = int(sizeof params / sizeof params[0]);
