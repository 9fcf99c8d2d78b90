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

EDevOperResult TZKVDevice::update_fw(KProto* link, QByteArray* file)
{
    if (!file)
        return DevOperForeignFirmware;
    const QByteArray tag = zkvFirmwareTag(id);
    if (tag.isEmpty())
        return DevOperForeignFirmware;
    // A file too short to hold a tag is no other model's: it is cut.
    if (file->size() >= zkvTagPosition + zkvTagLength && file->mid(zkvTagPosition, zkvTagLength) != tag)
        return DevOperForeignFirmware;
    // Everything is checked before the device sees a byte: a broken file
    // must not leave it with half a firmware.
    QByteArray image;
    const ZkvFileDamage damage = zkvFileDamage(*file, &image);
    if (damage.kind != ZkvFileDamage::None)
        return firmwareFileDamaged(damage);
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
    const Outcome firmware = sent == Sent::All ? finishFirmware(backend) : Outcome::Refused;

    wait(BeforeWriteBack);
    // Whatever the outcome, the device gets back what it held, byte for
    // byte, and its id; what it holds then is read and compared.
    const GivenBack back = giveBack(link, stored, unit);
    if (back == GivenBack::UnitGone)
        return upgradeUnitGone();
    if (back == GivenBack::Taken) {
        if (firmware == Outcome::Done)
            return DevOperOk;
        if (firmware == Outcome::Failed)
            return DevOperWriteFailed;
        showErrorMsg(tr("The device refused the firmware transfer: the firmware is not upgraded"),
                     tr("Firmware upgrade"));
        return DevOperCancelled;
    }

    // The settings the device held before are not lost: they go on the page,
    // as unsaved changes the user can still write or save.
    putOnPage(stored);
    QStringList words;
    words << (firmware == Outcome::Done ? tr("The firmware is upgraded.")
              : firmware == Outcome::Refused
                  ? tr("The device refused the firmware transfer: the firmware is not upgraded.")
                  : tr("The firmware upgrade failed."));
    words << (back == GivenBack::NotTaken
                  ? tr("The device did not take back the settings it had before the upgrade, although they were "
                       "written to it twice.")
                  : tr("The device's settings could not be read back, so it is not known whether it took back "
                       "those it had before the upgrade."));
    words << tr("Those settings are on the page now as unsaved changes: write them to the device or save them to "
                "a file");
    showErrorMsg(words.join(QLatin1Char(' ')), tr("Firmware upgrade"));
    return DevOperCancelled;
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
    // A device that does not take its settings the first time gets them
    // once more.
    bool unreadable = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool written = true;
        for (const auto& part : stored) {
            if (!unit.held())
                return GivenBack::UnitGone;
            if (!link->write_cfg_data(part.first, part.second)) {
                written = false;
                break;
            }
        }
        if (!unit.held())
            return GivenBack::UnitGone;
        written = link->write_cfg_data(devIdAddress, char(id)) && written;
        StoredSettings now;
        unreadable = false;
        for (const auto& part : stored) {
            if (!unit.held())
                return GivenBack::UnitGone;
            QByteArray bytes(part.second.size(), char(0xFF));
            if (!link->read_cfg_data(part.first, &bytes) || bytes.size() != part.second.size()) {
                unreadable = true;
                break;
            }
            now.append({part.first, bytes});
        }
        if (!unit.held())
            return GivenBack::UnitGone;
        if (written && !unreadable && now == stored)
            return GivenBack::Taken;
    }
    return unreadable ? GivenBack::Unreadable : GivenBack::NotTaken;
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
