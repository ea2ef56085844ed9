#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "room/effects/OneShotEffect.h"

namespace eng {
class Sprite;
}

// Animated beams from the node to each target (in the parent's space): frames
// `firstFrame` .. `lastFrame` of `frameFormat` (one "%d"-style number), each
// `frameDelay` seconds, `loops` times, then a fade. A beam is the first frame's
// picture stretched from the node to its target, drawn additively.
class CLightningRays : public COneShotEffect {
public:
    // Beams shorter than this are not shown: a target that close has nothing to reach.
    static constexpr float kShortestRay = 10;

    static CLightningRays* create(const std::string& frameFormat, int firstFrame, int lastFrame,
                                  const std::vector<eng::Vec2>& targets, float frameDelay, int loops);
    void play();

    const std::vector<eng::Sprite*>& getRays() const { return rays_; }

private:
    CLightningRays() = default;
    bool initRays(const std::string& frameFormat, int firstFrame, int lastFrame, float frameDelay, int loops);

    std::vector<eng::Vec2> targets_;
    std::vector<eng::Sprite*> rays_;  // children, one per target that could be made
    float unitLength_ = 0;
};

// A frame's file name: `format` with its one integer conversion filled with `number`.
std::string frameFileName(const std::string& format, int number);
