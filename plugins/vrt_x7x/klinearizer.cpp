#include "klinearizer.h"

#include "kdevdescr.h"
#include "ksensor.h"

#include <cmath>
#include <vector>

// The search tries every end point from the top of the range down and fits
// the whole segment each time. The sums over the points are accumulated in
// the same order for every candidate, so they are kept as running sums over
// the points from the segment start; a candidate's error check stops at the
// first point beyond the tolerance. Both give exactly the numbers of a full
// refit, so the tables do not change.
bool linearizeSegments(const KSensor& sensor, double inLow, double inHigh, double outLow, double outHigh,
                       double tol, unsigned maxSegments, QVector<KLinSegment>* segments)
{
    segments->clear();
    if (!std::isfinite(inLow) || !std::isfinite(inHigh) || !(inHigh - inLow >= 1))
        return false;

    const double k = (outHigh - outLow) / (inHigh - inLow);
    std::vector<double> t, e, o, sxy, sxx;
    double ts = inLow;
    double y0 = outLow;
    for (;;) {
        const double x0 = sensor.elAtPhys(float(ts));
        t.clear();
        e.clear();
        o.clear();
        sxy.clear();
        sxx.clear();
        double sumXY = 0;
        double sumXX = 0;
        for (double p = ts; p <= inHigh; p += 1) {
            const double ep = sensor.elAtPhys(float(p));
            const double op = (p - inLow) * k + outLow;
            const double dx = ep - x0;
            sumXY += dx * (op - y0);
            sumXX += dx * dx;
            t.push_back(p);
            e.push_back(ep);
            o.push_back(op);
            sxy.push_back(sumXY);
            sxx.push_back(sumXX);
        }

        double te = inHigh;
        int m = int(t.size()) - 1;
        int lastBad = -1;
        double a = 0;
        double b = 0;
        for (;;) {
            while (m > 0 && t[m] > te)
                --m;
            a = sxy[m] / sxx[m];
            b = y0 - a * x0;
            auto within = [&](int i) { return std::fabs(o[i] - (a * e[i] + b)) <= tol; };
            bool fits = within(m) && (lastBad < 0 || lastBad > m || within(lastBad));
            for (int i = m - 1; fits && i >= 0; --i) {
                if (!within(i)) {
                    lastBad = i;
                    fits = false;
                }
            }
            if (fits)
                break;
            te = te - 1;
            if (te < ts + 1)
                return false;
        }

        if (unsigned(segments->size()) == maxSegments)
            return false;
        const float xe = sensor.elAtPhys(float(te));
        segments->append({xe, a, b, te});
        if (te >= inHigh)
            return true;
        ts = te;
        y0 = a * double(xe) + b;
    }
}

QVector<double> linearizeTolerances(float accuracyPercent, float span)
{
    QVector<double> tolerances;
    const float band = accuracyPercent * span;
    const double maxErr = double(band) / 100 / 3;
    const double step = maxErr / 6;
    // A zero, negative or undefined band would never end or never fit.
    if (!std::isfinite(step) || !(step > 0) || maxErr < step)
        return tolerances;
    double tolerance = step;
    do {
        tolerances.append(tolerance);
        tolerance = tolerance + step;
    } while (!(tolerance > maxErr));
    return tolerances;
}

bool linearizeWithin(const KSensor& sensor, float inLow, float inHigh, float outLow, float outHigh, float span,
                     const KDevDescr& descr, QVector<KLinSegment>* segments,
                     const std::function<void()>& beforeAttempt)
{
    segments->clear();
    for (double tolerance : linearizeTolerances(descr.accuracyPercent, span)) {
        if (beforeAttempt)
            beforeAttempt();
        if (linearizeSegments(sensor, inLow, inHigh, outLow, outHigh, tolerance, descr.maxSegments, segments))
            return true;
    }
    segments->clear();
    return false;
}
