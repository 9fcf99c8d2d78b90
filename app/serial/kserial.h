#pragma once

#include "kvrtbackend.h"
#include "tserialport.h"

class KSerialMonitor;

// The transport over the serial line of the bus carriers: 9600 baud, 8N1,
// raw. A write sends one frame whole and waits for its transmission; a read
// collects the answer until the line stays quiet. It never emits connected()
// or disconnected(): who is there is learnt by polling the bus.
class KSerial : public KVrtBackend
{
    Q_OBJECT
public:
    KSerial();
    ~KSerial() override;

    // The monitor whose port list selectPort() opens by index; not owned.
    KSerialMonitor* monitor = nullptr;

    // Opens entry i of the monitor's ports(); drops the open port first.
    bool selectPort(int i);
    void deselectPort();
    // Why the last selectPort() or selectPath() failed, for the user: the
    // port is used by another program, or access is denied. Empty when the
    // reason is none of these.
    QString openFailureText(const QString& portName) const;

    // n is not used: a frame is sent whole, an answer is whatever arrives.
    bool write(const QByteArray& data, ushort n) const override;
    bool read(QByteArray* buf, ushort n) const override;

    // For tests: opens a port by device path (a pseudo-terminal is in no
    // port list), as selectPort() opens a listed one.
    bool selectPath(const QByteArray& path);
    // For tests: replaces the waits of this transport's ports.
    void setSleep(KSerialSleep sleep);
    const TSerialPort* openPort() const { return port; }

private:
    bool openAndInit(TSerialPort* candidate);

    TSerialPort* port = nullptr;
    KSerialSleep sleeper;
    int openError = 0;
    QByteArray failedPath;
};
