/*
 * Simulates the analog transducer's frame protocol: reply() checks a request, dispatches on its
 * command byte and answers from the capability word, the versions and the configuration memory,
 * and logs firmware pieces. The device thread calls answer() with the base lock already held, so
 * reply() works on the state directly, while the setters and getters take the lock themselves.
 * shortened() and corrupted() rework one answer frame for the Short and Corrupt faults.
 */
#include "simanalog.h"

#include <QTextCodec>

namespace {

inline uchar at(const QByteArray& a, int i)
{
    return static_cast<uchar>(a.at(i));
}

const QByteArray reject("\x02\xFE", 2);

} // namespace

SimAnalog::SimAnalog()
    : SimHidDevice(256)
    , mem(memorySize, '\xFF')
{
}

SimAnalog::~SimAnalog()
{
    stopThread();
}

QByteArray SimAnalog::frame(const QByteArray& body)
{
    QByteArray f;
    // The length counts the length byte and the checksum as well, so a 3-byte body gives 5.
    f.append(static_cast<char>(body.size() + 2));
    f.append(body);
    uchar sum = 0;
    for (char c : qAsConst(f))
        sum += static_cast<uchar>(c);
    // Negating the running sum makes all bytes add to zero mod 256: body FF 10 7E with length 05
    // sums to 0x92, so the checksum is 0x6E.
    f.append(static_cast<char>(-sum));
    return f;
}

bool SimAnalog::valid(const QByteArray& report)
{
    if (report.size() < 2)
        return false;
    const int len = at(report, 0);
    // Only the first len bytes count; the rest of the 256-byte report is padding.
    if (len < 2 || len > report.size())
        return false;
    uchar sum = 0;
    for (int i = 0; i < len; ++i)
        sum += at(report, i);
    return sum == 0;
}

void SimAnalog::setCaps(quint16 c)
{
    std::unique_lock<std::mutex> locker(lock);
    caps = c;
}

void SimAnalog::setFwVersion(quint8 major, quint8 minor, quint8 patch)
{
    std::unique_lock<std::mutex> locker(lock);
    fw = QByteArray() + char(major) + char(minor) + char(patch);
}

void SimAnalog::setBlVersion(quint8 major, quint8 minor, quint8 patch)
{
    std::unique_lock<std::mutex> locker(lock);
    bl = QByteArray() + char(major) + char(minor) + char(patch);
}

void SimAnalog::setFwKind(quint8 kind)
{
    std::unique_lock<std::mutex> locker(lock);
    fwKind = kind;
}

void SimAnalog::setMemory(unsigned address, const QByteArray& bytes)
{
    std::unique_lock<std::mutex> locker(lock);
    // Bytes that would fall past the end of memory are dropped.
    for (int i = 0; i < bytes.size() && address + unsigned(i) < unsigned(memorySize); ++i)
        mem[int(address) + i] = bytes.at(i);
}

QByteArray SimAnalog::memory(unsigned address, int count) const
{
    std::unique_lock<std::mutex> locker(lock);
    return mem.mid(int(address), count);
}

void SimAnalog::setDeviceId(quint8 id)
{
    setMemory(0x68, QByteArray(1, static_cast<char>(id)));
}

void SimAnalog::setIdString(const QString& text)
{
    QByteArray raw = QTextCodec::codecForName("Windows-1251")->fromUnicode(text).left(32);
    // Longer text is cut to 32 bytes and shorter text is zero-filled, so all 32 bytes are
    // rewritten each time.
    raw.append(QByteArray(32 - raw.size(), '\0'));
    setMemory(0xAF, raw);
}

void SimAnalog::setMfgDigits(const QByteArray& digits)
{
    setMemory(0x58, digits.left(8));
}

QList<SimAnalog::Piece> SimAnalog::pieces() const
{
    std::unique_lock<std::mutex> locker(lock);
    return pieceLog;
}

void SimAnalog::clearPieces()
{
    std::unique_lock<std::mutex> locker(lock);
    pieceLog.clear();
}

void SimAnalog::setPieceStatus(quint8 status)
{
    std::unique_lock<std::mutex> locker(lock);
    pieceStatus = status;
}

