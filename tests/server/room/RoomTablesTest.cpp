#include <gtest/gtest.h>

#include <thread>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

std::optional<RawClient::Reply> statusOf(RawClient& client, uint32_t userId) {
    for (int i = 0; i < 50; ++i) {
        auto reply = client.waitFor(wire::kMainGRUser, wire::kSubGRUserStatus);
        if (!reply) return std::nullopt;
        if (ByteReader(reply->payload).u32() == userId) return reply;
    }
    return std::nullopt;
}

TEST(RoomTablesTest, RefusedRoomLogonsCarryAText) {
    auto config = fishtest::testConfig();
    config.startGold = 500;
    config.rooms[0].minScore = 0;
    config.rooms[3].refuseLogon = true;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    for (size_t room : {size_t{1}, size_t{2}, size_t{3}}) {  // too little gold twice, then a closed room
        RawClient client;
        const auto entry = fishtest::enterRoom(*server, client, room, "poor-" + std::to_string(room));
        EXPECT_FALSE(entry.ok);
        EXPECT_FALSE(entry.failureText.empty()) << room;
    }
    RawClient wrongDigest;
    ASSERT_TRUE(wrongDigest.connect(server->roomPort(0)));
    wrongDigest.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, fishtest::roomLogonRecord(10001, "00"));
    EXPECT_TRUE(wrongDigest.waitFor(wire::kMainGRLogon, wire::kSubGRLogonFailure));
}

TEST(RoomTablesTest, PlayersAtOneTableSeeEachOtherAndEachOthersShots) {
    auto server = fishtest::startServer(fishtest::testConfig());
    ASSERT_TRUE(server);
    RawClient first, second;
    const auto a = fishtest::enterRoom(*server, first, 0, "player-a");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(fishtest::startGame(first));
    const auto b = fishtest::enterRoom(*server, second, 0, "player-b");
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(a.table, b.table) << "players are gathered at a table before a new one opens";
    EXPECT_NE(a.chair, b.chair);
    ASSERT_TRUE(statusOf(first, b.userId)) << "the first player hears of the second";
    ASSERT_TRUE(fishtest::startGame(second));
    second.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(2));
    auto echo = first.waitFor(wire::kMainGFGame, wire::kSubSUserFire);
    ASSERT_TRUE(echo);
    EXPECT_EQ(ByteReader(echo->payload).u16(), b.chair);
}

TEST(RoomTablesTest, ChangeTableMovesTheUserAndStandUpEndsTheVisitWithTheGoldKept) {
    auto server = fishtest::startServer(fishtest::testConfig());
    ASSERT_TRUE(server);
    RawClient client, other;
    const auto a = fishtest::enterRoom(*server, client, 0, "mover");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(fishtest::startGame(client));
    const auto b = fishtest::enterRoom(*server, other, 0, "stayer");
    ASSERT_TRUE(b.ok);

    client.send(wire::kMainGRUser, wire::kSubGRUserChairCutover, {});
    auto moved = statusOf(client, a.userId);
    ASSERT_TRUE(moved);
    ByteReader r(moved->payload);
    r.u32();
    const uint16_t newTable = r.u16();
    r.u16();
    EXPECT_NE(newTable, a.table);
    EXPECT_EQ(r.u8(), 5);
    EXPECT_TRUE(client.waitFor(wire::kMainGFFrame, wire::kSubGFGameStatus));
    auto left = statusOf(other, a.userId);
    ASSERT_TRUE(left) << "the old table hears that the user left";

    ASSERT_TRUE(fishtest::startGame(client));
    for (int i = 0; i < 3; ++i) client.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(5));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client.waitFor(wire::kMainGFGame, wire::kSubSUserFire));
    fishserver::ByteWriter standUp;
    standUp.u16(newTable).u16(a.chair).u8(1);
    client.send(wire::kMainGRUser, wire::kSubGRUserStandUp, standUp.take());
    auto free = statusOf(client, a.userId);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->payload[8], 1) << "status free";
    EXPECT_TRUE(client.waitClosed());

    RawClient login;
    ASSERT_TRUE(login.connect(server->loginPort()));
    const auto again = fishtest::visitorLogon(login, "mover", a.digest);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.gold, server->config().startGold - 15);
}

