/*
 * Declares interval actions that drive another interval action along a curve. ActionEase handles
 * the timing and the inner action's start and stop, and a concrete class adds ease, create, clone
 * and reverse. Curves without parameters and curves with a rate are declared through macros, and
 * the elastic ones hold a period of their own. Eases are interval actions too, so one can wrap
 * another or sit inside a Sequence.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// Runs an inner interval action with its progress reshaped by a curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    // Stops the inner action first, if it still has a target, then clears this one's.
    void stop() override;
    // Overridden here for the whole family; a new curve should override ease and leave the
    // handling of the ends to this method.
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // The curve: progress in 0..1 to eased progress (0 -> 0, 1 -> 1).
    virtual float ease(float t) const = 0;

protected:
    // inner must not be null, since its duration is read here.
    explicit ActionEase(ActionInterval* inner);

    // The action being eased. It receives progress through update, not time through step.
    RefPtr<ActionInterval> inner_;
};

// Curves with a rate (t to the power of the rate).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    EaseRateAction(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}
    // The exponent: at 1 the three rate curves are linear; above 1 EaseIn starts slowly and
    // EaseOut starts fast.
    float rate_;
};

// Declares an ease action class whose reverse eases the reversed inner action with `Reverse`.
#define ENG_EASE_ACTION(Name, Reverse)              \
    class Name : public ActionEase {                \
    public:                                         \
        static Name* create(ActionInterval* inner); \
        float ease(float t) const override;         \
        Name* clone() const override;               \
        ActionEase* reverse() const override;       \
                                                    \
    private:                                        \
        using ActionEase::ActionEase;               \
    };

// Takes no partner class because a rate curve reverses into its own class, which also lets reverse
// return EaseRateAction.
#define ENG_EASE_RATE_ACTION(Name)                              \
    class Name : public EaseRateAction {                        \
    public:                                                     \
        static Name* create(ActionInterval* inner, float rate); \
        float ease(float t) const override;                     \
        Name* clone() const override;                           \
        EaseRateAction* reverse() const override;               \
                                                                \
    private:                                                    \
        using EaseRateAction::EaseRateAction;                   \
    };

// A class declared here also needs a boilerplate line in ActionEase.cpp for create, clone and
// reverse, and an ease body of its own.
ENG_EASE_RATE_ACTION(EaseIn)
ENG_EASE_RATE_ACTION(EaseOut)
ENG_EASE_RATE_ACTION(EaseInOut)
ENG_EASE_ACTION(EaseSineIn, EaseSineOut)
ENG_EASE_ACTION(EaseSineOut, EaseSineIn)
ENG_EASE_ACTION(EaseSineInOut, EaseSineInOut)
ENG_EASE_ACTION(EaseExponentialIn, EaseExponentialOut)
ENG_EASE_ACTION(EaseExponentialOut, EaseExponentialIn)
ENG_EASE_ACTION(EaseExponentialInOut, EaseExponentialInOut)
ENG_EASE_ACTION(EaseBackIn, EaseBackOut)
ENG_EASE_ACTION(EaseBackOut, EaseBackIn)
ENG_EASE_ACTION(EaseBounceIn, EaseBounceOut)
ENG_EASE_ACTION(EaseBounceOut, EaseBounceIn)

// Springs past the end and settles; `period` sets the wobble (0.3 by default).
class EaseElasticOut : public ActionEase {
public:
    // period must not be 0, because the curve divides by it. A null inner gives null.
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

private:
    EaseElasticOut(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    // Length of one swing as a share of the whole run: 0.3 fits a little over three swings.
    float period_;
};

// EaseElasticOut mirrored: it swings around 0 with growing size, then shoots up to 1.
class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* inner, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    // Returns the base type because the reverse is an EaseElasticOut.
    ActionEase* reverse() const override;

private:
    EaseElasticIn(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {}
    float period_;
};

#undef ENG_EASE_ACTION
#undef ENG_EASE_RATE_ACTION

}  // namespace eng
