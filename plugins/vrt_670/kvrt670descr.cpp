// The VRT-670's device description and the characteristics it accepts:
// plain constants, so they are in place before any code runs. The test
// fixtures of the analog family use them too.
#include "kvrt670tables.h"

const KSensorDescr dev670SensorDescr[dev670SensorDescrQnty] = {
    {sidRLin, 5, 260, 15, 1, {0, {}}},
    {sidPt385, -200, 450, 100, 100, {2, {50, 100}}},
    {sidPt391, -200, 440, 100, 100, {2, {50, 100}}},
    {sidB, 300, 1820, 500, 1, {0, {}}},
    {sidCu428, -180, 200, 100, 100, {2, {50, 100}}},
    {sidJ, -210, 1200, 500, 1, {0, {}}},
    {sidK, -270, 1370, 500, 1, {0, {}}},
    {sidL, -200, 800, 500, 1, {0, {}}},
    {sidS, -50, 1760, 500, 1, {0, {}}},
    {sidULin, -140, 140, 15, 1, {0, {}}},
    {sidCu426, -50, 200, 100, 100, {3, {50, 53, 100}}},
    {sidNi617, -69, 180, 100, 100, {2, {50, 100}}},
    {sidA1, 0, 2500, 500, 1, {0, {}}},
    {sidA2, 0, 1800, 500, 1, {0, {}}},
    {sidA3, 0, 1800, 500, 1, {0, {}}},
    {sidE, -265, 1000, 500, 1, {0, {}}},
    {sidM, -200, 100, 300, 1, {0, {}}},
    {sidN, -265, 1300, 500, 1, {0, {}}},
    {sidR, -50, 1760, 500, 1, {0, {}}},
    {sidT, -265, 400, 500, 1, {0, {}}},
};

const KDevDescr devDescrData = {
    0,    // segCountBase
    61,   // maxSegments
    2034, // segCountAddr
    2112, // breakpointTableAddr
    2600, // slopeTableAddr
    3088, // interceptTableAddr
    2012, // gainAddr
    3,    // gainOffset
    1631, // imageSize
    "Sensor id",
    0, // sensorIdParam
    8, // inputConnParam
    2, // tcInputCode
    3, // voltageInputCode
    4, // resistanceInputBase
    {1, {rc3Wire, rcNone, rcNone}},
    {6, {ot0_20mA, ot4_20mA, ot0_5V, ot1_5V, ot0_10V, ot2_10V}},
    0.1f,
    {dev670SensorDescrQnty, dev670SensorDescr},
};
