// The ZKV firmware upgrade: the file is checked and decoded before the
// device is touched; then the device's settings are read as it keeps them,
// the blocks go to the transport as raw reports with an acknowledgement
// each, the transfer is finished, and the settings and the device id are
// written back, which the device needs after new firmware. The device gets
// back exactly what it held, read again to be sure; only when it does not
// take them do they go on the page, for the user to write or save. The
// whole upgrade is bound to the unit it started on.
#include "tzkvdevice.h"

#include "kboundunit.h"
#include "kdialogs.h"
#include "kproto.h"
#include "kvrtbackend.h"
#include "kzkvfirmware.h"

#include <QStringList>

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

// The settings read before an upgrade, as a device's memory that holds
// nothing else: the model's own read puts them on the page.
class StoredLink : public KProto
{
public:
    explicit StoredLink(const QList<QPair<unsigned, QByteArray>>& parts) : parts(parts) {}

    bool write_cfg_data(unsigned, const QByteArray&) override { return false; }
    bool write_cfg_data(unsigned, char) override { return false; }
    bool read_cfg_data(unsigned address, QByteArray* bytes) override
    {
        if (!bytes)
            return false;
        for (const auto& part : parts) {
            const unsigned from = address - part.first;
            if (address >= part.first && from + unsigned(bytes->size()) <= unsigned(part.second.size())) {
                *bytes = part.second.mid(int(from), bytes->size());
                return true;
            }
        }
        return false;
    }
    bool read_cfg_data(unsigned address, char* byte) override
    {
        QByteArray one(1, '\0');
        if (!byte || !read_cfg_data(address, &one))
            return false;
        *byte = one.at(0);
        return true;
    }
    bool write_firmware(const QByteArray*) override { return false; }
    bool read_dev_string(QString&) override { return false; }
    bool read_fw_version(version*) override { return false; }
    bool read_bl_version(version*) override { return false; }
    bool read_mfg_number(unsigned*) override { return false; }

private:
    const QList<QPair<unsigned, QByteArray>> parts;
};

} // namespace

void TZKVDevice::putOnPage(const StoredSettings& stored)
{
    // The page shows what it is given, not a comparison beside it.
    if (compareShown)
        leave(true);
    StoredLink memory(stored);
    read_cfg_from_device(&memory);
    // Unsaved, also where the page held the same values already.
    emit modified();
}

