/*
 * Holds the built-in table of fish kinds and the rules for which kinds a sweep fish or a bomb may
 * take. defaultFishTables() spreads the rows into one array per property, the form the game
 * configuration uses. The two rule functions look at kind numbers alone, so they hold whatever
 * multiples or weights are configured.
 */
#include "server/room/FishKinds.h"

namespace fishserver {

const std::array<FishKindInfo, 41>& fishKinds() {
    // The position in the list is the kind, five to a row: {40, 260, 130, 4} is kind 20 and the
    // last entry is kind 40. Inserting or moving an entry renumbers those behind it.
    static const std::array<FishKindInfo, 41> kKinds = {{
        {2, 36, 20, 120},   {2, 40, 22, 120},   {3, 44, 24, 110},   {4, 50, 26, 100},   {5, 56, 28, 90},
        {6, 60, 30, 80},    {7, 66, 32, 70},    {8, 72, 36, 60},    {9, 80, 40, 55},    {10, 90, 44, 50},
        {12, 100, 50, 40},  {15, 110, 56, 36},  {18, 120, 60, 32},  {20, 130, 64, 28},  {25, 140, 70, 24},
        {30, 150, 76, 20},  {35, 160, 80, 18},  {40, 170, 86, 16},  {50, 200, 100, 12}, {60, 220, 110, 10},
        {40, 260, 130, 4},  {20, 120, 120, 6},  {30, 110, 110, 4},  {30, 110, 110, 4},  {100, 240, 120, 4},
        {120, 250, 125, 3}, {150, 260, 130, 3}, {200, 280, 140, 2}, {250, 300, 150, 2}, {300, 320, 160, 1},
        {20, 120, 120, 3},  {25, 120, 120, 3},  {30, 130, 130, 3},  {35, 130, 130, 2},  {40, 140, 140, 2},
        {45, 140, 140, 2},  {50, 150, 150, 2},  {55, 150, 150, 1},  {60, 160, 160, 1},  {65, 160, 160, 1},
        {50, 180, 90, 3},
    }};
    return kKinds;
}

FishTables defaultFishTables() {
    FishTables t;
    const auto& kinds = fishKinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        t.multiples[k] = kinds[k].multiple;
        t.secondValues[k] = kinds[k].multiple;
        t.boxWidths[k] = kinds[k].boxWidth;
        t.boxHeights[k] = kinds[k].boxHeight;
        t.fifthValues[k] = 1;
        t.weights[k] = kinds[k].weight;
    }
    return t;
}

bool isSweepKind(int32_t kind) {
    return kind == kAreaBombKind || kind == kSweepAllKind ||
           (kind >= kFirstKingKind && kind <= kLastKingKind);
}

bool sweepTakes(int32_t sweepKind, int32_t kind) {
    if (!isSweepKind(sweepKind) || !validFishKind(kind) || kind == kPrizeFishKind) return false;
    // Kinds 22 and 23 lie below the first king and take whatever passed the check above. A king
    // takes the kind at its own offset, so 33 takes only kind 3.
    return sweepKind < kFirstKingKind || kind == sweepKind - kFirstKingKind;
}

bool bombTakes(int32_t kind) {
    return kind >= 0 && kind < kPrizeFishKind && kind != kFreezeFishKind && !isSweepKind(kind);
}

}  // namespace fishserver
