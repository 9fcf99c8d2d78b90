#pragma once

#include <QObject>

// A plug-in whose root is no sensor library.
class TestNotASensorLib : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tessaline.test.not_a_sensor_library")
};
