/*
 * Supplies KDevice's shared behaviour for every device model. The constructor makes the device's
 * own tab bar, and the destructor deletes both it and the page (face). Version and manufacturing
 * number setters store the value first and then call the do_ hooks that a model may override.
 * unitStopped leaves failure words that takeFailureWords hands over once. The progress helpers do
 * nothing until a bar is lent with assign_pbar, and pretend_work also needs an animation lent with
 * assign_animation.
 */
#include "kdevice.h"

#include "kproto.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QTabBar>
#include <QWidget>
#include <cstdlib>
#include <utility>

KDevice::KDevice(EVRTDevId devId) : QObject(nullptr), title(tr("Device settings")), id(devId)
{
    // The tab bar has no parent, so the destructor deletes it along with face.
    tabs = new QTabBar;
    tabs->setDrawBase(false);
    tabs->setUsesScrollButtons(false);
}

KDevice::~KDevice()
{
    delete face;
    delete tabs;
}

QString KDevice::takeFailureWords()
{
    // std::exchange leaves an empty string behind, so a second call returns empty until
    // unitStopped sets new words.
    return std::exchange(failureWords, QString());
}

EDevOperResult KDevice::unitStopped(EDevOperResult code, KBoundUnit::Stop stop)
{
    // The code is passed through unchanged; only the words record where the unit stopped.
    failureWords = KBoundUnit::stopped(stop);
    return code;
}

QStringList KDevice::firmware_name_filters()
{
    return {tr("VRT firmware (*.fw)")};
}

QStringList KDevice::config_name_filters()
{
    return configNameFilters();
}

QWidget* KDevice::pageHost()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Null when there is no application instance, the property is unset, or the object it holds is
    // not a QWidget.
    return app ? qobject_cast<QWidget*>(app->property(pageHostProperty).value<QObject*>()) : nullptr;
}

QStringList KDevice::configNameFilters()
{
    return {tr("Configuration (*.cfg)"), tr("All files (*.*)")};
}

// Default hooks accept every value and leave it unchanged.
bool KDevice::correctExtractingValue(const QWidget*, int, float&) const
{
    return true;
}

bool KDevice::correctImplantingValue(const QWidget*, int, float&, bool) const
{
    return true;
}

void KDevice::assign_pbar(QProgressBar* bar)
{
    pbar = bar;
}

void KDevice::do_assign_version(const KVersion&, EDevSoftId) {}

void KDevice::do_assign_mfg_number(const unsigned&) {}

bool KDevice::isFirmwareIdValid(char idByte) const
{
    // The byte is read as signed char, so it is compared with id on the range -128..127.
    return static_cast<signed char>(idByte) == id;
}

EDevOperResult KDevice::write_mfg_number(KProto* link, const char* digits)
{
    // Read as strtoul does: blanks skipped, stops at the first non-digit.
    const unsigned number = digits ? unsigned(std::strtoul(digits, nullptr, 10)) : 0;
    // A null link fails without sending anything.
    if (!link || !link->write_mfg_number(number))
        return DevOperWriteFailed;
    return DevOperOk;
}

int KDevice::addTab(QString caption)
{
    return tabs->addTab(caption);
}

KVersion KDevice::version(EDevSoftId which) const
{
    // Any value other than DevSoftFirmware selects bl_version.
    return which != DevSoftFirmware ? bl_version : fw_version;
}

void KDevice::assign_version(const KVersion& v, EDevSoftId which)
{
    // Storing before the hook lets an override that calls version() see the new value.
    if (which != DevSoftFirmware)
        bl_version = v;
    else
        fw_version = v;
    do_assign_version(v, which);
}

void KDevice::assign_mfg_number(const unsigned& n)
{
    mfg_number = n;
    do_assign_mfg_number(n);
}

void KDevice::assign_animation(QPropertyAnimation* a)
{
    animation = a;
}

void KDevice::set_pbar_value(int v) const
{
    if (!pbar)
        return;
    pbar->setValue(v);
    // Repainting at once shows the step even when the operation does not return to the event loop
    // in between.
    pbar->repaint();
}

void KDevice::set_pbar_max(int max) const
{
    if (!pbar)
        return;
    pbar->setMaximum(max);
    // Setting the maximum is also what makes the bar visible.
    pbar->setVisible(true);
    pbar->repaint();
}

void KDevice::inc_pbar(int step) const
{
    // Events run for up to 10 ms before the null check, so the window stays live even without a
    // bar.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!pbar)
        return;
    pbar->setValue(pbar->value() + step);
    pbar->repaint();
}

void KDevice::pretend_work() const
{
    if (!pbar || !animation)
        return;
    // If the animation is deleted while events run, the QPointer turns null and ends the wait loop
    // below.
    QPointer<QPropertyAnimation> anim(animation);
    // Stopping first restarts an animation that is already running from the bar's minimum.
    anim->stop();
    anim->setTargetObject(pbar);
    anim->setPropertyName("value");
    anim->setStartValue(pbar->minimum());
    anim->setEndValue(pbar->maximum());
    anim->setDuration(pretend_ms);
    anim->start();
    // The animation's own timer wakes the loop; no busy spinning.
    while (anim && anim->state() != QAbstractAnimation::Stopped)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}
