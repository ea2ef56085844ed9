#pragma once

#include <cstdint>

// Wall-clock stamps from the engine's injectable clock, so rules that compare them
// (idle and background limits) can be tested by moving the clock.

// Seconds since the Unix epoch.
int32_t ZvSystemSecond();
// Milliseconds since the Unix epoch cut to 32 bits; it wraps, so only differences mean anything.
int32_t ZvMillisecondNow();
