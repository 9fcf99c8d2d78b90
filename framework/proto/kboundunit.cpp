/*
 * Turns each Stop into the translated sentence a box shows when an operation's unit went or
 * changed, saying how far the operation got and what that leaves on the device and the page.
 */
#include "kboundunit.h"

QString KBoundUnit::stopped(Stop stop)
{
    switch (stop) {
    // The Nothing stops say that no device received anything. WritePart and UpgradePart warn that
    // the unit may hold only part of what was sent and tell the user to reconnect.
    case WriteNothing:
        return tr("The device was disconnected or changed while the data to write was prepared. Nothing was "
                  "written to any device");
    case WriteNothingAsked:
        return tr("The device was disconnected or changed while the question was open or the data to write was "
                  "prepared. Nothing was written to any device");
    case WritePart:
        return tr("The device was disconnected or changed while the data was written. The write failed: the "
                  "device may hold only part of it, and nothing more was sent to any device. Connect the device "
                  "and write it again");
    case Read:
        return tr("The device was disconnected or changed while its configuration was read. The read failed: the "
                  "page is left as it was");
    // Unlike Read, the page has already changed here, so the text tells the user that the data
    // shown is unsaved and may not match any device.
    case ReadShown:
        return tr("The device was disconnected or changed while the configuration read from it was put on the "
                  "page. The read failed: the page shows what was read as unsaved changes, which may not be what "
                  "a device connected now holds");
    case Compare:
        return tr("The device was disconnected or changed while it was compared. The comparison is not shown");
    case UpgradeNothing:
        return tr("The device was disconnected or changed before the firmware was sent. Nothing was sent to any "
                  "device: the firmware is not upgraded");
    case UpgradePart:
        return tr("The device was disconnected or changed during the firmware upgrade. The upgrade failed: nothing "
                  "more was sent to any device. Connect the device and check its firmware");
    }
    // Reached only for a value outside the enumerators, such as an int cast to Stop, and it then
    // gives an empty string.
    return QString();
}
