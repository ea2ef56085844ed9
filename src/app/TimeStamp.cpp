/*
 * Narrows the engine clock's seconds and milliseconds to signed 32-bit stamps.
 */
#include "app/TimeStamp.h"

#include "engine/base/Clock.h"

int32_t ZvSystemSecond() {
    return static_cast<int32_t>(eng::Clock::nowSeconds());
}

int32_t ZvMillisecondNow() {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(eng::Clock::nowMillis())));
}
