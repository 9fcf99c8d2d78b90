/*
 * Maps rows of params to places and converts between a place's channel checks and the image's mask
 * bytes. Rows from 6 come in threes per place (Barrier, Ch1 mask, then one more). Packing and
 * unpacking walk four places per byte and invert each bit, and both refuse any place count but 8
 * or 16.
 */
#include "kvrt640image.h"

namespace {

bool validPlaces(int places)
{
    return places == 8 || places == 16;
}

} // namespace

int vrt640BarrierPlace(int row)
{
    // Row 9 gives (9 - 6) % 3 = 0, so it is place 1's Barrier row; row 10 gives -1 here but place
    // 1 in vrt640ChannelsPlace.
    return row >= 6 && row < vrt640ParamsQnty && (row - 6) % 3 == 0 ? (row - 6) / 3 : -1;
}

int vrt640ChannelsPlace(int row)
{
    return row >= 6 && row < vrt640ParamsQnty && (row - 6) % 3 == 1 ? (row - 6) / 3 : -1;
}

int vrt640MaskByte(int places, int place)
{
    // With 16 places, place 5 is in byte 4 + 4 - 1 = 7. Place 0 has the highest index, so checking
    // it is enough to show that the image holds every mask byte.
    return 4 + places / 4 - place / 4;
}

bool vrt640PackMasks(const QVector<uint8_t>& checks, QByteArray* image)
{
    const int places = checks.size();
    if (!image || !validPlaces(places) || image->size() <= vrt640MaskByte(places, 0))
        return false;
    for (int j = 0; j < places / 4; ++j) {
        uint8_t byte = 0;
        for (int k = 0; k < 4; ++k) {
            const uint8_t c = checks.at(4 * j + k);
            // A set image bit: the channel is NOT accounted for.
            if (!(c & 1))
                byte |= uint8_t(1u << (2 * k));
            if (!(c & 2))
                byte |= uint8_t(1u << (2 * k + 1));
        }
        (*image)[vrt640MaskByte(places, 4 * j)] = char(byte);
    }
    return true;
}

bool vrt640UnpackMasks(const QByteArray& image, int places, QVector<uint8_t>* checks)
{
    if (!checks || !validPlaces(places) || image.size() <= vrt640MaskByte(places, 0))
        return false;
    checks->resize(places);
    for (int j = 0; j < places / 4; ++j) {
        const uint8_t byte = uint8_t(image.at(vrt640MaskByte(places, 4 * j)));
        for (int k = 0; k < 4; ++k) {
            uint8_t c = 0;
            if (!(byte & (1u << (2 * k))))
                c |= 1;
            if (!(byte & (1u << (2 * k + 1))))
                c |= 2;
            (*checks)[4 * j + k] = c;
        }
    }
    return true;
}
