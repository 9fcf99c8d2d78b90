// Plug-in registration: the models the plug-ins make, the tiles that stand
// for them in the device list, and finding a model or tile again by the id
// and name a device or file reports.
#include "core.h"

#include "kdevice.h"
#include "kdeviceinterface.h"
#include "klinks.h"
#include "kserialroottile.h"
#include "ktile.h"
#include "ui_core.h"

#include <QApplication>
#include <QProgressBar>

// The program carries no copy of the plug-in interface's code (its table
// check wants a parameter table only plug-ins have), so the sanitizer's
// dynamic type check, which needs that code's type information, is left out
// of the calls into a plug-in's interface.
#if defined(__GNUC__)
#define TESS_PLUGIN_CALLS __attribute__((no_sanitize("vptr")))
#else
#define TESS_PLUGIN_CALLS
#endif

namespace {

bool isSerialBusId(EVRTDevId id)
{
    return id == DevIdVrt640x16 || id == DevIdVrt640x32;
}

// Group tiles carry DevIdNone; an erased device reads its id as 0xFF too
// (as -1 or 255), and must not be taken for a series.
bool isGroupId(EVRTDevId id)
{
    return id == DevIdNone || id == EVRTDevId(-1);
}

} // namespace

QStringList core::pluginKeys()
{
    return {"vrt_271_plug", "vrt_640_plug", "vrt_670_plug", "vrt_820_plug", "zkv_3xx_plug", "zkv_460_plug"};
}

void core::loadDevicePlugins()
{
    const QStringList keys = pluginKeys();
    qApp->setProperty(KDevice::pageHostProperty, QVariant::fromValue<QObject*>(ui->workspace));
    loadPluginsFrom(programFolder() + "/plugins", &keys);
    qApp->setProperty(KDevice::pageHostProperty, QVariant());
}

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
        device->unsavedChanges = [this, device] { return configModified && currentDevice == device; };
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
        auto* serialTile = new KSerialRootTile(DevIdNone, ui->scrollAreaWidgetContents);
        serialTile->set_serial(deviceLinks->serial());
        serialTile->set_serial_monitor(deviceLinks->serialMonitor());
        serialTile->set_manager(deviceLinks->manager());
        tile = serialTile;
    } else {
        tile = new KDeviceTile(DevIdNone, ui->scrollAreaWidgetContents);
    }
    tile->set_vis_name(iface->common_name());
    tile->set_description(iface->common_description());
    tile->set_image(iface->common_picture());
    tile->set_address(CfgAddrNone);
    tile->show_specs(false);
    tile->set_button_text(tr("More"));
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

bool core::sameModelName(const QString& model, const QString& reported)
{
    if (model == reported)
        return true;
    return model.size() > 3 && model.mid(3) == reported.mid(3);
}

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
        return LookupNone;
    if (candidates.size() == 1) {
        *tile = candidates.first();
        return sameModelName(candidates.first()->devName, name) ? LookupByName : LookupTaken;
    }
    for (KAbstractDeviceTile* c : candidates) {
        if (sameModelName(c->devName, name)) {
            *tile = c;
            return LookupByName;
        }
    }
    if (!cfg)
        return LookupNone;
    int k = 0;
    for (KDevice* d : devices) {
        if (d->id != id)
            continue;
        if (d->read_config(*cfg, true) == DevOperOk) {
            if (k < candidates.size()) {
                *tile = candidates.at(k);
                return LookupTaken;
            }
            return LookupNoFit;
        }
        ++k;
    }
    return LookupNoFit;
}

int core::lookup_device(EVRTDevId id, QString name, KDevice** device) const
{
    QList<KDevice*> candidates;
    for (KDevice* d : devices)
        if (d->id == id)
            candidates.append(d);
    if (candidates.isEmpty())
        return LookupNone;
    if (candidates.size() == 1) {
        *device = candidates.first();
        return sameModelName(candidates.first()->dev_name(), name) ? LookupByName : LookupTaken;
    }
    for (KDevice* d : candidates) {
        if (sameModelName(d->dev_name(), name)) {
            *device = d;
            return LookupByName;
        }
    }
    return LookupNoFit;
}
