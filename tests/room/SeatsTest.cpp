// The seats: the own seat's view, the table's state, users' status changes.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "app/AutoScreen.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/ProtocolConstants.h"
#include "room/CCannonManager.h"
#include "room/CGameScene.h"
#include "room/CTraceManager.h"

namespace {

using roomtest::GameBytes;
using roomtest::SceneSeat;

// User ids, not seats; this user's own id is kSelf (10).
constexpr uint32_t kOther = 20;
constexpr uint32_t kStranger = 30;

CMD_GR_UserStatus statusOf(uint32_t userId, uint16_t table, uint16_t seat, uint8_t status) {
    return CMD_GR_UserStatus{userId, table, seat, status};
}

// The cases make the room themselves, because some must first set the game kind or the chair,
// which the room reads when it is created.
class SeatsTest : public roomtest::RoomTest {
protected:
    // Seats 0 and 2 taken by this user's table: the own seat and kOther on seat 0.
    void seatUsers() {
        // Needs a room already made. The score of 1000 is what later cases compare with to see
        // whether a scene was applied.
        room->OnUserEnter(addUser(kSelf, kOwnSeat, 1000));
        room->OnUserEnter(addUser(kOther, 0, 500));
    }
    // Looked up on each call rather than kept, since a case may release the room and make another,
    // which would leave a stored reference dangling.
    CCannonManager& cannons() { return *room->getCannonManager(); }
};

TEST_F(SeatsTest, AnOwnSeatAtTheTopTurnsTheFieldSoItsCannonIsAtTheBottomAndThePictureStaysUpright) {
    struct Row {
        uint16_t seat;
        float rotation;
    };
    for (Row row : {Row{0, 180}, Row{1, 180}, Row{2, 0}, Row{3, 0}}) {
        SCOPED_TRACE(row.seat);
        releaseRoom();
        // Both stores get the chair before makeRoom(), so the new room starts out on the seat
        // under test.
        GetFrameData()->setChairID(row.seat);
        CGameData::getInstance()->setChairId(row.seat);
        makeRoom();
        room->OnUserEnter(addUser(kSelf, row.seat));
        CGameScene* field = room->getGameScene();
        EXPECT_EQ(field->getRotation(), row.rotation);
        // The background is turned by the same angle as its parent: 180 + 180 is a full turn, so
        // the picture looks upright while the seats have swapped sides.
        EXPECT_EQ(field->getCurrentBackground()->getRotation(), row.rotation);
        EXPECT_EQ(cannons().isFlipped(), row.rotation != 0);
        EXPECT_EQ(room->getOwnSeat(), row.seat);
        // Converted to screen coordinates because the cannon's position inside the field doesn't
        // show the turn. On the 640 high field the result must lie below 320.
        const eng::Vec2 onScreen = field->convertToWorldSpace(cannons().GetCannonPos(row.seat));
        EXPECT_LT(onScreen.y, CAutoScreen::sceneSize.height / 2);
        EXPECT_TRUE(cannons().IsChairEnabled(row.seat));
    }
}

TEST_F(SeatsTest, AUserEnteringShowsScorePrizeAndTheDefaultCannon) {
    makeRoom();
    configure();
    CSpriteUser* other = addUser(kOther, 3, 777);
    other->setPropertyOneCount(12);
    room->OnUserEnter(other);
    EXPECT_TRUE(cannons().IsChairEnabled(3));
    EXPECT_EQ(cannons().GetFishScore(3), 777);
    EXPECT_EQ(cannons().GetPrize(3), 12);
    // The first of the default configuration's cannons (10, 100, 1000), which is why configure()
    // has to come before the user enters.
    EXPECT_EQ(cannons().GetCannonMultiple(3), 10);
    // Seats above 3 are not the room's.
    room->OnUserEnter(addUser(kStranger, 4));
    EXPECT_EQ(room->getOwnSeat(), kOwnSeat);
}

TEST_F(SeatsTest, TheGameSceneKeepsKnownUsersAndAsksForTheOthers) {
    makeRoom();
    seatUsers();
    // Seat 0 now holds a stranger, seat 2 this user with a new score, seat 1 and 3 are empty.
    SceneSeat seats[4] = {{kStranger, 40, 1, true}, {}, {kSelf, 2500, 9, true}, {}};
    room->OnGameMessageWithScene(roomtest::gameScene(seats).bytes.data(), 76, 100);
    // The scene fills seat 0, but user 30 has no user item yet, so the seat stays closed. The user
    // who sat there before is dropped from the frame manager.
    EXPECT_FALSE(cannons().IsChairEnabled(0));
    EXPECT_EQ(GetFrameManager()->getUserItem(kOther), nullptr);
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 2500);
    EXPECT_EQ(cannons().GetPrize(kOwnSeat), 9);
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getUserScore(), 2500);
    EXPECT_FALSE(room->isFirstScenePending());
    EXPECT_EQ(room->getGameStatus(), 100);
}

