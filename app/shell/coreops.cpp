// The main window's operations: device reads and writes, comparisons,
// configuration files, raw image files, firmware and serial number, the
// advanced switch and the defaults. Each goes through runOperation, which
// runs one model operation and reports its result once; none runs inside
// another.
#include "core.h"

#include "kboundunit.h"
#include "kcorestates.h"
#include "kcfgfile.h"
#include "kdevice.h"
#include "kdialogs.h"
#include "kfileproto.h"
#include "kfilelimits.h"
#include "kparamdescr.h"
#include "kpassword.h"
#include "ktile.h"
#include "tdialog.h"
#include "tmfvrtform.h"
#include "ui_core.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The extension of a name filter: "cfg" of "Configuration (*.cfg)".
const QRegularExpression& suffixPattern()
{
    static const QRegularExpression pattern(R"((?:^\*\.(?!.*\()|\(\*\.)(\w+))");
    return pattern;
}

QString filterSuffix(const QString& filter)
{
    const QRegularExpressionMatch m = suffixPattern().match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Marks an operation as running for the life of the scope.
class Running
{
public:
    explicit Running(bool& flag) : flag(flag) { flag = true; }
    ~Running() { flag = false; }

private:
    bool& flag;
};

} // namespace

void core::setProgressHideDelay(int ms)
{
    pbarTimer->setInterval(ms);
}

void core::finish_progress()
{
    ui->pbar->setValue(ui->pbar->maximum());
}

// A device that went away while a dialog was open takes the link with it.
bool core::linkLost()
{
    if (link())
        return false;
    showErrorMsg(tr("The device was disconnected while the dialog was open; nothing was sent to it"), tr("Error"));
    return true;
}

bool core::hasWhatItNeeds(KOperation::Needs needs) const
{
    switch (needs) {
    case KOperation::Anything:
        return true;
    case KOperation::Page:
        return currentDevice;
    case KOperation::Device:
        return currentDevice && link();
    }
    return false;
}

bool core::runOperation(const KOperation& op)
{
    if (operationRunning || !hasWhatItNeeds(op.needs))
        return false;
    // Held to the end: dialogs and the model's event steps may deliver
    // clicks, and none of them starts another operation meanwhile.
    Running running(operationRunning);
    const unsigned eventsBefore = linkEvents;
    // Words a model left behind belong to an operation that is over.
    if (currentDevice)
        currentDevice->takeFailureWords();
    if (op.prepare) {
        const EDevOperResult asked = op.prepare();
        if (asked != DevOperOk) {
            useOperResult(asked, false);
            return false;
        }
        if (op.needs == KOperation::Device && linkLost())
            return false;
    }
    if (op.progress)
        begin_progress();
    if (op.changesPage)
        leaveComparison();
    const EDevOperResult result = op.work ? op.work() : DevOperOk;
    if (op.changesDevice && cmpWithDevice && result != DevOperCancelled)
        leaveComparison();
    const bool ok = useOperResult(result, op.showDone);
    if (op.then)
        op.then(result, ok);
    // The page's unit went or changed meanwhile: a comparison with the
    // device shown now is not of the unit at the link.
    if (cmpWithDevice && linkEvents != eventsBefore)
        leaveComparison();
    if (op.progress)
        finish_progress();
    return ok;
}

EDevOperResult core::readPage()
{
    // The model asks its unit where the transport tells one connection from
    // the next (USB); the count of units coming and going at the link tells
    // for the rest (the serial bus). A unit that went or changed while the
    // image went on the page leaves the page showing a unit no longer at
    // the link: unsaved, and no read.
    const unsigned eventsBefore = linkEvents;
    const EDevOperResult result = currentDevice->read_cfg_from_device(link());
    if (result != DevOperOk || linkEvents == eventsBefore)
        return result;
    modified();
    ui->pbar->hide();
    showErrorMsg(KBoundUnit::stopped(KBoundUnit::ReadShown), tr("Error"));
    return DevOperCancelled;
}

