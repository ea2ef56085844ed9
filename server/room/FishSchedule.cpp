/*
 * Makes up the fish announcements of one table, registers the fish a client can show and computes
 * where each one is at a given time. spawn() and spawnShoals() choose paths, kinds and offsets,
 * then enlist() numbers each fish, applies the configured faults and stores a LiveFish. Positions
 * are never stepped: they follow from the entry time, the path and the list of freezes. A fish
 * counts against kMaxLiveFish until remove(), retire() or clear() drops it, and clear() leaves the
 * freezes in place.
 */
#include "server/room/FishSchedule.h"

#include <algorithm>

namespace fishserver {

namespace {

constexpr int64_t kGraceMs = 3000;         // catches of a fish just leaving the field still count
constexpr float kShoalGapSeconds = 2.5f;   // between the first fish of two shoals of an opening
constexpr float kShoalStepSeconds = 0.3f;  // between the fish of one shoal
constexpr float kShoalSpacing = 36.0f;     // points between neighbours in a shoal
constexpr int32_t kBadKinds[] = {41, -1, 1000};
constexpr uint32_t kBadPathVariants = 4;  // missing first, empty first, missing second, empty second

}  // namespace

FishSchedule::FishSchedule(const TraceLibrary& paths, CatchDecider& random, const FishTables& tables,
                           FishMix mix)
    : paths_(paths), random_(random), tables_(tables), mix_(mix) {
    if (mix_.perBatch == 0) mix_.perBatch = 1;
}

int32_t FishSchedule::chooseKind() {
    if (mix_.kindCycle) {
        const int32_t kind = nextCycleKind_;
        nextCycleKind_ = (nextCycleKind_ + 1) % static_cast<int32_t>(tables_.weights.size());
        return kind;
    }
    uint32_t total = 0;
    for (uint32_t w : tables_.weights) total += w;
    // The roll walks down the weights: with weights 120, 120, 110, a roll of 130 passes kind 0,
    // leaves 10 and picks kind 1. A kind of weight 0 is never picked by the loop; if all weights
    // are 0, the result is kind 0.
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
        // A random starting point on the second path lets batches that share the same pair of
        // paths still move differently.
        fish.secondStart =
            static_cast<int32_t>(random_.below(static_cast<uint32_t>(paths_.length(fish.secondPath))));
        return;
    }
    const auto& crossing = paths_.crossingPaths();
    fish.firstPath = crossing[random_.below(static_cast<uint32_t>(crossing.size()))];
}

void FishSchedule::spoilPath(FishSpawn& fish, uint32_t variant) {
    const auto& empty = paths_.emptyPaths();
    // Without an empty record in the library, an empty path is named by a missing one.
    const int32_t emptyOrMissing = empty.empty() ? paths_.missingPath() : empty.front();
    switch (variant % kBadPathVariants) {
        case 0:
            fish.firstPath = paths_.missingPath();
            break;
        case 1:
            fish.firstPath = emptyOrMissing;
            break;
        case 2:
            fish.secondPath = paths_.missingPath();
            fish.secondStart = static_cast<int32_t>(random_.below(100));
            break;
        default:
            fish.secondPath = emptyOrMissing;
            fish.secondStart = static_cast<int32_t>(random_.below(100));
            break;
    }
}

void FishSchedule::enlist(FishSpawn& fish, int64_t nowMs) {
    fish.id = nextId_;
    // Ids wrap to 1 rather than overflow, so they stay positive.
    nextId_ = nextId_ == INT32_MAX ? 1 : nextId_ + 1;
    fish.drawOrder = nextOrder_++;
    ++announced_;
    if (mix_.badKindEvery > 0 && announced_ % mix_.badKindEvery == 0) {
        // With badKindEvery at 10, fish 10, 20 and 30 get 41, -1 and 1000, and fish 40 gets 41
        // again.
        fish.kind = kBadKinds[(announced_ / mix_.badKindEvery - 1) % std::size(kBadKinds)];
    }
    if (mix_.badPathEvery > 0 && announced_ % mix_.badPathEvery == 0) {
        spoilPath(fish, announced_ / mix_.badPathEvery - 1);
    }
    // What a client drops never swims: a kind it cannot show, a first path it cannot follow.
    const std::vector<PathPoint>* first = paths_.points(fish.firstPath);
    // The caller still announces such a fish under its id, but find() will not know it and it
    // takes no room in the table.
    if (!validFishKind(fish.kind) || !first) return;
    LiveFish live;
    live.id = fish.id;
    live.kind = fish.kind;
    live.multiple = tables_.multiples[fish.kind];
    live.firstPath = fish.firstPath;
    // A second path without points is stored as -1, so the fish is tracked along its first path
    // alone.
    live.secondPath = paths_.points(fish.secondPath) ? fish.secondPath : -1;
    live.secondStart = live.secondPath < 0 ? 0 : fish.secondStart;
    live.dx = fish.dx;
    live.dy = fish.dy;
    live.enterMs = nowMs + static_cast<int64_t>(fish.delay * 1000);
    live.frames = static_cast<int32_t>(first->size());
    live_[fish.id] = live;
}

