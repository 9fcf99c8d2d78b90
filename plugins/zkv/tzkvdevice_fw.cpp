// The ZKV firmware upgrade: the file is checked and decoded before the
// device is touched; then the device's settings are read into the page,
// the blocks go to the transport as raw reports with an acknowledgement
// each, the transfer is finished, and the settings and the device id are
// written back, which the device needs after new firmware. Edits not yet
// written are replaced by the device's values on the way.
#include "tzkvdevice.h"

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
    if (!link)
        return DevOperWriteFailed;

    PageInputBlock block(face, tabs);
    fwUpdating = true;
    read_cfg_from_device(link); // a device that cannot be read keeps the page's values
    fwUpdating = false;
    wait(BeforeTransfer);

    const KVrtBackend* backend = link->get_backend();
    const bool ok = writeFirmware(backend, image) && finishFirmware(backend);

    wait(BeforeWriteBack);
    // The settings go back to the device after new firmware, whatever its
    // outcome. When they cannot (the device holds data its page refuses to
    // write, or the device does not take them) the upgrade did not succeed:
    // the user is told why, and the page keeps them to be corrected and
    // written.
    QString refusal;
    EDevOperResult restored;
    {
        refusalSink = &refusal;
        restored = write_cfg_to_device(link);
        refusalSink = nullptr;
    }
    const bool idWritten = link->write_cfg_data(devIdAddress, char(id));
    if (restored == DevOperOk && idWritten)
        return ok ? DevOperOk : DevOperWriteFailed;
    const QString reason = restored == DevOperCancelled && !refusal.isEmpty()
                               ? refusal
                               : tr("The device did not take them.");
    const QString told = ok ? tr("The firmware is upgraded, but the settings read from the device before the upgrade "
                                 "were not written back to it. %1 Correct them on the page and write them to the "
                                 "device")
                            : tr("The firmware upgrade failed, and the settings read from the device before the "
                                 "upgrade were not written back to it. %1 Correct them on the page and write them to "
                                 "the device");
    showErrorMsg(told.arg(reason), tr("Firmware upgrade"));
    // The page holds settings the device does not.
    emit modified();
    return DevOperCancelled;
}

void TZKVDevice::refuseWriting(const QString& reason, const QString& tail, const QString& title) const
{
    if (refusalSink) {
        *refusalSink = reason;
        return;
    }
    showErrorMsg(reason + tail, title);
}

bool TZKVDevice::refuseMarkedWrite() const
{
    if (!refusalSink)
        return refuseMarkedRows(WriteToDevice);
    // The upgrade tells in its own box, naming the rows.
    const QStringList rows = markedRows();
    if (rows.isEmpty())
        return false;
    *refusalSink = tr("The page does not hold what the device gave these settings: %1.").arg(rows.join(", "));
    return true;
}

bool TZKVDevice::writeFirmware(const KVrtBackend* backend, const QByteArray& image) const
{
    set_pbar_value(0);
    set_pbar_max(image.size());
    if (image.isEmpty())
        return true;
    // Only whole blocks within the image are sent.
    if (!backend || !zkvBlockChainValid(image))
        return false;
    int pos = 0;
    int refusals = 0;
    int shown = 0;
    while (pos < image.size()) {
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
        wait(AfterBlock);
        QByteArray reply;
        if (!readReply(backend, &reply)) {
            // No answer counts as accepted; the finish reply tells at the end.
            pos += size;
        } else if (uchar(reply.at(0)) == BlockAccepted) {
            refusals = 0;
            pos += size;
        } else if (++refusals > MaxRefusals) {
            return false;
        }
    }
    return true;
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
