#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace eng {

// Opacity from 0 up to 255 (whatever it was before).
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    void update(float t) override;
    FadeIn* clone() const override { return create(duration_); }
    ActionInterval* reverse() const override;

private:
    using ActionInterval::ActionInterval;
};

// Opacity from 255 down to 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;
    FadeOut* clone() const override { return create(duration_); }
    ActionInterval* reverse() const override;

private:
    using ActionInterval::ActionInterval;
};

// Opacity from its current value to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(duration_, to_); }

private:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    uint8_t to_;
    uint8_t from_ = 255;
};

// Colour from its current value to a given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(duration_, to_.r, to_.g, to_.b); }

private:
    TintTo(float duration, Color3B to) : ActionInterval(duration), to_(to) {}
    Color3B to_;
    Color3B from_;
};

// Colour changed by signed amounts per channel (each channel kept within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t red, int16_t green, int16_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override { return create(duration_, dr_, dg_, db_); }
    TintBy* reverse() const override;

private:
    TintBy(float duration, int16_t r, int16_t g, int16_t b)
        : ActionInterval(duration), dr_(r), dg_(g), db_(b) {}
    int16_t dr_, dg_, db_;
    Color3B from_;
};

}  // namespace eng
