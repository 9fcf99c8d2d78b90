#pragma once

#include "simhiddevice.h"

#include <QString>

// An analog transducer (VRT-670, VRT-271) on USB: checksummed frames in
// 256-byte reports. It answers the ZKV probe and any malformed frame with
// 02 FE, and serves its capability word, versions, firmware kind, reads and
// writes of its configuration memory and firmware pieces. A command its
// capability word lacks is answered 02 FE as well.
class SimAnalog : public SimHidDevice
{
public:
    struct Piece
    {
        quint8 command; // 0xCE or 0xCA
        quint32 address;
        QByteArray data;
    };

    static constexpr int memorySize = 0x10000;
    static constexpr quint16 allCaps = 0x107E;

    SimAnalog();
    ~SimAnalog() override;

    void setCaps(quint16 caps);
    void setFwVersion(quint8 major, quint8 minor, quint8 patch);
    void setBlVersion(quint8 major, quint8 minor, quint8 patch);
    void setFwKind(quint8 kind);
    // Configuration memory (0xFF where never written).
    void setMemory(unsigned address, const QByteArray& bytes);
    QByteArray memory(unsigned address, int count) const;
    // The identification values where the protocol keeps them.
    void setDeviceId(quint8 id);                 // byte 0x68
    void setIdString(const QString& text);       // 32 bytes at 0xAF, Windows-1251
    void setMfgDigits(const QByteArray& digits); // 8 bytes at 0x58
    // The firmware pieces received, in order; the status byte answered.
    QList<Piece> pieces() const;
    void clearPieces();
    void setPieceStatus(quint8 status);

    // The frame rule: byte 0 the length, the last byte makes the sum 0.
    static QByteArray frame(const QByteArray& body);
    static bool valid(const QByteArray& report);

protected:
    QList<QByteArray> answer(const QByteArray& report) override;
    QByteArray shortened(const QByteArray& frame) const override;
    QByteArray corrupted(const QByteArray& frame) const override;

private:
    QByteArray reply(const QByteArray& report);

    QByteArray mem;
    quint16 caps = allCaps;
    QByteArray fw{"\x01\x02\x03", 3};
    QByteArray bl{"\x00\x09\x01", 3};
    quint8 fwKind = 1;
    quint8 pieceStatus = 0;
    QList<Piece> pieceLog;
};
