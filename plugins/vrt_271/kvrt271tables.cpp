// The VRT-271's model and parameter tables. The description (in
// kvrt271descr.cpp) is published before the parameter table is built: the
// sensor id rows take their key from it and the voltage and resistance limit
// rows their defaults.
#include "kvrt271tables.h"

#include "kparamdescr.h"

namespace {
// The suffix points into the name, past the family word (6 bytes in UTF-8).
constexpr int familyBytes = sizeof("ВРТ") - 1;
const char name101[] = "ВРТ-271-101";
const char name111[] = "ВРТ-271-111";
const char name201[] = "ВРТ-271-201";
const char name211[] = "ВРТ-271-211";
} // namespace

// Ids are not in tile order.
const devattr_t attr271[attr271Qnty] = {
    {name101, name101 + familyBytes, 1, 1, 0, EVRTDevId(50)},
    {name111, name111 + familyBytes, 1, 1, 0, EVRTDevId(52)},
    {name201, name201 + familyBytes, 2, 2, 0, EVRTDevId(51)},
    {name211, name211 + familyBytes, 2, 2, 0, EVRTDevId(53)},
};

// ADC range tops: one r_levels row per connection of the description, in
// its order.
const uint16_t r_levels[3][4] = {{240, 120, 60, 0}, {480, 240, 120, 0}, {240, 120, 60, 0}};
const uint16_t u_levels[5] = {146, 73, 36, 18, 9};

namespace {

// Published here, in this file's initialisation order, so the table below
// already sees it.
const KDevDescr* publishDescr()
{
    devDescr = &devDescrData;
    return devDescr;
}
const KDevDescr* const descr271 = publishDescr();

// Both rows of a channel setting; channel 2's address given apart.
#define CH2(type, a1, a2, def, name, mask, offset, factor)                                                   \
    KParamDescr(type, a1, def, 1, name, mask, offset, factor),                                               \
        KParamDescr(type, a2, def, 2, name, mask, offset, factor)

} // namespace

const KParamDescr params[] = {
    CH2(ptUInt, 300, 302, 1, descr271->sensorIdKey, 0, 0, 1),
    CH2(ptUByte, 304, 305, 1, "Sensor R", 0, 0, 1),
    CH2(ptInt, 308, 310, 150, "Temperature max", 0, 0, 1),
    CH2(ptInt, 312, 314, -50, "Temperature min", 0, 0, 1),
    CH2(ptUByte, 316, 317, 1, "Input connection", 0, 0, 1),
    CH2(ptUByte, 322, 323, 0, "Cold junction comp", 0, 0, 1),
    CH2(ptInt, 324, 326, 150, "Cold junction temp", 0, 0, 10),
    CH2(ptBool, 328, 329, 0, "Wire comp", 0, 0, 1),
    CH2(ptUInt, 330, 332, (0.53f + 0.005f) * 100, "Wire R", 0, 0.005f, 100),
    CH2(ptUByte, 334, 335, 5, "Ref point count", 0, 0, 1),
    CH2(ptUByte, 336, 337, 1, "Ref table offset", 0, 0, 10),
    CH2(ptUByte, 338, 339, 3, "Poll frequency", 0, 0, 1),
    CH2(ptBool, 340, 341, 0, "Glitch detection", 0x01, 0, 1),
    CH2(ptUInt, 342, 344, 3, "Glitch size", 0, 0, 1),
    CH2(ptUByte, 346, 347, 1, "Filter algorithm", 0, 0, 1),
    CH2(ptUInt, 348, 350, 3, "Filter window", 0, 0, 1),
    CH2(ptFloat, 352, 356, 0.467f, "Filter alpha", 0, 0, 1),
    CH2(ptFloat, 360, 364, 0.0146f, "Filter beta", 0, 0, 1),
    CH2(ptInt, 306, 320, descr271->getLimit(sidULin, true, rcNone), "Voltage max", 0, 0, 1),
    CH2(ptInt, 1018, 1020, descr271->getLimit(sidULin, false, rcNone), "Voltage min", 0, 0, 1),
    // The device keeps no resistance range: it is rebuilt from the stored
    // linearization after a read.
    CH2(ptUInt, noAddress, noAddress, descr271->getLimit(sidRLin, true, rcNone), "Resistance max", 0, 0, 1),
    CH2(ptUInt, noAddress, noAddress, descr271->getLimit(sidRLin, false, rcNone), "Resistance min", 0, 0, 1),
    CH2(ptUByte, 340, 341, 0, "Splitting", 0x80, 0, 1),
    CH2(ptUByte, 340, 341, 0, "Output action", 0x60, 0, 1),
    CH2(ptUByte, 340, 341, 0, "Output direction", 0x10, 0, 1),
    // Where the family keeps its input mode: always on, never stored.
    CH2(ptUByte, noAddress, noAddress, 1, "", 0, 0, 1),
};
const int paramsQnty = int(sizeof params / sizeof params[0]);
static_assert(sizeof params / sizeof params[0] == 52, "the VRT-271 parameter table has 52 rows");
