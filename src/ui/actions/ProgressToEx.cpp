/*
 * Animates a ProgressTimerEx from its current percentage to a target one, choosing the timer at
 * start and then setting percentage and colour on each update.
 */
#include "ui/actions/ProgressToEx.h"

#include "engine/base/Log.h"
#include "ui/ext/ProgressTimerEx.h"

ProgressToEx::ProgressToEx(float duration, float percentage, ProgressTimerEx* timer)
    : ActionInterval(duration), to_(percentage), timer_(timer) {}

ProgressToEx* ProgressToEx::create(float duration, float percentage, ProgressTimerEx* timer) {
    auto* action = new ProgressToEx(duration, percentage, timer);
    action->autorelease();
    return action;
}

void ProgressToEx::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    driven_ = timer_ ? timer_.get() : dynamic_cast<ProgressTimerEx*>(target);
    // With driven_ null the action still runs its duration, but update does nothing.
    if (!driven_) {
        eng::Log::error("shading progress action without a shading progress timer");
        return;
    }
    // Taken as the engine's progress-to takes it: a full timer starts again from
    // empty, so a repeated fill runs every round.
    from_ = driven_->getPercentage();
    if (from_ == 100) from_ = 0;
}

void ProgressToEx::update(float t) {
    if (!target_ || !driven_) return;
    driven_->setPercentage(from_ + (to_ - from_) * t);
    // The colour follows the time, not the percentage: going from 20 to 60, t = 0.5 gives
    // percentage 40 and colour 0.5.
    driven_->setPercentageColor(t);
}

ProgressToEx* ProgressToEx::clone() const {
    // Passes on timer_, not driven_, so a clone made without a timer binds to its own target.
    return create(duration_, to_, timer_.get());
}
