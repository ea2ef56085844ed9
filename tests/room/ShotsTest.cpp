// Shots: other seats' shots shown at most once per 0.15 s each, in the order
// they came; the own shot's echo; locked shots.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "RoomFixture.h"
#include "protocol/CFrameManager.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CLockFishManager.h"
#include "room/CTraceManager.h"
#include "support/FrameLoop.h"

namespace {

using roomtest::GameBytes;
using roomtest::Shot;

constexpr float kFrame = 1.0f / 60;
constexpr uint16_t kOther = 0;
constexpr uint16_t kThird = 3;

// Feeds fire messages to a configured room and records which bullets appear, in what order and at
// which frame. shoot() and drain() note new bullets at once and tick() after each frame, so
// shownAt is exact to the frame.
class ShotsTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
    }

    void shoot(uint16_t seat, int32_t bulletId) {
        Shot shot;
        shot.seat = seat;
        shot.bulletId = bulletId;
        // A failed ASSERT here returns from shoot() only; the test that called it runs on.
        ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(shot)));
        noteShown();
    }
    // The room's own clock, driven by hand: frames, and the drain every 9th.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            room->onFrame(kFrame);
            ++frame_;
            // Nine frames of 1/60 s make 0.15 s, one shot interval. The drain comes after onFrame,
            // so the seat's clock already includes this frame.
            if (frame_ % 9 == 0) room->userFireBufProcess(kShotSeconds);
            noteShown();
        }
    }
    void drain() {
        room->userFireBufProcess(kShotSeconds);
        noteShown();
    }
    // Bullet ids in the order they were shown, with the frame of each.
    void noteShown() {
        const auto& bullets = room->getBulletManager()->getBullets();
        // shownIds.size() doubles as the index of the first bullet not yet noted, which holds only
        // while bullets are appended and none leaves the list during a test.
        for (size_t i = shownIds.size(); i < bullets.size(); ++i) {
            shownIds.push_back(bullets[i]->getBulletId());
            shownAt[bullets[i]->getBulletId()] = frame_;
        }
    }
    std::vector<int32_t> queuedIds(uint16_t seat) const {
        std::vector<int32_t> ids;
        for (const CMD_S_UserFire& shot : room->getFireBuf(seat)) ids.push_back(int32_t{shot.nBulletID});
        return ids;
    }

    static constexpr float kShotSeconds = 0.15f;
    int frame_ = 0;
    std::vector<int32_t> shownIds;
    std::map<int32_t, int> shownAt;
};

TEST_F(ShotsTest, FiveShotsOneTwentiethApartShowOnePerShotIntervalInArrivalOrder) {
    // One every 3 frames; the seat's clock starts at 0.15, so the first shows at once.
    for (int32_t id = 1; id <= 5; ++id) {
        shoot(kOther, id);
        tick(3);
    }
    tick(30);
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // Shots 2 to 5 arrive at frames 3, 6, 9 and 12, and each drain lets one out, at 9, 18, 27 and
    // 36. The 45 frames stepped go past the last of them.
    EXPECT_EQ(shownAt, (std::map<int32_t, int>{{1, 0}, {2, 9}, {3, 18}, {4, 27}, {5, 36}}));
    EXPECT_EQ(room->getCannonManager()->GetFireCount(kOther), 5);
}

