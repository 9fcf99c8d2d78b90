#include "kusbhid.h"

#include "kquorl.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int openNode(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
}

// How the node of a device that is no longer there fails: hidraw says
// ENODEV or EIO, a socket standing in for it EPIPE or a reset.
bool goneError(int error)
{
    return error == ENODEV || error == EIO || error == EPIPE || error == ECONNRESET || error == ESHUTDOWN;
}

// More reports than a device answers to anything: a node that keeps
// sending is not drained for ever.
constexpr int maxDiscarded = 256;

} // namespace

KUsbHid::KUsbHid()
    : opener(openNode)
    , wait(spinWait)
{
}

KUsbHid::~KUsbHid()
{
    delete mon; // stops its thread first
    closeNode();
}

void KUsbHid::setNodeOpener(KNodeOpener o)
{
    opener = o ? std::move(o) : KNodeOpener(openNode);
}

void KUsbHid::setWait(KWait w)
{
    wait = w ? std::move(w) : KWait(spinWait);
}

void KUsbHid::setMonitorSource(KHidSource source, int intervalMs)
{
    monSource = std::move(source);
    monInterval = intervalMs;
}

bool KUsbHid::write(const QByteArray& data, ushort n) const
{
    if (!usable())
        return false;
    // An answer that came after its read gave up, or a report nobody asked
    // for, would otherwise be read as the answer to this request.
    discardInput();
    if (!usable())
        return false;
    QByteArray report(n, '\0');
    memcpy(report.data(), data.constData(), qMin<int>(data.size(), n));
    ssize_t done;
    do
        done = ::write(fd, report.constData(), n);
    while (done < 0 && errno == EINTR);
    if (done < 0 && goneError(errno))
        deviceGone();
    return done >= 0;
}

short KUsbHid::waitReadable() const
{
    // A device that never answers must not hold the GUI thread.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int left = timeout - static_cast<int>(clock.elapsed());
        if (left < 0) {
            if (!servedCheck)
                return 0;
            // A simulated device still at work is late, not silent.
            if (clock.elapsed() >= settleLimit || servedCheck()) {
                pollfd last = {fd, POLLIN, 0};
                return ::poll(&last, 1, 0) > 0 ? last.revents : 0;
            }
            left = 2;
        }
        pollfd p = {fd, POLLIN, 0};
        const int r = ::poll(&p, 1, left);
        if (r > 0)
            return p.revents;
        if (r < 0 && errno != EINTR)
            return 0;
        if (r == 0 && !servedCheck)
            return 0;
    }
}

bool KUsbHid::read(QByteArray* buf, ushort n) const
{
    if (!usable() || !buf)
        return false;
    *buf = QByteArray(n, '\0');
    const short events = waitReadable();
    if (!events)
        return false;
    if (!(events & POLLIN)) {
        deviceGone(); // hung up, with nothing left to read
        return false;
    }
    ssize_t got;
    do
        got = ::read(fd, buf->data(), n);
    while (got < 0 && errno == EINTR);
    if (got < 0 && goneError(errno))
        deviceGone();
    // Nothing read from a node that hung up is its end; an empty report
    // from one that did not is only a failed read.
    if (got == 0 && (events & (POLLHUP | POLLERR)))
        deviceGone();
    return got > 0;
}

