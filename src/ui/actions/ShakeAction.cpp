/*
 * Shakes a node by placing it at a random offset from its remembered starting position on each
 * update. Offsets are not added to one another, so the shake itself causes no drift, and stop
 * restores the remembered position. Since positions are set outright, a move made by something
 * else meanwhile is overwritten.
 */
#include "ui/actions/ShakeAction.h"

#include "engine/scene/Node.h"

ShakeAction::ShakeAction(float duration, float strengthX, float strengthY)
    : ActionInterval(duration),
      strengthX_(strengthX),
      strengthY_(strengthY),
      random_(std::random_device{}()) {}

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* action = new ShakeAction(duration, strengthX, strengthY);
    action->autorelease();
    return action;
}

float ShakeAction::nextRandom() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

void ShakeAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) startPosition_ = target->getPosition();
}

void ShakeAction::update(float t) {
    if (!target_) return;
    // Maps the draw to the range from -strengthX_ to strengthX_: 0.75 with strength 10 gives 5,
    // which halfway through the action becomes 2.5.
    const float dx = (nextRandom() * 2 * strengthX_ - strengthX_) * t;
    const float dy = (nextRandom() * 2 * strengthY_ - strengthY_) * t;
    target_->setPosition(startPosition_ + eng::Vec2(dx, dy));
}

void ShakeAction::stop() {
    if (target_) target_->setPosition(startPosition_);
    ActionInterval::stop();
}

ShakeAction* ShakeAction::clone() const {
    return createWithStrength(duration_, strengthX_, strengthY_);
}
