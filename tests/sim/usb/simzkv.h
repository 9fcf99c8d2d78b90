#pragma once

#include "simhiddevice.h"

#include <QList>
#include <QPair>
#include <QString>

// A device that answers the ZKV probe (ZKV-3xx, ZKV-460, VRT-820): 65-byte
// reports, each reading (0x01) or writing (0x02) one byte of its memory,
// asking for one component of the firmware version (0x05), or carrying a
// firmware piece (0x03). Writes and all but the last piece of a firmware
// block are never answered; a complete block is acknowledged with 0x11, the
// finish report (0x04) of a ZKV firmware transfer with 0x33.
class SimZkv : public SimHidDevice
{
public:
    static constexpr int memorySize = 0x10000;

    SimZkv();
    ~SimZkv() override;

    void setMemory(unsigned address, const QByteArray& bytes);
    QByteArray memory(unsigned address, int count) const;
    void setDeviceId(quint8 id); // byte 0x68
    void setFwVersion(quint8 major, quint8 minor, quint8 patch);
    void setBlVersion(quint8 major, quint8 minor, quint8 patch); // 60000..60002
    void setIdString(const QString& text);                        // VRT-820: 32 bytes at 0xAF
    void setMfgText(const QByteArray& digits);                    // 0x58 (VRT-820) or 0x5A, as given

    // How firmware pieces make up a block. 0 (the default): the ZKV format,
    // a block led by its 16-bit big-endian data length, 63 bytes per piece.
    // k > 0: every k pieces of 64 bytes make a block (a VRT-820 takes 1).
    void setPiecesPerBlock(int k);
    // The next k complete blocks are refused (answered 0x00).
    void refuseBlocks(int k);
    // What the new firmware does once a ZKV transfer is finished: the
    // ranges (address, byte count) start erased, and the device ignores the
    // memory writes of its first `ignoredRounds` rounds of writes (a round
    // ends at the next read; -1: of every round), as a block does whose
    // firmware is still setting itself up; only the writes into `ignoredAt`
    // when it names ranges (the id byte alone, say), else every write.
    void setNewFirmware(const QList<QPair<unsigned, int>>& erased, int ignoredRounds = 0,
                        const QList<QPair<unsigned, int>>& ignoredAt = {});
    // Memory writes ignored since the last finish.
    int ignoredWrites() const;
    // The firmware blocks received whole, as assembled (ZKV format: the
    // length bytes and the data; otherwise the pieces' 64 bytes each).
    QList<QByteArray> blocks() const;
    int finishes() const; // finish reports received

protected:
    QList<QByteArray> answer(const QByteArray& report) override;
    QByteArray shortened(const QByteArray& frame) const override;
    QByteArray corrupted(const QByteArray& frame) const override;

private:
    QList<QByteArray> firmwarePiece(const QByteArray& payload);

    QByteArray mem;
    QByteArray fw{"\x01\x00\x05", 3};
    int perBlock = 0;
    int refusals = 0;
    QByteArray pending; // the block being received
    int pendingPieces = 0;
    QList<QByteArray> done;
    int finished = 0;
    QList<QPair<unsigned, int>> erasedByFirmware;
    QList<QPair<unsigned, int>> ignoredRanges; // empty: every address
    int ignoreRounds = 0;   // still to ignore, after a finish (-1: all)
    bool ignoring = false;  // set from a finish on
    bool inRound = false;   // writes came since the last read
    int ignored = 0;
};
