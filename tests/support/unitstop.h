#pragma once

// What a failure box says when the unit of an operation went or changed
// midway, as the user reads it: the program's English words through the
// installed translation, and the box's closing "!".

#include <QCoreApplication>
#include <QString>

namespace unitstop {

inline QString box(const char* english)
{
    return QCoreApplication::translate("KBoundUnit", english) + "!";
}

// A write, before anything was sent; with the question whether to write
// asked on its way.
inline QString writeNothing()
{
    return box("The device was disconnected or changed while the data to write was prepared. Nothing was written "
               "to any device");
}
inline QString writeNothingAsked()
{
    return box("The device was disconnected or changed while the question was open or the data to write was "
               "prepared. Nothing was written to any device");
}
// A write, while it was sent.
inline QString writePart()
{
    return box("The device was disconnected or changed while the data was written. The write failed: the device "
               "may hold only part of it, and nothing more was sent to any device. Connect the device and write it "
               "again");
}
inline QString read()
{
    return box("The device was disconnected or changed while its configuration was read. The read failed: the page "
               "is left as it was");
}
// A read, while what it read went on the page.
inline QString readShown()
{
    return box("The device was disconnected or changed while the configuration read from it was put on the page. "
               "The read failed: the page shows what was read as unsaved changes, which may not be what a device "
               "connected now holds");
}
inline QString compare()
{
    return box("The device was disconnected or changed while it was compared. The comparison is not shown");
}
// A VRT firmware upgrade, before its first block or after some.
inline QString upgradeNothing()
{
    return box("The device was disconnected or changed before the firmware was sent. Nothing was sent to any "
               "device: the firmware is not upgraded");
}
inline QString upgradePart()
{
    return box("The device was disconnected or changed during the firmware upgrade. The upgrade failed: nothing "
               "more was sent to any device. Connect the device and check its firmware");
}

// Without "!": the words a model leaves for the main window's box
// (KDevice::takeFailureWords).
inline QString words(const QString& boxText)
{
    return boxText.chopped(1);
}

} // namespace unitstop
