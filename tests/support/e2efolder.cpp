#include "e2efolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtDebug>

namespace {

// The window tries every plug-in key and logs each file it does not find;
// a test folder holds one plug-in, so those lines would bury a failure's.
QtMessageHandler passOn = nullptr;

void quietAbsentPlugins(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString absent = QCoreApplication::translate("QLibrary", "The shared library was not found.");
    if (type == QtWarningMsg && message.startsWith("Plug-in ") && message.endsWith(" not loaded (" + absent + ")"))
        return;
    passOn(type, context, message);
}

} // namespace

bool E2eFolder::addPlugin(const QString& file) const
{
    // Installed here, after the test framework's own handler, which it wraps.
    if (!passOn)
        passOn = qInstallMessageHandler(quietAbsentPlugins);

    const QString lib = QCoreApplication::applicationDirPath() + "/plugins/" + file;
    if (!isValid() || !QFile::exists(lib)) {
        qWarning() << "no plug-in file" << lib;
        return false;
    }
    return QDir(path()).mkpath("plugins") && QFile::link(lib, filePath("plugins/" + file));
}

void E2eFolder::readFromConnected() const
{
    QFile::remove(filePath("vrtcfg.ini"));
    QSettings s(filePath("vrtcfg.ini"), QSettings::IniFormat);
    s.beginGroup("VRT_Config");
    s.setValue("ReadFromConnected", "Yes");
    s.sync();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void restoreCursors()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
