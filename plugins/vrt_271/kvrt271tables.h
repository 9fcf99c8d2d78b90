#pragma once

#include "kdevdescr.h"
#include "kx7xtables.h"

// The VRT-271 series' tables: the model table in tile order, the device
// description (devDescr points at it from load time on) and the
// characteristics the series accepts. The parameter table is `params`.
constexpr int attr271Qnty = 4;
extern const devattr_t attr271[attr271Qnty];

// Writable: the "-uV" switch lowers the smallest "U lin" span for the rest of
// the run when the first device model is built.
constexpr int dev271SensorDescrQnty = 20;
extern KSensorDescr dev271SensorDescr[dev271SensorDescrQnty];

extern const KDevDescr devDescrData;
