#pragma once

#include <QByteArray>

// A VRT-670 configuration image as the device keeps it: 1631 bytes at
// configuration addresses 2000 to 3630, little-endian values, and the
// Modbus CRC-16 of the first 1629 bytes in the last two, low byte first.
// Accessors take configuration addresses.
class Image670
{
public:
    static constexpr int base = 2000;
    static constexpr int size = 1631;
    static constexpr int crcAt = 3629;

    Image670() : bytes(size, char(0xFF)) {}
    explicit Image670(const QByteArray& image) : bytes(image) {}

    int u8(int address) const;
    int i16(int address) const;
    int u16(int address) const;
    void set8(int address, int value);
    void set16(int address, int value);

    // The CRC the image carries, and the one its contents call for.
    int storedCrc() const { return u16(crcAt); }
    int computedCrc() const;
    // The CRC over all bytes, its own included, comes out 0.
    bool valid() const;
    // Puts the right CRC in.
    Image670& seal();

    QByteArray bytes;
};
