#include "tserialport.h"
#include "kcustomspeed.h"
#include "kserialmonitor.h"

#include <QSerialPortInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Longest a full output queue may hold a frame back before the write fails.
constexpr int writeStallMs = 1000;
constexpr int writeStallsMax = 20;
// Longest device path the system takes.
constexpr int pathMax = 4095;

} // namespace

KSerialSleep defaultSerialSleep()
{
    return [](int ms) {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
}

void applySerialMode(termios& tio, unsigned dataBits, unsigned stopBits)
{
    cfmakeraw(&tio);
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VMIN] = 0;

    tio.c_cflag &= ~(CSIZE | CLOCAL);
    tio.c_cflag |= CLOCAL;
    switch (dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    tio.c_cflag &= ~(CRTSCTS | PARENB | CSTOPB);
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;

    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
    tio.c_iflag |= IGNPAR;
}

int serialPortInit(int fd, int speed, unsigned dataBits, unsigned stopBits)
{
    termios tio {};
    if (tcgetattr(fd, &tio) != 0)
        return -1;
    applySerialMode(tio, dataBits, stopBits);
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return -3;
    return setBaudRate(fd, speed);
}

int setBaudRate(int fd, int speed)
{
    // Failures here are expected on lines without these requests (a
    // pseudo-terminal has no serial driver record) and do not matter.
    clearCustomSpeed(fd);

    termios tio {};
    if (tcgetattr(fd, &tio) != 0)
        return -1;
    if (cfsetspeed(&tio, static_cast<speed_t>(speed)) != 0)
        return -2;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return -3;
    return 0;
}

TSerialPort::TSerialPort(const QSerialPortInfo& info)
    : devPath(QByteArray("/dev/") + info.portName().toLatin1())
{
}

TSerialPort::TSerialPort(const KPortInfo& info)
    : devPath(QByteArray("/dev/") + info.portName().toLatin1())
{
}

TSerialPort::TSerialPort(const QByteArray& path) : devPath(path) {}

TSerialPort::~TSerialPort()
{
    close();
}

bool TSerialPort::open(QIODevice::OpenMode)
{
    close();
    lastError = 0;
    if (devPath.isEmpty() || devPath.size() > pathMax) {
        lastError = ENAMETOOLONG;
        return false;
    }
    const int d = ::open(devPath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d < 0) {
        lastError = errno;
        return false;
    }
    // Two programs on one bus line garble each other's frames. A lock
    // finds a program that locks the port the same way; exclusive mode makes
    // the system refuse opens by others while the port is ours.
    if (::flock(d, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
        ::close(d);
        lastError = EBUSY;
        return false;
    }
    exclusive = ::ioctl(d, TIOCEXCL) == 0;
    fd = d;
    return true;
}

void TSerialPort::close()
{
    if (fd >= 0) {
        // The mode stays with the terminal while anyone else holds it (a
        // pseudo-terminal's other end): give it back.
        if (exclusive)
            ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    fd = -1;
    exclusive = false;
}

int TSerialPort::init()
{
    if (fd < 0)
        return -1;
    return serialPortInit(fd, baud, 8, 1);
}

qint64 TSerialPort::write(const QByteArray& data)
{
    if (fd < 0)
        return -1;
    rxBuffer.clear();
    // An answer that came too late for the last exchange must not be taken
    // for the beginning of this one's.
    tcflush(fd, TCIFLUSH);

    qint64 done = 0;
    int stalls = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        // The output queue is full: wait until it takes more, within bounds.
        if (++stalls > writeStallsMax)
            return -1;
        pollfd p { fd, POLLOUT, 0 };
        if (::poll(&p, 1, writeStallMs) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return -1;
    }
    return done;
}

bool TSerialPort::waitForBytesWritten(int ms)
{
    sleep(ms);
    return true;
}

bool TSerialPort::waitForReadyRead(int ms)
{
    rxBuffer.clear();
    if (fd < 0)
        return false;
    sleep(ms);
    ++answerWaits;
    for (;;) {
        const int room = qMin(1000, maxAnswerBytes - answerBytes);
        if (room <= 0)
            break;
        char chunk[1000];
        const ssize_t n = ::read(fd, chunk, static_cast<size_t>(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        rxBuffer.append(chunk, static_cast<int>(n));
        answerBytes += static_cast<int>(n);
        if (answerFull())
            break;
        sleep(ms);
        ++answerWaits;
    }
    return !rxBuffer.isEmpty();
}

QByteArray TSerialPort::readAll()
{
    QByteArray out;
    out.swap(rxBuffer);
    return out;
}

void TSerialPort::beginAnswer()
{
    answerBytes = 0;
    answerWaits = 0;
}

bool TSerialPort::answerFull() const
{
    return answerBytes >= maxAnswerBytes || answerWaits >= maxAnswerWaits;
}

void TSerialPort::setSleep(KSerialSleep sleep)
{
    sleeper = std::move(sleep);
}

void TSerialPort::sleep(int ms)
{
    if (sleeper)
        sleeper(ms);
    else
        defaultSerialSleep()(ms);
}
