#include "kdeviceinterface.h"

#include "kparamdescr.h"

#include <QTimer>

KDeviceInterface::KDeviceInterface() : checker(new KParamChecker(this)) {}

KDeviceInterface::~KDeviceInterface()
{
    if (checker)
        checker->forget();
}

KParamChecker::KParamChecker(KDeviceInterface* checked) : QObject(nullptr), timer(new QTimer(this)), iface(checked)
{
    connect(timer, &QTimer::timeout, this, &KParamChecker::timeout);
    timer->setInterval(1000);
    timer->setSingleShot(true);
    timer->start();
}

void KParamChecker::forget()
{
    iface = nullptr;
    // While its box is open the check finishes and deletes itself.
    if (!running)
        delete this;
}

void KParamChecker::timeout()
{
    if (!iface)
        return;
    running = true;
    // The title is asked of the complete root object, now that it exists.
    KParamDescr::verifyParams(iface->common_name());
    running = false;
    // Not deleted here: we are inside the timer's own signal.
    deleteLater();
}
