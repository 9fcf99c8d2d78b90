// A parameter table with the rows the family code addresses, at the
// series' own addresses (X7X_SERIES 670 or 271).
#include "kparamdescr.h"

#if X7X_SERIES == 670
// Each named row comes twice, once with 1 and once with 2 in the fourth field, each at its own
// address; only this table has a row whose fourth field is "Common".
const KParamDescr params[] = {
    {ptUInt, 2044, 1, 1, "Sensor id", 0, 0, 1},
    {ptUInt, 2046, 1, 2, "Sensor id", 0, 0, 1},
    {ptUByte, 2032, 1, 1, "Sensor R", 0, 0, 1},
    {ptUByte, 2033, 1, 2, "Sensor R", 0, 0, 1},
    {ptInt, 2052, 150, 1, "Temperature max", 0, 0, 1},
    {ptInt, 2054, 150, 2, "Temperature max", 0, 0, 1},
    {ptInt, 2048, -50, 1, "Temperature min", 0, 0, 1},
    {ptInt, 2050, -50, 2, "Temperature min", 0, 0, 1},
    {ptUByte, 2010, 1, 1, "Input connection", 0, 0, 1},
    {ptUByte, 2011, 1, 2, "Input connection", 0, 0, 1},
    {ptUByte, 2000, 1, QString("Common"), "Undepended channels", 0, 0, 1},
};
#else
// The same ten paired rows as above, at this series' addresses, with no "Common" row.
const KParamDescr params[] = {
    {ptUInt, 300, 1, 1, "Sensor id", 0, 0, 1},
    {ptUInt, 302, 1, 2, "Sensor id", 0, 0, 1},
    {ptUByte, 304, 1, 1, "Sensor R", 0, 0, 1},
    {ptUByte, 305, 1, 2, "Sensor R", 0, 0, 1},
    {ptInt, 308, 150, 1, "Temperature max", 0, 0, 1},
    {ptInt, 310, 150, 2, "Temperature max", 0, 0, 1},
    {ptInt, 312, -50, 1, "Temperature min", 0, 0, 1},
    {ptInt, 314, -50, 2, "Temperature min", 0, 0, 1},
    {ptUByte, 316, 1, 1, "Input connection", 0, 0, 1},
    {ptUByte, 317, 1, 2, "Input connection", 0, 0, 1},
};
#endif
// Counted from the array, so it is 11 when X7X_SERIES is 670 and 10 otherwise.
const int paramsQnty = int(sizeof params / sizeof params[0]);
