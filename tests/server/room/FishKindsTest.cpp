/*
 * Pins down, by pairs of kinds, which fish a sweep fish or a bomb takes along, including kinds
 * that are neither and a negative one.
 */
#include <gtest/gtest.h>

#include "server/room/FishKinds.h"

namespace {

using fishserver::bombTakes;
using fishserver::sweepTakes;

// Kinds 30 to 39 sweep the kind 30 below their own, so 33 takes 3 but not 4; 22 and 23 sweep
// widely, yet not kind 40.
TEST(FishKindsTest, SweepsAndBombsTakeWhatTheClientGathers) {
    const struct {
        int32_t sweepKind, kind;
        bool taken;
    } sweeps[] = {
        {22, 0, true},  {22, 21, true},  {22, 40, false}, {22, 23, true},  {23, 19, true}, {23, 40, false},
        {23, 30, true}, {23, 41, false}, {33, 3, true},   {33, 4, false},  {30, 0, true},  {39, 9, true},
        {39, 0, false}, {5, 0, false},   {40, 0, false},  {33, 40, false},
    };
    for (const auto& c : sweeps)
        EXPECT_EQ(sweepTakes(c.sweepKind, c.kind), c.taken) << c.sweepKind << "/" << c.kind;
    const struct {
        int32_t kind;
        bool taken;
    } bombs[] = {{0, true},  {20, true},  {21, false}, {22, false}, {23, false}, {24, true},
                 {29, true}, {30, false}, {39, false}, {40, false}, {41, false}, {-1, false}};
    for (const auto& c : bombs) EXPECT_EQ(bombTakes(c.kind), c.taken) << c.kind;
}

}  // namespace
