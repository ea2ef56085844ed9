#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace eng {

// The one source of wall-clock time for the engine and the client. Time stamps
// that rules depend on (idle and background limits, lock time-outs) read it, so
// a test can move time forward at once. Safe to read from any thread.
class Clock {
public:
    using Source = std::function<int64_t()>;  // milliseconds since the epoch

    static int64_t nowMillis();
    static int64_t nowSeconds() { return nowMillis() / 1000; }

    // Replaces the source (for tests); an empty source restores the system clock.
    static void setSource(Source source);
    static void reset() { setSource(nullptr); }
};

// A clock that moves only when told; install() makes it the Clock's source.
class ManualClock {
public:
    explicit ManualClock(int64_t startMillis = 1'700'000'000'000) : now_(startMillis) {}
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void install();
    void advanceMillis(int64_t ms);
    void advanceSeconds(double s) { advanceMillis(static_cast<int64_t>(s * 1000)); }
    int64_t millis() const;

private:
    std::atomic<int64_t> now_;
    bool installed_ = false;
};

}  // namespace eng
