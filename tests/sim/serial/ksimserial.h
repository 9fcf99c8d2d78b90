#pragma once

#include "kbussim.h"
#include "kserial.h"

// A serial transport wired straight to the bus simulator, for fast protocol
// and manager tests: write hands the frame to the carriers, read returns
// their answer, behind the frame itself when the line echoes (failing when
// nothing came, as the real line does after its quiet wait).
class KSimSerial : public KSerial
{
    Q_OBJECT
public:
    explicit KSimSerial(KBusSim& sim) : sim(sim) {}

    bool write(const QByteArray& data, ushort n) const override;
    bool read(QByteArray* buf, ushort n) const override;

    // false: as if no port were selected; every write and read fails.
    bool lineOpen = true;
    // Every frame written.
    mutable QList<QByteArray> written;

private:
    KBusSim& sim;
    mutable QByteArray reply;
};
