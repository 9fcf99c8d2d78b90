/*
 * Turns a node into its parameter index, or into -1 when the index is out of range.
 */
#include "kfunctor.h"

#include "kparamdescr.h"
#include "kwidgettreeitem.h"

int KFunctor::action(KWidgetTreeItem* node) const
{
    if (!node || node->param < 0 || node->param >= paramsQnty)
        return -1;
    // Rows without an address pass only when with_unaddressed is set.
    if (!with_unaddressed && params[node->param].address == noAddress)
        return -1;
    return node->param;
}
