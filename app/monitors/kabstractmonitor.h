#pragma once

#include <QObject>

class QThread;
class QTimer;

// Watches something outside the program by polling it in a thread of its
// own, and tells objects of the GUI thread what changed: found(), lost(),
// or beat() on a tick that changed nothing. Receivers get the signals queued.
//
// The thread is started by the most derived constructor (startThread(),
// called last), so no tick ever reaches a half-built monitor; the most
// derived destructor calls stop() first for the same reason. An owner that
// must connect before the first tick constructs it unstarted and starts it.
class KAbstractMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultInterval = 500;

    ~KAbstractMonitor() override;

    // Stops the timer in the monitor's thread, ends the thread and waits for
    // it; no signal is emitted afterwards. Safe to call more than once.
    void stop();
    // Starts the thread (once); the first tick follows one interval later.
    void startThread();
    bool isRunning() const;
    int interval() const { return m_interval; }

signals:
    void found();
    void lost();
    void beat();

public slots:
    void initialize();
    void tick();

protected:
    explicit KAbstractMonitor(int intervalMs = defaultInterval);

    // Looks for the thing while it is absent.
    virtual bool try_connect() = 0;
    // Tests whether the thing is still there while it is present.
    virtual bool is_connected() = 0;

private:
    QTimer* timer = nullptr;
    QThread* thread = nullptr;
    bool present = false;
    bool wasPresent = false;
    int m_interval;
};
