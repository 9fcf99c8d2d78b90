/*
 * Implements the main window's states: the base KCoreStateInterface, the device list (Showcase), a
 * model's page with no unit (ConfN) and a model's page linked to a unit (ConfC). Each event method
 * returns the state to use next, which may be the same object, and all of them work on core's
 * currentDevice, links, tiles and notice boxes. Selecting a tile puts the model's page and tab bar
 * in place and, for a unit, links to its address. The tab bar's currentChanged signal is moved to
 * whichever state is current, so OnTabChanged recomputes the button column. A unit that matches no
 * model gets a notice instead of a tile.
 */
#include "kcorestates.h"

#include "core.h"
#include "kbuttonshed.h"
#include "kdevice.h"
#include "kdialogs.h"
#include "klinks.h"
#include "kmultidevmanager.h"
#include "kquorl.h"
#include "ktile.h"
#include "kunitnotice.h"
#include "ui_core.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

namespace {

// Stored on a model's tab bar at its first selection: whether the bar is to be visible whenever it
// is put in the header.
const char* const tabsShownProperty = "tessalineTabsShown";

} // namespace

KCoreStateInterface::KCoreStateInterface(core* owner) : QObject(nullptr), owner(owner) {}

// Identifies the unit, finds its model and tile, and marks that tile connected with the unit's
// versions and serial number. A failed identification or lookup ends in a notice and leaves the
// state as it is. Otherwise an info tile is added and connectFinish tells of the unit and gives
// the next state.
KCoreStateInterface* KCoreStateInterface::connect_device(ECfgAddr addr)
{
    EVRTDevId id{};
    QString name;
    version fw, bl;
    unsigned mfg = 0;
    bool unknownId = false;
    if (!owner->identify_device(addr, id, name, fw, bl, mfg, &unknownId)) {
        if (unknownId)
            tellNoPage(addr, id, name, false);
        else
            tellNotIdentified(addr);
        return this;
    }
    KAbstractDeviceTile* tile = nullptr;
    KDevice* model = nullptr;
    if (!core::lookupFound(owner->lookup_tile(id, name, &tile, nullptr)) ||
        !core::lookupFound(owner->lookup_device(id, name, &model)) || !model) {
        // Without a model the device could not be opened: it gets no tile.
        tellNoPage(addr, id, name, true);
        return this;
    }
    owner->forgetUnitNotices(addr);

    KCoreStateInterface* candidate = this;
    // The model's tile already stands for another unit: this one gets a tile of its own, inserted
    // just below it, under the same mother and visible only if that mother shows its children. The
    // open page is not relinked.
    if (tile->connected) {
        QVBoxLayout* list = owner->ui->showcase_all_lay;
        const int pos = list->indexOf(tile);
        assignVerAndMfg(model, fw, bl, mfg);
        KAbstractDeviceTile* extra = owner->constructDeviceTile(model);
        extra->dynamicTile = true;
        KAbstractDeviceTile* mother = nullptr;
        if (owner->lookup_mother(id, &mother)) {
            extra->setVisible(mother->children_visible());
            mother->add_child(extra);
        }
        list->insertWidget(pos + 1, extra);
        connect(extra, &KTile::tile_click, owner, &core::tile_clicked);
        tile = extra;
    } else if (model == owner->currentDevice) {
        candidate = setConnectToDevice(addr, name, model, fw, bl, mfg);
    }

    tile->devName = name;
    tile->set_vis_name(model->vis_name());
    tile->set_specs(fw, bl, mfg);
    tile->show_specs(true);
    tile->connected = true;

    // construct_info_tile also gives the model tile this address.
    owner->add_info_tile(construct_info_tile(addr, name, tile->visName(), fw, bl, mfg, tile));
    return connectFinish(candidate, addr, name, mfg);
}

