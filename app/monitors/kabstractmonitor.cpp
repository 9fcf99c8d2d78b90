/*
 * Polls in a thread of its own. The constructor moves the object to that thread, and the thread's
 * start runs initialize, which creates the timer there. Each tick calls try_connect or
 * is_connected and emits found, lost or beat. stop deletes the timer inside the thread, then quits
 * the thread and waits for it.
 */
#include "kabstractmonitor.h"

#include <QThread>
#include <QTimer>

KAbstractMonitor::KAbstractMonitor(int intervalMs)
    : thread(new QThread)
    , m_interval(intervalMs > 0 ? intervalMs : defaultInterval)
{
    moveToThread(thread);
    connect(thread, &QThread::started, this, &KAbstractMonitor::initialize);
}

KAbstractMonitor::~KAbstractMonitor()
{
    stop();
    delete thread;
}

void KAbstractMonitor::startThread()
{
    // A finished thread is never restarted, so a stopped monitor stays stopped.
    if (!thread->isRunning() && !thread->isFinished())
        thread->start(QThread::InheritPriority);
}

bool KAbstractMonitor::isRunning() const
{
    return thread->isRunning();
}

void KAbstractMonitor::stop()
{
    if (!thread->isRunning())
        return;
    // The timer belongs to the monitor's thread and is stopped there; what
    // is queued behind this call never runs a tick.
    QMetaObject::invokeMethod(
        this,
        [this] {
            delete timer;
            timer = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

void KAbstractMonitor::initialize()
{
    // Created here, in the started thread, so the timer and its timeouts belong to the monitor's
    // thread.
    timer = new QTimer;
    timer->setInterval(m_interval);
    connect(timer, &QTimer::timeout, this, &KAbstractMonitor::tick);
    timer->start();
}

void KAbstractMonitor::tick()
{
    // try_connect is asked only while the thing is absent, and is_connected only while it is
    // present.
    present = present ? is_connected() : try_connect();
    if (present && !wasPresent)
        emit found();
    else if (!present && wasPresent)
        emit lost();
    else
        emit beat();
    // The change is judged against the previous tick only, so a monitor's first tick that finds
    // the thing emits found.
    wasPresent = present;
}
