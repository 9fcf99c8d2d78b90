#pragma once

#include "kdevtypes.h"

#include <QObject>
#include <memory>

class KMultidevManager;
class KProto;
class KQuorl;
class KSerial;
class KSerialMonitor;
class KUsbHid;
class KZemtak;

// The program's device links: the USB HID transport (which owns the USB
// device monitor) with the two USB protocols bound to it, and the serial
// transport with the serial port monitor and the bus manager. It passes on
// every device that comes or goes, keeps the USB protocol that last
// attached, and knows which protocol the open page talks through.
class KLinks : public QObject
{
    Q_OBJECT
public:
    // The serial port monitor runs from here on; the USB monitor from
    // startUsb(), once the device models exist.
    explicit KLinks(QObject* parent = nullptr);
    // Stops both monitors before anything else goes.
    ~KLinks() override;

    KUsbHid* usb() const { return usbHid.get(); }
    KSerial* serial() const { return serialLine.get(); }
    KSerialMonitor* serialMonitor() const { return portMonitor.get(); }
    KZemtak* zemtak() const { return vrt.get(); }
    KQuorl* quorl() const { return zkv.get(); }
    KMultidevManager* manager() const { return bus.get(); }

    void startUsb();
    // Ends both monitors' polling and waits for their threads: nothing they
    // find or lose arrives afterwards. Safe to call more than once.
    void stopMonitors();

    // Where the device of a protocol that attached or detached is reached: a
    // bus protocol's bus address, CfgAddrUsb for any other protocol.
    static ECfgAddr addressOf(KProto* proto);
    // A device came at proto; a USB one is reached through proto from now
    // on (a bus device leaves that as it is). Returns its address.
    ECfgAddr noteAttached(KProto* proto);
    // The protocol that reaches the device at address: the USB protocol that
    // last attached, or the bus protocol of a bus address; null if none.
    KProto* protoAt(ECfgAddr address) const;
    // The USB protocol that last attached; it stays after its device went.
    KProto* usbProto() const { return usbAttached; }

    // The open page's link: the USB protocol, the bus manager set to the
    // device's bus address, or null.
    KProto* link() const { return pageLink; }
    void linkTo(ECfgAddr address);
    void unlink() { pageLink = nullptr; }
    bool linkedThroughBus() const;
    // The address the page's link reaches: a bus address, CfgAddrUsb while
    // it is the USB protocol that last attached, else CfgAddrNone.
    ECfgAddr linkedAddress() const;
    // True when a device at address is the one the page's link reaches (on
    // USB: whenever a USB protocol has attached).
    bool isLinkedAt(ECfgAddr address) const;

signals:
    // A device came or went. Those of a bus device arrive queued, after the
    // poll that noticed it has returned.
    void attached(KProto* proto);
    void detached(KProto* proto);

private:
    // Declared so that each goes before what it uses.
    std::unique_ptr<KSerialMonitor> portMonitor;
    std::unique_ptr<KUsbHid> usbHid;
    std::unique_ptr<KSerial> serialLine;
    std::unique_ptr<KZemtak> vrt;
    std::unique_ptr<KQuorl> zkv;
    std::unique_ptr<KMultidevManager> bus;
    KProto* usbAttached = nullptr;
    KProto* pageLink = nullptr;
};
