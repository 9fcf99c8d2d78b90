// The VRT-820's parameter table and the rules tables of its ports.
#include "kvrt820tables.h"

#include "kparamdescr.h"

// Every row a whole byte. The defaults of the commutation, coding and UART
// rows are positions in the page's full lists, not stored codes; those of
// the directions are never used, the directions follow the commutations.
const KParamDescr params[] = {
    {ptUByte, 10, 2, "Fiber TX", "Commutation", 0, 0, 1},
    {ptUByte, 11, 1, "Fiber RX", "Commutation", 0, 0, 1},
    {ptUByte, 14, 2, "Fiber TX", "Line coding", 0, 0, 1},
    {ptUByte, 15, 2, "Fiber RX", "Line coding", 0, 0, 1},
    {ptUByte, 16, 2, "Port 1", "Direction", 0, 0, 1},
    {ptUByte, 17, 1, "Port 2", "Direction", 0, 0, 1},
    {ptUByte, 18, 0, "Common", "Safe state enable", 0, 0, 1},
    {ptUByte, 20, 0, "Port 1", "Safe state", 0, 0, 1},
    {ptUByte, 21, 0, "Port 2", "Safe state", 0, 0, 1},
    {ptUByte, 33, 0, "UART", "UART proto", 0, 0, 1},
    {ptUByte, 34, 6, "UART", "UART baudrate", 0, 0, 1},
    {ptUByte, 36, 0, "UART", "UART stop bits", 0, 0, 1},
    {ptUByte, 37, 0, "UART", "UART parity", 0, 0, 1},
};

const int paramsQnty = int(sizeof(params) / sizeof(params[0]));
static_assert(sizeof(params) / sizeof(params[0]) == vrt820ParamsQnty, "one row per setting");

const uint8_t port_directions[commQnty][commQnty][2] = {
    // transmitter Off
    {{dirOff, dirOff}, {dirOutputs, dirOff}, {dirOff, dirOutputs}, {dirOutputs, dirOutputs}, {dirOff, dirOff}},
    // transmitter Port 1
    {{dirInputs, dirOff}, {dirOff, dirOff}, {dirInputs, dirOutputs}, {dirOff, dirOff}, {dirInputs, dirOff}},
    // transmitter Port 2
    {{dirOff, dirInputs}, {dirOutputs, dirInputs}, {dirOff, dirOff}, {dirOff, dirOff}, {dirOff, dirInputs}},
    // transmitter Two ports
    {{dirInputs, dirInputs}, {dirOff, dirOff}, {dirOff, dirOff}, {dirOff, dirOff}, {dirOff, dirOff}},
    // transmitter UART
    {{dirOff, dirOff}, {dirOutputs, dirOff}, {dirOff, dirOutputs}, {dirOff, dirOff}, {dirOff, dirOff}},
};

const int vrt820Variants[vrt820ModelQnty][3] = {
    {galvNone, galvNone, opticsBoth},       {galvNone, galvInputs, opticsBoth},  {galvOutputs, galvNone, opticsBoth},
    {galvOutputs, galvOutputs, opticsRx}, {galvOutputs, galvInputs, opticsBoth}, {galvInputs, galvInputs, opticsTx},
};
