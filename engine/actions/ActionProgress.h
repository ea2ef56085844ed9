#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

// What progress actions drive: a node that shows a percentage (the progress timer).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

// Percentage from a start to an end value. The target node must also be a
// ProgressTarget; on any other node the action does nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override { return create(duration_, from_, to_); }
    ProgressFromTo* reverse() const override { return create(duration_, to_, from_); }

protected:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}

    ProgressTarget* progress_ = nullptr;
    float from_;
    float to_;
};

// Percentage from the current value to a given one.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override { return create(duration_, to_); }
    ProgressTo* reverse() const override { return nullptr; }

private:
    ProgressTo(float duration, float to) : ProgressFromTo(duration, 0, to) {}
};

}  // namespace eng
