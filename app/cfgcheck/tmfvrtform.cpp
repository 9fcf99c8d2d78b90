/*
 * Reads a device configuration INI file in two ways. getIniData pulls one value as Latin-1 bytes
 * through QSettings. TMF_VRTForm::loadData sums the bytes of the device id and of fixed key lists
 * in both channel sections, then compares the total with the "Reqs" section's CheckCode.
 * getRangeTexts picks each channel's two range keys from the sensor class in that channel's type
 * value. Separately, cfgTextDeviceName scans the raw text line by line for the device name as the
 * file holds it, and cfgNameAsRead cuts that name as the device reads it. channelSection must be
 * filled before loadData is called.
 */
#include "tmfvrtform.h"

#include "kcfgfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Buffer size for every value read here; one byte goes to the terminator, so at most 99 bytes of a
// value are counted.
const unsigned long ValueSize = 100;

// Adds the bytes of one value to the sum.
void addBytes(const char* section, const char* key, const QString& fileName, int32_t& sum)
{
    char buffer[ValueSize];
    // Only the n bytes copied are counted: a value longer than 99 bytes adds only its first 99,
    // and a missing value adds nothing.
    const unsigned long n = getIniData(section, key, buffer, ValueSize, fileName);
    for (unsigned long i = 0; i < n; ++i)
        sum += static_cast<unsigned char>(buffer[i]);
}

int32_t decimal(const char* text)
{
    // Only the leading digits are taken: "12a" gives 12, and text without digits gives 0.
    return int32_t(std::strtol(text, nullptr, 10));
}

} // namespace

