// ZKV-3xx configuration images and configuration files through the series'
// own device model: the read (image to widgets through the voltage and
// pause-code hooks), the comparison with the device and with the file, the
// write (widgets to image) and the file a user saves from the page.
//
// Input: the model (1 byte: the five models of the series, then a name the
// model table does not hold), a mode byte (bit 0: also compare; bit 1: also
// read the rest of the input as a configuration file; bit 2: give that text
// the model's own [Device] section), then the image of addresses 1..44,
// then the file text. What the input lacks of the image stays erased.
// Promises checked beyond "no crash": a read touches no device byte and
// succeeds (the image has no checksum); what a page writes reads back into
// a page that writes it again byte for byte; a saved file loads back to the
// same text (a combo box on no item, saved as -1, aside), unless the page
// holds a row it cannot hold, when the save is refused with one box; a
// refused file leaves the page alone; a reset page saves as a new one.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's default image there as a seed (how corpus/fuzz_zkv_3xx was
// made) and leaves.

#include "fuzzpages.h"

#include "kproto.h"
#include "kzkv3xxtables.h"
#include "tzkv3xx.h"

namespace {

// The device's memory: 64 bytes, erased.
class Memory : public FuzzMemory
{
public:
    Memory() : FuzzMemory(QByteArray(64, char(0xFF))) {}
};

const char* const names[] = {"ZKV-314-100-420-222-211", "ZKV-314-110-420-222-211", "ZKV-314-100-420-111-111",
                             "ZKV-314-110-420-111-111", "ZKV-325", "ZKV-399"};
constexpr int modelCount = 6;

// The text a save makes; empty when the page holds a row it cannot hold
// (the save is refused with one box, nothing written).
QByteArray saved(TZKV3xx* dev)
{
    return fuzzSaved(dev);
}

FuzzPages<TZKV3xx, modelCount> pages([](int row) { return new TZKV3xx(names[row]); }, saved);

// The span a write sends; empty when the page holds a row it cannot hold
// (the write is refused with one box, nothing sent).
QByteArray written(TZKV3xx* dev)
{
    Memory mem;
    const bool refuse = !dev->markedRows().isEmpty();
    const EDevOperResult r = fuzzWrite(dev, &mem, refuse);
    if (refuse)
        return QByteArray();
    FUZZ_CHECK(r == DevOperOk);
    FUZZ_CHECK(mem.writes == 1 && mem.bytes.size() == 64);
    FUZZ_CHECK(mem.bytes.at(0) == char(0xFF) && mem.bytes.mid(45) == QByteArray(19, char(0xFF)));
    return mem.bytes.mid(zkv3xx::firstAddress, zkv3xx::spanSize);
}

void writeSeeds(const QString& folder)
{
    for (int row = 0; row < modelCount; ++row)
        fuzzWriteSeed(folder, QString("default_%1").arg(names[row]),
                      QByteArray(1, char(row)) + char(0x07) + written(pages.page(row)) + saved(pages.page(row)));
}

void run(int row, uint8_t mode, const QByteArray& image, const QByteArray& text)
{
    TZKV3xx* dev = pages.page(row);
    Memory mem;
    mem.bytes.replace(zkv3xx::firstAddress, image.size(), image);
    const QByteArray held = mem.bytes;
    FUZZ_CHECK(dev->read_cfg_from_device(&mem) == DevOperOk);
    FUZZ_CHECK(mem.bytes == held && mem.writes == 0);
    if (mode & 1) {
        FUZZ_CHECK(dev->compare_to_device(&mem) == DevOperOk);
        dev->leave(true);
    }

    // What the page writes reads back into a page that writes it again.
    const QByteArray first = written(dev);
    if (!first.isEmpty()) {
        Memory again;
        again.bytes.replace(zkv3xx::firstAddress, first.size(), first);
        TZKV3xx* other = pages.freshPage(row);
        FUZZ_CHECK(other->read_cfg_from_device(&again) == DevOperOk);
        fuzzCheckSame(first, "written", written(other), "then   ", "a written image reads back as written", true);
    }

    if (mode & 2) {
        const QByteArray file = (mode & 4) ? fuzzWithDeviceSection(text, int(dev->id), names[row]) : text;
        const QByteArray before = saved(dev);
        const EDevOperResult r = dev->read_config(file, false);
        FUZZ_CHECK(r == DevOperOk || r == DevOperIncompatibleConfig);
        if (r != DevOperOk)
            FUZZ_CHECK(saved(dev) == before);
        if (mode & 1) {
            const EDevOperResult c = fuzzCompareToFile(dev, file);
            FUZZ_CHECK(c == DevOperOk || c == DevOperIncompatibleConfig);
            dev->leave(true);
        }
    }

    // What a user saves loads back exactly.
    const QByteArray out = saved(dev);
    if (!out.isEmpty())
        pages.checkLoadsBack(row, out, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    fuzzSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % modelCount;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), int(size) - 2);
    run(row, data[1], rest.left(zkv3xx::spanSize), rest.mid(zkv3xx::spanSize));

    // Reset to the defaults, the page saves as a new one.
    pages.checkReset(row);
    return 0;
}
