// Firmware files as a user may pick them: deciphering, the header check and
// the cutting of the body into the blocks sent to the device.
//
// Input: a mode byte (bit 0: the rest is plain text that the target enciphers
// first, as the maker's tools do, so that the header check can pass; bit 1:
// the model's id is -1 instead of 80), the block size (2 bytes), the flags
// (1 byte), the index of the block the device refuses (1 byte, 0xFF none),
// then the file. Promises checked beyond "no crash": a file passes only with
// the marker and this model's id, a foreign file sends nothing, and the
// blocks sent are exactly the body cut as the flags say, up to a refusal.

#include "fuzzkdevice.h"
#include "fuzzmemory.h"
#include "fuzzsupport.h"

#include "kdevice.h"
#include "kfirmware.h"
#include "kproto.h"
#include "kserviceini.h"

#include <QFile>
#include <QList>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The key of these runs only: bytes 00 01 .. 0F.
const uint32_t TestKey[4] = {0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C};

class FwDevice : public FuzzKDevice
{
public:
    explicit FwDevice(int devId) : FuzzKDevice(devId, "VRT-670-211") {}
};

// Firmware preparation ends at the protocol's write_firmware: a recorder
// stands in for the device there.
class BlockRecorder : public FuzzNoDevice
{
public:
    QList<QByteArray> blocks;
    int refuseAt = -1;
    int calls = 0;

    bool write_firmware(const QByteArray* block) override
    {
        FUZZ_CHECK(block != nullptr);
        if (calls++ == refuseAt)
            return false;
        blocks << *block;
        return true;
    }
};

FwDevice* devices[2];

// The blocks a body gives, from the block layout's rules.
QList<QByteArray> expectedBlocks(const QByteArray& body, int block, uint32_t flags)
{
    QList<QByteArray> out;
    for (int offset = 0; offset < body.size(); offset += block) {
        const QByteArray chunk = body.mid(offset, block);
        if ((flags & 1) && chunk.size() == block && chunk.count(char(0xFF)) == block)
            continue;
        QByteArray packet;
        const uint32_t o = uint32_t(offset);
        if (flags & 4)
            packet += QByteArray(1, char(o)) + char(o >> 8) + char(o >> 16) + char(o >> 24);
        else
            packet += QByteArray(1, char(o >> 8)) + char(o);
        if (flags & 2)
            packet += char(chunk.size() & 0xFF);
        out << packet + chunk;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    kservice::setIniPath(
        fuzzScratchFile("service.ini", "[Service]\nFirmwareKey = 000102030405060708090a0b0c0d0e0f\n"));
    devices[0] = new FwDevice(80);
    devices[1] = new FwDevice(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t mode = in.ConsumeIntegral<uint8_t>();
    const uint16_t block = in.ConsumeIntegral<uint16_t>();
    const uint32_t flags = in.ConsumeIntegral<uint8_t>();
    const uint8_t refuse = in.ConsumeIntegral<uint8_t>();
    const std::string rest = in.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), int(rest.size()));

    FwDevice& dev = *devices[(mode >> 1) & 1];
    QByteArray plain;
    QByteArray image = file;
    if (mode & 1) {
        plain = file;
        xtea_crypt(true, image.data(), image.size(), TestKey);
    }

    const QByteArray handed = image;
    BlockRecorder link;
    link.refuseAt = refuse == 0xFF ? -1 : refuse;
    const EDevOperResult result = dev.updateFWBody(&link, &image, block, flags);

    FUZZ_CHECK(image.size() == file.size());
    if (block == 0) {
        // Not a size any caller passes: refused before anything happens.
        FUZZ_CHECK(result != DevOperOk && link.calls == 0 && image == handed);
        return 0;
    }
    if (mode & 1)
        FUZZ_CHECK(image == plain); // deciphered in place, whole blocks and tail alike
    const bool ours = image.size() >= 2 && image.at(0) == 0x10 && static_cast<signed char>(image.at(1)) == dev.id;
    if (!ours) {
        FUZZ_CHECK(result == DevOperForeignFirmware);
        FUZZ_CHECK(link.calls == 0);
        return 0;
    }
    const QList<QByteArray> expected = expectedBlocks(image.mid(2), block, flags);
    if (link.refuseAt >= 0 && link.refuseAt < expected.size()) {
        FUZZ_CHECK(result == DevOperWriteFailed);
        FUZZ_CHECK(link.calls == link.refuseAt + 1);
        FUZZ_CHECK(link.blocks == expected.mid(0, link.refuseAt));
    } else {
        FUZZ_CHECK(result == DevOperOk);
        FUZZ_CHECK(link.blocks == expected);
    }
    return 0;
}