void KCoreStateInterface::tellNotIdentified(ECfgAddr addr)
{
    // A device pulled out during its identification says nothing more: its
    // detach follows.
    if (addr == CfgAddrUsb && owner->usbDeviceGone())
        return;
    const QString text =
        addr == CfgAddrUsb
            ? QObject::tr("A device was connected over USB, but it did not say what it is. "
                          "Unplug it and plug it in again.")
            : QObject::tr("The device at bus address %1 answers, but it did not say what it is. "
                          "Disconnect it from the line and connect it again.")
                  .arg(int(addr));
    owner->forgetUnitNotices(addr, owner->notIdentifiedNotice.get());
    owner->notIdentifiedNotice->tell(addr, QObject::tr("Device not identified"), text);
}

void KCoreStateInterface::tellNoPage(ECfgAddr addr, EVRTDevId id, const QString& reported, bool idKnown)
{
    // The id as the unit sent it, a byte: 144, never -112.
    const int number = static_cast<uchar>(id);
    // Whitespace is collapsed first; one non-printable character then drops the whole name, so the
    // message falls back to its no-name wording.
    QString name = reported.simplified();
    for (const QChar c : qAsConst(name)) {
        if (!c.isPrint()) {
            name.clear();
            break;
        }
    }
    name = wrappableName(name);
    const bool usb = addr == CfgAddrUsb;
    const int bus = int(addr);
    QString text;
    // Checked first, and only for USB under the ZKV protocol.
    if (usb && owner->links()->usbProto() == owner->zkvProto() && KQuorl::isDeprecatedId(id)) {
        text = QObject::tr("A ZKV device with the deprecated device id %1 was connected over USB; the program has no "
                           "page for a device of a deprecated id.")
                   .arg(number);
    } else if (idKnown && name.isEmpty()) {
        // Several models share the id, and the unit gives no name to choose by.
        text = usb ? QObject::tr("A device with id %1 was connected over USB; it gives no model name, and several "
                                 "installed models have that device id.")
                         .arg(number)
                   : QObject::tr("A device with id %1 answers at bus address %2; it gives no model name, and several "
                                 "installed models have that device id.")
                         .arg(number)
                         .arg(bus);
    } else if (idKnown) {
        // The several-argument arg substitutes in one pass, so a name holding "%2" or "%3" is not
        // replaced again.
        text = usb ? QObject::tr("The device %1 (device id %2) was connected over USB; no installed model of that "
                                 "device id has this name.")
                         .arg(name, QString::number(number))
                   : QObject::tr("The device %1 (device id %2) answers at bus address %3; no installed model of "
                                 "that device id has this name.")
                         .arg(name, QString::number(number), QString::number(bus));
    } else if (name.isEmpty()) {
        text = usb ? QObject::tr("A device with id %1 was connected over USB; no installed device series knows it.")
                         .arg(number)
                   : QObject::tr("A device with id %1 answers at bus address %2; no installed device series knows "
                                 "it.")
                         .arg(number)
                         .arg(bus);
    } else {
        text = usb ? QObject::tr("The device %1 (device id %2) was connected over USB; no installed device series "
                                 "knows it.")
                         .arg(name, QString::number(number))
                   : QObject::tr("The device %1 (device id %2) answers at bus address %3; no installed device "
                                 "series knows it.")
                         .arg(name, QString::number(number), QString::number(bus));
    }
    owner->forgetUnitNotices(addr, owner->noPageNotice.get());
    owner->noPageNotice->tell(addr, QObject::tr("Device not supported"), text);
}

// The state does not change; the subclasses decide whether a page loses its link.
KCoreStateInterface* KCoreStateInterface::disconnect_device(ECfgAddr addr)
{
    owner->remove_info_tile(addr);
    return this;
}

KCoreStateInterface* KCoreStateInterface::select_device(KAbstractDeviceTile*)
{
    return this;
}

// The order matters: disconnectTabs needs currentDevice, so the signal is taken off this state
// before currentDevice is cleared. The page returns to the device list at workspace index 0.
KCoreStateInterface* KCoreStateInterface::deselect_device()
{
    remove_tabs();
    owner->ui->workspace->setCurrentIndex(0);
    if (owner->currentDevice)
        disconnectTabs(this);
    owner->links()->unlink();
    owner->currentDevice = nullptr;
    // The next page keeps the places of its own buttons.
    dropButtonPlaces(owner->form());
    return owner->showcaseState.get();
}

