#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>

#include <functional>

// How a simulated carrier spoils its answers.
enum class KSimFault {
    None,
    Silent,       // no answer at all
    BadCrc,       // last CRC byte wrong
    Truncated,    // the last three bytes never come
    CountLong,    // count byte one more than the data (valid CRC)
    CountShort,   // count byte one less than the data (valid CRC)
    FewerData,    // one data byte less, count and CRC consistent
    OtherAddress, // answer names another bus address (valid CRC)
    OtherCommand, // answer names another command (valid CRC)
};

// One VRT-640 carrier as the bus sees it.
struct KSimCarrier
{
    uint8_t address = 8;
    QByteArray memory = QByteArray(0x10000, '\0');
    int8_t devId = 70;
    QByteArray devString = "VRT-640";
    QByteArray fwVersion = QByteArray("\x01\x02\x03", 3);
    QByteArray blVersion = QByteArray("\x01\x00\x05", 3);
    QByteArray mfgNumber = QByteArray("\x00\x01\x86\xA0", 4); // 100000
    KSimFault fault = KSimFault::None;
    int faultAnswers = -1; // answers still to spoil; -1 for ever
    int requests = 0;      // requests addressed to it
    // Bus addresses it wrongly takes for its own as well (a switch bank
    // that bounces): it answers their requests, naming its own address.
    QList<uint8_t> alsoAnswers;
    // Commands it never answers (a carrier whose identification fails
    // while it still answers the polls).
    QList<uint8_t> silentTo;
};

// The device side of the serial bus: up to eight carriers at bus addresses
// 8..15 that answer request frames byte for byte. Requests with a bad CRC,
// for an absent address or of an unknown form get no answer. Thread-safe, so
// a pseudo-terminal thread may answer while a test changes a carrier.
class KBusSim
{
public:
    // Adds (or replaces) the carrier at address, with its defaults.
    void addCarrier(uint8_t address, int8_t devId = 70);
    void removeCarrier(uint8_t address);
    bool hasCarrier(uint8_t address) const;
    // Changes a carrier under the lock; false when there is none.
    bool edit(uint8_t address, const std::function<void(KSimCarrier&)>& change);
    KSimCarrier carrier(uint8_t address) const;
    void setFault(uint8_t address, KSimFault fault, int answers = -1);

    // The answer to one whole request frame; empty for silence.
    QByteArray answer(const QByteArray& frame);

    // An RS-485 adapter that hears its own transmitter: every byte the
    // program sends comes back to it, ahead of any answer.
    void setEcho(bool on);
    bool echoes() const;

    // Every frame received, in order.
    QList<QByteArray> requests() const;
    void clearRequests();

    // Length of the request that begins the bytes: 0 while too few bytes
    // tell, -1 when they cannot begin a request.
    static int requestLength(const QByteArray& head);
    static QByteArray withCrc(QByteArray bytes);

private:
    QByteArray serve(KSimCarrier& c, const QByteArray& frame) const;

    mutable QMutex mutex;
    QMap<uint8_t, KSimCarrier> carriers;
    QList<QByteArray> seen;
    bool echo = false;
};
