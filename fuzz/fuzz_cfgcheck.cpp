// The check the main window runs on a configuration file before it opens or
// compares it, and the file's device name the boxes give: the file's bytes
// go into a file, which the check reads with its INI reader. Promises
// checked beyond "no crash": a value read is at most 99 characters and ends
// where its count says; the id is 0xFF exactly when the file names none; a
// file that names an id and carries no check code passes. The name is the
// same read from the file and from its text, one line's value trimmed, at
// most 255 bytes of it; read as the models read the line, it is the name
// the models' own reader gives the file (where the value is not cut).

#include "fuzzkdevice.h"
#include "fuzzsupport.h"

#include "kcfgfile.h"
#include "kconfigtreeitem.h"
#include "kdevice.h"
#include "tmfvrtform.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString path;

// The models' reader of configuration files, on a device of no series.
class Reader : public FuzzKDevice
{
public:
    Reader() : FuzzKDevice(80, QString()) {}

    // The "name" of the file's device section as the models find it; null
    // when they find none.
    QString modelName(const QByteArray& text) const
    {
        const std::unique_ptr<KConfigTreeItem> tree(config_to_tree(text));
        if (!tree)
            return QString();
        const KConfigTreeItem* section = tree->find_name(getDeviceSectionName(true));
        if (!section)
            section = tree->find_name(getDeviceSectionName(false));
        const KConfigTreeItem* name = section ? section->find_name(deviceNameFieldText) : nullptr;
        return name ? name->value.toString() : QString();
    }
};

Reader* reader;

void checkDeviceName(const QByteArray& text)
{
    const QString held = cfgTextDeviceName(text);
    FUZZ_CHECK(cfgFileDeviceName(path) == held);
    FUZZ_CHECK(held == held.trimmed());
    FUZZ_CHECK(!held.contains('\n') && !held.contains('\r') && !held.contains(QChar(0)));
    FUZZ_CHECK(held.toUtf8().size() <= cfgNameBytes);

    const QString read = cfgNameAsRead(held);
    FUZZ_CHECK(read == read.simplified() && !read.contains(';') && !read.contains('='));
    // Where no line is long enough for its value to be cut, and the value
    // does not begin with '=' (blanks before it, trimmed away, would make
    // the models read nothing).
    bool longLine = false;
    for (const QString& line : QString::fromUtf8(cfgTextBytes(text)).split(QRegularExpression("[\r\n]")))
        longLine = longLine || line.toUtf8().size() > cfgNameBytes;
    if (!longLine && !held.startsWith('=')) {
        const QString models = reader->modelName(text);
        if (read != models)
            fprintf(stderr, "held \"%s\", read \"%s\", the models read \"%s\"\n", qPrintable(held), qPrintable(read),
                    qPrintable(models));
        FUZZ_CHECK(read == models);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The models' reader comes with a device model, which has widgets.
    fuzzInitQt(argc, argv, true);
    // The program runs on a UTF-8 desktop, where the models read files.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    path = fuzzScratchPath("check.cfg");
    reader = new Reader;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One name for all runs: the INI reader reads a file anew whenever it
    // only reads, and keeps one entry per name in its cache.
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(text) == qint64(size));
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

    checkDeviceName(text);
    return 0;
}
