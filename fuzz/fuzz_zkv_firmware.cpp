// ZKV firmware files as a user may pick them: the hexadecimal text, the
// model tag, the chain of length-led blocks, and the transfer of the blocks
// to a device that acknowledges, refuses or stays silent as the input says.
//
// Input: a mode byte (bits 0..1: the model, ZKV-314, ZKV-325, ZKV-460 or one
// the model table does not hold; bit 2: write that model's tag into the
// text), the first byte of the finish reply, a 32-bit reply pattern (two
// bits per acknowledgement, in turn: 0 and 3 acknowledge, 1 refuses, 2 is
// silence), then the file. Promises checked beyond "no crash": the decoder
// takes exactly the texts of hexadecimal pairs and decodes them as pairs; a
// file that is not for the model, or for it but cut, not such a text or
// not a chain of whole blocks, reaches neither the device nor its settings
// (a damaged one said so in one box, also one damaged up to its tag's end,
// whatever tag it holds); otherwise every report is 65 bytes,
// the pieces carry whole blocks of the image in order, a block goes at most
// four times in a row, the finish follows the last block, success means
// the device said '3' (anything else is its refusal, said in one box), the
// progress bar stays within the decoded size, and the settings and the id
// are written back and read again.

#include "fuzzboxes.h"
#include "fuzzmemory.h"
#include "fuzzsupport.h"

#include "kparamdescr.h"
#include "kproto.h"
#include "kvrtbackend.h"
#include "kzkvfirmware.h"
#include "tzkvdevice.h"

#include <QList>
#include <QPair>
#include <QProgressBar>

#include <fuzzer/FuzzedDataProvider.h>

extern const KParamDescr params[] = {
    KParamDescr(ptUByte, 1, 0, "I/O", "Mode", 0, 0, 1),
    KParamDescr(ptU24, 2, 4, "Serial", "Interframe interval", 0, 0, 1),
};
extern const int paramsQnty = sizeof(params) / sizeof(params[0]);

namespace {

class FwModel : public TZKVDevice
{
public:
    explicit FwModel(const QString& name) : TZKVDevice(name)
    {
        setWait([](int) {});
        setReplyWindow(0);
    }
    QString description() const override { return QString(); }
    QString picture() const override { return QString(); }
    void leave(bool) override {}
    void prepareUiForCmp(QString) override {}
    void doResetDefaults() override {}
};

// The device at the end of the transport: records every report and answers
// the reads from the input's pattern.
class ScriptedBackend : public KVrtBackend
{
public:
    enum Reply { Ack, Refuse, Silent, Finish };
    mutable QList<QByteArray> written;
    mutable int reads = 0;
    // Each read: the count of reports written before it, and the answer.
    mutable QList<QPair<int, Reply>> replies;
    uint32_t pattern = 0;
    char finishReply = '3';

    bool write(const QByteArray& data, ushort n) const override
    {
        FUZZ_CHECK(n == 65 && data.size() == 65);
        written << data;
        return true;
    }
    bool read(QByteArray* buf, ushort n) const override
    {
        FUZZ_CHECK(buf && n == 65);
        FUZZ_CHECK(!written.isEmpty());
        *buf = QByteArray(n, '\0');
        if (written.last().at(0) == 0x04) {
            replies << qMakePair(written.size(), Finish);
            (*buf)[0] = finishReply;
            return true;
        }
        const uint32_t reply = (pattern >> (2 * (reads++ % 16))) & 3;
        replies << qMakePair(written.size(), reply == 2 ? Silent : reply == 1 ? Refuse : Ack);
        if (reply == 2)
            return false;
        (*buf)[0] = reply == 1 ? char(0x00) : char(0x11);
        return true;
    }
};

// The configuration memory behind the protocol.
class MemoryLink : public FuzzNoDevice
{
public:
    QByteArray memory = QByteArray(256, char(0xFF));
    int reads = 0;
    QList<unsigned> writes; // addresses

    using FuzzNoDevice::read_cfg_data;
    using FuzzNoDevice::write_cfg_data;

    bool write_cfg_data(unsigned address, const QByteArray& bytes) override
    {
        writes << address;
        memory.replace(int(address), bytes.size(), bytes);
        return true;
    }
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        ++reads;
        *bytes = memory.mid(int(address), bytes->size());
        return true;
    }
};

const char* const Models[] = {"ZKV-314-110-420-111-111", "ZKV-325", "ZKV-460-100-000-110", "ZKV-999"};
FwModel* models[4];
QProgressBar* bar;
FuzzBoxes* boxes;

