/*
 * Simulates the ZKV byte protocol with 64-byte answer reports: answer() dispatches on the first
 * report byte to read or write one memory byte, return one firmware version byte, or pass a
 * firmware piece to firmwarePiece(), which assembles and acknowledges blocks. A finish report
 * applies what setNewFirmware() set: it erases the given ranges and starts ignoring writes for a
 * number of rounds, each round closed by the next read. The setters take the lock; answer() runs
 * on the device thread with the lock already held.
 */
#include "simzkv.h"

#include <QTextCodec>

namespace {

inline uchar at(const QByteArray& a, int i)
{
    // Bytes past the end read as zero, so short reports still parse.
    return i < a.size() ? static_cast<uchar>(a.at(i)) : 0;
}

QByteArray one(uchar b)
{
    return QByteArray(1, static_cast<char>(b));
}

} // namespace

SimZkv::SimZkv()
    : SimHidDevice(64)
    , mem(memorySize, '\xFF')
{
    setBlVersion(1, 0, 2);
    mem[0xEA63] = 0x00; // what the ZKV probe reads
}

SimZkv::~SimZkv()
{
    stopThread();
}

void SimZkv::setMemory(unsigned address, const QByteArray& bytes)
{
    std::unique_lock<std::mutex> locker(lock);
    for (int i = 0; i < bytes.size() && address + unsigned(i) < unsigned(memorySize); ++i)
        mem[int(address) + i] = bytes.at(i);
}

QByteArray SimZkv::memory(unsigned address, int count) const
{
    std::unique_lock<std::mutex> locker(lock);
    return mem.mid(int(address), count);
}

void SimZkv::setDeviceId(quint8 id)
{
    setMemory(0x68, one(id));
}

void SimZkv::setFwVersion(quint8 major, quint8 minor, quint8 patch)
{
    std::unique_lock<std::mutex> locker(lock);
    fw = QByteArray() + char(major) + char(minor) + char(patch);
}

void SimZkv::setBlVersion(quint8 major, quint8 minor, quint8 patch)
{
    setMemory(60000, QByteArray() + char(major) + char(minor) + char(patch));
}

void SimZkv::setIdString(const QString& text)
{
    QByteArray raw = QTextCodec::codecForName("Windows-1251")->fromUnicode(text).left(32);
    raw.append(QByteArray(32 - raw.size(), '\0'));
    setMemory(0xAF, raw);
}

void SimZkv::setMfgText(const QByteArray& digits)
{
    std::unique_lock<std::mutex> locker(lock);
    // The lock is released before setMemory(), which takes the same non-recursive mutex itself; id
    // 60 selects 0x58, any other id 0x5A.
    const int address = uchar(mem.at(0x68)) == 60 ? 0x58 : 0x5A;
    locker.unlock();
    setMemory(unsigned(address), digits);
}

void SimZkv::setPiecesPerBlock(int k)
{
    std::unique_lock<std::mutex> locker(lock);
    perBlock = k;
    // Changing the format discards any partly received block.
    pending.clear();
    pendingPieces = 0;
}

void SimZkv::refuseBlocks(int k)
{
    std::unique_lock<std::mutex> locker(lock);
    refusals = k;
}

void SimZkv::setNewFirmware(const QList<QPair<unsigned, int>>& erased, int ignoredRounds,
                            const QList<QPair<unsigned, int>>& ignoredAt)
{
    std::unique_lock<std::mutex> locker(lock);
    erasedByFirmware = erased;
    ignoredRanges = ignoredAt;
    ignoreRounds = ignoredRounds;
    // Takes effect only at the next finish report, which sets ignoring from ignoreRounds.
    ignoring = false;
    inRound = false;
}

int SimZkv::ignoredWrites() const
{
    std::unique_lock<std::mutex> locker(lock);
    return ignored;
}

QList<QByteArray> SimZkv::blocks() const
{
    std::unique_lock<std::mutex> locker(lock);
    return done;
}

int SimZkv::finishes() const
{
    std::unique_lock<std::mutex> locker(lock);
    return finished;
}

QList<QByteArray> SimZkv::answer(const QByteArray& r)
{
    switch (at(r, 0)) {
    case 0x01:
        if (inRound) {
            inRound = false;
            // A count of -1 is never decremented, so ignoring goes on; a positive count ends
            // ignoring once it reaches zero at the end of that many rounds.
            if (ignoreRounds > 0 && --ignoreRounds == 0)
                ignoring = false;
        }
        return {one(uchar(mem.at(at(r, 1) << 8 | at(r, 2))))};
    case 0x02: {
        inRound = true;
        const unsigned address = unsigned(at(r, 1) << 8 | at(r, 2));
        // With no ranges every address counts as ignored; otherwise only addresses inside some
        // [first, first + count) range do.
        bool ignoredHere = ignoredRanges.isEmpty();
        for (const auto& range : ignoredRanges)
            ignoredHere = ignoredHere || (address >= range.first && address < range.first + unsigned(range.second));
        if (ignoring && ignoredHere) {
            ++ignored;
            return {};
        }
        mem[int(address)] = static_cast<char>(at(r, 3));
        return {};
    }
    case 0x03:
        return firmwarePiece(r.mid(1, 64));
    case 0x04:
        ++finished;
        for (const auto& range : erasedByFirmware)
            for (int i = 0; i < range.second && int(range.first) + i < memorySize; ++i)
                mem[int(range.first) + i] = char(0xFF);
        // Any nonzero count, -1 included, starts ignoring; a count that has run down to zero stays
        // there, so a later finish ignores nothing unless setNewFirmware() is called again.
        ignoring = ignoreRounds != 0;
        inRound = false;
        ignored = 0;
        // '3' is the byte 0x33.
        return {one('3')};
    case 0x05:
        // Byte 2 selects the version component; an index of 3 or more gets no answer.
        return at(r, 2) < 3 ? QList<QByteArray>{one(at(fw, at(r, 2)))} : QList<QByteArray>{};
    default:
        return {};
    }
}

QList<QByteArray> SimZkv::firmwarePiece(const QByteArray& payload)
{
    bool complete;
    if (perBlock > 0) {
        pending += payload;
        complete = ++pendingPieces >= perBlock;
    } else {
        // Only 63 bytes of each ZKV piece count: with a declared length of 100 the block needs 102
        // bytes, and two pieces give 126, cut back to 102.
        pending += payload.left(63);
        const int length = at(pending, 0) << 8 | at(pending, 1);
        complete = pending.size() >= length + 2;
        if (complete)
            pending.truncate(length + 2);
    }
    if (!complete)
        return {};
    const QByteArray block = pending;
    pending.clear();
    pendingPieces = 0;
    // A refused block is not recorded in blocks().
    if (refusals > 0) {
        --refusals;
        return {one(0x00)};
    }
    done.append(block);
    return {one(0x11)};
}

QByteArray SimZkv::shortened(const QByteArray&) const
{
    // serve() sends an empty answer without padding, so the host gets a zero-length report.
    return QByteArray(); // an empty report
}

QByteArray SimZkv::corrupted(const QByteArray& frame) const
{
    QByteArray c = frame;
    // Every bit of the first byte is flipped, so an acknowledgement 0x11 arrives as 0xEE.
    if (!c.isEmpty())
        c[0] = static_cast<char>(at(c, 0) ^ 0xFF);
    return c;
}
