#include "core.h"

#include "kbuttonshed.h"
#include "kcorestates.h"
#include "kdevice.h"
#include "kdeviceinterface.h"
#include "kdialogs.h"
#include "klinks.h"
#include "klinkutil.h"
#include "kusbhid.h"
#include "kproto.h"
#include "kserialroottile.h"
#include "ktile.h"
#include "ui_core.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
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

bool isSerialBusId(EVRTDevId id)
{
    return id == EVRTDevId(70) || id == EVRTDevId(71);
}

// Group tiles carry 0xFF; an erased device reads its id as 0xFF too (as -1
// or 255), and must not be taken for a series.
bool isGroupId(EVRTDevId id)
{
    return id == EVRTDevId(0xFF) || id == EVRTDevId(-1);
}

} // namespace

// The program carries no copy of the plug-in interface's code (its table
// check wants a parameter table only plug-ins have), so the sanitizer's
// dynamic type check, which needs that code's type information, is left out
// of the calls into a plug-in's interface.
#if defined(__GNUC__)
#define TESS_PLUGIN_CALLS __attribute__((no_sanitize("vptr")))
#else
#define TESS_PLUGIN_CALLS
#endif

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

QStringList core::pluginKeys()
{
    return {"vrt_271_plug", "vrt_640_plug", "vrt_670_plug", "vrt_820_plug", "zkv_3xx_plug", "zkv_460_plug"};
}

core::core(QRect const& rect, QWidget* parent)
    : QMainWindow(parent),
      readFromConnectedKey("ReadFromConnected"),
      minKey("Min"),
      maxKey("Max"),
      englishKey("English"),
      ui(new Ui_core),
      pbarTimer(new QTimer),
      deviceLinks(new KLinks),
      tileAdjuster(new tile_adjuster),
      showcaseState(new KCoreStateShowcase(this)),
      confNState(new KCoreStateConfN(this)),
      confCState(new KCoreStateConfC(this)),
      settings(programFolder() + "/vrtcfg.ini", QSettings::IniFormat)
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

    settings.beginGroup(appName);
    readFromConnected = settings.value(readFromConnectedKey).toString() == "Yes";
    minimalSize = settings.value(minKey).toString() == "Yes";
    maximized = settings.value(maxKey).toString() == "Yes";
    english = settings.value(englishKey).toString() == "Yes";
    if (minimalSize)
        setMinimumSize(1200, 700);
    renameTransDir(english);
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
    connect(deviceLinks->usb(), &KUsbHid::openFailed, this, [](const QString& text) { showErrorMsg(text, tr("Error")); },
            Qt::QueuedConnection);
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

void renameTransDir(bool english)
{
    QDir dir(core::programFolder() + "/translations");
    if (english)
        dir.rename("ru", "ru_");
    else
        dir.rename("ru_", "ru");
}

