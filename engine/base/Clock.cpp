/*
 * Reads time from a replaceable source guarded by a mutex and falls back to the system clock when
 * none is set.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <mutex>

namespace eng {
namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

Clock::Source& source() {
    static Clock::Source s;
    return s;
}

}  // namespace

int64_t Clock::nowMillis() {
    {
        std::lock_guard lock(sourceMutex());
        // The source runs with the lock held, so it must not call back into Clock.
        if (source()) return source()();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setSource(Source s) {
    std::lock_guard lock(sourceMutex());
    source() = std::move(s);
}

ManualClock::~ManualClock() {
    // The installed source captures this object, so it must be gone before the object is.
    if (installed_) Clock::reset();
}

void ManualClock::install() {
    Clock::setSource([this] { return now_.load(); });
    installed_ = true;
}

void ManualClock::advanceMillis(int64_t ms) {
    now_ += ms;
}

int64_t ManualClock::millis() const {
    return now_.load();
}

}  // namespace eng
