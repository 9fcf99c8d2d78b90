#pragma once

#include "kdevtypes.h"

#include <QString>
#include <cstdint>

// Sensor class byte: 1 thermoresistance, 2 thermocouple, 3 voltage, 4 resistance.
typedef uint8_t sensor_classes_t;

// One value of an INI file as Latin-1 text: at most size - 1 characters are
// copied and terminated; the count copied, 0 for a missing or empty value.
unsigned long getIniData(const char* section, const char* key, char* buffer, unsigned long size, QString fileName);

// The model name of a configuration file's "Device" section as the file
// holds it, for telling the user whose file it is: the whole value of the
// "name" line the device models take (in "[Device]" when the file has that
// section, else in "[ Device ]"), ',', ';' and '=' included, trimmed, read
// as UTF-8, at most cfgNameBytes bytes cut on a whole character. Empty when
// it gives none.
constexpr int cfgNameBytes = 255;
QString cfgFileDeviceName(const QString& fileName);
// The same from the file's text.
QString cfgTextDeviceName(const QByteArray& text);
// That name as the device models read the line: up to a ';' (a comment)
// and up to the next '=', blanks simplified. (A value that begins with '='
// reads as the piece after it; the models read nothing there when only
// blanks stood before that '=', which the trimmed value no longer shows.)
QString cfgNameAsRead(const QString& held);

// The file keys of the range of a sensor class, max first; false and null
// texts for a class without a range.
bool getRangeTexts(sensor_classes_t cls, const char*& maxText, const char*& minText);

// Checks a configuration file before use: the bytes of the device id and of
// the analog channel settings must add up to the file's "CheckCode" when it
// has one; a file without one passes when it names a device id.
class TMF_VRTForm
{
public:
    TMF_VRTForm();

    // True when the check passes; id gets the file's device id, 0xFF when
    // it names none.
    bool loadData(QString fileName, EVRTDevId& id);

    // The two channel sections, filled by the caller ("Channel 1", "Channel 2").
    char channelSection[2][100];
};
