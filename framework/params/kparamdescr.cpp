/*
 * Describes configuration rows and codes their values into image bytes. toRaw and fromRaw convert
 * between a shown value and the stored raw number using offset and factor. Free coders write raw
 * numbers as little-endian bytes of each kind's width and read them back, and masked ptBool and
 * ptUByte rows merge their bits into the existing byte. value_to_ee runs toRaw and then the coder
 * for the row's type, while value_from_ee runs raw_from_ee and then fromRaw. u24 codes are moved
 * as the bit patterns of floats.
 */
#include "kparamdescr.h"

#include <cstring>

// u24 codes travel as the bit patterns of floats, most of them subnormal.
#if defined(__FAST_MATH__)
#error "u24 codes need IEEE arithmetic: build without -ffast-math"
#endif

const char* const channelText = "Channel";

KParamDescr::KParamDescr(EParType type_, uint16_t address_, float def_, QString section_, QString name_,
                         uint8_t mask_, float offset_, float factor_)
    : type(type_), address(address_), def(def_), section(std::move(section_)), name(std::move(name_)),
      mask(mask_), offset(offset_), factor(factor_)
{
}

// Channel 3 gives the section "Channel 3".
KParamDescr::KParamDescr(EParType type_, uint16_t address_, float def_, int channel, QString name_,
                         uint8_t mask_, float offset_, float factor_)
    : KParamDescr(type_, address_, def_, QString("%1 %2").arg(QLatin1String(channelText)).arg(channel),
                  std::move(name_), mask_, offset_, factor_)
{
}

bool KParamDescr::isPlainCode() const
{
    // Exact comparisons: only offset 0 and factor 1 mark a plain code.
    return type == ptU24 && offset == 0.0f && factor == 1.0f;
}

float KParamDescr::toRaw(float value) const
{
    // With offset 40 and factor 10, value 25 becomes raw 650, and fromRaw gives 650 / 10 - 40 = 25
    // back.
    return isPlainCode() ? value : (value + offset) * factor;
}

float KParamDescr::fromRaw(float raw) const
{
    return isPlainCode() ? raw : raw / factor - offset;
}

QString KParamDescr::fullSectionName(bool tight) const
{
    // A section "Main" becomes "[Main]" when tight or "[ Main ]" otherwise.
    return QString(tight ? "[%1]" : "[ %1 ]").arg(section);
}

