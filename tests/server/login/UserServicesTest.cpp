/*
 * Exercises what a logged-on user can ask for over the login connection: profile, check-in, tasks,
 * prizes and kicking. The fixture logs one account on and keeps its id and digest, from which the
 * record builders make requests; ask sends one and waits for the reply the test names. Replies are
 * then read field by field, so the reads must follow the record's layout. Where the login
 * connection alone is not enough, a test reaches into the server's loop or opens a second
 * connection to a room.
 */
#include <gtest/gtest.h>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"

namespace {

using fishserver::ByteReader;
using fishserver::ByteWriter;
using fishtest::RawClient;

class UserServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = fishtest::startServer(fishtest::testConfig());
        ASSERT_TRUE(server);
        ASSERT_TRUE(client.connect(server->loginPort()));
        const auto logon = fishtest::visitorLogon(client, "services", digest);
        ASSERT_TRUE(logon.ok);
        userId = logon.userId;
        // The lists that follow the logon are read off here, before a test sends its own requests.
        ASSERT_TRUE(client.waitFor(wire::kMainMBServerList, wire::kSubMBListFinish));
    }

    // Packets with another sub are passed over, so a request answered by the wrong reply gives an
    // empty result, not the wrong record.
    std::optional<RawClient::Reply> ask(uint16_t sub, const std::vector<uint8_t>& record, uint16_t replySub) {
        client.send(wire::kMainGPUserService, sub, record);
        return client.waitFor(wire::kMainGPUserService, replySub);
    }
    std::vector<uint8_t> idAndDigest() { return fishtest::userDigestRecord(userId, digest); }
    std::vector<uint8_t> nicknameRecord(const std::string& name) {
        ByteWriter w;
        w.u32(userId).ucs2(digest, 33).ucs2(name, 32);
        return w.take();
    }
    // Consecutive u32 fields, with the digest behind them where asked: words({userId, 301, 1},
    // true) gives id, 301, 1, digest.
    std::vector<uint8_t> words(std::initializer_list<uint32_t> values, bool withDigest = false) {
        ByteWriter w;
        for (uint32_t v : values) w.u32(v);
        if (withDigest) w.ucs2(digest, 33);
        return w.take();
    }

    std::string digest = fishtest::digestOf("services");
    // Declared before the client, so that it is destroyed after it.
    std::unique_ptr<fishserver::FishServer> server;
    RawClient client;
    uint32_t userId = 0;
};

TEST_F(UserServicesTest, EveryRequestGetsItsReply) {
    ByteWriter face;
    face.u16(5).u32(userId).ucs2(digest, 33).ucs2("machine-1", 33);
    ByteWriter detail;
    // The 64 is the byte size of the text block that follows, 32 characters of two bytes, and 3 is
    // the block's type, which the read-back below looks for.
    detail.u8(1).u32(userId).ucs2(digest, 33).u16(64).u16(3).ucs2("我的签名", 32);
    const struct {
        uint16_t request;
        std::vector<uint8_t> record;
        uint16_t reply;
    } cases[] = {
        {wire::kSubGPQueryIndividual, idAndDigest(), wire::kSubGPIndividualData},
        {wire::kSubGPModifySystemFace, face.take(), wire::kSubGPFaceChanged},
        {wire::kSubGPModifyIndividual, detail.take(), wire::kSubGPOperateSuccess},
        {wire::kSubGPQueryCheckIn, idAndDigest(), wire::kSubGPCheckInState},
        {wire::kSubGPGetClaimPrizeRecords, idAndDigest(), wire::kSubGPClaimPrizeRecords},
        {wire::kSubGPClaimPrize, words({userId, 301, 1}, true), wire::kSubGPPrizeClaimFailed},
        {wire::kSubGPPropertySell, words({userId, 200, 1}, true), wire::kSubGPPropertySellFailed},
        {wire::kSubGPCheckDaySpecialOrder, words({userId, 8}), wire::kSubGPSpecialOrderResult},
        {wire::kSubGPQueryUserTasksInfo, words({userId, 0}), wire::kSubGPTaskStatus},
        {wire::kSubGPTakeUserTaskAward, words({userId, 1, 0}), wire::kSubGPTaskAwardTakeFailed},
        {wire::kSubGPQueryTaskAward, words({userId, 1}), wire::kSubGPTaskAwardQueryResult},
        {wire::kSubGPKickUserFromGame, words({userId}), wire::kSubGPKickedFromGame},
        {wire::kSubGPGetSystemMessage, words({userId}), wire::kSubGPSystemMessage},
        {wire::kSubGPModifyNickName, nicknameRecord("新名字"), wire::kSubGPOperateSuccess},
        {wire::kSubGPModifyNickName, nicknameRecord("x"), wire::kSubGPOperateFailure},
        {wire::kSubGPQueryIndividual, fishtest::userDigestRecord(userId, fishtest::digestOf("wrong")),
         wire::kSubGPOperateFailure},
    };
    // The cases run in order on one account, so the signature set here is still there for the
    // query below.
    for (const auto& c : cases) EXPECT_TRUE(ask(c.request, c.record, c.reply)) << "request " << c.request;

    auto individual = ask(wire::kSubGPQueryIndividual, idAndDigest(), wire::kSubGPIndividualData);
    ASSERT_TRUE(individual);
    ByteReader r(individual->payload);
    EXPECT_EQ(r.u32(), userId);
    r.skip(12);
    EXPECT_EQ(r.u16(), 64);
    EXPECT_EQ(r.u16(), 3) << "the signature block written above";
    EXPECT_EQ(r.ucs2(32), "我的签名");

    auto tasks = ask(wire::kSubGPQueryUserTasksInfo, words({userId, 0}), wire::kSubGPTaskStatus);
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->payload.size(), 3u * 46u) << "the three lobby tasks";
}

