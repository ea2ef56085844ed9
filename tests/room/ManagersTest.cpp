// The room's managers in the pieces the room drives today.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RoomFixture.h"
#include "protocol/CGameData.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CFishManager.h"
#include "room/CLockFishManager.h"

namespace {

// Drives single managers of a configured room through direct calls, fed messages or stepped time,
// and checks the geometry and counts they report. Bullets are followed from firing to the rebound,
// catches into the blast machine, and a lock line from cannon to target. The managers meet in the
// room: the blast machine raises a count on the cannon manager, and a catch is scaled by the
// multiple of the seat's cannon.
constexpr float kPi = std::numbers::pi_v<float>;

class ManagersTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
    }
};

TEST_F(ManagersTest, ABulletAtTheRightEdgeComesBackWithItsHorizontalDirectionReversed) {
    // From (900, 100) at 45 degrees (up and right) to the right edge.
    CBullet* bullet = room->getBulletManager()->Fire(900, 100, kPi / 4, 0, 5, 10, 3, 20, 100, 0, 7);
    ASSERT_NE(bullet, nullptr);
    // At 45 degrees the 124 points to the right edge are matched by 124 upwards: 100 + 124 = 224.
    // The end is copied because the rebound starts a new track from it.
    const FPoint end = bullet->track().back();
    EXPECT_FLOAT_EQ(end.x, 1024);
    EXPECT_NEAR(end.y, 224, 1e-3);
    EXPECT_EQ(room->getBulletManager()->getLiveCount(3), 1u);
    while (bullet->getNextPoint() < bullet->track().size()) bullet->onFrame(0);
    bullet->onFrame(0);  // the rebound
    // A side edge turns the angle a into 2 pi - a, and the first rebound also drops the lock on
    // fish 7.
    EXPECT_NEAR(bullet->getAngle(), 7 * kPi / 4, 1e-4);
    EXPECT_EQ(bullet->getLockFishId(), 0);
    EXPECT_EQ(bullet->track().front(), end);
    room->getBulletManager()->InvalidateAllBullets();
    EXPECT_TRUE(room->getBulletManager()->getBullets().empty());
    EXPECT_EQ(room->getBulletManager()->getLiveCount(3), 0u);
    EXPECT_EQ(bullet->getParent(), nullptr);
    EXPECT_EQ(room->getBulletManager()->Fire(1, 1, 0, 0, 5, 10, 4, 20, 100, 0, 0), nullptr);
}

TEST_F(ManagersTest, ABulletIntoACornerIsMirroredAsAtTheTopEdge) {
    CBullet* bullet =
        room->getBulletManager()->Fire(1024 - 100, 640 - 100, kPi / 4, 0, 5, 10, 3, 10, 100, 0, 0);
    const FPoint end = bullet->track().back();
    EXPECT_EQ(end, (FPoint{1024, 640}));
    // Both edges are 100 away, so the bullet meets them at once and one rule has to win: pi - pi /
    // 4 = 3 pi / 4.
    CBulletManager::ReboundBullet(bullet);
    EXPECT_NEAR(bullet->getAngle(), 3 * kPi / 4, 1e-4);  // the vertical direction reversed
}

TEST_F(ManagersTest, TheBlastMachineGoesOffAtHalfItsThresholdInOneWindow) {
    CBlastMachineManager* blast = room->getBlastMachine();
    CCannonManager* cannons = room->getCannonManager();
    blast->addMultiple(40);
    blast->addMultiple(30);
    EXPECT_EQ(cannons->getBlastCount(), 0);
    // 70 has set nothing off; 70 + 35 = 105 does, and the surplus is not carried over.
    blast->addMultiple(35);
    EXPECT_EQ(cannons->getBlastCount(), 1);
    EXPECT_EQ(blast->getCount(), 0);
    // The window of 5 seconds forgets what did not reach it.
    blast->addMultiple(90);
    step(5.1f);
    // Without the expiry 90 + 20 = 110 would go off again.
    blast->addMultiple(20);
    EXPECT_EQ(cannons->getBlastCount(), 1);
}

TEST_F(ManagersTest, ACatchFeedsTheBlastMachineOnlyForAPositiveMultiple) {
    // A multiple of 0 cannot divide the score, so such a catch adds nothing; with 100, a score of
    // 5050 counts as 50, the fraction dropped.
    room->getCannonManager()->SetCannonMultiple(1, 0);
    feed(game::kSubCatchFish, roomtest::catchFish(1, 5000, 9));
    EXPECT_EQ(room->getBlastMachine()->getCount(), 0);
    room->getCannonManager()->SetCannonMultiple(1, 100);
    feed(game::kSubCatchFish, roomtest::catchFish(1, 5050, 9));
    EXPECT_EQ(room->getBlastMachine()->getCount(), 50);
}

TEST_F(ManagersTest, ALockLineRunsFromTheCannonInStepsOf64) {
    CLockFishManager* locks = room->getLockFishManager();
    const eng::Vec2 cannon = room->getCannonManager()->GetCannonPos(2);
    EXPECT_EQ(cannon, eng::Vec2(200, 40));
    locks->UpdateLockTrace(2, 200, 340);
    const std::vector<FPoint>& line = locks->GetLockTrace(2);
    // 300 points at steps of 64 give five points from the cannon on, y 40 to 296, and the target
    // itself closes the line as the sixth.
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[1], (FPoint{200, 104}));
    EXPECT_EQ(locks->LockPos(2), (FPoint{200, 340}));
    locks->ClearLockTrace(2);
    EXPECT_EQ(locks->LockPos(2), (FPoint{0, 0}));
    EXPECT_EQ(locks->GetLockFishKind(2), game::kFishKindNone);
    EXPECT_TRUE(CLockFishManager::CanBeLocked(40));
    EXPECT_FALSE(CLockFishManager::CanBeLocked(41));
}

TEST_F(ManagersTest, TheOwnCannonsScoreIsTheSessionsAndSwitchingFollowsTheCannonList) {
    CCannonManager* cannons = room->getCannonManager();
    cannons->SetFishScore(kOwnSeat, 70);
    cannons->AddFishScore(kOwnSeat, -20);
    EXPECT_EQ(CGameData::getInstance()->getScore(), 50);
    cannons->SetFishScore(1, 999);
    EXPECT_EQ(CGameData::getInstance()->getScore(), 50);
    cannons->SetCannonMultiple(1, 100);
    cannons->Switch(1, 0);
    EXPECT_EQ(cannons->GetCannonIndex(1), 1);
    EXPECT_EQ(cannons->GetCurrentBulletKind(1), 1);
    cannons->SetCannonMultiple(1, 55);  // no such entry: nothing changes
    cannons->Switch(1, 0);
    EXPECT_EQ(cannons->GetCannonIndex(1), 1);
    cannons->SwitchToCannonCfg(1, cannons->GetVipCannonIndex());
    EXPECT_EQ(cannons->GetCannonMultiple(1), 1000);
    EXPECT_EQ(cannons->GetCurrentBulletKind(1), 2);
}

}  // namespace
