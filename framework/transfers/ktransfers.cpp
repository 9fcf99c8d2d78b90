#include "ktransfers.h"

#include "keditortext.h"
#include "kfixablecombobox.h"
#include "ktransfers_p.h"
#include "kunheld.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QWidget>
#include <exception>
#include <limits>

namespace {

// Comparisons under way (live compare transfers).
int compares = 0;

} // namespace

namespace ktransfers {

bool comparing()
{
    return compares > 0;
}

void showMissingKey(KWidgetTreeItem* node, int row)
{
    if (!node || !node->editor || !node->cmp || row < 0 || row >= paramsQnty)
        return;
    implant_cmp_stored(node->editor, node->cmp, params[row].defaultValue(), storedText(params[row], params[row].def));
}

KConfigTreeItem* findKey(const KConfigTreeItem* root, const KParamDescr& row)
{
    KConfigTreeItem* section = root->find_name(row.fullSectionName(true));
    if (!section)
        section = root->find_name(row.fullSectionName(false));
    return section ? section->find_name(row.name) : nullptr;
}

QString storedText(const KParamDescr& row, float raw)
{
    if (row.type == ptU24)
        return QString::number(u24_float_to_code(raw));
    return keditortext::numberText(double(raw));
}

bool imageSlice(const QByteArray* image, const KParamDescr& row, QByteArray* slice)
{
    if (!image || int(row.address) + row.width() > image->size())
        return false;
    *slice = image->mid(row.address, row.width());
    return true;
}

} // namespace ktransfers

int wtc_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    KConfigTreeItem* root = context();
    if (index < 0 || !root)
        return -1;
    const KParamDescr& row = params[index];
    float value = 0;
    bool ok = extract_value(node->editor, &value);
    if (device)
        ok = device->correctExtractingValue(node->editor, index, value);
    if (row.name.isEmpty() || !ok)
        return -1;
    // Files hold the raw number, as the image would.
    auto* item = new KConfigTreeItem(row.name, row.toRaw(value));
    const QString sectionName = row.fullSectionName(true);
    KConfigTreeItem* section = root->find_name(sectionName);
    if (!section) {
        section = new KConfigTreeItem(sectionName, 0);
        root->children.append(section);
    }
    section->children.append(item);
    return index;
}

int ctw_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    const KConfigTreeItem* root = context();
    if (index < 0 || !root)
        return -1;
    const KParamDescr& row = params[index];
    const KConfigTreeItem* key = ktransfers::findKey(root, row);
    if (!key) {
        // A setting the file lacks gets its default, also when the file
        // lacks its whole section: what the page held before never stays
        // behind as if the file had given it.
        if (node->editor)
            implant_value(node->editor, row.defaultValue(), false);
        return -1;
    }
    bool ok = false;
    const float number = key->value.toFloat(&ok);
    if (!ok) {
        // Marked, whatever the page showed before: a list shows no entry,
        // any other editor holds the row's default beneath the mark, never
        // an earlier page's value.
        if (node->editor) {
            if (qobject_cast<QComboBox*>(node->editor) || qobject_cast<KFixableComboBox*>(node->editor))
                implant_value(node->editor, std::numeric_limits<float>::quiet_NaN(), false);
            else
                implant_value(node->editor, row.defaultValue(), false);
            loaded.giveNothing(node, index, key->value.toString());
        } else if (device) {
            // A row without an editor is judged by the device, which marks
            // the editor it follows with the file's own text.
            device->correctImplantingText(index, key->value.toString());
        }
        return -1;
    }
    float value = row.fromRaw(number);
    // A row the device refuses is in its charge, marks included.
    if (device && !device->correctImplantingValue(node->editor, index, value, false))
        return -1;
    if (!node->editor)
        return index;
    const bool implanted = implant_value(node->editor, value, false);
    loaded.giveNumber(node, index, value, number);
    return implanted ? index : -1;
}

ctw_t::ctw_t(const KConfigTreeItem* fileRoot, KValueHooks* device) : KTransfer(true, fileRoot, device)
{
    loaded.begin();
}

ctw_t::~ctw_t()
{
    loaded.end(device);
}

int wte_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    QByteArray* image = context();
    if (index < 0 || !image)
        return -1;
    const KParamDescr& row = params[index];
    float value = 0;
    bool ok = extract_value(node->editor, &value);
    if (device)
        ok = device->correctExtractingValue(node->editor, index, value);
    if (!ok)
        return -1;
    QByteArray slice;
    if (!ktransfers::imageSlice(image, row, &slice))
        return -1;
    // A value the row cannot hold leaves the image bytes as they were.
    if (row.value_to_ee(value, &slice) && slice.size() == row.width())
        image->replace(row.address, row.width(), slice);
    return index;
}

int etw_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    const QByteArray* image = context();
    if (index < 0 || !image)
        return -1;
    const KParamDescr& row = params[index];
    QByteArray slice;
    float value = 0;
    if (!ktransfers::imageSlice(image, row, &slice) || !row.value_from_ee(slice, &value))
        return -1;
    // A row the device refuses is in its charge, marks included.
    if (device && !device->correctImplantingValue(node->editor, index, value, false))
        return -1;
    if (!node->editor)
        return index;
    const bool implanted = implant_value(node->editor, value, false);
    loaded.giveStored(node, index, value, slice);
    return implanted ? index : -1;
}

etw_t::etw_t(const QByteArray* image, KValueHooks* device) : KTransfer(false, image, device)
{
    loaded.begin();
}

etw_t::~etw_t()
{
    loaded.end(device);
}

void KLoadRecord::begin()
{
    given.clear();
    kunheld::beginLoad();
}

