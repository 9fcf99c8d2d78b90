#pragma once

#include <QByteArray>

// What every fuzz target shares: one Qt application for the whole run and a
// way to report input that was taken for something it is not.

// Creates the application once (offscreen, quiet: Qt's warnings about the
// garbage it is fed would drown the fuzzer's output). widgets: a
// QApplication, otherwise a QCoreApplication.
void fuzzInitQt(int* argc, char*** argv, bool widgets);

// A broken promise of the code under test: printed, then a crash the
// fuzzer keeps as a finding.
[[noreturn]] void fuzzFail(const char* file, int line, const char* what);

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            fuzzFail(__FILE__, __LINE__, #cond);                                                             \
    } while (0)

// Bytes as hex, for the failure reports.
QByteArray fuzzHex(const QByteArray& bytes);
