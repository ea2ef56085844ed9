#pragma once

#include <random>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

// Jitters the node around where it stood at the start, by at most the strength
// on each axis scaled by the progress, so the shake grows from nothing to full
// strength; when it stops the node is back where it started.
class ShakeAction : public eng::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;

private:
    ShakeAction(float duration, float strengthX, float strengthY);
    // Uniform in [0, 1).
    float nextRandom();

    float strengthX_;
    float strengthY_;
    eng::Vec2 startPosition_;
    std::minstd_rand random_;
};
