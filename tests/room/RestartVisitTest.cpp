// A visit begun again on the same room starts where a new room does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RoomFixture.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameScene.h"
#include "room/CSystemMessageBar.h"
#include "room/CTraceManager.h"
#include "support/FrameLoop.h"

namespace {

using roomtest::GameBytes;
using roomtest::Shot;
using roomtest::Trace;

// A seat other than kOwnSeat (2). Nobody enters it in these cases, so its shots exist purely as
// fed messages.
constexpr uint16_t kOther = 1;

// Each case starts with a configured room, so a configuration still present after restartVisit()
// would show up as a leftover.
class RestartVisitTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
    }

    // A visit that touches every part of the room.
    void busyVisit() {
        room->OnUserEnter(addUser(kSelf, 0));  // a top seat: the field turns
        Shot shot;
        shot.seat = kOther;
        ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(shot)));
        // No frame runs between the two shots, so the first takes the seat's turn and the second
        // stays in the fire buffer. Stepping the room in between could empty the buffer that the
        // assertion below needs.
        shot.bulletId = 2;
        ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(shot)));  // waits its turn
        GameBytes paths;
        roomtest::fishTrace(paths, Trace{1.0f, 7});
        ASSERT_TRUE(feed(game::kSubFishTraceEx, paths));
        ASSERT_TRUE(feed(game::kSubSwitchScene, GameBytes()));
        // The second u16 counts text units, not bytes: 2 for "hi", in a record of 8 bytes.
        const GameBytes message = GameBytes().u16(0).u16(2).u16('h').u16('i');
        room->OnReceiveSystemMessage(message.bytes.data(), static_cast<uint16_t>(message.bytes.size()));
        room->setFrozen(true, nullptr);
        room->setFishLockStatus(kSkillLocked);
        room->changeTable();
        const GameBytes passed = GameBytes().zeros(8).i32(2);
        room->OnUserRoundSuc(passed.bytes.data(), static_cast<uint16_t>(passed.bytes.size()));
        // These check that the visit really left something to clear; otherwise the cases could
        // pass without the restart doing any work. ASSERT macros need a void function, and a
        // failure here returns from this helper alone.
        ASSERT_NE(room->getWaitingLock(), nullptr);
        ASSERT_FALSE(room->getFireBuf(kOther).empty());
        ASSERT_EQ(room->getFishManager()->pendingCount(), 1u);
    }
};

TEST_F(RestartVisitTest, TheVisitBeginsAsANewRoomsWould) {
    busyVisit();
    // Taken before the restart, so that the comparison further down can prove the same object was
    // kept and not an equal new one.
    CTraceManager* traces = room->getTraceManager();
    room->restartVisit();

    EXPECT_FALSE(room->isConfigReceived());
    EXPECT_TRUE(room->getConfig().bulletSpeed.empty());
    EXPECT_EQ(room->getOwnSeat(), kOwnSeat);
    EXPECT_FALSE(room->isFrozen());
    EXPECT_EQ(room->getFishLockStatus(), kSkillIdle);
    EXPECT_FALSE(room->isChangeTableGuarded());
    EXPECT_TRUE(room->isFirstScenePending());
    EXPECT_EQ(room->getWaitingLock(), nullptr);
    for (uint16_t seat = 0; seat < CGameManager::kSeatCount; ++seat) {
        EXPECT_TRUE(room->getFireBuf(seat).empty());
        // A clock that already stands at the full interval lets a seat's first shot go at once, as
        // in a new room.
        EXPECT_EQ(room->getShotClock(seat), CGameManager::kShotInterval);
    }
    // Only the field, the bar and the path store stay on the layer (the lock went).
    std::vector<eng::Node*> parts{room->getGameScene(), room->getSystemMessageBar(), traces};
    std::vector<eng::Node*> children = room->getChildren();
    // Both lists are sorted by address because the order of the children doesn't matter here.
    // Comparing whole lists also catches an extra node that a search for the three parts would
    // miss.
    std::sort(parts.begin(), parts.end());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, parts);
    EXPECT_EQ(room->getTraceManager(), traces);
    EXPECT_TRUE(traces->IsRunning());
    EXPECT_EQ(traces->PendingRequests() + traces->WaitingCount(), 0u);
    EXPECT_EQ(traces->GetBatchCounter(), 0);
    EXPECT_TRUE(room->getSystemMessageBar()->getTexts().empty());
    CGameScene* field = room->getGameScene();
    EXPECT_EQ(field->getBackgroundStyle(), CGameScene::kInitialStyle);
    EXPECT_TRUE(field->getSceneChanges().empty());
    // The visit on seat 0 had turned the field, so a forgotten reset would leave 180 here.
    EXPECT_EQ(field->getRotation(), 0);
    EXPECT_TRUE(room->getFishManager()->getFishList().empty());
    EXPECT_EQ(room->getFishManager()->pendingCount(), 0u);
    EXPECT_TRUE(room->getBulletManager()->getBullets().empty());
    EXPECT_TRUE(room->getCannonManager()->GetCannonCfgs().empty());
    EXPECT_EQ(room->getFishManager()->getParent(), field);
    EXPECT_EQ(GetFrameData()->getGameDelegate(), room.get());

    // The visit's timers went with it: the round wait counts down no more.
    step(3);
    // A timer that outlived the restart would have lowered the countdown during these three
    // seconds.
    EXPECT_EQ(room->getFirstRoundCountdown(), CGameManager::kFirstRoundCountdown);
}

TEST_F(RestartVisitTest, TheNewVisitPlaysOnTheSamePathStore) {
    busyVisit();
    room->restartVisit();
    // The restart forgot the configuration, so it has to be fed again before the room can play.
    configure();
    GameBytes paths;
    // Fish 8, not the 7 of the first visit, so a fish left over from before the restart can't
    // satisfy the wait below.
    roomtest::fishTrace(paths, Trace{0, 8});
    ASSERT_TRUE(feed(game::kSubFishTraceEx, paths));
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return room->getFishManager()->GetFish(8) != nullptr; }));
}

}  // namespace
