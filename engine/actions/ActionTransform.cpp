/*
 * Changes a node's position, rotation or scale as a function of the progress t. Starting an action
 * records the node's current state, and each update() computes the new value from that record
 * instead of adding small steps, so rounding errors do not build up in rotation and scale. Moves
 * and Bezier curves also track the last position they set, which lets them absorb displacements
 * made by others. The variants with absolute goals turn them into offsets when they start.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {

// Hands the new object's reference to the autorelease pool, which drops it at the end of the frame
// step. An action meant to run later must be retained by its holder.
template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

// ---- move

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Shifts the start by whatever moved the node since the last update. With a delta of 100, t =
    // 0.5 sets x to 50; if something else adds 10, t = 0.6 moves the start to 10 and sets 70, not
    // 60.
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Computed at each start, so the same action can run again from another position. Outside
    // displacements still add up, so the node then ends away from end_ by that amount.
    delta_ = end_ - target->getPosition();
}

// ---- rotate

RotateBy* RotateBy::create(float duration, float angle) {
    return autoreleased(new RotateBy(duration, angle));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both axes are kept separately, so a node whose two rotations differ keeps that difference
    // while turning.
    startX_ = target->getRotationX();
    startY_ = target->getRotationY();
}

void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotationX(startX_ + angle_ * t);
    target_->setRotationY(startY_ + angle_ * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so start_ lies between -360 and 360, both excluded.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward to 370. A
    // difference of exactly 180 either way is left alone.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

// ---- scale

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the deltas set by the base class, which treats endX_ and endY_ as final scales;
    // here they are factors. A node at scale 2 with factor 1.5 gets a delta of 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of zero has no reciprocal, so there is no reverse action and callers must expect
    // null.
    if (endX_ == 0 || endY_ == 0) return nullptr;
    return create(duration_, 1 / endX_, 1 / endY_);
}

// ---- Bezier

float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    const BezierConfig& c = config_;
    Vec2 offset{bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)};
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + offset;
    target_->setPosition(position);
    previous_ = position;
}

BezierBy* BezierBy::reverse() const {
    const BezierConfig& c = config_;
    // Measured from the old end point, the control points swap places. An end of (100, 0) with
    // controls (20, 50) and (80, 50) becomes an end of (-100, 0) with controls (-20, 50) and (-80,
    // 50).
    return create(duration_,
                  {-c.endPosition, c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 from = target->getPosition();
    // Derived from absolute_, which stays unchanged, so a repeated start does not subtract the
    // position twice.
    config_ = {absolute_.endPosition - from, absolute_.controlPoint1 - from, absolute_.controlPoint2 - from};
}

}  // namespace eng
