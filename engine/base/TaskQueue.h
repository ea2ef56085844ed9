#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Tasks posted from any thread, run on the main thread by the frame step. The
// only way another thread reaches engine objects.
class TaskQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);
    // Runs the tasks queued before the call, in order; tasks they post run next time.
    void runAll();
    void clear();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace eng
