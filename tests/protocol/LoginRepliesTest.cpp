/*
 * Feeds hand-written logon, server-list and user-service replies to the client and checks what
 * they leave behind. A reply goes in through login() with its main and sub command and its record;
 * the effects are then read from the game data store, the frame manager's lists and user items,
 * the recorded listener calls and the posted notifications. Several records are cut short, padded
 * or given too large a count, so the tests also pin down how much of a reply is read.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "ProtocolFixture.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "wire/Commands.h"

using prototest::Bytes;

namespace {

// One tagGameServer, written from its table.
Bytes gameServer(uint16_t kind, uint16_t id, int64_t minScore, int64_t maxScore, const std::u16string& name) {
    // 2+4+2+2+28+8+8 = 54 bytes of numbers and two 64-byte texts make 182 bytes; the sizes in the
    // server list test are built on this.
    Bytes b;
    b.u16(kind).zeros(4).u16(id).u16(9000 + id).zeros(28).i64(minScore).i64(maxScore);
    return b.ucs2(u"127.0.0.1", 32).ucs2(name, 32);
}

// The 231-byte logon reply.
Bytes logonReply(uint8_t logonKind, uint32_t userId, const std::u16string& nick) {
    Bytes b;
    // The lines add up to 32, then 128+16+1 = 145, then 16+2+4+32 = 54 bytes, 231 together. The
    // tests read 640 back as experience, 123456 as score, the 3 after the four counters as member
    // order and 42 as the count of property 1.
    b.u16(12).u8(logonKind).u8(1).u32(userId).u32(8800).u32(640).zeros(8).i64(123456);
    b.ucs2(nick, 32).ucs2(u"account01", 32).u32(11).u32(12).u32(13).u32(14).u8(3);
    b.u16(2026).u16(12).u16(3).u16(23).u16(4).u16(5).u16(6).u16(0).zeros(2).u32(42).zeros(32);
    return b;
}

// Fills the 32 digit units with one character and leaves whatever follows them zero, so a slot
// holding this value is easy to tell from an untouched one.
CGameData::Digest digest(char16_t fill) {
    CGameData::Digest d{};
    for (int i = 0; i < 32; ++i) d[i] = fill;
    return d;
}

// Asks for the instance on each call instead of keeping a pointer, which destroyInstance() would
// leave stale.
CGameData& store() {
    return *CGameData::getInstance();
}

// A user-service reply and the listener operation it reaches, with the size
// that operation is given; no listener when the reply reaches none.
struct ListenerCase {
    uint16_t sub;
    std::vector<uint8_t> record;
    const char* listener;
    uint16_t size;
};

std::vector<ListenerCase> listenerCases() {
    // Longer than the records it stands in for: the listeners must be given 315 or 132 bytes, the
    // size of the record, and not the 400 that arrived.
    const std::vector<uint8_t> big(400, 1);
    return {
        {wire::kSubGPFaceChanged, Bytes().u16(9), "FaceInfo", 2},
        {wire::kSubGPCheckInState, big, "CheckInQuery", 315},
        {wire::kSubGPPropertyBuyFailed, big, "BuyFail", 132},
        {wire::kSubGPPropertySellFailed, big, "SellFail", 132},
        {wire::kSubGPBackPackFailed, {}, "BackPackFail", 0},
        {wire::kSubGPPropertyConfigFailed, {}, "ConfigFail", 0},
        {wire::kSubGPClaimPrizeRecordsFailed, {}, "RecordsFail", 0},
        {wire::kSubGPPrizeClaimFailed, {}, "ClaimFail", 0},
        {wire::kSubGPSpecialOrderResult, Bytes().u32(1), "SpecialOrder", 4},
        {wire::kSubGPTaskStatusFailed, {}, "TasksFail", 0},
        {wire::kSubGPTaskAwardTakeFailed, {}, "TakeFail", 0},
        {wire::kSubGPTaskAwardQueryResult, Bytes().u32(1), "AwardResult", 4},
        {wire::kSubGPTaskAwardQueryFailed, {}, "AwardFail", 0},
        {wire::kSubGPKickedFromGame, Bytes().u32(1), "Kicked", 4},
        {wire::kSubGPSystemMessage, Bytes().u32(1), "SystemMessage", 4},
        {wire::kSubGPFaceChanged, Bytes().u8(9), nullptr, 0},  // too short: ignored
        {999, Bytes().u32(1), nullptr, 0},                     // unknown sub: ignored
    };
}

}  // namespace

class LoginRepliesTest : public prototest::ProtocolTest {
protected:
    prototest::RecordingListeners listeners;
    void SetUp() override {
        // The listeners go in after the base set-up. A test that calls resetCase() and still needs
        // them has to install them again.
        ProtocolTest::SetUp();
        listeners.install();
    }
};

TEST_F(LoginRepliesTest, ServerListYieldsWholeRecordsAndTheirLimits) {
    struct Case {
        size_t bytes;
        size_t servers;
    };
    // 364 bytes are two whole records of 182. 200 bytes are one record and 18 bytes of the next,
    // which must be dropped.
    for (const Case c : {Case{364, 2}, Case{200, 1}}) {
        resetCase();
        watch({"ccNd_Hall_Sub_GR_ConfigList"});
        Bytes list;
        list.raw(gameServer(310, 1, 100, 0, u"新手房")).raw(gameServer(310, 2, 5000, 90000, u"高手房"));
        std::vector<uint8_t> bytes = list;
        bytes.resize(c.bytes);
        login(wire::kMainMBServerList, wire::kSubMBListServers, bytes);

        const auto* servers = GetFrameManager()->getManagerArray(kDataTypeGameServer);
        ASSERT_NE(servers, nullptr);
        EXPECT_EQ(servers->size(), c.servers);
        ASSERT_EQ(store().getRoomLimits().size(), c.servers);
        // The unary plus makes a temporary of the field. EXPECT_EQ takes its arguments by
        // reference, and a reference cannot bind to a member of a packed record.
        EXPECT_EQ(+store().getRoomLimits()[0].lMinEnterScore, 100);
        if (c.servers == 2) {
            EXPECT_EQ(+store().getRoomLimits()[1].lMaxEnterScore, 90000);
        }
        ASSERT_EQ(posted().size(), 1u);
        EXPECT_EQ(posted()[0].code, 15);
        // The notification carries the payload as it arrived, with the cut record still in it,
        // unlike the list above.
        EXPECT_EQ(posted()[0].data.size(), c.bytes);
        tagGameServer found{};
        EXPECT_TRUE(store().getRoomByServerId(found, 1));
        EXPECT_EQ(toUtf8(found.szServerName), "新手房");
    }
}

TEST_F(LoginRepliesTest, LogonKindSelectsThePasswordAndNicknameSlots) {
    struct Case {
        uint8_t logonKind;
        int32_t logonType;
        bool accountSlots;
    };
    // Kind 2 gives logon type 1 and the account slots. Kinds 21 and 9 give types 0 and 3, and both
    // use the visitor slots.
    for (const Case c : {Case{2, 1, true}, Case{21, 0, false}, Case{9, 3, false}}) {
        resetCase();
        listeners.calls.clear();
        listeners.install();
        // The reply holds no password. The digest set here before the reply is the one that must
        // end up in the slot chosen by the logon kind.
        store().setTmpPasswordMd5(digest(u'D'));
        login(wire::kMainMBLogon, wire::kSubMBLogonSuccess, logonReply(c.logonKind, 77, u"阿鱼"));

        EXPECT_EQ(store().getLogonType(), c.logonType);
        const auto& password =
            c.accountSlots ? store().getAccountPasswordMd5() : store().getVisitorPasswordMd5();
        const auto& other =
            c.accountSlots ? store().getVisitorPasswordMd5() : store().getAccountPasswordMd5();
        EXPECT_EQ(password, digest(u'D'));
        // The slot of the other kind has to stay empty, so one logon cannot overwrite the password
        // remembered for the other.
        EXPECT_EQ(other, CGameData::Digest{});
        const auto& nick = c.accountSlots ? store().getAccountNickName() : store().getVisitorNickName();
        EXPECT_EQ(toUtf8(nick), "阿鱼");
        EXPECT_EQ(toUtf8(store().getNickName()), "阿鱼");
        EXPECT_EQ(store().getAccount(), "account01");
        EXPECT_EQ(store().getScore(), 123456);
        EXPECT_EQ(store().getExperience(), 640u);

        EXPECT_EQ(GetFrameData()->getUserID(), 77u);
        EXPECT_EQ(GetFrameData()->getMemberOrder(), 3);
        EXPECT_EQ(+GetFrameData()->getMemberOverDate().wYear, 2026);
        CSpriteUser* self = GetFrameManager()->getUserItemSelf();
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(self->getUserName(), "阿鱼");
        // The reply writes the counters as 11, 12, 13, 14, so index 3 is the last of them.
        EXPECT_EQ(+self->getUserInfoHead().dwGameCount[3], 14u);
        EXPECT_EQ(self->getPropertyOneCount(), 42u);
        // The 42 is kept twice, on the user item above and in the property manager as the count of
        // property 1.
        EXPECT_EQ(store().getPropertyManager().GetPropertyCount(1), 42u);
        EXPECT_EQ(listeners.names(), std::vector<std::string>{"LogonSuc"});
    }
}

TEST_F(LoginRepliesTest, LogonItemTakesNoOnesSeat) {
    auto seated = eng::RefPtr<CSpriteUser>(CSpriteUser::spriteUser());
    seated->setUserId(40);
    // User 40 holds chair 0 of table 2, and chair 0 is also what a zero-filled item would claim.
    // The logon item must come with chair 0xFFFF instead and leave user 40 where it was.
    seated->setTableChair(2, 0);
    GetFrameManager()->setUserItem(seated.get());
    login(wire::kMainMBLogon, wire::kSubMBLogonSuccess, logonReply(21, 77, u"阿鱼"));
    EXPECT_EQ(GetFrameManager()->getUserItem(40), seated.get());
    ASSERT_NE(GetFrameManager()->getUserItem(77), nullptr);
    EXPECT_EQ(GetFrameManager()->getUserItem(77)->getChairId(), 0xFFFF);
}

TEST_F(LoginRepliesTest, PersonalDataFillsTheDetailsFromBlocks) {
    GetFrameData()->setUserID(5);
    auto self = eng::RefPtr<CSpriteUser>(CSpriteUser::spriteUser());
    self->setUserId(5);
    GetFrameManager()->setUserItem(self.get());
    // An old value, to show that the reply replaces it and does not merely fill empty fields.
    store().setQQ(toUcs2<16>("stale"));

    Bytes withBlocks;
    withBlocks.u32(5).i64(999).u32(3);
    // Type 4 lands in the QQ field, type 7 in the mobile phone and type 2 in the note. The blocks
    // need not come in the order of their types.
    withBlocks.block(4, Bytes().ucs2(u"12345", 16));
    withBlocks.block(7, Bytes().ucs2(u"13800001111", 12));
    withBlocks.block(2, Bytes().ucs2(u"note", 300));  // longer than its field: cut
    withBlocks.block(0, {});
    withBlocks.block(5, Bytes().ucs2(u"after@end", 33));  // after the end block: not read
    login(wire::kMainGPUserService, wire::kSubGPIndividualData, withBlocks);

    EXPECT_EQ(store().getScore(), 999);
    EXPECT_EQ(store().getPropertyManager().GetPropertyCount(1), 3u);
    EXPECT_EQ(toUtf8(store().getQQ()), "12345");
    EXPECT_EQ(toUtf8(store().getMobilePhone()), "13800001111");
    EXPECT_EQ(toUtf8(store().getUserNote()), "note");
    EXPECT_EQ(toUtf8(store().getEMail()), "");
    EXPECT_EQ(toUtf8(self->getIndividual().szQQ), "12345");
    EXPECT_EQ(listeners.names(), std::vector<std::string>{"Individual"});

    // A reply with no blocks at all must clear the details. The texts checked below were filled by
    // the first reply, so none of them may survive.
    login(wire::kMainGPUserService, wire::kSubGPIndividualData, Bytes().u32(5).i64(1).u32(0));
    for (const auto& text : {toUtf8(store().getQQ()), toUtf8(store().getMobilePhone()),
                             toUtf8(store().getUserNote()), toUtf8(self->getIndividual().szMobilePhone)}) {
        EXPECT_EQ(text, "");
    }
}

TEST_F(LoginRepliesTest, ListenersGetTheirRecords) {
    const std::vector<ListenerCase> cases = listenerCases();
    for (const ListenerCase& c : cases) {
        // Cleared for each case, so that the first recorded call belongs to the reply just fed in.
        listeners.calls.clear();
        login(wire::kMainGPUserService, c.sub, c.record);
        if (!c.listener) {
            EXPECT_TRUE(listeners.calls.empty()) << c.sub;
            continue;
        }
        ASSERT_EQ(listeners.calls.size(), 1u) << c.sub;
        EXPECT_EQ(listeners.calls[0].first, c.listener);
        EXPECT_EQ(listeners.calls[0].second, c.size) << c.sub;
    }
    // Comes from the first case; the one-byte face reply near the end of the table was ignored.
    EXPECT_EQ(store().getFaceId(), 9);
}

TEST_F(LoginRepliesTest, EmptySlotsAreSkippedAndTheRecordStillStored) {
    CFrameData* hub = GetFrameData();
    // With the slots emptied, the same table of replies is run again: no listener may be called,
    // yet the face id must still be stored.
    hub->setRegistLogonInterface(nullptr);
    hub->setIndividualInterface(nullptr);
    hub->setCheckDaySpecialOrderInterface(nullptr);
    hub->setPropertyInterface(nullptr);
    hub->setSystemMessageInterface(nullptr);
    hub->setUserKickInterface(nullptr);
    hub->setUserTaskInterface(nullptr);
    hub->setCheckInInterface(nullptr);
    for (const ListenerCase& c : listenerCases()) login(wire::kMainGPUserService, c.sub, c.record);
    EXPECT_TRUE(listeners.calls.empty());
    EXPECT_EQ(store().getFaceId(), 9);
}

TEST_F(LoginRepliesTest, PropertyRepliesRefillTheStoresWithinTheirCounts) {
    CPropertyManager& properties = store().getPropertyManager();
    properties.SetPropertyCount(50, 1);
    // Backpack: the count says 3, two entries follow.
    login(wire::kMainGPUserService, wire::kSubGPBackPack, Bytes().u16(3).u32(4).u16(6).u32(5).u16(7));
    // Property 50 had a count of 1 and is not in the backpack, so it drops to 0: the reply
    // replaces the old counts and does not add to them.
    EXPECT_EQ(properties.GetPropertyCount(50), 0u);
    EXPECT_EQ(properties.GetPropertyCount(4), 6u);
    EXPECT_EQ(properties.GetPropertyCount(5), 7u);

    Bytes catalogue;
    // The 9 is again more than what follows, a single entry of 2+6+8+24 = 40 bytes; reading must
    // stop at the end of the data.
    catalogue.zeros(256).u32(9);
    catalogue.u16(4).zeros(6).i64(300).zeros(24);
    login(wire::kMainGPUserService, wire::kSubGPPropertyConfig, catalogue);
    EXPECT_EQ(properties.GetPropertyPrice(4), 300);

    login(wire::kMainGPUserService, wire::kSubGPPropertySold, Bytes().u32(1).u32(4).u32(2).i64(50));
    // The 2 in the reply is the new count, not the number sold: taking 2 from the 6 of the
    // backpack would leave 4.
    EXPECT_EQ(properties.GetPropertyCount(4), 2u);
    EXPECT_EQ(store().getScore(), 50);
    login(wire::kMainGPUserService, wire::kSubGPPrizeClaimed, Bytes().u32(5).u32(1).u32(8));
    // Here too the counts are set and not subtracted: property 5 goes from 7 to 1, and property 1
    // becomes 8.
    EXPECT_EQ(properties.GetPropertyCount(5), 1u);
    EXPECT_EQ(properties.GetPropertyCount(1), 8u);
    EXPECT_EQ(listeners.names(), (std::vector<std::string>{"BackPack", "ConfigSuc", "SellSuc", "ClaimSuc"}));
}

TEST_F(LoginRepliesTest, TaskListsAndTheAwardTaken) {
    Bytes catalogue;
    // One record is 7 x 4 + 8 + 32 = 68 bytes, so the 30 bytes added below cannot make a second
    // one.
    catalogue.u32(3).i32(0).zeros(4).i32(1).u32(25).i32(0).zeros(4).i64(500).ucs2(u"打鱼,捕获", 16);
    catalogue.raw(std::vector<uint8_t>(30, 0));  // a partial record: ignored
    login(wire::kMainMBServerList, wire::kSubMBListTasks, catalogue);
    stUserTaskCfgItem config{};
    ASSERT_TRUE(store().getTaskManager().GetTaskCfg(3, 0, config));
    EXPECT_EQ(+config.dwTargetCount, 25u);
    EXPECT_EQ(+config.lAwardGold, 500);

    login(wire::kMainGPUserService, wire::kSubGPTaskStatus,
          Bytes().u32(3).i32(0).u32(10).u8(0).u8(0).zeros(32));
    // This reply names only the task, 3 and 0. The status stored before it keeps its progress of
    // 10 and gets both the finished and the awarded mark.
    login(wire::kMainGPUserService, wire::kSubGPTaskAwardTaken, Bytes().u32(3).i32(0));
    stUserTaskStatusItem status{};
    ASSERT_TRUE(store().getTaskManager().GetTaskStatus(3, 0, status));
    EXPECT_EQ(+status.dwProgress, 10u);
    EXPECT_EQ(+status.cbFinished, 1);
    EXPECT_EQ(+status.cbAwarded, 1);
    EXPECT_EQ(listeners.names(), (std::vector<std::string>{"TasksResult", "TakeSuc"}));
}

TEST_F(LoginRepliesTest, OperationRepliesCommitAndAlert) {
    watch({"ccNd_Operate_Result"});
    store().setTmpNickName(toUcs2<32>("新名字"));
    // The temporary name is set but no operation is pending, so this success must not commit it.
    login(wire::kMainGPUserService, wire::kSubGPOperateSuccess, Bytes().i32(0));
    EXPECT_EQ(toUtf8(store().getNickName()), "");  // nothing pending: nothing committed
    // With an operation pending, the same reply commits the name and then resets the pending value
    // to 0, so it cannot be committed twice.
    store().setPendingOperation(7);
    login(wire::kMainGPUserService, wire::kSubGPOperateSuccess, Bytes().i32(0));
    EXPECT_EQ(toUtf8(store().getNickName()), "新名字");
    EXPECT_EQ(store().getPendingOperation(), 0u);

    // The failure text is read within 260 bytes: 128 units.
    login(wire::kMainGPUserService, wire::kSubGPOperateFailure,
          Bytes().i32(1).ucs2(std::u16string(200, u'x'), 200));
    ASSERT_EQ(GetFrameManager()->getAlertRequests().size(), 1u);
    const auto& alert = GetFrameManager()->getAlertRequests()[0];
    EXPECT_TRUE(alert.system);
    // The 4-byte code leaves 256 of the 260 bytes for text, so 128 of the 200 characters remain.
    EXPECT_EQ(alert.text, std::string(128, 'x'));
    EXPECT_EQ(alert.type, 1);
    EXPECT_EQ(alert.tag, 1001);
    EXPECT_EQ(alert.selector, nullptr);
    // Each of the three replies posts a result, even the success that committed nothing.
    ASSERT_EQ(posted().size(), 3u);
    EXPECT_EQ(posted()[0].code, 1);
    EXPECT_EQ(posted()[2].code, 2);
}

TEST_F(LoginRepliesTest, ListFinishedAndFailureTellTheLogonListener) {
    watch({"ccNd_Hall_Sub_GR_ConfigList"});
    // Two whole records of 412 bytes and 5 bytes left over, which must not count as a third.
    login(wire::kMainMBServerList, wire::kSubMBListKinds, std::vector<uint8_t>(412 * 2 + 5, 0));
    EXPECT_EQ(GetFrameManager()->getManagerArray(kDataTypeGameKind)->size(), 2u);
    login(wire::kMainMBServerList, wire::kSubMBListFinish, {});
    login(wire::kMainMBLogon, wire::kSubMBLogonFailure, Bytes().i32(3).ucs2(u"密码错误", 20));
    ASSERT_EQ(posted().size(), 2u);
    EXPECT_EQ(posted()[0].code, 10);
    EXPECT_EQ(posted()[1].code, 20);
    EXPECT_EQ(listeners.names(), (std::vector<std::string>{"RoomListFin", "LogonFail"}));
}
