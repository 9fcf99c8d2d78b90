#pragma once

#include "ksensorinterface.h"

// The sensor interface served from a static table of records.
class KSensorLib : public KSensorInterface
{
public:
    KSensorLib(int32_t count = 0, const ksensor_data* const* table = nullptr);
    ~KSensorLib() override;

    QList<ESensorId> sensors() override;
    KSensor* get_sensor(ESensorId id) override;

protected:
    int32_t sensorsQnty;
    const ksensor_data* const* sensorsTable;
};
