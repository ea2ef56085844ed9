#pragma once

#include <cstdint>
#include <type_traits>

#include "room/FPoint.h"

// One request to build a fish's path, copied by value to the path builder. It
// names the fish by id: the fish object itself never leaves the main thread.
struct FishTraceInfoEx {
    float delay = 0;          // seconds before the fish enters the play field
    int32_t firstPath = 0;    // number of the first path
    FPoint offset;            // added to every point
    int32_t secondPath = -1;  // -1, or a number the library lacks: none
    int32_t secondStart = 0;  // second-path point that goes with point 0 of the first path
    int32_t fishId = 0;       // the fish the path is built for
};

static_assert(sizeof(FishTraceInfoEx) == 28);
static_assert(std::is_trivially_copyable_v<FishTraceInfoEx>);
