#include "kvrt271factory.h"

#include "kcommon.h"
#include "kvrt271device.h"
#include "kvrt271proxy.h"
#include "kvrt271tables.h"

KVRTx7xProxy* createVrt271Policy(EVRTDevId id)
{
    // Flags: thermoresistance only, suppress the warning about a channel
    // whose input the other channel's splitting takes over (the one-channel
    // models have no other channel).
    switch (int(id)) {
    case 51:
        return new KVRT271_201(false, false);
    case 52:
        return new KVRT271_111(true, true);
    case 53:
        return new KVRT271_211(true, false);
    default:
        return new KVRT271_101(false, true);
    }
}

KVRT271Device* createVrt271Device(int row, const QString* modelName)
{
    if (row < 0 || row >= attr271Qnty)
        return nullptr;
    const devattr_t& attr = attr271[row];
    const QString shown = getCT(ctFamily) + QString::fromUtf8(attr.suffix);
    return new KVRT271Device(attr.id, attr271Qnty, attr271, row, createVrt271Policy(attr.id), modelName, &shown);
}
