// VRT-820 configuration images and files through the series' own device
// model: an image goes into the page as a device read puts it there, a file
// as a user opens it; then the page writes its image and saves its file.
//
// Input: the model (1 byte: the six variants), a mode byte (bit 1: also
// read the rest of the input as a configuration file; bit 2: give that text
// the model's own [Device] section), then the image of addresses 10..37,
// then the file text. What the input lacks of the image stays erased.
// Promises checked beyond "no crash": after any input the ports show the
// directions the two commutations give (a commutation on no entry counting
// as "Off"), but for a port held otherwise, which is marked and shows what
// its source holds, never the commutations' own; a direction the variant
// lacks is "Off" or on no entry; an
// image read and written with no edit comes back as it was (but for the
// bytes no row uses, written 0xFF), or the write is refused with one box
// and nothing written; what a page writes reads
// back into a page that writes it again byte for byte; a saved file loads
// back to the same text, and a refused save shows one box; a refused file
// leaves the page alone; a reset page saves as a new one.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's default image and file there as seeds (how
// corpus/fuzz_vrt_820 was made) and leaves.

#include "fuzzpages.h"

#include "kunheld.h"
#include "kvrt820_form.h"
#include "kvrt820device.h"
#include "kvrt820tables.h"

namespace {

const char* const names[vrt820ModelQnty] = {"VRT-820-003", "VRT-820-023", "VRT-820-103",
                                            "VRT-820-111", "VRT-820-123", "VRT-820-222"};

// The saved text, or empty after the one box of a refused save.
QByteArray saved(KVRT820* dev)
{
    return fuzzSaved(dev);
}

FuzzPages<KVRT820, vrt820ModelQnty> pages([](int row) { return createVrt820Device(names[row]); }, saved);

const QList<int> unusedBytes{12, 13, 19, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35};

QByteArray written(KVRT820* dev)
{
    const QByteArray image = dev->imageFromPage();
    FUZZ_CHECK(image.size() == vrt820FirstAddress + vrt820SpanSize);
    FUZZ_CHECK(image.left(vrt820FirstAddress) == QByteArray(vrt820FirstAddress, char(0xFF)));
    // The bytes no row uses stay erased.
    for (int a : unusedBytes)
        FUZZ_CHECK(image.at(a) == char(0xFF));
    return image;
}

// The ports follow the commutations the page shows, or are marked for a
// direction their source holds otherwise.
void checkRules(KVRT820* dev)
{
    Ui_KVRT820* ui = dev->form();
    const int tx = KVRT820::optical_commutations.indexOf(ui->optical_tx_comm_combo->currentText());
    const int rx = KVRT820::optical_commutations.indexOf(ui->optical_rx_comm_combo->currentText());
    if (!dev->hasTransmitter())
        FUZZ_CHECK(tx == commOff || tx < 0);
    if (!dev->hasReceiver())
        FUZZ_CHECK(rx == commOff || rx < 0);
    const int etx = qMax(tx, 0);
    const int erx = qMax(rx, 0);
    for (int port = 1; port <= 2; ++port) {
        const QComboBox* combo = dev->portCombo(port);
        const bool follows = combo->currentIndex() == port_directions[etx][erx][port - 1];
        if (follows == kunheld::isMarked(combo)) {
            fprintf(stderr, "tx %d rx %d: port %d shows %d%s\n", tx, rx, port, combo->currentIndex(),
                    kunheld::isMarked(combo) ? ", marked" : "");
            FUZZ_CHECK(!"the ports follow the commutations, or are marked and show their source");
        }
    }
}

void writeSeeds(const QString& folder)
{
    for (int row = 0; row < vrt820ModelQnty; ++row)
        fuzzWriteSeed(folder, QString("default_%1").arg(names[row]),
                      QByteArray(1, char(row)) + char(0x06) + written(pages.page(row)).mid(vrt820FirstAddress)
                          + saved(pages.page(row)));
}

void run(int row, uint8_t mode, const QByteArray& span, const QByteArray& text)
{
    KVRT820* dev = pages.page(row);
    QByteArray image(vrt820FirstAddress + vrt820SpanSize, char(0xFF));
    image.replace(vrt820FirstAddress, span.size(), span);
    dev->imageToPage(image, false);
    checkRules(dev);

    // Read, then written with no edit: the device gets back what it held,
    // or the write is refused with one box.
    const QByteArray first = written(dev);
    const bool refused = !dev->markedRows().isEmpty();
    const EDevOperResult w = fuzzWrite(dev, nullptr, refused);
    if (!refused) {
        FUZZ_CHECK(w == DevOperWriteFailed);
        QByteArray held = image;
        for (int a : unusedBytes)
            held[a] = char(0xFF);
        fuzzCheckSame(held, "held   ", first, "written", "an image read and written comes back as it was", true);
    }

    // What the page writes reads back into a page that writes it again.
    KVRT820* other = pages.freshPage(row);
    other->imageToPage(first, false);
    fuzzCheckSame(first, "written", written(other), "then   ", "a written image reads back as written", true);

    if (mode & 2) {
        const QByteArray file = (mode & 4) ? fuzzWithDeviceSection(text, 60, names[row]) : text;
        const QByteArray pageBefore = dev->imageFromPage();
        const QStringList openBefore = dev->markedRows();
        const EDevOperResult r = dev->read_config(file, false);
        FUZZ_CHECK(r == DevOperOk || r == DevOperIncompatibleConfig);
        if (r != DevOperOk) {
            FUZZ_CHECK(dev->imageFromPage() == pageBefore);
            FUZZ_CHECK(dev->markedRows() == openBefore);
        }
        checkRules(dev);
    }

    // What a user saves loads back exactly.
    const QByteArray out = saved(dev);
    if (!out.isEmpty())
        pages.checkLoadsBack(row, out, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    FuzzBoxes::install();
    fuzzSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % vrt820ModelQnty;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), int(size) - 2);
    run(row, data[1], rest.left(vrt820SpanSize), rest.mid(vrt820SpanSize));

    // Reset to the defaults, the page saves as a new one.
    pages.checkReset(row);
    checkRules(pages.page(row));
    return 0;
}
