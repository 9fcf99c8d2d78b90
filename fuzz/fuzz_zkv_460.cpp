// ZKV-460 configuration images, slave address lists and configuration
// files through the series' own device model: the read (image to widgets
// through the pause-code and byte-order hooks, then the address list), the
// comparison with the device and with the file (its "ZKV_Addr =" line
// included), the write (widgets to image, then the list after its check)
// and the file a user saves from the page.
//
// Input: the model (1 byte: the four models of the series, then a name the
// model table does not hold), a mode byte (bit 0: also compare; bit 1: also
// read the rest of the input as a configuration file; bit 2: give that text
// the model's own [Device] section), then the image of addresses 1..73,
// then the 60 bytes of the address list from address 111, then the file
// text. What the input lacks of the image and the list stays erased.
// Promises checked beyond "no crash": a read touches no device byte and
// succeeds; the table never holds more than 60 columns, and after a
// comparison every column up to the quantity has its cell again; a write
// either is refused after one box, sending nothing, or sends the span and
// as many list bytes as the table has and nothing else, and what it writes
// reads back into a page that writes it again byte for byte; a saved file
// loads back to the same text (a combo box on no item, saved as -1, aside);
// a refused file leaves the page alone; a reset page saves as a new one.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's default image, list and file there as a seed (how
// corpus/fuzz_zkv_460 was made) and leaves.

#include "fuzzpages.h"

#include "kproto.h"
#include "kzkv460tables.h"
#include "tzkv460.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>

namespace {

constexpr int memorySize = 256;
constexpr int listBytes = zkv460::maxSlaves;

// The device's memory, erased.
class Memory : public FuzzMemory
{
public:
    Memory() : FuzzMemory(QByteArray(memorySize, char(0xFF))) {}
};

const char* const names[] = {"ZKV-460-100-000-100", "ZKV-460-100-000-110", "ZKV-460-110-000-110",
                             "ZKV-460-110-000-100", "ZKV-469"};
constexpr int modelCount = 5;

QTableWidget* table(TZKV460* dev)
{
    return dev->masterForm()->slave_addrs_table;
}

// The table's cells as the device would take them; false when one is no
// address or repeated (so that a write must be refused).
bool cellBytes(TZKV460* dev, QByteArray* out)
{
    out->clear();
    QStringList seen;
    bool fine = true;
    for (int c = 0; c < table(dev)->columnCount(); ++c) {
        auto* cell = qobject_cast<QLineEdit*>(table(dev)->cellWidget(0, c));
        if (!cell)
            continue;
        const QString text = cell->text();
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 1 || n > 247 || text != QString::number(n) || seen.contains(text))
            fine = false;
        seen << text;
        out->append(char(n));
    }
    return fine;
}

void checkTable(TZKV460* dev)
{
    FUZZ_CHECK(table(dev)->columnCount() <= zkv460::maxSlaves);
}

// Out of a comparison: one row, and the cells the page had before it.
QStringList cellTexts(TZKV460* dev)
{
    QStringList texts;
    for (int c = 0; c < table(dev)->columnCount(); ++c) {
        auto* cell = qobject_cast<QLineEdit*>(table(dev)->cellWidget(0, c));
        FUZZ_CHECK(cell);
        texts << cell->text();
    }
    return texts;
}

void leaveCompare(TZKV460* dev, const QStringList& cells)
{
    dev->leave(true);
    FUZZ_CHECK(table(dev)->rowCount() == 1);
    FUZZ_CHECK(cellTexts(dev) == cells);
}

