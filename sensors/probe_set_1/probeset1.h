#pragma once

#include "ksensorlib.h"

#include <QObject>

// Root of the first additional sensor library: copper and nickel
// thermoresistances and thermocouples, E, M, N, R, T.
class probe_set_1 : public QObject, public KSensorLib
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "probe_set_1_plug" FILE "probe_set_1.json")
    Q_INTERFACES(KSensorInterface)
public:
    probe_set_1();

    enum { sDescrQnty = 10 };
    static const ksensor_data* const sDescr[sDescrQnty];
};
