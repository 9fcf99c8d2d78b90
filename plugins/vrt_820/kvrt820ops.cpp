// The device operations of the VRT-820: the 28-byte span from address 10
// read and written in one request each (the ZKV link carries it one byte a
// report) along the framework's image path, comparisons with the device and
// with files, and the firmware.
// Also the plug-in's own compare actions: the compare column shows a
// commutation or coding as the text of the full list, also one the page's
// combo does not offer at the moment, and a code outside its list as such.
#include "kvrt820device.h"

#include "kconfigtreeitem.h"
#include "kparamdescr.h"
#include "kproto.h"
#include "ktransfers.h"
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

} // namespace

// The compare column shows what the file or the image holds as the page
// would show it after opening or reading it: a key the file lacks as the
// value opening it gives, a code outside its row's list as "unknown (N)".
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
    const auto* page = dynamic_cast<const KVRT820*>(device);
    if (!page)
        return -1;
    page->showCompared(item, row, page->storedFromFile(tree)[row]);
    return row;
}

int ecw_t::action(KWidgetTreeItem* item) const
{
    const QByteArray* image = context();
    const int row = KFunctor::action(item);
    const auto* page = dynamic_cast<const KVRT820*>(device);
    if (row < 0 || !image || !item->editor || !item->cmp || !page)
        return -1;
    page->showCompared(item, row, page->storedFromImage(*image)[row]);
    return row;
}

void KVRT820::fillPageFromImage(const QByteArray& image)
{
    imageToPage(image, true);
}

void KVRT820::endImageLoad(const QByteArray&)
{
    // loadStored has shown the trees.
}

void KVRT820::showComparison()
{
    set_widget_trees_compare(true);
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
