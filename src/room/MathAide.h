#pragma once

#include <vector>

#include "room/FPoint.h"

// Geometry shared by the paths, the cannons, the bullets, the lock-on and the
// effects. Angles are radians, clockwise from straight up on the screen (y up).
class MathAide {
public:
    // A track longer than this many steps is refused (empty output).
    static constexpr int kMaxTrackSteps = 4096;

    static float CalcDistance(float x1, float y1, float x2, float y2);
    // Heading of the direction from point 2 to point 1, in [pi/2, 5pi/2): 2pi is up,
    // pi/2 right, pi down, 3pi/2 left; 0 when the points are equal.
    static float CalcAngle(float x1, float y1, float x2, float y2);
    // The point of `points` at which a shot from `origin` meets a fish that moves
    // one point per frame from `start`: the first start + k whose distance from the
    // origin, in whole frames of `speed`, is within `tolerance` of k; else
    // points[start]. A start outside the list is taken as its nearest end; an
    // empty list gives a zero point.
    static FPointAngle EstimateTgtPos(FPoint origin, int start, const std::vector<FPointAngle>& points,
                                      float speed, int tolerance);
    // Points `step` apart on the line from (x[0], y[0]) to (x[count-1], y[count-1])
    // (the entries between are ignored), the last one exactly the end. Empty when
    // count <= 1, step <= 0, the ends coincide or are not finite, or the line
    // needs more than kMaxTrackSteps steps.
    static void BuildLinearTrack(const float* x, const float* y, int count, std::vector<FPoint>& out,
                                 float step);
};

// Folds value into [low, high] by whole turns of (high - low); both ends belong
// to the range. An empty or reversed range leaves the value as it is.
int rangeAngle(int value, int low, int high);
// Sine and cosine of whole degrees from a table of 0 .. 90 degrees.
float fast_sin(int degrees);
float fast_cos(int degrees);
