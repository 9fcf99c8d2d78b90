/*
 * Keeps the machine's serial port list and reports on each tick whether it is unchanged and holds
 * a port. try_connect and is_connected run the same comparison, so a changed list gives one false
 * tick and the next tick can report the ports found. The whole list sits behind one mutex. ports()
 * and port(i) both filter it through shown(), so while the list is unchanged an index taken from
 * the first selects the same record in the second.
 */
#include "kserialmonitor.h"

#include <QMutexLocker>
#include <QSerialPortInfo>

KPortInfo::KPortInfo(const QString& portName, const QString& description)
    : null(false)
    , name(portName)
    , descr(description)
{
}

KPortInfo::KPortInfo(const QSerialPortInfo& info)
    : null(info.isNull())
    , name(info.portName())
    , descr(info.description())
{
}

QList<KPortInfo> systemSerialPorts()
{
    QList<KPortInfo> result;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        result.append(KPortInfo(info));
    return result;
}

// A null record, or a port whose description mentions bluetooth in any letter case, is hidden.
static bool isShown(const KPortInfo& p)
{
    return !p.isNull() && !p.description().contains(QLatin1String("bluetooth"), Qt::CaseInsensitive);
}

KSerialMonitor::KSerialMonitor(KPortSource source, int intervalMs, bool start)
    : KAbstractMonitor(intervalMs)
    , source(source ? std::move(source) : KPortSource(systemSerialPorts))
{
    // Read before the thread starts, so the first poll compares against this list.
    list = this->source();
    if (start)
        startThread();
}

KSerialMonitor::~KSerialMonitor()
{
    stop();
}

QList<KPortInfo> KSerialMonitor::shown() const
{
    QList<KPortInfo> result;
    for (const KPortInfo& p : list)
        if (isShown(p))
            result.append(p);
    return result;
}

QStringList KSerialMonitor::ports() const
{
    QMutexLocker locker(&lock);
    QStringList result;
    for (const KPortInfo& p : shown()) {
        if (p.description().isEmpty())
            result.append(p.portName());
        else
            result.append(p.portName() + QLatin1String(" (") + p.description() + QLatin1Char(')'));
    }
    return result;
}

KPortInfo KSerialMonitor::port(int i) const
{
    QMutexLocker locker(&lock);
    const QList<KPortInfo> s = shown();
    return i >= 0 && i < s.size() ? s.at(i) : KPortInfo();
}

bool KSerialMonitor::update_ports()
{
    // The source runs without the lock, so callers of ports() and port() are not kept waiting on
    // it; only the comparison and the replacement hold the lock.
    const QList<KPortInfo> current = source();
    QMutexLocker locker(&lock);
    // Only the count and the names in order are compared; a changed description alone counts as no
    // change.
    bool changed = current.size() != list.size();
    for (int i = 0; !changed && i < current.size(); ++i)
        changed = current.at(i).portName() != list.at(i).portName();
    if (changed) {
        // On a change the source is read once more without the lock, and that second reading is
        // the one kept; the tick still answers false.
        locker.unlock();
        const QList<KPortInfo> again = source();
        locker.relock();
        list = again;
        return false;
    }
    return !list.isEmpty();
}

bool KSerialMonitor::try_connect()
{
    return update_ports();
}

bool KSerialMonitor::is_connected()
{
    return update_ports();
}
