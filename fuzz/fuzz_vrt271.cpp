// VRT-271 configuration images as a device or an image file hands them over,
// through the series' own device model: the read (block reads, CRC check,
// sensors, image to widgets), the comparison with the device, the write
// (widgets to image, gain codes, linearization) and the configuration file a
// user saves from the page.
//
// Input: the model's row (1 byte), a mode byte (bit 0: mend the image's CRC
// so that the checks pass and the decoding runs; bit 1: also compare; bit
// 2: also write and save; bit 3: answer Yes to the questions), then the
// image from its first address; what the input lacks stays erased (0xFF).
// Promises checked beyond "no crash": a read succeeds exactly when the image's
// CRC holds, and a failed one leaves the page alone; what a page decoded
// from an image writes reads back into a page that writes it again byte for
// byte (bytes left erased aside); a saved file loads back to the same text;
// a reset page saves as a new one.
//
// With TESS_FUZZ_SEEDS=<folder> in the environment the target first writes
// every model's default image there as a seed (how corpus/fuzz_vrt271 was
// made) and leaves.

#include "fuzzsupport.h"

#include "kcrc.h"
#include "kdialogs.h"
#include "kproto.h"
#include "kvrt271device.h"
#include "kvrt271factory.h"
#include "kvrt271tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdlib>

namespace {

// A protocol over a byte array standing in for the device's memory.
class Memory : public KProto
{
public:
    QByteArray bytes;
    int writes = 0;

    bool write_cfg_data(unsigned address, const QByteArray& data) override
    {
        ++writes;
        if (address + unsigned(data.size()) > unsigned(bytes.size()))
            bytes.append(QByteArray(int(address) + data.size() - bytes.size(), char(0xFF)));
        bytes.replace(int(address), data.size(), data);
        return true;
    }
    bool write_cfg_data(unsigned address, char c) override { return write_cfg_data(address, QByteArray(1, c)); }
    bool read_cfg_data(unsigned address, QByteArray* data) override
    {
        if (!data || address + unsigned(data->size()) > unsigned(bytes.size()))
            return false;
        *data = bytes.mid(int(address), data->size());
        return true;
    }
    bool read_cfg_data(unsigned address, char* c) override
    {
        QByteArray one(1, '\0');
        if (!c || !read_cfg_data(address, &one))
            return false;
        *c = one.at(0);
        return true;
    }
    bool write_firmware(const QByteArray*) override { return false; }
    bool read_dev_string(QString&) override { return false; }
    bool read_fw_version(version*) override { return false; }
    bool read_bl_version(version*) override { return false; }
    bool read_mfg_number(unsigned*) override { return false; }
};

// The boxes the operations show: answered at once, Yes or the default.
class Answers : public KDialogSeam
{
public:
    bool yes = false;
    int asked = 0;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        ++asked;
        if (yes && (buttons & QMessageBox::Yes))
            return QMessageBox::Yes;
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return (buttons & QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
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

constexpr int imageBase = 300; // the series' first configuration address

QStringList* names;
Answers* answers;
// Per model: the page under test, a fresh page for the round trips, and
// the bytes of its default image (to tell a page left alone).
KVRT271Device* pages[attr271Qnty];
KVRT271Device* fresh[attr271Qnty];
QByteArray defaults[attr271Qnty];

int imageSize()
{
    return devDescrData.imageSize;
}

// What a page writes to a device, or empty when the write does not happen.
QByteArray written(KVRT271Device* dev)
{
    Memory mem;
    mem.bytes = QByteArray(imageBase + imageSize(), char(0xFF));
    if (dev->write_cfg_to_device(&mem) != DevOperOk)
        return QByteArray();
    FUZZ_CHECK(mem.bytes.size() == imageBase + imageSize());
    return mem.bytes;
}

// The page's state as its file text shows it; empty when the page refuses
// to be saved (its check found the settings unusable and said so).
QByteArray saved(KVRT271Device* dev)
{
    QByteArray text;
    const EDevOperResult r = dev->write_config(&text);
    FUZZ_CHECK(r == DevOperOk || (r == DevOperCancelled && text.isEmpty()));
    return text;
}

QByteArray withoutCalculator(const QByteArray& text)
{
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith("Ref point count =") && !line.startsWith("Ref table offset ="))
            out += line + '\n';
    return out;
}

bool crcHolds(const QByteArray& mem)
{
    return crc16(mem.constData() + imageBase, imageSize(), 0xFFFF, 0xA001) == 0;
}

void mendCrc(QByteArray& mem)
{
    const uint16_t crc = crc16(mem.constData() + imageBase, imageSize() - 2, 0xFFFF, 0xA001);
    mem[imageBase + imageSize() - 2] = char(crc & 0xFF);
    mem[imageBase + imageSize() - 1] = char(crc >> 8);
}

// The pages of a model, made when first needed.
KVRT271Device* page(int row)
{
    if (!pages[row]) {
        pages[row] = createVrt271Device(row, &names->at(row));
        fresh[row] = createVrt271Device(row, &names->at(row));
        pages[row]->set_fixed_config(0);
        defaults[row] = saved(pages[row]);
        FUZZ_CHECK(!defaults[row].isEmpty());
    }
    return pages[row];
}

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    answers->yes = false;
    for (int row = 0; row < attr271Qnty; ++row) {
        const QByteArray image = written(page(row));
        if (image.isEmpty())
            continue;
        QFile f(QDir(folder).filePath(QString("default_%1").arg(QString::fromUtf8(attr271[row].suffix).mid(5))));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, char(row)) + char(0x07) + image.mid(imageBase));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    // Without the sensor libraries no page is usable: say so rather than
    // report every input.
    const QDir libraries(QCoreApplication::applicationDirPath() + "/plugins");
    if (libraries.entryList({"libstock_probes_plug.so"}, QDir::Files).isEmpty()) {
        fprintf(stderr, "fuzz_vrt271: no sensor libraries in %s\n", qPrintable(libraries.path()));
        exit(1);
    }
    answers = new Answers;
    kdialogs::installSeam(answers);
    names = new QStringList;
    for (const devattr_t& a : attr271)
        *names << QString::fromUtf8(a.name);
    if (qEnvironmentVariableIsSet("TESS_FUZZ_SEEDS")) {
        writeSeeds(qEnvironmentVariable("TESS_FUZZ_SEEDS"));
        exit(0);
    }
    return 0;
}

