// The ZKV firmware upgrade: the file is checked and decoded before the
// device is touched; then the device's settings are read as it keeps them,
// the blocks go to the transport as raw reports with an acknowledgement
// each, the transfer is finished, and the settings and the device id are
// written back, which the device needs after new firmware. The device gets
// back exactly what it held; the page is not touched. The whole upgrade is
// bound to the unit it started on.
#include "tzkvdevice.h"

#include "kboundunit.h"
#include "kdialogs.h"
#include "kproto.h"
#include "kvrtbackend.h"
#include "kzkvfirmware.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

const char PieceCmd = 0x03;
const char FinishCmd = 0x04;
const uchar BlockAccepted = 0x11;
const uchar FinishAccepted = 0x33; // '3'
const int PieceData = 63;
const int MaxRefusals = 3;
const int BeforeTransfer = 3000;
const int AfterBlock = 30;
const int AfterFinish = 500;
const int BeforeWriteBack = 5000;
// A read that gives up sooner did not wait for the device: the link itself
// failed, and reading again would only spin.
const int QuickFailure = 5;

// Keeps the user's hands off the device page while the upgrade runs: the
// progress steps process events, and an edit or a click there would mix
// with the transfer. Input is dropped, not kept for later.
class PageInputBlock : public QObject
{
public:
    PageInputBlock(QWidget* page, QWidget* tabBar) : page(page), tabBar(tabBar)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~PageInputBlock() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !isUserInput(event->type()))
            return false;
        auto* w = static_cast<QWidget*>(watched);
        return within(w, page) || within(w, tabBar);
    }

private:
    static bool within(const QWidget* w, const QWidget* top) { return top && (w == top || top->isAncestorOf(w)); }

    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    QPointer<QWidget> page;
    QPointer<QWidget> tabBar;
};

} // namespace

EDevOperResult TZKVDevice::update_fw(KProto* link, QByteArray* file)
{
    if (!file)
        return DevOperForeignFirmware;
    const QByteArray tag = zkvFirmwareTag(id);
    if (tag.isEmpty() || file->mid(zkvTagPosition, zkvTagLength) != tag)
        return DevOperForeignFirmware;
    // Everything is checked before the device sees a byte: a broken file
    // must not leave it with half a firmware.
    QByteArray image;
    if (!zkvDecodeHex(*file, &image) || !zkvBlockChainValid(image))
        return DevOperForeignFirmware;
    // The blocks go to the transport under the link as raw reports.
    const KVrtBackend* backend = link ? link->get_backend() : nullptr;
    if (!backend)
        return DevOperWriteFailed;

    PageInputBlock block(face, tabs);
    // Events are processed between the blocks, and a unit plugged in or
    // swapped meanwhile can take the link: it gets nothing of this upgrade,
    // neither blocks nor settings nor the id.
    const KBoundUnit unit(link);

    // The device needs its settings written back after new firmware: they
    // are read first, as it keeps them, and a device that cannot be read is
    // not upgraded.
    StoredSettings stored;
    const bool read = readStoredSettings(link, stored);
    if (!unit.held())
        return upgradeUnitGone();
    if (!read) {
        showErrorMsg(tr("The device's settings could not be read, so they could not be kept through the upgrade. "
                        "Nothing was sent to the device: the firmware is not upgraded"),
                     tr("Firmware upgrade"));
        return DevOperCancelled;
    }
    wait(BeforeTransfer);

    const Sent sent = sendBlocks(backend, image, unit);
    if (sent == Sent::UnitGone || !unit.held())
        return upgradeUnitGone();
    const bool ok = sent == Sent::All && finishFirmware(backend);

    wait(BeforeWriteBack);
    // Whatever the outcome, the device gets back what it held, byte for
    // byte, and its id.
    bool restored = true;
    for (const auto& part : stored) {
        if (!unit.held())
            return upgradeUnitGone();
        if (!link->write_cfg_data(part.first, part.second)) {
            restored = false;
            break;
        }
    }
    if (!unit.held())
        return upgradeUnitGone();
    const bool idWritten = link->write_cfg_data(devIdAddress, char(id));
    if (restored && idWritten)
        return ok ? DevOperOk : DevOperWriteFailed;
    if (!unit.held())
        return upgradeUnitGone();
    showErrorMsg(ok ? tr("The firmware is upgraded, but the device did not take back the settings it had before the "
                         "upgrade. Read the device, check its settings and write them to it")
                    : tr("The firmware upgrade failed, and the device did not take back the settings it had before "
                         "the upgrade. Read the device, check its settings and write them to it"),
                 tr("Firmware upgrade"));
    return DevOperCancelled;
}