bool core::setCfgFlags(bool readFromConnected, bool min, bool max, bool english)
{
    if (!settings.isWritable())
        return false;
    auto yes = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
    settings.setValue(readFromConnectedKey, yes(readFromConnected));
    this->readFromConnected = readFromConnected;
    settings.setValue(minKey, yes(min));
    minimalSize = min;
    settings.setValue(maxKey, yes(max));
    maximized = max;
    settings.setValue(englishKey, yes(english));
    this->english = english;
    settings.sync();
    renameTransDir(english);
    return true;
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
    if (maximized)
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

void core::loadDevicePlugins()
{
    const QStringList keys = pluginKeys();
    qApp->setProperty(KDevice::pageHostProperty, QVariant::fromValue<QObject*>(ui->workspace));
    loadPluginsFrom(programFolder() + "/plugins", &keys);
    qApp->setProperty(KDevice::pageHostProperty, QVariant());
}

// ---- plug-in registration

TESS_PLUGIN_CALLS void core::usePlugin(QObject* instance)
{
    KDeviceInterface* iface = instance ? qobject_cast<KDeviceInterface*>(instance) : nullptr;
    if (!iface)
        return;
    KAbstractDeviceTile* mother = construct_mother_tile(iface);
    const QStringList names = iface->devices();
    for (const QString& name : names) {
        ui->pbar->setValue(ui->pbar->value() + 1);
        KDevice* device = iface->get_device(name);
        if (!device)
            continue;
        const QString text = tr("Plugin loading: ") + device->vis_name();
        if (startWin)
            startWin->setWindowTitle(text);
        ui->pbar->setFormat(text);
        ui->pbar->setTextVisible(true);
        ui->pbar->show();
        ui->pbar->repaint();
        device->assign_pbar(ui->pbar);
        device->assign_animation(&pbarAnimation);
        devices.append(device);
        connect(device, &KDevice::modified, this, &core::modified);
        construct_tile(device, mother);
    }
}

void core::construct_tile(KDevice* device, KAbstractDeviceTile* mother)
{
    KAbstractDeviceTile* tile = constructDeviceTile(device, CfgAddrNone);
    tile->mother = mother;
    ui->showcase_all_lay->addWidget(tile);
    if (device->face)
        ui->workspace->addWidget(device->face);
    connect(tile, &KTile::tile_click, this, &core::tile_clicked);
    if (mother)
        mother->add_child(tile);
}

TESS_PLUGIN_CALLS KAbstractDeviceTile* core::construct_mother_tile(KDeviceInterface* iface)
{
    const QStringList names = iface->devices();
    EVRTDevId firstId = EVRTDevId(0);
    bool known = false;
    if (!names.isEmpty()) {
        if (KDevice* probe = iface->get_device(names.first())) {
            firstId = probe->id;
            known = true;
            delete probe;
        }
    }
    KAbstractDeviceTile* tile;
    if (known && isSerialBusId(firstId)) {
        auto* serialTile = new KSerialRootTile(EVRTDevId(0xFF), ui->scrollAreaWidgetContents);
        serialTile->set_serial(deviceLinks->serial());
        serialTile->set_serial_monitor(deviceLinks->serialMonitor());
        serialTile->set_manager(deviceLinks->manager());
        tile = serialTile;
    } else {
        tile = new KDeviceTile(EVRTDevId(0xFF), ui->scrollAreaWidgetContents);
    }
    tile->set_vis_name(iface->common_name());
    tile->set_description(iface->common_description());
    tile->set_image(iface->common_picture());
    tile->set_address(CfgAddrNone);
    tile->show_specs(false);
    tile->set_button_text(tr("be more specific"));
    motherTiles.append(tile);
    ui->showcase_all_lay->addWidget(tile);
    connect(tile, &KTile::tile_click, this, &core::tile_clicked);
    return tile;
}

KAbstractDeviceTile* core::constructDeviceTile(KDevice* device)
{
    // Made in the list it will stand in, so it is styled once, in place.
    auto* tile = new KDeviceTile(device->id, ui->scrollAreaWidgetContents);
    tile->set_description(device->description());
    tile->set_image(device->picture());
    tile->set_button_text(getCT(ctConfigureDevice));
    if (isSerialBusId(device->id))
        tile->set_icon(":/modbus");
    tile->setStyleSheet(tile->styleSheet() + "KAbstractDeviceTile { margin-left: 40px; }");
    return tile;
}

KAbstractDeviceTile* core::constructDeviceTile(KDevice* device, ECfgAddr address)
{
    KAbstractDeviceTile* tile = constructDeviceTile(device);
    tile->devName = device->dev_name();
    tile->set_vis_name(device->vis_name());
    tile->set_address(address);
    tile->show_specs(false);
    tile->hide();
    return tile;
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

void core::set_device_specs(uchar address, QString text, version const& fw, version const& bl, unsigned const& mfg)
{
    if (address == CfgAddrUsb) {
        ui->device_conn->setPixmap(QPixmap(":/usb"));
    } else {
        ui->device_conn->setPixmap(QPixmap(":/modbus"));
        if (address >= 8 && address <= 15)
            ui->device_addr->setPixmap(QPixmap(modbus_addr[address - 8]));
    }
    ui->device_name->setText(text);
    ui->device_version->setText(fw.toQString());
    // Set from this device even when it reports none, so that nothing of an
    // earlier device stays behind; the states show the labels only then.
    headerBootValid = bl.is_valid();
    ui->boot_version->setText(headerBootValid ? bl.toQString() : QString());
    ui->boot_label->setVisible(headerBootValid);
    ui->boot_version->setVisible(headerBootValid);
    ui->mfg_number->setText(KTile::getMfgNumberText(mfg));
}

bool core::lookup_mother(EVRTDevId id, KAbstractDeviceTile** mother) const
{
    for (KAbstractDeviceTile* m : motherTiles) {
        for (KAbstractDeviceTile* child : m->children()) {
            if (child->id() == id) {
                *mother = m;
                return true;
            }
        }
    }
    return false;
}

namespace {

// A model's name and the name a device reports, compared from the fourth
// character on: the first three are the family word, which the model's
// translated name and the device may write in different alphabets.
bool sameModelName(const QString& model, const QString& reported)
{
    if (model == reported)
        return true;
    return model.size() > 3 && model.mid(3) == reported.mid(3);
}

} // namespace

int core::lookup_tile(EVRTDevId id, QString name, KAbstractDeviceTile** tile, QByteArray const* cfg) const
{
    QList<KAbstractDeviceTile*> candidates;
    for (KAbstractDeviceTile* m : motherTiles) {
        if (m->id() == id && !isGroupId(id))
            candidates.append(m);
        for (KAbstractDeviceTile* child : m->children())
            if (child->id() == id)
                candidates.append(child);
    }
    if (candidates.isEmpty())
        return 2;
    if (candidates.size() == 1) {
        *tile = candidates.first();
        return sameModelName(candidates.first()->devName, name) ? 1 : 0;
    }
    for (KAbstractDeviceTile* c : candidates) {
        if (sameModelName(c->devName, name)) {
            *tile = c;
            return 1;
        }
    }
    if (!cfg)
        return 2;
    int k = 0;
    for (KDevice* d : devices) {
        if (d->id != id)
            continue;
        if (d->read_config(*cfg, true) == DevOperOk) {
            if (k < candidates.size()) {
                *tile = candidates.at(k);
                return 0;
            }
            return 3;
        }
        ++k;
    }
    return 3;
}

int core::lookup_device(EVRTDevId id, QString name, KDevice** device) const
{
    QList<KDevice*> candidates;
    for (KDevice* d : devices)
        if (d->id == id)
            candidates.append(d);
    if (candidates.isEmpty())
        return 2;
    if (candidates.size() == 1) {
        *device = candidates.first();
        return sameModelName(candidates.first()->dev_name(), name) ? 1 : 0;
    }
    for (KDevice* d : candidates) {
        if (sameModelName(d->dev_name(), name)) {
            *device = d;
            return 1;
        }
    }
    return 3;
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
    curState = curState->disconnect_device(addr);
    curState->updateVisualElements();
    noteLinkEvent(addr, linked);
}

// A device that comes or goes where the open page's link reaches (before
// the event or after it) may be another unit than the one the page talked to.
void core::noteLinkEvent(ECfgAddr address, ECfgAddr linkedBefore)
{
    if (address == linkedBefore || address == deviceLinks->linkedAddress())
        ++linkEvents;
}

void core::tile_clicked(KAbstractDeviceTile* tile)
{
    KOperation open;
    open.prepare = [this, tile] {
        curState = curState->select_device(tile);
        curState->updateVisualElements();
        // With the setting on, a connected device's page is read at once.
        const bool read = readFromConnected && tile && tile->connected && currentDevice && link();
        return read ? DevOperOk : DevOperCancelled;
    };
    open.work = [this] { return currentDevice->read_cfg_from_device(link()); };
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
    showErrorMsg(resultMessage(int(result)), tr("Error"));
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
    const bool wasMinimal = minimalSize;
    const bool wasEnglish = english;
    auto* dialog = new TConfigDialog(this, this);
    kdialogs::exec(dialog);
    delete dialog;
    if (english != wasEnglish || minimalSize != wasMinimal)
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
    if (currentDevice) {
        const bool shown = currentDevice->can_advanced_settings();
        setButtonShown(ui->advanced_btn, shown, shown || keepsPlace(ui->advanced_btn));
    }
}
