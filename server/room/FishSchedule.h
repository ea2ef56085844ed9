#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "server/room/CatchDecider.h"
#include "server/room/FishKinds.h"
#include "server/room/TraceLibrary.h"

namespace fishserver {

// A fish the clients show: where it swims and when. It enters the field at point 0 of its path
// when its delay has run out and moves one point per frame (60 a second) while the table is not
// frozen, its second path (when it has one) displacing it cyclically.
struct LiveFish {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t multiple = 0;
    int32_t firstPath = 0;
    int32_t secondPath = -1;  // -1: none (also for a number the clients cannot follow)
    int32_t secondStart = 0;
    float dx = 0;
    float dy = 0;
    int64_t enterMs = 0;  // its delay run out
    int32_t frames = 0;   // points of its first path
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

// How a table's fish are chosen: kinds by the weights of the tables (or every kind in turn),
// batch sizes, the delays between the fish of a batch, how often a batch rides a drift with a
// second path, and the faults of the announcements.
struct FishMix {
    uint32_t perBatch = 5;  // a batch holds 1 to this many fish
    uint32_t delayStepMs = 400;
    uint32_t secondPathPercent = 20;
    bool kindCycle = false;     // kinds 0..40 in turn instead of by weight
    uint32_t badKindEvery = 0;  // this fish gets a kind outside 0..40 (no client shows it)
    uint32_t badPathEvery = 0;  // this fish names a missing or empty path
};

// The fish of one table: which are swimming, where and until when, and the next batch.
// A fish lives from its announcement until its first path has run out (and a grace after).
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
    const LiveFish* find(int32_t id) const;
    void remove(int32_t id) { live_.erase(id); }
    void retire(int64_t nowMs);
    // The table stands still from `nowMs` for `ms`: fish on the field keep their place, fish
    // released meanwhile wait at their first point.
    void freeze(int64_t nowMs, int64_t ms);
    // When the fish has walked its whole path, the freezes it stood through included.
    int64_t leaveMs(const LiveFish& fish) const;
    void clear() { live_.clear(); }
    size_t size() const { return live_.size(); }
    const std::map<int32_t, LiveFish>& live() const { return live_; }

    // The frame of its path a fish stands at at `ms` (negative before it enters).
    int64_t frameAt(const LiveFish& fish, int64_t ms) const;
    // Where the fish stands in that frame; none outside its path.
    std::optional<PathPoint> pointAtFrame(const LiveFish& fish, int64_t frame) const;
    std::optional<PathPoint> pointAt(const LiveFish& fish, int64_t ms) const {
        return pointAtFrame(fish, frameAt(fish, ms));
    }
    // Whether `where` holds for the fish at some moment within `slackMs` of `ms`, looked at frame
    // by frame (it is given the fish's point and the moment).
    bool seen(const LiveFish& fish, int64_t ms, int64_t slackMs,
              const std::function<bool(const PathPoint&, int64_t)>& where) const;

private:
    int32_t chooseKind();
    void choosePaths(FishSpawn& fish);
    // Gives the fish its id and drawing order, applies the announcement faults and registers
    // it as swimming when a client can show it.
    void enlist(FishSpawn& fish, int64_t nowMs);
    void spoilPath(FishSpawn& fish, uint32_t variant);
    // Time the table stood still within [from, to).
    int64_t frozenBetween(int64_t from, int64_t to) const;

    const TraceLibrary& paths_;
    CatchDecider& random_;
    const FishTables& tables_;
    FishMix mix_;
    int32_t nextId_ = 1;
    uint16_t nextOrder_ = 1;
    int32_t nextCycleKind_ = 0;
    uint32_t announced_ = 0;  // fish announced, for the faults
    std::map<int32_t, LiveFish> live_;
    std::vector<std::pair<int64_t, int64_t>> freezes_;  // [from, to), in order, never overlapping
};

}  // namespace fishserver
