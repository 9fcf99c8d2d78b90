// The description's queries that depend on the series' ADC tables.
#include "kx7xtables.h"

#include <algorithm>

float KDevDescr::getLimit(ESensorId id, bool high, EResistanceConn conn) const
{
    const KSensorDescr* row = sensorRow(id);
    if (!row)
        return 0;
    float limit = high ? row->tHigh : row->tLow;
    // For sidRLin with a known connection, the high limit is capped at range 0's top and the low
    // limit is raised to range 3's top.
    if (id == sidRLin && conn != rcNone) {
        const int p = connPosition(conn);
        if (p >= 0)
            limit = high ? std::min(limit, float(r_levels[p][0])) : std::max(limit, float(r_levels[p][3]));
    }
    return limit;
}

int KDevDescr::getRLevel(EResistanceConn conn, uint8_t range) const
{
    // Only ranges 0 to 3 exist; an unknown connection also gives -1.
    if (range > 3)
        return -1;
    const int p = connPosition(conn);
    return p < 0 ? -1 : int(r_levels[p][range]);
}
