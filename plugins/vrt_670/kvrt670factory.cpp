#include "kvrt670factory.h"

#include "kcommon.h"
#include "kvrt670device.h"
#include "kvrt670tables.h"
#include "kvrt670proxy.h"

KVRTx7xProxy* createVrt670Policy(EVRTDevId id)
{
    // Every model takes all sensor kinds, and the family's warning about a
    // channel whose input the other channel's splitting takes over is never
    // shown.
    switch (int(id)) {
    case 80:
    case 81:
        return new KVRT670_22x(false, true);
    case 82:
    case 83:
        return new KVRT670_20x(false, true);
    case 84:
    case 85:
        return new KVRT670_12x(false, true);
    case 86:
    case 87:
        return new KVRT670_11x(false, true);
    default:
        return new KVRT670_10x(false, true);
    }
}

KVRT670Device* createVrt670Device(int row, const QString* modelName)
{
    if (row < 0 || row >= attr670Qnty)
        return nullptr;
    const devattr_t& attr = attr670[row];
    const QString shown = getCT(ctFamily) + QString::fromUtf8(attr.suffix);
    return new KVRT670Device(attr.id, attr670Qnty, attr670, row, createVrt670Policy(attr.id), modelName, &shown,
                             attr.isolated != 0);
}
