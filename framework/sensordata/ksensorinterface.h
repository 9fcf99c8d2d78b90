#pragma once

#include "ksensordata.h"

#include <QList>
#include <QtPlugin>

class KSensor;

#define KSensorInterface_iid "vrt.tessaline.sensor_interface/1.0"

// What a sensor library's root object offers. The caller owns every sensor
// it gets.
class KSensorInterface
{
public:
    virtual ~KSensorInterface();
    // Ids of the library's characteristics, in table order.
    virtual QList<ESensorId> sensors() = 0;
    // A new sensor for id, or null when the library has no such record.
    virtual KSensor* get_sensor(ESensorId id) = 0;
};

Q_DECLARE_INTERFACE(KSensorInterface, KSensorInterface_iid)
