#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/TaskQueue.h"

namespace eng {

// A timed callback with this repeat count runs until it is unscheduled.
inline constexpr unsigned kRepeatForever = UINT_MAX;

// Per-frame updates and timed callbacks on any object (the target is only an
// identity, never dereferenced). Owned by the Director; main thread only, except
// performFunctionInMainThread which any thread may call.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Priorities of per-frame updates: smaller runs first. The action manager
    // runs before everything else.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs `callback` every `interval` seconds (0: every frame), after an initial
    // `delay`; it runs repeat + 1 times, or forever with kRepeatForever. Scheduling
    // an existing key again starts it afresh with the new settings (from inside
    // its own callback: once the callback returns). `paused` applies when the
    // target has nothing scheduled yet.
    void schedule(void* target, const std::string& key, Callback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void scheduleUpdate(void* target, int priority, Callback callback, bool paused = false);
    void unschedule(const std::string& key, void* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    // Everything except the system updates (the action manager).
    void unscheduleAll();

    bool isScheduled(const std::string& key, void* target) const;
    bool isUpdateScheduled(void* target) const;

    // Pausing applies to targets that have something scheduled.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs the per-frame updates by priority, then the timed callbacks in the
    // order they were scheduled. Callbacks may add or remove callbacks; what is
    // added starts with the next frame.
    void update(float dt);

    // Thread-safe: the task runs on the main thread at the next frame step.
    void performFunctionInMainThread(std::function<void()> task);
    void runMainThreadTasks();
    // The queue behind performFunctionInMainThread, for threads that may outlive
    // this scheduler: once it is gone, their tasks are never run.
    std::shared_ptr<TaskQueue> getMainThreadQueue() const { return mainThreadTasks_; }

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetState {
        bool paused = false;
        int entries = 0;
    };

    void addEntryFor(void* target, bool paused);
    void dropEntryFor(void* target);
    bool pausedNow(void* target) const;
    Timer* findTimer(const std::string& key, void* target) const;
    void removeTimer(const std::shared_ptr<Timer>& timer);
    void removeUpdate(const std::shared_ptr<UpdateEntry>& entry);
    void runUpdates(float dt);
    void runTimers(float dt);
    void sweep();

    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::unordered_map<void*, TargetState> targets_;
    int updating_ = 0;
    bool dirty_ = false;
    std::shared_ptr<TaskQueue> mainThreadTasks_ = std::make_shared<TaskQueue>();
};

}  // namespace eng
