/*
 * Checks the bytes of outgoing requests against hand-built records. A table pairs each request
 * call with the main and sub numbers and the payload it should produce. The main test sends them
 * one after another over a single loopback connection, reads each packet back from the peer and
 * compares it, then looks at the state the calls left behind. The expected payloads repeat the ids
 * and the device values that SetUp() puts in place, so the two must change together. A second test
 * covers the same kind of calls with no connection.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Bytes.h"
#include "ProtocolFixture.h"
#include "app/ProjectDefine.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/DeviceIdentity.h"

using prototest::Bytes;

namespace {

// The four bytes differ from each other, so a wrong byte order would show in the payload
// comparison.
constexpr uint32_t kUser = 0x01020304;
// The digest has 32 characters and is written into fields of 33, which leaves one unit for the
// terminator. It must equal the text that SetUp() stores as the password digest.
const std::u16string kDigest = u"90DAD17FCFF9DC007EECF3757E79146E";

// User id and digest, the head of many user-service requests.
Bytes idAndDigest() {
    // Makes 4 + 33 * 2 = 70 bytes. Requests with more fields append to this.
    return Bytes().u32(kUser).ucs2(kDigest, 33);
}

struct RequestCase {
    const char* name;
    // Returns whether the request was accepted for sending. The hub is passed in at call time, so
    // building the table sends nothing.
    std::function<bool(CFrameData*)> send;
    uint16_t main;
    uint16_t sub;
    std::vector<uint8_t> expected;
};

std::vector<RequestCase> requestCases() {
    // Just two of the detail texts are filled. The expected ModifyIndividual payload has blocks
    // for the nickname and those two, so empty details must produce no block.
    tagIndividualUserData details{};
    details.szQQ = toWireText<16>("10001");
    details.szDwellingPlace = toWireText<128>("海边");
    // The lambda below captures this array by value, as it runs after this function has returned.
    const uint8_t stock[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<uint8_t> stockBytes(stock, stock + 13);
    using F = CFrameData;
    // The cases run in this order on one connection, so notes left by an earlier request are still
    // there for later ones. Argument order need not match wire order: ClaimPrize(55, 6, 3) and
    // PropertySell(6, 3, 55) both put 55, 6, 3 in front of the digest.
    return {
        {"Compilatio", [](F* f) { return f->sendPacketWithCompilatio(); }, 0, 4,
         Bytes().ucs2(u"FISH-TEST-1", 64)},
        {"QueryIndividual", [](F* f) { return f->sendPacketWithGPQueryIndividual(); }, 3, 302, idAndDigest()},
        {"ModifyNickName", [](F* f) { return f->sendPacketWithGPModifyNickName("新名"); }, 3, 104,
         idAndDigest().ucs2(u"新名", 32)},
        {"ModifySystemFace", [](F* f) { return f->sendPacketWithModifySystemFace(9); }, 3, 201,
         Bytes().u16(9).u32(kUser).ucs2(kDigest, 33).ucs2(u"machine-1", 33)},
        {"ModifyIndividual",
         [details](F* f) { return f->sendPacketWithModifyIndividual(1, "昵称", details); }, 3, 303,
         Bytes()
             .u8(1)
             .u32(kUser)
             .ucs2(kDigest, 33)
             .block(1, Bytes().ucs2(u"昵称", 32))
             .block(4, Bytes().ucs2(u"10001", 16))
             .block(9, Bytes().ucs2(u"海边", 128))},
        {"QueryCheckIn", [](F* f) { return f->sendPacketWithGPQueryCheckIn(); }, 3, 512, idAndDigest()},
        {"WriteCheckIn", [](F* f) { return f->sendPacketWithGPWriteCheckIn(); }, 3, 514,
         idAndDigest().ucs2(u"machine-1", 33)},
        {"GetClaimPrizeRecords", [](F* f) { return f->sendPacketWithGetClaimPrizeRecords(); }, 3, 530,
         idAndDigest()},
        {"ClaimPrize", [](F* f) { return f->sendPacketWithClaimPrize(55, 6, 3); }, 3, 540,
         Bytes().u32(55).u32(6).u32(3).ucs2(kDigest, 33)},
        {"PropertySell", [](F* f) { return f->sendPacketWithPropertySell(6, 3, 55); }, 3, 543,
         Bytes().u32(55).u32(6).u32(3).ucs2(kDigest, 33)},
        {"CheckDaySpecialOrder", [](F* f) { return f->sendPacketWithCheckDaySpecialOrder(8); }, 3, 601,
         Bytes().u32(kUser).i32(8)},
        {"QueryUserTasksInfo", [](F* f) { return f->sendPacketWithQueryUserTasksInfo(0); }, 3, 700,
         Bytes().u32(kUser).u32(0)},
        {"TakeUserTaskAward", [](F* f) { return f->sendPacketWithTakeUserTaskAward(12, 77); }, 3, 703,
         Bytes().u32(kUser).u32(12).u32(77)},
        {"QueryTaskAward", [](F* f) { return f->sendPacketWithQueryTaskAward(1); }, 3, 706,
         Bytes().u32(kUser).u32(1)},
        {"KickUserFromGame", [](F* f) { return f->sendPacketWithKickUserFromGame(); }, 3, 800,
         Bytes().u32(kUser)},
        {"GetSystemMessage", [](F* f) { return f->sendPacketWithGetSystemMessage(); }, 3, 802,
         Bytes().u32(kUser)},
        {"EnterRoomPageCount", [](F* f) { return f->sendPacketWithEnterRoomPageCount(1, 0x06000302, true); },
         1, 2,
         Bytes()
             .u16(311)
             .u32(0x06000302)
             .u8(16)
             .u16(0x1002)
             .u16(1)
             .u32(kUser)
             .ucs2(kDigest, 33)
             .ucs2(u"machine-1", 33)},
        {"GameOption", [](F* f) { return f->sendPacketWithGameOption(); }, 100, 1,
         Bytes().u8(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF)},
        {"StandUpLeave", [](F* f) { return f->sendPacketWithStandUpLeave(1); }, 3, 4,
         Bytes().u16(5).u16(2).u8(1)},
        {"RequestUserInfo", [](F* f) { return f->sendPacketWithRequestUserInfo(99, 7); }, 3, 9,
         Bytes().u32(99).u16(7)},
        {"CutoverTable", [](F* f) { return f->sendPacketWithCutoverTable(); }, 3, 10, {}},
        {"RequestChairUserInfo", [](F* f) { return f->sendPacketWithRequestChairUserInfo(5, 0xFFFF); }, 3, 11,
         Bytes().u16(5).u16(0xFFFF)},
        {"GetUserGameRoomTasksInfo",
         [](F* f) { return f->sendPacketWithGetUserGameRoomTasksInfo(kUser, 77); }, 3, 60,
         Bytes().u32(kUser).u32(77)},
        {"TakeGameRoomTaskAward", [](F* f) { return f->sendPacketWithTakeGameRoomTaskAward(kUser, 12, 77); },
         3, 61, Bytes().u32(kUser).u32(12).u32(77)},
        {"GRUseProperty", [](F* f) { return f->sendPacketWithGRUseProperty(kUser, 6); }, 3, 406,
         Bytes().u32(kUser).u32(6).u16(1).ucs2(kDigest, 33)},
        {"GRClaimPrize", [](F* f) { return f->sendPacketWithGRClaimPrize(kUser, 6, 3); }, 3, 409,
         Bytes().u32(kUser).u32(6).u32(3).ucs2(kDigest, 33)},
        {"StockOperate", [stock](F* f) { return f->sendPacketWithStockOperate(stock); }, 200, 75, stockBytes},
        {"sendGameData",
         [](F*) {
             // Overriding this one method is enough to create a delegate; the object is needed
             // just to call sendGameData().
             struct Room : CGameDelegate {
                 void OnGameMessageWithCmdID(const void*, uint16_t, uint16_t) override {}
             } room;
             const uint8_t shot[5] = {9, 8, 7, 6, 5};
             // The delegate sends by itself and the hub argument is unused. Its 79 comes out as
             // the sub number under main 200, with the five bytes unchanged.
             room.sendGameData(79, shot, sizeof(shot));
             // This result says nothing about the send; the packet read by the test is what proves
             // it.
             return true;
         },
         200, 79, Bytes().u8(9).u8(8).u8(7).u8(6).u8(5)},
    };
}

}  // namespace

class RequestsTest : public prototest::ProtocolTest {
protected:
    // The fixture's own set-up runs first, then the values that the expected payloads contain. For
    // example, table 5 and chair 2 appear in StandUpLeave, and kind 311 and device type 16 in
    // EnterRoomPageCount.
    void SetUp() override {
        ProtocolTest::SetUp();
        CFrameData* hub = GetFrameData();
        hub->setUserID(kUser);
        hub->setTableID(5);
        hub->setChairID(2);
        hub->setDeviceType(16);
        GetProject()->currentKindID = 311;
        CGameData::getInstance()->setLogonType(0);
        CGameData::getInstance()->setPasswordMd5(toUcs2<33>("90DAD17FCFF9DC007EECF3757E79146E"));
        // A fixed source makes the machine id predictable, so the payloads that carry it can be
        // compared byte for byte.
        CDeviceIdentity::setMachineIdSource([] { return std::string("machine-1"); });
    }
};

TEST_F(RequestsTest, EveryRequestFramesItsRecord) {
    prototest::LoopbackPeer peer;
    ASSERT_TRUE(connectTo(peer));
    for (const RequestCase& c : requestCases()) {
        // Stops at the first refused request: going on would pair later packets with the wrong
        // case.
        ASSERT_TRUE(c.send(GetFrameData())) << c.name;
        const auto packet = peer.readPacket(1000);
        ASSERT_TRUE(packet.has_value()) << c.name;
        EXPECT_EQ(packet->main, c.main) << c.name;
        EXPECT_EQ(packet->sub, c.sub) << c.name;
        // Compares the whole payload, so a missing terminator or a field of the wrong width fails
        // as well as a wrong value.
        EXPECT_EQ(packet->payload, c.expected) << c.name;
    }
    // Each request must make exactly one packet; an extra one from the last request would turn up
    // here.
    EXPECT_TRUE(peer.quiet(50));
    // What the requests noted on their way.
    CGameData* data = CGameData::getInstance();
    // These values are read after the whole table has run, so adding or moving a case that writes
    // one of them can change what is expected.
    EXPECT_EQ(data->getPendingOperation(), 7u);
    EXPECT_EQ(toUtf8(data->getTmpNickName()), "新名");
    EXPECT_EQ(data->getTableChangeState(), 1);
    EXPECT_TRUE(GetFrameData()->getRoomEntryPending());
    EXPECT_EQ(GetFrameData()->getSocket()->getRecvDataType(), kDataTypeRoom);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 2);
}

TEST_F(RequestsTest, UserServicesNeedALiveConnection) {
    CFrameData* hub = GetFrameData();
    // The fixture does not connect by itself, so here the hub has no socket at all.
    EXPECT_FALSE(hub->sendPacketWithGPQueryIndividual());
    EXPECT_FALSE(hub->sendPacketWithGPModifyNickName("x"));
    // A refused nickname change must not leave a pending operation, or a later reply could be
    // taken for its answer.
    EXPECT_EQ(CGameData::getInstance()->getPendingOperation(), 0u);
    EXPECT_FALSE(hub->sendPacketWithStandUpLeave(0));  // no connection object: dropped by the framing
    // The refused sends have not created a connection object either.
    EXPECT_FALSE(hub->hasSocket());
}
