/*
 * The constructor builds the test link: one recording wait replaces the pauses of the transport
 * and of both protocols, and both protocols share the one transport.
 */
#include "simusblink.h"

SimUsbLink::SimUsbLink(int readTimeoutMs)
{
    usb.setReadTimeout(readTimeoutMs);
    usb.setServedCheck(SimHidDevice::allServed);
    const KWait record = [this](int ms) { waits.append(ms); };
    usb.setWait(record);
    zemtak.setWait(record);
    quorl.setWait(record);
    zemtak.set_backend(&usb);
    quorl.set_backend(&usb);
}

bool SimUsbLink::plug(SimHidDevice& device)
{
    return usb.adopt(device.plug());
}

bool SimUsbLink::plugQuiet(SimHidDevice& device, int readTimeoutMs)
{
    const bool plugged = plug(device);
    // Set after plugging, so the attach exchange runs with the earlier timeout; the log and waits
    // are cleared so that only later traffic is seen.
    usb.setReadTimeout(readTimeoutMs);
    device.clearReceived();
    waits.clear();
    return plugged;
}

void SimUsbLink::unplug(SimHidDevice& device)
{
    // Pulled first, so the transport's node already fails when the monitor reports it gone.
    device.unplug();
    usb.mon_disconnected();
}

KProto* SimUsbLink::attached()
{
    if (zemtak.isAttached())
        return &zemtak;
    if (quorl.isAttached())
        return &quorl;
    return nullptr;
}
