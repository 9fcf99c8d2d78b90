#pragma once

#include <QByteArray>
#include <QString>

// The service password is never kept in the clear: service.ini holds
//   PasswordHash = pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
// and a typed password is derived the same way and compared in constant time.
// Nothing here logs or shows the password or the record.
namespace kpassword {

// PBKDF2 with HMAC-SHA256; an empty result for a bad count or length.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

// Equal length and contents, in time that depends on the length only.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b);

// A well-formed record with sane parameters: the known scheme, 100000 to
// 2000000 iterations, a salt of at least 16 bytes and a 32-byte key.
bool recordValid(const QString& record);

// True when password (its UTF-8 bytes) derives the record's key; false for
// any malformed record.
bool matches(const QString& record, const QString& password);

// Whether service.ini holds a usable password record. One that is there but
// not usable counts as none, with a warning in the log.
bool serviceConfigured();

// The typed password against service.ini; with no usable record every
// password is refused.
bool checkService(const QString& password);

} // namespace kpassword
