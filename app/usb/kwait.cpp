/*
 * Protocol pauses: one spins on a clock, the other sleeps the calling thread.
 */
#include "kwait.h"

#include <QElapsedTimer>
#include <QThread>

void spinWait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
}

void sleepWait(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