// No unit to ask here; only ConfC reads the unit again.
KCoreStateInterface::Reread KCoreStateInterface::identifyAgain(unsigned*, EVRTDevId*)
{
    return Reread::Gone;
}

// A warning shows only when the unit stayed silent, or when it gave an unknown id and the caller
// has not already told of it. Gone and Read pass quietly.
KCoreStateInterface::Reread KCoreStateInterface::OnFirmwareUpgrade(bool modelTold)
{
    EVRTDevId unknown{};
    const Reread reread = identifyAgain(nullptr, &unknown);
    if (reread == Reread::Silent)
        kdialogs::message(owner, QMessageBox::Warning, QObject::tr("Device not identified"),
                          QObject::tr("The device did not say what it is after the operation. The firmware "
                                      "version and serial number shown were not read from it again."),
                          QMessageBox::Ok);
    else if (reread == Reread::UnknownId && !modelTold)
        // It said what it is: an id, as the unit sent it, that no model has.
        kdialogs::message(owner, QMessageBox::Warning, QObject::tr("Device not identified"),
                          QObject::tr("After the operation the device reads device id %1, which no installed "
                                      "device series knows. The firmware version and serial number shown were not "
                                      "read from it again.")
                              .arg(int(static_cast<uchar>(unknown))),
                          QMessageBox::Ok);
    return reread;
}

void KCoreStateInterface::OnTabChanged()
{
    KDevice* dev = owner->currentDevice;
    if (!dev)
        return;
    Ui_core* ui = owner->form();
    const bool compare = owner->compareMode;
    showButton(ui->write_config_btn, [](const KDevice* d) { return d->can_save_config(); });
    showButton(ui->read_config_btn, [](const KDevice* d) { return d->can_load_config(); });
    showButton(ui->compare_btn,
               [](const KDevice* d) { return d->can_compare_config() || d->can_compare_to_device(); });
    showButton(ui->advanced_btn, [](const KDevice* d) { return d->can_advanced_settings(); });
    showButton(ui->reset_defaults_btn, [](const KDevice* d) { return d->can_defaults(); });
    showButton(ui->read_bin_file_btn, [](const KDevice* d) { return serviceMode && d->can_load_device_data(); });
    showButton(ui->write_bin_file_btn, [](const KDevice* d) { return serviceMode && d->can_save_device_data(); });
    // The compare sub-buttons come and go with the Compare toggle too: their
    // place is kept only while it is on.
    setButtonShown(ui->compare_to_file_btn, compare && dev->can_compare_config(),
                   compare && onSomeTab(dev, [](const KDevice* d) { return d->can_compare_config(); }));
}

// A button keeps its row if it shows now, already keeps it, or would show on some tab. Example: a
// button shown only on tab 2, looked at on tab 0: shown is false, onSomeTab says yes, so it is
// hidden but its row stays empty. The sweep runs only when neither of the first two holds, and the
// place is given up only by dropButtonPlaces.
void KCoreStateInterface::showButton(QPushButton* button, const std::function<bool(const KDevice*)>& asks)
{
    KDevice* dev = owner->currentDevice;
    const bool shown = dev && asks(dev);
    // Once the page has shown a button, its place stays until the page is
    // left: no tab and no edit moves the buttons below it.
    const bool keep = shown || keepsPlace(button) || (dev && onSomeTab(dev, asks));
    setButtonShown(button, shown, keep);
}

// ConfC overrides this with a no-op, so a second unit connecting while a page is linked leaves the
// model's numbers as the linked unit gave them.
void KCoreStateInterface::assignVerAndMfg(KDevice* dev, version fw, version bl, unsigned mfg)
{
    dev->assign_version(fw, DevSoftFirmware);
    dev->assign_version(bl, DevSoftBootLoader);
    dev->assign_mfg_number(mfg);
}

