#pragma once

#include "kdevtypes.h"

#include <QString>
#include <QStringList>

namespace zkvNameId {

struct zkv_attr_t
{
    EVRTDevId id;
    const char* name; // the model's ordering code
};

// Rows 0..4 the ZKV-3xx models, rows 5..8 the ZKV-460 models.
extern const zkv_attr_t attr[];
extern const int attrCount;

} // namespace zkvNameId

// The ordering code of a device id; false (name untouched) when not a ZKV id.
bool getZKVNameById(EVRTDevId id, QString& name);
// The id of the first row with exactly this ordering code; 0 when none.
EVRTDevId getZKVIdByName(const QString& name);
// The ordering codes of the ZKV-3xx models, or of the ZKV-460 models.
void fillZKVNamesList(QStringList& list, bool zkv460);
