#include "ktransfers.h"

#include "ktransfers_p.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

wtc_t widget_to_config;
ctw_t config_to_widget;
ccw_t config_cmp_widget;
wte_t widget_to_eeprom;
etw_t eeprom_to_widget;
ecw_t eeprom_cmp_widget;

namespace ktransfers {

KConfigTreeItem* findKey(const KConfigTreeItem* root, const KParamDescr& row, bool* sectionFound)
{
    KConfigTreeItem* section = root->find_name(row.fullSectionName(true));
    if (!section)
        section = root->find_name(row.fullSectionName(false));
    *sectionFound = section != nullptr;
    return section ? section->find_name(row.name) : nullptr;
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
    bool sectionFound = false;
    const KConfigTreeItem* key = ktransfers::findKey(root, row, &sectionFound);
    if (!sectionFound)
        return -1;
    if (!key) {
        // A setting the file lacks gets its default.
        if (node->editor)
            implant_value(node->editor, row.defaultValue(), false);
        return -1;
    }
    bool ok = false;
    const float number = key->value.toFloat(&ok);
    if (!ok)
        return -1;
    float value = row.fromRaw(number);
    if (device && !device->correctImplantingValue(node->editor, index, value, false))
        return -1;
    if (node->editor && !implant_value(node->editor, value, false))
        return -1;
    return index;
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
    if (device && !device->correctImplantingValue(node->editor, index, value, false))
        return -1;
    if (node->editor && !implant_value(node->editor, value, false))
        return -1;
    return index;
}
