#pragma once

#include "ksensorlib.h"

#include <QObject>

// Root of the basic sensor library: platinum and copper thermoresistances,
// thermocouples J, K, L, S, B and the linear voltage and resistance inputs.
class stock_probes : public QObject, public KSensorLib
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "stock_probes_plug" FILE "stock_probes.json")
    Q_INTERFACES(KSensorInterface)
public:
    stock_probes();

    enum { sDescrQnty = 10 };
    static const ksensor_data* const sDescr[sDescrQnty];
};