// Links to the unit's address and fills the header, then hands over to ConfC.
KCoreStateInterface* KCoreStateInterface::setConnectToDevice(ECfgAddr addr, QString, KDevice* dev, version fw,
                                                             version bl, unsigned mfg)
{
    assignVerAndMfg(dev, fw, bl, mfg);
    set_active_proto(addr);
    owner->set_device_specs(addr, dev->vis_name(), fw, bl, mfg);
    return owner->confCState.get();
}

// No notice when the page has just linked to this unit. The two special serial values get their
// own wording. A null next means stay in this state.
KCoreStateInterface* KCoreStateInterface::connectFinish(KCoreStateInterface* next, ECfgAddr addr, QString name,
                                                       unsigned mfg)
{
    if (next == owner->confCState.get())
        return next;
    // One pass over the text: a name holding "%2" stays as the unit gave it.
    name = wrappableName(name);
    QString text;
    if (mfg == KTile::mfgNotSet)
        text = QObject::tr("The device %1 was connected; its serial number is not set.").arg(name);
    else if (mfg == KTile::mfgNotNumber)
        text = QObject::tr("The device %1 was connected; its serial number is not a number.").arg(name);
    else
        text = QObject::tr("The device %1 with serial number %2 was connected.")
                   .arg(name, KTile::getMfgNumberText(mfg));
    // In one box with any other unit told of, until the unit goes.
    owner->forgetUnitNotices(addr, owner->connectedNotice.get());
    owner->connectedNotice->tell(addr, QObject::tr("Device connected"), text);
    return next ? next : this;
}

// The icon tells USB from bus units. tile may be null; when given, it takes the same address as
// the info tile.
KConnDevInfoTile* KCoreStateInterface::construct_info_tile(ECfgAddr addr, QString name, QString visName, version fw,
                                                           version bl, unsigned mfg, KAbstractDeviceTile* tile)
{
    auto* info = new KConnDevInfoTile;
    info->devName = name;
    info->set_vis_name(visName);
    info->set_specs(fw, bl, mfg);
    info->show_specs(true);
    info->set_icon(addr == CfgAddrUsb ? QStringLiteral(":/usb") : QStringLiteral(":/modbus"));
    info->deviceTile = tile;
    info->set_address(addr);
    if (tile)
        tile->set_address(addr);
    return info;
}

// Each updateVisualElements starts here and shows only its own elements; device_name and exit_btn
// are not in this list, so every state sets those itself.
void KCoreStateInterface::hideVisualElements()
{
    Ui_core* ui = owner->form();
    for (QWidget* w : {static_cast<QWidget*>(ui->device_addr), static_cast<QWidget*>(ui->device_conn),
                       static_cast<QWidget*>(ui->boot_label), static_cast<QWidget*>(ui->boot_version),
                       static_cast<QWidget*>(ui->device_label), static_cast<QWidget*>(ui->device_version),
                       static_cast<QWidget*>(ui->mfg_label), static_cast<QWidget*>(ui->mfg_number),
                       static_cast<QWidget*>(ui->read_eeprom_btn), static_cast<QWidget*>(ui->write_eeprom_btn),
                       static_cast<QWidget*>(ui->compare_to_device_btn), static_cast<QWidget*>(ui->upgrade_btn),
                       static_cast<QWidget*>(ui->set_number_btn), static_cast<QWidget*>(ui->back_btn),
                       static_cast<QWidget*>(ui->read_config_btn), static_cast<QWidget*>(ui->write_config_btn),
                       static_cast<QWidget*>(ui->read_bin_file_btn), static_cast<QWidget*>(ui->write_bin_file_btn),
                       static_cast<QWidget*>(ui->compare_btn), static_cast<QWidget*>(ui->compare_to_file_btn),
                       static_cast<QWidget*>(ui->advanced_btn), static_cast<QWidget*>(ui->reset_defaults_btn)})
        w->hide();
}