void core::read_eeprom_click()
{
    KOperation read;
    read.needs = KOperation::Device;
    read.changesPage = true;
    read.work = [this] { return readPage(); };
    // Only a page that now holds what the device holds is unmodified: a read
    // that failed left the page, and its unsaved edits, as they were, or
    // counts what it put there as unsaved.
    read.then = [this](EDevOperResult, bool ok) {
        if (ok)
            configModified = false;
    };
    runOperation(read);
}

void core::write_eeprom_click()
{
    KOperation write;
    write.needs = KOperation::Device;
    write.changesDevice = true;
    write.work = [this] { return currentDevice->write_cfg_to_device(link()); };
    write.then = [this](EDevOperResult, bool ok) {
        if (ok)
            configModified = false;
        // A write may have given back what the unit is (a ZKV block's id
        // after an upgrade it did not take back): the header says what it
        // reads now.
        if (ok && identityUnread && identityUnreadAt == linkEvents)
            noteIdentity(curState->identifyAgain(nullptr) == KCoreStateInterface::Reread::Read);
    };
    runOperation(write);
}

void core::compare_device_click()
{
    KOperation compare;
    compare.needs = KOperation::Device;
    compare.work = [this] {
        leaveComparison();
        const unsigned eventsBefore = linkEvents;
        const EDevOperResult result = currentDevice->compare_to_device(link());
        // The unit went or changed while it was read: what the column holds
        // may be of a unit no longer at the link.
        if (result == DevOperOk && linkEvents != eventsBefore) {
            currentDevice->leave(true);
            ui->pbar->hide();
            showErrorMsg(KBoundUnit::stopped(KBoundUnit::Compare), tr("Error"));
            return DevOperCancelled;
        }
        return result;
    };
    compare.then = [this](EDevOperResult, bool ok) { cmpShown = cmpWithDevice = ok; };
    runOperation(compare);
}

// A comparison compares the page's own values: one still shown is left
// before the next begins (a cancelled choice of file leaves it standing). A
// model that fails shows no comparison, so the page never keeps a column
// the flag does not know of.
void core::leaveComparison()
{
    if (cmpShown && currentDevice)
        currentDevice->leave(true);
    cmpShown = false;
    cmpWithDevice = false;
}

void core::advanced_btn_click()
{
    KOperation toggle;
    toggle.needs = KOperation::Page;
    toggle.progress = false;
    toggle.showDone = false;
    toggle.work = [this] {
        currentDevice->toggle_advanced();
        return DevOperOk;
    };
    runOperation(toggle);
}

void core::reset_defaults_btn_click()
{
    KOperation reset;
    reset.progress = false;
    reset.showDone = false;
    reset.changesPage = true;
    reset.prepare = [this] { return needToSaveConfiguration() ? DevOperCancelled : DevOperOk; };
    reset.work = [this] {
        if (currentDevice)
            currentDevice->set_fixed_config(0);
        return DevOperOk;
    };
    // After the model: what it signalled while the defaults went in counts not.
    reset.then = [this](EDevOperResult, bool) { configModified = false; };
    runOperation(reset);
}

void core::write_config_click()
{
    QByteArray text;
    std::unique_ptr<QSaveFile> file;
    KOperation save;
    save.needs = KOperation::Page;
    save.prepare = [&] {
        const EDevOperResult made = currentDevice->write_config(&text);
        if (made != DevOperOk)
            return made;
        const QStringList filters = currentDevice->config_name_filters();
        QString selected;
        QString path = kdialogs::getSaveFileName(this, tr("Save configuration file"), QString(),
                                                 filters.join(";;"), &selected);
        if (path.isEmpty())
            return DevOperCancelled;
        const QString suffix = filters.isEmpty() ? QString() : filterSuffix(filters.first());
        if (!suffix.isEmpty()) {
            const QString ext = "." + suffix;
            // Only a file name that ends in the extension twice loses one.
            if (QFileInfo(path).fileName().endsWith(ext + ext))
                path.chop(ext.size());
            if (QFileInfo(path).suffix().isEmpty() && !selected.isEmpty() &&
                suffixPattern().match(selected).hasMatch())
                path += ext;
        }
        // The old file is replaced only once the whole new text is written.
        file.reset(new QSaveFile(path));
        return file->open(QIODevice::WriteOnly) ? DevOperOk : DevOperFileOpenFailed;
    };
    save.work = [&] {
        if (file->write(text) != text.size() || !file->commit()) {
            file->cancelWriting();
            return DevOperFileOpenFailed;
        }
        return DevOperOk;
    };
    save.then = [this](EDevOperResult, bool ok) {
        if (ok)
            configModified = false;
    };
    runOperation(save);
}

