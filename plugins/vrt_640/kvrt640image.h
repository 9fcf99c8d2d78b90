#pragma once

#include <QByteArray>
#include <QVector>
#include <cstdint>

// The VRT-640's configuration image: 26 bytes from configuration address 0,
// image index = address.
constexpr int vrt640ImageSize = 26;
constexpr int vrt640ParamsQnty = 54;
constexpr int vrt640MaxPlaces = 16;
// Module id of place p (from 0) at vrt640ModuleBase + p.
constexpr uint16_t vrt640ModuleBase = 9;
constexpr uint16_t vrt640FaultResetAddress = 25;

// Rows of `params`.
constexpr int vrt640RowModbusAddress = 0;
constexpr int vrt640RowBaudRate = 1;
constexpr int vrt640RowParity = 2;
constexpr int vrt640RowStopBits = 3;
constexpr int vrt640RowInterval = 4;
constexpr int vrt640RowFaultReset = 5;
constexpr int vrt640RowBarrier(int place) { return 6 + 3 * place; }
constexpr int vrt640RowChannels(int place) { return 7 + 3 * place; }
// -1 unless row is a "Barrier" / "Ch1 mask" row; else its place.
int vrt640BarrierPlace(int row);
int vrt640ChannelsPlace(int row);

// The channel checks of a place as the page holds them: bit 0 channel 1,
// bit 1 channel 2; a set bit means the channel's error is accounted for in
// the carrier's global error indication. The image stores the inverse.
//
// With P places (8 or 16) the masks take P / 4 bytes from address 4 + P / 4
// downwards, four places to a byte, place 4j + k + 1 in byte 4 + P / 4 - j
// with channel 1 in bit 2k and channel 2 in bit 2k + 1.

// The image index of the byte that holds place `place` (from 0).
int vrt640MaskByte(int places, int place);
// Writes the mask bytes of checks.size() places (8 or 16) into image, which
// must hold them; the other bytes stay. False (nothing written) otherwise.
bool vrt640PackMasks(const QVector<uint8_t>& checks, QByteArray* image);
// The checks of `places` places from the image's mask bytes; false (checks
// untouched) when the place count is not 8 or 16 or the image is too short.
bool vrt640UnpackMasks(const QByteArray& image, int places, QVector<uint8_t>* checks);
