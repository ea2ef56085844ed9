/*
 * Animates a node's opacity and colour by working out the value for progress t from fixed ends or
 * a stored start, not from the previous frame's value. FadeTo, TintTo and TintBy read that start
 * from the node in startWithTarget, so it must run before update. Results go through toByte, and a
 * cleared target makes update do nothing.
 */
#include "engine/actions/ActionColor.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {
namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

uint8_t toByte(float value) {
    // The clamp comes first because casting a float outside the range of uint8_t is undefined. The
    // cast drops the fraction: 127.5 becomes 127.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

uint8_t lerp(uint8_t from, uint8_t to, float t) {
    // The difference may be negative: from 200 to 100 at t = 0.25 gives 175.
    return toByte(from + (static_cast<float>(to) - from) * t);
}

uint8_t shifted(uint8_t from, int16_t delta, float t) {
    // The sum is clamped, not the delta: 200 with delta 100 gives 250 at t = 0.5 and 255 at t = 1.
    return toByte(from + delta * t);
}

}  // namespace

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

void FadeIn::update(float t) {
    if (target_) target_->setOpacity(toByte(255 * t));
}

ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(toByte(255 * (1 - t)));
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The node is read without a null check, so this action must be started with a real target.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp(from_, to_, t));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, {red, green, blue}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerp(from_.r, to_.r, t), lerp(from_.g, to_.g, t), lerp(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    return autoreleased(new TintBy(duration, red, green, blue));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor({shifted(from_.r, dr_, t), shifted(from_.g, dg_, t), shifted(from_.b, db_, t)});
}

TintBy* TintBy::reverse() const {
    // Negating an int16_t gives an int, hence the casts back.
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                  static_cast<int16_t>(-db_));
}

}  // namespace eng
