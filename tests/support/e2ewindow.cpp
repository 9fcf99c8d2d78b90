/*
 * Builds a test's main window whose three protocol links wait for nothing, whose USB reads give up
 * after 300 and which uses SimHidDevice's served check; it then either starts as the program does
 * or is shown with plug-ins loaded.
 */
#include "e2ewindow.h"

#include "core.h"
#include "kquorl.h"
#include "kusbhid.h"
#include "kzemtak.h"
#include "simhiddevice.h"
#include "ui_core.h"

#include <QProgressBar>

core* makeE2eWindow(bool asProgram)
{
    core* win = new core(QRect(10, 10, 1200, 700));
    if (!asProgram)
        win->setProgressHideDelay(20);
    const KWait none = [](int) {};
    win->usbTransport()->setReadTimeout(300);
    win->usbTransport()->setServedCheck(SimHidDevice::allServed);
    win->usbTransport()->setWait(none);
    win->vrtProto()->setWait(none);
    win->zkvProto()->setWait(none);
    if (asProgram) {
        win->finalInit();
    } else {
        win->show();
        win->loadDevicePlugins();
        // Hidden after showing, so a test's check for a hidden bar sees only what an operation
        // left.
        win->form()->pbar->hide();
    }
    return win;
}
