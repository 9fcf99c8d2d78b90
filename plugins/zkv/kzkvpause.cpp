#include "kzkvpause.h"

#include <cmath>

namespace {

// Ticks of 1.6 us per second.
const int TicksPerSecond = 625000;

// The devices' rounding: to nearest with halves going down for positive
// values, toward zero for negative ones.
int64_t roundPause(double x)
{
    const double whole = std::floor(std::fabs(x));
    int64_t n = int64_t(whole);
    if (x - whole > 0.5)
        ++n;
    return x < 0 ? -n : n;
}

} // namespace

int zkvBaudFromText(const QString& text)
{
    bool ok = false;
    const int baud = text.toInt(&ok, 10);
    return ok ? baud : 0;
}

bool zkvPauseCode(float value, int baud, uint32_t* code)
{
    // An interval that no int holds would make the cut undefined; the pages
    // never come near it.
    if (baud <= 0 || !(std::fabs(value) < 2147483648.0f))
        return false;
    const int64_t interval = int64_t(value);
    // Single precision, the product first, as the device computes it.
    const float q = float(interval) * float(TicksPerSecond) / float(baud);
    const int64_t ticks = roundPause(q);
    const double rest = double(interval) - double(int64_t(baud) * ticks) / double(TicksPerSecond);
    const float r = float(rest * 100.0);
    const int64_t residue = roundPause(r);
    *code = uint32_t((residue & 0xFF) << 16) | uint32_t(ticks & 0xFFFF);
    return true;
}

bool zkvPauseInterval(uint32_t code, int baud, float* interval)
{
    if (baud <= 0)
        return false;
    const int residue = int(int8_t(uint8_t(code >> 16)));
    const uint32_t ticks = code & 0xFFFF;
    const float part = float(ticks) * float(baud) / float(TicksPerSecond);
    const float x = float(double(residue) / 100.0 + double(part));
    *interval = float(roundPause(x));
    return true;
}
