#pragma once

#include "kproto.h"
#include "kvrtbackend.h"

#include <QCoreApplication>
#include <QString>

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
//
// An operation stopped that way says so, and how far it got, in the words
// of stopped(): the same words for the same stop in every series.
class KBoundUnit
{
    Q_DECLARE_TR_FUNCTIONS(KBoundUnit)

public:
    // How far an operation got when its unit went or changed.
    enum Stop {
        // A write, before anything was sent; with a box shown on its way
        // (the question whether to write).
        WriteNothing,
        WriteNothingAsked,
        // A write, while it was sent: the unit may hold part of it.
        WritePart,
        // A read: nothing of it went on the page.
        Read,
        // A read, while what it read went on the page: the page shows it,
        // unsaved, as no unit's.
        ReadShown,
        // A comparison with the device: none is shown.
        Compare,
        // A firmware upgrade, before its first block or after some.
        UpgradeNothing,
        UpgradePart,
    };
    // The words for a stop, as a box shows them (without its closing "!").
    static QString stopped(Stop stop);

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
