// What the room loading screen waits for from a room server: the match room's
// enrolment notices while its players wait, the configured logon answers (or no
// answer at all), and the notice to a room connection that the server removes.
#include <gtest/gtest.h>

#include <functional>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

constexpr size_t kMatchRoom = 3;

struct Enrolment {
    uint32_t seconds = 0;
    uint32_t players = 0;
};

std::optional<Enrolment> nextEnrolment(RawClient& room) {
    auto reply = room.waitFor(wire::kMainGRMatch, wire::kSubGRMatchEnrolCount);
    if (!reply || reply->payload.size() != 4) return std::nullopt;
    const uint32_t word = ByteReader(reply->payload).u32();
    return Enrolment{word >> 16, word & 0xFFFF};
}

// Notices until one counts `players`; every notice's seconds are at most the previous one's.
bool waitForCount(RawClient& room, uint32_t players, uint32_t& lastSeconds) {
    for (int i = 0; i < 200; ++i) {
        const auto e = nextEnrolment(room);
        if (!e) return false;
        EXPECT_LE(e->seconds, lastSeconds);
        lastSeconds = e->seconds;
        if (e->players == players) return true;
    }
    return false;
}

// This user's seat from a user status of the room; nullopt until one shows a table.
std::optional<uint16_t> tableOf(RawClient& room, uint32_t userId) {
    for (int i = 0; i < 100; ++i) {
        auto status = room.waitFor(wire::kMainGRUser, wire::kSubGRUserStatus);
        if (!status) return std::nullopt;
        ByteReader r(status->payload);
        if (r.u32() != userId) continue;
        const uint16_t table = r.u16();
        if (table != 0xFFFF) return table;
    }
    return std::nullopt;
}

struct Visitor {
    uint32_t userId = 0;
    std::string digest;
};

Visitor createAccount(fishserver::FishServer& server, const std::string& uin) {
    RawClient login;
    Visitor v{0, fishtest::digestOf(uin)};
    if (login.connect(server.loginPort())) v.userId = fishtest::visitorLogon(login, uin, v.digest).userId;
    return v;
}

bool sendRoomLogon(RawClient& room, uint16_t port, const Visitor& v) {
    return room.connect(port) && room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile,
                                           fishtest::roomLogonRecord(v.userId, v.digest));
}

TEST(RoomEntryTest, AMatchRoomCountsDownWhileItsPlayersWaitThenSeatsThemTogether) {
    auto config = fishtest::testConfig();
    config.rooms[kMatchRoom].matchStartSeconds = 2;
    config.rooms[kMatchRoom].matchNoticeMs = 50;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    const uint16_t port = server->roomPort(kMatchRoom);
    const Visitor a = createAccount(*server, "match-a"), b = createAccount(*server, "match-b");
    RawClient roomA, roomB;
    ASSERT_TRUE(sendRoomLogon(roomA, port, a));
    ASSERT_TRUE(roomA.waitFor(wire::kMainGRLogon, wire::kSubGRLogonFinish)) << "the logon is through at once";
    const auto first = nextEnrolment(roomA);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->players, 1u);
    EXPECT_GE(first->seconds, 1u);
    EXPECT_LE(first->seconds, 2u);
    bool waitingSelf = false;
    for (const auto& r : roomA.seen) {
        if (r.main != wire::kMainGRUser || r.sub != wire::kSubGRUserEnter) continue;
        ByteReader head(r.payload);
        head.skip(4);
        if (head.u32() != a.userId) continue;
        head.skip(8);
        waitingSelf = head.u16() == 0xFFFF && head.u16() == 0xFFFF;
    }
    EXPECT_TRUE(waitingSelf) << "the user enters without a table while the match waits";

    ASSERT_TRUE(sendRoomLogon(roomB, port, b));
    uint32_t secondsA = first->seconds, secondsB = first->seconds;
    ASSERT_TRUE(waitForCount(roomB, 2, secondsB));
    ASSERT_TRUE(waitForCount(roomA, 2, secondsA)) << "the first player hears of the second";

    const auto tableA = tableOf(roomA, a.userId);
    const auto tableB = tableOf(roomB, b.userId);
    ASSERT_TRUE(tableA && tableB) << "seated when the countdown ends";
    EXPECT_EQ(*tableA, *tableB);

    // A later player waits for a round of his own.
    const Visitor c = createAccount(*server, "match-c");
    RawClient roomC;
    ASSERT_TRUE(sendRoomLogon(roomC, port, c));
    const auto late = nextEnrolment(roomC);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->players, 1u);
    EXPECT_EQ(late->seconds, 2u);
}

