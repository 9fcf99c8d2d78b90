// The device operations of a VRT-640 carrier over the serial bus: the whole
// 26-byte image is read and written in one request each.
#include "kvrt640device.h"

#include "kbitwidget.h"
#include "kconfigtreeitem.h"
#include "kproto.h"
#include "ktransfers.h"
#include "kvrt640_form.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <memory>

QByteArray* KVRT640::readDataBufFromDevice(KProto* proto, bool compare)
{
    auto image = std::make_unique<QByteArray>();
    // Exactly the image or nothing: a short or overlong answer is a failed
    // read, never an image with made-up bytes.
    if (!readDataFromDevice(proto, *image) || image->size() != vrt640ImageSize)
        return nullptr;
    if (compare)
        masksToPage(*image, true);
    return image.release();
}

EDevOperResult KVRT640::read_cfg_from_device(KProto* proto)
{
    std::unique_ptr<QByteArray> image(readDataBufFromDevice(proto, false));
    if (!image)
        return DevOperReadFailed;
    pretend_work();
    {
        KTransferScope bound(eeprom_to_widget, image.get(), this);
        root->traverse_children(eeprom_to_widget);
    }
    // After the modules: a module change resets its place's checks.
    masksToPage(*image, false);
    image.reset();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    groupsFromSlots();
    cfgChanged(-1);
    paint_slots();
    return DevOperOk;
}

EDevOperResult KVRT640::write_cfg_to_device(KProto* proto)
{
    const QByteArray image = imageFromPage();
    pretend_work();
    if (!proto || !proto->write_cfg_data(min_address, image.mid(min_address)))
        return DevOperWriteFailed;
    return DevOperOk;
}

void KVRT640::showCompareChecks()
{
    for (slot_t& s : slot) {
        const int item = s.combo->findText(s.cmp->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item <= 0)
            continue;
        const int channels = moduleChannelsForItem(item);
        s.cmpChecks->set_visible(0, channels >= 1);
        s.cmpChecks->set_visible(1, channels >= 2);
    }
}

EDevOperResult KVRT640::compare_to_file(QFile& file)
{
    const std::unique_ptr<KConfigTreeItem> tree(compareToFileBegin(file));
    if (!tree)
        return DevOperIncompatibleConfig;
    {
        KTransferScope bound(config_cmp_widget, tree.get(), this);
        root->traverse_children(config_cmp_widget);
    }
    showCompareChecks();
    root->set_compare_mode(true);
    root->update(1);
    return DevOperOk;
}

EDevOperResult KVRT640::compare_to_device(KProto* proto)
{
    std::unique_ptr<QByteArray> image(readDataBufFromDevice(proto, true));
    if (!image)
        return DevOperReadFailed;
    pretend_work();
    prepareUiForCmp(KDevice::title);
    {
        KTransferScope bound(eeprom_cmp_widget, image.get(), this);
        root->traverse_children(eeprom_cmp_widget);
    }
    // The carrier's modules decide which compared checks show, as a file's do.
    showCompareChecks();
    root->set_compare_mode(true);
    root->update(1);
    return DevOperOk;
}

void KVRT640::prepareUiForCmp(QString source)
{
    ui->leftSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    ui->rightSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
#ifdef TESSALINE_DIAGRAMS
    ui->squirrel->hide();
#endif
    ui->cmp_dest->setText(source);
    ui->cmp_dest->show();
    ui->config_lay->setColumnMinimumWidth(3, 5);
    ui->config_lay->setColumnMinimumWidth(4, 20);
    ui->config_lay->setColumnMinimumWidth(5, 10);
    prepareCmpData(source);
    doResize(true);
    // Every place shows its own compare column.
    ui->conf_type_combo->setCurrentIndex(1);
    ui->conf_type2_combo->setCurrentIndex(1);
}

void KVRT640::leave(bool fromCompare)
{
    if (!fromCompare)
        return;
#ifdef TESSALINE_DIAGRAMS
    ui->squirrel->show();
#endif
    ui->cmp_dest->hide();
    for (int column = 3; column <= 5; ++column)
        ui->config_lay->setColumnMinimumWidth(column, 0);
    leaveCompare();
    doResize(false);
    ui->leftSpacer->changeSize(5, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    ui->rightSpacer->changeSize(10, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    ui->mainLayout->invalidate();
    root->set_compare_mode(false);
    root->update(1);
}

// The series has no firmware upgrade: nothing is sent.
EDevOperResult KVRT640::update_fw(KProto*, QByteArray*)
{
    return DevOperWriteFailed;
}
