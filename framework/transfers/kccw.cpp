#include "ktransfers.h"

#include "ktransfers_p.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

int ccw_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    const KConfigTreeItem* root = context();
    if (index < 0 || !root || !node->editor || !node->cmp)
        return -1;
    const KParamDescr& row = params[index];
    bool sectionFound = false;
    const KConfigTreeItem* key = ktransfers::findKey(root, row, &sectionFound);
    if (!key)
        return -1; // the compare widget keeps what it showed
    bool ok = false;
    float number = key->value.toFloat(&ok);
    if (!ok)
        number = 0;
    float value = row.fromRaw(number);
    if (device)
        device->correctImplantingValue(node->editor, index, value, true);
    return implant_cmp_value(node->editor, node->cmp, value) ? index : -1;
}
