/*
 * Caps the size of files the program reads whole. limit picks the byte cap for each kind, fits
 * measures a file against that cap, and fitsOrTell adds an error box naming the refused file.
 */
#include "kfilelimits.h"

#include "kdialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kfilelimits {

qint64 limit(Kind kind)
{
    return kind == Kind::Firmware ? firmwareFileMax : configFileMax;
}

bool fits(const QString& path, Kind kind)
{
    const qint64 most = limit(kind);
    QFile file(path);
    // An unopenable file passes here, so the caller's own open reports the failure.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    if (!file.isSequential())
        return file.size() <= most;
    qint64 total = 0;
    char chunk[65536];
    // A pipe or device is read in 64 KiB chunks until the cap is passed or the data ends, so at
    // most one chunk beyond the limit is read. Exactly 1048576 bytes still fits the Config cap.
    while (total <= most) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        total += got;
    }
    return total <= most;
}

bool fitsOrTell(const QString& path, Kind kind)
{
    if (fits(path, kind))
        return true;
    const QString name = QFileInfo(path).fileName();
    const QString text =
        kind == Kind::Firmware
            ? QCoreApplication::translate("KFileLimits",
                                          "The file %1 is larger than 4 MiB and is not read as a firmware file")
            : QCoreApplication::translate("KFileLimits",
                                          "The file %1 is larger than 1 MiB and is not read as a configuration file");
    showErrorMsg(text.arg(name), QCoreApplication::translate("KFileLimits", "Error"));
    return false;
}

} // namespace kfilelimits
