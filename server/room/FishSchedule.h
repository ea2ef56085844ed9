#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "server/room/CatchDecider.h"
#include "server/room/FishKinds.h"
#include "server/room/TraceLibrary.h"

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

// How a table's fish are chosen: kinds by the weights of the tables, batch sizes, the delays
// between the fish of a batch and how often a batch rides a drift with a second path.
struct FishMix {
    uint32_t perBatch = 5;  // a batch holds 1 to this many fish
    uint32_t delayStepMs = 400;
    uint32_t secondPathPercent = 20;
};

// The fish of one table: which are swimming and until when, and the next batch.
// A fish lives from its announcement until its first path has run out.
class FishSchedule {
public:
    static constexpr size_t kMaxLiveFish = 160;
    static constexpr uint32_t kShoalSize = 6;  // fish of one kind on one path in a scene's opening

    // `tables` gives each kind's multiple and weight; it must outlive the schedule.
    FishSchedule(const TraceLibrary& paths, CatchDecider& random, const FishTables& tables, FishMix mix);

    // Chooses and registers a batch; empty when the table is full of fish.
    std::vector<FishSpawn> spawn(int64_t nowMs);
    // The opening of a new scene: `count` fish in shoals, one path and one kind per shoal,
    // the shoals following each other (bounded by the table's capacity).
    std::vector<FishSpawn> spawnShoals(int64_t nowMs, uint32_t count);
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
    // Gives the fish its id and drawing order and registers it as swimming.
    void enlist(FishSpawn& fish, int64_t nowMs);

    const TraceLibrary& paths_;
    CatchDecider& random_;
    const FishTables& tables_;
    FishMix mix_;
    int32_t nextId_ = 1;
    uint16_t nextOrder_ = 1;
    std::map<int32_t, LiveFish> live_;
};

}  // namespace fishserver
