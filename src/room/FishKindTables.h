#pragma once

#include <cstdint>
#include <string>

#include "room/FPoint.h"

// What the fish kinds (0 .. 40) look and sound like: looks by room style,
// shadow offsets, scales and the catch sounds and effects. Every lookup takes
// any kind and style and answers "none" outside the tables.
namespace fishkind {

inline constexpr int32_t kGrowing = 20;
inline constexpr int32_t kFreezing = 21;
inline constexpr int32_t kAreaBomb = 22;
inline constexpr int32_t kSweepAll = 23;
inline constexpr int32_t kFirstDish = 24;
inline constexpr int32_t kLastDish = 29;
inline constexpr int32_t kFirstKing = 30;
inline constexpr int32_t kLastKing = 39;
inline constexpr int32_t kPrize = 40;
inline constexpr int32_t kDragon = 18;
inline constexpr int32_t kMermaid = 19;
inline constexpr int32_t kStyleCount = 3;
inline constexpr int32_t kTableSize = 60;  // the shadow and scale tables

inline constexpr bool isKing(int32_t kind) {
    return kind >= kFirstKing && kind <= kLastKing;
}
inline constexpr bool isDish(int32_t kind) {
    return kind >= kFirstDish && kind <= kLastDish;
}
// Kinds whose catch takes other fish with it.
inline constexpr bool isSweep(int32_t kind) {
    return kind == kAreaBomb || kind == kSweepAll || isKing(kind);
}

// The live look's catalogue name ("Animation fish12", "Animation fish15_korvan"),
// empty outside kinds 0 .. 40 and styles 0 .. 2. The death sheet adds "_die".
std::string lookName(int32_t style, int32_t kind);
// Where the shadow lies from the fish, in points, as the screen shows it.
FPoint shadowOffset(int32_t kind);
// The drawing scale (1 outside the table).
float scale(int32_t kind);

enum class Sword { None, A, B, C };

// A kind's catch: its sound and its effect.
struct CatchLook {
    const char* sound = nullptr;  // null: none
    const char* ring = nullptr;   // the ring burst's particle file, or null
    Sword sword = Sword::None;    // a sword burst of ice, then the ice-bomb sound
    bool icePieces = false;       // the freezing fish's shower of ice
    bool shake = false;           // the room shakes
};
// The catch of a kind; none outside 0 .. 40.
const CatchLook& catchLook(int32_t kind);

// Dishes and their small fish of kinds 24 .. 29 (count 0 outside).
struct DishLook {
    int count = 0;
    int32_t smallKind = 0;
};
DishLook dishLook(int32_t kind);

}  // namespace fishkind