std::vector<FishSpawn> FishSchedule::spawn(int64_t nowMs) {
    std::vector<FishSpawn> batch;
    if (paths_.crossingPaths().empty() || live_.size() >= kMaxLiveFish) return batch;
    const uint32_t count = 1 + random_.below(mix_.perBatch);
    FishSpawn group;
    choosePaths(group);  // a batch swims as a loose school on one path
    // The capacity is checked again for each fish, since every registered one brings the table
    // closer to full; the batch may end short of its count.
    for (uint32_t i = 0; i < count && live_.size() < kMaxLiveFish; ++i) {
        FishSpawn fish = group;
        fish.delay = static_cast<float>(mix_.delayStepMs) / 1000.0f * static_cast<float>(i);
        fish.kind = chooseKind();
        // Whole offsets from -20 to 20 points spread the school around its shared path.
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
        // The last shoal is cut to what is left: a count of 20 gives shoals of 6, 6, 6 and 2.
        const uint32_t size = std::min<uint32_t>(kShoalSize, count - static_cast<uint32_t>(opening.size()));
        for (uint32_t i = 0; i < size && live_.size() < kMaxLiveFish; ++i) {
            FishSpawn fish = base;
            // The fourth fish of the second shoal (shoal 1, i 3) waits 2.5 + 0.9 = 3.4 seconds.
            fish.delay =
                kShoalGapSeconds * static_cast<float>(shoal) + kShoalStepSeconds * static_cast<float>(i);
            // Two abreast, one pair behind the other.
            fish.dx = (static_cast<float>(i % 2) - 0.5f) * kShoalSpacing;
            // The integer division puts the three pairs at dy -36, 0 and 36, with dx at -18 or 18.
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

const LiveFish* FishSchedule::find(int32_t id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : &it->second;
}

void FishSchedule::retire(int64_t nowMs) {
    for (auto it = live_.begin(); it != live_.end();) {
        it = leaveMs(it->second) + kGraceMs <= nowMs ? live_.erase(it) : std::next(it);
    }
    // No fish lives long enough to care about a freeze of ten minutes ago.
    std::erase_if(freezes_, [nowMs](const auto& f) { return f.second < nowMs - 600000; });
}

void FishSchedule::freeze(int64_t nowMs, int64_t ms) {
    if (ms <= 0) return;
    // A freeze during another begins where the last one ends, so the intervals never overlap and
    // their lengths can be added. After [1000, 9000), a freeze of 8000 ms at 5000 adds [9000,
    // 13000). One that would end sooner than the last adds an empty interval.
    const int64_t from = freezes_.empty() ? nowMs : std::max(nowMs, freezes_.back().second);
    freezes_.emplace_back(from, std::max(from, nowMs + ms));
}

int64_t FishSchedule::frozenBetween(int64_t from, int64_t to) const {
    int64_t frozen = 0;
    for (const auto& [start, end] : freezes_)
        frozen += std::max<int64_t>(0, std::min(to, end) - std::max(from, start));
    return frozen;
}

int64_t FishSchedule::leaveMs(const LiveFish& fish) const {
    int64_t end = fish.enterMs + int64_t{fish.frames} * 1000 / 60;
    // Each freeze pushes the end back and may bring the next within reach, so they must be taken
    // in time order. A fish of 600 frames entering at 0 would leave at 10000; [9000, 17000) moves
    // that to 18000, and a following [17000, 20000) to 21000. A freeze begun before the fish
    // entered counts only from its entry.
    for (const auto& [start, stop] : freezes_) {
        if (start < end && stop > fish.enterMs) end += stop - std::max(start, fish.enterMs);
    }
    return end;
}

int64_t FishSchedule::frameAt(const LiveFish& fish, int64_t ms) const {
    const int64_t since = ms - fish.enterMs;
    // Rounds away from zero, so even 1 ms before entry gives frame -1. Plain integer division
    // would give frame 0 and put the fish on the field too early.
    if (since < 0) return -((-since * 60 + 999) / 1000);
    // Frozen time is taken out before converting: 1000 ms after entry with 400 ms of freeze is
    // frame 36.
    return (since - frozenBetween(fish.enterMs, ms)) * 60 / 1000;
}

std::optional<PathPoint> FishSchedule::pointAtFrame(const LiveFish& fish, int64_t frame) const {
    const std::vector<PathPoint>* first = paths_.points(fish.firstPath);
    if (!first || frame < 0 || frame >= static_cast<int64_t>(first->size())) return std::nullopt;
    PathPoint p = (*first)[static_cast<size_t>(frame)];
    p.x += fish.dx;
    p.y += fish.dy;
    if (const std::vector<PathPoint>* second = paths_.points(fish.secondPath)) {
        const auto n = static_cast<int64_t>(second->size());
        // The second path repeats for as long as the first one lasts: start 90 and frame 20 on 100
        // points give point 10. The added n keeps the index from going negative if the start is
        // negative.
        const PathPoint& s = (*second)[static_cast<size_t>(((fish.secondStart + frame) % n + n) % n)];
        p.x += s.x;
        p.y += s.y;
        // The angle comes from the second path alone, while the positions of both paths add up.
        p.angle = s.angle;
    }
    return p;
}

bool FishSchedule::seen(const LiveFish& fish, int64_t ms, int64_t slackMs,
                        const std::function<bool(const PathPoint&, int64_t)>& where) const {
    // Only the moments of its life on the field count, however wide the slack.
    const int64_t slack = std::max<int64_t>(slackMs, 0);
    // When the window misses the fish's life altogether, from lies after to and the loop returns
    // false at once.
    const int64_t from = std::max(ms - slack, fish.enterMs), to = std::min(ms + slack, leaveMs(fish));
    for (int64_t frame = 0;; ++frame) {
        // Computed from the frame count instead of adding a rounded step, so 60 frames span
        // exactly 1000 ms and no error builds up.
        const int64_t at = from + frame * 1000 / 60;
        if (at > to) return false;
        const std::optional<PathPoint> p = pointAt(fish, at);
        if (p && where(*p, at)) return true;
    }
}

}  // namespace fishserver
