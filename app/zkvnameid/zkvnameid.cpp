/*
 * Maps ZKV device ids to ordering codes through one fixed table, searched linearly in both
 * directions, and lists the codes of one model family by a row range. The ranges depend on the
 * table's order: all ZKV-3xx rows first, then the ZKV-460 rows.
 */
#include "zkvnameid.h"

namespace zkvNameId {

const zkv_attr_t attr[] = {
    {EVRTDevId(9), "ZKV-314-100-420-222-211"},
    {EVRTDevId(10), "ZKV-314-110-420-222-211"},
    {EVRTDevId(11), "ZKV-314-100-420-111-111"},
    {EVRTDevId(12), "ZKV-314-110-420-111-111"},
    {EVRTDevId(17), "ZKV-325"},
    {EVRTDevId(34), "ZKV-460-100-000-100"},
    {EVRTDevId(35), "ZKV-460-100-000-110"},
    {EVRTDevId(36), "ZKV-460-110-000-110"},
    {EVRTDevId(37), "ZKV-460-110-000-100"},
};
const int attrCount = sizeof(attr) / sizeof(attr[0]);

namespace {
// Index of the first ZKV-460 row; rows added to the table must keep that split in step.
const int first460 = 5;
}

} // namespace zkvNameId

using namespace zkvNameId;

bool getZKVNameById(EVRTDevId id, QString& name)
{
    for (int i = 0; i < attrCount; ++i) {
        if (attr[i].id == id) {
            name = QString::fromLatin1(attr[i].name);
            return true;
        }
    }
    return false;
}

EVRTDevId getZKVIdByName(const QString& name)
{
    for (int i = 0; i < attrCount; ++i)
        if (name == QLatin1String(attr[i].name))
            return attr[i].id;
    // The name must match a row exactly, case included.
    return EVRTDevId(0);
}

void fillZKVNamesList(QStringList& list, bool zkv460)
{
    list.clear();
    const int from = zkv460 ? first460 : 0;
    const int to = zkv460 ? attrCount : first460;
    for (int i = from; i < to; ++i)
        list.append(QString::fromLatin1(attr[i].name));
}
