#include "fuzzsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "qFatal: %s\n", qPrintable(text));
        abort();
    }
}

} // namespace

void fuzzInitQt(int* argc, char*** argv, bool widgets)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    qInstallMessageHandler(quietHandler);
    // Qt keeps argc by reference: hand it storage that outlives the run.
    static int qtArgc = 1;
    static char name[] = "fuzz";
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : name, nullptr};
    if (widgets)
        new QApplication(qtArgc, qtArgv);
    else
        new QCoreApplication(qtArgc, qtArgv);
}

void fuzzFail(const char* file, int line, const char* what)
{
    fprintf(stderr, "\n%s:%d: broken: %s\n", file, line, what);
    fflush(stderr);
    abort();
}

QByteArray fuzzHex(const QByteArray& bytes)
{
    return bytes.toHex(' ');
}

void fuzzCheckSame(const QByteArray& first, const char* firstName, const QByteArray& second, const char* secondName,
                   const char* promise, bool hex)
{
    if (first == second)
        return;
    if (hex)
        fprintf(stderr, "%s %s\n%s %s\n", firstName, fuzzHex(first).constData(), secondName,
                fuzzHex(second).constData());
    else
        fprintf(stderr, "%s:\n%s\n%s:\n%s\n", firstName, first.constData(), secondName, second.constData());
    fuzzFail(__FILE__, __LINE__, promise);
}

bool fuzzSameText(const QByteArray& text, const QByteArray& again)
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

void fuzzDeliverPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString fuzzScratchPath(const QString& name)
{
    // A static object, not a leaked one: its destructor removes the folder
    // when the target exits (a crash keeps it, beside the crash's input).
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/tessaline-fuzz-XXXXXX")
                                                       : QDir::tempPath() + QStringLiteral("/tessaline-fuzz-XXXXXX"));
    if (!dir.isValid())
        fuzzFail(__FILE__, __LINE__, "a scratch folder");
    return dir.filePath(name);
}

QString fuzzScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = fuzzScratchPath(name);
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    return path;
}

void fuzzSeedsIfAsked(void (*write)(const QString& folder))
{
    if (!qEnvironmentVariableIsSet("TESS_FUZZ_SEEDS"))
        return;
    const QString folder = qEnvironmentVariable("TESS_FUZZ_SEEDS");
    QDir().mkpath(folder);
    write(folder);
    exit(0);
}

void fuzzWriteSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile f(QDir(folder).filePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void fuzzRequireSensorLibraries(const char* target)
{
    const QDir libraries(QCoreApplication::applicationDirPath() + "/plugins");
    if (libraries.entryList({"libstock_probes_plug.so"}, QDir::Files).isEmpty()) {
        fprintf(stderr, "%s: no sensor libraries in %s\n", target, qPrintable(libraries.path()));
        exit(1);
    }
}

// Fonts are set up once for the whole run and never given back; every other
// leak is a finding.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// A smaller quarantine than the default: freed memory is still held back
// long enough to catch a use after free within one input, and page faults on
// these virtual machines cost more than the runs themselves.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32";
}
