#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace fishserver {

// One epoll loop for every socket of the process, with one-shot and repeating
// timers and a thread-safe queue of tasks. Everything but post() and stop() must
// be called on the loop's thread.
class EventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using IoHandler = std::function<void(uint32_t events)>;
    using TimerId = uint64_t;

    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    bool valid() const { return epoll_ >= 0 && wake_ >= 0; }

    bool watch(int fd, uint32_t events, IoHandler handler);
    void modify(int fd, uint32_t events);
    void unwatch(int fd);

    TimerId after(std::chrono::milliseconds delay, std::function<void()> task);
    TimerId every(std::chrono::milliseconds period, std::function<void()> task);
    void cancel(TimerId id);

    // Thread-safe: the task runs on the loop's thread at its next turn.
    void post(std::function<void()> task);
    // Thread-safe and async-signal-safe: run() returns after its current turn.
    void stop();
    void run();
    // One turn: waits at most `maxWait` for events, then runs due timers and posted tasks.
    void runOnce(std::chrono::milliseconds maxWait);
    bool stopping() const { return stopRequested_; }

private:
    struct Watch {
        uint32_t generation;
        std::shared_ptr<IoHandler> handler;
    };
    struct Timer {
        std::function<void()> task;
        std::chrono::milliseconds period;  // zero: one-shot
    };

    void runDueTimers();
    void runPosted();
    int waitMillis(std::chrono::milliseconds maxWait) const;

    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopRequested_{false};
    uint32_t nextGeneration_ = 1;
    std::map<int, Watch> watches_;
    TimerId nextTimer_ = 1;
    std::multimap<Clock::time_point, TimerId> due_;
    std::map<TimerId, Timer> timers_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace fishserver
