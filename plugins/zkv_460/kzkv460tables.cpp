#include "kzkv460tables.h"

// Stored value = (value + offset) * factor. "Slave" is the link to the PLC
// (the block is its Modbus slave), "Master" the link to the ZKV-3xx blocks.
// The stop bits rows store the index + 1; the three 16-bit rows reach the
// device high byte first (the device model swaps them).
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 1, "Slave", "Modbus address", 0, 0, 1),
    KParamDescr(ptUByte, 2, 1, "Slave", "Baud rate index", 0, 0, 1),
    KParamDescr(ptUByte, 3, 0, "Slave", "Parity index", 0, 0, 1),
    KParamDescr(ptUByte, 4, 1, "Slave", "Stop bit index", 0, 1, 1),
    KParamDescr(ptU24, 31, 4, "Slave", "Interframe interval", 0, 0, 1),
    KParamDescr(ptUByte, 35, 1, "Slave", "Line terminator", 0, 0, 1),
    KParamDescr(ptUInt, 61, 3000, "Slave", "Break timeout", 0, 0, 1),
    KParamDescr(ptUByte, 52, 4, "Master", "Baud rate index", 0, 0, 1),
    KParamDescr(ptUByte, 53, 0, "Master", "Parity index", 0, 0, 1),
    KParamDescr(ptUByte, 54, 1, "Master", "Stop bit index", 0, 1, 1),
    KParamDescr(ptU24, 71, 10, "Master", "Interframe interval", 0, 0, 1),
    KParamDescr(ptUByte, 60, 1, "Master", "Line terminator", 0, 0, 1),
    KParamDescr(ptUInt, 63, 3000, "Master", "Break timeout", 0, 0, 1),
    KParamDescr(ptUInt, 56, 80, "ZKV", "Polling time", 0, 0, 1),
    KParamDescr(ptUByte, 59, 16, "ZKV", "Slaves quantity", 0, 0, 1),
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);
static_assert(sizeof(params) / sizeof(params[0]) == zkv460::RowCount, "one row per setting");
