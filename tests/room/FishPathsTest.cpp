// Announced fish from their record to the play field: paths built on the
// builder thread, the fish put in and moved on the main thread.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "RoomFixture.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CTraceManager.h"
#include "support/FrameLoop.h"

namespace {

using roomtest::GameBytes;
using roomtest::Trace;

class FishPathsTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
        loadPaths(30);
    }
    CFishManager& fishes() { return *room->getFishManager(); }
};

TEST_F(FishPathsTest, AnnouncedFishEnterOnTheMainThreadAndWalkTheirPointsToTheEnd) {
    GameBytes message;
    roomtest::fishTrace(message, Trace{0, 1, 3, 0, 0, 1});
    roomtest::fishTrace(message, Trace{0, 2, 5, 10, 20, 1});
    roomtest::fishTrace(message, Trace{0, 3, 5, 0, 0, 9});  // a path the library lacks
    ASSERT_TRUE(feed(game::kSubFishTraceEx, message));
    EXPECT_EQ(fishes().pendingCount(), 3u);
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return fishes().getFishList().size() == 2; }));
    EXPECT_EQ(fishes().pendingCount(), 0u);  // the third was dropped and let go
    CFish* second = fishes().GetFish(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), &fishes());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(second->getFishStatus(), kFishSwimming);
    // One point per frame: point k at (x, H - y), the offset added.
    const size_t walked = second->getPointIndex();
    frames(3);
    EXPECT_EQ(second->getPointIndex(), walked + 3);
    const FPointAngle& last = second->getPoints()[walked + 2];
    EXPECT_EQ(second->getPosition(), eng::Vec2(last.x, 640 - last.y));
    EXPECT_EQ(last.x, 10 + 100 + 2 * static_cast<float>(walked + 2));
    // The path runs out: the fish leaves.
    frames(30);
    EXPECT_TRUE(fishes().getFishList().empty());
}

TEST_F(FishPathsTest, AFrozenRoomHoldsItsFishWhereTheyAre) {
    GameBytes message;
    roomtest::fishTrace(message, Trace{});
    ASSERT_TRUE(feed(game::kSubFishTraceEx, message));
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return !fishes().getFishList().empty(); }));
    CFish* fish = fishes().getFishList()[0].get();
    room->setFrozen(true, nullptr);
    const size_t index = fish->getPointIndex();
    frames(60);
    EXPECT_EQ(fish->getPointIndex(), index);
    EXPECT_EQ(fishes().getFishList().size(), 1u);
    ASSERT_TRUE(feed(game::kSubLockTimeout, GameBytes()));
    frames(2);
    EXPECT_EQ(fish->getPointIndex(), index + 2);
}

TEST_F(FishPathsTest, TheServersCatchEndsTheFishAndCreditsTheSeat) {
    room->OnUserEnter(addUser(kSelf, kOwnSeat, 100));
    GameBytes message;
    roomtest::fishTrace(message, Trace{0, 7, 21});  // a freezing fish
    ASSERT_TRUE(feed(game::kSubFishTraceEx, message));
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return fishes().GetAliveFish(7) != nullptr; }));
    ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 250, 7, 3)));
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOwnSeat), 350);
    EXPECT_EQ(fishes().GetAliveFish(7), nullptr);
    EXPECT_TRUE(room->isFrozen());
    // It plays its death five times over and leaves.
    ASSERT_NE(fishes().GetFish(7), nullptr);
    step(2);
    EXPECT_EQ(fishes().GetFish(7), nullptr);
    // A catch of a fish that is not swimming changes nothing but the score.
    ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 5, 7)));
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOwnSeat), 355);
}

TEST_F(FishPathsTest, TheRunningSecondPathIndexWrapsAndAPathOfNoPointsHasNone) {
    EXPECT_EQ(wrapIndex(7, 0), 0u);
    EXPECT_EQ(wrapIndex(-1, 4), 3u);
    struct Case {
        size_t secondPoints;
        int32_t start;
        size_t afterThree;
    };
    for (const Case c : {Case{4, 6, 1}, Case{0, 6, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(c.secondPoints);
        CFish* fish = fishes().activeFish(3, 1, 10, 60, 60, 0, 1);
        CBuiltTrace trace;
        trace.request.secondPath = 2;
        trace.request.secondStart = c.start;
        trace.points.assign(10, FPointAngle{100, 100, 0});
        fish->setTrace(trace, false, c.secondPoints);
        for (int i = 0; i < 3; ++i) fish->OnFrame(0, false, INT32_MAX);
        EXPECT_EQ(fish->GetSelfTracePointNumber(), c.secondPoints);
        EXPECT_EQ(fish->getSecondPathIndex(), c.afterThree);
    }
}

}  // namespace
