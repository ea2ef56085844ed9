#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "server/CatchDecider.h"
#include "server/TraceLibrary.h"

namespace fishserver {

struct LiveFish {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t multiple = 0;
    int64_t expiresMs = 0;
};

// One fish as CMD_S_FishTraceEx announces it.
struct FishSpawn {
    float delay = 0;
    int32_t id = 0;
    int32_t kind = 0;
    float dx = 0;
    float dy = 0;
    int32_t firstPath = 0;
    int32_t secondPath = -1;
    int32_t secondStart = 0;
    uint16_t drawOrder = 0;
};

// The fish of one table: which are swimming and until when, and the next batch.
// A fish lives from its announcement until its first path has run out.
class FishSchedule {
public:
    static constexpr size_t kMaxLiveFish = 160;

    FishSchedule(const TraceLibrary& paths, CatchDecider& random, uint32_t perBatch);

    // Chooses and registers a batch; empty when the table is full of fish.
    std::vector<FishSpawn> spawn(int64_t nowMs);
    LiveFish* find(int32_t id);
    void remove(int32_t id) { live_.erase(id); }
    void retire(int64_t nowMs);
    // Every swimming fish stands still for `ms`, so each lives that much longer.
    void extendAll(int64_t ms);
    void clear() { live_.clear(); }
    size_t size() const { return live_.size(); }
    const std::map<int32_t, LiveFish>& live() const { return live_; }
    // Any swimming fish, chosen at random (null when none).
    const LiveFish* pick();

private:
    int32_t chooseKind();
    void choosePaths(FishSpawn& fish);

    const TraceLibrary& paths_;
    CatchDecider& random_;
    uint32_t perBatch_;
    int32_t nextId_ = 1;
    uint16_t nextOrder_ = 1;
    std::map<int32_t, LiveFish> live_;
};

}  // namespace fishserver