bool isHexText(const QByteArray& text)
{
    if (text.size() % 2)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// The block sizes of a chain, or nothing when the image is no chain.
bool chainOf(const QByteArray& image, QList<int>* sizes)
{
    for (int p = 0; p < image.size();) {
        if (image.size() - p < 2)
            return false;
        const int size = 2 + (uchar(image.at(p)) << 8 | uchar(image.at(p + 1)));
        if (size > image.size() - p)
            return false;
        *sizes << size;
        p += size;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, true);
    for (int i = 0; i < 4; ++i)
        models[i] = new FwModel(Models[i]);
    bar = new QProgressBar;
    boxes = FuzzBoxes::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t mode = in.ConsumeIntegral<uint8_t>();
    const char finish = char(in.ConsumeIntegral<uint8_t>());
    const uint32_t pattern = in.ConsumeIntegral<uint32_t>();
    const std::string rest = in.ConsumeRemainingBytesAsString();
    QByteArray text(rest.data(), int(rest.size()));

    FwModel& dev = *models[mode & 3];
    const QByteArray tag = zkvFirmwareTag(dev.id);
    if ((mode & 4) && !tag.isEmpty() && text.size() >= zkvTagPosition + zkvTagLength)
        text.replace(zkvTagPosition, zkvTagLength, tag);

    // The decoder alone.
    QByteArray image("untouched");
    const bool decoded = zkvDecodeHex(text, &image);
    FUZZ_CHECK(decoded == isHexText(text));
    FUZZ_CHECK(decoded ? image == QByteArray::fromHex(text) : image == "untouched");
    QList<int> sizes;
    const bool chain = decoded && chainOf(image, &sizes);
    if (decoded)
        FUZZ_CHECK(zkvBlockChainValid(image) == chain);

    ScriptedBackend backend;
    backend.pattern = pattern;
    backend.finishReply = finish;
    MemoryLink link;
    link.set_backend(&backend);
    dev.assign_pbar(bar);
    bar->reset();
    QByteArray file = text;
    const int boxesBefore = boxes->shown;
    const EDevOperResult result = dev.update_fw(&link, &file);
    const int boxed = boxes->shown - boxesBefore;
    dev.assign_pbar(nullptr);
    FUZZ_CHECK(file == text);

    const bool ours = !tag.isEmpty() && text.mid(zkvTagPosition, zkvTagLength) == tag;
    // Too short to hold a tag, or a character up to the tag's end that is
    // no hexadecimal digit: a file damaged, not another model's.
    int digits = 0;
    while (digits < text.size() && isHexText(QByteArray(2, text.at(digits))))
        ++digits;
    const bool tagHidden = !tag.isEmpty() && digits < zkvTagPosition + zkvTagLength;
    if (!ours || !chain) {
        const bool damaged = tagHidden || ours;
        FUZZ_CHECK(result == (damaged ? DevOperCancelled : DevOperForeignFirmware));
        FUZZ_CHECK(boxed == (damaged ? 1 : 0));
        FUZZ_CHECK(backend.written.isEmpty() && backend.reads == 0);
        FUZZ_CHECK(link.reads == 0 && link.writes.isEmpty());
        return 0;
    }
    FUZZ_CHECK(result == DevOperOk || result == DevOperCancelled);
    FUZZ_CHECK(boxed == (result == DevOperOk ? 0 : 1));
    FUZZ_CHECK(bar->maximum() == image.size() && bar->value() <= image.size());
    // The settings read before, written back with the id, and both read
    // again (the memory takes them at once).
    FUZZ_CHECK(link.reads == 3);
    FUZZ_CHECK(link.writes == (QList<unsigned>{1u, TZKVDevice::devIdAddress}));
    FUZZ_CHECK(link.memory.at(int(TZKVDevice::devIdAddress)) == char(dev.id));

    // Between two reads the pieces of one block, whole and in the image's
    // order: the same block again after a refusal, the next one otherwise.
    const QList<QByteArray>& reports = backend.written;
    const QByteArray finishReport = QByteArray(1, '\x04') + QByteArray(64, '\0');
    int block = 0;
    int pos = 0;
    int from = 0;
    int refusals = 0;
    bool gaveUp = false;
    bool finished = false;
    for (const auto& reply : qAsConst(backend.replies)) {
        FUZZ_CHECK(!gaveUp && !finished);
        if (reply.second == ScriptedBackend::Finish) {
            FUZZ_CHECK(block == sizes.size() && reply.first == from + 1 && reports.at(from) == finishReport);
            from = reply.first;
            finished = true;
            continue;
        }
        FUZZ_CHECK(block < sizes.size());
        const int whole = sizes.at(block);
        FUZZ_CHECK(reply.first - from == (whole + 62) / 63);
        QByteArray sent;
        for (int i = from; i < reply.first; ++i) {
            const QByteArray& r = reports.at(i);
            FUZZ_CHECK(r.at(0) == 0x03);
            const int count = qMin(63, whole - sent.size());
            sent += r.mid(1, count);
            FUZZ_CHECK(r.mid(1 + count) == QByteArray(64 - count, '\0'));
        }
        FUZZ_CHECK(sent == image.mid(pos, whole));
        from = reply.first;
        if (reply.second == ScriptedBackend::Refuse) {
            gaveUp = ++refusals > 3;
        } else {
            // Silence passes the block as if acknowledged, but only an
            // acknowledgement clears the count of refusals.
            if (reply.second == ScriptedBackend::Ack)
                refusals = 0;
            pos += whole;
            ++block;
        }
    }
    FUZZ_CHECK(from == reports.size());
    // A refusal, of the blocks or of the finish, is the device's no.
    if (gaveUp)
        FUZZ_CHECK(result == DevOperCancelled);
    else
        FUZZ_CHECK(finished && result == (finish == '3' ? DevOperOk : DevOperCancelled));
    return 0;
}
