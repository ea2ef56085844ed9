/*
 * Keeps the flag and the time it was last set under one mutex, so another thread never reads one
 * without the other.
 */
#include "protocol/BackgroundState.h"

#include "engine/base/Clock.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kBackgroundLimit = 600;

// Seconds since the epoch as the stamp keeps them (32-bit).
int32_t nowSeconds() {
    return static_cast<int32_t>(eng::Clock::nowSeconds());
}

}  // namespace

void BackgroundState::set(bool inBackground) {
    std::lock_guard lock(mutex_);
    inBackground_ = inBackground;
    stamp_ = nowSeconds();
}

bool BackgroundState::getInBgFlg() const {
    std::lock_guard lock(mutex_);
    return inBackground_;
}

bool BackgroundState::ReachBgTimeMax() const {
    std::lock_guard lock(mutex_);
    if (!inBackground_) return false;
    // The remainder keeps its sign: a clock set back 100 seconds gives -100, which the next line
    // turns into 86300, past the limit.
    int64_t elapsed = (int64_t{nowSeconds()} - stamp_) % kSecondsPerDay;
    if (elapsed < 0) elapsed += kSecondsPerDay;
    return elapsed >= kBackgroundLimit;
}

int32_t BackgroundState::stamp() const {
    std::lock_guard lock(mutex_);
    return stamp_;
}
