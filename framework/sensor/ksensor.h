#pragma once

#include "kdevdescr.h"
#include "ksensordata.h"

#include <QString>

// One sensor characteristic: physical value (degC, or the linear input value)
// to electrical value (Ohm or mV), with the sensor's base resistance and the
// current device description's row for it.
class KSensor
{
public:
    KSensor();

    // Copies the record and binds it to the current device description.
    void load_data(const ksensor_data& record);
    // Binds the row of the current device description; false when there is
    // no description or it does not know the characteristic.
    bool init();
    void copy(const KSensor* other);

    QString typeName() const;
    float elAtPhys(float x) const;
    float physAtEl(float e) const;

    float r0;                  // base resistance; 1 or less: the table's own
    QString name;
    const KSensorDescr* descr; // null when unbound
    ksensor_data data;

private:
    float nominalR0() const;
    float baseR0() const;
};
