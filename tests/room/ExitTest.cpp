// Changing table with its guard, and every way out of the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RoomFixture.h"
#include "app/CNotify.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "room/CCannonManager.h"
#include "room/CLockFishManager.h"
#include "room/CTraceManager.h"

namespace {

using roomtest::GameBytes;

// An answered alert, as the widget reports it.
class Answer : public eng::Ref, public CAlertAnswer {
public:
    // The index is that of the button pressed: in the exit question 0 stays and 1 leaves.
    explicit Answer(uint32_t index) : index_(index) {}
    uint32_t getClickedIndex() const override { return index_; }
    uint8_t getKindValue() const override { return 0; }

private:
    uint32_t index_;
};

// A reference to the manager's own list, so each call sees the alerts added since the last one.
const std::vector<CAlertRequest>& alerts() {
    return GetFrameManager()->getAlertRequests();
}

// Compares the beginning of a recorded call, so its arguments do not matter.
bool hasCall(const eng::RecordingAudioBackend& audio, const std::string& prefix) {
    return std::any_of(audio.calls().begin(), audio.calls().end(),
                       [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
}

// An alert stores its callback in the handler type. Casting the expected method to the same type
// lets the two be compared, which shows where a button leads without pressing it.
template <auto Member>
SEL_AlertHandler handler() {
    return static_cast<SEL_AlertHandler>(Member);
}

// Posts the disconnect notice with its code through the notification center, the way by which the
// room hears of it. The code decides between an alert and a silent return to the lobby.
void postDisconnect(int32_t code) {
    eng::NotificationCenter::getInstance().postNotification("ccNd_Socket_Disconnect",
                                                            CNotify::create(nullptr, 0, code));
}

// Each test starts in a configured room with the own user seated. Leaving happens in two stages
// that the tests tell apart: closing the connection clears the game delegate at once, and the
// lobby is requested about 2 seconds later, so time must be stepped before counting requests.
class ExitTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
        room->OnUserEnter(addUser(kSelf, kOwnSeat, 1000));
    }
    // Counts instead of searching, so a lobby requested twice is noticed too.
    int lobbyRequests() const {
        return static_cast<int>(std::count(routed().begin(), routed().end(), "LobbyScene"));
    }
};

TEST_F(ExitTest, TheRoomIsTheHubsGameDelegateWhileItLives) {
    EXPECT_EQ(GetFrameData()->getGameDelegate(), room.get());
    EXPECT_EQ(CGameManager::GetInstance(), room.get());
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey(CGameManager::kGuideFlagKey), 1);
    // Set to playing first, so that the phase found after the release can only come from the
    // room's end.
    GetFrameData()->setRoomPhase(kRoomPhasePlaying);
    releaseRoom();
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    EXPECT_EQ(CGameManager::GetInstance(), nullptr);
    // No foreground re-sync once the room is gone.
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhaseNone);
}

TEST_F(ExitTest, ARoomReplacedByANewOneLeavesTheNewVisitAlone) {
    // The router makes the new room first, then empties and drops the old one.
    addUser(20, 1);
    GetFrameData()->setRoomPhase(kRoomPhasePlaying);
    // For a moment both rooms exist, and the new one has already taken over as instance and
    // delegate. The old one must therefore clear these, the phase and the users only while they
    // are still its own.
    eng::RefPtr<CGameManager> newer(CGameManager::gameManager());
    scene->addChild(newer.get());
    room->removeAllChildren();
    releaseRoom();
    EXPECT_EQ(CGameManager::GetInstance(), newer.get());
    EXPECT_EQ(GetFrameData()->getGameDelegate(), newer.get());
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhasePlaying);
    EXPECT_NE(GetFrameManager()->getUserItem(20), nullptr);
    EXPECT_TRUE(CGameData::getInstance()->getRoomSceneFlag());
    // Hands the new room to the fixture in place of the released one, so that it is cleaned up
    // like any other.
    room = newer;  // released by the fixture
}