TEST_F(UserServicesTest, CheckInPaysOncePerDayAndFinishesItsTask) {
    ByteWriter w;
    w.u32(userId).ucs2(digest, 33).ucs2("machine-1", 33);
    const auto record = w.take();
    auto first = ask(wire::kSubGPWriteCheckIn, record, wire::kSubGPCheckInWritten);
    auto second = ask(wire::kSubGPWriteCheckIn, record, wire::kSubGPCheckInWritten);
    ASSERT_TRUE(first && second);
    ByteReader a(first->payload), b(second->payload);
    // The leading u16 is not checked; the result code and the gold follow it. The second reply has
    // a nonzero code and the same gold, so the repeat paid nothing.
    a.u16();
    b.u16();
    EXPECT_EQ(a.i32(), 0);
    EXPECT_NE(b.i32(), 0);
    const int64_t gold = a.i64();
    EXPECT_EQ(gold, server->config().startGold + server->config().checkInGold);
    EXPECT_EQ(b.i64(), gold);

    auto taken = ask(wire::kSubGPTakeUserTaskAward, words({userId, 3, 0}), wire::kSubGPTaskAwardTaken);
    EXPECT_TRUE(taken) << "the check-in task is finished and its award can be taken once";
    EXPECT_TRUE(ask(wire::kSubGPTakeUserTaskAward, words({userId, 3, 0}), wire::kSubGPTaskAwardTakeFailed));
}

TEST_F(UserServicesTest, PrizeRecordsCountOnlyWhatThePacketHolds) {
    // The claims carry the numbers 1 to 700 in their second field, so the reply shows which were
    // kept.
    server->runInLoop([&] {
        for (uint32_t i = 0; i < 700; ++i) server->accounts().addPrizeClaim(userId, {301, i + 1, 1700000000});
    });
    auto records = ask(wire::kSubGPGetClaimPrizeRecords, idAndDigest(), wire::kSubGPClaimPrizeRecords);
    ASSERT_TRUE(records);
    ByteReader r(records->payload);
    const uint32_t count = r.u32();
    EXPECT_GT(count, 500u);
    // The count must match the bytes present, 28 a claim after the 4-byte count: 501 claims make
    // 14032 bytes.
    EXPECT_EQ(records->payload.size(), 4u + 28u * count);
    // Goes to the last claim and past its first 4 bytes, to the number given above.
    r.skip(28 * (count - 1) + 4);
    EXPECT_EQ(r.u32(), 700u) << "the newest claim is kept";
}

TEST_F(UserServicesTest, KickRemovesTheUserFromTheRoom) {
    RawClient room;
    ASSERT_TRUE(room.connect(server->roomPort(0)));
    room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, fishtest::roomLogonRecord(userId, digest));
    // Waits until the room logon is complete, because the kick's result depends on the user being
    // in a room.
    ASSERT_TRUE(room.waitFor(wire::kMainGRLogon, wire::kSubGRLogonFinish));
    auto kicked = ask(wire::kSubGPKickUserFromGame, words({userId}), wire::kSubGPKickedFromGame);
    ASSERT_TRUE(kicked);
    ByteReader r(kicked->payload);
    EXPECT_EQ(r.u32(), userId);
    EXPECT_EQ(r.i32(), 0) << "was in a room";
    EXPECT_TRUE(room.waitClosed());
}

}  // namespace