TEST_F(SeatsTest, AGameSceneOfAnotherStatusOrSizeChangesNothing) {
    makeRoom();
    seatUsers();
    SceneSeat seats[4] = {{kOther, 1, 1, true}, {}, {kSelf, 2500, 9, true}, {}};
    const GameBytes scene = roomtest::gameScene(seats);
    // The status itself is stored even when it is one for which the scene isn't applied, so
    // getGameStatus() changes while the score stays at 1000.
    room->OnGameMessageWithScene(scene.bytes.data(), 76, 1);
    EXPECT_EQ(room->getGameStatus(), 1);
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 1000);
    // One byte too few, then one too many, both with a status that would be accepted. The longer
    // record is built on a copy, so the original stays at 76 bytes for the last call.
    room->OnGameMessageWithScene(scene.bytes.data(), 75, 0);
    room->OnGameMessageWithScene(GameBytes(scene).zeros(1).bytes.data(), 77, 0);
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 1000);
    EXPECT_TRUE(room->isFirstScenePending());
    // The same bytes with the right size and status are taken, which shows that the earlier calls
    // were refused for those two values and not for their contents.
    room->OnGameMessageWithScene(scene.bytes.data(), 76, 0);
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 2500);
}

TEST_F(SeatsTest, AnEmptySeatInTheSceneDropsItsUserAndItsQueuedShots) {
    makeRoom();
    configure();
    seatUsers();
    roomtest::Shot shot;
    shot.seat = 0;
    for (int32_t id = 1; id <= 3; ++id) {
        shot.bulletId = id;
        feed(game::kSubUserFire, roomtest::userFire(shot));
    }
    // Three shots arrive without a frame between them: the first goes out, and ids 2 and 3 wait.
    ASSERT_EQ(room->getFireBuf(0).size(), 2u);
    SceneSeat seats[4] = {{}, {}, {kSelf, 1000, 0, true}, {}};
    room->OnGameMessageWithScene(roomtest::gameScene(seats).bytes.data(), 76, 0);
    EXPECT_TRUE(room->getFireBuf(0).empty());
    EXPECT_FALSE(cannons().IsChairEnabled(0));
    EXPECT_EQ(GetFrameManager()->getUserItem(kOther), nullptr);
}

TEST_F(SeatsTest, TheFirstSceneOfAMatchWaitsForItsFirstRoundAndGivesUpAfterFifteenSeconds) {
    // Set before makeRoom(), because the room reads the kind at creation. With the fixture's
    // normal kind this wait for a first round would not be under test.
    GetProject()->currentKindID = kMatchKind;
    makeRoom();
    SceneSeat seats[4] = {{}, {}, {kSelf, 1000, 0, true}, {}};
    // The 7 is the match number, which comes back in the lock text as match 7, round 1.
    room->OnGameMessageWithScene(roomtest::gameScene(seats, 7).bytes.data(), 76, 0);
    EXPECT_EQ(room->getMatchNumber(), 7);
    ASSERT_NE(room->getWaitingLock(), nullptr);
    EXPECT_EQ(GetFrameManager()->getLockText(), "第7场比赛，第1回合准备中，请稍后");
    // Stops half a second short of the limit; the next step goes to 15.5 s, half a second past it,
    // so frame rounding can't decide the result.
    step(14.5f);
    EXPECT_TRUE(GetFrameManager()->getAlertRequests().empty());
    step(1.0f);
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 1u);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].text, CGameManager::kNetworkLostText);
    EXPECT_EQ(room->getWaitingLock(), nullptr);
    step(3);
    EXPECT_EQ(GetFrameManager()->getAlertRequests().size(), 1u);  // the timer stopped
}

