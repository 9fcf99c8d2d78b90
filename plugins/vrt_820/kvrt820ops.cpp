// The device operations of the VRT-820: the 28-byte span from address 10
// read and written in one request each (the ZKV link carries it one byte a
// report), comparisons with the device and with files, and the firmware.
// Also the plug-in's own compare actions: the compare column shows a
// commutation or coding as the text of the full list, also one the page's
// combo does not offer at the moment.
#include "kvrt820device.h"

#include "kconfigtreeitem.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kvaluehooks.h"
#include "kvrt820_form.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <memory>

namespace {

// The firmware goes in 60-byte pieces, each led by its offset and length;
// pieces that are all 0xFF are not sent.
constexpr uint16_t FirmwareBlock = 60;
constexpr uint32_t FirmwareFlags = 3;

// A compared value into an item's compare widget: commutations and codings
// by the full lists, every other row as the framework shows it.
void implant_cv_to_widgets(float value, KValueHooks* device, int row, KWidgetTreeItem* item, QLabel* label)
{
    switch (row) {
    case vrt820RowTxComm:
    case vrt820RowRxComm:
        if (label && value >= 0 && value < float(KVRT820::optical_commutations.size()))
            label->setText(KVRT820::optical_commutations.at(int(value)));
        break;
    case vrt820RowTxCoding:
    case vrt820RowRxCoding:
        value -= 1;
        if (label && value >= 0 && value < float(KVRT820::optical_modes.size()))
            label->setText(KVRT820::optical_modes.at(int(value)));
        break;
    default:
        // The directions are refused for the editor, not for the compare
        // column: the value passes unchanged.
        if (device)
            device->correctImplantingValue(item->editor, row, value, true);
        implant_cmp_value(item->editor, item->cmp, value);
        break;
    }
}

} // namespace

int ccw_t::action(KWidgetTreeItem* item) const
{
    const KConfigTreeItem* tree = context();
    if (!item->cmp || !item->editor || !tree)
        return -1;
    const int row = KFunctor::action(item);
    if (row < 0) {
        implant_cmp_value(item->editor, item->cmp, float(item->selected_variant));
        return -1;
    }
    const KParamDescr& descr = params[row];
    const KConfigTreeItem* section = tree->find_name(descr.fullSectionName(true));
    if (!section)
        section = tree->find_name(descr.fullSectionName(false));
    const KConfigTreeItem* key = section ? section->find_name(descr.name) : nullptr;
    if (!key)
        return -1;
    implant_cv_to_widgets(key->value.toFloat(), device, row, item, qobject_cast<QLabel*>(item->cmp));
    return row;
}

int ecw_t::action(KWidgetTreeItem* item) const
{
    const QByteArray* image = context();
    const int row = KFunctor::action(item);
    if (row < 0 || !image || !item->editor || !item->cmp)
        return -1;
    const KParamDescr& descr = params[row];
    float value = 0;
    if (!descr.value_from_ee(image->mid(descr.address, descr.width()), &value))
        return -1;
    implant_cv_to_widgets(value, device, row, item, qobject_cast<QLabel*>(item->cmp));
    return row;
}

void KVRT820::rerun_rules()
{
    // Values arrive one by one, each through the handlers; a value the
    // framework puts in by itself (a key a file lacks gets its default) does
    // not. What follows from the two commutations is set once more from
    // them; the values themselves stay as loaded, an entry the page cannot
    // show marked as the transfer left it.
    const int tx = commPosition(ui->optical_tx_comm_combo);
    const int rx = commPosition(ui->optical_rx_comm_combo);
    if (tx < 0 || rx < 0)
        return;
    port1Combo->setCurrentIndex(port_directions[tx][rx][0]);
    port2Combo->setCurrentIndex(port_directions[tx][rx][1]);
    display_connections(tx, rx);
    tweak_safe_widgets(rx);
}

EDevOperResult KVRT820::read_cfg_from_device(KProto* link)
{
    QByteArray image;
    if (!link || !readDataFromDevice(link, image))
        return DevOperReadFailed;
    imageToPage(image, true);
    rerun_rules();
    return DevOperOk;
}

EDevOperResult KVRT820::write_cfg_to_device(KProto* link)
{
    const QByteArray image = imageFromPage();
    if (!link || !link->write_cfg_data(min_address, image.mid(min_address, cfg_size)))
        return DevOperWriteFailed;
    return DevOperOk;
}

EDevOperResult KVRT820::compare_to_file(QFile& file)
{
    const std::unique_ptr<KConfigTreeItem> tree(compareToFileBegin(file));
    if (!tree)
        return DevOperIncompatibleConfig;
    {
        KTransferScope bound(config_cmp_widget, tree.get(), this);
        root->traverse_children(config_cmp_widget);
        uartRoot->traverse_children(config_cmp_widget);
        safeRoot->traverse_children(config_cmp_widget);
    }
    set_widget_trees_compare(true);
    return DevOperOk;
}

EDevOperResult KVRT820::compare_to_device(KProto* link)
{
    QByteArray image;
    if (!link || !readDataFromDevice(link, image))
        return DevOperReadFailed;
    prepareUiForCmp(KDevice::title);
    {
        KTransferScope bound(eeprom_cmp_widget, &image, this);
        root->traverse_children(eeprom_cmp_widget);
        uartRoot->traverse_children(eeprom_cmp_widget);
        safeRoot->traverse_children(eeprom_cmp_widget);
    }
    set_widget_trees_compare(true);
    return DevOperOk;
}

void KVRT820::prepareUiForCmp(QString source)
{
#ifdef TESSALINE_DIAGRAMS
    ui->squirrel->hide();
#endif
    ui->cmp_dest->setText(source);
    ui->cmp_dest->show();
    ui->config_lay->setColumnMinimumWidth(3, 5);
    ui->config_lay->setColumnMinimumWidth(4, 20);
    ui->config_lay->setColumnMinimumWidth(5, 10);
}

void KVRT820::leave(bool confirmed)
{
    if (!confirmed)
        return;
#ifdef TESSALINE_DIAGRAMS
    ui->squirrel->show();
#endif
    ui->cmp_dest->hide();
    for (int column = 3; column <= 5; ++column)
        ui->config_lay->setColumnMinimumWidth(column, 0);
    set_widget_trees_compare(false);
}

EDevOperResult KVRT820::update_fw(KProto* link, QByteArray* image)
{
    return updateFWBody(link, image, FirmwareBlock, FirmwareFlags);
}
