/*
 * Spins a node by adding an angle, worked out from the accumulated time, to the rotation it had at
 * the start. The work is done in step, so the base duration of 1 plays no part in the angle.
 */
#include "ui/actions/RotateForever.h"

#include <algorithm>

#include "engine/scene/Node.h"

RotateForever* RotateForever::create(float turnsPerSecond) {
    auto* action = new RotateForever(turnsPerSecond);
    action->autorelease();
    return action;
}

void RotateForever::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    turnTime_ = 0;
    if (!target) return;
    startX_ = target->getRotationX();
    startY_ = target->getRotationY();
}

void RotateForever::step(float dt) {
    if (!target_) return;
    turnTime_ += std::max(0.0f, dt);
    double turns = turnTime_ * turnsPerSecond_;
    // A whole turn shows as none; dropping it keeps the angle and the time small.
    if (turns > 1) {
        turns -= 1;
        // At 2 turns per second, 0.6 s makes 1.2 turns; 0.2 remain, so the time becomes 0.1 s and
        // the angle 72 degrees.
        turnTime_ = turns / turnsPerSecond_;
    }
    const auto degrees = static_cast<float>(turns * 360);
    target_->setRotationX(degrees + startX_);
    target_->setRotationY(degrees + startY_);
}