namespace {

void run(KVRT271Device* dev, int row, uint8_t mode, const uint8_t* data, size_t size)
{
    answers->yes = mode & 8;

    Memory mem;
    mem.bytes = QByteArray(imageBase + imageSize(), char(0xFF));
    const int n = qMin(int(size) - 2, imageSize());
    mem.bytes.replace(imageBase, n, reinterpret_cast<const char*>(data + 2), n);
    if (mode & 1)
        mendCrc(mem.bytes);
    const QByteArray image = mem.bytes;

    const EDevOperResult read = dev->read_cfg_from_device(&mem);
    FUZZ_CHECK(mem.bytes == image && mem.writes == 0);
    if (!crcHolds(image)) {
        FUZZ_CHECK(read == DevOperBadChecksum);
        FUZZ_CHECK(withoutCalculator(saved(dev)) == withoutCalculator(defaults[row]));
        return;
    }
    FUZZ_CHECK(read == DevOperOk);

    if (mode & 2) {
        FUZZ_CHECK(dev->compare_to_device(&mem) == DevOperOk);
        dev->leave(true);
    }
    if (!(mode & 4))
        return;

    // What the page writes reads back into a page that writes it again. A
    // value the page cannot encode (a combo box left on no item by a code
    // out of its range) leaves its bytes erased, and the second page shows
    // its own choice there: erased bytes are not compared, nor then the CRC.
    const QByteArray first = written(dev);
    if (!first.isEmpty()) {
        FUZZ_CHECK(crcHolds(first));
        Memory again;
        again.bytes = first;
        fresh[row]->set_fixed_config(0);
        FUZZ_CHECK(fresh[row]->read_cfg_from_device(&again) == DevOperOk);
        const QByteArray second = written(fresh[row]);
        FUZZ_CHECK(second.size() == first.size());
        bool same = true;
        for (int i = imageBase; i < first.size() - 2; ++i)
            if (first.at(i) != second.at(i) && uchar(first.at(i)) != 0xFF) {
                fprintf(stderr, "address %d: written %02x, then %02x\n", i, uchar(first.at(i)), uchar(second.at(i)));
                same = false;
            }
        FUZZ_CHECK(same);
    }

    // What a user saves loads back exactly; a combo box on no item (saved
    // as -1) gets the page's own choice, as in the image above.
    const QByteArray text = saved(dev);
    if (text.isEmpty())
        return;
    fresh[row]->set_fixed_config(0);
    FUZZ_CHECK(fresh[row]->read_config(text, false) == DevOperOk);
    const QByteArray textAgain = saved(fresh[row]);
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> linesAgain = textAgain.split('\n');
    bool same = lines.size() == linesAgain.size();
    for (int i = 0; same && i < lines.size(); ++i)
        same = lines.at(i) == linesAgain.at(i) || lines.at(i).trimmed().endsWith(" = -1");
    if (!same) {
        fprintf(stderr, "saved:\n%s\nloaded back and saved:\n%s\n", text.constData(), textAgain.constData());
        FUZZ_CHECK(!"a saved file loads back as saved");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int row = data[0] % attr271Qnty;
    KVRT271Device* dev = page(row);
    run(dev, row, data[1], data, size);

    // Reset to the defaults, the page saves as a new one: nothing of the
    // image outlives it but the calculator's settings, which the reset of
    // the configuration pages leaves alone.
    dev->set_fixed_config(0);
    const QByteArray reset = withoutCalculator(saved(dev));
    if (reset != withoutCalculator(defaults[row])) {
        fprintf(stderr, "defaults:\n%s\nafter reset:\n%s\n", defaults[row].constData(), reset.constData());
        FUZZ_CHECK(!"a reset page saves as a new one");
    }
    return 0;
}
