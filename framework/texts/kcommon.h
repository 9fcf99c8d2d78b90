/*
 * Declares the sensor class byte, the wiring and output enums, the output range row and the
 * lookups that turn them into translated text.
 */
#pragma once

#include <QString>
#include <cstdint>

// Sensor class byte: 1 thermoresistance, 2 thermocouple, 3 voltage, 4 resistance.
typedef uint8_t sensor_classes_t;

// rcNone has no text of its own; getResConnName treats it as 3-wire.
enum EResistanceConn : uint32_t {
    rc2Wire = 0,
    rc3Wire = 1,
    rc4Wire = 2,
    rcNone = 3,
};

// Index into outputDescr; 255 means the output is off.
enum EOutputType : uint32_t {
    ot0_20mA = 0,
    ot4_20mA = 1,
    ot0_5V = 2,
    ot1_5V = 3,
    ot0_10V = 4,
    ot2_10V = 5,
    otVRT930 = 6,
    otVRT930eco = 7,
    ot20_4mA = 8,
    otOff = 255,
};

// min is the start of the range and may be larger than max.
struct KOutputDescr
{
    EOutputType id;
    double min;
    double max;
    const char* kind; // "I" current, "U" voltage, or ""

    QString measName() const;
    QString text() const;
    double absRange() const;
};

// Nine rows, indexed by EOutputType 0 to 8.
extern const KOutputDescr outputDescr[9];

enum ECommonText {
    ctFamily = 0,
    ct271Description = 1,
    ct670Description = 2,
    ct670OutputNote = 3,
    ct670ModbusNote = 4,
    ct670IsolationNote = 5,
    ctOff = 6,
};

QString getCT(ECommonText which);
QString getInputSigName(sensor_classes_t cls);
QString getInputMeasName(sensor_classes_t cls);
QString getResConnName(EResistanceConn conn);
QString getOutputTypeName(EOutputType id);

// Eleven rates, ascending from 1200 to 921600.
extern const uint32_t stdBaudRate[11];
