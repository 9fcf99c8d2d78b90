#include "testsensorlib.h"

#include "ksensor.h"
#include "vrt_x7x_fixtures.h"

#include <cstring>

QList<ESensorId> TestSensorLib::sensors()
{
    return {TEST_LIB_IDS};
}

KSensor* TestSensorLib::get_sensor(ESensorId id)
{
    // Id 0 stands for a record the library cannot build.
    if (!sensors().contains(id) || id == sidNone)
        return nullptr;
    auto* s = new KSensor;
    if (id > sidRLin) {
        // A characteristic no device description knows.
        static ksensor_data unknown;
        std::memcpy(&unknown, &x7xtest::record(sidK), sizeof unknown);
        unknown.id = id;
        unknown.name = "unknown";
        s->load_data(unknown);
    } else {
        s->load_data(x7xtest::record(id));
    }
    return s;
}
