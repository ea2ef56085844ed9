#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fishserver {

// What the server knows about each of the 41 fish kinds: the payout multiple
// (times the bullet's cannon multiple), the hit box sent to clients and how
// often the kind is scheduled.
struct FishKindInfo {
    int32_t multiple;
    int32_t boxWidth;
    int32_t boxHeight;
    uint32_t weight;  // relative chance in the schedule
};

constexpr int32_t kGrowingFishKind = 20;  // its multiple grows with hits of the maximum cannon
constexpr int32_t kGrowingFishMaxMultiple = 300;
constexpr int32_t kPrizeFishKind = 40;
constexpr int32_t kFreezeFishKind = 21;  // catching it stops every fish at the table for a while
constexpr int64_t kFreezeMs = 8000;

const std::array<FishKindInfo, 41>& fishKinds();

// The five per-kind tables of the game configuration and the schedule's mix of kinds, as the
// configuration holds them (index: the fish kind).
struct FishTables {
    std::array<int32_t, 41> multiples{};
    std::array<int32_t, 41> secondValues{};  // stored only by the client
    std::array<int32_t, 41> boxWidths{};
    std::array<int32_t, 41> boxHeights{};
    std::array<int32_t, 41> fifthValues{};  // handed to each new fish by the client
    std::array<uint32_t, 41> weights{};     // relative chance in the schedule
};
// The tables of fishKinds(); the second value repeats the multiple and the fifth is 1.
FishTables defaultFishTables();
// Kinds whose catch sweeps other fish (the client reports which): 22, 23 and 30..39.
bool isSweepKind(int32_t kind);
// Whether a sweep fish of `sweepKind` may take a fish of `kind`, as the client gathers them:
// the area bomb (22, inside its box) and kind 23 any kind but the prize fish, other sweep
// fish included; a king (30..39) only its own small kind.
bool sweepTakes(int32_t sweepKind, int32_t kind);
constexpr int32_t kAreaBombKind = 22;
constexpr int32_t kSweepAllKind = 23;
constexpr int32_t kFirstKingKind = 30;
constexpr int32_t kLastKingKind = 39;
constexpr bool validFishKind(int32_t kind) {
    return kind >= 0 && kind <= kPrizeFishKind;
}
// Whether a bomb may take a fish of `kind`: the client's bombs leave out the freezing
// fish, the sweep fish and the prize fish (21, 22, 23, 30..40).
bool bombTakes(int32_t kind);

}  // namespace fishserver
