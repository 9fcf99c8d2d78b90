/*
 * Builds the sensor records the tests use. Each entry of a definition table names a curve
 * function; the first request for an id samples that curve into a record, caches it and returns
 * the cached one afterwards. A separate sawtooth record serves tests needing a non-smooth curve,
 * and two references expose the descriptors of the two devices.
 */
#include "vrt_x7x_fixtures.h"

#include "kvrt670tables.h"

// The VRT-271 plug-in's own record, compiled here under this name (see
// CMakeLists.txt): the VRT-670's holds devDescrData.
extern const KDevDescr vrt271PluginDescr;

#include <cmath>
#include <cstring>
#include <map>

namespace x7xtest {

namespace {

// Horner's rule over coefficients in ascending order: c = {1, 2, 3} at t = 2 runs v = 3, then 8,
// then 17, which is 1 + 2·2 + 3·4.
double poly(const double* c, int n, double t)
{
    double v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v * t + c[i];
    return v;
}

// A platinum thermoresistance of 100 Ohm at 0 degC.
double platinum(double t, double A, double B, double C)
{
    // The C term is added only below 0 degC, so at t = 0 the result is exactly 100.
    double w = 1 + A * t + B * t * t;
    if (t < 0)
        w += C * (t - 100) * t * t * t;
    return 100 * w;
}

double pt385(double t) { return platinum(t, 3.9083E-03, -5.775E-07, -4.183E-12); }
double pt391(double t) { return platinum(t, 3.9690E-03, -5.841E-07, -4.330E-12); }

double cu428(double t)
{
    const double A = 4.28E-03, B = -6.2032E-07, C = 8.5154E-10;
    // The B and C corrections apply only below zero; from zero up the curve is linear.
    double w = 1 + A * t;
    if (t < 0)
        w += B * t * (t + 6.7) + C * t * t * t;
    return 100 * w;
}

double cu426(double t) { return 100 * (1 + 4.26E-03 * t); }

double ni617(double t)
{
    const double A = 5.4963E-03, B = 6.7556E-06, C = 9.2004E-09;
    double w = 1 + A * t + B * t * t;
    // The C term applies only from 100 up.
    if (t >= 100)
        w += C * (t - 100) * t * t;
    return 100 * w;
}

double typeK(double t)
{
    static const double lo[] = {0.0, 3.94501280250E-02, 2.36223735980E-05, -3.28589067840E-07,
                                -4.99048287770E-09, -6.75090591730E-11, -5.74103274280E-13,
                                -3.10888728940E-15, -1.04516093650E-17, -1.98892668780E-20,
                                -1.63226974860E-23};
    static const double hi[] = {-1.76004136860E-02, 3.89212049750E-02, 1.85587700320E-05,
                                -9.94575928740E-08, 3.18409457190E-10, -5.60728448890E-13,
                                5.60750590590E-16, -3.20207200030E-19, 9.71511471520E-23,
                                -1.21047212750E-26};
    // Below zero the 11-coefficient polynomial alone; from zero up the 10-coefficient one plus an
    // exponential term.
    if (t < 0)
        return poly(lo, 11, t);
    return poly(hi, 10, t) + 1.18597600000E-01 * std::exp(-1.18343200000E-04 * (t - 1.26968600000E+02) * (t - 1.26968600000E+02));
}

double typeB(double t)
{
    static const double lo[] = {0.0, -2.46508183460E-04, 5.90404211710E-06, -1.32579316360E-09,
                                1.56682919010E-12, -1.69445292400E-15, 6.29903470940E-19};
    static const double hi[] = {-3.89381686210E+00, 2.85717474700E-02, -8.48851047850E-05,
                                1.57852801640E-07, -1.68353448640E-10, 1.11097940130E-13,
                                -4.45154310330E-17, 9.89756408210E-21, -9.37913302890E-25};
    // The curve switches coefficient sets at 630.615; below it, lo gives exactly 0 at t = 0.
    return t < 630.615 ? poly(lo, 7, t) : poly(hi, 9, t);
}

double typeA1(double t)
{
    static const double c[] = {7.1564735E-04, 1.1951905E-02, 1.6672625E-05, -2.8287807E-08,
                               2.8397839E-11, -1.8505007E-14, 7.3632123E-18, -1.6148878E-21,
                               1.4901679E-25};
    // Exactly 0 at t = 0, where the polynomial alone would give its constant term.
    return t == 0 ? 0.0 : poly(c, 9, t);
}

// A smooth rising curve of a plausible size for ids whose shape no test uses.
double filler(double t) { return 0.04 * t + 1e-5 * t * std::fabs(t) * 0.1; }

// One sampled curve: count points of f at x0, x0 + step, …, each rounded to resolution.
struct Def {
    ESensorId id;
    const char* name;
    sensor_classes_t kind;
    float x0;
    float step;
    int count;
    double (*f)(double);
    double resolution; // 0: exact
};

double same(double t) { return t; }

// Only these ids have records; record() aborts on any other.
const Def defs[] = {
    {sidPt385, "Pt α=0.00385", 1, -200, 1, 1051, pt385, 0.01},
    {sidPt391, "Pt α=0.00391", 1, -200, 1, 1051, pt391, 0.01},
    {sidCu428, "Cu α=0.00428", 1, -180, 1, 381, cu428, 0.01},
    {sidCu426, "Cu α=0.00426", 1, -50, 1, 251, cu426, 0.01},
    {sidNi617, "Ni α=0.00617", 1, -69, 1, 250, ni617, 0.01},
    {sidA1, "A-1", 2, 0, 1, 2501, typeA1, 0.001},
    {sidA2, "A-2", 2, 0, 1, 1801, filler, 0.001},
    {sidA3, "A-3", 2, 0, 1, 1801, filler, 0.001},
    {sidB, "B", 2, 0, 1, 1821, typeB, 0.001},
    {sidE, "E", 2, -270, 1, 1271, filler, 0.001},
    {sidJ, "J", 2, -210, 1, 1411, filler, 0.001},
    {sidK, "K", 2, -270, 1, 1643, typeK, 0.001},
    {sidL, "L", 2, -200, 1, 1001, filler, 0.001},
    {sidM, "M", 2, -200, 1, 301, filler, 0.001},
    {sidN, "N", 2, -270, 1, 1571, filler, 0.001},
    {sidR, "R", 2, -50, 1, 1819, filler, 0.001},
    {sidS, "S", 2, -50, 1, 1819, filler, 0.001},
    {sidT, "T", 2, -270, 1, 671, filler, 0.001},
    {sidULin, "U lin", 3, -140, 10, 29, same, 0},
    {sidRLin, "R lin", 4, 5, 10, 27, same, 0},
};

// Fills a record from its definition; r.y must hold at least count values.
void fill(ksensor_data& r, const Def& d)
{
    // Zeroing first leaves every field not set below, and y past count, at zero.
    std::memset(&r, 0, sizeof r);
    r.id = d.id;
    r.name = d.name;
    r.kind = d.kind;
    r.x0 = d.x0;
    r.step = d.step;
    r.count = uint16_t(d.count);
    for (int i = 0; i < d.count; ++i) {
        double v = d.f(double(d.x0) + i * double(d.step));
        if (d.resolution > 0)
            v = std::round(v / d.resolution) * d.resolution;
        // Rounding a small negative value such as −0.004 yields −0.0; comparing equal to 0, it is
        // stored as +0.0f.
        r.y[i] = v == 0 ? 0.0f : float(v);
    }
}

} // namespace

// Returns the cached record for id, building it on first request.
const ksensor_data& record(ESensorId id)
{
    // Owned by the map, which the end of the program frees; records stay in
    // place as others are added.
    static std::map<int, ksensor_data> made;
    const auto known = made.find(id);
    if (known != made.end())
        return known->second;
    for (const Def& d : defs) {
        if (d.id == id) {
            ksensor_data& r = made[id];
            fill(r, d);
            return r;
        }
    }
    // An id with no definition ends the test run.
    qFatal("no test record for id %d", int(id));
}

const ksensor_data& sawRecord()
{
    // Built once on first call and kept for the whole run.
    static ksensor_data* r = nullptr;
    if (!r) {
        r = new ksensor_data;
        std::memset(r, 0, sizeof *r);
        r->id = sidK;
        r->name = "saw";
        r->kind = 2;
        r->x0 = 0;
        r->step = 1;
        r->count = 1001;
        for (int i = 0; i < 1001; ++i)
            r->y[i] = float(0.05 * i + ((i / 3) % 2 ? 0.02 : -0.02));
    }
    return *r;
}

const KDevDescr& vrt670Descr = devDescrData;

const KDevDescr& vrt271Descr = vrt271PluginDescr;

} // namespace x7xtest
