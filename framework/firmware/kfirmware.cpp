/*
 * Deciphers and sends device firmware. xtea_crypt codes whole 8-byte blocks in place with a
 * four-word key. updateFWBody reads the key from the service settings, deciphers the image in
 * place and checks its two-byte header. It then cuts the body into fixed-size blocks, each
 * prefixed with its offset and optionally its length, and sends them through link->write_firmware.
 * Before every block it processes events and checks that the same unit is still bound.
 */
#include "kfirmware.h"

#include "kboundunit.h"
#include "kdevice.h"
#include "kdialogs.h"
#include "kproto.h"
#include "kserviceini.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

// Added to the round sum once per round; after 32 rounds the sum is Delta * 32 (mod 2^32), which
// deciphering starts from.
const uint32_t Delta = 0x9E3779B9u;
const char FirmwareMarker = 0x10;

// The bit flags of updateFWBody.
const uint32_t SkipErasedChunks = 1;
// Flag values for updateFWBody: LengthByte adds a length byte after the offset, and LongOffset
// widens the offset to four bytes.
const uint32_t LengthByte = 2;
const uint32_t LongOffset = 4;

// Little-endian: the bytes 01 02 03 04 give 0x04030201.
uint32_t loadWord(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

void storeWord(char* p, uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((w >> (8 * i)) & 0xFF);
}

bool allErased(const QByteArray& chunk)
{
    for (char c : chunk)
        if (static_cast<unsigned char>(c) != 0xFF)
            return false;
    return true;
}

} // namespace

void xtea_crypt(bool encipher, char* data, int length, const uint32_t key[4])
{
    if (!data || !key)
        return;
    // Only whole blocks are coded: with a length of 20, blocks at 0 and 8 are processed and the
    // last 4 bytes stay as they are.
    for (int offset = 0; offset + 8 <= length; offset += 8) {
        uint32_t l = loadWord(data + offset);
        uint32_t r = loadWord(data + offset + 4);
        if (encipher) {
            uint32_t s = 0;
            for (int round = 0; round < 32; ++round) {
                l += ((r << 4) ^ (r >> 5)) + (s ^ r) + key[s & 3];
                s += Delta;
                r += ((l << 4) ^ (l >> 5)) + (s ^ l) + key[(s >> 11) & 3];
            }
        } else {
            // Deciphering undoes the rounds in reverse: it starts from the final sum and updates r
            // before l in each round.
            uint32_t s = Delta * 32;
            for (int round = 0; round < 32; ++round) {
                r -= ((l << 4) ^ (l >> 5)) + (s ^ l) + key[(s >> 11) & 3];
                s -= Delta;
                l -= ((r << 4) ^ (r >> 5)) + (s ^ r) + key[s & 3];
            }
        }
        storeWord(data + offset, l);
        storeWord(data + offset + 4, r);
    }
}

EDevOperResult KDevice::updateFWBody(KProto* link, QByteArray* image, uint16_t block, uint32_t flags)
{
    // A block size of 0 would never advance the offset, so it is refused.
    if (!link || !image || block == 0)
        return DevOperWriteFailed;
    // Events are processed before every block: a unit swapped in or
    // plugged in anew meanwhile gets no block of this upgrade.
    const KBoundUnit unit(link);
    // KBoundUnit records the unit bound to link now, so that held() can later tell whether it is
    // still the same one.
    uint32_t key[4];
    if (!kservice::firmwareKey(key)) {
        // A maker setting missing on this machine: tell the user, send nothing.
        showErrorMsg(tr("The firmware key is missing or malformed in service.ini beside the program; "
                        "firmware cannot be upgraded"),
                     tr("Firmware upgrade"));
        return DevOperCancelled;
    }
    // The image is deciphered in place, so the caller's array holds the plain image afterwards,
    // even when a later check fails.
    xtea_crypt(false, image->data(), image->size(), key);
    // The key words are cleared as soon as deciphering is done.
    for (uint32_t& k : key)
        k = 0;
    // Byte 0 must be the marker and byte 1 this model's id; the size check comes first so that
    // at() stays in range.
    if (image->size() < 2 || !isFirmwareIdValid(image->at(1)) || image->at(0) != FirmwareMarker)
        return DevOperForeignFirmware;

    const QByteArray body = image->mid(2);
    const uint32_t n = uint32_t(body.size());
    set_pbar_max(int(n));
    bool sentAny = false;
    // With n = 300 and block = 128, the offsets are 0, 128 and 256, and the last chunk has 44
    // bytes.
    for (uint32_t offset = 0; offset < n; offset += block) {
        QCoreApplication::processEvents();
        if (!unit.held()) {
            showErrorMsg(KBoundUnit::stopped(sentAny ? KBoundUnit::UpgradePart : KBoundUnit::UpgradeNothing),
                         tr("Firmware upgrade"));
            return DevOperCancelled;
        }
        const QByteArray chunk = body.mid(int(offset), block);
        // Only full chunks that are all 0xFF are skipped; a short final chunk is always sent.
        if ((flags & SkipErasedChunks) && chunk.size() == block && allErased(chunk))
            continue;
        QByteArray packet;
        // Offset 0x1234 goes as 34 12 00 00 in long form, or as 12 34 (high byte first, truncated
        // to 16 bits) in short form.
        if (flags & LongOffset) {
            for (int i = 0; i < 4; ++i)
                packet.append(char((offset >> (8 * i)) & 0xFF));
        } else {
            packet.append(char((offset >> 8) & 0xFF));
            packet.append(char(offset & 0xFF));
        }
        // The low 8 bits of the chunk size, so a 256-byte chunk is sent with a length of 0.
        if (flags & LengthByte)
            packet.append(char(chunk.size() & 0xFF));
        packet.append(chunk);
        // Set before the write, so a write that fails counts as a partial upgrade.
        sentAny = true;
        // A node gone dead under the block: the unit went midway.
        if (!link->write_firmware(&packet))
            return unit.held() ? DevOperWriteFailed : unitStopped(DevOperWriteFailed, KBoundUnit::UpgradePart);
        set_pbar_value(int(offset));
    }
    return DevOperOk;
}
