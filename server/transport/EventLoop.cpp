/*
 * Runs socket handlers, timers and posted tasks on one thread. A turn waits in epoll, calls the
 * handlers of ready descriptors, then runs due timers and last the tasks queued by post(). An
 * eventfd in the same epoll set lets post() and stop() cut the wait short. Callbacks may add or
 * remove watches and timers while a turn is under way: a watch carries a generation, and a timer
 * is looked up by id again just before its call.
 */
#include "server/transport/EventLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "server/transport/ServerLog.h"

namespace fishserver {

namespace {

constexpr int kMaxEvents = 256;
// Cannot equal a watch's tag, whose low half is a descriptor that epoll accepted and so is not -1.
constexpr uint64_t kWakeTag = ~uint64_t{0};

// Packs both into the 64 bits epoll hands back: generation 3 and fd 7 give 0x0000000300000007.
uint64_t tagOf(uint32_t generation, int fd) {
    return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(fd);
}

}  // namespace

EventLoop::EventLoop() {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        ServerLog::error("event loop: cannot create epoll or eventfd (errno %d)", errno);
        return;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeTag;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
}

EventLoop::~EventLoop() {
    if (wake_ >= 0) close(wake_);
    if (epoll_ >= 0) close(epoll_);
}

bool EventLoop::watch(int fd, uint32_t events, IoHandler handler) {
    const uint32_t generation = nextGeneration_++;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = tagOf(generation, fd);
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ServerLog::error("event loop: cannot watch fd %d (errno %d)", fd, errno);
        return false;
    }
    watches_[fd] = Watch{generation, std::make_shared<IoHandler>(std::move(handler))};
    return true;
}

void EventLoop::modify(int fd, uint32_t events) {
    auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = tagOf(it->second.generation, fd);
    epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &ev);
}

void EventLoop::unwatch(int fd) {
    if (watches_.erase(fd) == 0) return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

EventLoop::TimerId EventLoop::after(std::chrono::milliseconds delay, std::function<void()> task) {
    const TimerId id = nextTimer_++;
    timers_[id] = Timer{std::move(task), std::chrono::milliseconds{0}};
    due_.emplace(Clock::now() + delay, id);
    return id;
}

EventLoop::TimerId EventLoop::every(std::chrono::milliseconds period, std::function<void()> task) {
    if (period.count() <= 0) period = std::chrono::milliseconds{1};
    const TimerId id = nextTimer_++;
    timers_[id] = Timer{std::move(task), period};
    due_.emplace(Clock::now() + period, id);
    return id;
}

void EventLoop::cancel(TimerId id) {
    // The entry in due_ stays behind; runDueTimers drops it when its time comes and the id is not
    // found.
    timers_.erase(id);
}

void EventLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(postMutex_);
        posted_.push_back(std::move(task));
    }
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
}

void EventLoop::stop() {
    stopRequested_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
}

void EventLoop::run() {
    while (!stopRequested_) runOnce(std::chrono::milliseconds{1000});
}

int EventLoop::waitMillis(std::chrono::milliseconds maxWait) const {
    if (due_.empty()) return static_cast<int>(maxWait.count());
    // The cast drops fractions, so one is added: 4.6 ms left becomes 5. Rounded down, the wait
    // could end before the timer is due.
    const auto untilDue =
        std::chrono::duration_cast<std::chrono::milliseconds>(due_.begin()->first - Clock::now()).count() + 1;
    if (untilDue <= 0) return 0;
    return static_cast<int>(std::min<long long>(untilDue, maxWait.count()));
}

void EventLoop::runOnce(std::chrono::milliseconds maxWait) {
    epoll_event events[kMaxEvents];
    const int n = epoll_wait(epoll_, events, kMaxEvents, waitMillis(maxWait));
    for (int i = 0; i < n; ++i) {
        const uint64_t tag = events[i].data.u64;
        if (tag == kWakeTag) {
            uint64_t count = 0;
            // Resets the eventfd's counter; left unread, it would make the next wait return at
            // once.
            [[maybe_unused]] ssize_t r = read(wake_, &count, sizeof count);
            continue;
        }
        const int fd = static_cast<int>(tag & 0xFFFFFFFFu);
        auto it = watches_.find(fd);
        // A handler earlier in this batch may have closed the fd and a new socket taken its number.
        if (it == watches_.end() || it->second.generation != static_cast<uint32_t>(tag >> 32)) continue;
        // This copy keeps the handler alive when it unwatches its own descriptor, which erases the
        // map entry.
        const std::shared_ptr<IoHandler> handler = it->second.handler;
        (*handler)(events[i].events);
    }
    runDueTimers();
    runPosted();
}

void EventLoop::runDueTimers() {
    const auto now = Clock::now();
    std::vector<TimerId> ready;
    while (!due_.empty() && due_.begin()->first <= now) {
        ready.push_back(due_.begin()->second);
        due_.erase(due_.begin());
    }
    // Timers started by these tasks wait for a later turn, and one cancelled by an earlier task of
    // the batch is skipped.
    for (TimerId id : ready) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        std::function<void()> task = it->second.task;
        if (it->second.period.count() > 0) {
            // Rearmed before the task runs, so the task can cancel its own timer, and counted from
            // now, so a late turn causes no burst of missed periods.
            due_.emplace(now + it->second.period, id);
        } else {
            timers_.erase(it);
        }
        task();
    }
}

void EventLoop::runPosted() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out under the lock, so tasks run unlocked and can call post(); what they add
        // waits for the next turn.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) task();
}

}  // namespace fishserver
