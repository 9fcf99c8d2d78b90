// VRT-640 configuration images as a carrier or an image file hands them
// over, and configuration files as a user opens them, through the series'
// own device model: the read (image to widgets, masks to checks, groups), the
// comparison, the write (widgets and checks to the image) and the file a
// user saves from the page.
//
// Input: a model byte (bit 0: the 16-place model), a mode byte (bit 0: the
// rest is a configuration file, else an image; bit 1: also compare; bit 2:
// also write and save), then the image or the file text.
// Promises checked beyond "no crash": a read succeeds exactly when it brings
// the 26 bytes of the image, and a failed one leaves the page alone; what a
// page writes reads back into a page that writes it again byte for byte,
// and holds every place's module id as the page's saved file does; a saved
// file loads back to the same text, unless the page holds a row it cannot
// hold, when the save is refused with one box; a reset page saves as a new
// one. A write is refused with one box, sending nothing, while a row is
// marked, and also while a place the 8-place model never shows holds a
// module id the carrier's byte cannot store (a file gave it: the place is
// not marked, as the user cannot reach it, and a save keeps the id).
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// both models' default images and files there as seeds (how
// corpus/fuzz_vrt_640 was made) and leaves.

#include "fuzzpages.h"

#include "kproto.h"
#include "kvrt640device.h"
#include "kvrt640image.h"

#include <QList>
#include <QVector>

#include <cmath>

namespace {

// A protocol over a byte array standing in for the carrier's memory: a
// read brings what the array holds from the address on, however many bytes
// that is, as a damaged answer may.
class Memory : public FuzzMemory
{
public:
    using FuzzMemory::read_cfg_data;
    using FuzzMemory::write_cfg_data;

    bool write_cfg_data(unsigned address, const QByteArray& data) override
    {
        ++writes;
        bytes = QByteArray(int(address), char(0xFF)) + data;
        return true;
    }
    bool read_cfg_data(unsigned address, QByteArray* data) override
    {
        if (!data || address != 0)
            return false;
        *data = bytes;
        return true;
    }
    bool read_cfg_data(unsigned, char*) override { return false; }
};

// The boxes: every one answered with its default; none is expected.
FuzzBoxes* answers;

// The text a save makes; empty when the page holds a row it cannot hold
// (the save is refused with one box, nothing written).
QByteArray saved(KVRT640* dev)
{
    const int before = answers->shown;
    const QByteArray text = fuzzSaved(dev);
    answers->shown = before; // the save's own box: reading and writing still ask nothing
    return text;
}

// Per model (bit 0: the 16-place one).
FuzzPages<KVRT640, 2> pages([](int model) { return new KVRT640(EVRTDevId(model ? 71 : 70),
                                                               model ? "VRT-640-202" : "VRT-640-102"); },
                            saved);

// The module id of each place (from 0) as a saved text holds it, under
// its "[Slot M<n>]" section; NaN where the text holds none.
QVector<double> savedModuleIds(const QByteArray& text)
{
    QVector<double> ids(vrt640MaxPlaces, std::nan(""));
    int place = -1;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            bool ok = false;
            const int n = line.startsWith("[Slot M") && line.endsWith(']') ? line.mid(7, line.size() - 8).toInt(&ok)
                                                                          : 0;
            place = ok && n >= 1 && n <= vrt640MaxPlaces ? n - 1 : -1;
            continue;
        }
        const int eq = line.indexOf('=');
        if (place < 0 || eq < 0 || line.left(eq).trimmed() != "Barrier")
            continue;
        bool ok = false;
        const double id = line.mid(eq + 1).trimmed().toDouble(&ok);
        if (ok)
            ids[place] = id;
    }
    return ids;
}

bool storable(double id)
{
    return id >= 0 && id <= 255 && id == std::trunc(id);
}

