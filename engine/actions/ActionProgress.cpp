/*
 * Interpolates a percentage linearly and passes it to the target through the ProgressTarget
 * interface. Starting the action looks that interface up once, and update() then uses the cached
 * pointer; ProgressTo additionally replaces the start value with the one the target shows.
 */
#include "engine/actions/ActionProgress.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A cross-cast from Node to an unrelated interface; it gives null when the node does not
    // implement it, and update() then does nothing.
    progress_ = dynamic_cast<ProgressTarget*>(target);
    if (!progress_) Log::error("progress action on a node that shows no percentage");
}

void ProgressFromTo::update(float t) {
    // From 20 to 80 at t = 0.25 this sets 35.
    if (target_ && progress_) progress_->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo(duration, toPercentage);
    action->autorelease();
    return action;
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (!progress_) return;
    from_ = progress_->getPercentage();
    // A full timer starts again from empty, so a repeated fill runs every round.
    if (from_ == 100) from_ = 0;
}

}  // namespace eng
