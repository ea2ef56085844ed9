// The lobby's room entry: the limits a card checks, the match question, the
// kick that enters a room by itself and the hand-over to the loading layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "lobby/LobbyScene.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/Ucs2Text.h"
#include "scenes/CSingClass.h"
#include "scenes/RoomLoadingSeam.h"
#include "support/FrameLoop.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

using lobbytest::LobbyTest;
using lobbytest::Room;
using Routes = std::vector<std::pair<std::string, std::string>>;

// The event an alert hands to its selector when a button is pressed. Index 0 is Cancel and 1 is OK
// in the match question.
class Answer : public eng::Ref, public CAlertAnswer {
public:
    explicit Answer(uint32_t index) : index_(index) {}
    uint32_t getClickedIndex() const override { return index_; }
    uint8_t getKindValue() const override { return 0; }

private:
    uint32_t index_;
};

class LobbyRoomEntryTest : public LobbyTest {
protected:
    // A fresh connected lobby over these rooms with this much gold.
    void lobbyWith(const std::vector<Room>& rooms, int64_t gold) {
        // Dropping the old socket makes makeLobby connect again, so a room entered in an earlier
        // case of the same test leaves no closed connection behind.
        GetFrameData()->setSocketCloseAndRemove();
        // The lobby change is static and outlives each lobby, so it has to be reset by hand.
        LobbyScene::setLobbyChange(LobbyScene::LobbyChangeNone);
        listRooms(rooms);
        CGameData::getInstance()->setScore(gold);
        ASSERT_NE(makeLobby(), nullptr);
        // Cleared after the lobby is up, so that tests count only what their own taps cause.
        routes.clear();
        GetFrameManager()->clearRecordedRequests();
    }
    // Finds the middle of the card in the table container's coordinates, converts it to world
    // space and sends a real touch, so the table's own hit testing picks the card.
    void tapCard(unsigned index) {
        eng::TableView* table = lobby->getRoomTable();
        const eng::Size card = lobby->cellSizeForTable(table);
        const eng::Vec2 inside = table->offsetFromIndex(index) + eng::Vec2(card.width / 2, card.height / 2);
        const eng::Vec2 at = table->getContainer()->convertToWorldSpace(inside);
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(1, at);
        touches->touchEnded(1, at);
    }
    // Calls the alert's stored target and selector directly, as a press on one of its buttons
    // would. Both must be set, so it does not suit alerts that only inform.
    void answer(const CAlertRequest& alert, uint32_t index) {
        ASSERT_NE(alert.target, nullptr);
        ASSERT_NE(alert.selector, nullptr);
        // The RefPtr keeps the object alive through the call, while autorelease gives up the
        // reference that came from new.
        eng::RefPtr<Answer> pressed(new Answer(index));
        pressed->autorelease();
        (alert.target->*alert.selector)(pressed.get());
    }
    // True once the lobby has closed the login connection itself, which is the first step of
    // entering a room.
    static bool closing() { return GetFrameData()->getClosedByClient(); }
    static uint16_t currentRoom() { return CGameData::getInstance()->getCurGameRoom().wServerID; }
};

// The port differs from the default 9000, so a test can tell that the entered room's port came
// from the list.
std::vector<Room> withFirstRoom(int64_t minimum, int64_t maximum, uint16_t kind = 601) {
    std::vector<Room> rooms = lobbytest::packRooms();
    rooms[0].minimum = minimum;
    rooms[0].maximum = maximum;
    rooms[0].kindId = kind;
    rooms[0].port = 9101;
    return rooms;
}

