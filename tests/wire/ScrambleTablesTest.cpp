/*
 * Checks that the send table holds each of the 256 byte values once and that the receive table
 * undoes it, whichever of the two is applied first.
 */
#include <gtest/gtest.h>

#include <set>

#include "wire/ScrambleTables.h"

namespace {

TEST(ScrambleTablesTest, EachTableIsAPermutationAndTheOthersInverse) {
    std::set<int> seen(wire::kSendTable.begin(), wire::kSendTable.end());
    EXPECT_EQ(seen.size(), 256u);
    int fixedPoints = 0;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(wire::kRecvTable[wire::kSendTable[b]], b);
        EXPECT_EQ(wire::kSendTable[wire::kRecvTable[b]], b);
        fixedPoints += wire::kSendTable[b] == b;
    }
    EXPECT_LT(fixedPoints, 8);  // a shuffle, not the identity
}

}  // namespace
