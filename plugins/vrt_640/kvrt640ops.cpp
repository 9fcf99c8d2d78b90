// The device operations of a VRT-640 carrier over the serial bus: the whole
// 26-byte image is read and written in one request each, along the
// framework's image path (KCfgDevice) with the carrier's own steps.
#include "kvrt640device.h"

#include "kbitwidget.h"
#include "kconfigtreeitem.h"
#include "kdialogs.h"
#include "kparamdescr.h"
#include "keditortext.h"
#include "kproto.h"
#include "kvrt640_form.h"
#include "kvrt640image.h"
#include "kvrt640tables.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <cmath>
#include <limits>

EDevOperResult KVRT640::readImage(KProto* link, QByteArray& image)
{
    // Exactly the image or nothing: a short or overlong answer is a failed
    // read, never an image with made-up bytes.
    if (!readDataFromDevice(link, image) || image.size() != vrt640ImageSize)
        return DevOperReadFailed;
    return DevOperOk;
}

void KVRT640::beginImageLoad(QByteArray&)
{
    // beginLoad comes before the progress animation, so the comparison is left and earlier marks
    // are gone before any row arrives.
    beginLoad();
    pretend_work();
}

void KVRT640::endImageLoad(const QByteArray& image)
{
    // After the modules: a module change resets its place's checks.
    masksToPage(image, false);
    // Pending events other than user input run before the hidden places and the groups are settled
    // from the widgets.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The hidden places are settled first: groupsFromSlots reads the places, so they must be final
    // before a group is judged alike.
    settleHiddenPlaces(true);
    groupsFromSlots();
    // The page is reported as changed as a whole (-1) only once it is final, and then the picture
    // is drawn from it.
    cfgChanged(-1);
    paint_slots();
}

QStringList KVRT640::hiddenIdsTheCarrierCannotStore() const
{
    QStringList lines;
    for (int p = places(); p < vrt640MaxPlaces; ++p) {
        float id = 0;
        // Only places from places() up to 16 are looked at. For example, an id of 300, -1 or 2.5
        // is listed, while 0 or 255 is skipped.
        if (!unknownModule(p, &id) || (id >= 0 && id <= 255 && id == std::trunc(id)))
            continue;
        lines << tr("Slot M%1, not on this carrier's page: module id %2, which the carrier cannot store "
                    "(reset defaults or open a file that sets it)")
                     .arg(p + 1)
                     .arg(unknownIds[p]->named());
    }
    return lines;
}

QStringList KVRT640::refusedBesideRows() const
{
    // Outside refuseDeviceWrite this gives nothing, so other callers of the marked-rows box never
    // see these lines.
    return judgingWrite ? hiddenIdsTheCarrierCannotStore() : QStringList();
}

bool KVRT640::refuseDeviceWrite() const
{
    // The marked rows' box names these places too.
    const QScopedValueRollback<bool> judging(judgingWrite, true);
    if (KCfgDevice::refuseDeviceWrite())
        return true;
    // Reached only when the base refused nothing, so this box alone names these places.
    const QStringList hidden = hiddenIdsTheCarrierCannotStore();
    if (hidden.isEmpty())
        return false;
    showErrorMsg(tr("The file gave places this carrier does not show what the carrier cannot store:") + '\n'
                     + hidden.join(QLatin1Char('\n')) + '\n' + tr("Nothing was written to the device"),
                 markedRowsTitle());
    return true;
}

EDevOperResult KVRT640::endImageWrite(QByteArray& image)
{
    QVector<uint8_t> checks(places());
    // The page's bits are taken as set (1 means accounted for). vrt640PackMasks inverts them into
    // the mask bytes and keeps the bytes the framework already wrote.
    for (int p = 0; p < places(); ++p)
        checks[p] = uint8_t((slot[p].checks->testBit(0) ? 1 : 0) | (slot[p].checks->testBit(1) ? 2 : 0));
    vrt640PackMasks(checks, &image);
    return DevOperOk;
}

bool KVRT640::sendImage(KProto* link, const QByteArray& image)
{
    pretend_work();
    return KCfgDevice::sendImage(link, image);
}