// Both limits are inclusive for a tapped card: 5000 gold enters a room with a minimum of 5000 and
// 4999 does not, 1000000 passes a maximum of 1000000 and 1000001 does not. The automatic entry
// treats the maximum differently. The prompts write 5000 in full but 20000 as 2万 and 1000000 as
// 100万.
TEST_F(LobbyRoomEntryTest, AnOrdinaryCardWeighsTheGoldAgainstTheRoomLimits) {
    struct Case {
        const char* what;
        int64_t minimum, maximum, gold;
        bool enters;
        const char* recharge;  // the shop prompt's text, when the gold is short
        const char* tooRich;   // the alert's text, when it is over the maximum
    };
    const Case cases[] = {
        {"no maximum, exactly the minimum", 5000, 0, 5000, true, nullptr, nullptr},
        {"one short of the minimum", 5000, 0, 4999, false, "您的金币不足5000，无法进入该房间，是否前往充值？",
         nullptr},
        {"a minimum in units of ten thousand", 20000, 0, 100, false,
         "您的金币不足2万，无法进入该房间，是否前往充值？", nullptr},
        {"one over the maximum", 0, 1000000, 1000001, false, nullptr,
         "您的金币已超过100万，请前往更高级的房间！"},
        {"exactly the maximum", 0, 1000000, 1000000, true, nullptr, nullptr},
        {"a negative maximum is none", 5000, -1, 1'000'000'000'000, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lobbyWith(withFirstRoom(c.minimum, c.maximum), c.gold);
        tapCard(0);
        // The kind is set by the tap itself, so it holds for refused cards as well.
        EXPECT_EQ(GetProject()->currentKindID, 601);
        EXPECT_EQ(closing(), c.enters);
        EXPECT_EQ(LobbyScene::getLobbyChange(), c.enters ? 1 : 2);
        if (c.enters) {
            EXPECT_EQ(currentRoom(), 101);
            EXPECT_EQ(CGameData::getInstance()->getCurRoomPort(), 9101);
        }
        // A case without a recharge text expects no router request at all, not merely a different
        // one.
        const Routes recharge = c.recharge ? Routes{{"PromptUserRechargeLayer", c.recharge}} : Routes{};
        EXPECT_EQ(routes, recharge);
        ASSERT_EQ(alerts().size(), c.tooRich ? 1u : 0u);
        if (c.tooRich) {
            EXPECT_EQ(alerts()[0].text, c.tooRich);
            EXPECT_EQ(alerts()[0].type, 1);
            EXPECT_EQ(alerts()[0].tag, 1001);
            // This alert only informs, so nobody waits for its answer.
            EXPECT_EQ(alerts()[0].target, nullptr);
        }
    }
}

// The cards come from the card file and not from the server's list, so the first card can still be
// tapped when its room is gone. The match is by name, which is why the log line carries the room's
// name.
TEST_F(LobbyRoomEntryTest, ARoomTheServerDoesNotListDoesNothingButLog) {
    std::vector<std::string> lines;
    eng::Log::setSink([&](eng::LogLevel, const std::string& tag, const std::string& text) {
        // Keeps only the lines under this tag that begin with ModeScene, so other logging cannot
        // upset the exact comparison below.
        if (tag == "NorvoFishTag" && text.rfind("ModeScene", 0) == 0) lines.push_back(text);
    });
    std::vector<Room> rooms = lobbytest::packRooms();
    rooms.erase(rooms.begin());
    lobbyWith(rooms, 1000);
    tapCard(0);
    EXPECT_EQ(lines, std::vector<std::string>{"ModeScene: can not find 百炮房"});
    EXPECT_FALSE(closing());
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(alerts().empty());
}

// Listed under another kind, the room is found by name but cannot be entered:
// the lobby says so and its connection no longer means a room.
TEST_F(LobbyRoomEntryTest, ARoomThatCannotBeEnteredAlertsAndLeavesTheLobbyAsItWas) {
    // Limits of 0 and 0 let 1000 gold through, which leaves the unknown kind 999 as the reason for
    // the refusal.
    lobbyWith(withFirstRoom(0, 0, 999), 1000);
    tapCard(0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "暂时没有可进入的房间，请稍后再试");
    EXPECT_EQ(alerts()[0].tag, 1001);
    EXPECT_FALSE(closing());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeNone);
}

// With 100 gold the player is far below the match's minimum of 20000, yet the question comes first
// and no recharge prompt is posted. The gold is weighed only when the answer is OK, and against
// the score at that moment.
TEST_F(LobbyRoomEntryTest, TheFourthCardAsksBeforeAnyGoldCheckAndCancelDoesNothing) {
    lobbyWith(lobbytest::packRooms(), 100);
    tapCard(3);
    ASSERT_EQ(alerts().size(), 1u);
    // Copied, since the same question is answered three times below while the recorded requests
    // remain under the frame manager's control.
    const CAlertRequest question = alerts()[0];
    // The minimum of 20000 appears twice in the text, as 2 units of ten thousand and as 20 units
    // of one thousand.
    EXPECT_EQ(question.text, "是否报名参加初级比赛房？报名需要2万金币（20千）。");
    EXPECT_EQ(question.type, 2);
    EXPECT_EQ(question.tag, 1001);
    EXPECT_EQ(question.target, lobby.get());
    EXPECT_EQ(lobby->getSelectedCard(), 3);
    EXPECT_TRUE(routes.empty());
    EXPECT_FALSE(closing());

    answer(question, 0);  // Cancel
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_FALSE(closing());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeNone);

    answer(question, 1);  // OK, with too little gold
    EXPECT_EQ(GetProject()->currentKindID, 602);
    EXPECT_EQ(routes, (Routes{{"PromptUserRechargeLayer", "报名比赛至少需要2万金币，是否前往充值？"}}));
    EXPECT_FALSE(closing());

    // Exactly the minimum is enough, as with an ordinary card. The answer reads the score anew, so
    // the earlier refusal leaves nothing behind.
    CGameData::getInstance()->setScore(20000);
    answer(question, 1);
    EXPECT_TRUE(closing());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeEnterRoom);
    EXPECT_EQ(currentRoom(), 201);
}

