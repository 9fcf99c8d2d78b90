#include "kserialroottile.h"

#include "kdialogs.h"
#include "kmultidev.h"
#include "kmultidevmanager.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "ui_kanydevicetile.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// A poll may skip a beat that came while the one before held the line, so
// "no device answers" waits for two rounds of beats over the eight addresses.
constexpr int beatsForSilence = 2 * KMultidevManager::busSize;

} // namespace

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
    statusLine = new QLabel(this);
    statusLine->setObjectName("bus_status");
    statusLine->setStyleSheet("font-size: 12pt;");
    statusLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    statusLine->hide();
    ui->more_lay->insertWidget(0, statusLine);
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
        disconnect(serialMonitor, &KAbstractMonitor::beat, this, &KSerialRootTile::monitorBeat);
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
    // Connected after the manager: a beat is counted once its poll is done.
    connect(m, &KAbstractMonitor::beat, this, &KSerialRootTile::monitorBeat);
}

void KSerialRootTile::set_manager(KMultidevManager* mgr)
{
    if (serialMonitor) {
        if (manager)
            disconnect(serialMonitor, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
        disconnect(serialMonitor, &KAbstractMonitor::beat, this, &KSerialRootTile::monitorBeat);
    }
    if (manager) {
        disconnect(manager, &KProto::attached, this, &KSerialRootTile::carrierAttached);
        disconnect(manager, &KProto::detached, this, &KSerialRootTile::carrierDetached);
    }
    manager = mgr;
    answering.clear();
    if (manager) {
        connect(manager, &KProto::attached, this, &KSerialRootTile::carrierAttached);
        connect(manager, &KProto::detached, this, &KSerialRootTile::carrierDetached);
    }
    if (serialMonitor) {
        if (manager)
            connect(serialMonitor, &KAbstractMonitor::beat, manager, &KMultidevManager::tick);
        // Connected after the manager: a beat is counted once its poll is done.
        connect(serialMonitor, &KAbstractMonitor::beat, this, &KSerialRootTile::monitorBeat);
    }
    showBusStatus();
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
    // The port in use stays chosen, and open, while the machine lists it:
    // another port coming or going is no reason to drop the bus.
    const QString chosen = openName;
    int keep = 0;
    {
        const QSignalBlocker quiet(combo);
        shownPorts.clear();
        combo->clear();
        combo->addItem(tr("Do not use the serial port"));
        if (!serialMonitor) {
            combo->setEnabled(false);
        } else {
            const QStringList list = serialMonitor->ports();
            combo->setEnabled(!list.isEmpty());
            for (int i = 0; i < list.size(); ++i) {
                const QString name = serialMonitor->port(i).portName();
                shownPorts.append(name);
                if (!chosen.isEmpty() && name == chosen)
                    keep = i + 1;
            }
            combo->addItems(list);
        }
        combo->setCurrentIndex(keep);
    }
    combo->adjustSize();
    // The port in use went away (or none was chosen): nothing stays open.
    if (keep == 0) {
        if (serial)
            serial->deselectPort();
        portDropped();
    }
}

void KSerialRootTile::on_serial_combo_currentIndexChanged(int n)
{
    if (!serial)
        return;
    if (n <= 0) {
        serial->deselectPort();
        portDropped();
        return;
    }
    const QString name = n - 1 < shownPorts.size() ? shownPorts.at(n - 1) : QString();
    // The machine's list may have changed since the chooser was filled: open
    // only the port the user saw; otherwise show the new list.
    if (!serialMonitor || serialMonitor->port(n - 1).portName() != name) {
        portDropped();
        set_serial_ports();
        return;
    }
    if (serial->selectPort(n - 1)) {
        portOpened(name);
        return;
    }
    portDropped();
    const QString reason = serial->openFailureText(name);
    kdialogs::message(nullptr, QMessageBox::Critical, tr("Error"),
                      reason.isEmpty() ? tr("Unable to use port %1: it is probably used by another program.").arg(name)
                                       : reason,
                      QMessageBox::Ok);
    ui->serial_combo->setCurrentIndex(0);
}

// ---- what the bus is doing

void KSerialRootTile::portOpened(const QString& name)
{
    openName = name;
    beatsSinceOpen = 0;
    showBusStatus();
}

void KSerialRootTile::portDropped()
{
    openName.clear();
    beatsSinceOpen = 0;
    showBusStatus();
}

void KSerialRootTile::carrierAttached(KProto* proto)
{
    if (auto* carrier = qobject_cast<KMultidev*>(proto))
        answering.insert(carrier->address);
    showBusStatus();
}

void KSerialRootTile::carrierDetached(KProto* proto)
{
    if (auto* carrier = qobject_cast<KMultidev*>(proto))
        answering.remove(carrier->address);
    showBusStatus();
}

void KSerialRootTile::monitorBeat()
{
    if (openName.isEmpty() || beatsSinceOpen >= beatsForSilence)
        return;
    ++beatsSinceOpen;
    showBusStatus();
}

QString KSerialRootTile::busStatus() const
{
    if (openName.isEmpty() || !manager)
        return QString();
    if (!answering.isEmpty())
        return tr("Polling %1: answering devices: %2").arg(openName, QString::number(answering.size()));
    if (beatsSinceOpen >= beatsForSilence)
        return tr("Polling %1: no device answers").arg(openName);
    return tr("Polling %1...").arg(openName);
}

void KSerialRootTile::showBusStatus()
{
    if (!statusLine)
        return;
    const QString text = busStatus();
    if (statusLine->text() != text)
        statusLine->setText(text);
    statusLine->setVisible(!text.isEmpty());
}
