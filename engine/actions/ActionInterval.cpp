/*
 * Turns frame time into progress and spreads it over nested actions. ActionInterval::step adds up
 * dt and calls update(t); Sequence, Spawn and Repeat convert t back to seconds and update their
 * inner actions with local progress, while RepeatForever steps its inner action directly. Starting
 * resets the counters, so a start must come before the first step or update. Calls into an inner
 * action can end in stop() on the container, so target_ is checked again after many of them.
 * Cloning or reversing a container gives null if an inner action cannot be cloned or reversed.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {
namespace {

// Keeps the order and drops nulls, so the constructors of Sequence and Spawn can use each pointer
// unchecked.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) kept.push_back(action);
    }
    return kept;
}

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

float clamp01(double t) {
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

// What `make` (a clone or a reverse) gives for each action from first to last;
// nothing when one of them cannot be made.
template <typename It, typename Make>
std::optional<std::vector<FiniteTimeAction*>> makeEach(It first, It last, Make make) {
    std::vector<FiniteTimeAction*> made;
    for (; first != last; ++first) {
        FiniteTimeAction* one = make(**first);
        // The factories here autorelease what they make, so the actions already collected need no
        // cleanup.
        if (!one) return std::nullopt;
        made.push_back(one);
    }
    return made;
}

FiniteTimeAction* cloneOf(const FiniteTimeAction& action) {
    return action.clone();
}
FiniteTimeAction* reverseOf(const FiniteTimeAction& action) {
    return action.reverse();
}

}  // namespace

// ---- ActionInterval

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration counts as 0, which makes the action done on its first step.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    // Negative frame times are ignored, so an action cannot run backwards through step.
    elapsed_ += std::max(0.0f, dt);
    // isDone is virtual. With this class's version a duration of 0 is done at once and the
    // division below is not reached; Repeat also asks for its rounds to be complete, so its last
    // step goes through the other branch.
    if (isDone()) {
        update(1);
    } else {
        update(clamp01(elapsed_ / duration_));
    }
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// ---- Sequence

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    // Running totals: durations 1, 2 and 0.5 give ends 1, 3 and 3.5. An instant action ends where
    // it begins.
    double end = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        end += action->getDuration();
        ends_.push_back(end);
    }
    initWithDuration(static_cast<float>(end));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(withoutNulls(actions)));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // The first inner action is started by the first update, not here.
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        // Cleared before the call, so a stop that leads back here does not stop the same action
        // twice.
        currentStarted_ = false;
        if (actions_[current_]->getTarget()) actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// Any inner action may stop this sequence (say, by removing the node): after each
// call into one, a cleared target means stop here.
void Sequence::update(float t) {
    if (actions_.empty()) return;
    const double now = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    for (;;) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            // Set before the start so that, if starting the action stops this sequence, stop()
            // knows the action was begun.
            currentStarted_ = true;
            action->startWithTarget(target_);
            if (!target_) return;
        }
        const double begin = current_ == 0 ? 0 : ends_[current_ - 1];
        const double end = ends_[current_];
        const bool last = current_ + 1 == actions_.size();
        // One update can pass several ends, so the loop goes on until it reaches the action that
        // is still running. With ends 1 and 3, now = 1.5 finishes the first action and gives the
        // second (1.5 - 1) / 2 = 0.25. The last action is left out so that current_ stays a valid
        // index; stop() ends it.
        if (!last && now + kTimeEpsilon >= end) {
            action->update(1);
            if (!target_) return;
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        const double length = end - begin;
        // A zero length goes straight to 1, which avoids dividing by it and lets an instant action
        // do its work.
        action->update(t >= 1 || length <= 0 ? 1.0f : clamp01((now - begin) / length));
        return;
    }
}

Sequence* Sequence::clone() const {
    auto copies = makeEach(actions_.begin(), actions_.end(), cloneOf);
    return copies ? create(*copies) : nullptr;
}

Sequence* Sequence::reverse() const {
    // Walks backwards as well as reversing the parts: A then B becomes reversed B then reversed A.
    auto reversed = makeEach(actions_.rbegin(), actions_.rend(), reverseOf);
    return reversed ? create(*reversed) : nullptr;
}

// ---- Spawn

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    // Runs parallel to actions_, so both must keep the same size.
    finished_.assign(actions_.size(), false);
    initWithDuration(longest);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(withoutNulls(actions)));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_) {
        action->startWithTarget(target);
        // Starting one action may have stopped this spawn, and the remaining ones must then not
        // start.
        if (!target_) return;
    }
}

void Spawn::stop() {
    for (const auto& action : actions_) {
        if (action->getTarget()) action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        // An action that got its final update is not updated again, so a CallFunc fires once per
        // run. It keeps its target until the whole spawn stops.
        if (finished_[i]) continue;
        const double length = actions_[i]->getDuration();
        float local = 1;
        // Progress is measured against the action's own length: in a 4 s spawn, t = 0.125 is 0.5
        // s, which is 0.5 for a 1 s action. From t = 0.25 on that action is finished.
        if (t < 1 && length > 0 && now + kTimeEpsilon < length) local = clamp01(now / length);
        if (local >= 1) finished_[i] = true;
        actions_[i]->update(local);
        if (!target_) return;
    }
}

Spawn* Spawn::clone() const {
    auto copies = makeEach(actions_.begin(), actions_.end(), cloneOf);
    return copies ? create(*copies) : nullptr;
}

Spawn* Spawn::reverse() const {
    // The parts start together, so their order is kept, unlike in Sequence.
    auto reversed = makeEach(actions_.begin(), actions_.end(), reverseOf);
    return reversed ? create(*reversed) : nullptr;
}

// ---- Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
    // With no rounds to run the inner action is not started, and isDone is true from the
    // beginning.
    if (times_ == 0) return;
    innerRunning_ = true;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_ && inner_->getTarget()) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    const double length = inner_->getDuration();
    const double now = t * static_cast<double>(duration_);
    // At the end, or when the inner action has no length, the remaining rounds are completed in
    // this one update.
    unsigned reached = times_;
    if (t < 1 && length > 0) {
        // With 4 rounds of 0.5 s, t = 0.6 is 1.2 s, so 2 rounds are reached and the third gets
        // (1.2 - 1.0) / 0.5 = 0.4. The margin keeps rounding from leaving a round unfinished at
        // its end.
        reached = std::min(times_, static_cast<unsigned>(std::floor((now + kTimeEpsilon) / length)));
    }
    while (completed_ < reached) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        // The inner action is restarted only if another round follows.
        if (++completed_ < times_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
    }
    // Rounds left over here mean length is above 0, since a zero length completes them above.
    if (completed_ < times_) inner_->update(clamp01((now - completed_ * length) / length));
}

bool Repeat::isDone() const {
    // Time alone is not enough: step asks this before calling update, and the last round must
    // still get its final update.
    return completed_ >= times_ && ActionInterval::isDone();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy, times_) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

// ---- RepeatForever

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have stopped this action, in which case it must not restart.
    if (!target_ || !inner_->isDone()) return;
    const double length = inner_->getDuration();
    // Read before the restart, which sets the elapsed time back to 0. With length 1, going from
    // 0.9 by 0.2 leaves 0.1 for the next round, so the loop keeps its pace.
    double over = std::max(0.0, static_cast<double>(inner_->getElapsed()) - length);
    inner_->stop();
    inner_->startWithTarget(target_);
    // With a zero length there is no time to carry over and fmod would give NaN, so one round runs
    // per step.
    if (!target_ || length <= 0) return;
    // One step never runs more than one whole round.
    inner_->step(static_cast<float>(std::fmod(over, length)));
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace eng