QFile* core::openCfgFileToRead(EVRTDevId& id, bool& doubtful)
{
    const QStringList filters = currentDevice ? currentDevice->config_name_filters() : KDevice::configNameFilters();
    const QString path =
        kdialogs::getOpenFileName(this, tr("Read configuration file"), QString(), filters.join(";;"));
    if (path.isEmpty())
        return nullptr;
    qDebug() << path;
    // Before anything reads it whole, the check included.
    if (!kfilelimits::fitsOrTell(path, kfilelimits::Kind::Config))
        return nullptr;
    TMF_VRTForm form;
    std::snprintf(form.channelSection[0], sizeof form.channelSection[0], "%s 1", channelText);
    std::snprintf(form.channelSection[1], sizeof form.channelSection[1], "%s 2", channelText);
    doubtful = !form.loadData(path, id);
    auto* file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return nullptr;
    }
    return file;
}

core::CfgFileUse core::cfgFileTaken(KDevice* model, const QByteArray& text, EVRTDevId id, const QString& fileName,
                                    bool doubtful)
{
    // A file the model cannot take for what it names is refused before
    // anything changes, and nobody is asked whether to use it.
    if (model && model->read_config(text, true) != DevOperOk) {
        const QString why = foreignFileText(model, id, fileName);
        if (!why.isEmpty()) {
            if (currentDevice) {
                showErrorMsg(why, tr("Error"));
            } else {
                kdialogs::message(this, QMessageBox::Critical, tr("Configuration data checking"),
                                  noModelText(LookupNoFit, id, fileName), QMessageBox::Ok);
                configModified = false; // the device list holds no edits
            }
            return CfgFileUse::Refused;
        }
    }
    if (!doubtful)
        return CfgFileUse::Taken;
    const QMessageBox::StandardButton answer = kdialogs::message(
        this, QMessageBox::Warning, tr("Configuration data checking"),
        tr("Configuration file data is probably incorrect. Are you sure you want to use this data?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? CfgFileUse::Taken : CfgFileUse::Declined;
}

void core::read_config_click()
{
    EVRTDevId id = DevIdNone;
    std::unique_ptr<QFile> file;
    QByteArray text;
    KOperation open;
    open.changesPage = true;
    open.prepare = [&] {
        bool doubtful = false;
        file.reset(openCfgFileToRead(id, doubtful));
        if (!file)
            return DevOperCancelled;
        text = file->readAll();
        KDevice* model = currentDevice;
        if (!model) {
            // The model the file would open, told of when there is none.
            KAbstractDeviceTile* tile = nullptr;
            const int found = lookup_tile(id, QString(), &tile, &text);
            if (!lookupFound(found) || !tile) {
                kdialogs::message(this, QMessageBox::Critical, tr("Configuration data checking"),
                                  noModelText(found, id, file->fileName()), QMessageBox::Ok);
                configModified = false; // the device list holds no edits
                return DevOperCancelled;
            }
            lookup_device(tile->id(), tile->devName, &model);
        }
        return cfgFileTaken(model, text, id, file->fileName(), doubtful) == CfgFileUse::Taken ? DevOperOk
                                                                                              : DevOperCancelled;
    };
    open.work = [&] {
        if (!currentDevice) {
            // Looked up again: the question above may have let a unit's
            // tile go.
            KAbstractDeviceTile* tile = nullptr;
            const int found = lookup_tile(id, QString(), &tile, &text);
            if (lookupFound(found) && tile) {
                curState = curState->select_device(tile);
                curState->updateVisualElements();
            } else {
                kdialogs::message(this, QMessageBox::Critical, tr("Configuration data checking"),
                                  noModelText(found, id, file->fileName()), QMessageBox::Ok);
            }
        }
        if (!currentDevice)
            return DevOperOk;
        return reportForeignFile(currentDevice->read_config(text, false), id, file->fileName());
    };
    open.showDone = false;
    open.then = [&](EDevOperResult result, bool) {
        file->close();
        // A file the model refused (its own box, or a question declined)
        // left the page as it was, edits included.
        if (result != DevOperIncompatibleConfig && result != DevOperCancelled)
            configModified = false;
    };
    runOperation(open);
}

QString core::fileDeviceName(const QString& fileName)
{
    // As the file holds it; the program writes a name in UTF-8
    // ("ВРТ-670-220" from the Russian program).
    return cfgFileDeviceName(fileName);
}

QString core::fileDeviceText(EVRTDevId id, const QString& name)
{
    // One pass: a name holding "%2" keeps it, and the id stands once.
    return name.isEmpty() ? tr("device id %1").arg(int(id))
                          : tr("%1 (device id %2)").arg(wrappableName(name), QString::number(int(id)));
}

QString core::noModelText(int found, EVRTDevId id, const QString& fileName)
{
    if (id == DevIdNone)
        return tr("Configuration file data is incorrect: the file names no device.");
    const QString name = fileDeviceName(fileName);
    const QString device = fileDeviceText(id, name);
    if (found == LookupNone)
        return tr("The file is for %1, which no installed device series knows. "
                  "Install the series of this device or choose a file for one of the devices listed.")
            .arg(device);
    // Every model of the id wants its name.
    if (cfgNameAsRead(name).isEmpty())
        return tr("Configuration file data is incorrect: the file names no model.");
    return tr("The file is for %1, but no installed model of that device id takes its data.").arg(device);
}

QString core::foreignFileText(const KDevice* model, EVRTDevId id, const QString& fileName)
{
    if (id == DevIdNone)
        return tr("Incompatible config file: the file names no device");
    const QString name = fileDeviceName(fileName);
    // Whose file it is, the model judges by the name as it reads it.
    const QString nameRead = cfgNameAsRead(name);
    if (id == model->id && nameRead.isEmpty())
        return tr("Incompatible config file: the file names no model");
    if (id != model->id || !sameModelName(model->dev_name(), nameRead))
        return tr("Incompatible config file: the file is for %1, not for %2")
            .arg(fileDeviceText(id, name), model->vis_name());
    // The model's own file, refused for what it holds.
    return QString();
}

EDevOperResult core::reportForeignFile(EDevOperResult result, EVRTDevId id, const QString& fileName)
{
    if (result != DevOperIncompatibleConfig || !currentDevice)
        return result;
    const QString text = foreignFileText(currentDevice, id, fileName);
    if (text.isEmpty())
        return result;
    ui->pbar->hide();
    showErrorMsg(text, tr("Error"));
    return DevOperCancelled;
}

void core::compare_file_click()
{
    EVRTDevId id = DevIdNone;
    std::unique_ptr<QFile> file;
    KOperation compare;
    compare.needs = KOperation::Page;
    compare.prepare = [&] {
        bool doubtful = false;
        file.reset(openCfgFileToRead(id, doubtful));
        if (!file)
            return DevOperCancelled;
        const QByteArray text = file->readAll();
        file->seek(0);
        switch (cfgFileTaken(currentDevice, text, id, file->fileName(), doubtful)) {
        case CfgFileUse::Taken:
            return DevOperOk;
        case CfgFileUse::Refused:
            // As a comparison with it that failed: none stands.
            leaveComparison();
            return DevOperCancelled;
        case CfgFileUse::Declined:
            break;
        }
        return DevOperCancelled;
    };
    compare.work = [&] {
        leaveComparison();
        return reportForeignFile(currentDevice->compare_to_file(*file), id, file->fileName());
    };
    compare.then = [&](EDevOperResult, bool ok) {
        cmpShown = ok;
        cmpWithDevice = false;
        file->close();
    };
    runOperation(compare);
}

void core::read_bin_file_btn_click()
{
    binFileOperation(true);
}

void core::write_bin_file_btn_click()
{
    binFileOperation(false);
}

void core::binFileOperation(bool fromFile)
{
    QString path;
    KOperation image;
    image.needs = KOperation::Page;
    image.changesPage = fromFile;
    image.prepare = [&] {
        // The maker's own captions, in Russian whatever the language.
        path = fromFile ? kdialogs::getOpenFileName(
                              this, QString::fromUtf8("Прочитать двоичные данные изделия из файла"), QString(),
                              QString())
                        : kdialogs::getSaveFileName(
                              this, QString::fromUtf8("Записать двоичные данные изделия в файл"), QString(),
                              QString());
        return path.isEmpty() ? DevOperCancelled : DevOperOk;
    };
    image.work = [&] {
        KFileProto file(path);
        return fromFile ? currentDevice->read_cfg_from_device(&file) : currentDevice->write_cfg_to_device(&file);
    };
    runOperation(image);
}

void core::upgrade_btn_click()
{
    QByteArray contents;
    KOperation upgrade;
    upgrade.needs = KOperation::Device;
    // Firmware may change what the device holds: a comparison with the
    // device goes, as after a write. The page keeps its values, and a
    // comparison with a file stays with them.
    upgrade.changesDevice = true;
    upgrade.prepare = [&] {
        const QString folder = programFolder() + "/updates";
        QDir().mkpath(folder);
        // The firmware is for the device the file was chosen for: another
        // unit at the page's link meanwhile (or the same one plugged in
        // anew) gets nothing.
        const unsigned eventsBefore = linkEvents;
        const QString path = kdialogs::getOpenFileName(this, tr("Select firmware file"), folder,
                                                       currentDevice->firmware_name_filters().join(";;"));
        if (path.isEmpty())
            return DevOperCancelled;
        if (linkEvents != eventsBefore) {
            showErrorMsg(link() ? tr("The device changed while the firmware file was chosen; the firmware was not "
                                     "upgraded")
                                : tr("The device was disconnected while the firmware file was chosen; the firmware "
                                     "was not upgraded"),
                         tr("Error"));
            return DevOperCancelled;
        }
        if (!kfilelimits::fitsOrTell(path, kfilelimits::Kind::Firmware))
            return DevOperCancelled;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return DevOperCancelled;
        contents = file.readAll();
        return DevOperOk;
    };
    // The unit the upgrade is for, bound where the model binds it.
    std::optional<KBoundUnit> upgraded;
    upgrade.work = [&] {
        upgraded.emplace(link());
        const unsigned editsBefore = pageEdits;
        const EDevOperResult result = currentDevice->update_fw(link(), &contents);
        // A model that put values on the page meanwhile (settings a ZKV block
        // did not take back) has left the comparison they replaced.
        if (pageEdits != editsBefore)
            leaveComparison();
        return result;
    };
    upgrade.showDone = false;
    upgrade.then = [&](EDevOperResult result, bool ok) {
        if (ok)
            set_pbar_text(tr("Firmware upgraded successfully"));
        // A model that told the user itself (a ZKV block that did not take
        // back its id) has named what the unit reads now.
        const KCoreStateInterface::Reread reread = curState->OnFirmwareUpgrade(result == DevOperCancelled);
        noteIdentity(reread == KCoreStateInterface::Reread::Read);
        // The unit upgraded, still at the page's link, did not say what it
        // is: the header's firmware version is the one from before.
        if ((reread == KCoreStateInterface::Reread::Silent || reread == KCoreStateInterface::Reread::UnknownId)
            && upgraded && upgraded->held()) {
            firmwareUnread = FirmwareUnread{uchar(curState->get_active_address()), *upgraded};
            showHeaderFirmware();
        }
    };
    runOperation(upgrade);
}

KConnDevInfoTile* core::activeInfoTile() const
{
    const ECfgAddr address = curState->get_active_address();
    for (KConnDevInfoTile* tile : infoTiles)
        if (tile->deviceTile && tile->deviceTile->address() == address)
            return tile;
    return nullptr;
}

void core::set_number_btn_click()
{
    QByteArray number;
    KOperation write;
    write.needs = KOperation::Device;
    write.prepare = [&] {
        if (!kpassword::serviceConfigured()) {
            // A maker setting missing on this machine: refuse before asking.
            showErrorMsg(tr("The service password is not configured in service.ini beside the program; "
                            "the serial number cannot be set"),
                         tr("Set serial number"));
            return DevOperCancelled;
        }
        KConnDevInfoTile* tile = activeInfoTile();
        QString shown = tile ? tile->getMfgNumber() : QString("00000000");
        // A number the field cannot hold whole starts no edit: cut, it would
        // look like a number the device never had.
        if (shown.size() > 8)
            shown.clear();
        // The number is for the device the dialog is opened for: a device
        // that comes or goes at the page's link meanwhile (another unit of
        // the model plugged in its place) gets nothing.
        const unsigned eventsBefore = linkEvents;
        TNumberDialog dialog(this, shown);
        // Asked of the device at hand: one that keeps fewer digits refuses
        // a number it would read back as another.
        dialog.numberRefusal = [this](const QString& digits) {
            KProto* proto = link();
            return proto ? proto->mfg_number_refusal(digits.toUInt()) : QString();
        };
        kdialogs::exec(&dialog);
        if (!dialog.confirmed)
            return DevOperCancelled;
        if (linkEvents != eventsBefore) {
            showErrorMsg(link() ? tr("The device changed while the serial number was entered; the number was not "
                                     "written")
                                : tr("The device was disconnected while the serial number was entered; the number "
                                     "was not written"),
                         tr("Error"));
            return DevOperCancelled;
        }
        number = dialog.numberEdit->text().toLatin1();
        return DevOperOk;
    };
    // Asked back after the write: only a number the device reads as written
    // is set. Some devices never answer a write (the ZKV blocks, the
    // VRT-820), so the read-back is the only word of what they took.
    bool readBack = false;
    write.work = [&] {
        const EDevOperResult result = currentDevice->write_mfg_number(link(), number.constData());
        if (result != DevOperOk)
            return result;
        readBack = true;
        bool parsed = false;
        const unsigned value = QString::fromLatin1(number).toUInt(&parsed, 10);
        const unsigned written = parsed ? value : 0;
        unsigned held = 0;
        EVRTDevId unknownId{};
        const KCoreStateInterface::Reread reread = curState->identifyAgain(&held, &unknownId);
        noteIdentity(reread == KCoreStateInterface::Reread::Read);
        // A field that reads as no number matches nothing typed.
        if (reread == KCoreStateInterface::Reread::Read && KTile::isMfgNumber(held) && held == written)
            return DevOperOk;
        // The header and the tiles show what it reads, or what they showed.
        ui->pbar->hide();
        if (reread == KCoreStateInterface::Reread::UnknownId)
            showErrorMsg(tr("After the serial number was written the device reads device id %1, which no installed "
                            "device series knows: whether it took %2 is not known; the number shown is the one read "
                            "from it before")
                             .arg(QString::number(int(static_cast<uchar>(unknownId))),
                                  KTile::getMfgNumberText(written)),
                         tr("Error"));
        else if (reread != KCoreStateInterface::Reread::Read)
            showErrorMsg(tr("The device did not answer after the serial number was written: whether it took %1 is "
                            "not known; the number shown is the one read from it before")
                             .arg(KTile::getMfgNumberText(written)),
                         tr("Error"));
        else if (held == KTile::mfgNotSet)
            showErrorMsg(tr("The device did not take the serial number: its serial number is not set"), tr("Error"));
        else if (held == KTile::mfgNotNumber)
            showErrorMsg(tr("The device did not take the serial number: its serial number is not a number"),
                         tr("Error"));
        else
            showErrorMsg(tr("The device did not take the serial number: it reads %1").arg(KTile::getMfgNumberText(held)),
                         tr("Error"));
        return DevOperCancelled;
    };
    // A write that failed: what the device holds now is read all the same.
    write.then = [&](EDevOperResult, bool) {
        if (!readBack)
            noteIdentity(curState->OnFirmwareUpgrade() == KCoreStateInterface::Reread::Read);
    };
    runOperation(write);
}
