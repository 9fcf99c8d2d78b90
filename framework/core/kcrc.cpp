/*
 * Computes checksums for data blocks and length-prefixed frames. crc16 runs a bitwise reflected
 * CRC with a caller-given seed and polynomial. The KSum functions compute, check or store a
 * one-byte additive sum in a frame's last byte.
 */
#include "kcrc.h"

uint16_t crc16(const char* data, int length, uint16_t initial, uint16_t polynomial)
{
    uint16_t crc = initial;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<uint8_t>(data[i]);
        // Each byte's eight bits are shifted out low bit first, and the polynomial is XORed in
        // whenever a 1 leaves.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ polynomial) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint8_t calcKSum(const uint8_t* frame)
{
    if (!frame || frame[0] < 2)
        return 0;
    // The length byte is itself summed: frame {4, 1, 2, x} gives x = 4+1+2 = 7. The buffer must
    // hold frame[0] bytes.
    const int n = frame[0];
    unsigned sum = 0;
    for (int i = 0; i <= n - 2; ++i)
        sum += frame[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

bool verifyKSum(const uint8_t* frame)
{
    if (!frame || frame[0] < 2)
        return false;
    return calcKSum(frame) == frame[frame[0] - 1];
}

void appendKSum(uint8_t* frame)
{
    if (!frame || frame[0] < 2)
        return;
    frame[frame[0] - 1] = calcKSum(frame);
}
