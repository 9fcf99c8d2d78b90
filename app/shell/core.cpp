#include "core.h"

#include "kbuttonshed.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kdialogs.h"
#include "klinks.h"
#include "kusbhid.h"
#include "kproto.h"
#include "ktile.h"
#include "kunitnotice.h"
#include "ui_core.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

namespace {

QString g_programFolder;

} // namespace

bool tile_adjuster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        emit shown();
    else if (event->type() == QEvent::Hide)
        emit hidden();
    return QObject::eventFilter(watched, event);
}

QString core::programFolder()
{
    return g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
}

void core::setProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

core::core(QRect const& rect, QWidget* parent)
    : QMainWindow(parent),
      ui(new Ui_core),
      pbarTimer(new QTimer),
      deviceLinks(new KLinks),
      tileAdjuster(new tile_adjuster),
      showcaseState(new KCoreStateShowcase(this)),
      confNState(new KCoreStateConfN(this)),
      confCState(new KCoreStateConfC(this)),
      settings(programFolder() + "/vrtcfg.ini"),
      notIdentifiedNotice(new KUnitNotice(this, QMessageBox::Warning)),
      noPageNotice(new KUnitNotice(this, QMessageBox::Information)),
      connectedNotice(new KUnitNotice(this, QMessageBox::Information)),
      refusedNotice(new KUnitNotice(this, QMessageBox::Critical))
{
    ui->setupUi(this);
    keepButtonShedWidth(ui.get(), serviceMode);
    ui->device_addr->hide();
    ui->my_version->setText(product_version);
    ui->pbar->hide();
    ui->pbar->setTextVisible(false);

    QScrollBar* bar = ui->scrollArea->verticalScrollBar();
    bar->installEventFilter(tileAdjuster.get());
    QMargins m = ui->showcase_all_lay->contentsMargins();
    m.setRight(bar->isVisible() ? 5 : 0);
    ui->showcase_all_lay->setContentsMargins(m);

    pbarAnimation.setTargetObject(ui->pbar);
    pbarAnimation.setPropertyName("value");
    pbarAnimation.setDuration(2000);

    showcaseState->updateVisualElements();
    curState = showcaseState.get();

    pbarTimer->setInterval(2000);
    pbarTimer->setSingleShot(true);

    connecting();

    appName = QString::fromStdWString(applicationName);
    setMinimumSize(rect.width(), rect.height());

    settings.load(appName);
    if (settings.minimalSize())
        setMinimumSize(1200, 700);
    renameTransDir(settings.english());
}

QString core::resultMessage(int code)
{
    switch (code) {
    case DevOperIncompatibleConfig:
        return tr("Incompatible config file");
    case DevOperWriteFailed:
        return tr("Write device failed");
    case DevOperReadFailed:
        return tr("Read device failed");
    case DevOperBadChecksum:
        return tr("Configuration checksum is incorrect! The settings stored in the device are probably damaged");
    case DevOperForeignFirmware:
        return tr("Firmware file corresponds to another type of device");
    case DevOperFileOpenFailed:
        return tr("Unable to open file");
    }
    return QString();
}

QString KResultMessages::operator[](int code) const
{
    return core::resultMessage(code);
}

