#pragma once

#include "kabstractmonitor.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <functional>

class QSerialPortInfo;

// What the serial monitor keeps of one port: its name (e.g. ttyUSB0, opened
// as "/dev/" + name) and description. A null record carries no port.
class KPortInfo
{
public:
    KPortInfo() = default;
    KPortInfo(const QString& portName, const QString& description);
    explicit KPortInfo(const QSerialPortInfo& info);

    bool isNull() const { return null; }
    QString portName() const { return name; }
    QString description() const { return descr; }

private:
    bool null = true;
    QString name;
    QString descr;
};

// Lists the machine's serial ports. Runs in the monitor's thread.
using KPortSource = std::function<QList<KPortInfo>()>;

// The ports Qt SerialPort lists, in its order.
QList<KPortInfo> systemSerialPorts();

// Watches the machine's list of serial ports: found() once ports are there,
// lost() on the tick the list of a present monitor changes.
class KSerialMonitor : public KAbstractMonitor
{
    Q_OBJECT
public:
    // An empty source means Qt SerialPort.
    explicit KSerialMonitor(KPortSource source = {}, int intervalMs = defaultInterval, bool start = true);
    ~KSerialMonitor() override;

    // The display list: "name" or "name (description)"; bluetooth ports and
    // null records are left out.
    QStringList ports() const;
    // The port shown at position i of ports(); a null record when there is
    // no such position (the list may have changed since it was shown).
    KPortInfo port(int i) const;

    // True when the list is unchanged and holds a port; a changed list is
    // kept and gives false.
    bool update_ports();

protected:
    bool try_connect() override;
    bool is_connected() override;

private:
    QList<KPortInfo> shown() const; // the records ports() shows; lock held

    const KPortSource source;
    mutable QMutex lock;
    QList<KPortInfo> list;
};
