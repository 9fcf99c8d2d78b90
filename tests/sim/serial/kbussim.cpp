/*
 * Plays the device side of the bus. answer takes one whole request frame, records it and checks
 * its CRC. It then finds the carrier by address or through a carrier's alsoAnswers list, lets
 * serve build the reply body from that carrier's state, applies the carrier's fault and appends
 * the CRC. Every public method except the static ones takes the one mutex, and serve runs under
 * answer's lock. requestLength lets a byte-stream reader cut frames out before it calls answer.
 */
#include "kbussim.h"

#include "kcrc.h"

namespace {

uint16_t busCrc(const QByteArray& bytes)
{
    // answer relies on the CRC over a frame with its own CRC appended, low byte first as withCrc
    // writes it, coming out zero.
    return crc16(bytes.constData(), bytes.size(), 0xFFFF, 0xA001);
}

// Builds a reply body of address, command, count byte and data: a read of 4 bytes from carrier 8
// becomes 08 C8 04 followed by the four bytes.
QByteArray counted(uint8_t address, uint8_t cmd, const QByteArray& data)
{
    QByteArray a;
    a.append(static_cast<char>(address));
    a.append(static_cast<char>(cmd));
    a.append(static_cast<char>(data.size()));
    a.append(data);
    return a;
}

bool isCounted(uint8_t cmd)
{
    // Only the 0xCA reply has no count byte: its third byte is devId, so the faults change its
    // length instead of a count.
    return cmd != 0xCA;
}

} // namespace

void KBusSim::addCarrier(uint8_t address, int8_t devId)
{
    QMutexLocker lock(&mutex);
    KSimCarrier c;
    c.address = address;
    c.devId = devId;
    c.devString = "VRT-640-" + QByteArray::number(address);
    // insert replaces any carrier already at this address, which also resets its memory, fault and
    // counters.
    carriers.insert(address, c);
}

void KBusSim::removeCarrier(uint8_t address)
{
    QMutexLocker lock(&mutex);
    carriers.remove(address);
}

bool KBusSim::hasCarrier(uint8_t address) const
{
    QMutexLocker lock(&mutex);
    return carriers.contains(address);
}

bool KBusSim::edit(uint8_t address, const std::function<void(KSimCarrier&)>& change)
{
    QMutexLocker lock(&mutex);
    auto it = carriers.find(address);
    if (it == carriers.end())
        return false;
    // change runs with the mutex held, so it must not call back into this object: the mutex is not
    // recursive and the call would deadlock.
    change(*it);
    return true;
}

KSimCarrier KBusSim::carrier(uint8_t address) const
{
    QMutexLocker lock(&mutex);
    // An absent address yields a default-constructed carrier, whose address reads 8.
    return carriers.value(address);
}

void KBusSim::setFault(uint8_t address, KSimFault fault, int answers)
{
    // answers -1 spoils every answer, 0 spoils none and n spoils the next n. With no carrier at
    // the address nothing happens.
    edit(address, [&](KSimCarrier& c) {
        c.fault = fault;
        c.faultAnswers = answers;
    });
}

void KBusSim::setEcho(bool on)
{
    QMutexLocker lock(&mutex);
    echo = on;
}

bool KBusSim::echoes() const
{
    QMutexLocker lock(&mutex);
    return echo;
}

QList<QByteArray> KBusSim::requests() const
{
    QMutexLocker lock(&mutex);
    // The list includes frames that were later rejected, since answer records each frame before
    // checking anything.
    return seen;
}

void KBusSim::clearRequests()
{
    QMutexLocker lock(&mutex);
    seen.clear();
}

QByteArray KBusSim::withCrc(QByteArray bytes)
{
    const uint16_t crc = busCrc(bytes);
    bytes.append(static_cast<char>(crc & 0xFF));
    bytes.append(static_cast<char>(crc >> 8));
    return bytes;
}

// Byte 1 is the command. A read is always 9 bytes. A write is 9 plus the data count in byte 6,
// e.g. 13 for four data bytes, so the length is known only once seven bytes have arrived. Unknown
// commands give -1 so the reader can drop a byte and try again.
int KBusSim::requestLength(const QByteArray& head)
{
    if (head.size() < 2)
        return 0;
    switch (static_cast<uint8_t>(head.at(1))) {
    case 0xC8:
        return 9;
    case 0xC9:
        if (head.size() < 7)
            return 0;
        return 9 + static_cast<uint8_t>(head.at(6));
    case 0xCA:
    case 0xCB:
    case 0xCE:
        return 4;
    case 0xCC:
    case 0xCD:
        return 6;
    default:
        return -1;
    }
}

