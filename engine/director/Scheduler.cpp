/*
 * Runs per-frame updates and then timers, and lets callbacks change both lists while they are
 * being walked. Removal only marks an entry, and sweep() erases the marked ones once updating_ is
 * back to 0. Additions made during a walk go to the end, past the count that walk took at its
 * start. targets_ holds one pause flag and an entry count per target, shared by its update and its
 * timers. Tasks from other threads bypass all this and go through a TaskQueue.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <optional>

namespace eng {
namespace {

// Frame times are floats; sums of them miss an exact interval by a few ulps, so
// an interval counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

struct Scheduler::Timer {
    struct Settings {
        Callback callback;
        double interval = 0;
        double delay = 0;
        unsigned repeat = kRepeatForever;
    };

    void* target = nullptr;
    std::string key;
    Settings settings;
    std::optional<Settings> replacement;  // rescheduled while firing
    double elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay = false;
    bool removed = false;
    // True only while the callback runs; it tells schedule() to park new settings in
    // `replacement`.
    bool firing = false;

    void start(Settings s) {
        settings = std::move(s);
        elapsed = 0;
        timesExecuted = 0;
        useDelay = settings.delay > 0;
    }

    // Returns whether the timer has run its course.
    bool advance(float dt) {
        elapsed += dt;
        if (useDelay) {
            if (elapsed + kTimeEpsilon < settings.delay) return false;
            float passed = static_cast<float>(elapsed);
            // The overshoot counts towards the first interval: a delay of 0.5 reached at 0.6
            // leaves 0.1 already elapsed.
            elapsed -= settings.delay;
            useDelay = false;
            fire(passed);
        } else {
            if (elapsed + kTimeEpsilon < settings.interval) return false;
            float passed = static_cast<float>(elapsed);
            // Here the overshoot is dropped, so a long frame fires once instead of catching up: an
            // interval of 1 and a frame of 2.5 give one call with 2.5.
            elapsed = 0;
            fire(passed);
        }
        // The callback has returned, so its function can now be replaced. Returning false keeps
        // the timer even if the old settings had run out.
        if (replacement) {
            start(std::move(*replacement));
            replacement.reset();
            return false;
        }
        // The firing after the delay counts as well: with repeat = 2 the third firing makes
        // timesExecuted 3 and ends the timer.
        return settings.repeat != kRepeatForever && timesExecuted > settings.repeat;
    }

    void fire(float passed) {
        ++timesExecuted;
        firing = true;
        settings.callback(passed);
        firing = false;
    }
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    int priority = 0;
    Callback callback;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Call it once for each entry put in a list; dropEntryFor() undoes it when that entry is marked
// removed.
void Scheduler::addEntryFor(void* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.entries;
}

void Scheduler::dropEntryFor(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Dropping the last entry also forgets the pause, so the next scheduling goes by its own
    // `paused` argument.
    if (--it->second.entries <= 0) targets_.erase(it);
}

bool Scheduler::pausedNow(void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(void* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!callback) return;
    // Negative times become 0: every frame for the interval, no wait for the delay.
    Timer::Settings settings{std::move(callback), std::max(0.0f, interval), std::max(0.0f, delay), repeat};
    if (Timer* existing = findTimer(key, target)) {
        // A callback that reschedules itself must not destroy the function it runs in.
        if (existing->firing) {
            existing->replacement = std::move(settings);
        } else {
            existing->start(std::move(settings));
        }
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->start(std::move(settings));
    addEntryFor(target, paused);
    timers_.push_back(std::move(timer));
}

void Scheduler::scheduleUpdate(void* target, int priority, Callback callback, bool paused) {
    if (!callback) return;
    for (const auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            removeUpdate(entry);
            // removeUpdate() may have swept updates_, which invalidates this loop's iterators, so
            // the walk must end here.
            break;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = std::move(callback);
    addEntryFor(target, paused);
    // Equal priorities keep the order of scheduling.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const auto& e) { return p < e->priority; });
    if (updating_ > 0) {
        // Inserting would shift the entries being walked; append and re-sort after the frame.
        updates_.push_back(std::move(entry));
        dirty_ = true;
    } else {
        updates_.insert(at, std::move(entry));
    }
}

void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    // A callback can unschedule its own timer just before advance() reports it finished; without
    // this test the target's entry count would drop twice.
    if (timer->removed) return;
    timer->removed = true;
    dropEntryFor(timer->target);
    dirty_ = true;
    // The sweep may destroy the list element that `timer` refers to, so nothing may use it
    // afterwards.
    if (updating_ == 0) sweep();
}

void Scheduler::removeUpdate(const std::shared_ptr<UpdateEntry>& entry) {
    if (entry->removed) return;
    entry->removed = true;
    dropEntryFor(entry->target);
    dirty_ = true;
    if (updating_ == 0) sweep();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            removeTimer(timer);
            // As in scheduleUpdate(), the list may have been swept, so the loop cannot go on.
            return;
        }
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    for (const auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            removeUpdate(entry);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (targets_.find(target) == targets_.end()) return;  // the common case for nodes going away
    ++updating_;                                          // keep the lists stable while marking
    for (const auto& timer : timers_) {
        if (timer->target == target) removeTimer(timer);
    }
    for (const auto& entry : updates_) {
        if (entry->target == target) removeUpdate(entry);
    }
    --updating_;
    // Inside a callback the count is still above 0 here, and the sweep is left to update().
    if (updating_ == 0 && dirty_) sweep();
}

void Scheduler::unscheduleAll() {
    ++updating_;
    for (const auto& timer : timers_) removeTimer(timer);
    for (const auto& entry : updates_) {
        // Chosen by priority, not by target: whatever is scheduled at kPrioritySystem stays.
        if (entry->priority != kPrioritySystem) removeUpdate(entry);
    }
    --updating_;
    if (updating_ == 0 && dirty_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target);
}

bool Scheduler::isUpdateScheduled(void* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [target](const auto& e) { return !e->removed && e->target == target; });
}

void Scheduler::pauseTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return pausedNow(target);
}

void Scheduler::runUpdates(float dt) {
    // Fixed before the walk, so updates added by callbacks wait for the next frame.
    const size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference, since a callback that schedules an update can make the vector
        // reallocate.
        std::shared_ptr<UpdateEntry> entry = updates_[i];
        // Tested just before the call, so removing or pausing a later target takes effect within
        // this frame.
        if (entry->removed || pausedNow(entry->target)) continue;
        entry->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Timer> timer = timers_[i];
        if (timer->removed || pausedNow(timer->target)) continue;
        if (timer->advance(dt)) removeTimer(timer);
    }
}

void Scheduler::update(float dt) {
    // A counter rather than a flag, because a callback may call unscheduleAllForTarget(), which
    // raises and lowers it within this walk.
    ++updating_;
    runUpdates(dt);
    runTimers(dt);
    --updating_;
    if (updating_ == 0 && dirty_) sweep();
}

void Scheduler::sweep() {
    dirty_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(updates_, [](const auto& e) { return e->removed; });
    // Brings updates appended during a walk into place: priorities 0, 5 and a new 0 become 0, new
    // 0, 5. Stability keeps equal priorities in scheduling order.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
}

void Scheduler::performFunctionInMainThread(std::function<void()> task) {
    // The queue does its own locking and the pointer is not reassigned after construction, so this
    // needs no lock here.
    mainThreadTasks_->post(std::move(task));
}

void Scheduler::runMainThreadTasks() {
    mainThreadTasks_->runAll();
}

}  // namespace eng
