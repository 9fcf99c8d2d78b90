#pragma once

#include "kquorl.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "simhiddevice.h"

#include <QList>

// The program's USB link as the main window builds it: one transport with
// KZemtak bound first and KQuorl second, here without the protocol pauses
// (each pause asked for is recorded), so that tests run fast. A read times
// out only once the simulators have served every request (the transport's
// served check): tests may give silence a short timeout, and a simulator
// late on a loaded machine is still waited for. A simulator is plugged in
// through the transport's real attach path.
class SimUsbLink
{
public:
    explicit SimUsbLink(int readTimeoutMs = KUsbHid::defaultReadTimeout);

    // A found device: the transport opens the simulator's node and both
    // protocols are told, KZemtak first.
    bool plug(SimHidDevice& device);
    // plug, then the read timeout set, the device's log and the recorded
    // pauses cleared.
    bool plugQuiet(SimHidDevice& device, int readTimeoutMs);
    // The device goes: pulled out, then reported lost by the monitor.
    void unplug(SimHidDevice& device);

    // The protocol object that attached, or null.
    KProto* attached();

    KUsbHid usb;
    KZemtak zemtak;
    KQuorl quorl;
    QList<int> waits; // the pauses asked for, in ms, in order
};
