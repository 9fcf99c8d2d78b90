#pragma once

#include <QVector>

#include <functional>

struct KDevDescr;

class KSensor;

// One straight piece of a channel's conversion: output = slope * x +
// intercept for electrical values x up to the breakpoint.
struct KLinSegment
{
    float breakpoint; // electrical value at the segment's end
    double slope;
    double intercept;
    double end;       // physical value at the segment's end
};

// One linearization attempt with one tolerance: the conversion from the
// sensor's electrical value to an output that runs linearly from outLow at
// inLow to outHigh at inHigh, cut into the longest segments (searched from
// the top of the range down in whole units) that stay within tol at every
// whole unit. False when a segment cannot be fitted, more than maxSegments
// are needed, or the range is not finite or under one unit.
bool linearizeSegments(const KSensor& sensor, double inLow, double inHigh, double outLow, double outHigh,
                       double tol, unsigned maxSegments, QVector<KLinSegment>* segments);

// The tolerances to try, smallest first: steps of a sixth of a third of the
// accuracy band, accumulated while they stay within the band. Empty when the
// span gives no usable band.
QVector<double> linearizeTolerances(float accuracyPercent, float span);

// The whole search for one channel: every tolerance of the device's accuracy
// band in turn (beforeAttempt runs before each) until one fits the
// description's segment count. False when none does.
bool linearizeWithin(const KSensor& sensor, float inLow, float inHigh, float outLow, float outHigh, float span,
                     const KDevDescr& descr, QVector<KLinSegment>* segments,
                     const std::function<void()>& beforeAttempt = {});