TEST(RoomTablesTest, BotsShootAndTheHumanHitTestsTheirBullets) {
    auto config = fishtest::testConfig();
    config.rooms[0].bots = 2;
    config.botFireMs = 50;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    const auto entry = fishtest::enterRoom(*server, client, 0, "with-bots");
    ASSERT_TRUE(entry.ok);
    int botsEntered = 0;
    for (const auto& r : client.seen) {
        if (r.main == wire::kMainGRUser && r.sub == wire::kSubGRUserEnter) {
            ByteReader head(r.payload);
            head.skip(4);
            botsEntered += head.u32() != entry.userId;
        }
    }
    EXPECT_EQ(botsEntered, 2);
    ASSERT_TRUE(fishtest::startGame(client));
    bool sawBotShot = false;
    for (int i = 0; i < 50 && !sawBotShot; ++i) {
        auto echo = client.waitFor(wire::kMainGFGame, wire::kSubSUserFire);
        ASSERT_TRUE(echo);
        ByteReader r(echo->payload);
        const uint16_t seat = r.u16();
        r.skip(12);
        const uint16_t proxy = r.u16();
        if (seat != entry.chair) {
            EXPECT_EQ(proxy, entry.chair);
            sawBotShot = true;
        }
    }
    EXPECT_TRUE(sawBotShot);
}

TEST(RoomTablesTest, SeatPendingNoticeComesBeforeTheSeat) {
    auto config = fishtest::testConfig();
    config.rooms[0].seatPending = true;
    config.rooms[0].seatDelayMs = 50;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    const auto entry = fishtest::enterRoom(*server, client, 0, "patient");
    ASSERT_TRUE(entry.ok);
    bool pending = false, finished = false;
    for (const auto& r : client.seen) {
        pending = pending || (r.main == wire::kMainGRUser && r.sub == wire::kSubGRUserWaitDistribute);
        finished = finished || (r.main == wire::kMainGRLogon && r.sub == wire::kSubGRLogonFinish);
    }
    EXPECT_TRUE(pending);
    EXPECT_TRUE(finished);
}

}  // namespace

namespace {

TEST(RoomTablesTest, ARoomTaskFinishesDuringPlayAndItsAwardIsTakenOnce) {
    auto config = fishtest::testConfig();
    config.maxBulletsPerSeat = 200;  // none of these bullets nets a fish
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    const auto entry = fishtest::enterRoom(*server, client, 0, "busy-shooter");
    ASSERT_TRUE(entry.ok);
    ASSERT_TRUE(fishtest::startGame(client));
    const uint16_t serverId = server->config().rooms[0].serverId;
    for (int i = 0; i < 200; ++i)
        client.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(1));
    auto finished =
        client.waitFor(wire::kMainGRUser, wire::kSubGRUserRoomTaskFinished, std::chrono::seconds{10});
    ASSERT_TRUE(finished);
    ASSERT_EQ(finished->payload.size(), 44u);
    ByteReader r(finished->payload);
    EXPECT_EQ(r.u32(), entry.userId);
    EXPECT_EQ(r.u32(), 12u) << "the room's shooting task";
    EXPECT_EQ(r.i32(), serverId);

    fishserver::ByteWriter take;
    take.u32(entry.userId).u32(12).i32(serverId);
    client.send(wire::kMainGRUser, wire::kSubGRUserTakeRoomTaskAward, take.data());
    EXPECT_TRUE(client.waitFor(wire::kMainGRUser, wire::kSubGRUserRoomTaskAwardTaken));
    client.send(wire::kMainGRUser, wire::kSubGRUserTakeRoomTaskAward, take.data());
    EXPECT_TRUE(client.waitFor(wire::kMainGRUser, wire::kSubGRUserRequestFailure));
    fishserver::ByteWriter query;
    query.u32(entry.userId).u32(serverId);
    client.send(wire::kMainGRUser, wire::kSubGRUserQueryRoomTasks, query.data());
    auto status = client.waitFor(wire::kMainGRUser, wire::kSubGRUserRoomTaskStatus);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->payload.size(), 2u * 46u);
    ByteReader rows(status->payload);
    rows.skip(46 + 8);
    EXPECT_EQ(rows.u32(), 200u);
    EXPECT_EQ(rows.u8(), 1) << "finished";
    EXPECT_EQ(rows.u8(), 1) << "awarded";
}

}  // namespace

