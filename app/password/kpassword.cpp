/*
 * Checks a typed service password against the PasswordHash record of service.ini by deriving
 * PBKDF2-HMAC-SHA256 from it and comparing the result with the stored key. parseRecord is the one
 * gate for a record's shape and bounds, used by both recordValid and matches; usableRecord adds
 * the reading of service.ini and the warning. pbkdf2Sha256 pads the key once into inner and outer
 * pads, and one Hmac bound to them serves every round. The buffers holding the password, the
 * padded key and the pads are zeroed once used.
 */
#include "kpassword.h"

#include "kserviceini.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {

const char* const Scheme = "pbkdf2-sha256";
// Enough to be slow for a guesser, bounded so that a damaged or hostile file
// can neither make the check cheap nor hang the dialog.
const int MinIterations = 100000;
const int MaxIterations = 2000000;
const int MinSaltSize = 16;
const int KeySize = 32;
const int BlockSize = 64;
const int DigestSize = 32;

QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// HMAC-SHA256 with the key already padded to the block and xored. The
// hashes are kept for the whole derivation: a check runs it 100000 times
// or more.
class Hmac
{
public:
    // Holds references only: both pads must outlive the object, as the locals of pbkdf2Sha256 do.
    Hmac(const QByteArray& innerPad, const QByteArray& outerPad) : innerPad(innerPad), outerPad(outerPad) {}

    // Each call resets both hashes, so one object serves any number of messages in turn.
    QByteArray of(const char* message, int length)
    {
        inner.reset();
        inner.addData(innerPad);
        inner.addData(message, length);
        outer.reset();
        outer.addData(outerPad);
        outer.addData(inner.result());
        return outer.result();
    }

private:
    const QByteArray& innerPad;
    const QByteArray& outerPad;
    QCryptographicHash inner {QCryptographicHash::Sha256};
    QCryptographicHash outer {QCryptographicHash::Sha256};
};

bool isHex(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool parseRecord(const QString& record, int* iterations, QByteArray* salt, QByteArray* key)
{
    const QStringList parts = record.trimmed().split('$');
    // A record reads scheme$count$salt$key, so it has exactly four parts; a further '$' anywhere
    // makes it unusable.
    if (parts.size() != 4 || parts[0] != QLatin1String(Scheme))
        return false;
    bool ok = false;
    const int count = parts[1].toInt(&ok, 10);
    if (!ok || count < MinIterations || count > MaxIterations)
        return false;
    for (int i = 2; i < 4; ++i) {
        if (parts[i].isEmpty() || parts[i].size() % 2)
            return false;
        for (QChar c : parts[i])
            if (!isHex(c))
                return false;
    }
    // Counted in hex digits, two per byte: the salt needs at least 32 digits and the key exactly
    // 64.
    if (parts[2].size() < 2 * MinSaltSize || parts[3].size() != 2 * KeySize)
        return false;
    *iterations = count;
    *salt = QByteArray::fromHex(parts[2].toLatin1());
    *key = QByteArray::fromHex(parts[3].toLatin1());
    return true;
}

// The configured record, when there is a usable one. A record that is there
// but unusable counts as none; the log says so, without any of its values.
bool usableRecord(QString* record)
{
    if (!kservice::passwordHash(record))
        return false;
    if (kpassword::recordValid(*record))
        return true;
    qWarning("service.ini: the PasswordHash record is not usable (it needs %s, %d to %d iterations, a salt of at "
             "least %d bytes and a %d-byte key); no service password is configured",
             Scheme, MinIterations, MaxIterations, MinSaltSize, KeySize);
    // The unusable record's characters are overwritten before the string is emptied.
    record->fill(QChar(' '));
    record->clear();
    return false;
}

} // namespace

namespace kpassword {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return QByteArray();
    // A password longer than the 64-byte block is hashed first, to 32 bytes; either way it is then
    // padded with zeros to 64.
    QByteArray key = password.size() > BlockSize ? sha256(password) : password;
    key.append(QByteArray(BlockSize - key.size(), '\0'));
    QByteArray innerPad(BlockSize, '\0'), outerPad(BlockSize, '\0');
    for (int i = 0; i < BlockSize; ++i) {
        innerPad[i] = char(key[i] ^ 0x36);
        outerPad[i] = char(key[i] ^ 0x5c);
    }
    Hmac hmac(innerPad, outerPad);
    QByteArray derived;
    // Each block yields 32 bytes. A length of 32 takes block 1 alone; 33 would take blocks 1 and 2
    // and keep 33 of their 64 bytes.
    for (quint32 block = 1; derived.size() < length; ++block) {
        QByteArray first = salt;
        // The block number follows the salt as four bytes, most significant first: block 1 appends
        // 00 00 00 01.
        for (int i = 0; i < 4; ++i)
            first.append(char((block >> (24 - 8 * i)) & 0xFF));
        QByteArray u = hmac.of(first.constData(), first.size());
        QByteArray t = u;
        char* sum = t.data();
        // The first HMAC counts as round one, so 100000 iterations cost 100000 HMACs per block,
        // each one xored into the sum.
        for (int round = 1; round < iterations; ++round) {
            u = hmac.of(u.constData(), DigestSize);
            const char* next = u.constData();
            for (int i = 0; i < DigestSize; ++i)
                sum[i] = char(sum[i] ^ next[i]);
        }
        derived.append(t);
    }
    key.fill('\0');
    innerPad.fill('\0');
    outerPad.fill('\0');
    return derived.left(length);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte is visited wherever the first difference lies, so the time depends on the length
    // alone.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool recordValid(const QString& record)
{
    int iterations = 0;
    QByteArray salt, key;
    return parseRecord(record, &iterations, &salt, &key);
}

bool matches(const QString& record, const QString& password)
{
    int iterations = 0;
    QByteArray salt, key;
    if (!parseRecord(record, &iterations, &salt, &key))
        return false;
    QByteArray typed = password.toUtf8();
    const QByteArray derived = pbkdf2Sha256(typed, salt, iterations, key.size());
    // The typed bytes are zeroed as soon as the derivation is done, before the comparison.
    typed.fill('\0');
    return constantTimeEqual(derived, key);
}

bool serviceConfigured()
{
    QString record;
    return usableRecord(&record);
}

bool checkService(const QString& password)
{
    QString record;
    if (!usableRecord(&record))
        return false;
    return matches(record, password);
}

} // namespace kpassword