namespace {

// Position of the lowest set bit of a non-zero mask.
int maskShift(uint8_t mask)
{
    int shift = 0;
    // Mask 0x30 gives shift 4; the limit of 7 keeps the loop finite for a zero mask.
    while (shift < 7 && !(mask & (1u << shift)))
        ++shift;
    return shift;
}

// The array as one byte; a byte that is not there yet counts as 0.
uint8_t currentByte(QByteArray* bytes)
{
    // An empty array gains one zero byte, and any bytes past the first are dropped.
    if (bytes->isEmpty())
        bytes->append('\0');
    bytes->resize(1);
    return static_cast<uint8_t>(bytes->at(0));
}

void putLittleEndian(QByteArray* bytes, uint32_t v, int width)
{
    bytes->resize(width);
    for (int i = 0; i < width; ++i)
        (*bytes)[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t getLittleEndian(const QByteArray& bytes)
{
    uint32_t v = 0;
    // Reads from the last byte down, so the bytes 34 12 give 0x1234.
    for (int i = bytes.size() - 1; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes.at(i));
    return v;
}

// The comparisons are written so that NaN never counts as in range.
bool inRange(float raw, float low, float high)
{
    // NaN fails both comparisons, so it is never in range.
    return raw >= low && raw <= high;
}

} // namespace

float u24_code_to_float(uint32_t code)
{
    float f;
    std::memcpy(&f, &code, sizeof f);
    return f;
}

uint32_t u24_float_to_code(float value)
{
    uint32_t code;
    std::memcpy(&code, &value, sizeof code);
    return code;
}

bool bool_to_ee(float raw, QByteArray* bytes, uint8_t mask)
{
    uint8_t b = currentByte(bytes);
    // Off only for raw in [0, 0.5): 0.4 is off, 0.5 is on, and negatives and NaN are on.
    const bool on = !(raw >= 0.0f && raw < 0.5f);
    if (mask) {
        // A 0xFF byte is cleared before the bit is set, so the neighbours of an erased byte read
        // 0.
        if (b == 0xFF)
            b = 0; // an erased byte
        b = on ? (b | mask) : (b & ~mask);
    } else {
        // Without a mask, the whole byte becomes 1 or 0.
        b = on ? 1 : 0;
    }
    (*bytes)[0] = static_cast<char>(b);
    return true;
}

bool bool_from_ee(const QByteArray& bytes, float* raw, uint8_t mask)
{
    if (bytes.size() != 1)
        return false;
    // Without a mask, any non-zero byte reads as 1.
    const uint8_t m = mask ? mask : 0xFF;
    *raw = (static_cast<uint8_t>(bytes.at(0)) & m) ? 1.0f : 0.0f;
    return true;
}

bool byte_to_ee(float raw, QByteArray* bytes)
{
    if (!inRange(raw, -128.0f, 127.0f))
        return false;
    // The number is truncated toward zero before being stored: -1.7 becomes -1, stored as 0xFF.
    putLittleEndian(bytes, static_cast<uint32_t>(static_cast<int32_t>(raw)), 1);
    return true;
}

bool byte_from_ee(const QByteArray& bytes, float* raw)
{
    if (bytes.size() != 1)
        return false;
    *raw = static_cast<int8_t>(bytes.at(0));
    return true;
}

bool ubyte_to_ee(float raw, QByteArray* bytes, uint8_t mask)
{
    if (!inRange(raw, 0.0f, 255.0f))
        return false;
    const uint32_t v = static_cast<uint32_t>(raw);
    if (!mask) {
        putLittleEndian(bytes, v, 1);
        return true;
    }
    uint8_t b = currentByte(bytes);
    if (b == 0xFF)
        b = 0; // an erased byte
    const int shift = maskShift(mask);
    // Mask 0x30, v = 2, b = 0x0F gives 0x0F | 0x20 = 0x2F; value bits wider than the mask are
    // dropped, so v = 5 stores 1.
    b = static_cast<uint8_t>((b & ~mask) | (((v & (mask >> shift)) << shift) & mask));
    (*bytes)[0] = static_cast<char>(b);
    return true;
}

bool ubyte_from_ee(const QByteArray& bytes, float* raw, uint8_t mask)
{
    if (bytes.size() != 1)
        return false;
    const uint8_t b = static_cast<uint8_t>(bytes.at(0));
    *raw = mask ? static_cast<float>((b & mask) >> maskShift(mask)) : static_cast<float>(b);
    return true;
}

bool int_to_ee(float raw, QByteArray* bytes)
{
    if (!inRange(raw, -32768.0f, 32767.0f))
        return false;
    putLittleEndian(bytes, static_cast<uint32_t>(static_cast<int32_t>(raw)), 2);
    return true;
}

bool int_from_ee(const QByteArray& bytes, float* raw)
{
    if (bytes.size() != 2)
        return false;
    *raw = static_cast<int16_t>(getLittleEndian(bytes));
    return true;
}

bool uint_to_ee(float raw, QByteArray* bytes)
{
    if (!inRange(raw, 0.0f, 65535.0f))
        return false;
    putLittleEndian(bytes, static_cast<uint32_t>(raw), 2);
    return true;
}

bool uint_from_ee(const QByteArray& bytes, float* raw)
{
    if (bytes.size() != 2)
        return false;
    *raw = static_cast<uint16_t>(getLittleEndian(bytes));
    return true;
}

bool float_to_ee(float raw, QByteArray* bytes)
{
    putLittleEndian(bytes, u24_float_to_code(raw), 4);
    return true;
}

bool float_from_ee(const QByteArray& bytes, float* raw)
{
    if (bytes.size() != 4)
        return false;
    *raw = u24_code_to_float(getLittleEndian(bytes));
    return true;
}

bool u24_to_ee(float raw, QByteArray* bytes)
{
    const uint32_t code = u24_float_to_code(raw);
    // The float's bit pattern must fit in 24 bits; 1.0f, whose pattern is 0x3F800000, fails.
    if (code > 0xFFFFFF)
        return false;
    putLittleEndian(bytes, code, 3);
    return true;
}

bool u24_from_ee(const QByteArray& bytes, float* raw)
{
    if (bytes.size() != 3)
        return false;
    *raw = u24_code_to_float(getLittleEndian(bytes));
    return true;
}

bool KParamDescr::value_to_ee(float value, QByteArray* bytes) const
{
    const float raw = toRaw(value);
    switch (type) {
    case ptBool:
        // The bool coder always succeeds, so its result is not checked.
        bool_to_ee(raw, bytes, mask);
        return true;
    case ptByte:
        return byte_to_ee(raw, bytes);
    case ptUByte:
        return ubyte_to_ee(raw, bytes, mask);
    case ptInt:
        return int_to_ee(raw, bytes);
    case ptUInt:
        return uint_to_ee(raw, bytes);
    case ptFloat:
        return float_to_ee(raw, bytes);
    case ptU24:
        return u24_to_ee(raw, bytes);
    }
    // Reached only for a type outside the enum.
    return false;
}

bool KParamDescr::value_from_ee(const QByteArray& bytes, float* value) const
{
    float raw = 0;
    // Decoding is done on the raw number, and fromRaw then turns it into the value; a u24 code
    // passes through unchanged.
    if (!raw_from_ee(bytes, &raw))
        return false;
    *value = fromRaw(raw);
    return true;
}

bool KParamDescr::raw_from_ee(const QByteArray& bytes, float* raw) const
{
    bool ok = false;
    switch (type) {
    case ptBool:
        ok = bool_from_ee(bytes, raw, mask);
        break;
    case ptByte:
        ok = byte_from_ee(bytes, raw);
        break;
    case ptUByte:
        ok = ubyte_from_ee(bytes, raw, mask);
        break;
    case ptInt:
        ok = int_from_ee(bytes, raw);
        break;
    case ptUInt:
        ok = uint_from_ee(bytes, raw);
        break;
    case ptFloat:
        ok = float_from_ee(bytes, raw);
        break;
    case ptU24:
        ok = u24_from_ee(bytes, raw);
        break;
    }
    return ok;
}