void core::connecting()
{
    connect(ui->pbar, &QProgressBar::valueChanged, this, &core::pbar_changed);
    connect(pbarTimer.get(), &QTimer::timeout, this, &core::pbar_timeout);
    // A bus device's attach and detach arrive queued (the link owner queues them).
    connect(deviceLinks.get(), &KLinks::attached, this, &core::proto_attached);
    connect(deviceLinks.get(), &KLinks::detached, this, &core::proto_detached);
    connect(ui->read_eeprom_btn, &QPushButton::clicked, this, &core::read_eeprom_click);
    connect(ui->write_eeprom_btn, &QPushButton::clicked, this, &core::write_eeprom_click);
    connect(ui->read_config_btn, &QPushButton::clicked, this, &core::read_config_click);
    connect(ui->write_config_btn, &QPushButton::clicked, this, &core::write_config_click);
    connect(ui->compare_btn, &QPushButton::clicked, this, &core::compare_click);
    connect(ui->compare_to_file_btn, &QPushButton::clicked, this, &core::compare_file_click);
    connect(ui->compare_to_device_btn, &QPushButton::clicked, this, &core::compare_device_click);
    connect(ui->exit_btn, &QPushButton::clicked, this, &core::exit_btn_click);
    connect(ui->back_btn, &QPushButton::clicked, this, &core::back_btn_click);
    connect(ui->settings_btn, &QPushButton::clicked, this, &core::settings_btn_click);
    connect(ui->advanced_btn, &QPushButton::clicked, this, &core::advanced_btn_click);
    connect(ui->reset_defaults_btn, &QPushButton::clicked, this, &core::reset_defaults_btn_click);
    connect(ui->upgrade_btn, &QPushButton::clicked, this, &core::upgrade_btn_click);
    connect(ui->set_number_btn, &QPushButton::clicked, this, &core::set_number_btn_click);
    connect(ui->read_bin_file_btn, &QPushButton::clicked, this, &core::read_bin_file_btn_click);
    connect(ui->write_bin_file_btn, &QPushButton::clicked, this, &core::write_bin_file_btn_click);
    connect(tileAdjuster.get(), &tile_adjuster::shown, this, &core::adjust_to_show);
    connect(tileAdjuster.get(), &tile_adjuster::hidden, this, &core::adjust_to_hide);
    // A paragraph a unit, in one box that never waits: units refused again
    // and again are not told again, and each word goes with its unit.
    connect(deviceLinks->usb(), &KUsbHid::openFailed, this, [this](const QString& node, const QString& text) {
        refusedNotice->tell(node, tr("Error"), text + "!");
    });
    connect(deviceLinks->usb(), &KUsbHid::openCleared, this,
            [this](const QString& node) { refusedNotice->drop(node); });
}

void core::stopMonitors()
{
    deviceLinks->stopMonitors();
}

core::~core()
{
    // Order that matters: the monitors' threads end first, so that nothing
    // they find or lose reaches a window coming apart. Then the models go,
    // each taking its page out of the workspace while that still stands (the
    // window's widgets go after the members). Links, states and form follow
    // as members; the tiles, which keep pointers to the links but use them no
    // more, go last with the widgets.
    stopMonitors();
    curState = nullptr;
    currentDevice = nullptr;
    qDeleteAll(devices);
    devices.clear();
    if (cursorPushed)
        QApplication::restoreOverrideCursor();
}

bool core::usbDeviceGone() const
{
    return deviceLinks->usb()->isLost();
}

KProto* core::link() const
{
    return deviceLinks->link();
}

KUsbHid* core::usbTransport() const
{
    return deviceLinks->usb();
}

KSerial* core::serialTransport() const
{
    return deviceLinks->serial();
}

KSerialMonitor* core::serialPortMonitor() const
{
    return deviceLinks->serialMonitor();
}

KZemtak* core::vrtProto() const
{
    return deviceLinks->zemtak();
}

KQuorl* core::zkvProto() const
{
    return deviceLinks->quorl();
}

KMultidevManager* core::busManager() const
{
    return deviceLinks->manager();
}

// ---- settings

bool core::setCfgFlags(bool readFromConnected, bool min, bool max, bool english)
{
    return settings.store(readFromConnected, min, max, english);
}

void core::settingsSavingErrMsg()
{
    kdialogs::message(this, QMessageBox::Warning, tr("Error"),
                      tr("Unable to write data to settings file") + " \"" +
                          QFileInfo(settings.fileName()).absoluteFilePath() + "\".",
                      QMessageBox::Ok);
}

bool core::needToSaveConfiguration()
{
    if (!configModified)
        return false;
    const auto answer = kdialogs::message(nullptr, QMessageBox::Warning, tr("Your configuration is modified"),
                                          tr("Configuration changes are not saved. Are you sure you want to proceed?"),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        configModified = false;
        return false;
    }
    return true;
}

