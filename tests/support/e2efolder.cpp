#include "e2efolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtDebug>

bool E2eFolder::addPlugin(const QString& file) const
{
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
