#pragma once

#include <cstdint>

// Reflected CRC-16; with initial 0xFFFF and polynomial 0xA001 it is the
// Modbus form used by configuration images and the serial bus.
uint16_t crc16(const char* data, int length, uint16_t initial, uint16_t polynomial);

// Length-prefixed frames: byte 0 is the frame length n (checksum included),
// byte n-1 the sum of bytes 0..n-2 modulo 256.
uint8_t calcKSum(const uint8_t* frame);
bool verifyKSum(const uint8_t* frame);
void appendKSum(uint8_t* frame);