void core::closeEvent(QCloseEvent* event)
{
    // An operation in progress keeps the window (its model is working).
    if (operationRunning || needToSaveConfiguration())
        event->ignore();
    else
        event->accept();
}

// ---- start-up

void core::finalInit()
{
    if (settings.maximized())
        showMaximized();
    else
        show();
    delayQt(500);
    setWindowIcon(QIcon(programFolder() + "/iconengines/main_icon.bmp"));

    QScreen* screen = QGuiApplication::primaryScreen();
    startWin = new QWidget(nullptr);
    if (screen)
        startWin->setGeometry(loadingGeometry(screen->geometry()));
    startWin->show();

    ui->pbar->show();
    ui->pbar->setRange(0, 20);
    ui->pbar->setValue(0);

    loadDevicePlugins();

    ui->pbar->setFormat(QString());
    ui->pbar->hide();

    delete startWin;
    startWin = nullptr;

    ui->showcase_all_lay->addStretch(1);
    deviceLinks->startUsb();
}

// ---- identification

bool core::read_device_specs(uchar address, EVRTDevId& id, QString& text, version& fw, version& bl,
                             unsigned& mfg) const
{
    KProto* proto = deviceLinks->protoAt(ECfgAddr(address));
    if (!proto)
        return false;
    bool ok = proto->read_dev_id(&id);
    ok = proto->read_dev_string(text) && ok;
    ok = proto->read_fw_version(&fw) && ok;
    ok = proto->read_bl_version(&bl) && ok;
    ok = proto->read_mfg_number(&mfg) && ok;
    return ok;
}

bool core::knowsDeviceId(EVRTDevId id) const
{
    for (const KDevice* d : devices)
        if (d->id == id)
            return true;
    return false;
}

bool core::identify_device(uchar address, EVRTDevId& id, QString& text, version& fw, version& bl,
                           unsigned& mfg, bool* unknownId) const
{
    if (unknownId)
        *unknownId = false;
    for (int round = 0; round < identifyRounds; ++round) {
        KProto* proto = deviceLinks->protoAt(ECfgAddr(address));
        if (!proto)
            return false;
        if (proto->read_dev_id(&id)) {
            if (knowsDeviceId(id)) {
                if (proto->read_dev_string(text) && proto->read_fw_version(&fw) && proto->read_bl_version(&bl) &&
                    proto->read_mfg_number(&mfg))
                    return true;
            } else {
                // Read once more: an answer spoilt on its way is no device id.
                EVRTDevId again{};
                if (proto->read_dev_id(&again) && again == id) {
                    if (unknownId)
                        *unknownId = true;
                    // Its name, where the unit gives one for an id of its own.
                    if (!proto->read_dev_string(text))
                        text.clear();
                    return false;
                }
            }
        }
        // A USB device pulled out answers no more: its detach follows.
        if (address == CfgAddrUsb && usbDeviceGone())
            return false;
    }
    return false;
}

void core::set_device_specs(uchar address, QString text, version const& fw, version const& bl, unsigned const& mfg,
                            bool readNow)
{
    if (address == CfgAddrUsb) {
        ui->device_conn->setPixmap(QPixmap(":/usb"));
    } else {
        ui->device_conn->setPixmap(QPixmap(":/modbus"));
        if (const char* picture = busAddressPicture(address))
            ui->device_addr->setPixmap(QPixmap(picture));
    }
    ui->device_name->setText(text);
    headerAddress = address;
    headerFirmware = fw;
    if (readNow)
        firmwareUnread.reset();
    showHeaderFirmware();
    // Set from this device even when it reports none, so that nothing of an
    // earlier device stays behind; the states show the labels only then.
    headerBootValid = bl.is_valid();
    ui->boot_version->setText(headerBootValid ? bl.toQString() : QString());
    ui->boot_label->setVisible(headerBootValid);
    ui->boot_version->setVisible(headerBootValid);
    ui->mfg_number->setText(KTile::getMfgNumberText(mfg));
}

