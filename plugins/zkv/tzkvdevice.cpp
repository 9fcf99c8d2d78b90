#include "tzkvdevice.h"

#include "kconfigtreeitem.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "kwidgettreeitem.h"
#include "kzkvpause.h"
#include "zkvnameid.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <limits>

namespace {

void sleepGui(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// Sets a flag for the life of the scope.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
    ~FlagScope() { flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag;
};

} // namespace

TZKVDevice::TZKVDevice(QString name, QString faceTitle)
    : KCfgDevice(getZKVIdByName(name))
    , KSerialDataFace(std::move(faceTitle), false)
    , modelName(std::move(name))
    , wait(sleepGui)
{
    offer();
}

TZKVDevice::TZKVDevice(QString name)
    : KCfgDevice(getZKVIdByName(name))
    , KSerialDataFace(false)
    , modelName(std::move(name))
    , wait(sleepGui)
{
    offer();
}

TZKVDevice::~TZKVDevice() = default;

void TZKVDevice::offer()
{
    caps = KDeviceCaps::configurable();
    caps.upgrade = true;
    // The main window offers the number in service mode only.
    caps.writeMfgNumber = true;
}

void TZKVDevice::setWait(Wait w)
{
    wait = w ? std::move(w) : Wait(sleepGui);
}

QString TZKVDevice::dev_name() const
{
    return modelName;
}

QString TZKVDevice::vis_name() const
{
    return dev_name();
}

bool TZKVDevice::set_fixed_config(int n)
{
    if (n != 0)
        return false;
    doResetDefaults();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Every editor holds its default now, also one that showed it already.
    clearMarks();
    return true;
}

void TZKVDevice::cfgChanged(int)
{
    KCfgDevice::cfgChanged(-1);
}

EDevOperResult TZKVDevice::write_cfg_to_device(KProto* link)
{
    if (idOwedTo(link)) {
        // The id goes first, and only when the page can be written at all.
        if (refuseMarkedRows(WriteToDevice))
            return DevOperCancelled;
        const EDevOperResult given = giveIdBack(link);
        if (given != DevOperOk)
            return given;
    }
    return KCfgDevice::write_cfg_to_device(link);
}

void TZKVDevice::commonParamChanged(int)
{
    cfgChanged(-1);
}

void TZKVDevice::doubleParamChanged(double)
{
    cfgChanged(-1);
}

void TZKVDevice::serialParamChanged(int)
{
    serialDataChangingHandler();
    cfgChanged(-1);
}

void TZKVDevice::set_widget_tree_compare(bool on)
{
    compareShown = on;
    root->set_compare_mode(on);
    root->update(1);
}

void TZKVDevice::beginImageCompare(QByteArray& image)
{
    // A comparison compares the page's own values, never what an earlier
    // one put beside them.
    if (compareShown)
        leave(true);
    KCfgDevice::beginImageCompare(image);
}

void TZKVDevice::showComparison()
{
    set_widget_tree_compare(true);
}

EDevOperResult TZKVDevice::compare_to_file(QFile& file)
{
    if (compareShown)
        leave(true);
    FlagScope files(fileMode);
    return KCfgDevice::compare_to_file(file);
}

EDevOperResult TZKVDevice::read_config(QByteArray text, bool checkOnly)
{
    FlagScope files(fileMode);
    return KCfgDevice::read_config(std::move(text), checkOnly);
}

EDevOperResult TZKVDevice::write_config(QByteArray* text)
{
    FlagScope files(fileMode);
    return KCfgDevice::write_config(text);
}

EDevOperResult TZKVDevice::write_mfg_number(KProto* link, const char* digits)
{
    // Read as strtol does: blanks and a sign allowed, up to the first
    // non-digit, no digits give 0.
    const long long number = digits ? std::strtoll(digits, nullptr, 10) : 0;
    // The device keeps eight digits; anything else would be written cut.
    if (number < 0 || number > static_cast<long long>(maxMfgNumber))
        return DevOperWriteFailed;
    if (!link || !link->write_mfg_number(static_cast<unsigned>(number)))
        return DevOperWriteFailed;
    return DevOperOk;
}

bool TZKVDevice::getPauseCodeForExtracting(float& value, const QString& baudText) const
{
    uint32_t code = 0;
    if (!zkvPauseCode(value, zkvBaudFromText(baudText), &code))
        return false;
    // The code travels as the float's bit pattern, never as a number.
    value = u24_code_to_float(code);
    return true;
}

bool TZKVDevice::getPauseValueForImplanting(float& value, const QString& baudText) const
{
    return zkvPauseInterval(u24_float_to_code(value), zkvBaudFromText(baudText), &value);
}

void TZKVDevice::pauseIntervalForPage(float& value, const QString& baudText) const
{
    const int baud = zkvBaudFromText(baudText);
    const uint32_t code = u24_float_to_code(value);
    float interval = 0;
    uint32_t again = 0;
    if (zkvPauseInterval(code, baud, &interval) && zkvPauseCode(interval, baud, &again) && again == code)
        value = interval;
    else
        value = std::numeric_limits<float>::quiet_NaN();
}
