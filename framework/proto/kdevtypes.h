#pragma once

#include <cstdint>

// The device id a device reports and a model carries: ZKV-3xx 9..12 and 17,
// ZKV-460 34..37, VRT-271 50..53, VRT-820 60, VRT-640 70 and 71,
// VRT-670 80..89. Read from the device as a signed byte, so 0xFF gives -1.
enum EVRTDevId : int32_t {
    // The two VRT-640 carriers: 16 and 32 channels.
    DevIdVrt640x16 = 70,
    DevIdVrt640x32 = 71,
    // No series: group tiles carry it, a file without an id reads as it, and
    // an erased device reports it.
    DevIdNone = 0xFF,
};

// Result of a device operation. The main window turns 1..6 into a message;
// 7 means the model has already told the user (or the user declined).
enum EDevOperResult : int32_t {
    DevOperOk = 0,
    DevOperIncompatibleConfig = 1, // "Incompatible config file"
    DevOperWriteFailed = 2,        // "Write device failed"
    DevOperReadFailed = 3,         // "Read device failed"
    DevOperBadChecksum = 4,        // stored configuration checksum is wrong
    DevOperForeignFirmware = 5,    // firmware file is for another device type
    DevOperFileOpenFailed = 6,     // "Unable to open file"
    DevOperCancelled = 7,          // already reported or declined: no message
};

// Which software's version is meant.
enum EDevSoftId : int32_t {
    DevSoftFirmware = 0,
    DevSoftBootLoader = 1,
};

// Where a device is reached: 8..15 are serial bus addresses.
enum ECfgAddr : uint8_t {
    CfgAddrUsb = 0xFF,
    CfgAddrNone = 0xFE,
};
