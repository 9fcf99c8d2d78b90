#pragma once

#include "kproto.h"
#include "kvrtbackend.h"

// The unit a link speaks to when an operation starts on it. An operation
// that processes events between its steps (progress, firmware blocks, a
// question) may find another unit on the link afterwards: one swapped in,
// or the same one plugged in anew, which the protocol attaches to as if
// nothing had happened. Such an operation asks held() before every step
// that reads from or sends to the device, and fails when it is no longer
// held: nothing more goes to any unit, and nothing read from two units
// ends up as one.
//
// A link without a transport, or a transport that cannot tell its
// connections apart (a file standing in for device memory, the serial
// line), has nothing to tell and counts as held.
class KBoundUnit
{
public:
    explicit KBoundUnit(const KProto* link) : KBoundUnit(link, link ? link->get_backend() : nullptr) {}
    // The transport alone, for an operation that speaks to it directly.
    explicit KBoundUnit(const KVrtBackend* transport) : KBoundUnit(nullptr, transport) {}

    bool held() const
    {
        return (!link || link->get_backend() == transport) && (!transport || transport->connection() == connection);
    }

private:
    KBoundUnit(const KProto* link, const KVrtBackend* transport)
        : link(link), transport(transport), connection(transport ? transport->connection() : 0)
    {
    }

    const KProto* link;
    const KVrtBackend* transport;
    quint64 connection;
};
