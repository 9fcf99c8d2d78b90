#pragma once

#include "ktile.h"

#include <QSet>

class KMultidevManager;
class KProto;
class KSerial;
class KSerialMonitor;
class QLabel;

// The group tile of the serial-bus series: its chooser picks the serial port
// the bus runs on, and the port monitor's beat drives the bus manager's poll.
// A line beside the chooser says what the bus is doing.
class KSerialRootTile : public KAbstractDeviceTile
{
    Q_OBJECT
public:
    explicit KSerialRootTile(EVRTDevId id, QWidget* parent = nullptr);
    ~KSerialRootTile() override;

    void construct() override;
    void set_serial(KSerial* s);
    void set_serial_monitor(KSerialMonitor* m);
    void set_manager(KMultidevManager* mgr);
    void set_serial_ports();

    // The bus line's text; empty (and hidden) while no port is used.
    QString busStatus() const;

public slots:
    void mon_connected();
    void mon_disconnected();
    void on_serial_combo_currentIndexChanged(int n);

private slots:
    void carrierAttached(KProto* proto);
    void carrierDetached(KProto* proto);
    void monitorBeat();

private:
    void portOpened(const QString& name);
    void portDropped();
    void showBusStatus();

    KSerial* serial = nullptr;
    KSerialMonitor* serialMonitor = nullptr;
    KMultidevManager* manager = nullptr;
    // The port name behind each chooser entry, so that a failure names the
    // port the user saw even when the machine's list changed meanwhile.
    QStringList shownPorts;
    // The port the chooser opened; empty while none is in use.
    QString openName;
    // Beats since that port was opened, and the bus addresses answering.
    int beatsSinceOpen = 0;
    QSet<int> answering;
    QLabel* statusLine = nullptr;
};
