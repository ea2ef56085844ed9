/*
 * Decides which fish enter the field, on which paths, and how long each one counts as live. spawn
 * adds a batch to live_ and returns it for the caller; find and pick hand out pointers into live_,
 * usable only until retire drops that fish. Times are milliseconds on the caller's clock, so spawn
 * and retire need the same one.
 */
#include "server/FishSchedule.h"

#include "server/FishKinds.h"

namespace fishserver {

namespace {

constexpr float kDelayStep = 0.4f;  // seconds between the fish of one batch
constexpr int64_t kGraceMs = 3000;  // catches of a fish just leaving the field still count
constexpr int32_t kDriftShare = 5;  // one batch in five rides a slow drift with a second path

}  // namespace

FishSchedule::FishSchedule(const TraceLibrary& paths, CatchDecider& random, uint32_t perBatch)
    : paths_(paths), random_(random), perBatch_(perBatch == 0 ? 1 : perBatch) {}

// Weighted draw: the roll is reduced by each weight it passes until it falls inside one. With
// weights 5, 3 and 2, a roll of 6 passes the first, leaves 1 and lands in kind 1.
int32_t FishSchedule::chooseKind() {
    const auto& kinds = fishKinds();
    uint32_t total = 0;
    for (const auto& k : kinds) total += k.weight;
    uint32_t roll = random_.below(total);
    for (int32_t kind = 0; kind < static_cast<int32_t>(kinds.size()); ++kind) {
        if (roll < kinds[kind].weight) return kind;
        roll -= kinds[kind].weight;
    }
    return 0;
}

// Needs at least one crossing path, which spawn checks before calling.
void FishSchedule::choosePaths(FishSpawn& fish) {
    const auto& drift = paths_.driftPaths();
    const auto& second = paths_.secondPaths();
    if (!drift.empty() && !second.empty() && random_.below(kDriftShare) == 0) {
        fish.firstPath = drift[random_.below(static_cast<uint32_t>(drift.size()))];
        fish.secondPath = second[random_.below(static_cast<uint32_t>(second.size()))];
        fish.secondStart =
            static_cast<int32_t>(random_.below(static_cast<uint32_t>(paths_.length(fish.secondPath))));
        return;
    }
    const auto& crossing = paths_.crossingPaths();
    fish.firstPath = crossing[random_.below(static_cast<uint32_t>(crossing.size()))];
}

std::vector<FishSpawn> FishSchedule::spawn(int64_t nowMs) {
    std::vector<FishSpawn> batch;
    if (paths_.crossingPaths().empty() || live_.size() >= kMaxLiveFish) return batch;
    const uint32_t count = 1 + random_.below(perBatch_);
    FishSpawn group;
    choosePaths(group);  // a batch swims as a loose school on one path
    for (uint32_t i = 0; i < count && live_.size() < kMaxLiveFish; ++i) {
        FishSpawn fish = group;
        fish.delay = kDelayStep * static_cast<float>(i);
        fish.id = nextId_;
        // Wraps to 1 instead of overflowing.
        nextId_ = nextId_ == INT32_MAX ? 1 : nextId_ + 1;
        fish.kind = chooseKind();
        fish.dx = static_cast<float>(random_.below(41)) - 20.0f;
        fish.dy = static_cast<float>(random_.below(41)) - 20.0f;
        fish.drawOrder = nextOrder_++;
        // Path length counts steps at 60 a second. The third fish of a batch (delay 0.8 s) on a
        // path of length 600 gets 800 + 10000 ms, and with the grace expires 13800 ms after nowMs.
        const int64_t lifeMs =
            static_cast<int64_t>(fish.delay * 1000) + paths_.length(fish.firstPath) * 1000 / 60;
        live_[fish.id] =
            LiveFish{fish.id, fish.kind, fishKinds()[fish.kind].multiple, nowMs + lifeMs + kGraceMs};
        batch.push_back(fish);
    }
    return batch;
}

LiveFish* FishSchedule::find(int32_t id) {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

void FishSchedule::retire(int64_t nowMs) {
    for (auto it = live_.begin(); it != live_.end();) {
        // A fish is dropped once nowMs reaches expiresMs. Going on from erase's result keeps the
        // iterator valid.
        it = it->second.expiresMs <= nowMs ? live_.erase(it) : std::next(it);
    }
}

void FishSchedule::extendAll(int64_t ms) {
    for (auto& [id, fish] : live_) fish.expiresMs += ms;
}

const LiveFish* FishSchedule::pick() {
    if (live_.empty()) return nullptr;
    auto it = live_.begin();
    std::advance(it, random_.below(static_cast<uint32_t>(live_.size())));
    return &it->second;
}

}  // namespace fishserver
