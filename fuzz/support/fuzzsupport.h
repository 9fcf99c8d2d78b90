#pragma once

#include <QByteArray>
#include <QString>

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

// Two results a promise holds equal: printed (as text, or as hex when
// `hex`) under their names, then a failure named by the promise.
void fuzzCheckSame(const QByteArray& first, const char* firstName, const QByteArray& second, const char* secondName,
                   const char* promise, bool hex = false);

// Saved texts equal line by line, but for lines of the first that save a
// combo box on no item (" = -1"): the page loading them back shows its own
// choice there.
bool fuzzSameText(const QByteArray& text, const QByteArray& again);

// Delivers every event the input posted, deferred deletions included, so
// that an input leaves nothing allocated behind it (libFuzzer turns its
// per-input leak check off once inputs keep looking like leaks).
void fuzzDeliverPosted();

// A file of this name in a folder of the run's own (memory-backed where the
// system offers one: some targets write theirs at every input); the folder
// goes with the run.
QString fuzzScratchPath(const QString& name);
// Writes bytes into the scratch file of that name; its path.
QString fuzzScratchFile(const QString& name, const QByteArray& bytes);

// With TESS_FUZZ_SEEDS=<folder> in the environment: makes the folder, has
// `write` write the target's seeds into it, and ends the run. Otherwise
// nothing.
void fuzzSeedsIfAsked(void (*write)(const QString& folder));
// One seed file in that folder.
void fuzzWriteSeed(const QString& folder, const QString& name, const QByteArray& bytes);

// The analog series' pages are unusable without the sensor libraries in
// plugins/ beside the program: says so and ends the run rather than report
// every input.
void fuzzRequireSensorLibraries(const char* target);
