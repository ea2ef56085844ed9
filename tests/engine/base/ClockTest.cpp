/*
 * Checks that a manual clock stands still until it is advanced, and that the system clock is back
 * once the manual one is destroyed.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace {

using ClockTest = fishtest::EngineTest;

TEST_F(ClockTest, ManualClockMovesOnlyWhenTold) {
    int64_t start = eng::Clock::nowMillis();
    EXPECT_EQ(eng::Clock::nowMillis(), start);
    clock.advanceSeconds(600);
    EXPECT_EQ(eng::Clock::nowSeconds(), start / 1000 + 600);
}

TEST(ClockResetTest, ResetRestoresTheSystemClock) {
    {
        eng::ManualClock manual(1000);
        manual.install();
        EXPECT_EQ(eng::Clock::nowMillis(), 1000);
    }
    // The manual clock stood at 1 s, so a value this large must come from the system clock.
    EXPECT_GT(eng::Clock::nowSeconds(), 1'600'000'000);
}

}  // namespace
