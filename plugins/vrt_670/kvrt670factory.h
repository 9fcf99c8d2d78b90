#pragma once

#include "kdevtypes.h"

class KVRT670Device;
class KVRTx7xProxy;
class QString;

// The variant policy of a device id; an id it does not know gets the
// one-input policy without outputs.
KVRTx7xProxy* createVrt670Policy(EVRTDevId id);

// A new device model of row `row` of the model table, with its policy; null
// for a row outside the table. The device keeps the pointer to its model
// name, which must outlive it. The caller owns the device.
KVRT670Device* createVrt670Device(int row, const QString* modelName);