void KVRT640::showCompareChecks()
{
    for (slot_t& s : slot) {
        // A source's module of no module may have either channel: both show.
        const int item = s.combo->findText(s.cmp->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // An index of -1, where no item carries the label's text, gives 2, so both compared bits
        // show.
        const int channels = item < 0 ? 2 : moduleChannelsForItem(item);
        s.cmpChecks->set_visible(0, channels >= 1);
        s.cmpChecks->set_visible(1, channels >= 2);
    }
}

void KVRT640::showComparedUnknown()
{
    // Only places whose source brought an unknown id are renamed; the others keep the text the
    // framework set.
    for (int p = 0; p < vrt640MaxPlaces; ++p)
        if (comparedUnknownIds[p])
            keditortext::setCompareText(slot[p].cmp, unknownModuleText(*comparedUnknownIds[p]));
}

void KVRT640::syncCompareChecks()
{
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        const slot_t& s = slot[p];
        for (int bit = 0; bit < 2; ++bit) {
            // Example: the page's module and the compared module each have one channel. Bit 1 is
            // hidden on both sides, so it copies the page's bit and cannot mark a difference.
            const bool unseen = !bitShown(s.checks, bit) && !bitShown(s.cmpChecks, bit);
            s.cmpChecks->setBit(bit, unseen ? s.checks->testBit(bit) : (comparedChecks[p] >> bit) & 1);
        }
    }
}

void KVRT640::showComparison()
{
    // The unknown ids are named first, so showCompareChecks finds no item for them and shows both
    // bits.
    showComparedUnknown();
    showCompareChecks();
    for (int p = 0; p < vrt640MaxPlaces; ++p)
        comparedChecks[p] = uint8_t(checkBits(slot[p].cmpChecks));
    syncCompareChecks();
    root->set_compare_mode(true);
    root->update(1);
    // This runs after the tree update that set the marks, so these corrections override them.
    settleCompareMarks();
}

void KVRT640::settleCompareMarks()
{
    for (int p = 0; p < places(); ++p) {
        const slot_t& s = slot[p];
        const KWidgetTreeItem* module = placeItems[p];
        float id = 0;
        // Example: the page and the source both hold id 200, which no item names. The ids are
        // equal, so the module mark is hidden.
        if (module && module->compare_mode && module->shown && unknownModule(p, &id) && s.combo->currentIndex() < 0
            && maskKey(comparedUnknownIds[p]) == maskKey(id))
            s.mark->hide();
        // Equal numbers, or both held by the checks: the bits decide. A
        // carrier holds the two bits only: they decide.
        const std::optional<float> kept =
            keptMasks[p] ? std::optional<float>(keptMasks[p]->value) : std::optional<float>();
        // Example: a file's "7" against a kept 7 gives the same key, so no mark is added here. A
        // kept 7 against an empty key differs. A carrier never adds a mark here, so the tree's
        // marks stand.
        const bool same = !masksCompared || maskKey(kept) == comparedMasks[p];
        const KWidgetTreeItem* channels = channelItems[p];
        if (!same && channels && channels->compare_mode && channels->shown)
            s.chMark->show();
    }
}

const KConfigTreeItem* KVRT640::fileKey(const KConfigTreeItem& file, int row)
{
    // The section is looked up under one full name, then the other; the key is then found inside
    // it by the parameter's own name.
    const KParamDescr& param = params[row];
    const KConfigTreeItem* found = file.find_name(param.fullSectionName(true));
    if (!found)
        found = file.find_name(param.fullSectionName(false));
    return found ? found->find_name(param.name) : nullptr;
}

void KVRT640::beginFileCompare(const KConfigTreeItem& file)
{
    masksCompared = true;
    std::fill(std::begin(comparedUnknownIds), std::end(comparedUnknownIds), std::nullopt);
    for (int p = 0; p < vrt640MaxPlaces; ++p) {
        comparedMasks[p].clear();
        // A place the file lacks gets its defaults, as a key it lacks
        // does: the framework's cells show them.
        if (const KConfigTreeItem* key = fileKey(file, vrt640RowChannels(p))) {
            bool number = false;
            const float mask = key->value.toFloat(&number);
            // Examples: "abc" becomes "\"abc\"", 5 or 1.5 becomes its maskKey, and 2 stays empty
            // because the two checks can hold it.
            if (!number)
                comparedMasks[p] = QLatin1Char('"') + key->value.toString() + QLatin1Char('"');
            else if (!(std::isfinite(mask) && mask >= 0 && mask <= 3 && mask == std::trunc(mask)))
                comparedMasks[p] = maskKey(mask);
        }
    }
}

void KVRT640::beginImageCompare(QByteArray& image)
{
    // The carrier's mask bytes are unpacked into the compare checks before the compare column is
    // prepared.
    masksToPage(image, true);
    pretend_work();
    prepareUiForCmp(KDevice::title);
    std::fill(std::begin(comparedUnknownIds), std::end(comparedUnknownIds), std::nullopt);
    for (QString& mask : comparedMasks)
        mask.clear();
    // A carrier's image holds only the two bits, so settleCompareMarks leaves the channel marks to
    // the tree.
    masksCompared = false;
    // The carrier's modules decide which compared checks show, as a file's
    // do (showComparison).
}