void core::showHeaderFirmware()
{
    const bool before =
        firmwareUnread && firmwareUnread->address == headerAddress && firmwareUnread->unit.held();
    ui->device_version->setText(before ? tr("%1 (before the upgrade)").arg(headerFirmware.toQString())
                                       : headerFirmware.toQString());
    ui->device_version->setToolTip(before ? tr("The firmware version the device reported before the firmware "
                                               "upgrade: it has not said what it is since")
                                          : QString());
}

void core::add_info_tile(KConnDevInfoTile* tile)
{
    lastInfoTile = tile;
    const bool top = !tile->deviceTile || tile->deviceTile->address() == CfgAddrUsb;
    const int scrollAt = ui->showcase_lay->indexOf(ui->scrollArea);
    ui->showcase_lay->insertWidget(top ? 0 : scrollAt, tile);
    infoTiles.append(tile);
    connect(tile, &KTile::tile_click, this, &core::tile_clicked);
}

void core::remove_info_tile(uchar address)
{
    KConnDevInfoTile* found = nullptr;
    for (KConnDevInfoTile* t : infoTiles) {
        if (t->deviceTile && t->deviceTile->address() == address) {
            found = t;
            break;
        }
    }
    if (!found)
        return;
    infoTiles.removeOne(found);
    if (lastInfoTile == found)
        lastInfoTile = nullptr;
    KAbstractDeviceTile* model = found->deviceTile;
    model->set_address(CfgAddrNone);
    model->show_specs(false);
    model->connected = false;
    if (model->dynamicTile) {
        if (model->mother)
            model->mother->remove_child(model);
        ui->showcase_all_lay->removeWidget(model);
        model->hide();
        disconnect(model, nullptr, this, nullptr);
        // The detach may arrive while the tile's own click is being handled.
        model->deleteLater();
        found->deviceTile = nullptr;
    }
    disconnect(found, &KTile::tile_click, this, &core::tile_clicked);
    ui->showcase_lay->removeWidget(found);
    found->hide();
    found->deleteLater();
}

void core::forgetUnitNotices(ECfgAddr address, KUnitNotice* keep)
{
    for (KUnitNotice* notice : {notIdentifiedNotice.get(), noPageNotice.get(), connectedNotice.get()})
        if (notice != keep)
            notice->drop(address);
}

// ---- attach, detach, opening a tile

void core::proto_attached(KProto* proto)
{
    const ECfgAddr linked = deviceLinks->linkedAddress();
    const ECfgAddr addr = deviceLinks->noteAttached(proto);
    curState = curState->connect_device(addr);
    curState->updateVisualElements();
    noteLinkEvent(addr, linked);
    activateWindow();
}

void core::proto_detached(KProto* proto)
{
    const ECfgAddr linked = deviceLinks->linkedAddress();
    const ECfgAddr addr = KLinks::addressOf(proto);
    forgetUnitNotices(addr);
    curState = curState->disconnect_device(addr);
    curState->updateVisualElements();
    noteLinkEvent(addr, linked);
}

void core::noteIdentity(bool read)
{
    identityUnread = !read;
    identityUnreadAt = linkEvents;
}

// A device that comes or goes where the open page's link reaches (before
// the event or after it) may be another unit than the one the page talked to.
void core::noteLinkEvent(ECfgAddr address, ECfgAddr linkedBefore)
{
    if (address != linkedBefore && address != deviceLinks->linkedAddress())
        return;
    ++linkEvents;
    // A comparison with the device shows the unit it was made with: it goes
    // with that unit. An operation that runs leaves it when it ends.
    if (cmpWithDevice && !operationRunning)
        leaveComparison();
}

