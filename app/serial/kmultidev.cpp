#include "kmultidev.h"

#include "kcrc.h"
#include "kvrtbackend.h"

namespace {

uint16_t modbusCrc(const QByteArray& bytes)
{
    return crc16(bytes.constData(), bytes.size(), 0xFFFF, 0xA001);
}

// Bus address, command and CRC: the least a frame holds.
constexpr int minAnswer = 4;
// Bus address, command and count byte before the data.
constexpr int countedHead = 3;

// The data of an answer [address, command, count, data..., CRC]. Only an
// answer whose length agrees with its count byte counts: a shorter or longer
// one is damaged, and its CRC bytes must never pass for data.
bool countedData(const QByteArray& answer, QByteArray* out)
{
    if (answer.size() < countedHead + 2)
        return false;
    const int count = static_cast<uint8_t>(answer.at(2));
    if (answer.size() != countedHead + count + 2)
        return false;
    *out = answer.mid(countedHead, count);
    return true;
}

} // namespace

KMultidev::KMultidev(unsigned char address) : address(address) {}

bool KMultidev::exchange(EMultidevCmd cmd, unsigned addr, QByteArray* data) const
{
    if (!data || !backend || data->size() > maxData)
        return false;
    // The frame carries 16 address bits; a wider address would reach another cell.
    if ((cmd == MdReadCfg || cmd == MdWriteCfg) && addr > 0xFFFF)
        return false;

    QByteArray frame;
    frame.append(static_cast<char>(address));
    frame.append(static_cast<char>(cmd));
    if (cmd == MdReadCfg || cmd == MdWriteCfg) {
        const int count = data->size();
        frame.append(static_cast<char>((addr >> 8) & 0xFF));
        frame.append(static_cast<char>(addr & 0xFF));
        frame.append(static_cast<char>((count >> 8) & 0xFF));
        frame.append(static_cast<char>(count & 0xFF));
        frame.append(static_cast<char>(count & 0xFF));
        if (cmd == MdWriteCfg)
            frame.append(*data);
    } else if (cmd == MdFwVersion || cmd == MdBlVersion) {
        frame.append('\x00');
        frame.append('\x01');
    }
    const uint16_t crc = modbusCrc(frame);
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));

    if (!backend->write(frame, static_cast<ushort>(frame.size())))
        return false;
    QByteArray answer;
    if (!backend->read(&answer, 0))
        return false;
    // An RS-485 adapter that hears its own transmitter hands the request
    // back before any answer; a CRC-valid frame, it must never pass for one.
    // The device's own answer follows it within the same read, which
    // collects until the line stays quiet; only the echo means none came.
    if (answer.startsWith(frame))
        answer.remove(0, frame.size());
    if (answer.size() < minAnswer || modbusCrc(answer) != 0)
        return false;
    // Only the carrier asked, answering the command sent: another carrier's
    // answer would make a device of the one that is not there.
    if (static_cast<uint8_t>(answer.at(0)) != address || static_cast<uint8_t>(answer.at(1)) != cmd)
        return false;
    *data = answer;
    return true;
}

bool KMultidev::readCounted(EMultidevCmd cmd, QByteArray* data) const
{
    QByteArray answer;
    return exchange(cmd, 0, &answer) && countedData(answer, data);
}

bool KMultidev::write_cfg_data(unsigned addr, const QByteArray& data)
{
    QByteArray buf = data;
    return exchange(MdWriteCfg, addr, &buf);
}

bool KMultidev::write_cfg_data(unsigned addr, char c)
{
    return write_cfg_data(addr, QByteArray(1, c));
}

bool KMultidev::read_cfg_data(unsigned addr, QByteArray* buf)
{
    if (!buf)
        return false;
    QByteArray answer(buf->size(), '\0');
    QByteArray bytes;
    // Exactly what was asked, or nothing.
    if (!exchange(MdReadCfg, addr, &answer) || !countedData(answer, &bytes) || bytes.size() != buf->size())
        return false;
    *buf = bytes;
    return true;
}

bool KMultidev::read_cfg_data(unsigned addr, char* c)
{
    if (!c)
        return false;
    QByteArray one(1, '\0');
    const bool ok = read_cfg_data(addr, &one);
    *c = ok ? one.at(0) : '\0';
    return ok;
}

bool KMultidev::write_firmware(const QByteArray*)
{
    return false; // the bus offers no firmware upgrade
}

bool KMultidev::read_dev_id(EVRTDevId* id)
{
    if (!id)
        return false;
    QByteArray answer;
    // [address, command, id, CRC]
    if (!exchange(MdDevId, 0, &answer) || answer.size() != 5)
        return false;
    *id = static_cast<EVRTDevId>(static_cast<int8_t>(answer.at(2)));
    return true;
}

bool KMultidev::read_dev_string(QString& s)
{
    QByteArray text;
    if (!readCounted(MdDevString, &text))
        return false;
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    s = QString::fromUtf8(text);
    return true;
}

bool KMultidev::readVersion(EMultidevCmd cmd, version* v) const
{
    if (!v)
        return false;
    QByteArray parts;
    if (!readCounted(cmd, &parts))
        return false;
    *v = version(0xFF, 0xFF, 0xFF);
    if (parts.size() >= 1)
        v->set_major(static_cast<uint8_t>(parts.at(0)));
    if (parts.size() >= 2)
        v->set_minor(static_cast<uint8_t>(parts.at(1)));
    if (parts.size() >= 3)
        v->set_patch(static_cast<uint8_t>(parts.at(2)));
    return true;
}

bool KMultidev::read_fw_version(version* v)
{
    return readVersion(MdFwVersion, v);
}

bool KMultidev::read_bl_version(version* v)
{
    return readVersion(MdBlVersion, v);
}

bool KMultidev::read_mfg_number(unsigned* n)
{
    if (!n)
        return false;
    QByteArray bytes;
    if (!readCounted(MdMfgNumber, &bytes))
        return false;
    uint32_t value = 0;
    for (char b : bytes)
        value = (value << 8) | static_cast<uint8_t>(b);
    *n = value;
    return true;
}
