#pragma once

#include <QString>
#include <cstdint>

// The maker's settings, kept in "service.ini" beside the program and never
// in the repository: the firmware cipher key and the service password hash.
// Values read here are secrets: never log or show them.
//
//   [Service]
//   FirmwareKey = <32 hex digits: the 16 key bytes in order>
//   PasswordHash = pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
//                  (scripts/service-password-hash prints one)
namespace kservice {

// The file read: service.ini in the program's folder, unless a test set
// another with setIniPath (an empty path restores the default).
QString iniPath();
void setIniPath(const QString& path);

// A value of the [Service] section; false when the file or key is missing.
bool readValue(const QString& key, QString* value);

// The firmware cipher key as four words, each from four bytes least
// significant first; false (key untouched) when missing or malformed.
bool firmwareKey(uint32_t key[4]);

// The stored record of the service password; false when none is configured.
bool passwordHash(QString* record);

} // namespace kservice
