#include "ktransfers.h"

#include "ktransfers_p.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

#include <cmath>

int ccw_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    const KConfigTreeItem* root = context();
    if (index < 0 || !root || !node->editor || !node->cmp)
        return -1;
    const KParamDescr& row = params[index];
    const KConfigTreeItem* key = ktransfers::findKey(root, row);
    if (!key) {
        // What opening the file would put on the page, never what the
        // widget showed before.
        ktransfers::showMissingKey(node, index);
        return index;
    }
    bool ok = false;
    const float number = key->value.toFloat(&ok);
    if (!ok) {
        // Loading leaves the editor as it is, marked: the file holds no
        // value the page can take.
        implant_cmp_stored(node->editor, node->cmp, NAN, key->value.toString());
        return index;
    }
    float value = row.fromRaw(number);
    if (device)
        device->correctImplantingValue(node->editor, index, value, true);
    return implant_cmp_stored(node->editor, node->cmp, value, ktransfers::storedText(row, number)) ? index : -1;
}
