/*
 * Holds the ZKV-3xx parameter table: one descriptor per setting, each with a type, a byte address
 * inside the 1 to 44 span, a default, a group and a label, plus a row count that the device class
 * uses to bound its row indices. The rows are indexed by zkv3xx::Row, so their order here must
 * match that enum.
 */
#include "kzkv3xxtables.h"

// Stored value = (value + offset) * factor. The inversion rows store 1 for a
// clear box; the stop bits row stores the index + 1; the activation times
// are kept in milliseconds; the six sensibility rows share byte 29.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 9, 0, "I/O", "U1 index", 0, 0, 1),
    KParamDescr(ptUByte, 10, 0, "I/O", "U2 index", 0, 0, 1),
    KParamDescr(ptUByte, 11, 0, "I/O", "U3 index", 0, 0, 1),
    KParamDescr(ptUByte, 12, 0, "I/O", "U4 index", 0, 0, 1),
    KParamDescr(ptUByte, 41, 1, "I/O", "In1 not inverted", 0, -1, -1),
    KParamDescr(ptUByte, 42, 1, "I/O", "In2 not inverted", 0, -1, -1),
    KParamDescr(ptUByte, 43, 1, "I/O", "In3 not inverted", 0, -1, -1),
    KParamDescr(ptUByte, 44, 1, "I/O", "In4 not inverted", 0, -1, -1),
    KParamDescr(ptUByte, 13, 0, "I/O", "Out1 initial state", 0, 0, 1),
    KParamDescr(ptUByte, 14, 0, "I/O", "Out2 initial state", 0, 0, 1),
    KParamDescr(ptUByte, 15, 1, "I/O", "Out1 CC initial state", 0, 0, 1),
    KParamDescr(ptUByte, 16, 1, "I/O", "Out2 CC initial state", 0, 0, 1),
    KParamDescr(ptUByte, 17, 2, "I/O", "Out1 safe state", 0, 0, 1),
    KParamDescr(ptUByte, 18, 2, "I/O", "Out2 safe state", 0, 0, 1),
    KParamDescr(ptUByte, 19, 5, "I/O", "Safe state timeout", 0, 0, 1),
    KParamDescr(ptUByte, 21, 0, "I/O", "CC control mode", 0, 0, 1),
    KParamDescr(ptUInt, 22, 500, "I/O", "Out1 CC timeout", 0, 0, 1000),
    KParamDescr(ptUInt, 25, 500, "I/O", "Out2 CC timeout", 0, 0, 1000),
    KParamDescr(ptUByte, 28, 0, "I/O", "Coils indication when CC off", 0, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "In1 low sensibility", 0x01, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "In2 low sensibility", 0x02, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "In3 low sensibility", 0x04, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "In4 low sensibility", 0x08, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "CC1 low sensibility", 0x10, 0, 1),
    KParamDescr(ptUByte, 29, 1, "I/O", "CC2 low sensibility", 0x20, 0, 1),
    KParamDescr(ptUByte, 1, 1, "Serial", "Modbus address", 0, 0, 1),
    KParamDescr(ptUByte, 2, 1, "Serial", "Baud rate index", 0, 0, 1),
    KParamDescr(ptUByte, 3, 0, "Serial", "Parity index", 0, 0, 1),
    KParamDescr(ptUByte, 4, 1, "Serial", "Stop bit index", 0, 1, 1),
    KParamDescr(ptU24, 31, 4, "Serial", "Interframe interval", 0, 0, 1),
};
// Counted from the array itself, so it follows any added row; the device class returns early for
// rows outside 0 to paramsQnty - 1 before it indexes the table.
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);
// Stops the build when the table and zkv3xx::Row differ in length, for example after a row is
// added without its enumerator. It cannot catch rows listed in a different order from the enum, so
// that order has to be kept by hand.
static_assert(sizeof(params) / sizeof(params[0]) == zkv3xx::RowCount, "one row per setting");
