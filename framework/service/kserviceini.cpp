/*
 * Reads single values from the [Service] section of an INI file by scanning it line by line. Each
 * call reopens and rescans the file. firmwareKey and passwordHash both go through readValue and
 * add their own format checks.
 */
#include "kserviceini.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// A function-local static; empty means the default path next to the program is used.
QString& overridePath()
{
    static QString path;
    return path;
}

const char* const ServiceSection = "[Service]";

// Returns -1 for any character that is not a hex digit, which firmwareKey treats as malformed.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

namespace kservice {

QString iniPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath() + "/service.ini";
}

void setIniPath(const QString& path)
{
    overridePath() = path;
}

bool readValue(const QString& key, QString* value)
{
    QFile file(iniPath());
    if (!value || !file.open(QIODevice::ReadOnly))
        return false;
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // The whole trimmed line must equal the header, ignoring case: "[service]" matches,
            // "[Service] ; note" does not.
            inSection = line.compare(ServiceSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        // The key is split at the first '=' and compared case-sensitively, so a value may itself
        // contain '='. The first match in the section wins.
        if (!inSection || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        *value = line.mid(eq + 1).trimmed();
        return true;
    }
    return false;
}

bool firmwareKey(uint32_t key[4])
{
    QString text;
    if (!key || !readValue("FirmwareKey", &text) || text.size() != 32)
        return false;
    uint32_t words[4] = {0, 0, 0, 0};
    for (int i = 0; i < 32; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return false;
        // Digit pairs are bytes in order; each word takes four, low byte first.
        const int byte = i / 2;
        // An even i fills the high nibble and the next odd i the low nibble. Digits 10 and 11 form
        // byte 5, which lands in words[1], bits 8 to 15.
        words[byte / 4] |= uint32_t(digit) << (8 * (byte % 4) + (i % 2 ? 0 : 4));
    }
    for (int i = 0; i < 4; ++i)
        key[i] = words[i];
    return true;
}

bool passwordHash(QString* record)
{
    QString text;
    // A key present with an empty value counts as not configured.
    if (!record || !readValue("PasswordHash", &text) || text.isEmpty())
        return false;
    *record = text;
    return true;
}

} // namespace kservice
