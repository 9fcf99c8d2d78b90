#pragma once

#include "kdevdescr.h"
#include "kx7xtables.h"

// The VRT-670 series' constant tables: the model table in tile order, the
// device description (devDescr points at it from load time on) and the
// characteristics the series accepts. The parameter table is `params`.
constexpr int attr670Qnty = 10;
extern const devattr_t attr670[attr670Qnty];

constexpr int dev670SensorDescrQnty = 20;
extern const KSensorDescr dev670SensorDescr[dev670SensorDescrQnty];

extern const KDevDescr devDescrData;
