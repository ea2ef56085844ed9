/*
 * Checks the table's geometry against worked cases: firing angles, turned hit boxes, the regions
 * of the field and a fish's place over time. The last test builds a small path library in memory
 * and lets FishSchedule turn a time into a frame and a frame into a point, before and after a
 * freeze.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "server/room/FieldGeometry.h"
#include "server/room/FishSchedule.h"
#include "server/transport/ByteWriter.h"

namespace {

using fishserver::PathPoint;

// The angle is that of the first point seen from the second, with y growing upward: (100, 0) from
// the origin gives a quarter turn. Straight up comes out as a full turn, not 0; 0 is the answer
// for two equal points.
TEST(FieldGeometryTest, TheFiringAngleIsClockwiseFromStraightUpAsTheClientComputesIt) {
    const struct {
        float x1, y1, x2, y2;
        double angle;
    } cases[] = {
        {100, 0, 0, 0, M_PI / 2},      {0, 100, 0, 0, 2 * M_PI}, {0, -100, 0, 0, M_PI},
        {-100, 0, 0, 0, 3 * M_PI / 2}, {5, 5, 5, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(fishserver::calcAngle(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-5) << c.x1 << "," << c.y1;
}

// The box is 100 by 40 around the origin, edges included, so (50, 20) is in and (51, 0) is out.
// Turned by an eighth, (30, 30) lies about 42 along the long side, within 50, while (30, -30) lies
// 42 across it, past 20.
TEST(FieldGeometryTest, ATurnedBoxHoldsWhatLiesWithinItsEdges) {
    const struct {
        float angle, x, y;
        bool inside;
    } cases[] = {
        {0, 49, 19, true},          {0, 50, 20, true},        {0, 51, 0, false},
        {0, 0, 21, false},          {0, -49, -19, true},      {M_PI / 2, 0, 49, true},
        {M_PI / 2, 19, 0, true},    {M_PI / 2, 21, 0, false}, {M_PI / 4, 30, 30, true},
        {M_PI / 4, 30, -30, false},
    };
    for (const auto& c : cases) {
        const fishserver::TurnedBox box(100, 40, 0, 0, c.angle);
        EXPECT_EQ(box.contains(c.x, c.y), c.inside) << c.angle << " " << c.x << "," << c.y;
    }
}

TEST(FieldGeometryTest, RegionsAllowForWiderFieldsAndTheMargin) {
    const fishserver::FieldRules rules{1400, 40, 0};
    const struct {
        float x, y;
        bool anyField, localBomb, everyField;
    } cases[] = {
        {500, 300, true, true, true},    {-30, 300, true, false, false}, {-50, 300, false, false, false},
        {1200, 300, true, false, false}, {1120, 300, true, true, false}, {100, 300, true, true, true},
        {60, 300, true, false, true},    {500, -10, true, true, false},  {500, 700, false, false, false},
    };
    for (const auto& c : cases) {
        const PathPoint p{c.x, c.y, 0};
        EXPECT_EQ(fishserver::onAnyField(p, rules), c.anyField) << c.x << "," << c.y;
        EXPECT_EQ(fishserver::inLocalBomb(p, rules), c.localBomb) << c.x << "," << c.y;
        EXPECT_EQ(fishserver::onEveryField(p, 0), c.everyField) << c.x << "," << c.y;
    }
}

// A fish walks its first path one point a frame, displaced by its offset and cyclically by its
// second path (whose heading it takes), and stands still through a freeze.
TEST(FieldGeometryTest, AFishIsWhereItsPathsPutItAndStandsStillWhileTheTableIsFrozen) {
    fishserver::ByteWriter w;
    // A path record is its number, its point count and then x, y and angle for each point; the
    // second record follows at once.
    w.i32(1).i32(120);
    for (int i = 0; i < 120; ++i) w.f32(static_cast<float>(i)).f32(0).f32(0.5f);
    w.i32(1000).i32(3);
    for (int i = 0; i < 3; ++i) w.f32(0).f32(static_cast<float>(10 * i)).f32(static_cast<float>(i));
    fishserver::TraceLibrary paths;
    ASSERT_TRUE(paths.loadBytes(w.data()));
    fishserver::CatchDecider random(1, 1.0);
    const fishserver::FishTables tables = fishserver::defaultFishTables();
    fishserver::FishSchedule schedule(paths, random, tables, {});
    fishserver::LiveFish fish;
    fish.firstPath = 1;
    fish.secondPath = 1000;
    fish.secondStart = 2;
    fish.dx = 100;
    fish.dy = 5;
    fish.enterMs = 1000;
    fish.frames = 120;
    EXPECT_LT(schedule.frameAt(fish, 900), 0);
    EXPECT_FALSE(schedule.pointAt(fish, 900)) << "not entered yet";
    // At frame 0 the second path is at its point 2, so y is 5 + 20 = 25 and the angle 2. Frame 1
    // wraps to point 0, and frame 119 uses point (2 + 119) % 3 = 1.
    const struct {
        int64_t frame;
        float x, y, angle;
    } points[] = {{0, 100, 25, 2}, {1, 101, 5, 0}, {2, 102, 15, 1}, {3, 103, 25, 2}, {119, 219, 15, 1}};
    for (const auto& p : points) {
        const auto at = schedule.pointAtFrame(fish, p.frame);
        ASSERT_TRUE(at) << p.frame;
        EXPECT_FLOAT_EQ(at->x, p.x) << p.frame;
        EXPECT_FLOAT_EQ(at->y, p.y) << p.frame;
        EXPECT_FLOAT_EQ(at->angle, p.angle) << p.frame;
    }
    EXPECT_FALSE(schedule.pointAtFrame(fish, 120)) << "past its path";
    // Frames run at 60 a second: 120 of them take 2000 ms from the entry at 1000.
    EXPECT_EQ(schedule.leaveMs(fish), 3000);
    EXPECT_EQ(schedule.frameAt(fish, 1500), 30);
    // The table stands still from 1500 to 2100. At 2600 the fish has swum 500 ms on either side of
    // that, 60 frames, and it leaves 600 ms later than before.
    schedule.freeze(1500, 600);
    EXPECT_EQ(schedule.frameAt(fish, 1800), 30) << "frozen";
    EXPECT_EQ(schedule.frameAt(fish, 2100), 30);
    EXPECT_EQ(schedule.frameAt(fish, 2600), 60);
    EXPECT_EQ(schedule.leaveMs(fish), 3600);
    fishserver::LiveFish late = fish;
    late.enterMs = 1800;  // released while the table stands still: it waits at its first point
    EXPECT_EQ(schedule.frameAt(late, 2000), 0);
    EXPECT_EQ(schedule.frameAt(late, 2600), 30);
}

}  // namespace
