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

#include "fuzzmemory.h"
#include "fuzzsupport.h"

#include "kdialogs.h"
#include "kproto.h"
#include "kzkv460tables.h"
#include "tzkv460.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryFile>

#include <cstdlib>

namespace {

constexpr int memorySize = 256;
constexpr int listBytes = zkv460::maxSlaves;

// The device's memory, erased.
class Memory : public FuzzMemory
{
public:
    Memory() : FuzzMemory(QByteArray(memorySize, char(0xFF))) {}
};

// Every box is answered at once and counted.
class Boxes : public KDialogSeam
{
public:
    int shown = 0;
    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        ++shown;
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    int execDialog(QDialog*) override { return 0; }
};

Boxes boxes;

const char* const names[] = {"ZKV-460-100-000-100", "ZKV-460-100-000-110", "ZKV-460-110-000-110",
                             "ZKV-460-110-000-100", "ZKV-469"};
constexpr int modelCount = 5;

TZKV460* pages[modelCount];
TZKV460* fresh[modelCount];
QByteArray defaults[modelCount];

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
    const int before = boxes.shown;
    const EDevOperResult r = dev->write_cfg_to_device(&mem);
    if (!valid) {
        FUZZ_CHECK(r == DevOperCancelled && mem.writes == 0 && boxes.shown == before + 1);
        FUZZ_CHECK(mem.bytes == QByteArray(memorySize, char(0xFF)));
        return QByteArray();
    }
    FUZZ_CHECK(r == DevOperOk && boxes.shown == before);
    FUZZ_CHECK(mem.writes == (expected.isEmpty() ? 1 : 2));
    FUZZ_CHECK(mem.bytes.at(0) == char(0xFF));
    FUZZ_CHECK(mem.bytes.mid(74, 111 - 74) == QByteArray(111 - 74, char(0xFF)));
    FUZZ_CHECK(mem.bytes.mid(111, expected.size()) == expected);
    const int after = 111 + expected.size();
    FUZZ_CHECK(mem.bytes.mid(after) == QByteArray(memorySize - after, char(0xFF)));
    return mem.bytes;
}

// The text a save makes; empty when the save was refused.
QByteArray saved(TZKV460* dev)
{
    QByteArray bytes;
    const bool valid = cellBytes(dev, &bytes);
    // A row the page cannot hold refuses the save as well.
    const bool fine = valid && dev->markedRows().isEmpty();
    QByteArray text;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == (fine ? DevOperOk : DevOperCancelled));
    FUZZ_CHECK(fine || text.isEmpty());
    return text;
}

TZKV460* page(int row)
{
    if (!pages[row]) {
        pages[row] = new TZKV460(names[row]);
        fresh[row] = new TZKV460(names[row]);
        defaults[row] = saved(pages[row]);
    }
    return pages[row];
}

// Lines equal, or the first on no item.
bool sameText(const QByteArray& text, const QByteArray& again)
{
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> linesAgain = again.split('\n');
    if (lines.size() != linesAgain.size())
        return false;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i) != linesAgain.at(i) && !lines.at(i).trimmed().endsWith(" = -1"))
            return false;
    return true;
}

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    for (int row = 0; row < modelCount; ++row) {
        const QByteArray mem = written(page(row));
        QByteArray list = mem.mid(int(zkv460::listAddress), listBytes);
        QFile f(QDir(folder).filePath(QString("default_%1").arg(names[row])));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, char(row)) + char(0x07) + mem.mid(1, zkv460::spanSize) + list +
                    saved(page(row)));
    }
}

void run(int row, uint8_t mode, const QByteArray& image, const QByteArray& list, const QByteArray& text)
{
    TZKV460* dev = page(row);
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
        fresh[row]->set_fixed_config(0);
        FUZZ_CHECK(fresh[row]->read_cfg_from_device(&again) == DevOperOk);
        const QByteArray second = written(fresh[row]);
        if (second != first) {
            fprintf(stderr, "written %s\nthen    %s\n", fuzzHex(first).constData(), fuzzHex(second).constData());
            FUZZ_CHECK(!"a written image reads back as written");
        }
    }

    if (mode & 2) {
        QByteArray file = text;
        if (mode & 4)
            file.prepend(QByteArray("[Device]\r\nid = ") + QByteArray::number(int(dev->id)) + "\r\nname = " +
                         names[row] + "\r\n\r\n");
        const QByteArray before = saved(dev);
        const EDevOperResult r = dev->read_config(file, false);
        FUZZ_CHECK(r == DevOperOk || r == DevOperIncompatibleConfig || r == DevOperCancelled);
        if (r != DevOperOk)
            FUZZ_CHECK(saved(dev) == before);
        checkTable(dev);
        if (mode & 1) {
            QTemporaryFile tmp;
            if (tmp.open()) {
                tmp.write(file);
                tmp.flush();
                tmp.seek(0);
                const QStringList cells = cellTexts(dev);
                const EDevOperResult c = dev->compare_to_file(tmp);
                FUZZ_CHECK(c == DevOperOk || c == DevOperIncompatibleConfig || c == DevOperFileOpenFailed ||
                           c == DevOperCancelled);
                checkTable(dev);
                leaveCompare(dev, cells);
            }
        }
    }

    // What a user saves loads back exactly.
    const QByteArray out = saved(dev);
    if (!out.isEmpty()) {
        fresh[row]->set_fixed_config(0);
        FUZZ_CHECK(fresh[row]->read_config(out, false) == DevOperOk);
        const QByteArray outAgain = saved(fresh[row]);
        if (!sameText(out, outAgain)) {
            fprintf(stderr, "saved:\n%s\nloaded back and saved:\n%s\n", out.constData(), outAgain.constData());
            FUZZ_CHECK(!"a saved file loads back as saved");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    kdialogs::installSeam(&boxes);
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
    const int row = data[0] % modelCount;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), int(size) - 2);
    run(row, data[1], rest.left(zkv460::spanSize), rest.mid(zkv460::spanSize, listBytes),
        rest.mid(zkv460::spanSize + listBytes));

    // Reset to the defaults, the page saves as a new one.
    TZKV460* dev = page(row);
    dev->set_fixed_config(0);
    const QByteArray reset = saved(dev);
    if (reset != defaults[row]) {
        fprintf(stderr, "defaults:\n%s\nafter reset:\n%s\n", defaults[row].constData(), reset.constData());
        FUZZ_CHECK(!"a reset page saves as a new one");
    }
    // The cells a rebuild replaced go at the next turn of an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