// The memory a write leaves; empty when the write was refused.
QByteArray written(TZKV460* dev)
{
    Memory mem;
    QByteArray expected;
    // Cells it cannot send or rows the page cannot hold refuse the write.
    const bool valid = cellBytes(dev, &expected) && dev->markedRows().isEmpty();
    const EDevOperResult r = fuzzWrite(dev, &mem, !valid);
    if (!valid) {
        FUZZ_CHECK(mem.bytes == QByteArray(memorySize, char(0xFF)));
        return QByteArray();
    }
    FUZZ_CHECK(r == DevOperOk);
    FUZZ_CHECK(mem.writes == (expected.isEmpty() ? 1 : 2));
    FUZZ_CHECK(mem.bytes.at(0) == char(0xFF));
    FUZZ_CHECK(mem.bytes.mid(74, 111 - 74) == QByteArray(111 - 74, char(0xFF)));
    FUZZ_CHECK(mem.bytes.mid(111, expected.size()) == expected);
    const int after = 111 + expected.size();
    FUZZ_CHECK(mem.bytes.mid(after) == QByteArray(memorySize - after, char(0xFF)));
    return mem.bytes;
}

// The text a save makes; empty when the save was refused: for cells it
// cannot send, as for rows the page cannot hold.
QByteArray saved(TZKV460* dev)
{
    QByteArray bytes;
    const bool fine = cellBytes(dev, &bytes) && dev->markedRows().isEmpty();
    return fuzzSaved(dev, !fine);
}

FuzzPages<TZKV460, modelCount> pages([](int row) { return new TZKV460(names[row]); }, saved);

void writeSeeds(const QString& folder)
{
    for (int row = 0; row < modelCount; ++row) {
        const QByteArray mem = written(pages.page(row));
        const QByteArray list = mem.mid(int(zkv460::listAddress), listBytes);
        fuzzWriteSeed(folder, QString("default_%1").arg(names[row]),
                      QByteArray(1, char(row)) + char(0x07) + mem.mid(1, zkv460::spanSize) + list
                          + saved(pages.page(row)));
    }
}

void run(int row, uint8_t mode, const QByteArray& image, const QByteArray& list, const QByteArray& text)
{
    TZKV460* dev = pages.page(row);
    Memory mem;
    mem.bytes.replace(int(zkv460::firstAddress), image.size(), image);
    mem.bytes.replace(int(zkv460::listAddress), list.size(), list);
    const QByteArray held = mem.bytes;
    FUZZ_CHECK(dev->read_cfg_from_device(&mem) == DevOperOk);
    FUZZ_CHECK(mem.bytes == held && mem.writes == 0);
    checkTable(dev);
    if (mode & 1) {
        const QStringList cells = cellTexts(dev);
        FUZZ_CHECK(dev->compare_to_device(&mem) == DevOperOk);
        checkTable(dev);
        leaveCompare(dev, cells);
    }

    // What the page writes reads back into a page that writes it again.
    const QByteArray first = written(dev);
    if (!first.isEmpty()) {
        Memory again;
        again.bytes = first;
        TZKV460* other = pages.freshPage(row);
        FUZZ_CHECK(other->read_cfg_from_device(&again) == DevOperOk);
        fuzzCheckSame(first, "written", written(other), "then   ", "a written image reads back as written", true);
    }

    if (mode & 2) {
        const QByteArray file = (mode & 4) ? fuzzWithDeviceSection(text, int(dev->id), names[row]) : text;
        const QByteArray before = saved(dev);
        const EDevOperResult r = dev->read_config(file, false);
        FUZZ_CHECK(r == DevOperOk || r == DevOperIncompatibleConfig || r == DevOperCancelled);
        if (r != DevOperOk)
            FUZZ_CHECK(saved(dev) == before);
        checkTable(dev);
        if (mode & 1) {
            const QStringList cells = cellTexts(dev);
            const EDevOperResult c = fuzzCompareToFile(dev, file);
            FUZZ_CHECK(c == DevOperOk || c == DevOperIncompatibleConfig || c == DevOperFileOpenFailed ||
                       c == DevOperCancelled);
            checkTable(dev);
            leaveCompare(dev, cells);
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
    FuzzBoxes::install();
    fuzzSeedsIfAsked(writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % modelCount;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), int(size) - 2);
    run(row, data[1], rest.left(zkv460::spanSize), rest.mid(zkv460::spanSize, listBytes),
        rest.mid(zkv460::spanSize + listBytes));

    // Reset to the defaults, the page saves as a new one.
    pages.checkReset(row);
    // The cells a rebuild replaced go at the next turn of an event loop.
    fuzzDeliverPosted();
    return 0;
}