// The bar is unparented, not deleted: the model still holds it in tabs, and select_device puts it
// back.
void KCoreStateInterface::remove_tabs()
{
    QLayoutItem* first = owner->ui->tabbar_lay->itemAt(0);
    if (first && first->widget()) {
        QWidget* bar = first->widget();
        owner->ui->tabbar_lay->removeWidget(bar);
        bar->setParent(nullptr);
    }
}

void KCoreStateInterface::connectTabs(KCoreStateInterface* to)
{
    if (owner->currentDevice && owner->currentDevice->tabs && to)
        connect(owner->currentDevice->tabs, &QTabBar::currentChanged, to, &KCoreStateInterface::OnTabChanged);
}

void KCoreStateInterface::disconnectTabs(KCoreStateInterface* from)
{
    if (owner->currentDevice && owner->currentDevice->tabs && from)
        disconnect(owner->currentDevice->tabs, &QTabBar::currentChanged, from, &KCoreStateInterface::OnTabChanged);
}

// Moves the tab signal from this state to next; it does nothing for the same state or when no
// model is open.
void KCoreStateInterface::reconnectTabsSignalTo(KCoreStateInterface* next)
{
    if (!next || next == this || !owner->currentDevice)
        return;
    disconnectTabs(this);
    connectTabs(next);
}

// 255.255.255 is the invalid version written while the page has no unit.
void KCoreStateInterface::deassign_version(KDevice* dev)
{
    const version invalid(255, 255, 255);
    dev->assign_version(invalid, DevSoftFirmware);
    dev->assign_version(invalid, DevSoftBootLoader);
}

void KCoreStateInterface::set_active_proto(ECfgAddr addr)
{
    owner->links()->linkTo(addr);
}

ECfgAddr KCoreStateInterface::get_active_address() const
{
    return owner->links()->linkedAddress();
}

bool KCoreStateInterface::is_address_active(ECfgAddr addr) const
{
    return owner->links()->isLinkedAt(addr);
}

// ---- device list

KCoreStateInterface* KCoreStateShowcase::select_device(KAbstractDeviceTile* tile)
{
    // A null tile, or a group tile without children, leaves the list as it is.
    if (!tile)
        return this;
    // A tile of id 0 opens its first child's model.
    if (tile->id() == 0) {
        const QList<KAbstractDeviceTile*> children = tile->children();
        if (children.isEmpty())
            return this;
        tile = children.first();
    }
    KDevice* model = nullptr;
    const int found = owner->lookup_device(tile->id(), tile->devName, &model);
    // No model for the tile: nothing is open, and the list stays.
    if (!core::lookupFound(found) || !model) {
        owner->currentDevice = nullptr;
        return this;
    }
    Ui_core* ui = owner->form();
    ui->workspace->setCurrentWidget(model->face);
    if (QTabBar* tabs = model->tabs) {
        // Taking the bar out of the header hides it; show it again unless
        // the model itself hid it before it was first shown.
        if (!tabs->property(tabsShownProperty).isValid())
            tabs->setProperty(tabsShownProperty,
                              !(tabs->isHidden() && tabs->testAttribute(Qt::WA_WState_ExplicitShowHide)));
        ui->tabbar_lay->insertWidget(0, tabs);
        tabs->setVisible(tabs->property(tabsShownProperty).toBool());
    }
    owner->currentDevice = model;

    KCoreStateInterface* next;
    // A model tile without a unit opens as ConfN with invalid versions. A unit's tile is read
    // again at its address, and the page links to it as ConfC.
    if (tile->address() == CfgAddrNone) {
        deassign_version(model);
        ui->device_name->setText(tile->visName());
        next = owner->confNState.get();
    } else {
        EVRTDevId id{};
        QString name;
        version fw, bl;
        unsigned mfg = 0;
        const bool read = owner->identify_device(tile->address(), id, name, fw, bl, mfg);
        if (!read) {
            // Not answered now: what the device said when it came stays
            // shown, never a number or version it does not have.
            fw = tile->deviceVersion();
            bl = tile->bootVersion();
            mfg = tile->mfgNumberValue();
        }
        owner->set_device_specs(tile->address(), tile->visName(), fw, bl, mfg, read);
        model->assign_version(fw, DevSoftFirmware);
        model->assign_version(bl, DevSoftBootLoader);
        model->assign_mfg_number(mfg);
        set_active_proto(tile->address());
        next = owner->confCState.get();
    }
    // Connected before returning, so that tab changes reach the state that takes over.
    connectTabs(next);
    return next;
}

