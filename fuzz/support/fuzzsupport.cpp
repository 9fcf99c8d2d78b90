#include "fuzzsupport.h"

#include <QApplication>
#include <QCoreApplication>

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
