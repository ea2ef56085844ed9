/*
 * Checks the catch lottery by statistics: over many shots the winnings must approach the set share
 * of the bets, and equal seeds must give equal sequences of decisions.
 */
#include <gtest/gtest.h>

#include "server/room/CatchDecider.h"
#include "server/room/FishKinds.h"

namespace {

TEST(CatchDeciderTest, LongRunReturnMatchesTheConfiguredRatio) {
    for (double ratio : {0.97, 0.5}) {
        fishserver::CatchDecider decider(42, ratio);
        const auto& kinds = fishserver::fishKinds();
        double spent = 0, won = 0;
        for (int shot = 0; shot < 400000; ++shot) {
            const int32_t bet = 10;
            const int32_t multiple = kinds[static_cast<size_t>(shot) % kinds.size()].multiple;
            spent += bet;
            // A catch pays multiple times the bet, so at ratio 0.97 a fish of multiple 10 should
            // fall to about 9.7 shots in 100.
            if (decider.decide(multiple)) won += double{1} * multiple * bet;
        }
        EXPECT_NEAR(won / spent, ratio, 0.03) << "ratio " << ratio;
    }
}

TEST(CatchDeciderTest, SameSeedSameDecisions) {
    fishserver::CatchDecider a(7, 0.97), b(7, 0.97), c(8, 0.97);
    int same = 0, differ = 0;
    for (int i = 0; i < 1000; ++i) {
        const bool x = a.decide(3);
        same += x == b.decide(3);
        differ += x != c.decide(3);
    }
    EXPECT_EQ(same, 1000);
    EXPECT_GT(differ, 0);
}

}  // namespace
