// The VRT-640's parameter table: the serial link and the fault status reset
// mode in "Comm", then three rows per place in "Slot M1" ... "Slot M16".
#include "kparamdescr.h"
#include "kvrt640image.h"

// A place's module id lives in the image; its channel checks are packed into
// the mask bytes by the device itself, so the mask rows have no address.
// "Ch2 mask" is bound to no widget and never reaches a file.
#define VRT640_SLOT(m) \
    {ptUByte, uint16_t(vrt640ModuleBase + (m) - 1), 3, "Slot M" #m, "Barrier", 0, 0, 1}, \
    {ptUByte, noAddress, 1, "Slot M" #m, "Ch1 mask", 0, 0, 1}, \
    {ptUByte, noAddress, 1, "Slot M" #m, "Ch2 mask", 0, 0, 1}

const KParamDescr params[] = {
    {ptUByte, 0, 1, "Comm", "Modbus address", 0, 0, 1},
    {ptUByte, 1, 1, "Comm", "Baud rate", 0, 1, 1},
    {ptUByte, 2, 1, "Comm", "Parity", 0, 1, 1},
    {ptUByte, 3, 1, "Comm", "Stop bits", 0, 1, 1},
    {ptUByte, 4, 4, "Comm", "Interframe interval", 0, 0, 1},
    {ptUByte, vrt640FaultResetAddress, 0, "Comm", "Fault status reset mode", 0, 0, 1},
    VRT640_SLOT(1),
    VRT640_SLOT(2),
    VRT640_SLOT(3),
    VRT640_SLOT(4),
    VRT640_SLOT(5),
    VRT640_SLOT(6),
    VRT640_SLOT(7),
    VRT640_SLOT(8),
    VRT640_SLOT(9),
    VRT640_SLOT(10),
    VRT640_SLOT(11),
    VRT640_SLOT(12),
    VRT640_SLOT(13),
    VRT640_SLOT(14),
    VRT640_SLOT(15),
    VRT640_SLOT(16),
};

const int paramsQnty = int(sizeof(params) / sizeof(params[0]));
static_assert(sizeof(params) / sizeof(params[0]) == vrt640ParamsQnty, "one row per setting");
