// Raw configuration image files (service mode) through the file that stands
// in for device memory: the input's front is the file as the user picked
// it, its back a run of reads and writes at the addresses a device model
// uses. Promises checked beyond "no crash": byte n of the memory is byte n of
// the file, a read past the end brings only the bytes that exist and fails,
// a write lengthens the file with a zero gap, and the identification reads
// fail.

#include "fuzzsupport.h"

#include "kfileproto.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString path;

// The model's configuration addresses stay below 64 KiB.
constexpr unsigned maxAddress = 0x10400;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, false);
    path = fuzzScratchPath("image.bin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int ops = in.ConsumeIntegralInRange<int>(0, 16);
    QList<int> kinds, addresses, counts;
    for (int i = 0; i < ops; ++i) {
        kinds << in.ConsumeIntegralInRange<int>(0, 5);
        addresses << int(in.ConsumeIntegralInRange<unsigned>(0, maxAddress));
        counts << in.ConsumeIntegralInRange<int>(0, 300);
    }
    const std::string rest = in.ConsumeRemainingBytesAsString();
    QByteArray model(rest.data(), int(rest.size()));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(model) == model.size());
    }

    KFileProto file(path);
    for (int i = 0; i < ops; ++i) {
        const int a = addresses[i];
        const int n = counts[i];
        switch (kinds[i]) {
        case 0: { // a block read
            QByteArray buf(n, char(0xA5));
            const bool ok = file.read_cfg_data(unsigned(a), &buf);
            FUZZ_CHECK(ok == (n == 0 || a + n <= model.size())); // "true when n bytes came"
            FUZZ_CHECK(buf == (a < model.size() ? model.mid(a, n) : QByteArray()));
            break;
        }
        case 1: { // one byte
            char c = 'x';
            const bool ok = file.read_cfg_data(unsigned(a), &c);
            FUZZ_CHECK(ok == (a < model.size()));
            if (ok)
                FUZZ_CHECK(c == model.at(a));
            break;
        }
        case 2:
        case 3: { // a block written, or one byte
            const QByteArray bytes = kinds[i] == 2 ? QByteArray(n, char(i + 1)) : QByteArray(1, char(0xC3));
            const bool ok = kinds[i] == 2 ? file.write_cfg_data(unsigned(a), bytes)
                                          : file.write_cfg_data(unsigned(a), bytes.at(0));
            FUZZ_CHECK(ok);
            if (bytes.isEmpty())
                break; // nothing written: the file keeps its length
            if (model.size() < a + bytes.size())
                model.append(QByteArray(a + bytes.size() - model.size(), '\0'));
            model.replace(a, bytes.size(), bytes);
            break;
        }
        case 4: { // a whole image, as a firmware block, from offset 0
            const QByteArray bytes(n, char(0x5A));
            FUZZ_CHECK(file.write_firmware(&bytes));
            if (model.size() < n)
                model.append(QByteArray(n - model.size(), '\0'));
            model.replace(0, n, bytes);
            break;
        }
        default: { // a file has no identity
            EVRTDevId id = EVRTDevId(7);
            QString s;
            version v;
            unsigned m = 0;
            FUZZ_CHECK(!file.read_dev_id(&id) && id == 7);
            FUZZ_CHECK(!file.read_dev_string(s) && !file.read_fw_version(&v) && !file.read_bl_version(&v)
                       && !file.read_mfg_number(&m));
            break;
        }
        }
    }
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    FUZZ_CHECK(f.readAll() == model);
    return 0;
}
