#pragma once

#include <QByteArray>
#include <QIODevice>
#include <functional>

class KPortInfo;
class QSerialPortInfo;
struct termios;

// How the serial code waits. Every wait of a port goes through one of these,
// so tests can record the computed waits or shorten them.
using KSerialSleep = std::function<void(int ms)>;
KSerialSleep defaultSerialSleep();

// Puts the terminal into raw mode with the given character format, then sets
// the speed. 0 on success, -1 attributes unreadable, -3 unwritable, otherwise
// what setBaudRate says.
int serialPortInit(int fd, int speed, unsigned dataBits, unsigned stopBits);

// The attribute changes of serialPortInit: raw, no flow control, no
// parity, the character format.
void applySerialMode(termios& tio, unsigned dataBits, unsigned stopBits);

// Clears a custom speed another program may have left on the line, then sets
// the standard speed. 0 on success; -1 attributes unreadable, -2 speed not
// accepted, -3 attributes unwritable.
int setBaudRate(int fd, int speed);

// One serial port, opened as a raw POSIX terminal.
class TSerialPort
{
public:
    // The port "/dev/<name>" of a listed port; not opened yet.
    explicit TSerialPort(const QSerialPortInfo& info);
    explicit TSerialPort(const KPortInfo& info);
    // A port by its device path (ports the system does not list, e.g. a
    // pseudo-terminal in tests).
    explicit TSerialPort(const QByteArray& path);
    ~TSerialPort();

    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Read-write, no controlling terminal, non-blocking and exclusive: a port
    // another program holds is refused (EBUSY), and while it is open here no
    // other program may open it. mode is not used.
    bool open(QIODevice::OpenMode mode);
    // Why the last open failed: an errno value, 0 after a successful one.
    int openError() const { return lastError; }
    void close();
    bool isOpen() const { return fd >= 0; }
    int handle() const { return fd; }
    int speed() const { return baud; }
    const QByteArray& path() const { return devPath; }

    int init();

    // Sends the whole array (clearing what was received before); the number
    // of bytes written, or -1 when closed or the line refuses them.
    qint64 write(const QByteArray& data);
    bool waitForBytesWritten(int ms);
    // Collects what arrives until a read ms after the last one brings nothing.
    bool waitForReadyRead(int ms);
    QByteArray readAll();

    // Bounds on one answer, so a line that never goes quiet cannot hold the
    // program: the collect steps stop after this many bytes or quiet waits.
    static constexpr int maxAnswerBytes = 1024;
    static constexpr int maxAnswerWaits = 12;
    void beginAnswer();
    bool answerFull() const;

    void setSleep(KSerialSleep sleep);

private:
    void sleep(int ms);

    int fd = -1;
    bool exclusive = false;
    int lastError = 0;
    int baud = 9600;
    QByteArray devPath;
    QByteArray rxBuffer;
    KSerialSleep sleeper;
    int answerBytes = 0;
    int answerWaits = 0;
};
