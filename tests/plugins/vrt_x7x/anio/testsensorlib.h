#pragma once

#include "ksensorinterface.h"

#include <QObject>

// A sensor library for the analog family tests, built as a real plug-in
// under the key the device models load (see CMakeLists.txt). Which ids it
// offers is fixed at build time by TEST_LIB_IDS.
class TestSensorLib : public QObject, public KSensorInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tessaline.test.sensor_library")
    Q_INTERFACES(KSensorInterface)
public:
    QList<ESensorId> sensors() override;
    KSensor* get_sensor(ESensorId id) override;
};