QList<QByteArray> SimAnalog::answer(const QByteArray& report)
{
    return {reply(report)};
}

QByteArray SimAnalog::reply(const QByteArray& r)
{
    // The ZKV probe (01 EA 63) is no frame either.
    if (!valid(r) || at(r, 0) < 3)
        return reject;
    const int len = at(r, 0);
    const uchar cmd = at(r, 1);
    // Answers the command byte followed by the three stored version bytes.
    auto version3 = [](uchar fn, const QByteArray& v) { return frame(QByteArray(1, char(fn)) + v); };
    switch (cmd) {
    case 0xFF:
        if (len != 3)
            return reject;
        // The capability word goes high byte first.
        return frame(QByteArray("\xFF", 1) + char(caps >> 8) + char(caps));
    case 0xFD:
        return len == 3 && (caps & 0x0040) ? version3(0xFD, fw) : reject;
    case 0xFC:
        return len == 3 && (caps & 0x0020) ? version3(0xFC, bl) : reject;
    case 0xFE:
        return len == 3 && (caps & 0x0010) ? frame(QByteArray("\xFE", 1) + char(fwKind)) : reject;
    case 0xC8: {
        if (!(caps & 0x0008) || len < 5)
            return reject;
        // The request is length, command, two address bytes, the data and the checksum, so a
        // 5-byte request writes nothing.
        const int n = len - 5;
        const int address = at(r, 2) << 8 | at(r, 3);
        if (address + n > memorySize)
            return reject;
        mem.replace(address, n, r.mid(4, n));
        return frame(QByteArray("\xC8", 1) + char(n));
    }
    case 0xC9: {
        if (!(caps & 0x0004) || len != 6)
            return reject;
        const int n = at(r, 2);
        const int address = at(r, 3) << 8 | at(r, 4);
        // The answer frame is n + 4 bytes (length, command, count, data, checksum) and its length
        // has to fit in one byte, so at most 251 bytes are read per request.
        if (n + 4 > 255 || address + n > memorySize)
            return reject;
        return frame(QByteArray("\xC9", 1) + char(n) + mem.mid(address, n));
    }
    case 0xCE:
    case 0xCA: {
        const bool wide = cmd == 0xCE;
        // 0xCE carries a four-byte address and 0xCA a two-byte one, each big-endian; the data runs
        // up to just before the checksum.
        const int head = wide ? 6 : 4;
        if (!(caps & (wide ? 0x1000 : 0x0002)) || len < head + 1)
            return reject;
        quint32 address = 0;
        for (int i = 2; i < head; ++i)
            address = address << 8 | at(r, i);
        pieceLog.append({cmd, address, r.mid(head, len - head - 1)});
        return frame(QByteArray(1, char(cmd)) + char(pieceStatus));
    }
    default:
        return reject;
    }
}

QByteArray SimAnalog::shortened(const QByteArray& f) const
{
    // A read answer that carries one data byte less than it announces, and a
    // write answer that confirms one byte less than was sent, each in a
    // well-formed frame; any other answer loses its checksum.
    if (f.size() > 4 && at(f, 1) == 0xC9 && at(f, 2) > 0)
        return frame(f.mid(1, f.size() - 3));
    // The read case above keeps its announced count, while mid(1, size - 3) strips the length
    // byte, the last data byte and the checksum for frame() to rebuild; for the write answer
    // (length, C8, count, checksum) only the count drops by one.
    if (f.size() == 4 && at(f, 1) == 0xC8 && at(f, 2) > 0)
        return frame(QByteArray("\xC8", 1) + char(at(f, 2) - 1));
    return f.left(f.size() - 1);
}

QByteArray SimAnalog::corrupted(const QByteArray& f) const
{
    QByteArray c = f;
    // Only a frame whose length byte fits the buffer is touched; its checksum byte, at length - 1,
    // is XORed with 0x5A so the sum no longer comes to zero.
    if (c.size() >= 2 && at(c, 0) >= 2 && at(c, 0) <= c.size())
        c[at(c, 0) - 1] = static_cast<char>(at(c, at(c, 0) - 1) ^ 0x5A);
    return c;
}
