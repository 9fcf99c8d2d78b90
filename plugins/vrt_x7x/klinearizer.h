#pragma once

#include <QVector>

class KSensor;

// One straight piece of a channel's conversion: output = slope * x +
// intercept for electrical values x up to the breakpoint.
struct KLinSegment
{
    float breakpoint;
    double slope;
    double intercept;
};

// One linearization attempt with one tolerance: the conversion from the
// sensor's electrical value to an output that runs linearly from outLow at
// inLow to outHigh at inHigh, cut into the longest segments (searched from
// the top of the range down in whole units) that stay within tol at every
// whole unit. False when a segment cannot be fitted, more than maxSegments
// are needed, or the range is not finite or under one unit.
bool linearizeSegments(const KSensor& sensor, double inLow, double inHigh, double outLow, double outHigh,
                       double tol, unsigned maxSegments, QVector<KLinSegment>* segments);
