/*
 * Holds one inline routine that the series tests run beside linearizeSegments so the two results
 * can be compared. It reads the sensor only through elAtPhys, at whole-unit steps from inLow, and
 * writes segments into the caller's vector after clearing it.
 */
#pragma once

#include "klinearizer.h"
#include "ksensor.h"

#include <cmath>

// The linearization search done the slow way: every candidate end point
// refits the whole segment from scratch. The fast search must give exactly
// these numbers.
inline bool referenceLinearize(const KSensor& s, double inLow, double inHigh, double outLow, double outHigh,
                               double tol, unsigned maxSegments, QVector<KLinSegment>* out)
{
    out->clear();
    // The negated test also refuses NaN bounds, as well as any range under one unit.
    if (!(inHigh - inLow >= 1))
        return false;
    const double k = (outHigh - outLow) / (inHigh - inLow);
    auto E = [&](double t) { return double(s.elAtPhys(float(t))); };
    auto o = [&](double t) { return (t - inLow) * k + outLow; };
    double ts = inLow, y0 = outLow;
    for (;;) {
        double te = inHigh, a = 0, b = 0;
        for (;;) {
            const double x0 = E(ts);
            double sxy = 0, sxx = 0;
            for (double t = ts; t <= te; t += 1) {
                sxy += (E(t) - x0) * (o(t) - y0);
                sxx += (E(t) - x0) * (E(t) - x0);
            }
            // Least squares through the fixed start point (x0, y0), so each segment begins on the
            // previous one's value; a flat characteristic makes sxx zero and this a 0/0.
            a = sxy / sxx;
            b = y0 - a * x0;
            bool ok = true;
            for (double t = ts; t <= te; t += 1)
                if (!(std::fabs(o(t) - (a * E(t) + b)) <= tol))
                    ok = false;
            if (ok)
                break;
            te = te - 1;
            if (te < ts + 1)
                return false;
        }
        if (unsigned(out->size()) == maxSegments)
            return false;
        out->append({float(E(te)), a, b, te});
        if (te >= inHigh)
            return true;
        ts = te;
        y0 = a * E(te) + b;
    }
}
