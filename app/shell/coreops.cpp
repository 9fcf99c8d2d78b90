// The main window's operations: device reads and writes, comparisons,
// configuration files, raw image files, firmware and serial number, and the
// user settings dialog. Each runs one model operation and reports its result
// once; none runs inside another.
#include "core.h"

#include "kcorestates.h"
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
    if (linkProto)
        return false;
    showErrorMsg(tr("The device was disconnected"), tr("Error"));
    return true;
}

void core::read_eeprom_click()
{
    if (operationRunning || !currentDevice || !linkProto)
        return;
    Running running(operationRunning);
    begin_progress();
    const EDevOperResult result = currentDevice->read_cfg_from_device(linkProto);
    useOperResult(result, true);
    finish_progress();
    // The page holds what the device holds, or what is left of a failed read.
    configModified = false;
}

void core::write_eeprom_click()
{
    if (operationRunning || !currentDevice || !linkProto)
        return;
    Running running(operationRunning);
    begin_progress();
    const EDevOperResult result = currentDevice->write_cfg_to_device(linkProto);
    if (useOperResult(result, true))
        configModified = false;
    finish_progress();
}

void core::compare_device_click()
{
    if (operationRunning || !currentDevice || !linkProto)
        return;
    Running running(operationRunning);
    begin_progress();
    const EDevOperResult result = currentDevice->compare_to_device(linkProto);
    cmpShown = useOperResult(result, true);
    finish_progress();
}

void core::advanced_btn_click()
{
    if (operationRunning || !currentDevice)
        return;
    currentDevice->toggle_advanced();
}

void core::reset_defaults_btn_click()
{
    if (operationRunning)
        return;
    Running running(operationRunning);
    if (needToSaveConfiguration())
        return;
    if (currentDevice)
        currentDevice->set_fixed_config(0);
    // After the model: what it signalled while the defaults went in counts not.
    configModified = false;
}

void core::write_config_click()
{
    if (operationRunning || !currentDevice)
        return;
    Running running(operationRunning);
    QByteArray text;
    EDevOperResult result = currentDevice->write_config(&text);
    if (result != DevOperOk) {
        useOperResult(result, false);
        return;
    }
    const QStringList filters = currentDevice->config_name_filters();
    QString selected;
    QString path = kdialogs::getSaveFileName(this, tr("Save configuration file"), QString(), filters.join(";;"),
                                             &selected);
    if (path.isEmpty())
        return;
    const QString suffix = filters.isEmpty() ? QString() : filterSuffix(filters.first());
    if (!suffix.isEmpty()) {
        const QString ext = "." + suffix;
        // Only a file name that ends in the extension twice loses one.
        if (QFileInfo(path).fileName().endsWith(ext + ext))
            path.chop(ext.size());
        if (QFileInfo(path).suffix().isEmpty() && !selected.isEmpty() && suffixPattern().match(selected).hasMatch())
            path += ext;
    }
    // The old file is replaced only once the whole new text is written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        useOperResult(DevOperFileOpenFailed, false);
        return;
    }
    begin_progress();
    if (file.write(text) != text.size() || !file.commit()) {
        file.cancelWriting();
        result = DevOperFileOpenFailed;
    } else {
        configModified = false;
    }
    useOperResult(result, true);
    finish_progress();
}

QFile* core::openCfgFileToRead(EVRTDevId& id)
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
    if (!form.loadData(path, id)) {
        const QMessageBox::StandardButton answer = kdialogs::message(
            this, QMessageBox::Warning, tr("Configuration data checking"),
            tr("Configuration file data is probably incorrect. Are you sure you want to use this data?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return nullptr;
    }
    auto* file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return nullptr;
    }
    return file;
}

