// Configuration files as a user may hand-edit them, read by the VRT-670
// series' own device model: its reader with the series' sections and sensor
// keys, the load into the page (with the page's own rules running as values
// arrive), and the comparison with a file.
//
// Input: the model's row (1 byte), a mode byte (bit 0: answer Yes to the
// questions), then the file's bytes.
// Promises checked beyond "no crash":
// - the check alone and the load agree on whether the file is this model's;
// - a file the model refuses, to load or to compare with, leaves the page as
//   it was: it saves the same text;
// - a comparison shows, it changes nothing: the page saves the same text
//   before and after it;
// - a loaded file gives a page whose saved text loads into a fresh page that
//   saves it again unchanged.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's saved default file there as a seed (how the default_* seeds
// of corpus/fuzz_vrt_670_cfg were made) and leaves.

#include "fuzzcalculator.h"
#include "fuzzpages.h"

#include "kvrt670device.h"
#include "kvrt670factory.h"
#include "kvrt670tables.h"

#include <QStringList>

namespace {

QStringList* names;
// The boxes the operations show: answered at once, Yes or the default.
FuzzBoxes* answers;

// The page's state as its file text shows it; empty when the page refuses
// to be saved (its check found the settings unusable and said so).
QByteArray saved(KVRT670Device* dev)
{
    return fuzzSavedOrRefused(dev);
}

// Per model: the page under test and a fresh page for the round trip.
FuzzPages<KVRT670Device, attr670Qnty> pages(
    [](int row) {
        KVRT670Device* dev = createVrt670Device(row, &names->at(row));
        dev->set_fixed_config(0);
        return dev;
    },
    saved);

void writeSeeds(const QString& into)
{
    for (int row = 0; row < attr670Qnty; ++row) {
        KVRT670Device* dev = pages.page(row);
        dev->set_fixed_config(0);
        const QByteArray text = saved(dev);
        if (!text.isEmpty())
            fuzzWriteSeed(into, QString("default_%1").arg(QString::fromUtf8(attr670[row].suffix).mid(5)),
                          QByteArray(1, char(row)) + char(0) + text);
    }
}

void runOne(int row, const QByteArray& text)
{
    KVRT670Device* dev = pages.page(row);
    dev->set_fixed_config(0);
    const QByteArray before = saved(dev);

    const EDevOperResult checked = dev->read_config(text, true);
    FUZZ_CHECK(checked == DevOperOk || checked == DevOperIncompatibleConfig);
    fuzzCheckSame(before, "before a check", saved(dev), "after", "a check changes nothing");

    // The comparison, from a file as the program hands it over.
    const EDevOperResult compared = fuzzCompareToFile(dev, text);
    FUZZ_CHECK((compared == DevOperOk) == (checked == DevOperOk));
    if (compared == DevOperOk)
        dev->leave(true);
    fuzzCheckSame(before, "before a comparison", saved(dev), "after", "a comparison changes nothing");

    const EDevOperResult loaded = dev->read_config(text, false);
    FUZZ_CHECK(loaded == checked);
    const QByteArray after = saved(dev);
    if (loaded != DevOperOk) {
        fuzzCheckSame(before, "before a refused load", after, "after", "a refused file leaves the page unchanged");
        return;
    }

    // What the loaded page saves loads back exactly; a combo box on no
    // item (saved as -1) gets the page's own choice.
    if (!after.isEmpty())
        pages.checkLoadsBack(row, after, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    fuzzRequireSensorLibraries("fuzz_vrt_670_cfg");
    answers = FuzzBoxes::install();
    names = new QStringList;
    for (const devattr_t& a : attr670)
        *names << QString::fromUtf8(a.name);
    fuzzSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % attr670Qnty;
    answers->yes = data[1] & 1;
    runOne(row, QByteArray(reinterpret_cast<const char*>(data + 2), int(size - 2)));
    // What this input loaded, marked and kept goes with it, on both pages
    // (the calculator's marks too, which a reset of the configuration pages
    // leaves), and what it posted goes now: the next input finds the pages
    // as this one did, so that running an input again leaves nothing more
    // behind and the leak check stays on for every input.
    pages.page(row)->set_fixed_config(0);
    fuzzEndCalculatorMarks(pages.page(row));
    fuzzEndCalculatorMarks(pages.freshPage(row));
    fuzzDeliverPosted();
    return 0;
}
