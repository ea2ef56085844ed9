#pragma once

#include <vector>

namespace eng {
class Sequence;
}

// One scale move of a bounce: to `scale` in `duration` seconds.
struct BounceScaleStep {
    float scale;
    float duration;
};

// The moves of a bounce from `from` to `to`: at once to `from`, then to `to` and
// back and forth around it, each swing `damping` times the last and lasting
// `timeFactor` seconds per unit of scale it covers; at most `count` swings, fewer
// once a target lies within a hundredth of the span of the midpoint.
std::vector<BounceScaleStep> bounceScaleSteps(float from, float to, int count, float timeFactor,
                                              float damping);

// Those moves as a sequence of scale actions.
eng::Sequence* CreateBounceScale(float from, float to, int count, float timeFactor, float damping);