EDevOperResult TZKVDevice::upgradeUnitGone() const
{
    showErrorMsg(tr("The device was disconnected or changed during the firmware upgrade. The upgrade failed: nothing "
                    "more was sent to any device, and no settings were written back. Connect the device and check "
                    "its firmware and settings"),
                 tr("Firmware upgrade"));
    return DevOperCancelled;
}

QList<QPair<unsigned, int>> TZKVDevice::settingsBesideSpan(const QByteArray&) const
{
    return {};
}

bool TZKVDevice::readStoredSettings(KProto* link, StoredSettings& stored)
{
    stored.clear();
    QByteArray image;
    // The span as the device keeps it, not a series' own read (which may
    // prepare the page's load): what lies beside it is read raw below.
    if (TZKVDevice::readImage(link, image) != DevOperOk)
        return false;
    stored.append({min_address, image.mid(min_address)});
    for (const auto& beside : settingsBesideSpan(image)) {
        if (beside.second <= 0)
            continue;
        QByteArray bytes(beside.second, char(0xFF));
        if (!link->read_cfg_data(beside.first, &bytes) || bytes.size() != beside.second)
            return false;
        stored.append({beside.first, bytes});
    }
    return true;
}

bool TZKVDevice::writeFirmware(const KVrtBackend* backend, const QByteArray& image) const
{
    return sendBlocks(backend, image, KBoundUnit(backend)) == Sent::All;
}

TZKVDevice::Sent TZKVDevice::sendBlocks(const KVrtBackend* backend, const QByteArray& image,
                                        const KBoundUnit& unit) const
{
    set_pbar_value(0);
    set_pbar_max(image.size());
    if (image.isEmpty())
        return Sent::All;
    // Only whole blocks within the image are sent.
    if (!backend || !zkvBlockChainValid(image))
        return Sent::Refused;
    int pos = 0;
    int refusals = 0;
    int shown = 0;
    while (pos < image.size()) {
        if (!unit.held())
            return Sent::UnitGone;
        const int size = zkvBlockSize(image, pos);
        for (int sent = 0; sent < size; sent += PieceData) {
            QByteArray report(reportSize, '\0');
            report[0] = PieceCmd;
            const int count = qMin(PieceData, size - sent);
            report.replace(1, count, image.constData() + pos + sent, count);
            backend->write(report, reportSize);
        }
        // A resent block counts again, but the bar stops at its end.
        const int step = qMin(size, image.size() - shown);
        shown += step;
        inc_pbar(step);
        // The step processed events: the unit may have gone meanwhile.
        if (!unit.held())
            return Sent::UnitGone;
        wait(AfterBlock);
        QByteArray reply;
        if (!readReply(backend, &reply)) {
            // No answer counts as accepted; the finish reply tells at the end.
            pos += size;
        } else if (uchar(reply.at(0)) == BlockAccepted) {
            refusals = 0;
            pos += size;
        } else if (++refusals > MaxRefusals) {
            return Sent::Refused;
        }
    }
    return Sent::All;
}

bool TZKVDevice::finishFirmware(const KVrtBackend* backend) const
{
    QByteArray report(reportSize, '\0');
    report[0] = FinishCmd;
    if (!backend || !backend->write(report, reportSize))
        return false;
    wait(AfterFinish);
    QByteArray reply;
    return readReply(backend, &reply) && uchar(reply.at(0)) == FinishAccepted;
}

bool TZKVDevice::readReply(const KVrtBackend* backend, QByteArray* reply) const
{
    // The transport gives up on a read sooner than a device may take to
    // answer: read again until the window has passed.
    QElapsedTimer window;
    window.start();
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        reply->fill('\0', reportSize);
        if (backend->read(reply, reportSize) && !reply->isEmpty())
            return true;
        if (attempt.elapsed() < QuickFailure || window.elapsed() >= replyWindow)
            return false;
    }
}
