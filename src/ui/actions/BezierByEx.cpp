/*
 * Moves a node along a cubic curve and turns it along the way. startWithTarget records the
 * starting point, and each update adds the curve's offset at t to it, after shifting the start by
 * whatever else moved the node. BezierToEx reuses that update by converting its absolute points to
 * offsets once the start is known.
 */
#include "ui/actions/BezierByEx.h"

#include "engine/scene/Node.h"
#include "ui/actions/FacingDirection.h"

float bezierAtEx(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

BezierByEx* BezierByEx::create(float duration, const _ccBezierConfigEx& config) {
    auto* action = new BezierByEx(duration, config);
    action->autorelease();
    return action;
}

void BezierByEx::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void BezierByEx::update(float t) {
    if (!target_) return;
    const _ccBezierConfigEx& c = config_;
    const float x = bezierAtEx(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    const float y = bezierAtEx(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);

    // If the last update left the node at x 10 and it now stands at 13, the start shifts by 3.
    // This must precede computing `next`, or the outside move would be lost.
    startPosition_ += target_->getPosition() - previousPosition_;
    const eng::Vec2 next = startPosition_ + eng::Vec2(x, y);
    faceDirection(target_, previousPosition_, next, x < 0);
    target_->setPosition(next);
    previousPosition_ = next;
}

BezierByEx* BezierByEx::clone() const {
    return create(duration_, config_);
}

BezierByEx* BezierByEx::reverse() const {
    _ccBezierConfigEx back;
    // The way back is measured from the old end, with the control points in swapped order: end 100
    // with controls 20 and 80 gives end -100 with controls -20 and -80.
    back.endPosition = -config_.endPosition;
    back.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    back.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    return create(duration_, back);
}

BezierToEx* BezierToEx::create(float duration, const _ccBezierConfigEx& config) {
    auto* action = new BezierToEx(duration, config);
    action->autorelease();
    return action;
}

void BezierToEx::startWithTarget(eng::Node* target) {
    BezierByEx::startWithTarget(target);
    if (!target) return;
    // Computed from absolute_, which stays untouched, so a rerun from another position still aims
    // at the same points.
    config_.endPosition = absolute_.endPosition - startPosition_;
    config_.controlPoint_1 = absolute_.controlPoint_1 - startPosition_;
    config_.controlPoint_2 = absolute_.controlPoint_2 - startPosition_;
}

BezierToEx* BezierToEx::clone() const {
    return create(duration_, absolute_);
}