TEST_F(ShotsTest, AQueuedShotNotYetDueKeepsItsPlaceAtTheFront) {
    shoot(kOther, 1);
    shoot(kOther, 2);
    shoot(kOther, 3);
    // A drain while the seat's clock is below 0.15 shows nothing and keeps the order.
    drain();
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(queuedIds(kOther), (std::vector<int32_t>{2, 3}));
    // Each nine frames add 0.15 s and end in one drain, so each call shows one shot.
    tick(9);
    tick(9);
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(ShotsTest, AShotArrivingWhenItsSeatIsDueStillWaitsBehindTheQueuedOnes) {
    shoot(kOther, 1);
    shoot(kOther, 2);
    // The clock reaches 0.15 between two drains; then a third shot arrives.
    room->onFrame(0.1f);
    room->onFrame(0.1f);
    // Two steps of 0.1 s would add up to 0.2; the clock stops at exactly 0.15, so idle time cannot
    // be saved up for two shots in a row.
    ASSERT_EQ(room->getShotClock(kOther), 0.15f);
    shoot(kOther, 3);
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(queuedIds(kOther), (std::vector<int32_t>{2, 3}));
    // This drain shows shot 2 and uses up the clock, so shot 3 needs another nine frames.
    drain();
    tick(9);
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(ShotsTest, EachSeatHasItsOwnPaceAndNoShotIsDropped) {
    for (int32_t id = 1; id <= 4; ++id) {
        shoot(kOther, id);
        shoot(kThird, 100 + id);
    }
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1, 101}));
    tick(9);
    EXPECT_EQ(shownIds, (std::vector<int32_t>{1, 101, 2, 102}));
    tick(18);
    // Two at once, two at the drain of frame 9 and two each at frames 18 and 27 make eight.
    EXPECT_EQ(shownIds.size(), 8u);
    // A seat that empties drops what it had queued.
    shoot(kOther, 5);
    // The drain at frame 27 has just shown shot 4, so the seat is not due and both 5 and 6 go to
    // the queue.
    shoot(kOther, 6);
    room->clearFireBuf(kOther);
    tick(18);
    EXPECT_EQ(shownIds.size(), 8u);
}

TEST_F(ShotsTest, TheOwnSeatsShotsAreNeverQueued) {
    for (int32_t id = 1; id <= 3; ++id) shoot(kOwnSeat, id);
    EXPECT_TRUE(room->getFireBuf(kOwnSeat).empty());
    // No own bullet waits for an id: the echoes do nothing.
    EXPECT_TRUE(room->getBulletManager()->getBullets().empty());
    EXPECT_TRUE(sentOf(game::kSubCCatchFish).empty());
}

TEST_F(ShotsTest, AShotLockedOnAFishThatIsNotSwimmingFliesUnlocked) {
    Shot shot;
    shot.seat = kOther;
    shot.lockFishId = 42;
    shot.angle = 1.25f;
    ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(shot)));
    CLockFishManager* locks = room->getLockFishManager();
    // No fish was fed to this room, so id 42 matches nothing and the lock falls back to id 0.
    EXPECT_EQ(locks->GetLockFishId(kOther), 0);
    EXPECT_EQ(locks->GetLockFishKind(kOther), game::kFishKindNone);
    ASSERT_EQ(room->getBulletManager()->getBullets().size(), 1u);
    const CBullet* bullet = room->getBulletManager()->getBullets()[0].get();
    EXPECT_EQ(bullet->getLockFishId(), 0);
    EXPECT_FLOAT_EQ(bullet->getAngle(), 1.25f);
    EXPECT_FLOAT_EQ(room->getCannonManager()->GetCurrentAngle(kOther), 1.25f);
}

TEST_F(ShotsTest, InAMatchRoomAShotBeforeAnyRoundEndsTheVisit) {
    GetProject()->currentKindID = kMatchKind;
    // The message itself is still accepted, as shoot() asserts; only the bullet is withheld.
    shoot(kOther, 1);
    EXPECT_TRUE(room->getBulletManager()->getBullets().empty());
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 1u);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].text, CGameManager::kNetworkLostText);
    ASSERT_TRUE(feed(game::kSubRoundStart, GameBytes().zeros(4).i32(0)));
    shoot(kThird, 2);
    EXPECT_EQ(room->getBulletManager()->getBullets().size(), 1u);
}

TEST_F(ShotsTest, TheRoomDoesNotTickBeforeItsConfiguration) {
    releaseRoom();
    makeRoom();
    loadPaths();
    GameBytes fish;
    roomtest::fishTrace(fish, roomtest::Trace{});
    ASSERT_TRUE(feed(game::kSubFishTraceEx, fish));
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return room->getTraceManager()->WaitingCount() == 1; }));
    frames(10);
    EXPECT_TRUE(room->getFishManager()->getFishList().empty());
    configure();
    frames(1);
    // The built path was kept waiting through the ten frames, not lost, so a single frame after
    // the configuration brings the fish in.
    EXPECT_EQ(room->getFishManager()->getFishList().size(), 1u);
}

}  // namespace
