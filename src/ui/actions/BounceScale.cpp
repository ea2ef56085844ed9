/*
 * Builds a damped scale bounce: bounceScaleSteps works out the list of scales and durations, and
 * CreateBounceScale turns each entry into a ScaleTo, in order, for one sequence.
 */
#include "ui/actions/BounceScale.h"

#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"

std::vector<BounceScaleStep> bounceScaleSteps(float from, float to, int count, float timeFactor,
                                              float damping) {
    const float span = to - from;
    const float middle = from + span / 2;
    std::vector<BounceScaleStep> steps{{from, 0}};
    float swing = span;
    float target = to;
    // From 0 to 1 with count 3, time factor 0.2 and damping 0.3, the moves go to 1 in 0.2 s, 0.7
    // in 0.06 s and 0.79 in 0.018 s.
    for (int i = 0; i < count; ++i) {
        steps.push_back({target, std::fabs(swing) * timeFactor});
        swing = -swing * damping;
        target += swing;
        if (span * 0.01f > std::fabs(target - middle)) break;
    }
    return steps;
}

eng::Sequence* CreateBounceScale(float from, float to, int count, float timeFactor, float damping) {
    std::vector<eng::FiniteTimeAction*> actions;
    for (const BounceScaleStep& step : bounceScaleSteps(from, to, count, timeFactor, damping))
        actions.push_back(eng::ScaleTo::create(step.duration, step.scale));
    return eng::Sequence::create(actions);
}
