#pragma once

#include "kcommon.h"
#include "ksensordata.h"

#include <cstdint>

// What an analog device series accepts for one sensor characteristic.
struct KSensorDescr
{
    ESensorId id;
    float tLow;      // lowest input value (degC; mV for "U lin", Ohm for "R lin")
    float tHigh;     // highest input value, same unit
    float minSpan;   // smallest distance between a channel's upper and lower limit
    float defaultR0; // 100 for thermoresistances, 1 for every other kind
    struct {
        uint16_t count;
        float value[10];
    } r0List;        // base resistances offered for a thermoresistance
};

// Everything in which the two analog series differ. Each series plug-in fills
// one record at load time and points devDescr at it.
struct KDevDescr
{
    uint8_t segCountBase;         // added to the last segment index when stored
    uint32_t maxSegments;         // linearization segments per channel
    uint32_t segCountAddr;        // segment count byte of channel 1 (channel 2 follows)
    uint32_t breakpointTableAddr; // maxSegments x 2 floats, channels interleaved
    uint32_t slopeTableAddr;
    uint32_t interceptTableAddr;
    uint32_t gainAddr;            // ADC gain code of channel 1 (channel 2 follows)
    uint8_t gainOffset;           // added to thermocouple and voltage gain codes
    uint16_t imageSize;           // image bytes from the lowest address; last two are the CRC
    const char* sensorIdKey;      // "Sensor id"
    uint32_t sensorIdParam;       // params row of channel 1's sensor id
    uint32_t inputConnParam;      // params row of channel 1's input connection
    uint8_t tcInputCode;
    uint8_t voltageInputCode;
    uint8_t resistanceInputBase;
    struct {
        uint8_t count;
        EResistanceConn conn[3];
    } resistanceConns;            // in the order the page lists them
    struct {
        uint8_t count;
        EOutputType kind[9];
    } outputKinds;                // in the order the output combo boxes list them
    float accuracyPercent;
    struct {
        uint32_t count;
        const KSensorDescr* rows;
    } sensorDescr;

    // Input limit of a characteristic (0 when the device does not know it);
    // "R lin" is further held inside the ADC range of the connection.
    float getLimit(ESensorId id, bool high, EResistanceConn conn) const;
    // Top of an ADC resistance range; -1 for an unknown connection or range.
    int getRLevel(EResistanceConn conn, uint8_t range) const;
    // Smallest allowed span; 1 when the device does not know the characteristic.
    float getMinSpan(ESensorId id) const;

    // The row of a characteristic, or null.
    const KSensorDescr* sensorRow(ESensorId id) const;
    // Position of conn in resistanceConns, or -1.
    int connPosition(EResistanceConn conn) const;
};

// The current device description. Null in the sensor libraries; each analog
// series plug-in points it at its own record before any device model exists.
extern const KDevDescr* devDescr;
