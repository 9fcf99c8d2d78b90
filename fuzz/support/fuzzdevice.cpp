#include "fuzzdevice.h"

#include "kparamdescr.h"

// Every value kind and editor kind the series use, in the model section, a
// plain section and both channel sections, with factors and offsets.
extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 10, 1, "Main", "Mode", 0, 0, 1),                 // 0 combo box
    KParamDescr(ptInt, 11, 0, "Main", "Offset", 0, 0, 10),                // 1 tenths
    KParamDescr(ptFloat, 13, 0, 1, "Gain", 0, 0, 1),                      // 2 "Channel 1"
    KParamDescr(ptFloat, 17, 0, 2, "Gain", 0, 5, 1),                      // 3 "Channel 2"
    KParamDescr(ptBool, 21, 0, "Main", "Flag A", 0x01, 0, 1),             // 4 check box
    KParamDescr(ptUByte, 21, 0, "Main", "Field", 0x30, 0, 1),             // 5 masked
    KParamDescr(ptUInt, 22, 0, "Main", "Count", 0, 0, 1),                 // 6
    KParamDescr(ptByte, 24, 0, "Main", "Trim", 0, 0, 1),                  // 7 signed
    KParamDescr(ptU24, 25, 0, "Main", "Code", 0, 0, 1),                   // 8 24-bit code
    KParamDescr(ptUByte, 28, 0, "Main", "Bits", 0, 0, 1),                 // 9 bit grid
    KParamDescr(ptUByte, 29, 0, "Main", "Speed", 0, 0, 1),                // 10 fixable combo
    KParamDescr(ptUByte, noAddress, 5, "Main", "File only", 0, 0, 1),     // 11
    KParamDescr(ptUByte, 30, 0, "Device", "Revision", 0, 0, 1),           // 12 model section
    KParamDescr(ptUByte, 31, 0, "Main", "", 0, 0, 1),                     // 13 never in files
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);
