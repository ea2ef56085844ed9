// The size rule of every game message the room reads.
#include <gtest/gtest.h>

#include "room/CGameManager.h"
#include "room/GameRecords.h"

namespace {

using game::SizeCheck;

// Checks the table that maps a sub command to the size its payload must have, and then the
// arithmetic applied to that size. The first test looks up each listed number and compares kind
// and size, and expects null for numbers outside the table. The second takes four rules from the
// same lookup and hands sizes near their bounds to sizeFits. The two share nothing but the static
// lookup, so no room is built.
struct Rule {
    uint16_t sub;
    SizeCheck check;
    size_t size;
};

TEST(GameRecordsTest, EveryReceivedSubCommandHasItsRule) {
    const Rule rules[] = {
        {1700, SizeCheck::None, 0},          {1701, SizeCheck::None, 0},
        {1702, SizeCheck::None, 0},          {1703, SizeCheck::AtLeast, 10},
        {1704, SizeCheck::Counted, 18},      {1705, SizeCheck::AtLeast, 6},
        {1706, SizeCheck::None, 0},          {1708, SizeCheck::AtLeast, 25},
        {1709, SizeCheck::AtLeast, 36},      {1711, SizeCheck::None, 0},
        {1712, SizeCheck::Config, 900},      {1713, SizeCheck::None, 0},
        {1714, SizeCheck::AtLeast, 10},      {1715, SizeCheck::AtLeast, 19},
        {1716, SizeCheck::None, 0},          {1717, SizeCheck::AtLeast, 18},
        {1718, SizeCheck::Repeated, 36},     {1719, SizeCheck::None, 0},
        {1726, SizeCheck::AtLeast, 18},      {1731, SizeCheck::Exact, 12},
        {1732, SizeCheck::CountedExact, 18}, {1733, SizeCheck::Exact, 10},
        {1734, SizeCheck::CountedExact, 18}, {1736, SizeCheck::Exact, 10},
        {1737, SizeCheck::Exact, 10},        {1738, SizeCheck::Exact, 20},
        {1800, SizeCheck::AtLeast, 8},       {1801, SizeCheck::AtLeast, 8},
        {1802, SizeCheck::AtLeast, 8},
    };
    for (const Rule& expected : rules) {
        SCOPED_TRACE(expected.sub);
        const game::RecordRule* rule = CGameManager::gameMessageRule(expected.sub);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->check, expected.check);
        EXPECT_EQ(rule->size, expected.size);
    }
    // Gaps between known numbers, both neighbours of the 1800 group and two far values give null,
    // so a caller has to test the pointer before it reads a rule.
    for (uint16_t unknown : {0, 1707, 1710, 1720, 1735, 1799, 1803, 79})
        EXPECT_EQ(CGameManager::gameMessageRule(unknown), nullptr);
}

TEST(GameRecordsTest, SizesFitTheirRules) {
    const auto& exact = *CGameManager::gameMessageRule(game::kSubActivateFailure);
    EXPECT_TRUE(game::sizeFits(exact, 12));
    EXPECT_FALSE(game::sizeFits(exact, 11));
    EXPECT_FALSE(game::sizeFits(exact, 13));
    const auto& atLeast = *CGameManager::gameMessageRule(game::kSubCatchFish);
    EXPECT_FALSE(game::sizeFits(atLeast, 24));
    EXPECT_TRUE(game::sizeFits(atLeast, 25));
    EXPECT_TRUE(game::sizeFits(atLeast, 400));
    const auto& none = *CGameManager::gameMessageRule(game::kSubGameHeart);
    EXPECT_TRUE(game::sizeFits(none, 0));
    const auto& repeated = *CGameManager::gameMessageRule(game::kSubFishTraceEx);
    // One record of 36 bytes is the least: 35 fails, while 71, one record and 35 bytes over,
    // passes, so the size need not be a multiple of 36.
    EXPECT_FALSE(game::sizeFits(repeated, 35));
    EXPECT_TRUE(game::sizeFits(repeated, 71));
}

}  // namespace