void KVRT640::saveGroups()
{
    for (int g = 0; g < 2; ++g) {
        group_state_t& state = savedGroups[g];
        KBitWidget* checks = groupChecks(g);
        // The groups' combos, the group checks and every place's item and bits, as they stood
        // before the per-place view was forced.
        state.type = (g ? ui->conf_type2_combo : ui->conf_type_combo)->currentIndex();
        state.module = (g ? ui->grp2_barrier_combo : ui->grp_barrier_combo)->currentIndex();
        for (int bit = 0; bit < 2; ++bit) {
            state.bits[bit] = checks->testBit(bit);
            state.shown[bit] = bitShown(checks, bit);
        }
        for (int i = 0; i < 8; ++i) {
            state.items[i] = slot[8 * g + i].combo->currentIndex();
            state.checks[i] = uint8_t(checkBits(slot[8 * g + i].checks));
        }
    }
}

void KVRT640::restoreGroups()
{
    for (int g = 0; g < 2; ++g) {
        const group_state_t& state = savedGroups[g];
        QComboBox* type = g ? ui->conf_type2_combo : ui->conf_type_combo;
        // What the user changed while comparing stays as the user left it.
        bool untouched = type->currentIndex() == 1;
        for (int i = 0; i < 8; ++i)
            untouched = untouched && state.items[i] == slot[8 * g + i].combo->currentIndex()
                        && state.checks[i] == checkBits(slot[8 * g + i].checks);
        // A group that was already per-place before the comparison has nothing to give back.
        if (!untouched || state.type == 1)
            continue;
        {
            // Signals are blocked so the group handlers do not rewrite the places while the type
            // and module are put back.
            const QSignalBlocker quiet(type);
            type->setCurrentIndex(state.type);
        }
        resizeSpacers(g, state.type == 1);
        QComboBox* module = g ? ui->grp2_barrier_combo : ui->grp_barrier_combo;
        {
            const QSignalBlocker quiet(module);
            module->setCurrentIndex(state.module);
        }
        KBitWidget* checks = groupChecks(g);
        for (int bit = 0; bit < 2; ++bit) {
            checks->setBit(bit, state.bits[bit]);
            checks->set_visible(bit, state.shown[bit]);
        }
    }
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
    // Every place shows its own compare column. Only the view changes: no
    // setting does, so nothing is modified and leaving gives the groups back.
    if (!comparing)
        saveGroups();
    comparing = true;
    for (int g = 0; g < 2; ++g) {
        QComboBox* type = g ? ui->conf_type2_combo : ui->conf_type_combo;
        const QSignalBlocker quiet(type);
        // Index 1 shows each place by itself; signals are blocked so no place's module or checks
        // change.
        type->setCurrentIndex(1);
        resizeSpacers(g, true);
    }
}

void KVRT640::leave(bool fromCompare)
{
    // A load may have left the comparison already.
    if (!fromCompare || !comparing)
        return;
#ifdef TESSALINE_DIAGRAMS
    ui->squirrel->show();
#endif
    ui->cmp_dest->hide();
    for (int column = 3; column <= 5; ++column)
        ui->config_lay->setColumnMinimumWidth(column, 0);
    // The layout is undone in the reverse order of prepareUiForCmp, and the groups are restored
    // while comparing is still true.
    leaveCompare();
    doResize(false);
    ui->leftSpacer->changeSize(5, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    ui->rightSpacer->changeSize(10, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    ui->mainLayout->invalidate();
    restoreGroups();
    // Cleared after the restore, so a later leave with no new comparison returns at once.
    comparing = false;
    root->set_compare_mode(false);
    root->update(1);
    paint_slots();
}

EDevOperResult KVRT640::compare_to_file(QFile& file)
{
    const EDevOperResult result = KCfgDevice::compare_to_file(file);
    // On failure the compare view is left and the groups are given back. On success it stays until
    // the user leaves it.
    if (result != DevOperOk)
        leave(true);
    return result;
}

EDevOperResult KVRT640::compare_to_device(KProto* link)
{
    const EDevOperResult result = KCfgDevice::compare_to_device(link);
    if (result != DevOperOk)
        leave(true);
    return result;
}

// The series has no firmware upgrade: nothing is sent.
EDevOperResult KVRT640::update_fw(KProto*, QByteArray*)
{
    return DevOperWriteFailed;
}
