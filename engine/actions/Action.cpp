/*
 * Ties actions to their target node and lets Speed wrap an interval action, passing start, stop
 * and step on to it with the time step scaled.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionInterval.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    // originalTarget_ is left alone, so it still holds the node after the action ends.
    target_ = nullptr;
}

Speed::Speed(ActionInterval* inner, float speed) : inner_(inner), speed_(speed) {}

Speed* Speed::create(ActionInterval* inner, float speed) {
    if (!inner) return nullptr;
    auto* action = new Speed(inner, speed);
    action->autorelease();
    return action;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    // The inner action may have been stopped separately and have no target left.
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // At speed 2 a frame of 0.1 s advances the inner action by 0.2 s.
    inner_->step(dt * speed_);
}

bool Speed::isDone() const {
    return inner_->isDone();
}

Speed* Speed::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, speed_) : nullptr;
}

Speed* Speed::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back, speed_) : nullptr;
}

}  // namespace eng
