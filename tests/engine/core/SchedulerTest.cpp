/*
 * Checks when scheduled callbacks fire, counted in frames of 1/60 s. The fixture keeps a frame
 * counter, and recorder callbacks store its value, so timing is compared as a list of whole frame
 * numbers. Time passes only through the director's step, so a case first schedules, then runs
 * frames, then reads the results. Later cases add pausing, nodes that are not on screen and tasks
 * posted from another thread.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using eng::Director;

// Steps `frames` frames at 60 fps and returns the (1-based) frames on which the
// callback fired.
class SchedulerTest : public fishtest::EngineTest {
protected:
    eng::Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }

    // A timer is identified by its target and key together. The callback reads the frame counter
    // when it fires, not when it is scheduled.
    void scheduleRecorder(void* target, const std::string& key, float interval, unsigned repeat,
                          float delay) {
        scheduler().schedule(
            target, key, [this](float) { fired.push_back(frame); }, interval, repeat, delay);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so a callback in the first step records frame 1.
            ++frame;
            Director::getInstance()->step(1.0f / 60);
        }
    }

    int frame = 0;
    std::vector<int> fired;
    // Only its address is used, as the identity of a timer's target; the value is not read.
    int target = 0;
};

struct TimerCase {
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> frames;
};

TEST_F(SchedulerTest, TimedCallbacksFireOnTheFrameTheirTimeIsReached) {
    // 0.15 s is 9 frames, so an endless timer fires on multiples of 9, the last within 60 frames
    // being 54. With a delay of 0.5 s the first call comes on frame 30 and the others 9 frames
    // apart: 39 and 48.
    const TimerCase cases[] = {
        {0.15f, eng::kRepeatForever, 0, {9, 18, 27, 36, 45, 54}},
        {1.0f / 60, 2, 0, {1, 2, 3}},  // repeat n: n + 1 calls
        {0.15f, 1, 0, {9, 18}},
        {0.15f, 2, 0.5f, {30, 39, 48}},  // the first call after the delay
        {0, 0, 0.25f, {15}},             // once, after a delay
        {0, 0, 0, {1}},                  // once, next frame
    };
    for (const auto& c : cases) {
        // Clears the engine between rows; otherwise the endless timer of the first row would go on
        // firing. The counter and the list belong to the fixture, so they are reset separately.
        fishtest::resetProcess();
        frame = 0;
        fired.clear();
        scheduleRecorder(&target, "t", c.interval, c.repeat, c.delay);
        run(60);
        EXPECT_EQ(fired, c.frames) << "interval " << c.interval << " delay " << c.delay;
        // A timer with a finite repeat count must have removed itself after its last call. Endless
        // timers are left out of this check.
        EXPECT_FALSE(c.repeat != eng::kRepeatForever && scheduler().isScheduled("t", &target));
    }
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndAddOthers) {
    std::vector<std::string> calls;
    int other = 0;
    scheduler().schedule(
        &target, "self",
        [&](float) {
            calls.push_back("self");
            scheduler().unschedule("self", &target);
            scheduler().schedule(
                &other, "added", [&](float) { calls.push_back("added"); }, 0);
        },
        0);
    run(3);
    // The timer added during frame 1 does not run in that same frame: it starts on frame 2 and
    // fires again on frame 3. "self" fires once although it had no repeat limit.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added", "added"}));

    // A one-shot callback that schedules itself again (a spawner with its own pace).
    fired.clear();
    frame = 0;
    scheduler().unscheduleAllForTarget(&other);
    // A std::function, because the callback needs a name by which to schedule itself. It reuses
    // its own target and key while running, so the new timer has to survive the end of the old
    // one.
    std::function<void(float)> spawn = [&](float) {
        fired.push_back(frame);
        scheduler().schedule(&target, "spawn", spawn, 0, 0, 0.5f);
    };
    scheduler().schedule(&target, "spawn", spawn, 0, 0, 0);
    run(61);
    // The 0.5 s delay is 30 frames counted from the call that set it: 1, then 31, then 61.
    EXPECT_EQ(fired, (std::vector<int>{1, 31, 61}));
}

TEST_F(SchedulerTest, PausedTargetsAndAPausedDirectorStandStill) {
    scheduleRecorder(&target, "t", 0, eng::kRepeatForever, 0);
    scheduler().pauseTarget(&target);
    run(2);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(scheduler().isTargetPaused(&target));
    scheduler().resumeTarget(&target);
    run(1);
    // The two paused frames are not made up for: the timer fires once, on frame 3.
    EXPECT_EQ(fired, (std::vector<int>{3}));

    bool taskRan = false;
    Director::getInstance()->pause();
    scheduler().performFunctionInMainThread([&] { taskRan = true; });
    run(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(taskRan);  // tasks still run while paused
    Director::getInstance()->resume();
    run(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(SchedulerTest, NodeSchedulesWaitUntilTheNodeIsOnScreen) {
    // Held in a RefPtr because the node is outside any scene for the first steps and again at the
    // end, when no parent keeps it alive.
    eng::RefPtr<eng::Node> node = eng::Node::create();
    int updates = 0, ticks = 0;
    struct Counter : eng::Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    counter->count = &updates;
    counter->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, "tick");
    node->addChild(counter);
    auto* scene = eng::Scene::create();
    Director::getInstance()->runWithScene(scene);
    run(2);
    // Both kinds of schedule are in place, but the node is not running yet, so neither fires.
    EXPECT_EQ(updates + ticks, 0);

    scene->addChild(node.get());
    run(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(ticks, 2);

    // Passing false skips the cleanup, which would otherwise remove the schedules along with the
    // node.
    node->removeFromParentAndCleanup(false);  // off screen: paused, still scheduled
    run(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, TaskPostedFromAnotherThreadRunsOnTheNextStep) {
    std::thread::id ranOn;
    std::thread poster(
        [&] { scheduler().performFunctionInMainThread([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first proves the task was posted before the check and makes reading ranOn free of a
    // race. A default thread id matches no running thread, so it shows that the task has not run.
    poster.join();
    EXPECT_EQ(ranOn, std::thread::id());
    run(1);
    // The task runs inside the step, on the thread that calls it, not on the one that posted it.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
