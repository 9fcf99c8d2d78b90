#include "khidmonitor.h"

#include <QMutexLocker>
#include <libudev.h>
#include <sys/sysmacros.h>

namespace {

QString sysattr(udev_device* dev, const char* name)
{
    return QString::fromLatin1(udev_device_get_sysattr_value(dev, name)).trimmed();
}

} // namespace

QList<KHidEntry> udevHidrawEntries()
{
    QList<KHidEntry> result;
    udev* context = udev_new();
    if (!context)
        return result;
    udev_enumerate* enumerate = udev_enumerate_new(context);
    if (enumerate) {
        udev_enumerate_add_match_subsystem(enumerate, "hidraw");
        udev_enumerate_scan_devices(enumerate);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
        {
            udev_device* dev = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!dev)
                continue;
            KHidEntry e;
            if (const char* node = udev_device_get_devnode(dev))
                e.node = QString::fromLocal8Bit(node);
            // A device plugged in again may get the same node; its HID
            // instance (a counter the kernel never repeats soon) and its USB
            // device number are new.
            const dev_t number = udev_device_get_devnum(dev);
            QString hid;
            // Parents belong to their child and go with it.
            if (udev_device* parent = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr))
                hid = QString::fromLatin1(udev_device_get_sysname(parent));
            QString usbNumber;
            if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
                e.usbParent = true;
                e.idVendor = QString::fromLatin1(udev_device_get_sysattr_value(usb, "idVendor"));
                e.idProduct = QString::fromLatin1(udev_device_get_sysattr_value(usb, "idProduct"));
                usbNumber = sysattr(usb, "busnum") + QLatin1Char('-') + sysattr(usb, "devnum");
            }
            e.instance = QStringLiteral("%1 usb %2 node %3:%4")
                             .arg(hid, usbNumber)
                             .arg(major(number))
                             .arg(minor(number));
            udev_device_unref(dev);
            result.append(e);
        }
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return result;
}

QList<KHidEntry> matchHidEntries(const QList<KHidEntry>& entries, unsigned vendor, unsigned product)
{
    QList<KHidEntry> matching;
    for (const KHidEntry& e : entries) {
        if (!e.usbParent || e.node.isEmpty())
            continue;
        if (e.idVendor.trimmed().toUInt(nullptr, 16) == vendor && e.idProduct.trimmed().toUInt(nullptr, 16) == product)
            matching.append(e);
    }
    return matching;
}

KHidEntry matchHidEntry(const QList<KHidEntry>& entries, unsigned vendor, unsigned product)
{
    return matchHidEntries(entries, vendor, product).value(0);
}

QString matchHidNode(const QList<KHidEntry>& entries, unsigned vendor, unsigned product)
{
    return matchHidEntry(entries, vendor, product).node;
}

KHidMonitor::KHidMonitor(quint16 vendor, quint16 product, KHidSource source, int intervalMs, bool start)
    : KAbstractMonitor(intervalMs)
    , vendor(vendor)
    , product(product)
    , source(source ? std::move(source) : KHidSource(udevHidrawEntries))
{
    qRegisterMetaType<KHidEntry>();
    qRegisterMetaType<QList<KHidEntry>>();
    if (start)
        startThread();
}

KHidMonitor::~KHidMonitor()
{
    stop();
}

QString KHidMonitor::path() const
{
    QMutexLocker locker(&lock);
    return held.node;
}

KHidEntry KHidMonitor::device() const
{
    QMutexLocker locker(&lock);
    return held;
}

void KHidMonitor::forget(const KHidEntry& gone)
{
    QMutexLocker locker(&lock);
    if (!held.node.isEmpty() && held == gone)
        forgetHeld = true;
}

void KHidMonitor::passOver(const KHidEntry& refused)
{
    QMutexLocker locker(&lock);
    if (refused.node.isEmpty())
        return;
    bool known = false;
    for (Passed& p : passed) {
        if (p.entry == refused) {
            p.ticks = 0;
            known = true;
        }
    }
    if (!known)
        passed.append({refused, 0});
    if (held == refused)
        forgetHeld = true;
}

const KHidMonitor::Passed* KHidMonitor::passedOf(const KHidEntry& e) const
{
    for (const Passed& p : passed)
        if (p.entry == e)
            return &p;
    return nullptr;
}

QList<KHidEntry> KHidMonitor::enumerate()
{
    const QList<KHidEntry> now = matchHidEntries(source(), vendor, product);
    if (now != listedBefore) {
        listedBefore = now;
        emit listChanged(now);
    }
    // A device passed over is tried again once it has left the list, and
    // now and then while it stays: the program that held it may let go.
    QMutexLocker locker(&lock);
    for (int i = passed.size() - 1; i >= 0; --i) {
        if (!now.contains(passed.at(i).entry))
            passed.removeAt(i);
        else
            ++passed[i].ticks;
    }
    return now;
}

bool KHidMonitor::try_connect()
{
    {
        QMutexLocker locker(&lock);
        held = KHidEntry();
        forgetHeld = false;
    }
    const QList<KHidEntry> now = enumerate();
    QMutexLocker locker(&lock);
    // One never passed over first; else, of those whose time to be tried
    // again has come, the one that has waited longest. The first listed
    // retried first would keep those after it from ever being tried.
    const KHidEntry* due = nullptr;
    int waited = retryTicks - 1;
    for (const KHidEntry& e : now) {
        const Passed* p = passedOf(e);
        if (!p) {
            held = e;
            break;
        }
        if (p->ticks > waited) {
            due = &e;
            waited = p->ticks;
        }
    }
    if (held.node.isEmpty() && due)
        held = *due;
    // Tried now: passed over again only if refused again.
    for (int i = passed.size() - 1; i >= 0; --i)
        if (passed.at(i).entry == held)
            passed.removeAt(i);
    return !held.node.isEmpty();
}

bool KHidMonitor::is_connected()
{
    const QList<KHidEntry> now = enumerate();
    KHidEntry was;
    {
        QMutexLocker locker(&lock);
        if (forgetHeld) {
            forgetHeld = false;
            return false;
        }
        was = held;
    }
    if (was.node.isEmpty())
        return false;
    // The held device keeps its place while it is anywhere in the list: a
    // second one of the same ids, wherever it sorts, waits until it is
    // gone. The same node is not enough: plugged out and in between two
    // polls, the device may be back at it as a new one.
    for (const KHidEntry& e : now)
        if (e == was)
            return true;
    return false;
}
