#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program folder for tests that run the main window: plugins/ holds only
// the plug-in files under test, linked from the build's program folder, and
// the settings file sits beside them as it does beside the program.
class E2eFolder : public QTemporaryDir
{
public:
    // Links the build's plugins/<file> in; false (with a warning) if the build
    // has no such file.
    bool addPlugin(const QString& file) const;
    // A fresh settings file in which an opened device page reads its device
    // at once.
    void readFromConnected() const;
};

// The whole file, or nothing if it cannot be read.
QByteArray fileBytes(const QString& path);

// Drops every busy cursor an operation left behind, so one test's failure
// does not leak into the next.
void restoreCursors();
