#include "tmfvrtform.h"

#include "kcfgfile.h"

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
