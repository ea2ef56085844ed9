#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Node;

// Something a node does over time. The action manager calls startWithTarget once,
// step(dt) every frame until isDone(), then stop(). update(t) takes the progress
// t in 0..1. Actions do not retain their target.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Ends the action early or after its last step; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float) {}
    virtual void update(float) {}
    // A fresh copy that has not started; null where a copy makes no sense.
    virtual Action* clone() const { return nullptr; }
    // The action that undoes this one; null where none exists.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
};

class ActionInterval;

// Runs an interval action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* inner, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    Speed(ActionInterval* inner, float speed);

    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace eng