// The match room is the last of the pack. Without it the fourth card gives one notice instead of
// the question, even with too little gold to take part.
TEST_F(LobbyRoomEntryTest, AMatchTheServerDoesNotListIsAnnouncedAsClosed) {
    std::vector<Room> rooms = lobbytest::packRooms();
    rooms.pop_back();
    lobbyWith(rooms, 100);
    tapCard(3);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "比赛暂未开放，请稍后再来！");
}

// The comparison must use all 64 signed bits. Cut to 32 bits, 4294967296 would become 0 and sort
// below 4294967295; taken as unsigned, -1 would sort above 0. Equal minimums give false, as a
// strict ordering for sorting requires.
TEST_F(LobbyRoomEntryTest, RoomsAreOrderedByTheirMinimumHighestFirst) {
    struct Case {
        int64_t a, b;
        bool aFirst;
    };
    for (Case c : {Case{4294967296, 4294967295, true}, Case{4294967295, 4294967296, false}, Case{0, -1, true},
                   Case{-1, 0, false}, Case{7, 7, false}}) {
        EXPECT_EQ(LobbyScene::roomLimitCompare(tagRoomLimit{1, c.a, 0}, tagRoomLimit{2, c.b, 0}), c.aFirst)
            << c.a << " " << c.b;
    }
}

// Highest minimum first; a room fits from its minimum up to, not including, its
// maximum, and without one (0 or less) it has no upper bound.
TEST_F(LobbyRoomEntryTest, TheAutomaticEntryPicksTheHighestMinimumThatFits) {
    // Listed out of order on purpose: by minimum they run D, C, E, B, A. The maximum of -5 on E
    // counts as none.
    const std::vector<Room> rooms = {{301, 601, "A", 0, 10000},
                                     {302, 601, "B", 5000, 0},
                                     {303, 601, "C", 100000, 1000000},
                                     {304, 601, "D", 2000000, 0},
                                     {305, 601, "E", 50000, -5}};
    listRooms(rooms);
    struct Case {
        int64_t gold;
        int expected;  // 0: none
    };
    // With 1000000 gold D asks for too much and C stops just short of its maximum, so E is chosen.
    // 9999 misses E's 50000 and gets B, 4999 falls to A, and -1 lies below every minimum, so no
    // room is found.
    for (Case c : {Case{500000, 303}, Case{5000000, 304}, Case{60000, 305}, Case{1000000, 305},
                   Case{9999, 302}, Case{4999, 301}, Case{-1, 0}}) {
        SCOPED_TRACE(c.gold);
        CGameData::getInstance()->setScore(c.gold);
        uint16_t serverId = 0;
        ASSERT_EQ(LobbyScene::getEnableEnterServerId(serverId), c.expected != 0);
        if (c.expected == 0) continue;
        EXPECT_EQ(serverId, c.expected);
        // Finding a room also makes it the session's current room, which the entry that follows
        // depends on.
        EXPECT_EQ(currentRoom(), c.expected);
    }
}

TEST_F(LobbyRoomEntryTest, AKickWithTheAutoEnterFlagEntersTheBestRoomAtOnce) {
    const std::vector<Room> rooms = {
        {301, 601, "A", 0, 10000}, {303, 601, "C", 100000, 1000000}, {304, 601, "D", 2000000, 0}};
    // With 5000000 gold A and C are ruled out by their maximums, which leaves D.
    lobbyWith(rooms, 5000000);
    // Waits for the 12 bytes first, so that the later totals can be put down to the kicks alone.
    ASSERT_TRUE(
        fishtest::stepUntilWithin([&] { return peer.received() == 12; }));  // the lobby's kick request
    // Without the flag a kick only asks for the personal data.
    lobby->OnUserKickedNotify(nullptr, 0);
    EXPECT_FALSE(closing());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeNone);
    // The personal data request adds 78 bytes to the 12 already counted.
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return peer.received() == 12 + 78; }));

    CGameData::getInstance()->setAutoEnterRoomFlag(true);
    lobby->OnUserKickedNotify(nullptr, 0);
    // The flag is used up by the kick, so a further kick would not enter a room again.
    EXPECT_FALSE(CGameData::getInstance()->getAutoEnterRoomFlag());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeEnterRoom);
    EXPECT_EQ(currentRoom(), 304);  // the room without a maximum
    EXPECT_TRUE(closing());
    // The kick that enters a room sends the personal data request too. The test is for at least
    // that much, as it does not rule out further traffic.
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return peer.received() >= 12 + 78 + 78; }));
}

