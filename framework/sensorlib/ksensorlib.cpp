#include "ksensorlib.h"

#include "ksensor.h"

KSensorLib::KSensorLib(int32_t count, const ksensor_data* const* table)
    : sensorsQnty(count)
    , sensorsTable(table)
{
}

KSensorLib::~KSensorLib() = default;

QList<ESensorId> KSensorLib::sensors()
{
    QList<ESensorId> ids;
    for (int32_t i = 0; i < sensorsQnty; ++i)
        ids << sensorsTable[i]->id;
    return ids;
}

KSensor* KSensorLib::get_sensor(ESensorId id)
{
    for (int32_t i = 0; i < sensorsQnty; ++i) {
        if (sensorsTable[i]->id == id) {
            // Built with this library's own sensor code and device
            // description (none): the caller binds its own with init().
            auto* sensor = new KSensor;
            sensor->load_data(*sensorsTable[i]);
            return sensor;
        }
    }
    return nullptr;
}
