#pragma once

#include "kbussim.h"
#include "tserialport.h"

#include <atomic>
#include <thread>

// The bus simulator behind a pseudo-terminal: the program opens the slave
// side through its real serial transport, the simulator reads requests from
// the master side and writes the carriers' answers back.
//
// Two ways to drive it:
// - sleeper(): hand it to KSerial::setSleep. Every wait of the transport
//   then serves the line instead of idling, so exchanges are fast and
//   deterministic (an answer is readable before the transport looks).
// - start(): a thread serves the line, for code that waits for real.
class KPtyBus
{
public:
    explicit KPtyBus(KBusSim& sim);
    ~KPtyBus();

    bool isOpen() const { return master >= 0; }
    QByteArray slavePath() const { return slave; }
    int masterFd() const { return master; }

    // Takes what the program sent (waiting up to waitMs for the first byte)
    // and answers every whole request.
    void pump(int waitMs);

    // A wait for KSerial::setSleep; the asked waits are kept in waits.
    KSerialSleep sleeper();
    QList<int> waits;

    void start();
    void stop();

    // Bytes put on the line as if a device had sent them.
    void sendRaw(const QByteArray& bytes);

private:
    void deliver(const QByteArray& bytes, bool waitReadable);

    KBusSim& sim;
    int master = -1;
    int slaveWatch = -1; // keeps the line up and tells when an answer is readable
    QByteArray slave;
    QByteArray pending;
    qint64 lastByteMs = 0;
    std::thread worker;
    std::atomic<bool> running { false };
};
