/*
 * Moves a node along a spline through fixed points, turning it to face each step. update asks
 * pointAt for the place on the curve, which picks the segment and leaves the blending to
 * cardinalSplineAt, then adds the displacement other movers have caused since the start.
 * startWithTarget must run first, since it sets the position that displacement is measured from. A
 * run leaves the points unchanged, so clone and reverse can work from them at any time.
 */
#include "ui/actions/CardinalSplineToEx.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/Node.h"
#include "ui/actions/FacingDirection.h"

namespace {

std::vector<eng::Vec2> reversed(const std::vector<eng::Vec2>& points) {
    return std::vector<eng::Vec2>(points.rbegin(), points.rend());
}

}  // namespace

eng::Vec2 cardinalSplineAt(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The four weights below add up to 1. At t 0 only p1 counts and at t 1 only p2, so
    // neighbouring segments meet at their shared point.
    const float s = (1 - tension) / 2;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

CardinalSplineToEx::CardinalSplineToEx(float duration, const std::vector<eng::Vec2>& points, float tension)
    : ActionInterval(duration), points_(points), tension_(tension) {}

CardinalSplineToEx* CardinalSplineToEx::create(float duration, const std::vector<eng::Vec2>& points,
                                               float tension) {
    auto* action = new CardinalSplineToEx(duration, points, tension);
    action->autorelease();
    return action;
}

void CardinalSplineToEx::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    previousPosition_ = target->getPosition();
    accumulatedDiff_ = eng::Vec2();
}

eng::Vec2 CardinalSplineToEx::pointAt(float t) const {
    if (points_.empty()) return {};
    const size_t last = points_.size() - 1;
    size_t segment = last;
    float local = 1;
    // The last point serves for t of 1 or more and for a one-point list, where there is no segment
    // to divide by. Otherwise five points give delta 0.25, so t 0.6 falls in segment 2 at local
    // 0.4.
    if (t < 1 && last > 0) {
        const float delta = 1.0f / static_cast<float>(last);
        segment = std::min(static_cast<size_t>(std::max(0.0f, t) / delta), last);
        local = (t - delta * static_cast<float>(segment)) / delta;
    }
    auto at = [&](ptrdiff_t index) {
        // The end points lack an outer neighbour, so the index is clamped and the end point itself
        // takes that role.
        return points_[static_cast<size_t>(std::clamp<ptrdiff_t>(index, 0, static_cast<ptrdiff_t>(last)))];
    };
    const auto p = static_cast<ptrdiff_t>(segment);
    return cardinalSplineAt(at(p - 1), at(p), at(p + 1), at(p + 2), tension_, local);
}

void CardinalSplineToEx::update(float t) {
    if (!target_ || points_.empty()) return;
    const eng::Vec2 current = target_->getPosition();
    accumulatedDiff_ += current - previousPosition_;
    const eng::Vec2 next = pointAt(t) + accumulatedDiff_;
    faceDirection(target_, current, next, next.x - current.x < 0);
    target_->setPosition(next);
    previousPosition_ = next;
}

CardinalSplineToEx* CardinalSplineToEx::clone() const {
    return create(duration_, points_, tension_);
}

CardinalSplineToEx* CardinalSplineToEx::reverse() const {
    return create(duration_, reversed(points_), tension_);
}

CatmullRomToEx* CatmullRomToEx::create(float duration, const std::vector<eng::Vec2>& points) {
    auto* action = new CatmullRomToEx(duration, points);
    action->autorelease();
    return action;
}

// Overridden so that a copy stays a CatmullRomToEx; the constructor supplies the tension.
CatmullRomToEx* CatmullRomToEx::clone() const {
    return create(duration_, points_);
}

CatmullRomToEx* CatmullRomToEx::reverse() const {
    return create(duration_, reversed(points_));
}
