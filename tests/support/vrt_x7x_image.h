#pragma once

#include <QByteArray>
#include <cstdint>

// An analog family configuration image as the device keeps it: `length`
// bytes from configuration address `start`, little-endian values, and the
// Modbus CRC-16 of all but the last two bytes in those two, low byte first.
// Accessors take configuration addresses. The CRC is written out here, so
// that the checks do not lean on the code under test.
class X7xImage
{
public:
    X7xImage(int start, int length) : bytes(length, char(0xFF)), start(start), length(length) {}
    X7xImage(int start, int length, const QByteArray& image) : bytes(image), start(start), length(length) {}

    int u8(int address) const { return uchar(bytes.at(address - start)); }
    int u16(int address) const { return u8(address) | u8(address + 1) << 8; }
    int i16(int address) const { return int16_t(uint16_t(u16(address))); }
    void set8(int address, int value) { bytes[address - start] = char(value); }
    void set16(int address, int value)
    {
        set8(address, value & 0xFF);
        set8(address + 1, (value >> 8) & 0xFF);
    }

    // Where the CRC lies.
    int crcAt() const { return start + length - 2; }
    // The CRC the image carries, and the one its contents call for.
    int storedCrc() const { return u16(crcAt()); }
    int computedCrc() const { return crc(bytes.constData(), length - 2); }
    // The CRC over all bytes, its own included, comes out 0.
    bool valid() const { return bytes.size() == length && crc(bytes.constData(), length) == 0; }
    // Puts the right CRC in.
    X7xImage& seal()
    {
        set16(crcAt(), computedCrc());
        return *this;
    }

    // The Modbus CRC-16 of `count` bytes.
    static int crc(const char* data, int count)
    {
        unsigned sum = 0xFFFF;
        for (int i = 0; i < count; ++i) {
            sum ^= uchar(data[i]);
            for (int bit = 0; bit < 8; ++bit)
                sum = (sum & 1) ? (sum >> 1) ^ 0xA001 : sum >> 1;
        }
        return int(sum);
    }

    QByteArray bytes;

private:
    int start;
    int length;
};

// The same rules over a whole configuration memory (offset = address):
// whether the image of `length` bytes at `start` holds its CRC, and the CRC
// put right.
inline bool imageCrcGood(const QByteArray& memory, int start, int length)
{
    return memory.size() >= start + length && X7xImage::crc(memory.constData() + start, length) == 0;
}
inline void mendImageCrc(QByteArray& memory, int start, int length)
{
    X7xImage image(start, length, memory.mid(start, length));
    image.seal();
    memory.replace(start, length, image.bytes);
}
