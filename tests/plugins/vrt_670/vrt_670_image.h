#pragma once

#include "vrt_x7x_image.h"

// A VRT-670 configuration image: 1631 bytes at configuration addresses 2000
// to 3630, the CRC in the last two.
class Image670 : public X7xImage
{
public:
    static constexpr int base = 2000;
    static constexpr int size = 1631;
    static constexpr int crcAt = 3629;

    Image670() : X7xImage(base, size) {}
    explicit Image670(const QByteArray& image) : X7xImage(base, size, image) {}
};
