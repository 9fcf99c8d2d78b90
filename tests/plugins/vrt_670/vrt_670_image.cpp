/*
 * Reads and writes a VRT-670 configuration image by configuration address and seals it with the
 * Modbus CRC-16. Each accessor maps an address to a byte index by subtracting base, so 2002 is
 * index 2, and multi-byte values are little-endian. The usual order is to set values, then call
 * seal, which writes the CRC of all bytes but the last two into those two. valid then checks the
 * whole image the way a device would: the CRC over the data followed by its own CRC comes out
 * zero.
 */
#include "vrt_670_image.h"

namespace {

// The Modbus CRC-16, written out here so that the check does not lean on
// the code under test.
int modbusCrc(const char* data, int length)
{
    // Modbus parameters: start value 0xFFFF and the reflected polynomial 0xA001, shifted out one
    // bit at a time, low bit first.
    unsigned crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= uchar(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return int(crc);
}

} // namespace

int Image670::u8(int address) const
{
    return uchar(bytes.at(address - base));
}

int Image670::u16(int address) const
{
    // Low byte first: bytes 0x34 then 0x12 read as 0x1234.
    return u8(address) | u8(address + 1) << 8;
}

int Image670::i16(int address) const
{
    // Going through uint16_t and int16_t gives a signed result, so 0xFFCE reads as -50.
    return int16_t(uint16_t(u16(address)));
}

void Image670::set8(int address, int value)
{
    bytes[address - base] = char(value);
}

void Image670::set16(int address, int value)
{
    // Writes in the same low-byte-first order that u16 reads.
    set8(address, value & 0xFF);
    set8(address + 1, (value >> 8) & 0xFF);
}

int Image670::computedCrc() const
{
    // Leaves out the two CRC bytes at 3629..3630, so the CRC covers only the data.
    return modbusCrc(bytes.constData(), size - 2);
}

bool Image670::valid() const
{
    // The size check comes first, so an image of the wrong length fails before any CRC is
    // computed.
    return bytes.size() == size && modbusCrc(bytes.constData(), size) == 0;
}

Image670& Image670::seal()
{
    // The CRC goes to indexes 1629 and 1630, low byte first, which is what makes valid see zero;
    // returning *this lets a caller seal and use the image in one expression.
    set16(crcAt, computedCrc());
    return *this;
}
