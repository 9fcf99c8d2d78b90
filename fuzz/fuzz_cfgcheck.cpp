// The check the main window runs on a configuration file before it opens or
// compares it: the file's bytes go into a file, which the check reads with
// its INI reader. Promises checked beyond "no crash": a value read is at most
// 99 characters and ends where its count says; the id is 0xFF exactly when
// the file names none; a file that names an id and carries no check code
// passes.

#include "fuzzsupport.h"

#include "kcfgfile.h"
#include "tmfvrtform.h"

#include <QFile>
#include <QSettings>

#include <cstring>

namespace {

QString path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitQt(argc, argv, false);
    path = fuzzScratchPath("check.cfg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One name for all runs: the INI reader reads a file anew whenever it
    // only reads, and keeps one entry per name in its cache.
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }

    char buffer[100];
    memset(buffer, 'x', sizeof buffer);
    const unsigned long n = getIniData(deviceSectText, deviceIdFieldText, buffer, sizeof buffer, path);
    FUZZ_CHECK(n <= 99 && buffer[n] == '\0' && strlen(buffer) <= n);
    const bool namesId = n > 0;
    const bool hasCheckCode = getIniData(reqsSectText, "CheckCode", buffer, sizeof buffer, path) > 0;

    TMF_VRTForm form;
    strcpy(form.channelSection[0], "Channel 1");
    strcpy(form.channelSection[1], "Channel 2");
    EVRTDevId id = EVRTDevId(1234);
    const bool passed = form.loadData(path, id);
    if (!namesId)
        FUZZ_CHECK(id == 0xFF);
    if (namesId && !hasCheckCode)
        FUZZ_CHECK(passed);

    return 0;
}