void KUsbHid::discardInput() const
{
    char scratch[512]; // a longer report is consumed whole all the same
    for (int i = 0; i < maxDiscarded; ++i) {
        pollfd p = {fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return;
        if (!(p.revents & POLLIN)) {
            deviceGone();
            return;
        }
        ssize_t got;
        do
            got = ::read(fd, scratch, sizeof scratch);
        while (got < 0 && errno == EINTR);
        if (got < 0) {
            if (goneError(errno))
                deviceGone();
            return;
        }
        if (got == 0 && (p.revents & (POLLHUP | POLLERR))) {
            deviceGone();
            return;
        }
    }
}

void KUsbHid::deviceGone() const
{
    if (gone)
        return;
    gone = true;
    // Told from the event loop, never from inside the exchange that noticed:
    // the protocol in the middle of it must not detach under its own call.
    // Until then every read and write fails at once.
    const quint64 which = opening;
    auto* self = const_cast<KUsbHid*>(this);
    QMetaObject::invokeMethod(
        self,
        [self, which] {
            if (self->opening == which && self->gone && self->fd >= 0)
                self->mon_disconnected();
        },
        Qt::QueuedConnection);
    // A device back at the same node before the next poll would otherwise
    // stay unseen: the monitor reports it lost, then finds it again.
    if (mon && !opened.node.isEmpty())
        mon->forget(opened);
}

bool KUsbHid::is_ZKV_connected() const
{
    const QByteArray probe("\x01\xEA\x63", 3);
    if (!write(probe, KQuorl::reportSize))
        return false;
    wait(probeWait);
    QByteArray reply;
    if (!read(&reply, KQuorl::reportSize))
        return false;
    return !(static_cast<uchar>(reply.at(0)) == 0x02 && static_cast<uchar>(reply.at(1)) == 0xFE);
}

void KUsbHid::start()
{
    if (mon)
        return;
    // Connected before the first tick can run, however short the interval.
    mon = new KHidMonitor(vendorId, productId, monSource, monInterval, false);
    connect(mon, &KAbstractMonitor::found, this, &KUsbHid::mon_connected);
    connect(mon, &KAbstractMonitor::lost, this, &KUsbHid::mon_disconnected);
    connect(mon, &KHidMonitor::listChanged, this, &KUsbHid::listChanged);
    mon->startThread();
}

void KUsbHid::stop()
{
    if (mon)
        mon->stop();
}

bool KUsbHid::adopt(int descriptor)
{
    if (fd >= 0)
        mon_disconnected(); // the bound protocols never attach twice
    if (descriptor < 0)
        return false;
    fd = descriptor;
    opened = KHidEntry();
    ++opening;
    emit connected();
    return true;
}

void KUsbHid::mon_connected()
{
    if (fd >= 0)
        mon_disconnected();
    // The device is copied under the monitor's lock.
    const KHidEntry found = mon ? mon->device() : KHidEntry();
    const QString path = found.node;
    if (path.isEmpty())
        return;
    errno = 0;
    const int d = opener(path);
    if (d < 0) {
        const int error = errno;
        // Not held as found: a unit listed after it gets its turn.
        if (mon)
            mon->passOver(found);
        auto told = std::find_if(refused.begin(), refused.end(), [&](const Refusal& r) { return r.unit == found; });
        if (told == refused.end() || told->error != error) {
            if (told == refused.end())
                refused.append({found, error});
            else
                told->error = error;
            emit openFailed(path, openFailureText(path, error));
        }
        return;
    }
    // Its word goes before anything is said about the unit opened.
    clearRefusal(found);
    fd = d;
    opened = found;
    ++opening;
    emit connected();
}

void KUsbHid::listChanged(const QList<KHidEntry>& now)
{
    for (int i = refused.size() - 1; i >= 0; --i) {
        if (!now.contains(refused.at(i).unit)) {
            const QString node = refused.takeAt(i).unit.node;
            emit openCleared(node);
        }
    }
}

void KUsbHid::clearRefusal(const KHidEntry& unit)
{
    for (int i = refused.size() - 1; i >= 0; --i) {
        if (refused.at(i).unit == unit) {
            const QString node = refused.takeAt(i).unit.node;
            emit openCleared(node);
        }
    }
}

QString KUsbHid::openFailureText(const QString& path, int error)
{
    if (error == EACCES || error == EPERM)
        return tr("The USB device %1 cannot be opened: permission denied. Install the udev rule "
                  "70-tessaline-hid.rules in /etc/udev/rules.d/ (see the README), run \"udevadm control --reload "
                  "&& udevadm trigger\" and plug the device in again")
            .arg(path);
    if (error == EBUSY)
        return tr("The USB device %1 cannot be opened: it is used by another program. Close that program: the "
                  "device is opened within a few seconds after it lets go")
            .arg(path);
    if (error == 0)
        return tr("The USB device %1 cannot be opened").arg(path);
    return tr("The USB device %1 cannot be opened: %2").arg(path, QString::fromLocal8Bit(strerror(error)));
}

void KUsbHid::mon_disconnected()
{
    emit disconnected();
    closeNode();
}

void KUsbHid::closeNode()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    gone = false;
    opened = KHidEntry();
}
