#include "server/room/FishSchedule.h"

#include <algorithm>

namespace fishserver {

namespace {

constexpr int64_t kGraceMs = 3000;         // catches of a fish just leaving the field still count
constexpr float kShoalGapSeconds = 2.5f;   // between the first fish of two shoals of an opening
constexpr float kShoalStepSeconds = 0.3f;  // between the fish of one shoal
constexpr float kShoalSpacing = 36.0f;     // points between neighbours in a shoal

}  // namespace

FishSchedule::FishSchedule(const TraceLibrary& paths, CatchDecider& random, const FishTables& tables,
                           FishMix mix)
    : paths_(paths), random_(random), tables_(tables), mix_(mix) {
    if (mix_.perBatch == 0) mix_.perBatch = 1;
}

int32_t FishSchedule::chooseKind() {
    uint32_t total = 0;
    for (uint32_t w : tables_.weights) total += w;
    uint32_t roll = random_.below(total);
    for (int32_t kind = 0; kind < static_cast<int32_t>(tables_.weights.size()); ++kind) {
        if (roll < tables_.weights[kind]) return kind;
        roll -= tables_.weights[kind];
    }
    return 0;
}

void FishSchedule::choosePaths(FishSpawn& fish) {
    const auto& drift = paths_.driftPaths();
    const auto& second = paths_.secondPaths();
    if (!drift.empty() && !second.empty() && random_.below(100) < mix_.secondPathPercent) {
        fish.firstPath = drift[random_.below(static_cast<uint32_t>(drift.size()))];
        fish.secondPath = second[random_.below(static_cast<uint32_t>(second.size()))];
        fish.secondStart =
            static_cast<int32_t>(random_.below(static_cast<uint32_t>(paths_.length(fish.secondPath))));
        return;
    }
    const auto& crossing = paths_.crossingPaths();
    fish.firstPath = crossing[random_.below(static_cast<uint32_t>(crossing.size()))];
}

void FishSchedule::enlist(FishSpawn& fish, int64_t nowMs) {
    fish.id = nextId_;
    nextId_ = nextId_ == INT32_MAX ? 1 : nextId_ + 1;
    fish.drawOrder = nextOrder_++;
    const int64_t lifeMs =
        static_cast<int64_t>(fish.delay * 1000) + paths_.length(fish.firstPath) * 1000 / 60;
    live_[fish.id] = LiveFish{fish.id, fish.kind, tables_.multiples[fish.kind], nowMs + lifeMs + kGraceMs};
}

std::vector<FishSpawn> FishSchedule::spawn(int64_t nowMs) {
    std::vector<FishSpawn> batch;
    if (paths_.crossingPaths().empty() || live_.size() >= kMaxLiveFish) return batch;
    const uint32_t count = 1 + random_.below(mix_.perBatch);
    FishSpawn group;
    choosePaths(group);  // a batch swims as a loose school on one path
    for (uint32_t i = 0; i < count && live_.size() < kMaxLiveFish; ++i) {
        FishSpawn fish = group;
        fish.delay = static_cast<float>(mix_.delayStepMs) / 1000.0f * static_cast<float>(i);
        fish.kind = chooseKind();
        fish.dx = static_cast<float>(random_.below(41)) - 20.0f;
        fish.dy = static_cast<float>(random_.below(41)) - 20.0f;
        enlist(fish, nowMs);
        batch.push_back(fish);
    }
    return batch;
}

std::vector<FishSpawn> FishSchedule::spawnShoals(int64_t nowMs, uint32_t count) {
    std::vector<FishSpawn> opening;
    const auto& crossing = paths_.crossingPaths();
    if (crossing.empty()) return opening;
    for (uint32_t shoal = 0; opening.size() < count && live_.size() < kMaxLiveFish; ++shoal) {
        FishSpawn base;
        base.firstPath = crossing[random_.below(static_cast<uint32_t>(crossing.size()))];
        base.kind = chooseKind();
        const uint32_t size = std::min<uint32_t>(kShoalSize, count - static_cast<uint32_t>(opening.size()));
        for (uint32_t i = 0; i < size && live_.size() < kMaxLiveFish; ++i) {
            FishSpawn fish = base;
            fish.delay =
                kShoalGapSeconds * static_cast<float>(shoal) + kShoalStepSeconds * static_cast<float>(i);
            // Two abreast, one pair behind the other.
            fish.dx = (static_cast<float>(i % 2) - 0.5f) * kShoalSpacing;
            fish.dy = (static_cast<float>(i / 2) - 1.0f) * kShoalSpacing;
            enlist(fish, nowMs);
            opening.push_back(fish);
        }
    }
    return opening;
}

LiveFish* FishSchedule::find(int32_t id) {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

void FishSchedule::retire(int64_t nowMs) {
    for (auto it = live_.begin(); it != live_.end();) {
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
