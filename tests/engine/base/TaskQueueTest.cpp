/*
 * Checks that a queue runs tasks from another thread once and in posting order, and leaves a task
 * posted during a run for the next run.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/TaskQueue.h"

namespace {

TEST(TaskQueueTest, RunsTasksFromOtherThreadsInOrderOnce) {
    eng::TaskQueue queue;
    std::vector<int> ran;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) queue.post([&ran, i] { ran.push_back(i); });
    });
    // After the join all 100 tasks are queued, and `ran` is touched by this thread alone.
    producer.join();
    queue.runAll();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    queue.runAll();
    EXPECT_EQ(ran.size(), 100u);
}

TEST(TaskQueueTest, TaskPostedByATaskRunsOnTheNextTurn) {
    eng::TaskQueue queue;
    int second = 0;
    queue.post([&] { queue.post([&] { ++second; }); });
    queue.runAll();
    EXPECT_EQ(second, 0);
    queue.runAll();
    EXPECT_EQ(second, 1);
}

}  // namespace