TEST_F(ExitTest, ChangingTableTwiceWithinTenSecondsIsRefused) {
    // A locked fish and a frozen room are set up first, because a change of table has to undo
    // both.
    room->getLockFishManager()->SetLockFishId(1, 8);
    room->setFrozen(true, nullptr);
    room->changeTable();
    EXPECT_TRUE(room->isChangeTableGuarded());
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), kTableChangeRequested);
    EXPECT_EQ(GetFrameManager()->getLockText(), CGameManager::kTableChangeLockText);
    EXPECT_EQ(room->getLockFishManager()->GetLockFishId(1), 0);
    EXPECT_FALSE(room->isFrozen());
    EXPECT_TRUE(alerts().empty());
    // Still within the ten seconds: the request is answered with an alert.
    step(9.5f);
    room->changeTable();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, CGameManager::kTableChangeTooSoonText);
    EXPECT_EQ(alerts()[0].title, CGameManager::kAlertPicture);
    EXPECT_EQ(alerts()[0].type, kAlertTypeOk);
    // 10.1 seconds after the first request the guard is off. The refused attempt at 9.5 did not
    // start it anew.
    step(0.6f);
    EXPECT_FALSE(room->isChangeTableGuarded());
    room->changeTable();
    // Still the one alert from before, so this request was accepted and the guard is on again.
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(room->isChangeTableGuarded());
}

TEST_F(ExitTest, AMatchRoomNeverChangesTable) {
    // The kind is changed after the room was made, so the room must look it up when the change is
    // asked for.
    GetProject()->currentKindID = kMatchKind;
    room->changeTable();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, CGameManager::kMatchNoTableChangeText);
    EXPECT_FALSE(room->isChangeTableGuarded());
    // The refusal comes before anything is started: neither the guard nor the state of a change is
    // set.
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 0);
}

TEST_F(ExitTest, ARefusedTableChangeOffersOnlyLeaving) {
    // The message is a 32-bit code followed by text in 16-bit units, closed by a zero unit.
    const GameBytes failure = GameBytes().i32(3).u16(u'桌').u16(u'满').u16(0);
    room->OnUserReqFail(failure.bytes.data(), static_cast<uint16_t>(failure.bytes.size()));
    EXPECT_TRUE(alerts().empty());  // no change was asked
    // From here a change is pending, and the same bytes that were ignored before now end it and
    // raise an alert.
    room->changeTable();
    room->OnUserReqFail(failure.bytes.data(), static_cast<uint16_t>(failure.bytes.size()));
    EXPECT_FALSE(room->isChangeTableGuarded());
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(alerts()[0].system);
    EXPECT_EQ(alerts()[0].text, "桌满");
    EXPECT_EQ(alerts()[0].selector, handler<&CGameManager::quickExitRoom>());
    // Its button leaves: the connection closes, the lobby follows 2 seconds later.
    (room.get()->*alerts()[0].selector)(nullptr);
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 2);
    // The delegate is gone as soon as the button is pressed, before any time has passed.
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    step(2.1f);
    EXPECT_EQ(lobbyRequests(), 1);
}

TEST_F(ExitTest, ARequestFailureOfAnyLengthIsReadWithinItsCopy) {
    // Without a pending change the failure would be ignored and its text not read at all.
    room->changeTable();
    std::vector<uint8_t> failure(4000, 0x41);  // no terminator anywhere
    room->OnUserReqFail(failure.data(), static_cast<uint16_t>(failure.size()));
    ASSERT_EQ(alerts().size(), 1u);
    // At most 516 bytes are taken, 4 of them the code, which leaves 512 bytes or 256 units. U+4141
    // takes 3 bytes in UTF-8, so the text has 768.
    EXPECT_EQ(alerts()[0].text.size(), (516u - 4) / 2 * 3);  // 256 units of U+4141
}

TEST_F(ExitTest, TheBackKeyAsksFirstAndTheConfirmationLeaves) {
    room->getCannonManager()->SetFishScore(kOwnSeat, 4321);
    // Cleared so that the 4321 found later must have been carried over from the seat when leaving.
    CGameData::getInstance()->setScore(0);
    room->keyBackClicked();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(alerts()[0].system);
    EXPECT_EQ(alerts()[0].text, CGameManager::kExitQuestion);
    EXPECT_EQ(alerts()[0].type, 2);
    EXPECT_EQ(alerts()[0].selector, handler<&CGameManager::ccAlertButtonExitRoomWithIndex>());
    eng::RefPtr<Answer> no(new Answer(0));
    // A new object comes with one reference and the pointer adds its own, so the first is given
    // back and the pointer alone keeps it.
    no->release();
    room->ccAlertButtonExitRoomWithIndex(no.get());
    // Answering with button 0 leaves the room as it was.
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 0);

    eng::RefPtr<Answer> yes(new Answer(1));
    yes->release();
    room->ccAlertButtonExitRoomWithIndex(yes.get());
    // State 2 marks leaving, the same value that the button of a refused table change sets.
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), 2);
    EXPECT_EQ(GetFrameManager()->getLockText(), "正在离开房间,请稍后");
    EXPECT_EQ(CGameData::getInstance()->getScore(), 4321);
    EXPECT_FALSE(room->getTraceManager()->IsRunning());
    EXPECT_TRUE(hasCall(audio(), "stopBackgroundMusic"));
    EXPECT_TRUE(hasCall(audio(), "stopAllEffects"));
    // The server does not answer: after 20 seconds the room closes the connection itself.
    step(19.9f);
    // At 19.9 seconds the room is still waiting for the server and remains the delegate.
    EXPECT_EQ(GetFrameData()->getGameDelegate(), room.get());
    step(0.2f);
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhaseNone);
    // Closing at 20.1 seconds does not bring the lobby yet; that takes its own 2 seconds.
    EXPECT_EQ(lobbyRequests(), 0);
    step(2.1f);
    EXPECT_EQ(lobbyRequests(), 1);
}