namespace {

size_t humansSeated(fishserver::FishServer& server) {
    size_t humans = 0;
    server.runInLoop([&] {
        auto& room = server.room(0);
        for (uint16_t t = 0; t < room.room().tables; ++t) humans += room.table(t).humanCount();
    });
    return humans;
}

TEST(RoomTablesTest, AUserHoldsOneSeatWhateverTheOrderOfItsRequests) {
    auto config = fishtest::testConfig();
    config.rooms[0].seatPending = true;
    config.rooms[0].seatDelayMs = 300;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient login;
    ASSERT_TRUE(login.connect(server->loginPort()));
    const std::string digest = fishtest::digestOf("one-seat");
    const auto logon = fishtest::visitorLogon(login, "one-seat", digest);
    ASSERT_TRUE(logon.ok);

    RawClient room;
    ASSERT_TRUE(room.connect(server->roomPort(0)));
    const auto logonRecord = fishtest::roomLogonRecord(logon.userId, digest);
    room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, logonRecord);
    room.send(wire::kMainGRUser, wire::kSubGRUserChairCutover, {});  // before the seat is given
    auto status = room.waitFor(wire::kMainGRUser, wire::kSubGRUserStatus);
    ASSERT_TRUE(status);
    ByteReader r(status->payload);
    r.u32();
    const uint16_t table = r.u16();
    // Each check follows a reply to a later request, so the server has handled what came before.
    const auto settled = [&] {
        fishserver::ByteWriter ask;
        ask.u16(table).u16(0xFFFF);
        room.send(wire::kMainGRUser, wire::kSubGRUserRequestChairInfo, ask.take());
        return room.waitFor(wire::kMainGRUser, wire::kSubGRUserEnter).has_value();
    };
    std::this_thread::sleep_for(std::chrono::milliseconds{500});  // the pending seat comes due
    ASSERT_TRUE(settled());
    EXPECT_EQ(humansSeated(*server), 1u);

    room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, logonRecord);  // again, same connection
    ASSERT_TRUE(settled());
    EXPECT_EQ(humansSeated(*server), 1u);
}

}  // namespace

namespace {

TEST(RoomTablesTest, TheSeatShowsThePrizeTicketsTheUserOwns) {
    auto server = fishtest::startServer(fishtest::testConfig());
    ASSERT_TRUE(server);
    RawClient login;
    ASSERT_TRUE(login.connect(server->loginPort()));
    const auto logon = fishtest::visitorLogon(login, "ticket-owner", fishtest::digestOf("ticket-owner"));
    ASSERT_TRUE(logon.ok);
    server->runInLoop([&] { server->accounts().setPropertyCount(logon.userId, 1, 1234); });
    RawClient room;
    const auto entry = fishtest::enterRoom(*server, room, 0, "ticket-owner");
    ASSERT_TRUE(entry.ok);
    ASSERT_TRUE(fishtest::startGame(room));
    int scenes = 0;
    for (const auto& r : room.seen) {
        if (r.main != wire::kMainGFFrame || r.sub != wire::kSubGFGameScene) continue;
        ++scenes;
        ByteReader scene(r.payload);
        scene.skip(52 + 4 * entry.chair);
        EXPECT_EQ(scene.i32(), 1234) << "the scene's prize of the own seat";
    }
    EXPECT_EQ(scenes, 1);
    std::optional<RawClient::Reply> info;
    for (int i = 0; i < 4; ++i) {
        info = room.waitFor(wire::kMainGFGame, wire::kSubSUserGameInfo);
        ASSERT_TRUE(info);
        ByteReader r(info->payload);
        r.u16();
        if (r.u32() == entry.userId) break;
    }
    ByteReader r(info->payload);
    r.skip(6);
    EXPECT_EQ(r.i32(), 1234) << "the prize the client stores as its tickets";

    fishserver::SeatPlayer winner;  // as the table reports a prize fish caught by this user
    winner.userId = entry.userId;
    winner.prize = 1244;
    server->runInLoop([&] { server->room(0).prizeChanged(winner); });
    auto update = room.waitFor(wire::kMainGRUser, wire::kSubGRUserPropertyUpdate);
    ASSERT_TRUE(update);
    ASSERT_EQ(update->payload.size(), 14u);
    ByteReader u(update->payload);
    EXPECT_EQ(u.u32(), entry.userId);
    EXPECT_EQ(u.u16(), 1);
    EXPECT_EQ(u.u32(), 1u);
    EXPECT_EQ(u.u32(), 1244u) << "the seat's prize label follows the catch";
    uint32_t stored = 0;
    server->runInLoop([&] { stored = server->accounts().backpack(entry.userId)[1]; });
    EXPECT_EQ(stored, 1244u);
}

}  // namespace
