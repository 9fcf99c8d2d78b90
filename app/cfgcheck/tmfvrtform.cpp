#include "tmfvrtform.h"

#include "kcfgfile.h"

#include <QFile>
#include <QSettings>
#include <cstdlib>
#include <cstring>

namespace {

const unsigned long ValueSize = 100;

// Adds the bytes of one value to the sum.
void addBytes(const char* section, const char* key, const QString& fileName, int32_t& sum)
{
    char buffer[ValueSize];
    const unsigned long n = getIniData(section, key, buffer, ValueSize, fileName);
    for (unsigned long i = 0; i < n; ++i)
        sum += static_cast<unsigned char>(buffer[i]);
}

int32_t decimal(const char* text)
{
    return int32_t(std::strtol(text, nullptr, 10));
}

} // namespace

unsigned long getIniData(const char* section, const char* key, char* buffer, unsigned long size, QString fileName)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    QSettings ini(fileName, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(section));
    const QString text = ini.value(QString::fromLatin1(key)).toString();
    ini.endGroup();
    if (text.isEmpty())
        return 0;
    const QByteArray bytes = text.toLatin1();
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
    // Lines and sections as the device models find them (a byte-order mark
    // skipped, the text ending at a NUL, nothing read past the "Reqs"
    // line), the first "name" of the section "[Device]", else of
    // "[ Device ]"; but the value whole, as the file holds it.
    QByteArray bytes = cfgTextBytes(raw);
    const QByteArray tight = QByteArray("[") + deviceSectText + "]";
    const QByteArray spaced = QByteArray("[ ") + deviceSectText + " ]";
    const QByteArray reqs = QByteArray("[") + reqsSectText + "]";
    bytes.replace('\r', '\n');
    QByteArray section;
    QByteArray inTight, inSpaced;
    bool tightFound = false, spacedFound = false;
    for (const QByteArray& line : bytes.split('\n')) {
        const int comment = line.indexOf(';');
        const QByteArray cut = (comment < 0 ? line : line.left(comment)).trimmed();
        if (cut.isEmpty())
            continue;
        if (cut == reqs)
            break;
        if (cut.contains('[') && cut.contains(']')) {
            section = cut;
            continue;
        }
        // A key line the models take: the key, '=' and something after it.
        const int eq = cut.indexOf('=');
        if (eq < 0 || cut.left(eq).simplified() != deviceNameFieldText)
            continue;
        const QByteArray after = cut.mid(eq + 1);
        if (after.count('=') == after.size())
            continue;
        const QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
        if (section == tight && !tightFound) {
            inTight = value;
            tightFound = true;
        } else if (section == spaced && !spacedFound) {
            inSpaced = value;
            spacedFound = true;
        }
    }
    QByteArray name = tightFound ? inTight : inSpaced;
    if (name.size() > cfgNameBytes) {
        // Never inside a character: back to the start of the one cut.
        int end = cfgNameBytes;
        while (end > 0 && (uchar(name.at(end)) & 0xC0) == 0x80)
            --end;
        name.truncate(end);
    }
    return QString::fromUtf8(name).trimmed();
}

QString cfgNameAsRead(const QString& held)
{
    for (const QString& piece : held.section(';', 0, 0).split('='))
        if (!piece.isEmpty())
            return piece.simplified();
    return QString();
}

bool getRangeTexts(sensor_classes_t cls, const char*& maxText, const char*& minText)
{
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
    channelSection[0][0] = '\0';
    channelSection[1][0] = '\0';
}

bool TMF_VRTForm::loadData(QString fileName, EVRTDevId& id)
{
    char buffer[ValueSize];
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
    return sum == expected || idWithoutCheckCode;
}
