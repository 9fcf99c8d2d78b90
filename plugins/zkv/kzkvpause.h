#pragma once

#include <QString>
#include <cstdint>

// The Modbus interframe pause as the ZKV devices store it: a 24-bit code
// with the pause in ticks of 1.6 us in bits 0..15 and the rest, in
// hundredths of a byte time, as a signed byte in bits 16..23. The page
// shows the pause in byte times. The arithmetic (precisions, rounding) is
// the devices' own and must be kept exactly, or a code read back converts
// to another interval.

// The baud rate a combo box text stands for; 0 when it is no decimal number.
int zkvBaudFromText(const QString& text);

// The pause code of an interval (cut toward zero to whole byte times) at a
// baud rate. False, code untouched, when the baud rate is not positive or
// the interval is beyond any code.
bool zkvPauseCode(float interval, int baud, uint32_t* code);

// The interval a pause code (bits 0..23) stands for at a baud rate; false,
// interval untouched, when the baud rate is not positive.
bool zkvPauseInterval(uint32_t code, int baud, float* interval);
