/*
 * Lookups in a series description: a linear search of the sensor table by id, and the position of
 * a resistance connection in the page's list.
 */
#include "kdevdescr.h"

const KSensorDescr* KDevDescr::sensorRow(ESensorId id) const
{
    for (uint32_t i = 0; i < sensorDescr.count; ++i)
        if (sensorDescr.rows[i].id == id)
            return &sensorDescr.rows[i];
    return nullptr;
}

int KDevDescr::connPosition(EResistanceConn conn) const
{
    // The count is capped at 3, the size of the array.
    const int n = resistanceConns.count < 3 ? resistanceConns.count : 3;
    for (int p = 0; p < n; ++p)
        if (resistanceConns.conn[p] == conn)
            return p;
    return -1;
}

float KDevDescr::getMinSpan(ESensorId id) const
{
    const KSensorDescr* row = sensorRow(id);
    return row ? row->minSpan : 1.0f;
}