// The image a write sends; empty when the write was refused with one box,
// nothing sent: while the page holds a row it cannot hold, or a place the
// model never shows holds an id the carrier cannot store. What is sent
// holds every place's module id as the page's saved file does.
QByteArray written(KVRT640* dev)
{
    const int before = answers->shown;
    const bool marked = !dev->markedRows().isEmpty();
    const QVector<double> ids = marked ? QVector<double>() : savedModuleIds(saved(dev));
    bool hiddenUnstorable = false;
    for (int p = dev->places(); p < ids.size(); ++p)
        if (!std::isnan(ids.at(p)) && !storable(ids.at(p)))
            hiddenUnstorable = true;
    const bool refuse = marked || hiddenUnstorable;
    Memory mem;
    const EDevOperResult r = fuzzWrite(dev, &mem, refuse);
    answers->shown = before;
    if (refuse)
        return QByteArray();
    FUZZ_CHECK(r == DevOperOk);
    FUZZ_CHECK(mem.writes == 1 && mem.bytes.size() == vrt640ImageSize);
    for (int p = 0; p < ids.size(); ++p)
        if (!std::isnan(ids.at(p)))
            FUZZ_CHECK(uint8_t(mem.bytes.at(vrt640ModuleBase + p)) == ids.at(p));
    return mem.bytes;
}

void writeSeeds(const QString& folder)
{
    for (int model = 0; model < 2; ++model) {
        const QByteArray head(1, char(model));
        fuzzWriteSeed(folder, QString("default_image_%1").arg(model ? 16 : 8),
                      head + char(0x06) + written(pages.page(model)));
        fuzzWriteSeed(folder, QString("default_file_%1").arg(model ? 16 : 8),
                      head + char(0x07) + pages.defaultText(model));
    }
}

// What the page writes reads back into a fresh page that writes it again.
void roundTrips(KVRT640* dev, int model)
{
    const QByteArray first = written(dev);
    if (first.isEmpty()) {
        // The save refuses too while a row is marked (fuzzSaved checks it);
        // an id a hidden place holds goes to a file as it came.
        const QByteArray text = saved(dev);
        if (!text.isEmpty())
            pages.checkLoadsBack(model, text, false);
        return;
    }
    Memory again;
    again.bytes = first;
    KVRT640* other = pages.freshPage(model);
    FUZZ_CHECK(other->read_cfg_from_device(&again) == DevOperOk);
    fuzzCheckSame(first, "written", written(other), "then", "what a page writes reads back and writes the same",
                  true);
    if (model == 0)
        FUZZ_CHECK(first.mid(7, 2) == QByteArray(2, char(0xFF)));

    const QByteArray text = saved(dev);
    if (!text.isEmpty())
        pages.checkLoadsBack(model, text, false);
}

void run(KVRT640* dev, int model, uint8_t mode, const QByteArray& input)
{
    const QByteArray before = saved(dev);
    if (mode & 1) {
        const EDevOperResult r = dev->read_config(input, false);
        FUZZ_CHECK(r == DevOperOk || r == DevOperIncompatibleConfig);
        if (r != DevOperOk) {
            FUZZ_CHECK(saved(dev) == before);
            return;
        }
        if (mode & 2) {
            FUZZ_CHECK(fuzzCompareToFile(dev, input) == DevOperOk);
            dev->leave(true);
        }
    } else {
        Memory mem;
        mem.bytes = input;
        const EDevOperResult r = dev->read_cfg_from_device(&mem);
        FUZZ_CHECK(mem.writes == 0);
        if (input.size() != vrt640ImageSize) {
            FUZZ_CHECK(r == DevOperReadFailed);
            FUZZ_CHECK(dev->compare_to_device(&mem) == DevOperReadFailed);
            FUZZ_CHECK(saved(dev) == before);
            return;
        }
        FUZZ_CHECK(r == DevOperOk);
        if (mode & 2) {
            FUZZ_CHECK(dev->compare_to_device(&mem) == DevOperOk);
            dev->leave(true);
        }
    }
    if (mode & 4)
        roundTrips(dev, model);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    answers = FuzzBoxes::install();
    fuzzSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int model = data[0] & 1;
    run(pages.page(model), model, data[1], QByteArray(reinterpret_cast<const char*>(data + 2), int(size) - 2));
    // Reading, comparing and writing ask nothing.
    FUZZ_CHECK(answers->shown == 0);
    pages.checkReset(model);
    return 0;
}
