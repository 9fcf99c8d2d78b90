#pragma once

#include <cstdint>

// The firmware files' block cipher: an XTEA variant whose rounds add their
// three terms instead of XORing two of them. Works on whole 8-byte blocks
// in place; a trailing partial block is left alone. The key is four words.
void xtea_crypt(bool encipher, char* data, int length, const uint32_t key[4]);
