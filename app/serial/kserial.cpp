/*
 * Owns at most one open serial port and serves it as the byte transport of the bus protocols. A
 * port is chosen by its position in the monitor's display list or by a path. Either way the
 * previous port is closed first, and the candidate is kept only if it opens; otherwise its error
 * and path stay behind for openFailureText. write sends a whole frame and waits out its time on
 * the line, and read collects an answer until the line stays quiet.
 */
#include "kserial.h"

#include "kserialmonitor.h"

#include <cerrno>
#include <cmath>
#include <grp.h>
#include <sys/stat.h>

KSerial::KSerial() = default;

KSerial::~KSerial()
{
    deselectPort();
}

void KSerial::deselectPort()
{
    delete port; // closes the descriptor
    port = nullptr;
}

bool KSerial::selectPort(int i)
{
    openError = 0;
    if (!monitor)
        return false;
    // The old port is closed before the index is checked, so a failed selection leaves no port
    // open.
    deselectPort();
    if (i < 0 || i >= monitor->ports().size())
        return false;
    // Null when the list changed since it was shown.
    const KPortInfo info = monitor->port(i);
    if (info.isNull())
        return false;
    return openAndInit(new TSerialPort(info));
}

bool KSerial::selectPath(const QByteArray& path)
{
    deselectPort();
    return openAndInit(new TSerialPort(path));
}

// Takes ownership of the candidate: it is deleted on failure and kept as the port on success.
bool KSerial::openAndInit(TSerialPort* candidate)
{
    if (sleeper)
        candidate->setSleep(sleeper);
    if (!candidate->open(QIODevice::ReadWrite)) {
        openError = candidate->openError();
        failedPath = candidate->path();
        delete candidate;
        return false;
    }
    openError = 0;
    port = candidate;
    // A line whose mode cannot be set is still used as it is.
    port->init();
    return true;
}

QString KSerial::openFailureText(const QString& portName) const
{
    if (openError == EBUSY)
        return tr("Unable to use port %1: it is used by another program.").arg(portName);
    // Only busy and permission errors get a text; any other error gives an empty string.
    if (openError != EACCES && openError != EPERM)
        return QString();
    // Serial ports belong to a group (dialout on most systems) whose members
    // may open them.
    struct stat info {};
    // When the node or its group cannot be looked up, the shorter message below is given instead.
    if (::stat(failedPath.constData(), &info) == 0) {
        if (const group* owner = ::getgrgid(info.st_gid))
            return tr("Unable to use port %1: permission denied. Members of the group %2 may use it: ask the "
                      "administrator to add you to it, then log in again.")
                .arg(portName, QString::fromLocal8Bit(owner->gr_name));
    }
    return tr("Unable to use port %1: permission denied.").arg(portName);
}

void KSerial::setSleep(KSerialSleep sleep)
{
    // Kept for ports opened later as well as handed to the current one.
    sleeper = std::move(sleep);
    if (port)
        port->setSleep(sleeper);
}

bool KSerial::write(const QByteArray& data, ushort) const
{
    if (!port || !port->isOpen())
        return false;
    // The whole frame, or failure.
    if (data.isEmpty() || port->write(data) != data.size())
        return false;
    // One character is 10 bits on the line.
    const double charMs = 10000.0 / port->speed();
    // At 9600 bit/s a character takes about 1.04 ms, so a 10-byte frame waits 10 ms and then a
    // further 4 ms. At 115200 bit/s the gap truncates to 0, and 1 ms is waited instead.
    port->waitForBytesWritten(static_cast<int>(std::trunc(data.size() * charMs)));
    const int gap = static_cast<int>(std::trunc(4 * charMs));
    port->waitForBytesWritten(gap > 0 ? gap : 1);
    return true;
}

bool KSerial::read(QByteArray* buf, ushort) const
{
    if (!port || !buf)
        return false;
    buf->clear();
    // The quiet time in ms is 3000000 over the speed: 312 ms at 9600, 26 ms at 115200, and never
    // less than 1.
    const int quiet = qMax(1, 3000000 / port->speed());
    port->beginAnswer();
    // Nothing within the first quiet time means no answer came.
    if (!port->waitForReadyRead(quiet))
        return false;
    for (;;) {
        buf->append(port->readAll());
        // Stops once the port reports a full answer, or once a quiet time passes with no new
        // bytes.
        if (port->answerFull() || !port->waitForReadyRead(quiet))
            break;
    }
    return true;
}
