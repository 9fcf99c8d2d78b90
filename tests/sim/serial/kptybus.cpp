/*
 * Joins KBusSim to a pseudo-terminal, whose slave path the program opens as its serial port. pump
 * reads what the program wrote from the master side, echoes it when the simulator asks, cuts the
 * bytes into frames with requestLength and writes each answer back. pump runs either on the worker
 * thread between start and stop, or from the sleeper handed to the code under test. pending and
 * lastByteMs carry partial requests from one pump call to the next.
 */
#include "kptybus.h"

#include <QDateTime>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A half request older than this is line noise and is dropped.
constexpr qint64 staleMs = 50;

} // namespace

// On any failure master stays -1, and pump and start then do nothing.
KPtyBus::KPtyBus(KBusSim& sim) : sim(sim)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return;
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        ::close(master);
        master = -1;
        return;
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        master = -1;
        return;
    }
    slave = name;
    // Non-blocking, so pump's read loop ends once the master is drained instead of waiting for
    // more.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Kept open only so deliver can poll until written bytes are readable on the slave side.
    slaveWatch = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

KPtyBus::~KPtyBus()
{
    // The worker must stop before the descriptors it uses are closed.
    stop();
    if (slaveWatch >= 0)
        ::close(slaveWatch);
    if (master >= 0)
        ::close(master);
}

void KPtyBus::pump(int waitMs)
{
    if (master < 0)
        return;
    pollfd p { master, POLLIN, 0 };
    if (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
        char chunk[512];
        for (;;) {
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // The echo is the line's, not a carrier's: it comes as the
            // bytes go out, whatever they are.
            if (sim.echoes())
                deliver(QByteArray(chunk, static_cast<int>(n)), !running);
            pending.append(chunk, static_cast<int>(n));
            lastByteMs = QDateTime::currentMSecsSinceEpoch();
        }
    } else if (!pending.isEmpty() && QDateTime::currentMSecsSinceEpoch() - lastByteMs > staleMs) {
        pending.clear();
    }

    while (!pending.isEmpty()) {
        const int len = KBusSim::requestLength(pending);
        if (len < 0) {
            pending.remove(0, 1); // not a request start: resynchronise
            continue;
        }
        // 0 means too few bytes to tell; a pending shorter than len means the rest is still to
        // come.
        if (len == 0 || pending.size() < len)
            break;
        const QByteArray frame = pending.left(len);
        pending.remove(0, len);
        const QByteArray reply = sim.answer(frame);
        // Without a worker, the caller waits until the answer has reached the slave side.
        if (!reply.isEmpty())
            deliver(reply, !running);
    }
}

void KPtyBus::deliver(const QByteArray& bytes, bool waitReadable)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // On a write error the rest of the bytes are dropped.
        if (n <= 0)
            return;
        done += n;
    }
    // The pseudo-terminal moves the bytes to the slave side a moment later.
    if (waitReadable && slaveWatch >= 0) {
        pollfd p { slaveWatch, POLLIN, 0 };
        ::poll(&p, 1, 1000);
    }
}

void KPtyBus::sendRaw(const QByteArray& bytes)
{
    deliver(bytes, true);
}

KSerialSleep KPtyBus::sleeper()
{
    // The requested sleep is recorded in waits but not waited out; each call pumps for at most 5
    // ms.
    return [this](int ms) {
        waits.append(ms);
        pump(5);
    };
}

void KPtyBus::start()
{
    // A second start would assign to a joinable std::thread, which terminates the program.
    if (running || master < 0)
        return;
    running = true;
    worker = std::thread([this] {
        while (running)
            pump(10);
    });
}

void KPtyBus::stop()
{
    // The worker finishes its current pump, which can include a poll of up to 10 ms, before join
    // returns.
    running = false;
    if (worker.joinable())
        worker.join();
}
