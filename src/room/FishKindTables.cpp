/*
 * Constant tables, fixed at compile time, behind the sheet names, shadow offsets, catch effects
 * and dishes of the fish kinds. Each table lookup checks the kind before it indexes, so a kind out
 * of range gives an empty or default answer instead of a read past the end. The lookups share no
 * changing state and need no set-up call or order.
 */
#include "room/FishKindTables.h"

#include <array>

#include "room/GameRecords.h"

namespace fishkind {
namespace {

// Kinds count from 0 but the sheet numbers from 1, so the row for kind 14 names the sheets of fish
// 15. Style 0 does not consult these rows.
struct StyledLook {
    int32_t kind;
    const char* style1;
    const char* style2;
};

// The kinds that look different in the richer rooms; every other kind k is
// "Animation fish" + (k + 1) in every style.
constexpr StyledLook kStyledLooks[] = {
    {10, "Animation fish11", "Animation fish11_tesmar"},
    {12, "Animation fish13", "Animation fish13_tesmar"},
    {14, "Animation fish15_korvan", "Animation fish15_tesmar"},
    {17, "Animation fish18_korvan", "Animation fish18"},
    {18, "Animation fish19_korvan", "Animation fish19_tesmar"},
    {19, "Animation fish20_korvan", "Animation fish20_tesmar"},
    {20, "Animation fish21_korvan", "Animation fish21_tesmar"},
    {21, "Animation fish22_korvan", "Animation fish22_tesmar"},
    {22, "Animation fish23_korvan", "Animation fish23_tesmar"},
};

// Indexed by kind, so the order of the entries matters: the 25 of them serve kinds 0 .. 24.
constexpr std::array<FPoint, 25> kShadows = {{
    {60, 30}, {55, 28}, {50, 25},   {45, 22}, {42, 20},   {40, 19}, {38, 18},  {36, 17}, {34, 16},
    {32, 15}, {30, 14}, {28, 13},   {26, 12}, {24, 11},   {22, 10}, {20, 9},   {18, 8},  {16, 7},
    {14, 6},  {14, 6},  {13, 5.5f}, {12, 5},  {11, 4.5f}, {10, 4},  {9, 3.5f},
}};
constexpr FPoint kFarShadow{8, 3};  // kinds 25 .. 59

constexpr const char* kCatch = "FishSounds/effect/catch.ogg";
constexpr const char* kElectric = "FishSounds/effect/electric_sound.mp3";
constexpr const char* kRing = "UI/boomingEffects/ExplodingRing.plist";
constexpr const char* kRing3 = "UI/boomingEffects/ExplodingRing3.plist";
constexpr const char* kRing4 = "UI/boomingEffects/ExplodingRing4.plist";
constexpr const char* kRing8 = "UI/boomingEffects/ExplodingRing8.plist";

constexpr CatchLook ring(const char* sound, const char* file, bool shake = false) {
    return {sound, file, Sword::None, false, shake};
}
constexpr CatchLook sword(const char* sound, Sword burst) {
    return {sound, nullptr, burst, false, false};
}
constexpr CatchLook shake(const char* sound) {
    return {sound, nullptr, Sword::None, false, true};
}

// The ranges and single entries together cover kinds 0 .. 40 without a gap. A kind left out would
// keep the default look, with no sound and no effect, so a larger kFishKindCount needs new entries
// here.
constexpr std::array<CatchLook, game::kFishKindCount> makeCatchLooks() {
    std::array<CatchLook, game::kFishKindCount> looks{};
    for (int k = 0; k <= 3; ++k) looks[k] = ring(kCatch, kRing4);
    for (int k = 4; k <= 7; ++k) looks[k] = sword(kCatch, Sword::A);
    for (int k = 8; k <= 11; ++k) looks[k] = sword(kCatch, Sword::B);
    looks[12] = sword("FishSounds/effect/fish13.ogg", Sword::C);
    looks[13] = sword("FishSounds/effect/fish14.ogg", Sword::C);
    looks[14] = sword("FishSounds/effect/fish15.ogg", Sword::C);
    looks[15] = ring("FishSounds/effect/fish16.ogg", kRing8, true);
    looks[16] = ring("FishSounds/effect/fish17.ogg", kRing8, true);
    looks[17] = ring("FishSounds/effect/fish18.ogg", kRing3, true);
    looks[18] = shake("FishSounds/effect/dragon_shout.ogg");
    looks[19] = shake("FishSounds/effect/fish20.ogg");
    looks[20] = ring("FishSounds/effect/fish21.ogg", kRing, true);
    // Written out in full because none of the helpers can set icePieces.
    looks[21] = {"FishSounds/effect/fish22.ogg", nullptr, Sword::None, true, true};
    looks[22] = ring(kElectric, kRing, true);
    looks[23] = shake("FishSounds/effect/fish24.ogg");
    for (int k = 24; k <= 26; ++k) looks[k] = ring("FishSounds/effect/fish25.ogg", kRing, true);
    for (int k = 27; k <= 29; ++k) looks[k] = ring("FishSounds/effect/fish28.ogg", kRing, true);
    for (int k = 30; k <= 39; ++k) looks[k] = ring(kElectric, kRing, true);
    looks[40] = shake(kCatch);
    return looks;
}

constexpr std::array<CatchLook, game::kFishKindCount> kCatchLooks = makeCatchLooks();
// A named constant rather than a temporary, because catchLook returns a reference that must
// outlive the call.
constexpr CatchLook kNoCatch{};

// One row of count and small kind per dish, indexed by kind - kFirstDish: kind 27 reads row 3,
// four fish of kind 5. Moving kLastDish up needs another row.
constexpr DishLook kDishes[] = {{3, 3}, {3, 4}, {3, 6}, {4, 5}, {4, 7}, {4, 9}};

}  // namespace

std::string lookName(int32_t style, int32_t kind) {
    if (!game::isFishKind(kind) || style < 0 || style >= kStyleCount) return {};
    if (style > 0) {
        // A kind without a row falls through to the numbered name: in style 1, kind 14 gives the
        // korvan sheet but kind 5 gives "Animation fish6".
        for (const StyledLook& look : kStyledLooks)
            if (look.kind == kind) return style == 1 ? look.style1 : look.style2;
    }
    return "Animation fish" + std::to_string(kind + 1);
}

FPoint shadowOffset(int32_t kind) {
    // Negative kinds must go before the cast, which would turn them into huge indexes. Kind 30
    // then gets the far shadow, and kind 60 a zero offset.
    if (kind < 0 || kind >= kTableSize) return {};
    const auto k = static_cast<size_t>(kind);
    return k < kShadows.size() ? kShadows[k] : kFarShadow;
}

float scale(int32_t /*kind*/) {
    return 1.0f;  // every kind is drawn at its sheet's size
}

const CatchLook& catchLook(int32_t kind) {
    return game::isFishKind(kind) ? kCatchLooks[static_cast<size_t>(kind)] : kNoCatch;
}

DishLook dishLook(int32_t kind) {
    return isDish(kind) ? kDishes[kind - kFirstDish] : DishLook{};
}

}  // namespace fishkind
