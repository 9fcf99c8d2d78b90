// The maker's settings file beside the program: the reader of service.ini,
// the firmware key in it and the service password record, whose parameters
// must be sane before it counts as a password.
//
// The input is the file's bytes. Promises checked beyond "no crash", each
// against the rules written out here once more:
// - the firmware key is taken exactly when its value is 32 hex digits, and
//   then holds those bytes, four to a word, low byte first;
// - a password record is usable exactly when it is pbkdf2-sha256 with
//   100000 to 2000000 iterations, a salt of at least 16 bytes and a 32-byte
//   key, all in hex, and the service counts as configured exactly then;
// - an unusable record accepts no password (and costs no derivation).
// A usable record is not derived from here: 100000 rounds per input would
// leave the fuzzer no time for anything else.

#include "fuzzsupport.h"

#include "kpassword.h"
#include "kserviceini.h"

#include <QFile>
#include <QStringList>

namespace {

bool allHex(const QString& s)
{
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool expectUsable(const QString& record)
{
    const QStringList parts = record.trimmed().split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    const qlonglong rounds = parts[1].toLongLong(&ok, 10);
    if (!ok || rounds < 100000 || rounds > 2000000)
        return false;
    return parts[2].size() >= 32 && parts[2].size() % 2 == 0 && allHex(parts[2]) && parts[3].size() == 64
           && allHex(parts[3]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, false);
    kservice::setIniPath(fuzzScratchPath("service.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile file(kservice::iniPath());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    file.close();

    QString keyText;
    const bool keyThere = kservice::readValue("FirmwareKey", &keyText);
    FUZZ_CHECK(!keyThere || keyText == keyText.trimmed());
    uint32_t key[4] = {1, 2, 3, 4};
    const bool keyTaken = kservice::firmwareKey(key);
    FUZZ_CHECK(keyTaken == (keyThere && keyText.size() == 32 && allHex(keyText)));
    if (keyTaken) {
        const QByteArray bytes = QByteArray::fromHex(keyText.toLatin1());
        for (int i = 0; i < 16; ++i)
            FUZZ_CHECK(uchar(key[i / 4] >> (8 * (i % 4))) == uchar(bytes.at(i)));
    } else {
        FUZZ_CHECK(key[0] == 1 && key[1] == 2 && key[2] == 3 && key[3] == 4);
    }

    QString record;
    const bool recordThere = kservice::passwordHash(&record);
    QString raw;
    FUZZ_CHECK(recordThere == (kservice::readValue("PasswordHash", &raw) && !raw.isEmpty()));
    const bool usable = recordThere && expectUsable(record);
    if (recordThere)
        FUZZ_CHECK(kpassword::recordValid(record) == usable);
    FUZZ_CHECK(kpassword::serviceConfigured() == usable);
    if (!usable) {
        FUZZ_CHECK(!kpassword::checkService("secret"));
        FUZZ_CHECK(!kpassword::matches(record, QString()));
    }
    return 0;
}
