// The VRT-271's device description and the characteristics it accepts:
// plain constants (the sensor rows only writable), so they are in place
// before any code runs. The test fixtures of the analog family use them too.
#include "kvrt271tables.h"

KSensorDescr dev271SensorDescr[dev271SensorDescrQnty] = {
    {sidRLin, 5, 235, 15, 1, {0, {}}},
    {sidPt385, -200, 350, 100, 100, {2, {50, 100}}},
    {sidPt391, -200, 350, 100, 100, {2, {50, 100}}},
    {sidB, 200, 1820, 500, 1, {0, {}}},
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
    1,   // segCountBase: the stored byte is the segment count
    27,  // maxSegments
    368, // segCountAddr
    370, // breakpointTableAddr
    586, // slopeTableAddr
    802, // interceptTableAddr
    318, // gainAddr
    0,   // gainOffset
    724, // imageSize
    "Sensor id",
    0, // sensorIdParam
    8, // inputConnParam
    3, // tcInputCode
    4, // voltageInputCode
    0, // resistanceInputBase
    {3, {rc2Wire, rc3Wire, rc4Wire}},
    {2, {ot4_20mA, ot20_4mA}},
    0.1f,
    {dev271SensorDescrQnty, dev271SensorDescr},
};