// What the loading factory was last given and how often it ran.
struct LoadingCall {
    int touchPriority = 0;
    int lobbyChange = 0;
    int calls = 0;
};
// Global because the factory is a plain function with no state of its own; a test that uses it
// resets it first.
LoadingCall gLoadingCall;

eng::Layer* fakeLoadingLayer(int touchPriority, int lobbyChange) {
    // The right side is built before the assignment, so the old count is read and raised by one
    // while the other two fields are replaced.
    gLoadingCall = {touchPriority, lobbyChange, gLoadingCall.calls + 1};
    return eng::Layer::create();
}

TEST_F(LobbyRoomEntryTest, TheClosedConnectionHandsOverToTheLoadingLayer) {
    gLoadingCall = {};
    setRoomLoadingFactory(&fakeLoadingLayer);
    lobbyWith(lobbytest::packRooms(), 1000);
    // The timer and the lock screen are both on before the tap, so finding them off afterwards
    // proves that the hand-over stopped them.
    ASSERT_TRUE(CSingClass::singleClass()->partnerTimerRunning);
    GetFrameManager()->setLockScreenString("请稍后", 1);
    tapCard(0);
    ASSERT_TRUE(closing());
    // Closing is asked for at once but takes effect over later frames, so the factory runs only
    // after some stepping.
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return gLoadingCall.calls == 1; }));
    EXPECT_EQ(gLoadingCall.touchPriority, -137);
    EXPECT_EQ(gLoadingCall.lobbyChange, 1);
    EXPECT_NE(GetFrameManager()->getRootLayer(), lobby.get());
    // The fixture still holds a reference, so the lobby object is alive here. The slots and
    // observers checked below were therefore given up by the hand-over and not by the destructor.
    EXPECT_EQ(lobby->getParent(), nullptr);
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "CLoadingResLayer");
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    EXPECT_FALSE(CSingClass::singleClass()->partnerTimerRunning);
    EXPECT_EQ(GetFrameData()->getSystemMessageInterface(), nullptr);
    EXPECT_EQ(GetFrameData()->getUserKickInterface(), nullptr);
    EXPECT_EQ(eng::NotificationCenter::getInstance().observerCount("update score"), 0u);
}

// A room missing from the tips file has no loading layer: the lobby stays, says
// so, and logs on again so that its services work.
TEST_F(LobbyRoomEntryTest, ARoomWithoutALoadingLayerKeepsThePlayerInTheLobby) {
    // A null layer stands for a failed load. The connection has already been closed by then, so
    // the lobby has to open a new one.
    setRoomLoadingFactory([](int, int) -> eng::Layer* { return nullptr; });  // its room has no tips entry
    lobbyWith(lobbytest::packRooms(), 1000);
    // Set beforehand, so the check below can show that the failed hand-over left the current
    // target unchanged.
    GetFrameManager()->setCurrentTarget("LobbyScene");
    tapCard(0);
    ASSERT_TRUE(closing());
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts()[0].text, LobbyScene::kRoomLoadingFailedText);
    EXPECT_EQ(alerts()[0].tag, 1001);
    EXPECT_EQ(GetFrameManager()->getRootLayer(), lobby.get());
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "LobbyScene");
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeNone);
    EXPECT_TRUE(CSingClass::singleClass()->partnerTimerRunning);
    EXPECT_TRUE(GetFrameData()->hasSocket());
    // The new connection no longer counts as one closed by the client.
    EXPECT_FALSE(closing());
    EXPECT_EQ(toUtf8(CGameData::getInstance()->getTmpUserUin()), "apwbf-932");
    // The connect result reaches the main thread a little after the socket is up.
    EXPECT_TRUE(fishtest::stepUntilWithin(
        [&] { return GetFrameData()->getSystemMessageInterface() == lobby.get(); }));
    // The new score reaching the label shows that the lobby still observes the notification and
    // did not only stay on screen.
    CGameData::getInstance()->setScore(88);
    eng::NotificationCenter::getInstance().postNotification("update score", CNotify::create(nullptr));
    EXPECT_EQ(dynamic_cast<CSpriteLabel*>(widget("goldNum"))->getString(), "88");
}

}  // namespace
