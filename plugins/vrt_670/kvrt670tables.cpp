// The VRT-670's model and parameter tables. The description (in
// kvrt670descr.cpp) is published before the parameter table is built: the
// sensor id rows take their key from it and the voltage limit rows their
// defaults.
#include "kvrt670tables.h"

#include "kparamdescr.h"

namespace {
// The suffix points into the name, past the family word (6 bytes in UTF-8).
constexpr int familyBytes = sizeof("ВРТ") - 1;
// These arrays live for the whole program, so the name and suffix pointers the model table keeps
// into them stay valid.
const char name220[] = "ВРТ-670-220";
const char name221[] = "ВРТ-670-221";
const char name110[] = "ВРТ-670-110";
const char name111[] = "ВРТ-670-111";
const char name200[] = "ВРТ-670-200";
const char name201[] = "ВРТ-670-201";
const char name100[] = "ВРТ-670-100";
const char name101[] = "ВРТ-670-101";
const char name120[] = "ВРТ-670-120";
const char name121[] = "ВРТ-670-121";
} // namespace

// Rows are in tile order; each device id is the one createVrt670Policy maps to the matching
// variant. For example, id 80 gets the two-input, two-output policy, and its row's two counts
// after the suffix are 2 and 2. The two rows of a pair differ only in the name's last digit, the
// 0/1 field before the id, and the id.
const devattr_t attr670[attr670Qnty] = {
    {name220, name220 + familyBytes, 2, 2, 0, EVRTDevId(80)},
    {name221, name221 + familyBytes, 2, 2, 1, EVRTDevId(81)},
    {name110, name110 + familyBytes, 1, 1, 0, EVRTDevId(86)},
    {name111, name111 + familyBytes, 1, 1, 1, EVRTDevId(87)},
    {name200, name200 + familyBytes, 2, 0, 0, EVRTDevId(82)},
    {name201, name201 + familyBytes, 2, 0, 1, EVRTDevId(83)},
    {name100, name100 + familyBytes, 1, 0, 0, EVRTDevId(88)},
    {name101, name101 + familyBytes, 1, 0, 1, EVRTDevId(89)},
    {name120, name120 + familyBytes, 1, 2, 0, EVRTDevId(84)},
    {name121, name121 + familyBytes, 1, 2, 1, EVRTDevId(85)},
};

