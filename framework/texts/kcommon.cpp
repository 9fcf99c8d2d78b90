/*
 * Keeps the shared output range table, the baud rate list and the translated labels for sensor
 * classes, wirings and output kinds. QObject::tr runs at each call, so the texts follow the
 * language loaded at that time. getOutputTypeName reads outputDescr by EOutputType value, so the
 * table's row order must follow the enum.
 */
#include "kcommon.h"

#include <QObject>
#include <cmath>
#include <cstring>

// Row i must carry id i. ot20_4mA runs downwards, with min 20 and max 4. The two VRT-930 rows have
// no range and no kind; text() names them instead.
const KOutputDescr outputDescr[9] = {
    {ot0_20mA, 0, 20, "I"},
    {ot4_20mA, 4, 20, "I"},
    {ot0_5V, 0, 5, "U"},
    {ot1_5V, 1, 5, "U"},
    {ot0_10V, 0, 10, "U"},
    {ot2_10V, 2, 10, "U"},
    {otVRT930, -1, -1, ""},
    {otVRT930eco, -1, -1, ""},
    {ot20_4mA, 20, 4, "I"},
};

// Ascending; the serial page lists the first 10 or all 11 of them.
const uint32_t stdBaudRate[11] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

QString KOutputDescr::measName() const
{
    // Any kind other than "I", the empty one included, gets the volt unit.
    return std::strcmp(kind, "I") == 0 ? QObject::tr("mA") : QObject::tr("V");
}

QString KOutputDescr::text() const
{
    // Ids above 8 have no table row; of those, only otOff gets a text.
    if (id > 8)
        return id == otOff ? QObject::tr("Off") : QString();
    if (id == otVRT930)
        return QObject::tr("VRT-930");
    if (id == otVRT930eco)
        return QObject::tr("VRT-930 eco.");
    // 'g' with 6 digits drops trailing zeros: ot4_20mA gives "4..20 mA" and ot20_4mA gives "20..4
    // mA".
    return QString("%1..%2 %3").arg(QString::number(min, 'g', 6), QString::number(max, 'g', 6), measName());
}

double KOutputDescr::absRange() const
{
    // Taken as an absolute value, so 20..4 and 4..20 both give 16.
    return std::fabs(max - min);
}

QString getCT(ECommonText which)
{
    switch (which) {
    case ctFamily:
        return QObject::tr("VRT");
    case ct271Description:
        return QObject::tr("Universal barriers VRT-271-XX1 receive and linearize signals from temperature sensors (thermocouples, thermoresistances). The input signal is converted into a unified signal 4..20 mA. Galvanic isolation of power supply circuits, input and output channels is provided.");
    case ct670Description:
        return QObject::tr("Universal measuring transducers VRT-670-XXX receive and linearize signals from temperature sensors (thermocouples, thermoresistances). The input signal is converted into a unified analog signal. The devices ensure intrinsic safety of electrical circuits. Data exchange via the RS-485 interface by Modbus RTU protocol is provided.");
    case ct670OutputNote:
        return QObject::tr(". The measured value is converted into a unified signal");
    case ct670ModbusNote:
        return QObject::tr(". Measurement results are available via Modbus RTU.");
    case ct670IsolationNote:
        return QObject::tr(" RS-485 interface has galvanic isolation.");
    case ctOff:
        return QObject::tr("Off");
    }
    // Any value outside the enum gives an empty string.
    return QString();
}

QString getInputSigName(sensor_classes_t cls)
{
    switch (cls) {
    // Both temperature classes share one symbol and one unit.
    case 1:
    case 2:
        return QObject::tr("T");
    case 3:
        return QObject::tr("U");
    case 4:
        return QObject::tr("R");
    }
    return QString();
}

QString getInputMeasName(sensor_classes_t cls)
{
    switch (cls) {
    case 1:
    case 2:
        return QObject::tr("°C");
    case 3:
        return QObject::tr("mV");
    case 4:
        return QObject::tr("Ohm");
    }
    return QString();
}

QString getResConnName(EResistanceConn conn)
{
    if (conn == rc2Wire)
        return QObject::tr("2 wire");
    if (conn == rc4Wire)
        return QObject::tr("4 wire");
    // rc3Wire, rcNone and any other value all get the 3-wire text.
    return QObject::tr("3 wire");
}

QString getOutputTypeName(EOutputType id)
{
    // The check is unsigned, so otOff (255) gives an empty string here, not the "Off" that text()
    // returns.
    if (static_cast<uint32_t>(id) > 8)
        return QString();
    return outputDescr[id].text();
}