bool TZKVDevice::askToUpgradeOverEdits() const
{
    return kdialogs::message(nullptr, QMessageBox::Warning, tr("Firmware upgrade"),
                             tr("The page holds changes that are not saved. If the device does not take back its "
                                "settings after the upgrade, the settings it holds now are put on the page in place "
                                "of these changes. Upgrade the firmware?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

EDevOperResult TZKVDevice::update_fw(KProto* link, QByteArray* file)
{
    if (!file)
        return DevOperForeignFirmware;
    const QByteArray tag = zkvFirmwareTag(id);
    if (tag.isEmpty())
        return DevOperForeignFirmware;
    // Everything is checked before the device sees a byte: a broken file
    // must not leave it with half a firmware. A text damaged up to the tag
    // (a line break, a byte-order mark, a blank) has no tag to compare: it
    // is named as damaged, not as another model's; damage after the tag
    // is judged after it. A file too short to hold a tag is cut.
    QByteArray image;
    const ZkvFileDamage damage = zkvFileDamage(*file, &image);
    if (zkvDamageHidesTag(damage))
        return firmwareFileDamaged(damage);
    if (file->mid(zkvTagPosition, zkvTagLength) != tag)
        return DevOperForeignFirmware;
    if (damage.kind != ZkvFileDamage::None)
        return firmwareFileDamaged(damage);
    // The blocks go to the transport under the link as raw reports.
    const KVrtBackend* backend = link ? link->get_backend() : nullptr;
    if (!backend)
        return DevOperWriteFailed;
    // Bound before anything is asked: the question lets events through, and
    // a unit plugged in or swapped meanwhile can take the link, as it can
    // between the blocks. It gets nothing of this upgrade, neither blocks
    // nor settings nor the id.
    const KBoundUnit unit(link);
    // The page may get the device's settings in place of its own: unsaved
    // changes are not replaced without asking.
    const bool pageHeldEdits = unsavedChanges && unsavedChanges();
    if (pageHeldEdits) {
        if (!askToUpgradeOverEdits())
            return DevOperCancelled;
        if (!unit.held())
            return unitChangedWhileAsked();
    }

    PageInputBlock block(face, tabs);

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
    // No finish after a transfer that did not end: the device said no, or
    // the image held a block the transfer could not send.
    const Outcome firmware = sent == Sent::All       ? finishFirmware(backend)
                             : sent == Sent::Refused ? Outcome::Refused
                                                     : Outcome::Failed;
    // A unit gone at the finish took nothing back either.
    if (!unit.held())
        return upgradeUnitGone();

    wait(BeforeWriteBack);
    // Whatever the outcome, the device gets back what it held, byte for
    // byte, and its id; what it holds then is read and compared.
    const GivenBack back = giveBack(link, stored, unit);
    // An id an earlier upgrade left owed is back too.
    if (back.gone == GivenBack::Held && back.idTaken)
        idOwed.reset();
    if (back.gone == GivenBack::Held && back.settingsTaken && back.idTaken) {
        if (firmware == Outcome::Done)
            return DevOperOk;
        if (firmware == Outcome::Failed)
            return DevOperWriteFailed;
        showErrorMsg(tr("The device refused the firmware transfer: the firmware is not upgraded"),
                     tr("Firmware upgrade"));
        return DevOperCancelled;
    }
    // The settings the device held before are not lost: when it does not
    // hold them, or that cannot be read, they go on the page as unsaved
    // changes the user can still write or save.
    if (back.gone == GivenBack::Held && !(back.readable && back.settingsTaken))
        putOnPage(stored);
    // Without its id the unit cannot be identified once it is unplugged: a
    // write to it, while it stays, gives the id back. Owed to the unit
    // upgraded, whatever putting the settings on the page let through.
    if (back.gone == GivenBack::Held && !(back.readable && back.idTaken))
        owe(link, unit);
    tellWriteBack(back,
                  firmware == Outcome::Done ? tr("The firmware is upgraded.")
                  : firmware == Outcome::Refused
                      ? tr("The device refused the firmware transfer: the firmware is not upgraded.")
                      : tr("The firmware upgrade failed."),
                  pageHeldEdits);
    return DevOperCancelled;
}

void TZKVDevice::tellWriteBack(const GivenBack& back, const QString& firmwareSentence, bool pageHeldEdits)
{
    QStringList words{firmwareSentence};
    const QString held = back.idHeld < 0 ? QString() : QString::number(back.idHeld);
    switch (back.gone) {
    case GivenBack::BeforeWrite:
        words << tr("Then the device was disconnected or changed before its settings were written back: nothing "
                    "more was sent to any device.");
        break;
    case GivenBack::WhileWriting:
        words << tr("Then the device was disconnected or changed while its settings were written back: nothing "
                    "more was sent to any device, and it may hold only part of them.");
        break;
    case GivenBack::WhileReading:
        words << tr("Its settings and device id were written back; then the device was disconnected or changed "
                    "while they were read back, so whether it took them is not known.");
        break;
    case GivenBack::Held:
        if (!back.readable)
            words << tr("The device's settings and device id could not be read back, so it is not known whether "
                        "it took back those it had before the upgrade.");
        else if (!back.settingsTaken && !back.idTaken)
            words << tr("The device did not take back the settings it had before the upgrade, nor its device id "
                        "%1 (it reads %2), although they were written to it twice.")
                         .arg(int(id))
                         .arg(held);
        else if (!back.settingsTaken)
            words << tr("The device did not take back the settings it had before the upgrade, although they were "
                        "written to it twice.");
        else
            words << tr("The device took back its settings but did not take back its device id %1: it reads %2, "
                        "although it was written to it twice.")
                         .arg(int(id))
                         .arg(held);
        if (!back.readable || !back.settingsTaken)
            words << (pageHeldEdits ? tr("Those settings are on the page now as unsaved changes, in place of the "
                                         "changes it held: write them to the device or save them to a file.")
                                    : tr("Those settings are on the page now as unsaved changes: write them to the "
                                         "device or save them to a file."));
        if (!back.readable || !back.idTaken)
            words << tr("Without its device id it cannot be identified once it is unplugged: while it stays "
                        "connected, \"Write device\" writes the id %1 with the page's settings.")
                         .arg(int(id));
        break;
    }
    if (back.gone != GivenBack::Held)
        words << tr("Connect the device and check its firmware and settings.");
    QString text = words.join(QLatin1Char(' '));
    // The box ends the last sentence itself.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    showErrorMsg(text, tr("Firmware upgrade"));
}

EDevOperResult TZKVDevice::firmwareFileDamaged(const ZkvFileDamage& damage) const
{
    QString text;
    switch (damage.kind) {
    case ZkvFileDamage::Empty:
        text = tr("The firmware file is empty.");
        break;
    case ZkvFileDamage::Short:
        text = tr("The firmware file is damaged: it ends at character %1, before its model tag (characters %2 "
                  "to %3).")
                   .arg(damage.at)
                   .arg(zkvTagPosition + 1)
                   .arg(zkvTagPosition + zkvTagLength);
        break;
    case ZkvFileDamage::NotHex:
        text = tr("The firmware file is damaged: its character %1 is no hexadecimal digit.").arg(damage.at);
        break;
    case ZkvFileDamage::HalfByte:
        text = tr("The firmware file is damaged: its last byte has one hexadecimal digit of two (character %1).")
                   .arg(damage.at);
        break;
    case ZkvFileDamage::CutBlock:
        text = tr("The firmware file is damaged: its block %1, from character %2, is cut off by the end of the "
                  "file.")
                   .arg(damage.block)
                   .arg(damage.at);
        break;
    case ZkvFileDamage::None:
        return DevOperOk;
    }
    showErrorMsg(text + tr(" Nothing was sent to the device"), tr("Firmware upgrade"));
    return DevOperCancelled;
}

TZKVDevice::GivenBack TZKVDevice::giveBack(KProto* link, const StoredSettings& stored, const KBoundUnit& unit)
{
    // The id goes back after the settings, and is read back with them.
    StoredSettings wanted = stored;
    wanted.append({devIdAddress, QByteArray(1, char(id))});
    GivenBack back;
    // A device that does not take its settings the first time gets them
    // once more.
    auto gone = [&back](GivenBack::Gone where) {
        back.gone = where;
        return back;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool wroteAny = attempt > 0;
        // A write the link reports failed counts as not taken, whatever is
        // read afterwards.
        bool settingsWritten = true;
        for (const auto& part : stored) {
            if (!unit.held())
                return gone(wroteAny ? GivenBack::WhileWriting : GivenBack::BeforeWrite);
            wroteAny = true;
            if (!link->write_cfg_data(part.first, part.second)) {
                settingsWritten = false;
                break;
            }
        }
        if (!unit.held())
            return gone(wroteAny ? GivenBack::WhileWriting : GivenBack::BeforeWrite);
        const bool idWritten = link->write_cfg_data(devIdAddress, char(id));
        StoredSettings now;
        back.readable = true;
        for (const auto& part : wanted) {
            if (!unit.held())
                return gone(GivenBack::WhileReading);
            QByteArray bytes(part.second.size(), char(0xFF));
            if (!link->read_cfg_data(part.first, &bytes) || bytes.size() != part.second.size()) {
                back.readable = false;
                break;
            }
            now.append({part.first, bytes});
        }
        if (!unit.held())
            return gone(GivenBack::WhileReading);
        back.idHeld = back.readable ? int(uchar(now.last().second.at(0))) : -1;
        back.idTaken = back.readable && idWritten && now.last() == wanted.last();
        back.settingsTaken = back.readable && settingsWritten && now.mid(0, stored.size()) == stored;
        if (back.settingsTaken && back.idTaken)
            return back;
    }
    return back;
}

void TZKVDevice::owe(KProto* link, const KBoundUnit& unit)
{
    if (unit.held())
        idOwed = OwedId{link, unit};
}

bool TZKVDevice::idOwedTo(KProto* link)
{
    // Another link (a file standing in for the device's memory, a link to
    // no unit) is not the unit: the id stays owed. The link is compared
    // first: only a link still in use is asked whether its unit is there.
    if (!idOwed || link != idOwed->link)
        return false;
    // The unit went, or is back as a new connection: it is asked no more.
    if (!idOwed->unit.held())
        idOwed.reset();
    return idOwed.has_value();
}

EDevOperResult TZKVDevice::giveIdBack(KProto* link)
{
    QByteArray held(1, char(0xFF));
    const bool written = link->write_cfg_data(devIdAddress, char(id));
    if (!link->read_cfg_data(devIdAddress, &held) || held.size() != 1) {
        showErrorMsg(tr("The device id could not be read back after it was written, so it is not known whether the "
                        "device holds its device id %1 again. Nothing else was written")
                         .arg(int(id)),
                     tr("Write device"));
        return DevOperCancelled;
    }
    if (!written || uchar(held.at(0)) != uchar(id)) {
        showErrorMsg(tr("The device did not take back its device id %1: it reads %2. Nothing else was written")
                         .arg(int(id))
                         .arg(int(uchar(held.at(0)))),
                     tr("Write device"));
        return DevOperCancelled;
    }
    idOwed.reset();
    return DevOperOk;
}

EDevOperResult TZKVDevice::unitChangedWhileAsked() const
{
    showErrorMsg(tr("The device was disconnected or changed while the question was open. Nothing was sent to any "
                    "device: the firmware is not upgraded"),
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
    if (!backend)
        return Sent::Refused;
    int pos = 0;
    int refusals = 0;
    int shown = 0;
    while (pos < image.size()) {
        if (!unit.held())
            return Sent::UnitGone;
        const int size = zkvBlockSize(image, pos);
        // Only whole blocks within the image are sent. One that is not (the
        // image is no chain of blocks; the upgrade checked the file before)
        // cannot be stepped over: the transfer fails at once, instead of
        // sending nothing for ever.
        if (size <= 0)
            return Sent::NoBlock;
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

TZKVDevice::Outcome TZKVDevice::finishFirmware(const KVrtBackend* backend) const
{
    QByteArray report(reportSize, '\0');
    report[0] = FinishCmd;
    if (!backend || !backend->write(report, reportSize))
        return Outcome::Failed;
    wait(AfterFinish);
    QByteArray reply;
    if (!readReply(backend, &reply))
        return Outcome::Failed;
    // Any other answer is the device's no.
    return uchar(reply.at(0)) == FinishAccepted ? Outcome::Done : Outcome::Refused;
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
