/*
 * Compares against a device image by decoding a row's bytes and showing the value and the stored
 * text beside the editor.
 */
#include "ktransfers.h"

#include "ktransfers_p.h"
#include "kvaluehooks.h"
#include "kwidgettreeitem.h"

int ecw_t::action(KWidgetTreeItem* node) const
{
    const int index = KFunctor::action(node);
    const QByteArray* image = context();
    if (index < 0 || !image || !node->editor || !node->cmp)
        return -1;
    const KParamDescr& row = params[index];
    QByteArray slice;
    float raw = 0;
    // A row that runs past the image end, or bytes that do not decode, leave the node as it was.
    if (!ktransfers::imageSlice(image, row, &slice) || !row.raw_from_ee(slice, &raw))
        return -1;
    float value = row.fromRaw(raw);
    if (device)
        device->correctImplantingValue(node->editor, index, value, true);
    // The raw number, not the converted value, becomes the stored text.
    return implant_cmp_stored(node->editor, node->cmp, value, ktransfers::storedText(row, raw)) ? index : -1;
}