// The list shows only the exit and read-config buttons and the "Devices" title.
void KCoreStateShowcase::updateVisualElements()
{
    hideVisualElements();
    Ui_core* ui = owner->form();
    ui->device_name->setText(QObject::tr("Devices"));
    ui->exit_btn->show();
    ui->read_config_btn->show();
}

// On the list a connecting unit gets its tile and info tile but no "connected" notice, and the
// state stays.
KCoreStateInterface* KCoreStateShowcase::connectFinish(KCoreStateInterface*, ECfgAddr, QString, unsigned)
{
    return this;
}

// ---- a model's page without a device

KCoreStateInterface* KCoreStateConfN::connect_device(ECfgAddr addr)
{
    // If the unit is the open page's model with a free tile, the base returns ConfC, and the tab
    // signal moves to it.
    KCoreStateInterface* next = KCoreStateInterface::connect_device(addr);
    if (next && next != this && owner->currentDevice)
        reconnectTabsSignalTo(next);
    return next;
}

// A page without a unit offers Back instead of Exit; its buttons follow the current tab.
void KCoreStateConfN::updateVisualElements()
{
    hideVisualElements();
    owner->ui->exit_btn->hide();
    owner->ui->back_btn->show();
    OnTabChanged();
}

// ---- a model's page linked to a device

KCoreStateInterface* KCoreStateConfC::connect_device(ECfgAddr addr)
{
    // No address, or the address this page is linked at: nothing to do.
    if (addr == CfgAddrNone || is_address_active(addr))
        return this;
    return KCoreStateInterface::connect_device(addr);
}

// The info tile always goes. The page falls back to ConfN only when the lost address is its own
// link: on the bus, the manager's active address; otherwise USB with a USB protocol set. With no
// link at all it falls back as well. For CfgAddrNone it falls back without unlinking.
KCoreStateInterface* KCoreStateConfC::disconnect_device(ECfgAddr addr)
{
    owner->remove_info_tile(addr);
    KLinks* links = owner->links();
    if (addr != CfgAddrNone) {
        if (!links->link()) {
            qDebug() << "[KCoreStateConfC::disconnect_device]"
                     << "in conf_c with no active proto";
        } else if (links->linkedThroughBus()) {
            if (links->manager()->active() != addr)
                return this;
        } else if (addr != CfgAddrUsb || !links->usbProto()) {
            return this;
        }
    }
    // Unlinking clears the model's versions too, so ConfN shows none.
    KCoreStateInterface* next = owner->confNState.get();
    if (addr != CfgAddrNone && links->link()) {
        links->unlink();
        if (owner->currentDevice)
            deassign_version(owner->currentDevice);
    }
    if (owner->currentDevice)
        reconnectTabsSignalTo(next);
    return next;
}

void KCoreStateConfC::updateVisualElements()
{
    hideVisualElements();
    Ui_core* ui = owner->form();
    const ECfgAddr addr = get_active_address();
    if (KMultidevManager::isBusAddress(addr)) {
        ui->device_addr->show();
        ui->device_conn->setToolTip(getCT(ctConnectedSerial));
    } else if (addr == CfgAddrUsb) {
        ui->device_conn->setToolTip(getCT(ctConnectedUsb));
    } else {
        // The link is gone from under the page: keep the way back open.
        ui->exit_btn->hide();
        ui->back_btn->show();
        return;
    }
    ui->device_conn->show();
    ui->device_label->show();
    ui->device_version->show();
    ui->mfg_label->show();
    ui->mfg_number->show();
    // The boot version shows only for USB units and only while headerBootValid is set.
    if (addr == CfgAddrUsb && owner->headerBootValid) {
        ui->boot_label->show();
        ui->boot_version->show();
    }
    ui->exit_btn->hide();
    ui->back_btn->show();
    OnTabChanged();
}

