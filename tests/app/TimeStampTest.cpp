#include <gtest/gtest.h>

#include "app/TimeStamp.h"
#include "support/EngineTest.h"

namespace {

class TimeStampTest : public fishtest::EngineTest {};

TEST_F(TimeStampTest, StampsFollowTheClockAndMillisecondsWrapAt32Bits) {
    // The fixture's clock starts at 1 700 000 000 000 ms, which is beyond 32 bits.
    EXPECT_EQ(ZvSystemSecond(), 1700000000);
    const int32_t before = ZvMillisecondNow();
    EXPECT_EQ(before, -807049216);  // 1 700 000 000 000 mod 2^32, read as signed
    clock.advanceSeconds(600.25);
    EXPECT_EQ(ZvSystemSecond(), 1700000600);
    EXPECT_EQ(static_cast<uint32_t>(ZvMillisecondNow()) - static_cast<uint32_t>(before), 600250u);
}

}  // namespace
