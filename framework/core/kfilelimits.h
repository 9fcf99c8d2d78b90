#pragma once

#include <QString>
#include <QtGlobal>

// Files the program reads whole are bounded, so that a wrong or hostile file
// can neither take the machine's memory nor hold the window for long. A
// configuration file is a few kilobytes, a firmware image some hundreds.
namespace kfilelimits {

constexpr qint64 configFileMax = qint64(1) << 20;   // 1 MiB
constexpr qint64 firmwareFileMax = qint64(4) << 20; // 4 MiB

enum class Kind { Config, Firmware };

qint64 limit(Kind kind);

// Whether the file at path holds no more than its kind allows. A file that
// cannot be opened counts as fitting (the caller's own open tells); a pipe
// or device is read up to the limit to learn it. Nothing is kept.
bool fits(const QString& path, Kind kind);

// fits(), and when the file does not fit, the user is told which file was
// refused and why.
bool fitsOrTell(const QString& path, Kind kind);

} // namespace kfilelimits
