/*
 * Declares actions that finish in a single step. They inherit a duration of 0, so in a Sequence
 * they take no time and run as soon as their turn comes. Subclasses put their work in update and
 * supply clone, and also reverse where an opposite or a repeat makes sense.
 */
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// An action with no duration: its one step does the work.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    // True even before step has run, so it does not show whether the work was done.
    bool isDone() const override { return true; }
    ActionInstant* clone() const override { return nullptr; }
    // A class that keeps this default cannot be reversed, and a Sequence or Spawn holding it then
    // gives null from its own reverse.
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;
};

// Calls a plain function that is not told which node runs the action.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override { return create(function_); }
    // A call has no opposite, so the reverse makes the same call. This keeps a Sequence with
    // callbacks in it reversible.
    CallFunc* reverse() const override { return create(function_); }

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

// Calls with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override { return create(function_); }
    CallFuncN* reverse() const override { return create(function_); }

private:
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}
    std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
    // Toggling undoes itself, so the reverse is another toggle.
    ToggleVisibility* reverse() const override { return create(); }
};

// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    // Passes the cleanup choice on; there is no reverse, as the action does not record the parent.
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// Jumps to a position. The old position is not kept, so there is no reverse.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(position_); }

private:
    explicit Place(const Vec2& position) : position_(position) {}
    Vec2 position_;
};

}  // namespace eng