TEST_F(SeatsTest, ARoundStartEndsTheWait) {
    GetProject()->currentKindID = kMatchKind;
    makeRoom();
    SceneSeat seats[4] = {{}, {}, {kSelf, 1000, 0, true}, {}};
    room->OnGameMessageWithScene(roomtest::gameScene(seats).bytes.data(), 76, 0);
    ASSERT_NE(room->getWaitingLock(), nullptr);
    // Eight bytes: four zeros, then a 32-bit 1.
    EXPECT_TRUE(feed(game::kSubRoundStart, GameBytes().zeros(4).i32(1)));
    EXPECT_EQ(room->getWaitingLock(), nullptr);
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    // Well past the 15 seconds, so a timer that kept running after the round start would have
    // raised its alert by now.
    step(20);
    EXPECT_TRUE(GetFrameManager()->getAlertRequests().empty());
}

TEST_F(SeatsTest, OtherUsersLeavingOrPlayingSwitchTheirSeats) {
    makeRoom();
    configure();
    seatUsers();
    CSpriteUser* other = GetFrameManager()->getUserItem(kOther);
    roomtest::Shot shot;
    shot.seat = 0;
    feed(game::kSubUserFire, roomtest::userFire(shot));
    feed(game::kSubUserFire, roomtest::userFire(shot));
    ASSERT_EQ(room->getFireBuf(0).size(), 1u);
    // Standing up, the record names no seat: the item's seat is the one.
    CMD_GR_UserStatus up = statusOf(kOther, kInvalidTable, kInvalidChair, 1);
    room->OnUserStatus(&up, other);
    EXPECT_FALSE(cannons().IsChairEnabled(0));
    EXPECT_TRUE(room->getFireBuf(0).empty());
    // Status 5 with a valid table and seat opens the seat that status 1 closed. The user item is
    // the same one, so the room must act on the status and not on the item having been replaced.
    CMD_GR_UserStatus playing = statusOf(kOther, kTable, 0, 5);
    room->OnUserStatus(&playing, other);
    EXPECT_TRUE(cannons().IsChairEnabled(0));
}

TEST_F(SeatsTest, TheOwnUserGoingOfflineClosesTheRoomConnection) {
    makeRoom();
    seatUsers();
    ASSERT_EQ(GetFrameData()->getGameDelegate(), room.get());
    // The record still names the right table and seat, so it is the status, 6, on the own user
    // that ends the connection: the delegate is cleared, the phase goes back to none and the path
    // store stops.
    CMD_GR_UserStatus offline = statusOf(kSelf, kTable, kOwnSeat, 6);
    room->OnUserStatus(&offline, GetFrameManager()->getUserItem(kSelf));
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhaseNone);
    EXPECT_FALSE(room->getTraceManager()->IsRunning());
}

TEST_F(SeatsTest, AChangeOfTableResetsTheSeatsOnceAndEndsWithTheGameStatus) {
    makeRoom();
    configure();
    seatUsers();
    room->changeTable();
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), kTableChangeRequested);
    EXPECT_TRUE(GetFrameManager()->isLockShown());
    // The server seats this user at table 5, seat 1.
    GetFrameData()->setChairID(1);
    // Table 5 differs from kTable (3), so the users of the old table no longer belong here: seat 0
    // closes, and seat 1 opens for this user.
    CMD_GR_UserStatus seated = statusOf(kSelf, 5, 1, 5);
    room->OnUserStatus(&seated, GetFrameManager()->getUserItem(kSelf));
    EXPECT_TRUE(room->isTableChangeHandled());
    EXPECT_FALSE(cannons().IsChairEnabled(0));
    EXPECT_TRUE(cannons().IsChairEnabled(1));
    EXPECT_EQ(room->getOwnSeat(), 1);
    // The position hint moved to the new seat, below its cannon on the turned field.
    const eng::Node* hint = cannons().getPositionHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(cannons().getPositionHint()->getJsonName(), "r_player_pos");
    EXPECT_EQ(hint->getPosition(),
              cannons().GetCannonRelPos(1) - eng::Vec2(0, CCannonManager::kHintDistance));
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhasePlaying);  // the game option went out
    // The same status a second time must not reset the seats again. The unchanged hint pointer
    // shows this, and the single scene change at the end agrees with it.
    room->OnUserStatus(&seated, GetFrameManager()->getUserItem(kSelf));
    EXPECT_EQ(cannons().getPositionHint(), hint);
    // A one-byte status message completes the change: the state returns to 0 and the lock goes
    // away. Until then the change counts as still under way, even though the user is seated.
    room->OnGameMessageWithStatus(GameBytes().u8(100).bytes.data(), 1);
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 0);
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    EXPECT_EQ(room->getGameScene()->getSceneChanges().size(), 1u);
}

}  // namespace