unsigned long getIniData(const char* section, const char* key, char* buffer, unsigned long size, QString fileName)
{
    if (!buffer || size == 0)
        return 0;
    // The buffer is emptied first, so a missing value leaves an empty string for the caller to
    // parse.
    buffer[0] = '\0';
    QSettings ini(fileName, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(section));
    const QString text = ini.value(QString::fromLatin1(key)).toString();
    ini.endGroup();
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = text.toLatin1();
    // For example, with size 100 and a 150-character value, n is 99 and buffer[99] takes the
    // terminator.
    const unsigned long n = qMin<unsigned long>(static_cast<unsigned long>(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
    return n;
}

QString cfgFileDeviceName(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return cfgTextDeviceName(file.readAll());
}

QString cfgTextDeviceName(const QByteArray& raw)
{
    // Lines, sections and keys as the device models read them (a byte-order
    // mark skipped, the text ending at a NUL, nothing read past the "Reqs"
    // line, a comment cut, blanks trimmed; the key the first piece between
    // '='), the first "name" of the section "[Device]" when the file has
    // one, else of "[ Device ]"; but the value whole, as the file holds it.
    const QString text = QString::fromUtf8(cfgTextBytes(raw));
    // Either line-end character splits, so "\r\n" leaves an empty piece, which SkipEmptyParts
    // drops.
    static const QRegularExpression lineEnds("[\r\n]");
    const QString tight = QString("[%1]").arg(QLatin1String(deviceSectText));
    const QString spaced = QString("[ %1 ]").arg(QLatin1String(deviceSectText));
    const QString reqs = QString("[%1]").arg(QLatin1String(reqsSectText));
    QString section;
    bool tightSeen = false;
    std::optional<QString> inTight, inSpaced;
    for (const QString& fileLine : text.split(lineEnds, Qt::SkipEmptyParts)) {
        QString line = fileLine;
        const int comment = line.indexOf(';');
        if (comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Nothing after the Reqs line is read, including any later Device section.
        if (line == reqs)
            break;
        // Any line holding both brackets counts as a section header. tightSeen records whether
        // "[Device]" appeared at all before Reqs, even with no name in it.
        if (line.contains('[') && line.contains(']')) {
            section = line;
            tightSeen = tightSeen || section == tight;
            continue;
        }
        // Empty pieces are skipped, so "=name=x" still has the key "name"; "name=" has only one
        // piece and is passed over.
        const QStringList pieces = line.split('=', Qt::SkipEmptyParts);
        if (pieces.size() < 2 || section.isEmpty()
            || pieces.first().simplified() != QLatin1String(deviceNameFieldText))
            continue;
        // After the '=' that ends the key, to the line's end.
        const QString whole = fileLine.trimmed();
        // Leading '=' characters are stepped over, and the value starts after the '=' that ends
        // the key. For "==name=a=b", key stops at 2, the next '=' is at 6, and the value is "a=b".
        // The value comes from the uncut line, so a ';' and the text after it stay in it.
        int key = 0;
        while (whole.at(key) == '=')
            ++key;
        const QString value = whole.mid(whole.indexOf('=', key) + 1).trimmed();
        // Only the first name line of each section form counts; later ones are ignored.
        if (section == tight && !inTight)
            inTight = value;
        else if (section == spaced && !inSpaced)
            inSpaced = value;
    }
    // Once "[Device]" was seen, only its name is used: a file with an empty "[Device]" gives an
    // empty name even when "[ Device ]" has one.
    QByteArray name = (tightSeen ? inTight : inSpaced).value_or(QString()).toUtf8();
    if (name.size() > cfgNameBytes) {
        // Never inside a character: back to the start of the one cut.
        int end = cfgNameBytes;
        // For example, a 256-byte name whose bytes 254 and 255 form one two-byte character: byte
        // 255 is a continuation byte, so end becomes 254 and the name is cut to 254 bytes.
        while (end > 0 && (uchar(name.at(end)) & 0xC0) == 0x80)
            --end;
        name.truncate(end);
    }
    // Decoded keeping a byte-order mark it begins with: that is the value's
    // own character, which the models keep (QString::fromUtf8 drops it).
    QTextCodec::ConverterState whole(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForMib(106)->toUnicode(name.constData(), name.size(), &whole).trimmed();
}

QString cfgNameAsRead(const QString& held)
{
    // Only the text before the first ';' is used. For example, "=A  B=C;x" gives "A B".
    for (const QString& piece : held.section(';', 0, 0).split('='))
        if (!piece.isEmpty())
            return piece.simplified();
    return QString();
}

bool getRangeTexts(sensor_classes_t cls, const char*& maxText, const char*& minText)
{
    // Classes 1 and 2 share the temperature keys. Any other class, including 0 from a missing or
    // non-numeric type, adds no range bytes.
    switch (cls) {
    case 1:
    case 2:
        maxText = tMaxFieldText;
        minText = tMinFieldText;
        return true;
    case 3:
        maxText = vMaxFieldText;
        minText = vMinFieldText;
        return true;
    case 4:
        maxText = rMaxFieldText;
        minText = rMinFieldText;
        return true;
    default:
        maxText = nullptr;
        minText = nullptr;
        return false;
    }
}

TMF_VRTForm::TMF_VRTForm()
{
    // Only the first byte of each name is cleared; the caller writes the section names before
    // loadData.
    channelSection[0][0] = '\0';
    channelSection[1][0] = '\0';
}

bool TMF_VRTForm::loadData(QString fileName, EVRTDevId& id)
{
    char buffer[ValueSize];
    // Without a CheckCode, expected stays 1. Such a file then passes only through
    // idWithoutCheckCode, when it names an id.
    int32_t expected = 1;
    bool hasCheckCode = false;
    if (getIniData(reqsSectText, "CheckCode", buffer, ValueSize, fileName) > 0) {
        expected = decimal(buffer);
        hasCheckCode = true;
    }

    int32_t sum = 0;
    bool idWithoutCheckCode = false;
    id = DevIdNone;
    const unsigned long idLength = getIniData(deviceSectText, deviceIdFieldText, buffer, ValueSize, fileName);
    if (idLength > 0) {
        for (unsigned long i = 0; i < idLength; ++i)
            sum += static_cast<unsigned char>(buffer[i]);
        // For example, an id of "12" adds 49 + 50 = 99 to the sum and sets id to 12.
        id = EVRTDevId(decimal(buffer));
        idWithoutCheckCode = !hasCheckCode;
    }

    const char* const before[] = {inputModeFieldText, sensorIdFieldText, sensorTypeFieldText, sensorRFieldText,
                                  inputConnFieldText, cjCompFieldText, cjTempFieldText};
    const char* const after[] = {splittingFieldText, output271FieldText, output670FieldText};
    for (const char* section : channelSection) {
        for (const char* key : before)
            addBytes(section, key, fileName, sum);
        char type[ValueSize];
        // The type is read a second time only to choose the range keys; its bytes were already
        // counted in before.
        getIniData(section, sensorTypeFieldText, type, ValueSize, fileName);
        const char* maxText = nullptr;
        const char* minText = nullptr;
        if (getRangeTexts(sensor_classes_t(decimal(type)), maxText, minText)) {
            addBytes(section, maxText, fileName, sum);
            addBytes(section, minText, fileName, sum);
        }
        for (const char* key : after)
            addBytes(section, key, fileName, sum);
    }
    // With a CheckCode present, a wrong sum fails even when the file names an id.
    return sum == expected || idWithoutCheckCode;
}
