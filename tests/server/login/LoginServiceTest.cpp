/*
 * Starts a server for each test and speaks to its login port as a raw client, record by record. A
 * logon goes out first; on success the lists of kinds, rooms, properties and tasks follow on the
 * same connection, closed by a finish record, and one test waits for them in that order. The
 * others hold to the rule that a uin stays bound to the digest it first logged on with, even
 * across a restart on the same database file, and that a refused logon leaves the server running.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "wire/Commands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

TEST(LoginServiceTest, VisitorLogonCreatesAnAccountAndSendsTheLists) {
    auto config = fishtest::testConfig();
    config.startGold = 123456;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    ASSERT_TRUE(client.connect(server->loginPort()));
    const auto logon = fishtest::visitorLogon(client, "device-uuid-1", fishtest::digestOf("device-uuid-1"));
    ASSERT_TRUE(logon.ok) << logon.failureText;
    EXPECT_GT(logon.userId, 0u);
    EXPECT_EQ(logon.gold, 123456);

    auto kinds = client.waitFor(wire::kMainMBServerList, wire::kSubMBListKinds);
    ASSERT_TRUE(kinds);
    // Whole records of 412 bytes; an empty list would pass this check too, since 0 % 412 is 0.
    EXPECT_EQ(kinds->payload.size() % 412, 0u);
    auto servers = client.waitFor(wire::kMainMBServerList, wire::kSubMBListServers);
    ASSERT_TRUE(servers);
    const auto rooms = fishtest::parseServers(servers->payload);
    ASSERT_EQ(rooms.size(), 4u);
    // Index i names the same room in the list, in the configuration and in roomPort, so the list
    // must keep the configured order.
    for (size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_EQ(rooms[i].serverId, config.rooms[i].serverId);
        EXPECT_EQ(rooms[i].port, server->roomPort(i));
        EXPECT_EQ(rooms[i].minScore, config.rooms[i].minScore);
        EXPECT_EQ(rooms[i].maxScore, config.rooms[i].maxScore);
        EXPECT_EQ(rooms[i].name, config.rooms[i].name);
        EXPECT_EQ(rooms[i].kindId, config.rooms[i].match ? config.matchKindId : config.gameKindId);
    }
    auto properties = client.waitFor(wire::kMainMBServerList, wire::kSubMBListProperties);
    ASSERT_TRUE(properties);
    ASSERT_EQ(properties->payload.size() % 40, 0u);
    ByteReader firstProperty(properties->payload);
    EXPECT_EQ(firstProperty.u16(), 1) << "prize tickets come first";
    auto tasks = client.waitFor(wire::kMainMBServerList, wire::kSubMBListTasks);
    ASSERT_TRUE(tasks);
    // Asked before the remainder check, which an empty list would pass.
    ASSERT_GT(tasks->payload.size(), 0u);
    EXPECT_EQ(tasks->payload.size() % 68, 0u);
    EXPECT_TRUE(client.waitFor(wire::kMainMBServerList, wire::kSubMBListFinish));
}

TEST(LoginServiceTest, KnownUinFindsTheSameAccountAfterARestartAndAWrongDigestFails) {
    const auto db =
        std::filesystem::temp_directory_path() / ("fish_login_" + std::to_string(::getpid()) + ".db");
    // A file left under the same process id would bring old accounts into the first logon.
    std::filesystem::remove(db);
    auto config = fishtest::testConfig();
    config.database = db.string();
    uint32_t firstId = 0;
    {
        // The block ends the first server before another opens the same file; its client, declared
        // later, goes first.
        auto server = fishtest::startServer(config);
        ASSERT_TRUE(server);
        RawClient client;
        ASSERT_TRUE(client.connect(server->loginPort()));
        const auto logon = fishtest::visitorLogon(client, "uin-again", fishtest::digestOf("uin-again"));
        ASSERT_TRUE(logon.ok);
        firstId = logon.userId;
    }
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient again;
    ASSERT_TRUE(again.connect(server->loginPort()));
    const auto second = fishtest::visitorLogon(again, "uin-again", fishtest::digestOf("uin-again"));
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.userId, firstId);

    RawClient wrong;
    ASSERT_TRUE(wrong.connect(server->loginPort()));
    const auto refused = fishtest::visitorLogon(wrong, "uin-again", fishtest::digestOf("someone else"));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.failureText.empty());
    // The server goes before its database file and the side files are removed; remove just returns
    // false for one that does not exist.
    server.reset();
    for (const auto& suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
}

TEST(LoginServiceTest, MalformedLogonsGetAFailureAndTheServerCarriesOn) {
    auto server = fishtest::startServer(fishtest::testConfig());
    ASSERT_TRUE(server);
    RawClient shortRecord;
    ASSERT_TRUE(shortRecord.connect(server->loginPort()));
    shortRecord.send(wire::kMainMBLogon, wire::kSubMBLogonVisitor, std::vector<uint8_t>(100, 0));
    EXPECT_TRUE(shortRecord.waitFor(wire::kMainMBLogon, wire::kSubMBLogonFailure));
    RawClient emptyUin;
    ASSERT_TRUE(emptyUin.connect(server->loginPort()));
    EXPECT_FALSE(fishtest::visitorLogon(emptyUin, "", fishtest::digestOf("x")).ok);
    // A new connection after two refused logons shows that the server still serves.
    RawClient good;
    ASSERT_TRUE(good.connect(server->loginPort()));
    EXPECT_TRUE(fishtest::visitorLogon(good, "fine", fishtest::digestOf("fine")).ok);
}

}  // namespace
