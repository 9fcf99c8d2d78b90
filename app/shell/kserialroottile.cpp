#include "kserialroottile.h"

#include "kdialogs.h"
#include "kmultidevmanager.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "ui_kanydevicetile.h"

#include <QComboBox>

KSerialRootTile::KSerialRootTile(EVRTDevId id, QWidget* parent) : KAbstractDeviceTile(id, CfgAddrNone, parent)
{
    construct();
}

// The chooser goes down with the tile's widgets, after this part of the
// tile: it must not call back into it on its way.
KSerialRootTile::~KSerialRootTile()
{
    ui->serial_combo->blockSignals(true);
}

void KSerialRootTile::construct()
{
    KAbstractDeviceTile::construct();
    linkIcon = ui->modbus_conn;
    ui->usb_conn->hide();
    ui->device_addr_widget->hide();
    ui->device_addr->hide();
}

void KSerialRootTile::set_serial(KSerial* s)
{
    serial = s;
}

void KSerialRootTile::set_serial_monitor(KSerialMonitor* m)
{
    if (serialMonitor) {
        disconnect(serialMonitor, &KAbstractMonitor::found, this, &KSerialRootTile::mon_connected);
        disconnect(serialMonitor, &KAbstractMonitor::lost, this, &KSerialRootTile::mon_disconnected);
        if (manager)
            disconnect(serialMonitor, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
    }
    serialMonitor = m;
    set_serial_ports();
    if (!m)
        return;
    connect(m, &KAbstractMonitor::found, this, &KSerialRootTile::mon_connected);
    connect(m, &KAbstractMonitor::lost, this, &KSerialRootTile::mon_disconnected);
    if (manager)
        connect(m, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
}

void KSerialRootTile::set_manager(KMultidevManager* mgr)
{
    if (manager && serialMonitor)
        disconnect(serialMonitor, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
    manager = mgr;
    if (manager && serialMonitor)
        connect(serialMonitor, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
}

void KSerialRootTile::mon_connected()
{
    set_serial_ports();
}

void KSerialRootTile::mon_disconnected()
{
    set_serial_ports();
}

void KSerialRootTile::set_serial_ports()
{
    QComboBox* combo = ui->serial_combo;
    shownPorts.clear();
    combo->clear();
    combo->addItem(tr("Do not use the serial port"));
    if (!serialMonitor) {
        combo->setEnabled(false);
        return;
    }
    const QStringList list = serialMonitor->ports();
    if (list.isEmpty()) {
        combo->setEnabled(false);
    } else {
        combo->setEnabled(true);
        for (int i = 0; i < list.size(); ++i)
            shownPorts.append(serialMonitor->port(i).portName());
        combo->addItems(list);
    }
    combo->adjustSize();
}

void KSerialRootTile::on_serial_combo_currentIndexChanged(int n)
{
    if (!serial)
        return;
    if (n <= 0) {
        serial->deselectPort();
        return;
    }
    const QString name = n - 1 < shownPorts.size() ? shownPorts.at(n - 1) : QString();
    // The machine's list may have changed since the chooser was filled: open
    // only the port the user saw; otherwise show the new list.
    if (!serialMonitor || serialMonitor->port(n - 1).portName() != name) {
        set_serial_ports();
        return;
    }
    if (serial->selectPort(n - 1))
        return;
    const QString reason = serial->openFailureText(name);
    kdialogs::message(nullptr, QMessageBox::Critical, tr("Error"),
                      reason.isEmpty() ? tr("Unable to use port %1. Probably it is used by other program.").arg(name)
                                       : reason,
                      QMessageBox::Ok);
    ui->serial_combo->setCurrentIndex(0);
}
