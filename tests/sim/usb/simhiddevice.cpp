/*
 * Runs each simulated device's side of a hidraw node on its own thread: run() polls the current
 * socket and a wake pipe, takes one report at a time and hands it to serve(), which logs it, asks
 * the test handler or the derived answer(), applies any fault and sends the answers padded to the
 * report size. plug(), unplug() and stopThread() change state under the lock and then wake the
 * thread. Sockets that may be under poll are queued in toClose for the thread to close. A registry
 * of live devices lets allServed() ask each whether its socket still holds unread reports.
 */
#include "simhiddevice.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The simulated devices there are, for allServed().
std::mutex everyLock;
QList<const SimHidDevice*> every;

} // namespace

bool SimHidDevice::allServed()
{
    std::unique_lock<std::mutex> locker(everyLock);
    for (const SimHidDevice* d : qAsConst(every))
        if (!d->servedAll())
            return false;
    return true;
}

bool SimHidDevice::servedAll() const
{
    // the device thread holds the lock from its recv() to the answer
    std::unique_lock<std::mutex> locker(lock);
    // A late answer is late on purpose: the reads meanwhile time out.
    if (devFd < 0 || latePause)
        return true;
    // A zero-timeout poll: nothing readable means every report written so far has been taken and,
    // since the lock is held, answered.
    pollfd p = {devFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

SimHidDevice::SimHidDevice(int reportSize)
    : reportSize(reportSize)
{
    {
        std::unique_lock<std::mutex> locker(everyLock);
        every.append(this);
    }
    // The transport writes to the node with write(); a socket whose device
    // end is gone would raise SIGPIPE where a hidraw node fails the call.
    signal(SIGPIPE, SIG_IGN);
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("simulator: no pipe");
    // The thread starts at once but polls only the wake pipe until plug() gives it a socket, so
    // answer() is not reached during construction.
    thread = std::thread([this] { run(); });
}

SimHidDevice::~SimHidDevice()
{
    {
        std::unique_lock<std::mutex> locker(everyLock);
        every.removeAll(this);
    }
    stopThread();
    // Sockets the thread had no chance to close before it was joined are closed here.
    for (int fd : qAsConst(toClose))
        ::close(fd);
    if (devFd >= 0)
        ::close(devFd);
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
}

void SimHidDevice::stopThread()
{
    {
        std::unique_lock<std::mutex> locker(lock);
        stopping = true;
    }
    wake();
    // When the base destructor calls this again after the derived one, it only writes to the pipe;
    // the join is skipped.
    if (thread.joinable())
        thread.join();
}

void SimHidDevice::wake()
{
    const char c = 0;
    // The pipe is non-blocking, so when it is full this write fails instead of blocking, and the
    // unread bytes already in it wake the thread.
    if (::write(wakeFds[1], &c, 1) < 0) {
        // a full pipe wakes the thread as well
    }
}

int SimHidDevice::plug()
{
    int sv[2];
    // On failure -1 is returned and the current socket stays as it was.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0)
        return -1;
    {
        std::unique_lock<std::mutex> locker(lock);
        if (devFd >= 0) {
            // closed by the device thread, which may be polling it
            ::shutdown(devFd, SHUT_RDWR);
            toClose.append(devFd);
        }
        devFd = sv[0];
    }
    wake();
    return sv[1];
}

void SimHidDevice::unplug()
{
    {
        std::unique_lock<std::mutex> locker(lock);
        if (devFd < 0)
            return;
        ::shutdown(devFd, SHUT_RDWR);
        toClose.append(devFd);
        devFd = -1;
    }
    wake();
}

bool SimHidDevice::plugged() const
{
    std::unique_lock<std::mutex> locker(lock);
    return devFd >= 0;
}

void SimHidDevice::setFault(Fault f, int after, int count)
{
    std::unique_lock<std::mutex> locker(lock);
    fault = f;
    // Counts from the requests served so far: with 5 served, after 2 and count 3 give faultAfter 7
    // and faultUntil 10, so requests 8 to 10 get the fault.
    faultAfter = served + after;
    faultUntil = count < 0 ? -1 : faultAfter + count;
}

void SimHidDevice::setLateDelay(int ms)
{
    std::unique_lock<std::mutex> locker(lock);
    lateMs = ms;
}

int SimHidDevice::answersSent() const
{
    std::unique_lock<std::mutex> locker(lock);
    return sent;
}

bool SimHidDevice::waitForAnswers(int count, int ms) const
{
    std::unique_lock<std::mutex> locker(lock);
    return logged.wait_for(locker, std::chrono::milliseconds(ms), [&] { return sent >= count; });
}

void SimHidDevice::setHandler(Handler h)
{
    std::unique_lock<std::mutex> locker(lock);
    handler = std::move(h);
}

QList<QByteArray> SimHidDevice::received() const
{
    std::unique_lock<std::mutex> locker(lock);
    return log;
}

int SimHidDevice::receivedCount() const
{
    std::unique_lock<std::mutex> locker(lock);
    return log.size();
}

void SimHidDevice::clearReceived()
{
    std::unique_lock<std::mutex> locker(lock);
    log.clear();
}

bool SimHidDevice::waitForReports(int count, int ms) const
{
    std::unique_lock<std::mutex> locker(lock);
    return logged.wait_for(locker, std::chrono::milliseconds(ms), [&] { return log.size() >= count; });
}

bool SimHidDevice::sync(int ms) const
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        {
            // the device thread holds the lock from its recv() to the answer
            std::unique_lock<std::mutex> locker(lock);
            // An unplugged device has nothing left to serve.
            if (devFd < 0)
                return true;
            pollfd p = {devFd, POLLIN, 0};
            if (::poll(&p, 1, 0) == 0)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        // Retries until the socket is drained or the deadline passes.
        QThread::usleep(200);
    }
}

void SimHidDevice::drop()
{
    // Closed here rather than queued, because only the device thread calls this and it is not
    // polling the socket meanwhile.
    if (devFd < 0)
        return;
    ::shutdown(devFd, SHUT_RDWR);
    ::close(devFd);
    devFd = -1;
}

void SimHidDevice::run()
{
    QByteArray buf(64 * 1024, '\0');
    for (;;) {
        int fd;
        {
            std::unique_lock<std::mutex> locker(lock);
            for (int old : qAsConst(toClose))
                ::close(old);
            toClose.clear();
            if (stopping)
                return;
            fd = devFd;
        }
        pollfd p[2] = {{wakeFds[0], POLLIN, 0}, {fd, POLLIN, 0}};
        // Only the wake pipe is polled while unplugged; poll waits with no timeout.
        if (::poll(p, fd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A wake-up goes back to check the stop flag and the socket before serving anything, even
        // when a report is waiting too.
        if (p[0].revents) {
            char drain[64];
            while (::read(wakeFds[0], drain, sizeof drain) > 0) {
            }
            continue;
        }
        if (fd < 0 || !p[1].revents)
            continue;
        std::unique_lock<std::mutex> locker(lock);
        // The lock was free during poll, so the socket may have been replaced; a report on the old
        // one is never read.
        if (fd != devFd)
            continue; // unplugged or plugged anew meanwhile
        const ssize_t got = ::recv(fd, buf.data(), size_t(buf.size()), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Zero bytes from a SOCK_SEQPACKET socket means the host closed its end.
        if (got <= 0) {
            drop(); // the host closed its end
            continue;
        }
        serve(QByteArray(buf.constData(), int(got)), locker);
    }
}

void SimHidDevice::serve(const QByteArray& report, std::unique_lock<std::mutex>& locker)
{
    log.append(report);
    logged.notify_all();
    ++served;
    const bool faulty = served > faultAfter && (faultUntil < 0 || served <= faultUntil);
    const Fault f = faulty ? fault : Fault::None;
    if (f == Fault::Unplug) {
        drop();
        return;
    }
    QList<QByteArray> answers;
    // The handler and answer() run even under Silence, so a write still changes memory and handler
    // state although nothing is sent.
    if (std::optional<QList<QByteArray>> own = handler ? handler(report) : std::nullopt)
        answers = *own;
    else
        answers = answer(report);
    if (f == Fault::Silence)
        return;
    if (f == Fault::Late && !answers.isEmpty()) {
        const int fd = devFd;
        const int delay = lateMs;
        // latePause makes servedAll() report served while the lock is free; further reports wait
        // on the socket until the sleep ends.
        latePause = true;
        locker.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        locker.lock();
        latePause = false;
        if (stopping || devFd != fd)
            return; // unplugged or plugged anew meanwhile
    }
    for (QByteArray a : answers) {
        const bool cut = f == Fault::Truncated;
        if (f == Fault::Short)
            a = shortened(a);
        else if (f == Fault::Corrupt)
            a = corrupted(a);
        // Truncated halves the unpadded frame and sends it without padding; other answers are
        // zero-padded to reportSize, but an empty answer goes out as an empty report.
        if (cut)
            a = a.left(a.size() / 2);
        else if (!a.isEmpty() && a.size() < reportSize)
            a.append(QByteArray(reportSize - a.size(), '\0'));
        // A failed send drops the remaining answers and leaves sent unchanged.
        if (::send(devFd, a.constData(), size_t(a.size()), MSG_NOSIGNAL) < 0)
            return;
        ++sent;
        logged.notify_all();
    }
}
