#pragma once

#include "kdevtypes.h"

class KVRT271Device;
class KVRTx7xProxy;
class QString;

// The model policy of a device id; an id it does not know gets the policy
// of the one-channel universal model.
KVRTx7xProxy* createVrt271Policy(EVRTDevId id);

// A new device model of row `row` of the model table, with its policy; null
// for a row outside the table. The device keeps the pointer to its model
// name, which must outlive it. The caller owns the device.
KVRT271Device* createVrt271Device(int row, const QString* modelName);