QByteArray KBusSim::answer(const QByteArray& frame)
{
    QMutexLocker lock(&mutex);
    seen.append(frame);
    // Fewer than 4 bytes cannot hold an address, a command and a CRC.
    if (frame.size() < 4 || busCrc(frame) != 0)
        return {};
    const uint8_t to = static_cast<uint8_t>(frame.at(0));
    auto it = carriers.find(to);
    // With no carrier at the address, the first carrier in address order that lists it in
    // alsoAnswers takes the request; serve still puts that carrier's own address in the reply.
    if (it == carriers.end()) {
        for (it = carriers.begin(); it != carriers.end(); ++it)
            if (it->alsoAnswers.contains(to))
                break;
        if (it == carriers.end())
            return {};
    }
    KSimCarrier& c = *it;
    // Counts every matched request, even those that are then left silent or rejected by serve.
    ++c.requests;
    // This is checked before serve, so a silenced write leaves memory unchanged.
    if (c.silentTo.contains(static_cast<uint8_t>(frame.at(1))))
        return {};

    QByteArray body = serve(c, frame);
    // A rejected request returns before the fault countdown, so it uses up none of faultAnswers.
    if (body.isEmpty())
        return {};

    KSimFault fault = c.fault;
    // 0 means the fault is used up; -1 never counts down.
    if (c.faultAnswers == 0)
        fault = KSimFault::None;
    else if (c.faultAnswers > 0)
        --c.faultAnswers;

    const uint8_t cmd = static_cast<uint8_t>(body.at(1));
    switch (fault) {
    case KSimFault::None:
        return withCrc(body);
    case KSimFault::Silent:
        return {};
    case KSimFault::BadCrc: {
        QByteArray a = withCrc(body);
        a[a.size() - 1] = static_cast<char>(a.at(a.size() - 1) ^ 0x5A);
        return a;
    }
    case KSimFault::Truncated: {
        QByteArray a = withCrc(body);
        // Drops both CRC bytes and the last body byte.
        a.chop(3);
        return a;
    }
    case KSimFault::CountLong:
        if (isCounted(cmd))
            body[2] = static_cast<char>(body.at(2) + 1);
        else
            body.append('\0');
        return withCrc(body);
    case KSimFault::CountShort:
        if (isCounted(cmd))
            body[2] = static_cast<char>(body.at(2) - 1);
        else
            body.chop(1);
        return withCrc(body);
    case KSimFault::FewerData:
        if (!isCounted(cmd)) {
            body.chop(1);
        } else if (body.size() > 3) {
            body.chop(1);
            body[2] = static_cast<char>(body.at(2) - 1);
        }
        return withCrc(body);
    case KSimFault::OtherAddress:
        body[0] = static_cast<char>(body.at(0) ^ 0x10);
        return withCrc(body);
    case KSimFault::OtherCommand:
        body[1] = static_cast<char>(body.at(1) ^ 0x01); // a read's answer for a write's, and so on
        return withCrc(body);
    }
    return {};
}

QByteArray KBusSim::serve(KSimCarrier& c, const QByteArray& frame) const
{
    const uint8_t cmd = static_cast<uint8_t>(frame.at(1));
    // The frame must be exactly the length its head announces; extra or missing bytes give
    // silence.
    if (requestLength(frame) != frame.size())
        return {};
    auto byte = [&](int i) { return static_cast<uint8_t>(frame.at(i)); };

    switch (cmd) {
    case 0xC8:
    case 0xC9: {
        const int addr = byte(2) << 8 | byte(3);
        const int count = byte(4) << 8 | byte(5);
        // Byte 6 must repeat the 16-bit count, and the range must fit in memory: with 0x10000
        // bytes, address 0xFFFE takes a count of 2 but not 3.
        if (count != byte(6) || addr + count > c.memory.size())
            return {};
        if (cmd == 0xC8)
            return counted(c.address, cmd, c.memory.mid(addr, count));
        // The data starts at byte 7, after the count byte, and stops before the CRC.
        c.memory.replace(addr, count, frame.mid(7, count));
        return counted(c.address, cmd, QByteArray());
    }
    case 0xCA: {
        QByteArray a;
        a.append(static_cast<char>(c.address));
        a.append(static_cast<char>(cmd));
        a.append(static_cast<char>(c.devId));
        return a;
    }
    case 0xCB:
        return counted(c.address, cmd, c.devString);
    case 0xCC:
    case 0xCD:
        if (byte(2) != 0x00 || byte(3) != 0x01)
            return {};
        return counted(c.address, cmd, cmd == 0xCC ? c.fwVersion : c.blVersion);
    case 0xCE:
        return counted(c.address, cmd, c.mfgNumber);
    default:
        return {};
    }
}
