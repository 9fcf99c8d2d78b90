/*
 * Builds the library root over its ten-entry description table and names the object.
 */
#include "stockprobes.h"

stock_probes::stock_probes()
    : QObject(nullptr)
    , KSensorLib(sDescrQnty, sDescr)
{
    setObjectName(QStringLiteral("Stock probes"));
}