TEST(RoomEntryTest, AWaitingPlayerWhoLeavesIsNoLongerCounted) {
    auto config = fishtest::testConfig();
    config.rooms[kMatchRoom].matchStartSeconds = 120;
    config.rooms[kMatchRoom].matchNoticeMs = 20;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    const uint16_t port = server->roomPort(kMatchRoom);
    const Visitor a = createAccount(*server, "stays"), b = createAccount(*server, "goes");
    RawClient roomA;
    ASSERT_TRUE(sendRoomLogon(roomA, port, a));
    uint32_t seconds = 120;
    {
        RawClient roomB;
        ASSERT_TRUE(sendRoomLogon(roomB, port, b));
        ASSERT_TRUE(waitForCount(roomA, 2, seconds));
    }
    ASSERT_TRUE(waitForCount(roomA, 1, seconds));
    EXPECT_GT(seconds, 100u) << "the round's countdown goes on";
}

TEST(RoomEntryTest, RoomLogonsGetTheConfiguredRefusalAndWrongPasswordTexts) {
    auto config = fishtest::testConfig();
    config.rooms[0].refuseLogon = true;
    config.rooms[0].refuseText = "房间维护中";
    config.roomWrongPasswordText = "房间登录密码不对";
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient refused;
    const auto entry = fishtest::enterRoom(*server, refused, 0, "refused");
    EXPECT_FALSE(entry.ok);
    EXPECT_EQ(entry.failureText, "房间维护中");

    const Visitor v = createAccount(*server, "wrong-password");
    RawClient wrong;
    ASSERT_TRUE(sendRoomLogon(wrong, server->roomPort(1), Visitor{v.userId, fishtest::digestOf("other")}));
    auto failure = wrong.waitFor(wire::kMainGRLogon, wire::kSubGRLogonFailure);
    ASSERT_TRUE(failure);
    ByteReader r(failure->payload);
    r.i32();
    EXPECT_EQ(r.ucs2(128), "房间登录密码不对");
}

TEST(RoomEntryTest, AnIgnoringRoomNeverAnswersTheLogonButKeepsCheckingTheConnection) {
    auto config = fishtest::testConfig();
    config.heartbeatMs = 30;
    config.rooms[1].ignoreLogon = true;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    const Visitor v = createAccount(*server, "ignored");
    RawClient room;
    ASSERT_TRUE(sendRoomLogon(room, server->roomPort(1), v));
    RawClient::Reply reply;
    EXPECT_EQ(room.read(reply, std::chrono::milliseconds{500}), RawClient::ReadState::Timeout)
        << "no answer, and the connection stays open";
    fishserver::PacketServer::Counters counters;
    server->runInLoop([&] { counters = server->room(1).server().counters(); });
    EXPECT_GT(counters.checksAnswered, 0u) << "the client answered the room's connection checks meanwhile";
}

TEST(RoomEntryTest, ARemovedRoomConnectionIsToldWhyBeforeItCloses) {
    auto config = fishtest::testConfig();
    config.roomKickText = "您已在别处进入房间";
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    const std::function<void(const fishtest::RoomEntry&, const std::string&)> triggers[] = {
        [&](const fishtest::RoomEntry& entry, const std::string&) {
            RawClient newer;  // the same user logs on to the room again
            ASSERT_TRUE(sendRoomLogon(newer, server->roomPort(0), Visitor{entry.userId, entry.digest}));
            EXPECT_TRUE(tableOf(newer, entry.userId)) << "the newer connection is seated";
        },
        [&](const fishtest::RoomEntry& entry, const std::string& uin) {
            RawClient lobby;  // the lobby asks to be taken out of any game
            ASSERT_TRUE(lobby.connect(server->loginPort()));
            ASSERT_TRUE(fishtest::visitorLogon(lobby, uin, entry.digest).ok);
            fishserver::ByteWriter kick;
            kick.u32(entry.userId);
            lobby.send(wire::kMainGPUserService, wire::kSubGPKickUserFromGame, kick.take());
            EXPECT_TRUE(lobby.waitFor(wire::kMainGPUserService, wire::kSubGPKickedFromGame));
        },
    };
    int n = 0;
    for (const auto& trigger : triggers) {
        const std::string uin = "evicted-" + std::to_string(n++);
        RawClient room;
        const auto entry = fishtest::enterRoom(*server, room, 0, uin);
        ASSERT_TRUE(entry.ok) << uin;
        trigger(entry, uin);
        auto notice = room.waitFor(wire::kMainCMSystem, wire::kSubCMSystemMessage);
        ASSERT_TRUE(notice) << uin;
        ByteReader r(notice->payload);
        EXPECT_TRUE(r.u16() & wire::kSystemMessageCloseRoom) << uin;
        r.u16();
        EXPECT_EQ(r.ucs2(1024), "您已在别处进入房间") << uin;
        EXPECT_TRUE(room.waitClosed()) << uin;
    }
}

}  // namespace
