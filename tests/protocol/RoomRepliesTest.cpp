/*
 * Tests how the hub handles room packets: what it stores, which delegate calls it makes and which
 * notifications and alerts it raises. Each test builds a record, sends it through room() or
 * dispatch(), then compares the user registry, the shared game data and the recorders. SetUp()
 * makes kSelf the own user and installs a recording delegate; several tests take the delegate away
 * again to see what happens without one. Order matters in many cases, since an enter record must
 * usually come before the status or gold record that changes it.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "ProtocolFixture.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "wire/Commands.h"

using prototest::Bytes;

namespace {

constexpr uint32_t kSelf = 10;
constexpr uint32_t kOther = 20;

Bytes userHead(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status) {
    Bytes b;
    // Lays out the same 49-byte head as a user-enter record. Two values are checked later: the
    // 16-bit 6 becomes the own face id, and 7000 is the score that a gold change starts from.
    b.u32(500 + userId).u32(userId).u16(6).u32(0).u8(1).u8(2).u16(table).u16(chair).u8(status).i64(7000);
    return b.u32(0).u32(0).u32(0).u32(0).u32(100);
}

Bytes userStatus(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status) {
    // The status record is 4 + 2 + 2 + 1 = 9 bytes. 0xFFFF for table and chair stands for no seat.
    return Bytes().u32(userId).u16(table).u16(chair).u8(status);
}

CGameData& store() {
    return *CGameData::getInstance();
}

// An alert as the widget would answer it.
class Answer : public eng::Ref, public CAlertAnswer {
public:
    // The kind carries the alert id, so the handler can tell which alert was answered; the index
    // is the button that was clicked.
    Answer(uint32_t index, uint8_t kind) : index_(index), kind_(kind) {}
    uint32_t getClickedIndex() const override { return index_; }
    uint8_t getKindValue() const override { return kind_; }

private:
    uint32_t index_;
    uint8_t kind_;
};

}  // namespace

class RoomRepliesTest : public prototest::ProtocolTest {
protected:
    // A new one exists for each test, so the call list starts empty. The hub holds just its
    // address.
    prototest::RecordingGameDelegate game;
    void SetUp() override {
        ProtocolTest::SetUp();
        GetFrameData()->setUserID(kSelf);
        GetFrameData()->setGameDelegate(&game);
    }
};

TEST_F(RoomRepliesTest, UserEnterNamesTheItemFromATypeTenBlockOnly) {
    // Two type 10 blocks follow the head, and the first one gives the name; the second is ignored.
    room(wire::kMainGRUser, wire::kSubGRUserEnter,
         userHead(kOther, 3, 1, 2)
             .block(10, Bytes().ucs2(u"渔王", 32))
             .block(10, Bytes().ucs2(u"second", 32)));
    CSpriteUser* other = GetFrameManager()->getUserItem(kOther);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getUserName(), "渔王");

    // Entering again updates the registered object in place. The pointer stays valid, the chair
    // moves from 1 to 2, and the type 3 block does not touch the name.
    room(wire::kMainGRUser, wire::kSubGRUserEnter,
         userHead(kOther, 3, 2, 2).block(3, Bytes().ucs2(u"sig", 32)));
    EXPECT_EQ(GetFrameManager()->getUserItem(kOther), other);
    EXPECT_EQ(other->getUserName(), "渔王");
    EXPECT_EQ(other->getChairId(), 2);

    // For the own user the hub and the shared data also take over the seat. No block follows the
    // head, so the name is empty.
    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kSelf, 3, 0, 4));
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getUserName(), "");
    EXPECT_EQ(GetFrameData()->getTableID(), 3);
    EXPECT_EQ(GetFrameData()->getChairID(), 0);
    EXPECT_EQ(GetFrameData()->getFaceID(), 6);
    EXPECT_EQ(store().getTableId(), 3);
    // Status 4 is not shown to the room controller.
    ASSERT_EQ(game.calls.size(), 2u);
    EXPECT_EQ(game.calls[0].name, "UserEnter");
    // The own user's enter is the one left out, so both recorded calls belong to kOther.
    EXPECT_EQ(game.calls[1].userId, kOther);
}

TEST_F(RoomRepliesTest, StandingUpRemovesOtherUsersAfterTheControllerSawThem) {
    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kOther, 3, 1, 2));
    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kSelf, 3, 0, 2));
    GetFrameData()->setRoomPhase(2);
    std::vector<bool> registeredDuringCall;
    game.onStatus = [&] {
        // Runs inside OnUserStatus and notes whether kOther is still registered at that moment.
        registeredDuringCall.push_back(GetFrameManager()->getUserItem(kOther) != nullptr);
    };

    // Status 1 without a table removes another user, but only after the delegate call, which
    // therefore still finds the item and records true.
    room(wire::kMainGRUser, wire::kSubGRUserStatus, userStatus(kOther, 0xFFFF, 0xFFFF, 1));
    EXPECT_EQ(GetFrameManager()->getUserItem(kOther), nullptr);
    // The own user stands up in the same way but stays registered. By now kOther is gone, so the
    // hook records false.
    room(wire::kMainGRUser, wire::kSubGRUserStatus, userStatus(kSelf, 0xFFFF, 0xFFFF, 1));
    ASSERT_NE(GetFrameManager()->getUserItem(kSelf), nullptr);
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getUserStatus(), 1);
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getTableId(), 3);  // no table: the item keeps its seat
    // The hub's own table does follow the record, so after standing up it differs from the table
    // kept in the item.
    EXPECT_EQ(GetFrameData()->getTableID(), 0xFFFF);
    EXPECT_EQ(registeredDuringCall, (std::vector<bool>{true, false}));
}

TEST_F(RoomRepliesTest, StatusFourUpdatesButIsNotShown) {
    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kSelf, 0xFFFF, 0xFFFF, 1));
    GetFrameData()->setRoomPhase(2);
    // Drops the UserEnter call, so that an empty list below speaks for the status record alone.
    game.calls.clear();
    // Status 4 reaches the item, the hub and the shared data, but the delegate hears nothing of
    // it.
    room(wire::kMainGRUser, wire::kSubGRUserStatus, userStatus(kSelf, 5, 2, 4));
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getUserStatus(), 4);
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getChairId(), 2);
    EXPECT_EQ(GetFrameData()->getUserStatus(), 4);
    EXPECT_EQ(store().getChairId(), 2);
}

TEST_F(RoomRepliesTest, PropertyUpdateForAnotherUserSetsOnlyItsCount) {
    // Gives the own user 5 of property 1, so a mix-up with the other user's count would be
    // visible.
    store().getPropertyManager().SetPropertyCount(1, 5);
    room(wire::kMainGRUser, wire::kSubGRUserPropertyUpdate,
         Bytes().u32(kOther).u16(3).u32(2).u32(9).u32(1).u32(30));  // three claimed, two present
    CSpriteUser* other = GetFrameManager()->getUserItem(kOther);
    ASSERT_NE(other, nullptr);  // created and registered
    // The pairs present are (2, 9) and (1, 30). For another user just the count of property 1 is
    // kept, on the item; the missing third pair does no harm.
    EXPECT_EQ(other->getPropertyOneCount(), 30u);
    EXPECT_EQ(store().getPropertyManager().GetPropertyCount(1), 5u);
    EXPECT_EQ(store().getPropertyManager().GetPropertyCount(2), 0u);

    // For the own user the pair (2, 9) goes to the property manager. The item's count stays 0
    // because the record has no pair for property 1. The own user never entered in this test, so
    // the update also created that item.
    room(wire::kMainGRUser, wire::kSubGRUserPropertyUpdate, Bytes().u32(kSelf).u16(1).u32(2).u32(9));
    EXPECT_EQ(store().getPropertyManager().GetPropertyCount(2), 9u);
    EXPECT_EQ(GetFrameManager()->getUserItem(kSelf)->getPropertyOneCount(), 0u);
    EXPECT_EQ(game.names(), (std::vector<std::string>{"UserPropertyUpdate", "UserPropertyUpdate"}));
}

TEST_F(RoomRepliesTest, ItemMadeForAPropertyUpdateTakesNoOnesSeat) {
    // Puts a user on chair 0, the seat that an item with zeroed fields would claim.
    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kOther, 3, 0, 2));
    constexpr uint32_t kStranger = 30;
    room(wire::kMainGRUser, wire::kSubGRUserPropertyUpdate, Bytes().u32(kStranger).u16(1).u32(1).u32(4));
    ASSERT_NE(GetFrameManager()->getUserItem(kOther), nullptr);
    CSpriteUser* stranger = GetFrameManager()->getUserItem(kStranger);
    ASSERT_NE(stranger, nullptr);
    // The new item starts with 0xFFFF for table and chair, a value the registry does not match by
    // chair, so kOther keeps its place.
    EXPECT_EQ(stranger->getChairId(), 0xFFFF);
    EXPECT_EQ(stranger->getTableId(), 0xFFFF);
    EXPECT_EQ(stranger->getPropertyOneCount(), 4u);
}

TEST_F(RoomRepliesTest, GameMessagesReachOnlyAGameDelegate) {
    prototest::RecordingListeners listeners;
    // The listeners are installed to show that game messages do not fall back to them when there
    // is no delegate.
    listeners.install();
    watch({"ccNd_LayerNotify", "ccNd_Hall_Sub_GR_OnLine"});
    room(wire::kMainGFGame, 1708, Bytes().u32(1).u32(2));
    ASSERT_EQ(game.calls.size(), 1u);
    EXPECT_EQ(game.calls[0].sub, 1708);
    // The size is that of the payload, two 32-bit values, without the 8-byte header.
    EXPECT_EQ(game.calls[0].size, 8);

    // With the delegate gone, the same game message and a chat record must leave no trace in the
    // listeners, the notifications or the detached object.
    GetFrameData()->setGameDelegate(nullptr);
    game.calls.clear();
    room(wire::kMainGFGame, 1708, Bytes().u32(1).u32(2));
    room(wire::kMainGFFrame, wire::kSubGFUserChat, Bytes().u32(1));
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(listeners.calls.empty());
    EXPECT_TRUE(posted().empty());
}

TEST_F(RoomRepliesTest, HandedOnRecordsReachTheGameDelegateWhenThereIsOne) {
    struct Case {
        uint16_t main;
        uint16_t sub;
        const char* call;
    };
    const Case cases[] = {
        {wire::kMainGRUser, wire::kSubGRUserScore, "UserScore"},
        {wire::kMainGRUser, wire::kSubGRUserPrizeClaimFailed, "ClaimPrizeFailure"},
        {wire::kMainGRMatch, wire::kSubGRMatchResult, "MatchResult"},
        {wire::kMainGRMatch, wire::kSubGRMatchRoundFail, "RoundFail"},
        {wire::kMainGRMatch, wire::kSubGRMatchRoundPass, "RoundSuc"},
        {wire::kMainGFFrame, wire::kSubGFUserChat, "UserChat"},
        {wire::kMainGFFrame, wire::kSubGFUserExpression, "UserImage"},
        {wire::kMainGFFrame, wire::kSubGFSystemMessage, "SystemMessage"},
    };
    // One 6-byte record serves for all the cases, because these commands are handed on with their
    // size unchanged.
    const Bytes record = Bytes().u32(kOther).u16(3);
    for (const Case& c : cases) {
        // Cleared per case, so exactly one call must come from each packet.
        game.calls.clear();
        room(c.main, c.sub, record);
        ASSERT_EQ(game.calls.size(), 1u) << c.sub;
        EXPECT_EQ(game.calls[0].name, c.call);
        EXPECT_EQ(game.calls[0].size, 6) << c.sub;
    }

    GetFrameData()->setGameDelegate(nullptr);
    game.calls.clear();
    // The second pass sends the same packets with no delegate; the hub must cope with that and
    // must not call the old one.
    for (const Case& c : cases) room(c.main, c.sub, record);
    EXPECT_TRUE(game.calls.empty());
}

TEST_F(RoomRepliesTest, FrameMessagesAndTheRoomTaskList) {
    // The flag says that the room scene is already there, which keeps the game status from posting
    // a request to open it.
    store().setRoomSceneFlag(true);
    watch({"ccNd_LayerNotify"});
    // The delegate's own look: two task records, then a status for task 8.
    Bytes tasks;
    // The count byte says three, but just two records of 2 + 12 = 14 bytes follow. The list must
    // end up with the two that are really present.
    tasks.u8(3).u16(8).zeros(12).u16(9).zeros(12);
    room(wire::kMainGFFrame, wire::kSubGFRoomTaskList, tasks);
    // The status is matched by task id: the values 1 and 2 are written to bytes 12 and 13 of the
    // record for task 8, and the record for task 9 stays zero.
    room(wire::kMainGFFrame, wire::kSubGFRoomTaskStatus, Bytes().u16(8).u8(1).u8(2));
    ASSERT_EQ(game.getRoomTaskList().size(), 2u);
    EXPECT_EQ(game.getRoomTaskList()[0]->getData()[12], 1);
    EXPECT_EQ(game.getRoomTaskList()[0]->getData()[13], 2);
    EXPECT_EQ(game.getRoomTaskList()[1]->getData()[12], 0);

    room(wire::kMainGFFrame, wire::kSubGFGameStatus, Bytes().u8(5));
    room(wire::kMainGFFrame, wire::kSubGFGameScene, Bytes().u32(1));
    room(wire::kMainGFFrame, wire::kSubGFUserExpression, Bytes().u32(1));
    // One scene packet makes two calls, first Scene and then SceneWithStatus. The game status
    // packet makes none; its value 5 shows up in the second scene call.
    EXPECT_EQ(game.names(), (std::vector<std::string>{"ViewTaskInfo", "ViewTaskStatus", "Scene",
                                                      "SceneWithStatus", "UserImage"}));
    EXPECT_EQ(game.calls[3].sub, 5);  // the game status kept from sub 100
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 2);
    EXPECT_TRUE(posted().empty());  // the room scene exists: no request to open it

    // With the flag off, the same status packet posts one request, whose first text names the
    // layer to open.
    store().setRoomSceneFlag(false);
    room(wire::kMainGFFrame, wire::kSubGFGameStatus, Bytes().u8(5));
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].text0, "CGameLayer");
}

TEST_F(RoomRepliesTest, ASecondRoomTaskListReplacesTheFirst) {
    room(wire::kMainGFFrame, wire::kSubGFRoomTaskList, Bytes().u8(2).u16(8).zeros(12).u16(9).zeros(12));
    // The new list has one record, so a size of 1 shows that the earlier two were dropped and not
    // added to.
    room(wire::kMainGFFrame, wire::kSubGFRoomTaskList, Bytes().u8(1).u16(5).zeros(12));
    ASSERT_EQ(game.getRoomTaskList().size(), 1u);
    // The low byte of the task id comes first in the record, hence 5 at index 0.
    EXPECT_EQ(game.getRoomTaskList()[0]->getData()[0], 5);
    EXPECT_EQ(game.names(), (std::vector<std::string>{"ViewTaskInfo", "ViewTaskInfo"}));
}

TEST_F(RoomRepliesTest, ClosingSystemMessageAlertsOnlyWithALongerText) {
    GetFrameData()->setGameDelegate(nullptr);
    watch({"ccNd_LayerNotify_CloseGame", "ccNd_FrameSocket_Close"});
    // A closing message with a two-character text still posts both close notifications, in this
    // order, but raises no alert.
    room(wire::kMainCMSystem, wire::kSubCMSystemMessage, Bytes().u16(0x0400).u16(2).ucs2(u"再见", 3));
    EXPECT_TRUE(GetFrameManager()->getAlertRequests().empty());
    EXPECT_EQ(postedNames(),
              (std::vector<std::string>{"ccNd_LayerNotify_CloseGame", "ccNd_FrameSocket_Close"}));

    // 1024 three-byte characters without a terminator: cut to 341 characters (1023 bytes).
    room(wire::kMainCMSystem, wire::kSubCMSystemMessage,
         Bytes().u16(0x0100).u16(1024).ucs2(std::u16string(1024, u'鱼'), 1024));
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 1u);
    const auto& alert = GetFrameManager()->getAlertRequests()[0];
    // The length is counted in UTF-8 bytes: a 342nd character would need 1026. The cut falls
    // between characters, so no half character remains.
    EXPECT_EQ(alert.text.size(), 1023u);
    // Id 19 marks the closing alert; a click on its button 1 later posts the request to close the
    // link.
    EXPECT_EQ(alert.alertId, 19);
    EXPECT_EQ(alert.tag, 1001);
    EXPECT_EQ(alert.type, 1);
    EXPECT_EQ(alert.target, GetFrameData());
    // Target and selector together send the answer back to the hub's own button handler.
    EXPECT_EQ(alert.selector, static_cast<SEL_AlertHandler>(&CFrameData::ccAlertButtonWithType));

    // This message does not close anything, so its two-character text is shown too, under id 20.
    room(wire::kMainCMSystem, wire::kSubCMSystemMessage, Bytes().u16(0x0002).u16(2).ucs2(u"提示", 3));
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 2u);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[1].alertId, 20);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[1].text, "提示");
}

TEST_F(RoomRepliesTest, FailuresAlertAndTheirButtonsPostWhatTheyMean) {
    GetFrameData()->setGameDelegate(nullptr);
    watch({"ccNd_RoomEnterFailure", "ccNd_GR_UserReqFail", "ccNd_Socket_CloseLink"});
    // Marks a table change as running, so that the failure can be seen to reset it to 0.
    store().setTableChangeState(1);
    room(wire::kMainGRUser, wire::kSubGRUserRequestFailure,
         Bytes().i32(1).ucs2(std::u16string(300, u'a'), 300));
    room(wire::kMainGRLogon, wire::kSubGRLogonFailure, Bytes().i32(1).ucs2(u"房间已满", 10));
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 2u);
    EXPECT_EQ(store().getTableChangeState(), 0);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].alertId, 7);
    // Of the 516 bytes, 4 are the code and 512 the text, which makes 256 two-byte characters out
    // of the 300 sent.
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].text, std::string(256, 'a'));  // 516 bytes read
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[1].alertId, 2);
    EXPECT_EQ(GetFrameManager()->getAlertRequests()[1].text, "房间已满");

    struct Case {
        uint32_t button;
        uint8_t alertId;
        const char* posts;  // null: nothing
    };
    // Button 1 posts something for alerts 2 and 19; alerts 7, 20 and 0 post nothing, and neither
    // does button 0 on alert 2.
    for (const Case& c : {Case{1, 2, "ccNd_RoomEnterFailure"}, Case{0, 2, nullptr}, Case{1, 7, nullptr},
                          Case{1, 19, "ccNd_Socket_CloseLink"}, Case{1, 20, nullptr}, Case{1, 0, nullptr}}) {
        // Posts add up over the cases, so each one is measured against the count just before it.
        const size_t before = posted().size();
        eng::RefPtr<Answer> answer(new Answer(c.button, c.alertId));
        // Gives up the creator's reference; the RefPtr keeps the object alive through the call and
        // frees it at the end of the case.
        answer->release();
        GetFrameData()->ccAlertButtonWithType(answer.get());
        if (!c.posts) {
            EXPECT_EQ(posted().size(), before) << int(c.alertId);
            continue;
        }
        ASSERT_EQ(posted().size(), before + 1);
        EXPECT_EQ(posted().back().name, c.posts);
    }
}

TEST_F(RoomRepliesTest, FailuresTooShortForADescriptionStillFail) {
    GetFrameData()->setGameDelegate(nullptr);
    watch({"ccNd_Operate_Result"});
    struct Case {
        _DataType type;
        uint16_t main;
        uint16_t sub;
        uint8_t alertId;
        // Starts at 1 in each case. The user request failure resets it to 0, while the two others
        // leave it alone.
        int32_t tableChangeAfter;
    };
    // Two bytes do not even fill the 4-byte code, let alone a description.
    const std::vector<uint8_t> shortRecord = Bytes().u16(1);
    for (const Case& c : {Case{kDataTypeRoom, wire::kMainGRLogon, wire::kSubGRLogonFailure, 2, 1},
                          Case{kDataTypeRoom, wire::kMainGRUser, wire::kSubGRUserRequestFailure, 7, 0},
                          Case{kDataTypeLogon, wire::kMainGPUserService, wire::kSubGPOperateFailure, 0, 1}}) {
        // Empties the recorded alerts, so the count of one below belongs to the current case.
        GetFrameManager()->clearRecordedRequests();
        store().setTableChangeState(1);
        dispatch(c.type, c.main, c.sub, shortRecord);
        ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 1u) << c.sub;
        EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].alertId, c.alertId);
        // The alert must appear even without a text, so that the user still learns of the failure.
        EXPECT_EQ(GetFrameManager()->getAlertRequests()[0].text, "");
        EXPECT_EQ(store().getTableChangeState(), c.tableChangeAfter) << c.sub;
    }
    // The three failures together post one operation result, with code 2.
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].code, 2);
}

TEST_F(RoomRepliesTest, RoomTaskNoticesForThisUserOnly) {
    watch({"ccNd_GR_UserTaskStatusNotify", "ccNd_GR_TakeUserTaskAwardNotify"});
    CTaskManager& tasks = store().getTaskManager();
    stUserTaskCfgItem config{};
    // The finished record carries no progress, so the target count from this configuration is what
    // gets stored as progress.
    config.dwTargetCount = 30;
    tasks.SetTaskCfg(4, 77, config);
    // The user id is kOther's, so no status is stored for task 4, period 77, and the delegate is
    // not called.
    room(wire::kMainGRUser, wire::kSubGRUserRoomTaskFinished, Bytes().u32(kOther).u32(4).i32(77).zeros(32));
    stUserTaskStatusItem status{};
    EXPECT_FALSE(tasks.GetTaskStatus(4, 77, status));
    // The same record for the own user stores a status with progress 30. The two 16-byte parts
    // have different fill values, so a mix-up between them would show.
    room(wire::kMainGRUser, wire::kSubGRUserRoomTaskFinished,
         Bytes().u32(kSelf).u32(4).i32(77).raw(std::vector<uint8_t>(16, 1)).raw(std::vector<uint8_t>(16, 2)));
    ASSERT_TRUE(tasks.GetTaskStatus(4, 77, status));
    // The unary plus turns the field into a plain value, so the macro does not bind a reference to
    // the field itself.
    EXPECT_EQ(+status.dwProgress, 30u);
    EXPECT_EQ(status.cbValue2[15], 2);
    room(wire::kMainGRUser, wire::kSubGRUserRoomTaskAwardTaken, Bytes().u32(kSelf).u32(4).i32(77));
    ASSERT_TRUE(tasks.GetTaskStatus(4, 77, status));
    EXPECT_EQ(+status.cbAwarded, 1);
    // A status list replaces what was known: it names task 5, so the status of task 4 is gone
    // afterwards.
    room(wire::kMainGRUser, wire::kSubGRUserRoomTaskStatus,
         Bytes().u32(5).i32(77).u32(1).u8(0).u8(0).zeros(32));
    EXPECT_FALSE(tasks.GetTaskStatus(4, 77, status));
    // Three records for the own user reach the delegate, but just two of these notifications are
    // posted.
    EXPECT_EQ(postedNames(),
              (std::vector<std::string>{"ccNd_GR_TakeUserTaskAwardNotify", "ccNd_GR_UserTaskStatusNotify"}));
    EXPECT_EQ(game.names(), (std::vector<std::string>{"UserTaskFinish", "TakeTaskAward", "UserTasksInfo"}));
}

TEST_F(RoomRepliesTest, CountsAndGold) {
    watch({"ccNd_Hall_Sub_GR_OnLine", "ccNd_Hall_Sub_GR_ConfigRoom"});
    room(wire::kMainGRStatus, wire::kSubGRStatusOnlineCount, Bytes().u32(321));
    EXPECT_EQ(store().getCurGameRoomOnlineCount(), 321u);
    room(wire::kMainGRConfig, wire::kSubGRConfigOnlineCount, Bytes().u32(322));
    room(wire::kMainGRMatch, wire::kSubGRMatchEnrolCount, Bytes().u32(17));
    // The config values are stored here, and wValue3 is read back below. This packet and the
    // finish packet together make one post, so five packets give four.
    room(wire::kMainGRConfig, wire::kSubGRConfigServer, Bytes().u32(1).u32(2).u16(3));
    room(wire::kMainGRConfig, wire::kSubGRConfigFinish, {});
    EXPECT_EQ(+store().getRoomConfig().wValue3, 3);
    ASSERT_EQ(posted().size(), 4u);
    EXPECT_EQ(posted()[1].code, 20);
    EXPECT_EQ(posted()[2].code, 0);
    // The enrolment count travels in the first parameter word, with code 0.
    EXPECT_EQ(posted()[2].word0, 17u);
    EXPECT_EQ(posted()[3].name, "ccNd_Hall_Sub_GR_ConfigRoom");

    room(wire::kMainGRUser, wire::kSubGRUserEnter, userHead(kSelf, 1, 1, 2));
    // The signed amount is added to the score from the enter record: 7000 - 500 = 6500.
    room(wire::kMainGRUser, wire::kSubGRUserGold, Bytes().u32(0).i64(-500));
    EXPECT_EQ(store().getScore(), 6500);
}

TEST_F(RoomRepliesTest, BytesPastAShortRecordReadAsZero) {
    struct Peek : CGameDelegate {
        std::vector<uint8_t> seen;
        void OnGameMessageWithCmdID(const void* data, uint16_t, uint16_t) override {
            const auto* bytes = static_cast<const uint8_t*>(data);
            // Reads 40 bytes whatever the size says, as a handler that casts to a fixed record
            // would.
            seen.assign(bytes, bytes + 40);  // a fixed-size read of a short record
        }
    } peek;
    GetFrameData()->setGameDelegate(&peek);
    // Fills the area with 0xFF first, so that bytes left over from this packet would be seen when
    // the shorter one follows.
    room(wire::kMainGFGame, 1, std::vector<uint8_t>(40, 0xFF));
    room(wire::kMainGFGame, 1, Bytes().u16(0x0101));
    std::vector<uint8_t> expected(40, 0);
    // The two bytes of 0x0101 are both 1; the other 38 must read as zero.
    expected[0] = expected[1] = 1;
    EXPECT_EQ(peek.seen, expected);
    // The delegate is a local object, so the hub must let go of it before the scope ends.
    GetFrameData()->setGameDelegate(nullptr);
}

TEST_F(RoomRepliesTest, RoomLogonResultsCarryTheirRecords) {
    watch({"ccNd_Hall_Sub_GR_LogonResult"});
    room(wire::kMainGRLogon, wire::kSubGRLogonSuccess, Bytes().u32(7));
    // Success and finish post the same notification and differ by code, 0 and 20. Each carries its
    // own payload bytes as data.
    room(wire::kMainGRLogon, wire::kSubGRLogonFinish, Bytes().u16(9));
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted()[0].code, 0);
    EXPECT_EQ(posted()[0].data, Bytes().u32(7).vec());
    EXPECT_EQ(posted()[1].code, 20);
    EXPECT_EQ(posted()[1].data, Bytes().u16(9).vec());
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 0);  // no chair yet: no game option
}
