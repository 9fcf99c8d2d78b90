#pragma once

#include "kabstractmonitor.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <functional>

// One hidraw device as udev lists it: its node and the ids of its USB
// parent device (as the attributes read, hexadecimal text).
struct KHidEntry
{
    QString node;
    bool usbParent = false;
    QString idVendor;
    QString idProduct;
    // What tells this plug-in of the device from the next one at the same
    // node: the numbers a re-enumeration gives anew (the HID device's
    // instance, the USB bus and device numbers, the node's device number).
    QString instance;
};

// The same device: the same node of the same plugging-in.
inline bool operator==(const KHidEntry& a, const KHidEntry& b)
{
    return a.node == b.node && a.instance == b.instance;
}
Q_DECLARE_METATYPE(KHidEntry)

// Lists the hidraw devices in udev's order. Runs in the monitor's thread.
using KHidSource = std::function<QList<KHidEntry>()>;

// The machine's hidraw devices through libudev; empty when udev fails.
QList<KHidEntry> udevHidrawEntries();
// The entries whose USB parent has both ids, in the list's order.
QList<KHidEntry> matchHidEntries(const QList<KHidEntry>& entries, unsigned vendor, unsigned product);
// The first of them; one without a node if none.
KHidEntry matchHidEntry(const QList<KHidEntry>& entries, unsigned vendor, unsigned product);
// The node of that entry; empty if none.
QString matchHidNode(const QList<KHidEntry>& entries, unsigned vendor, unsigned product);

// Watches for one USB HID device among the hidraw devices.
class KHidMonitor : public KAbstractMonitor
{
    Q_OBJECT
public:
    // An empty source means udev.
    KHidMonitor(quint16 vendor, quint16 product, KHidSource source = {}, int intervalMs = defaultInterval,
                bool start = true);
    ~KHidMonitor() override;

    // The node of the device found last (empty: none). A copy, taken under
    // the lock the monitor's thread holds while it replaces the path.
    QString path() const;
    // The device found last, node and instance; a copy taken the same way.
    KHidEntry device() const;

    // The link found this device gone (its node failed as a removed device
    // fails): the next tick reports it lost, and the tick after finds it
    // again if it is there. Nothing happens when the monitor holds another
    // device by now. Any thread.
    void forget(const KHidEntry& gone);
    // The link could not open this device's node (another program holds
    // it, access denied): it is not held, and the monitor passes over it to
    // the next device listed. While udev lists it, it is tried again after
    // retryTicks polls (when no other device is held, and none listed is
    // still to be tried for the first time), so that a device the other
    // program lets go is opened without being plugged in anew; plugged in
    // anew it is tried at once. Any thread.
    void passOver(const KHidEntry& refused);
    static constexpr int retryTicks = 8;

signals:
    // The matching devices udev lists, in its order, whenever they differ
    // from those of the poll before (so once at the first poll that lists
    // any). Emitted before the found() or lost() of the same poll.
    void listChanged(const QList<KHidEntry>& now);

protected:
    bool try_connect() override;
    bool is_connected() override;

private:
    // The matching devices, once per poll.
    // Forgets a passed-over one that has left the list, and counts the
    // polls of the others.
    QList<KHidEntry> enumerate();

    const quint16 vendor;
    const quint16 product;
    const KHidSource source;
    mutable QMutex lock;
    KHidEntry held;
    bool forgetHeld = false;
    struct Passed
    {
        KHidEntry entry;
        int ticks; // polls since it was passed over
    };
    QList<Passed> passed;
    // The matching devices of the last poll; the monitor's thread only.
    QList<KHidEntry> listedBefore;
    const Passed* passedOf(const KHidEntry& e) const;
};
