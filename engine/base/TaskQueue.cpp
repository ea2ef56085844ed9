/*
 * Collects tasks under a mutex until runAll() takes the whole batch.
 */
#include "engine/base/TaskQueue.h"

namespace eng {

void TaskQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void TaskQueue::runAll() {
    std::vector<Task> running;
    {
        std::lock_guard lock(mutex_);
        // Taking the list out lets the tasks run without the lock, so a task may call post()
        // itself.
        running.swap(tasks_);
    }
    for (Task& task : running) task();
}

void TaskQueue::clear() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
}

bool TaskQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace eng
