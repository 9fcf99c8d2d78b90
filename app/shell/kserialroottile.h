#pragma once

#include "ktile.h"

class KMultidevManager;
class KSerial;
class KSerialMonitor;

// The group tile of the serial-bus series: its chooser picks the serial port
// the bus runs on, and the port monitor's beat drives the bus manager's poll.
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

public slots:
    void mon_connected();
    void mon_disconnected();
    void on_serial_combo_currentIndexChanged(int n);

private:
    KSerial* serial = nullptr;
    KSerialMonitor* serialMonitor = nullptr;
    KMultidevManager* manager = nullptr;
    // The port name behind each chooser entry, so that a failure names the
    // port the user saw even when the machine's list changed meanwhile.
    QStringList shownPorts;
};