void core::read_config_click()
{
    if (operationRunning)
        return;
    Running running(operationRunning);
    EVRTDevId id = EVRTDevId(0xFF);
    std::unique_ptr<QFile> file(openCfgFileToRead(id));
    if (!file)
        return;
    begin_progress();
    const QByteArray text = file->readAll();
    if (!currentDevice) {
        KAbstractDeviceTile* tile = nullptr;
        const int found = lookup_tile(id, QString(), &tile, &text);
        if ((found == 0 || found == 1) && tile) {
            curState = curState->select_device(tile);
            curState->updateVisualElements();
        } else {
            kdialogs::message(this, QMessageBox::Critical, tr("Configuration data checking"),
                              tr("Configuration file data is incorrect."), QMessageBox::Ok);
        }
    }
    EDevOperResult result = DevOperOk;
    if (currentDevice) {
        result = currentDevice->read_config(text, false);
        useOperResult(result, false);
    }
    finish_progress();
    file->close();
    // A file the model refused left the page as it was, edits included.
    if (result != DevOperIncompatibleConfig)
        configModified = false;
}

void core::compare_file_click()
{
    if (operationRunning || !currentDevice)
        return;
    Running running(operationRunning);
    EVRTDevId id = EVRTDevId(0xFF);
    std::unique_ptr<QFile> file(openCfgFileToRead(id));
    if (!file)
        return;
    begin_progress();
    const EDevOperResult result = currentDevice->compare_to_file(*file);
    cmpShown = useOperResult(result, true);
    finish_progress();
    file->close();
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
    if (operationRunning || !currentDevice)
        return;
    Running running(operationRunning);
    // The maker's own captions, in Russian whatever the language.
    const QString path =
        fromFile ? kdialogs::getOpenFileName(this, QString::fromUtf8("Прочитать двоичные данные изделия из файла"),
                                             QString(), QString())
                 : kdialogs::getSaveFileName(this, QString::fromUtf8("Записать двоичные данные изделия в файл"),
                                             QString(), QString());
    if (path.isEmpty())
        return;
    KFileProto image(path);
    begin_progress();
    const EDevOperResult result =
        fromFile ? currentDevice->read_cfg_from_device(&image) : currentDevice->write_cfg_to_device(&image);
    useOperResult(result, true);
    finish_progress();
}

void core::upgrade_btn_click()
{
    if (operationRunning || !currentDevice || !linkProto)
        return;
    Running running(operationRunning);
    const QString folder = programFolder() + "/updates";
    QDir().mkpath(folder);
    const QString path = kdialogs::getOpenFileName(this, tr("Select firmware file"), folder,
                                                   currentDevice->firmware_name_filters().join(";;"));
    if (path.isEmpty() || !kfilelimits::fitsOrTell(path, kfilelimits::Kind::Firmware))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray contents = file.readAll();
    if (!currentDevice || linkLost())
        return;
    begin_progress();
    const EDevOperResult result = currentDevice->update_fw(linkProto, &contents);
    if (useOperResult(result, false))
        set_pbar_text(tr("Firmware upgraded successfully"));
    curState->OnFirmwareUpgrade();
    finish_progress();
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
    if (operationRunning || !currentDevice || !linkProto)
        return;
    Running running(operationRunning);
    if (!kpassword::serviceConfigured()) {
        // A maker setting missing on this machine: refuse before asking.
        showErrorMsg(tr("The service password is not configured in service.ini beside the program; "
                        "the serial number cannot be set"),
                     tr("Set serial number"));
        return;
    }
    KConnDevInfoTile* tile = activeInfoTile();
    TNumberDialog dialog(this, tile ? tile->getMfgNumber() : QString("00000000"));
    kdialogs::exec(&dialog);
    if (!dialog.confirmed || !currentDevice || linkLost())
        return;
    const QByteArray number = dialog.numberEdit->text().toLatin1();
    begin_progress();
    const EDevOperResult result = currentDevice->write_mfg_number(linkProto, number.constData());
    if (useOperResult(result, true)) {
        if (KConnDevInfoTile* shown = activeInfoTile()) {
            bool ok = false;
            const unsigned value = QString::fromLatin1(number).toUInt(&ok, 10);
            shown->set_mfg_number(ok ? value : 0);
        }
    }
    curState->OnFirmwareUpgrade();
    finish_progress();
}
