#pragma once

#include "kconfigtreeitem.h"
#include "kparamdescr.h"

#include <QByteArray>

namespace ktransfers {

// The key item of a row in a configuration tree: its section in the tight
// form "[name]", else "[ name ]"; null when either is missing.
KConfigTreeItem* findKey(const KConfigTreeItem* root, const KParamDescr& row, bool* sectionFound);

// What a source holds for a row, as the compare column names a value its
// editor cannot show: the stored number (a u24 row's code).
QString storedText(const KParamDescr& row, float raw);

// The row's bytes of the image; false when the image does not reach them.
bool imageSlice(const QByteArray* image, const KParamDescr& row, QByteArray* slice);

} // namespace ktransfers
