#pragma once

#include "kconfigtreeitem.h"
#include "kparamdescr.h"

#include <QByteArray>

namespace ktransfers {

// What a source holds for a row, as the compare column names a value its
// editor cannot show: the stored number (a u24 row's code).
QString storedText(const KParamDescr& row, float raw);

// The row's bytes of the image; false when the image does not reach them.
bool imageSlice(const QByteArray* image, const KParamDescr& row, QByteArray* slice);

} // namespace ktransfers