void core::tile_clicked(KAbstractDeviceTile* tile)
{
    KOperation open;
    open.changesPage = true;
    open.prepare = [this, tile] {
        curState = curState->select_device(tile);
        curState->updateVisualElements();
        // With the setting on, a connected device's page is read at once.
        const bool read = settings.readFromConnected() && tile && tile->connected && currentDevice && link();
        return read ? DevOperOk : DevOperCancelled;
    };
    open.work = [this] { return readPage(); };
    // As the Read device button: a failed read keeps the page's edits counted.
    open.then = [this](EDevOperResult, bool ok) {
        if (ok)
            configModified = false;
    };
    runOperation(open);
}

// ---- progress and results

void core::begin_progress()
{
    ui->pbar->setMaximum(100);
    ui->pbar->setValue(0);
    ui->pbar->setFormat(QString());
    ui->pbar->setTextVisible(true);
    ui->pbar->show();
    ui->pbar->repaint();
    // One wait cursor for any number of overlapping operations.
    if (!cursorPushed) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorPushed = true;
    }
}

void core::set_pbar_text(QString const& text) const
{
    ui->pbar->setFormat(text);
    ui->pbar->setTextVisible(true);
    ui->pbar->show();
    ui->pbar->repaint();
}

bool core::useOperResult(EDevOperResult result, bool showDone)
{
    if (result == DevOperCancelled)
        return false;
    if (result == DevOperOk) {
        if (showDone)
            set_pbar_text(tr("Done"));
        return true;
    }
    ui->pbar->hide();
    // A model whose unit went or changed meanwhile says so, and how far it
    // got, in place of the code's plain message.
    const QString words = currentDevice ? currentDevice->takeFailureWords() : QString();
    showErrorMsg(words.isEmpty() ? resultMessage(int(result)) : words, tr("Error"));
    return false;
}

void core::pbar_changed(int value)
{
    if (value >= ui->pbar->maximum())
        pbarTimer->start();
}

void core::pbar_timeout()
{
    // A model may reach the bar's end before its last step: the display and
    // the cursor stay until the operation is over, and the count runs anew.
    if (operationRunning) {
        pbarTimer->start();
        return;
    }
    ui->pbar->hide();
    ui->pbar->setTextVisible(false);
    if (cursorPushed) {
        QApplication::restoreOverrideCursor();
        cursorPushed = false;
    }
}

// ---- buttons

void core::exit_btn_click()
{
    close();
}

void core::back_btn_click()
{
    if (operationRunning)
        return;
    if (currentDevice)
        currentDevice->leave(cmpShown);
    if (cmpShown) {
        cmpShown = false;
        cmpWithDevice = false;
        return;
    }
    if (needToSaveConfiguration())
        return;
    curState = curState->deselect_device();
    curState->updateVisualElements();
}

void core::settings_btn_click()
{
    if (operationRunning)
        return;
    const bool wasMinimal = settings.minimalSize();
    const bool wasEnglish = settings.english();
    auto* dialog = new TConfigDialog(this, this);
    kdialogs::exec(dialog);
    delete dialog;
    if (settings.english() != wasEnglish || settings.minimalSize() != wasMinimal)
        kdialogs::message(this, QMessageBox::Information, tr("Attention!"),
                          tr("To make the changes take effect, restart the program."), QMessageBox::Ok);
}

// The compare switch only decides which buttons the states offer.
void core::compare_click()
{
    if (operationRunning)
        return;
    compareMode = !compareMode;
    curState->updateVisualElements();
}

void core::adjust_to_show()
{
    QMargins m = ui->showcase_all_lay->contentsMargins();
    m.setRight(5);
    ui->showcase_all_lay->setContentsMargins(m);
}

void core::adjust_to_hide()
{
    QMargins m = ui->showcase_all_lay->contentsMargins();
    m.setRight(0);
    ui->showcase_all_lay->setContentsMargins(m);
}

void core::modified()
{
    configModified = true;
    ++pageEdits;
    if (currentDevice) {
        const bool shown = currentDevice->can_advanced_settings();
        setButtonShown(ui->advanced_btn, shown, shown || keepsPlace(ui->advanced_btn));
    }
}
