#pragma once

#include <cstdint>

// Same byte as in kcommon.h (1 thermoresistance, 2 thermocouple, 3 voltage,
// 4 resistance); repeated so that users of the record need not link fw_texts.
typedef uint8_t sensor_classes_t;

// The values of the sensor class byte.
enum ESensorClass : sensor_classes_t {
    scThermoresistance = 1,
    scThermocouple = 2,
    scVoltage = 3,
    scResistance = 4,
};

// Sensor characteristic id, stored in device images and configuration files.
enum ESensorId : int32_t {
    sidNone = 0,
    sidPt385 = 1,   // "Pt α=0.00385"
    sidPt391 = 2,   // "Pt α=0.00391"
    sidCu428 = 3,   // "Cu α=0.00428"
    sidCu426 = 4,   // "Cu α=0.00426"
    sidNi617 = 5,   // "Ni α=0.00617"
    sidA1 = 6,      // "A-1"
    sidA2 = 7,      // "A-2"
    sidA3 = 8,      // "A-3"
    sidB = 9,
    sidE = 10,
    sidJ = 11,
    sidK = 12,
    sidL = 13,
    sidM = 14,
    sidN = 15,
    sidR = 16,
    sidS = 17,
    sidT = 18,
    sidULin = 19,   // "U lin"
    sidRLin = 20,   // "R lin"
};

enum { ksensorMaxPoints = 3000 };

// One characteristic as it crosses from a sensor library into a device
// plug-in. Both sides copy it whole, so the layout must not change.
struct ksensor_data
{
    ESensorId id;
    const char* name;       // UTF-8, points into the library that made it
    sensor_classes_t kind;
    float x0;               // physical value of point 0
    float step;             // physical distance between points
    uint16_t count;         // points used, 1 to ksensorMaxPoints
    float y[ksensorMaxPoints]; // electrical values; 0 from count on
};

static_assert(sizeof(ksensor_data) == 32 + 4 * ksensorMaxPoints, "ksensor_data layout changed");
