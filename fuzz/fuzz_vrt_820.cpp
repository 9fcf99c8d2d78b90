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
// as "Off"), and a direction the variant lacks is "Off" or on no entry; an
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

#include "fuzzboxes.h"
#include "fuzzsupport.h"

#include "kvrt820_form.h"
#include "kvrt820device.h"
#include "kvrt820tables.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

const char* const names[vrt820ModelQnty] = {"VRT-820-003", "VRT-820-023", "VRT-820-103",
                                            "VRT-820-111", "VRT-820-123", "VRT-820-222"};


KVRT820* pages[vrt820ModelQnty];
KVRT820* fresh[vrt820ModelQnty];
QByteArray defaults[vrt820ModelQnty];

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

// The saved text, or empty after the one box of a refused save.
QByteArray saved(KVRT820* dev)
{
    FuzzBoxes* boxes = FuzzBoxes::install();
    QByteArray text;
    const int before = boxes->shown;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == DevOperOk || r == DevOperCancelled);
    FUZZ_CHECK(boxes->shown == before + (r == DevOperOk ? 0 : 1));
    FUZZ_CHECK(r == DevOperOk ? !text.isEmpty() : text.isEmpty());
    FUZZ_CHECK((r == DevOperOk) == dev->markedRows().isEmpty());
    return text;
}

KVRT820* page(int row)
{
    if (!pages[row]) {
        pages[row] = createVrt820Device(names[row]);
        fresh[row] = createVrt820Device(names[row]);
        defaults[row] = saved(pages[row]);
    }
    return pages[row];
}

// The ports follow the commutations the page shows.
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
    if (dev->portCombo(1)->currentIndex() != port_directions[etx][erx][0]
        || dev->portCombo(2)->currentIndex() != port_directions[etx][erx][1]) {
        fprintf(stderr, "tx %d rx %d: ports %d %d\n", tx, rx, dev->portCombo(1)->currentIndex(),
                dev->portCombo(2)->currentIndex());
        FUZZ_CHECK(!"the ports follow the commutations");
    }
}

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    for (int row = 0; row < vrt820ModelQnty; ++row) {
        QFile f(QDir(folder).filePath(QString("default_%1").arg(names[row])));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, char(row)) + char(0x06) + written(page(row)).mid(vrt820FirstAddress)
                    + saved(page(row)));
    }
}

void run(int row, uint8_t mode, const QByteArray& span, const QByteArray& text)
{
    KVRT820* dev = page(row);
    QByteArray image(vrt820FirstAddress + vrt820SpanSize, char(0xFF));
    image.replace(vrt820FirstAddress, span.size(), span);
    dev->imageToPage(image, false);
    checkRules(dev);

    // Read, then written with no edit: the device gets back what it held,
    // or the write is refused with one box.
    const QByteArray first = written(dev);
    FuzzBoxes* boxes = FuzzBoxes::install();
    const int before = boxes->shown;
    const EDevOperResult w = dev->write_cfg_to_device(nullptr);
    const bool refused = !dev->markedRows().isEmpty();
    FUZZ_CHECK(w == (refused ? DevOperCancelled : DevOperWriteFailed));
    FUZZ_CHECK(boxes->shown == before + (refused ? 1 : 0));
    if (!refused) {
        QByteArray held = image;
        for (int a : unusedBytes)
            held[a] = char(0xFF);
        if (first != held) {
            fprintf(stderr, "held    %s\nwritten %s\n", fuzzHex(held).constData(), fuzzHex(first).constData());
            FUZZ_CHECK(!"an image read and written comes back as it was");
        }
    }

    // What the page writes reads back into a page that writes it again.
    fresh[row]->set_fixed_config(0);
    fresh[row]->imageToPage(first, false);
    const QByteArray second = written(fresh[row]);
    if (first != second) {
        fprintf(stderr, "written %s\nthen    %s\n", fuzzHex(first).constData(), fuzzHex(second).constData());
        FUZZ_CHECK(!"a written image reads back as written");
    }

    if (mode & 2) {
        QByteArray file = text;
        if (mode & 4)
            file.prepend(QByteArray("[Device]\r\nid = 60\r\nname = ") + names[row] + "\r\n\r\n");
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
    if (out.isEmpty())
        return;
    fresh[row]->set_fixed_config(0);
    FUZZ_CHECK(fresh[row]->read_config(out, false) == DevOperOk);
    const QByteArray outAgain = saved(fresh[row]);
    if (out != outAgain) {
        fprintf(stderr, "saved:\n%s\nloaded back and saved:\n%s\n", out.constData(), outAgain.constData());
        FUZZ_CHECK(!"a saved file loads back as saved");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    FuzzBoxes::install();
    if (qEnvironmentVariableIsSet("TESS_FUZZ_SEEDS")) {
        writeSeeds(qEnvironmentVariable("TESS_FUZZ_SEEDS"));
        exit(0);
    }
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
    KVRT820* dev = page(row);
    dev->set_fixed_config(0);
    checkRules(dev);
    const QByteArray reset = saved(dev);
    if (reset != defaults[row]) {
        fprintf(stderr, "defaults:\n%s\nafter reset:\n%s\n", defaults[row].constData(), reset.constData());
        FUZZ_CHECK(!"a reset page saves as a new one");
    }
    return 0;
}
