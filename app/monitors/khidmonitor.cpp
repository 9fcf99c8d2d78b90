#include "khidmonitor.h"

#include <QMutexLocker>
#include <libudev.h>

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
            // The parent belongs to its child and goes with it.
            if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device")) {
                e.usbParent = true;
                e.idVendor = QString::fromLatin1(udev_device_get_sysattr_value(usb, "idVendor"));
                e.idProduct = QString::fromLatin1(udev_device_get_sysattr_value(usb, "idProduct"));
            }
            udev_device_unref(dev);
            result.append(e);
        }
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return result;
}

QString matchHidNode(const QList<KHidEntry>& entries, unsigned vendor, unsigned product)
{
    for (const KHidEntry& e : entries) {
        if (!e.usbParent || e.node.isEmpty())
            continue;
        if (e.idVendor.trimmed().toUInt(nullptr, 16) == vendor && e.idProduct.trimmed().toUInt(nullptr, 16) == product)
            return e.node;
    }
    return QString();
}

KHidMonitor::KHidMonitor(quint16 vendor, quint16 product, KHidSource source, int intervalMs, bool start)
    : KAbstractMonitor(intervalMs)
    , vendor(vendor)
    , product(product)
    , source(source ? std::move(source) : KHidSource(udevHidrawEntries))
{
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
    return node;
}

QString KHidMonitor::enumerate() const
{
    return matchHidNode(source(), vendor, product);
}

bool KHidMonitor::try_connect()
{
    {
        QMutexLocker locker(&lock);
        node.clear();
    }
    const QString found = enumerate();
    QMutexLocker locker(&lock);
    node = found;
    return !node.isEmpty();
}

bool KHidMonitor::is_connected()
{
    const QString held = path();
    if (held.isEmpty())
        return false;
    return enumerate() == held;
}