TEST_F(ExitTest, InAMatchRoomTheBackKeyWarnsOfTheLostDeposit) {
    GetProject()->currentKindID = kMatchKind;
    room->keyBackClicked();
    ASSERT_EQ(alerts().size(), 1u);
    // A match room asks with a different alert, with the picture as its title and not as a system
    // alert, but again with type 2.
    EXPECT_FALSE(alerts()[0].system);
    EXPECT_EQ(alerts()[0].title, CGameManager::kAlertPicture);
    EXPECT_EQ(alerts()[0].text, CGameManager::kMatchExitQuestion);
    EXPECT_EQ(alerts()[0].type, 2);
}

TEST_F(ExitTest, TheBackKeyOverALockClosesTheConnection) {
    // A lock already covers the screen, so the back key does not ask: the connection is closed at
    // once and the bullets stop.
    GetFrameManager()->setLockScreenString("waiting", 1);
    room->keyBackClicked();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    EXPECT_FALSE(room->getTraceManager()->IsRunning());
}

TEST_F(ExitTest, TheExitButtonWaitsForAChangeOfTable) {
    room->changeTable();
    room->exitButtonPressed();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, CGameManager::kChangingTableText);
    // Ends the pending change by hand, as its outcome would; the same button now asks whether to
    // leave.
    CGameData::getInstance()->setTableChangeState(0);
    room->exitButtonPressed();
    ASSERT_EQ(alerts().size(), 2u);
    EXPECT_EQ(alerts()[1].text, CGameManager::kExitButtonQuestion);
}

TEST_F(ExitTest, ALostConnectionAlertsAndItsButtonGoesToTheLobby) {
    postDisconnect(kSocketConnectionLost);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, CGameManager::kNetworkLostText);
    EXPECT_EQ(alerts()[0].selector, handler<&CGameManager::ccAlertButtonWithSocketDisc>());
    (room.get()->*alerts()[0].selector)(nullptr);
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    step(2.1f);
    EXPECT_EQ(lobbyRequests(), 1);
    // It stopped observing: a later notice does nothing.
    postDisconnect(kSocketConnectionLost);
    // Still the one alert from the first notice.
    EXPECT_EQ(alerts().size(), 1u);
}

// The leaving lock covers the stopped room until the lobby takes its place.
TEST_F(ExitTest, AConnectionClosedByThisClientGoesToTheLobbyWithoutAlertUnderTheLeavingLock) {
    // The lock is up before the notice arrives, and it must still be there with the same text when
    // the lobby is requested.
    GetFrameManager()->setLockScreenString("leaving", 1);
    postDisconnect(kSocketClosedByClient);
    EXPECT_TRUE(alerts().empty());
    step(1.9f);
    // Just short of the 2 seconds nothing has been requested; the next step crosses them.
    EXPECT_EQ(lobbyRequests(), 0);
    EXPECT_TRUE(GetFrameManager()->isLockShown());
    step(0.2f);
    EXPECT_EQ(lobbyRequests(), 1);
    EXPECT_EQ(GetFrameManager()->getLockText(), "leaving");
}

TEST_F(ExitTest, TheGameLeavingTheUserClosesTheRoom) {
    // A phase other than none is needed here, or the reset below would prove nothing.
    GetFrameData()->setRoomPhase(kRoomPhasePlaying);
    room->OnGameUserLeave(kOwnSeat);
    EXPECT_EQ(GetFrameData()->getGameDelegate(), nullptr);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), kRoomPhaseNone);
    EXPECT_EQ(room->getGameStatus(), 0);
}

}  // namespace
