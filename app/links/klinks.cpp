/*
 * Creates the transports, monitors and protocols, and forwards the attach and detach signals of
 * the two USB protocols and the bus manager as KLinks' own. It tracks two pointers: usbAttached,
 * the USB protocol that last attached, and pageLink, the protocol the open page talks through. For
 * a bus address, linkTo also switches the manager's active device, and linkedAddress and
 * isLinkedAt read that address back from the manager.
 */
#include "klinks.h"

#include "kmultidev.h"
#include "kmultidevmanager.h"
#include "kquorl.h"
#include "kserial.h"
#include "kserialmonitor.h"
#include "kusbhid.h"
#include "kzemtak.h"

KLinks::KLinks(QObject* parent)
    : QObject(parent),
      portMonitor(new KSerialMonitor),
      usbHid(new KUsbHid),
      serialLine(new KSerial),
      vrt(new KZemtak),
      zkv(new KQuorl),
      bus(new KMultidevManager)
{
    for (KProto* proto : {static_cast<KProto*>(vrt.get()), static_cast<KProto*>(zkv.get())}) {
        connect(proto, &KProto::attached, this, &KLinks::attached);
        connect(proto, &KProto::detached, this, &KLinks::detached);
    }
    // The manager reports from inside its poll: the window hears of it
    // after the poll, from the event loop.
    connect(bus.get(), &KProto::attached, this, &KLinks::attached, Qt::QueuedConnection);
    connect(bus.get(), &KProto::detached, this, &KLinks::detached, Qt::QueuedConnection);

    // The serial transport gets its port monitor before the bus manager is bound to it.
    serialLine->monitor = portMonitor.get();
    // Bound in this order, the VRT protocol hears of a new USB device first.
    vrt->set_backend(usbHid.get());
    zkv->set_backend(usbHid.get());
    bus->set_backend(serialLine.get());
}

KLinks::~KLinks()
{
    stopMonitors();
}

void KLinks::startUsb()
{
    usbHid->start();
}

void KLinks::stopMonitors()
{
    portMonitor->stop();
    usbHid->stop();
}

ECfgAddr KLinks::addressOf(KProto* proto)
{
    // Only a KMultidev carries a bus address; any other protocol counts as USB.
    if (auto* carrier = qobject_cast<KMultidev*>(proto))
        return ECfgAddr(carrier->address);
    return CfgAddrUsb;
}

ECfgAddr KLinks::noteAttached(KProto* proto)
{
    const ECfgAddr address = addressOf(proto);
    // A bus device leaves usbAttached unchanged.
    if (address == CfgAddrUsb)
        usbAttached = proto;
    return address;
}

KProto* KLinks::protoAt(ECfgAddr address) const
{
    // For a bus address, the manager looks up the protocol, which may be null.
    return address == CfgAddrUsb ? usbAttached : bus->proto(address);
}

void KLinks::linkTo(ECfgAddr address)
{
    if (address == CfgAddrNone) {
        pageLink = nullptr;
    } else if (address == CfgAddrUsb) {
        pageLink = usbAttached;
    } else {
        // All bus pages share the one manager, so linking a bus address moves the active device
        // for every page linked through the bus.
        bus->set_active(address);
        pageLink = bus.get();
    }
}

bool KLinks::linkedThroughBus() const
{
    return pageLink && pageLink == bus.get();
}

ECfgAddr KLinks::linkedAddress() const
{
    if (linkedThroughBus())
        return ECfgAddr(bus->active());
    // Once another USB protocol has attached, a page still linked to the old one reports
    // CfgAddrNone.
    if (usbAttached && usbAttached == pageLink)
        return CfgAddrUsb;
    return CfgAddrNone;
}

bool KLinks::isLinkedAt(ECfgAddr address) const
{
    if (linkedThroughBus())
        return bus->active() == address;
    // Without a bus link, CfgAddrUsb counts as linked whenever any USB protocol has attached, even
    // while the page is unlinked.
    return address == CfgAddrUsb && usbAttached;
}
