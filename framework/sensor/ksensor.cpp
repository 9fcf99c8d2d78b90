#include "ksensor.h"

#include <QObject>

const KDevDescr* devDescr = nullptr;

KSensor::KSensor()
    : r0(100)
    , name(QStringLiteral("Unknown characteristic"))
    , descr(nullptr)
    , data()
{
    data.id = sidNone;
    data.name = nullptr;
    data.kind = 0;
    data.x0 = -200;
    data.step = 1;
    data.count = 1;
    data.y[0] = 1;
}

void KSensor::load_data(const ksensor_data& record)
{
    name = record.name ? QString::fromUtf8(record.name) : QString();
    data = record;
    init();
}

bool KSensor::init()
{
    descr = nullptr;
    if (!devDescr)
        return false;
    descr = devDescr->sensorRow(data.id);
    r0 = descr ? descr->defaultR0 : 100;
    return descr != nullptr;
}

void KSensor::copy(const KSensor* other)
{
    name = other->name;
    data = other->data;
    descr = other->descr;
    r0 = other->r0;
}

QString KSensor::typeName() const
{
    switch (data.kind) {
    case 1:
        return QObject::tr("Thermoresistance");
    case 2:
        return QObject::tr("Thermocouple");
    case 3:
        return QObject::tr("Voltage");
    case 4:
        return QObject::tr("Resistance");
    }
    return QStringLiteral("Unknown sensor");
}

// The base resistance the table was made for.
float KSensor::nominalR0() const
{
    return descr ? descr->defaultR0 : 100.0f;
}

float KSensor::baseR0() const
{
    return r0 > 1 ? r0 : nominalR0();
}

// Linear interpolation in the table; outside it the first or the last
// segment is extended. Never reads a point past count - 1.
float KSensor::elAtPhys(float x) const
{
    const float T = nominalR0();
    const float R = baseR0();
    const int n = data.count > ksensorMaxPoints ? int(ksensorMaxPoints) : int(data.count);
    if (n <= 1)
        return data.y[0] * R / T;
    const float step = data.step;
    const float xLast = data.x0 + float(n - 1) * step;
    if (x == xLast)
        return data.y[n - 1] * R / T;
    int i;
    if (!(x >= data.x0)) {
        i = 0; // below the table (or NaN)
    } else if (x > xLast) {
        i = n - 2;
    } else {
        i = int((x - data.x0) / step);
        if (i > n - 2)
            i = n - 2;
    }
    const float f = x - float(i) * step - data.x0;
    return ((data.y[i + 1] - data.y[i]) * f / step + data.y[i]) * R / T;
}

// The first segment whose upper point reaches e; below the table the first
// segment, above it the last segment is extended.
float KSensor::physAtEl(float e) const
{
    const float T = nominalR0();
    const float R = baseR0();
    const int n = data.count > ksensorMaxPoints ? int(ksensorMaxPoints) : int(data.count);
    if (n <= 1)
        return data.x0;
    const float c = e * T / R;
    const float step = data.step;
    int i = 0;
    while (i < n - 2 && !(data.y[i + 1] - data.y[i] >= c - data.y[i]))
        ++i;
    const float dy = data.y[i + 1] - data.y[i];
    if (dy == 0)
        return float(i) * step + data.x0;
    return float(i) * step + (c - data.y[i]) * step / dy + data.x0;
}