void KLoadRecord::giveStored(KWidgetTreeItem* node, int row, float value, const QByteArray& stored)
{
    given.append({node, row, value, stored, 0, false, QString()});
}

void KLoadRecord::giveNumber(KWidgetTreeItem* node, int row, float value, float number)
{
    given.append({node, row, value, QByteArray(), double(number), false, QString()});
}

void KLoadRecord::giveNothing(KWidgetTreeItem* node, int row, const QString& text)
{
    given.append({node, row, 0, QByteArray(), 0, true, text.trimmed()});
}

QString KLoadRecord::givenText(const Given& g)
{
    // A blank value is what the file holds too: "" names it.
    if (g.none)
        return QCoreApplication::translate("kunheld", "\"%1\"").arg(g.text);
    const KParamDescr& row = params[g.row];
    // What the source stores, as the compare column names it: a file's
    // number, an image's raw value; of a flag byte the row would not
    // write back, the byte.
    QString stored;
    float raw = 0;
    if (g.stored.isNull())
        stored = ktransfers::storedText(row, float(g.number));
    else if (!rowGivesBack(row, g.stored))
        stored = keditortext::numberText(double(uint8_t(g.stored.at(0))));
    else if (row.raw_from_ee(g.stored, &raw))
        stored = ktransfers::storedText(row, raw);
    // An entry of a list the bytes do not give back is not what they hold.
    const bool entry = g.stored.isNull() || rowGivesBack(row, g.stored);
    return given_stored_text(g.node->editor, entry ? g.value : std::numeric_limits<float>::quiet_NaN(), stored);
}

bool KLoadRecord::rowGivesBack(const KParamDescr& row, const QByteArray& stored)
{
    // Only a flag reads many bytes as one value; every other kind decodes
    // its bits without loss.
    if (row.type != ptBool)
        return true;
    float value = 0;
    if (!row.value_from_ee(stored, &value))
        return false;
    QByteArray written(row.width(), char(0xFF));
    if (!row.value_to_ee(value, &written) || written.size() != stored.size())
        return false;
    const uint8_t bits = row.mask ? row.mask : 0xFF;
    for (int i = 0; i < written.size(); ++i)
        if ((uint8_t(written.at(i)) ^ uint8_t(stored.at(i))) & bits)
            return false;
    return true;
}

bool KLoadRecord::holds(const Given& g, KValueHooks* device) const
{
    QWidget* editor = g.node->editor;
    if (g.none)
        return false;
    const KParamDescr& row = params[g.row];
    // Bytes the row itself would not write for the value they decode to (a
    // flag byte other than 0 or 1) are lost by any write, whatever the
    // editor shows.
    if (!g.stored.isNull() && !rowGivesBack(row, g.stored))
        return false;
    if (editor_holds(editor, g.value))
        return true;
    // The editor shows something else. That loses nothing when a write or a
    // save still gives back what the source holds: some series store for a
    // row what their hook makes of other editors.
    float shown = 0;
    extract_value(editor, &shown);
    float out = shown;
    if (device && !device->correctExtractingValue(editor, g.row, out))
        return true; // the row is left out: nothing of it goes back changed
    // A combo box on no item holds nothing, whatever the row would store.
    if (!kunheld::holdsValue(editor) && out == shown)
        return false;
    if (g.stored.isNull()) {
        // A save writes the number with six significant digits: the file's
        // number is held when that text reads back as the very number the
        // file held, not merely as its first six digits (12.34565 is no
        // 12.3456), as the compare column and a device's bytes judge it.
        bool ok = false;
        const float saved = QString::number(double(row.toRaw(out)), 'g', 6).toFloat(&ok);
        return ok && saved == float(g.number);
    }
    // As a write encodes it: into erased bytes, a masked row's own bits.
    QByteArray written(row.width(), char(0xFF));
    if (!row.value_to_ee(out, &written) || written.size() != g.stored.size())
        return false;
    const uint8_t bits = row.mask ? row.mask : 0xFF;
    for (int i = 0; i < written.size(); ++i)
        if ((uint8_t(written.at(i)) ^ uint8_t(g.stored.at(i))) & bits)
            return false;
    return true;
}

void KLoadRecord::end(KValueHooks* device)
{
    // A hook that throws out of the walk leaves the judging undone.
    if (std::uncaught_exceptions() == 0) {
        // An editor of several rows (one box for two channels' rows) holds
        // only when it holds what each of its rows was given.
        QHash<QWidget*, bool> held;
        // What the source gave an editor that does not hold it: its first
        // row that does not.
        QHash<QWidget*, QString> texts;
        for (int i = 0; i < given.size(); ++i) {
            float shown = 0;
            QWidget* editor = given.at(i).node->editor;
            if (!extract_value(editor, &shown))
                continue; // no editor the transfers fill
            const bool wasHeld = held.value(editor, true);
            const bool ok = wasHeld && holds(given.at(i), device);
            if (wasHeld && !ok)
                texts.insert(editor, givenText(given.at(i)));
            held.insert(editor, ok);
        }
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (!it.value())
                kunheld::mark(it.key(), texts.value(it.key()));
            else
                kunheld::clear(it.key());
        }
    }
    given.clear();
    kunheld::endLoad();
}

ccw_t::ccw_t(const KConfigTreeItem* fileRoot, KValueHooks* device) : KTransfer(true, fileRoot, device)
{
    ++compares;
}

ccw_t::~ccw_t()
{
    --compares;
}

ecw_t::ecw_t(const QByteArray* image, KValueHooks* device) : KTransfer(false, image, device)
{
    ++compares;
}

ecw_t::~ecw_t()
{
    --compares;
}