const uint16_t r_levels[3][4] = {{265, 130, 65, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
// Each value is the previous one halved with integer division: 146, 73, 36, 18, 9.
const uint16_t u_levels[5] = {146, 73, 36, 18, 9};

namespace {

// Published here, in this file's initialisation order, so the table below
// already sees it.
const KDevDescr* publishDescr()
{
    // The global pointer is set during this file's dynamic initialisation, before any later
    // definition in the file reads it.
    devDescr = &devDescrData;
    return devDescr;
}
// Defined above params, so it is initialised first and params can read sensorIdKey and getLimit
// from it.
const KDevDescr* const descr670 = publishDescr();

// Both rows of a channel setting; channel 2's address given apart.
#define CH2(type, a1, a2, def, name, mask, offset, factor)                                                   \
    KParamDescr(type, a1, def, 1, name, mask, offset, factor),                                               \
        KParamDescr(type, a2, def, 2, name, mask, offset, factor)

// Shared section name for the serial-link rows below; the break timeout and the link check land in
// the same section.
const QString serial("Serial");

} // namespace

// 30 CH2 lines give 60 rows, channel 1's row before channel 2's each time. The 9 single rows and
// the Sensor type pair bring the total to 71. A noAddress row has no device register: channel 2's
// reference point rows, the nameless pair and the link check.
const KParamDescr params[] = {
    CH2(ptUInt, 2044, 2046, 1, descr670->sensorIdKey, 0, 0, 1),
    CH2(ptUByte, 2032, 2033, 1, "Sensor R", 0, 0, 1),
    CH2(ptInt, 2052, 2054, 150, "Temperature max", 0, 0, 1),
    CH2(ptInt, 2048, 2050, -50, "Temperature min", 0, 0, 1),
    CH2(ptUByte, 2010, 2011, 1, "Input connection", 0, 0, 1),
    CH2(ptUByte, 2016, 2017, 0, "Cold junction comp", 0, 0, 1),
    CH2(ptFloat, 2080, 2084, 15, "Cold junction temp", 0, 0, 1),
    CH2(ptBool, 2018, 2019, 0, "Wire comp", 0, 0, 1),
    CH2(ptFloat, 2088, 2092, 0.53f, "Wire R", 0, 0, 1),
    CH2(ptUByte, 2006, noAddress, 5, "Ref point count", 0, 0, 1),
    CH2(ptUByte, 2007, noAddress, 1, "Ref table offset", 0, 0, 10),
    CH2(ptUByte, 2014, 2015, 3, "Poll frequency", 0, 0, 1),
    CH2(ptBool, 2028, 2029, 0, "Glitch detection", 1, 0, 1),
    CH2(ptUByte, 2030, 2031, 3, "Glitch size", 0, 0, 1),
    CH2(ptUByte, 2024, 2025, 1, "Filter algorithm", 0, 0, 1),
    CH2(ptUByte, 2026, 2027, 3, "Filter window", 0, 0, 1),
    CH2(ptFloat, 2096, 2100, 0.467f, "Filter alpha", 0, 0, 1),
    CH2(ptFloat, 2104, 2108, 0.0146f, "Filter beta", 0, 0, 1),
    CH2(ptInt, 2068, 2070, descr670->getLimit(sidULin, true, rcNone), "Voltage max", 0, 0, 1),
    CH2(ptInt, 2064, 2066, descr670->getLimit(sidULin, false, rcNone), "Voltage min", 0, 0, 1),
    CH2(ptUInt, 2060, 2062, 130, "Resistance max", 0, 0, 1),
    CH2(ptUInt, 2056, 2058, 5, "Resistance min", 0, 0, 1),
    CH2(ptUByte, 2020, 2021, 0, "Splitting", 0, 0, 1),
    CH2(ptUByte, noAddress, noAddress, 0, "", 0, 0, 1),
    CH2(ptUByte, 2022, 2023, 2, "Output mode", 0, 0, 1),
    CH2(ptUByte, 2008, 2009, 1, "Input mode", 0, 0, 1),
    CH2(ptUByte, 2036, 2037, 0, "Threshold mode", 0, 0, 1),
    CH2(ptUByte, 2038, 2039, 0, "Threshold delay", 0, 0, 1),
    CH2(ptInt, 2072, 2074, 0, "Low threshold value", 0, 0, 1),
    CH2(ptInt, 2076, 2078, 0, "High threshold value", 0, 0, 1),
    KParamDescr(ptUByte, 2002, 1, serial, "Modbus address", 0, 0, 1),
    KParamDescr(ptUByte, 2003, 4, serial, "Baud rate index", 0, 1, 1),
    KParamDescr(ptUByte, 2004, 1, serial, "Parity index", 0, 1, 1),
    KParamDescr(ptUByte, 2005, 1, serial, "Stop bit index", 0, 1, 1),
    KParamDescr(ptUInt, 2040, 4, serial, "Interframe interval", 0, 0, 1),
    KParamDescr(ptUByte, noAddress, 0, serial, "Link check", 0, 0, 1),
    KParamDescr(ptUInt, 2042, 1000, serial, "Link break timeout", 0, 0, 1),
    KParamDescr(ptUByte, 2000, 1, QString("Common"), "Undepended channels", 0, 0, 1),
    CH2(ptUByte, 3576, 3577, 1, "Sensor type", 0, 0, 1),
    KParamDescr(ptUByte, 2001, 0, serial, "Modbus errors indication", 0, 0, 1),
};
// Taken from the array itself, so it always matches the rows above.
const int paramsQnty = int(sizeof params / sizeof params[0]);
// Adding or removing a row breaks the build here until the expected count is changed as well.
static_assert(sizeof params / sizeof params[0] == 71, "the VRT-670 parameter table has 71 rows");