// On an answer the model, the info tile, its model tile and the header take the new versions and
// serial number, and the visual elements are redone. The serial number is handed back through
// mfgRead when asked for.
KCoreStateInterface::Reread KCoreStateConfC::identifyAgain(unsigned* mfgRead, EVRTDevId* unknownId)
{
    // The page's own unit, asked through the page's own link: on the bus the
    // carrier at the page's address, never the USB device beside it. A unit
    // gone meanwhile has left the page without a link.
    const ECfgAddr addr = get_active_address();
    if (addr == CfgAddrNone)
        return Reread::Gone;
    EVRTDevId id{};
    QString name;
    version fw, bl;
    unsigned mfg = 0;
    bool unknown = false;
    if (!owner->identify_device(addr, id, name, fw, bl, mfg, &unknown)) {
        // What it said before stays shown. A USB device pulled out says
        // nothing more: its detach follows.
        if (addr == CfgAddrUsb && owner->usbDeviceGone())
            return Reread::Gone;
        if (unknown) {
            if (unknownId)
                *unknownId = id;
            return Reread::UnknownId;
        }
        return Reread::Silent;
    }
    // currentDevice may be null here; the header then shows the name the unit reported.
    KDevice* dev = owner->currentDevice;
    if (dev) {
        dev->assign_version(fw, DevSoftFirmware);
        dev->assign_version(bl, DevSoftBootLoader);
        dev->assign_mfg_number(mfg);
    }
    // Its own tiles: the connected-device tile at its address and the model
    // tile that one stands for (a further unit of a model has a tile of its own).
    if (KConnDevInfoTile* info = owner->activeInfoTile()) {
        info->set_specs(fw, bl, mfg);
        if (info->deviceTile)
            info->deviceTile->set_specs(fw, bl, mfg);
    }
    owner->set_device_specs(addr, dev ? dev->vis_name() : name, fw, bl, mfg);
    updateVisualElements();
    if (mfgRead)
        *mfgRead = mfg;
    return Reread::Read;
}

void KCoreStateConfC::OnTabChanged()
{
    KCoreStateInterface::OnTabChanged();
    KDevice* dev = owner->currentDevice;
    if (!dev)
        return;
    Ui_core* ui = owner->form();
    // The bus carries neither firmware nor a serial number write: both are
    // offered on USB only.
    const bool onUsb = !owner->links()->linkedThroughBus();
    // onUsb is captured, so every tab of the sweep is judged against the link of this moment.
    showButton(ui->upgrade_btn, [onUsb](const KDevice* d) { return onUsb && d->can_upgrade(); });
    showButton(ui->set_number_btn,
               [onUsb](const KDevice* d) { return onUsb && d->can_write_mfg_number() && serviceMode; });
    showButton(ui->read_eeprom_btn, [](const KDevice* d) { return d->can_read_cfg_from_device(); });
    showButton(ui->write_eeprom_btn, [](const KDevice* d) { return d->can_write_cfg_to_device(); });
    const bool compare = owner->compareMode;
    setButtonShown(ui->compare_to_device_btn, compare && dev->can_compare_to_device(),
                   compare && onSomeTab(dev, [](const KDevice* d) { return d->can_compare_to_device(); }));
}

// Leaves the model's numbers to the unit the page is linked to.
void KCoreStateConfC::assignVerAndMfg(KDevice*, version, version, unsigned) {}

// nullptr makes connectFinish tell of the new unit and keep this page as it is.
KCoreStateInterface* KCoreStateConfC::setConnectToDevice(ECfgAddr, QString, KDevice*, version, version, unsigned)
{
    return nullptr;
}
