/*
 * Each write works out the reply at once (the frame itself when the simulator echoes, then its
 * answer), and the next read hands it over just once.
 */
#include "ksimserial.h"

bool KSimSerial::write(const QByteArray& data, ushort) const
{
    reply.clear();
    if (!lineOpen || data.isEmpty())
        return false;
    written.append(data);
    reply = sim.echoes() ? data : QByteArray();
    reply += sim.answer(data);
    return true;
}

bool KSimSerial::read(QByteArray* buf, ushort) const
{
    if (!lineOpen || !buf)
        return false;
    buf->clear();
    if (reply.isEmpty())
        return false;
    buf->swap(reply);
    return true;
}
