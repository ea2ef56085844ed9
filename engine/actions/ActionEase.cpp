/*
 * Reshapes the progress of an inner interval action: the ease action keeps the time, update turns
 * t into ease(t), and the inner action is updated with the result. The inner action is started and
 * stopped along with its wrapper but is not stepped, so its own elapsed time does not advance
 * here. Two macros generate create, clone and reverse for most curves, while the elastic pair,
 * which carries a period, is written out by hand. A null inner action, or one that cannot be
 * cloned or reversed, gives null.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// How far the back curves leave the 0..1 range. EaseBackIn dips to about -0.1 near t = 0.42; with
// 0 here it would be plain t cubed.
constexpr float kBackOvershoot = 1.70158f;

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// The pieces meet at 1: the first reaches it at t = 1 / 2.75, where 7.5625 * t * t is 1, and the
// later ones start and end there.
float bounceOut(float t) {
    // Four parabolic hops of shrinking height.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Moving t to the middle of the hop puts the low point there: 0.75 at t = 1.5 / 2.75,
        // rising to 1 at both ends of the hop. The next two pieces work the same way with
        // shallower dips.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticOut(float t, float period) {
    // The ends are returned as they are because the formula does not land exactly on 1: with
    // period 0.3 it gives about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t;
    // A quarter period of shift makes the sine start at -1, so the curve leaves from 0.
    const float shift = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : inner_(inner) {
    // Reads the inner duration, so inner must not be null; the create functions check that before
    // constructing. The value is taken once, and a later setDuration on the inner action does not
    // change this one.
    initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends skip the curve so the inner action gets exactly 0 or 1; EaseExponentialIn, for one,
    // would give about 0.001 at t = 0. In between, the back and elastic curves can pass on values
    // below 0 or above 1.
    inner_->update(t >= 1 ? 1.0f : t <= 0 ? 0.0f : ease(t));
}

// Each ease class: factory, clone, reverse.
#define ENG_EASE_BOILERPLATE(Name, Reverse)                                      \
    Name* Name::create(ActionInterval* inner) {                                  \
        return inner ? autoreleased(new Name(inner)) : nullptr;                  \
    }                                                                            \
    Name* Name::clone() const {                                                  \
        ActionInterval* copy = inner_->clone();                                  \
        return copy ? create(copy) : nullptr;                                    \
    }                                                                            \
    ActionEase* Name::reverse() const {                                          \
        ActionInterval* back = inner_->reverse();                                \
        return back ? static_cast<ActionEase*>(Reverse::create(back)) : nullptr; \
    }

// ReverseRate is an expression expanded inside the member function, which is why it can use rate_.
// The reverse keeps the same class: EaseIn with rate 2 becomes EaseIn with rate 0.5 around the
// reversed inner action.
#define ENG_EASE_RATE_BOILERPLATE(Name, ReverseRate)                  \
    Name* Name::create(ActionInterval* inner, float rate) {           \
        return inner ? autoreleased(new Name(inner, rate)) : nullptr; \
    }                                                                 \
    Name* Name::clone() const {                                       \
        ActionInterval* copy = inner_->clone();                       \
        return copy ? create(copy, rate_) : nullptr;                  \
    }                                                                 \
    EaseRateAction* Name::reverse() const {                           \
        ActionInterval* back = inner_->reverse();                     \
        return back ? create(back, ReverseRate) : nullptr;            \
    }

// EaseInOut keeps its rate because its two halves mirror each other. For the same reason the other
// in-out curves name themselves as their reverse, while in and out curves swap.
ENG_EASE_RATE_BOILERPLATE(EaseIn, 1 / rate_)
ENG_EASE_RATE_BOILERPLATE(EaseOut, 1 / rate_)
ENG_EASE_RATE_BOILERPLATE(EaseInOut, rate_)
ENG_EASE_BOILERPLATE(EaseSineIn, EaseSineOut)
ENG_EASE_BOILERPLATE(EaseSineOut, EaseSineIn)
ENG_EASE_BOILERPLATE(EaseSineInOut, EaseSineInOut)
ENG_EASE_BOILERPLATE(EaseExponentialIn, EaseExponentialOut)
ENG_EASE_BOILERPLATE(EaseExponentialOut, EaseExponentialIn)
ENG_EASE_BOILERPLATE(EaseExponentialInOut, EaseExponentialInOut)
ENG_EASE_BOILERPLATE(EaseBackIn, EaseBackOut)
ENG_EASE_BOILERPLATE(EaseBackOut, EaseBackIn)
ENG_EASE_BOILERPLATE(EaseBounceIn, EaseBounceOut)
ENG_EASE_BOILERPLATE(EaseBounceOut, EaseBounceIn)

#undef ENG_EASE_BOILERPLATE
#undef ENG_EASE_RATE_BOILERPLATE

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5: a fast start that slows down.
    return std::pow(t, 1 / rate_);
}

float EaseInOut::ease(float t) const {
    // Doubling t gives each half its own 0..1 range. With rate 2, t = 0.75 becomes 1.5 and gives 1
    // - 0.5 * 0.25 = 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * kPi / 2);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float EaseExponentialIn::ease(float t) const {
    return std::pow(2.0f, 10 * (t - 1));
}

float EaseExponentialOut::ease(float t) const {
    return 1 - std::pow(2.0f, -10 * t);
}

float EaseExponentialInOut::ease(float t) const {
    t *= 2;
    // Both halves meet at 0.5; t = 0.25 gives 0.5 * 2^-5, about 0.016.
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    // Working from t - 1 makes this EaseBackIn turned around, 1 - in(1 - t), so it overshoots 1
    // near the end instead of dipping at the start.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float EaseBounceIn::ease(float t) const {
    // The bounce played backwards and upside down: small hops first, the large one last.
    return 1 - bounceOut(1 - t);
}

float EaseBounceOut::ease(float t) const {
    return bounceOut(t);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    return inner ? autoreleased(new EaseElasticOut(inner, period)) : nullptr;
}

float EaseElasticOut::ease(float t) const {
    return elasticOut(t, period_);
}

EaseElasticOut* EaseElasticOut::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    // The partner class gets the same period, so the wobble matches when played back.
    return back ? EaseElasticIn::create(back, period_) : nullptr;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    return inner ? autoreleased(new EaseElasticIn(inner, period)) : nullptr;
}

float EaseElasticIn::ease(float t) const {
    return 1 - elasticOut(1 - t, period_);
}

EaseElasticIn* EaseElasticIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy, period_) : nullptr;
}

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseElasticOut::create(back, period_) : nullptr;
}

}  // namespace eng
