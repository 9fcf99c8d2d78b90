#pragma once

#include "khidmonitor.h"
#include "kvrtbackend.h"
#include "kwait.h"

#include <QString>
#include <functional>

// Opens a device node for reading and writing; a descriptor, or -1 with
// errno telling why.
using KNodeOpener = std::function<int(const QString& path)>;

// The transport to one USB HID device through its Linux hidraw node: one
// write is one output report, one read one input report. A presence monitor
// in its own thread tells it when the device comes and goes.
class KUsbHid : public KVrtBackend
{
    Q_OBJECT
public:
    static constexpr quint16 vendorId = 0x03EB;
    static constexpr quint16 productId = 0xEA60;
    static constexpr int probeWait = 100;
    static constexpr int defaultReadTimeout = 1000;

    KUsbHid();
    ~KUsbHid() override;

    // One output report of exactly n bytes: data, cut or padded with zeros.
    // Input reports already waiting are discarded first: an answer can only
    // belong to the request that follows it.
    bool write(const QByteArray& data, ushort n) const override;
    // One input report into n zero bytes; true when a byte came in time.
    bool read(QByteArray* buf, ushort n) const override;
    // True when the open device answers the ZKV probe.
    bool is_ZKV_connected() const override;
    // The opening of the node in use, 0 while none is open or it is lost.
    quint64 connection() const override { return usable() ? opening : 0; }

    // Creates the presence monitor, once.
    void start();
    // Ends the monitor's polling (shut-down): no found() or lost() follows.
    void stop();
    KHidMonitor* monitor() const { return mon; }
    bool isOpen() const { return fd >= 0; }
    // The open node failed as a removed device's node fails (ENODEV, EIO,
    // hang-up): every read and write fails at once, the device is reported
    // lost from the event loop, and the monitor looks for it anew.
    bool isLost() const { return gone; }

    // Seams for tests. A read waits at most readTimeout ms for its report.
    void setReadTimeout(int ms) { timeout = ms; }
    int readTimeout() const { return timeout; }
    // For a simulated device: `served` tells whether it has served every
    // report written to it. A read that times out while the device is still
    // at work waits on, up to settleLimit ms in all, so that a loaded
    // machine makes a simulator late, never silent.
    void setServedCheck(std::function<bool()> served) { servedCheck = std::move(served); }
    static constexpr int settleLimit = 60000;
    void setNodeOpener(KNodeOpener opener);
    void setWait(KWait w);
    // The monitor start() creates: its device list and poll interval.
    void setMonitorSource(KHidSource source, int intervalMs = KAbstractMonitor::defaultInterval);
    // Takes an open descriptor as the found device (closed by the transport).
    bool adopt(int descriptor);

    // The message openFailed() carries for a node that open() refused with
    // this errno.
    static QString openFailureText(const QString& path, int error);

signals:
    // A device is there but its node cannot be opened: a message for the
    // user about the unit at node, once for each unit and reason while udev
    // lists it (a unit that fails again for another reason is told anew).
    void openFailed(const QString& node, const QString& message);
    // The unit at node told of by openFailed has opened or left the list:
    // what was told of it no longer holds.
    void openCleared(const QString& node);

public slots:
    void mon_connected() override;
    void mon_disconnected() override;

private:
    // The monitor's list changed: the units told of that left it are
    // cleared.
    void listChanged(const QList<KHidEntry>& now);
    // The unit's refusal goes, if one was told.
    void clearRefusal(const KHidEntry& unit);
    void closeNode();
    bool usable() const { return fd >= 0 && !gone; }
    void discardInput() const;
    void deviceGone() const;
    // The node's poll events once it has something to tell (a report, or
    // its end), 0 when the read gives up.
    short waitReadable() const;

    int fd = -1;
    // Which opening of a node the descriptor is: a loss noticed on one is
    // never taken for the next.
    quint64 opening = 0;
    mutable bool gone = false;
    // The device the monitor had found when the node was opened.
    KHidEntry opened;
    KHidMonitor* mon = nullptr;
    int timeout = defaultReadTimeout;
    std::function<bool()> servedCheck;
    KNodeOpener opener;
    KWait wait;
    KHidSource monSource;
    int monInterval = KAbstractMonitor::defaultInterval;
    // The units whose node could not be opened, each with the errno told,
    // so that units the monitor reports again and again (every retry, two
    // of them in turn) are each told about once.
    struct Refusal
    {
        KHidEntry unit;
        int error;
    };
    QList<Refusal> refused;
};
