#pragma once

#include <QByteArray>
#include <QList>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The device side of a hidraw node: a SOCK_SEQPACKET socket pair whose host
// end goes to the real transport (one write = one report), served by a
// thread of the simulator. Derived simulators hold the device's memory and
// answer its protocol byte for byte; all of them can misbehave on request.
class SimHidDevice
{
public:
    enum class Fault {
        None,
        Silence,   // no answer
        Short,     // an answer short of what was asked (as the device defines it)
        Truncated, // the report cut to half its frame
        Corrupt,   // a bad checksum (or, without checksums, a wrong first byte)
        Unplug,    // gone: the node closes without an answer
        Late,      // the answer comes, but only lateDelay() ms after the request
    };

    SimHidDevice(const SimHidDevice&) = delete;
    SimHidDevice& operator=(const SimHidDevice&) = delete;
    virtual ~SimHidDevice();

    // Plugs the device in anew (its memory is kept) and returns the host end
    // of the node, which then belongs to the caller (e.g. the transport).
    int plug();
    // Pulls the plug now: the host's reads and writes fail from here on.
    void unplug();
    bool plugged() const;

    // The next `after` requests are served normally, then `count` of them
    // (-1: all) with the fault.
    void setFault(Fault fault, int after = 0, int count = -1);
    void clearFault() { setFault(Fault::None); }
    // How late a Late answer is (default 300 ms). The device serves nothing
    // else meanwhile, as a busy device does.
    void setLateDelay(int ms);

    // The answer reports sent so far, late ones included once they went.
    int answersSent() const;
    // Waits until count answer reports have been sent in all.
    bool waitForAnswers(int count, int ms = 30000) const;

    // Tests may take over any report: return the answers (an empty list for
    // silence), or nothing to let the simulator answer. Runs in the device's
    // thread; faults still apply.
    using Handler = std::function<std::optional<QList<QByteArray>>(const QByteArray& report)>;
    void setHandler(Handler h);

    // Every report the device received, as received.
    QList<QByteArray> received() const;
    int receivedCount() const;
    void clearReceived();
    // Waits until the device has received count reports in all.
    bool waitForReports(int count, int ms = 20000) const;
    // Waits until the device has served every report written to it so far
    // (writes are not answered, so their effect comes a little later).
    bool sync(int ms = 20000) const;
    // True when every simulated device there is has served every report
    // written to it (or holds a Late answer back): what they answer is then
    // on its way. The transport's served check (KUsbHid::setServedCheck)
    // for tests on simulators.
    static bool allServed();

protected:
    explicit SimHidDevice(int reportSize);
    // Ends the device's thread; the most derived destructor calls it first,
    // so that no answer() runs on a half-destroyed simulator.
    void stopThread();

    // The answers to one report; empty for none. Runs in the device's thread
    // with lock held.
    virtual QList<QByteArray> answer(const QByteArray& report) = 0;
    // How the faults change one answer frame.
    virtual QByteArray shortened(const QByteArray& frame) const = 0;
    virtual QByteArray corrupted(const QByteArray& frame) const = 0;

    // Guards everything the device holds; derived simulators use it too.
    mutable std::mutex lock;

private:
    void run();
    // Lock held by locker; a late answer releases it while it waits.
    void serve(const QByteArray& report, std::unique_lock<std::mutex>& locker);
    void drop();                         // lock held, device thread only
    bool servedAll() const;
    void wake();

    const int reportSize;
    int devFd = -1;
    QList<int> toClose;
    int wakeFds[2] = {-1, -1};
    bool stopping = false;
    Fault fault = Fault::None;
    int faultAfter = 0;
    int faultUntil = -1;
    Handler handler;
    int served = 0;
    int lateMs = 300;
    bool latePause = false; // a Late answer waits, the lock given up
    int sent = 0;
    QList<QByteArray> log;
    mutable std::condition_variable logged;
    std::thread thread;
};
