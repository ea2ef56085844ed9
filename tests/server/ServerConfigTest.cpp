#include <gtest/gtest.h>

#include "server/ServerConfig.h"

namespace {

using fishserver::ServerConfig;

TEST(ServerConfigTest, DefaultsHaveThreeNormalRoomsWithRisingLimitsAndOneMatchRoom) {
    const ServerConfig c = fishserver::defaultConfig();
    ASSERT_EQ(c.rooms.size(), 4u);
    EXPECT_FALSE(c.rooms[0].match);
    EXPECT_LT(c.rooms[0].minScore, c.rooms[1].minScore);
    EXPECT_LT(c.rooms[1].minScore, c.rooms[2].minScore);
    EXPECT_TRUE(c.rooms[3].match);
    EXPECT_EQ(c.rooms[0].cannonMultiples.size(), 10u);
    EXPECT_FALSE(c.traceFile.empty());
}

TEST(ServerConfigTest, JsonOverridesDefaultsAndReplacesRooms) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    ASSERT_TRUE(fishserver::parseConfig(R"({
        "loginPort": 0, "startGold": 777, "returnRatio": 0.9, "dumpPackets": true, "logLevel": "debug",
        "loginFaults": {"silent": true},
        "accountFaults": {"uin-7": {"closeMidPacket": 3, "delayMs": 20}},
        "rooms": [{"name": "A", "serverId": 9, "minScore": 10, "maxScore": 99, "cannonMultiples": [1, 5],
                   "bots": 2, "seatPending": true, "faults": {"badCheckCodeAt": 4}}]
    })",
                                        c, error))
        << error;
    EXPECT_EQ(c.startGold, 777);
    EXPECT_DOUBLE_EQ(c.returnRatio, 0.9);
    EXPECT_TRUE(c.dumpPackets);
    EXPECT_EQ(c.logLevel, fishserver::LogLevel::Debug);
    EXPECT_TRUE(c.loginFaults.silent);
    EXPECT_EQ(c.accountFaults.at("uin-7").closeMidPacket, 3u);
    EXPECT_EQ(c.accountFaults.at("uin-7").delayMs, 20u);
    ASSERT_EQ(c.rooms.size(), 1u);
    EXPECT_EQ(c.rooms[0].name, "A");
    EXPECT_EQ(c.rooms[0].serverId, 9);
    EXPECT_EQ(c.rooms[0].cannonMultiples, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(c.rooms[0].bots, 2u);
    EXPECT_TRUE(c.rooms[0].seatPending);
    EXPECT_EQ(c.rooms[0].faults.badCheckCodeAt, 4u);
}

TEST(ServerConfigTest, BadDocumentsAreRejectedWithAMessage) {
    for (const char* json : {"{", "[]", R"({"startGold": "lots"})", R"({"returnRatio": 0})",
                             R"({"rooms": [{"cannonMultiples": []}]})", R"({"logLevel": "loud"})"}) {
        ServerConfig c = fishserver::defaultConfig();
        std::string error;
        EXPECT_FALSE(fishserver::parseConfig(json, c, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

}  // namespace

namespace {

TEST(ServerConfigTest, SampleFileLoads) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    ASSERT_TRUE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/fishserver.json", c, error)) << error;
    ASSERT_EQ(c.rooms.size(), 4u);
    EXPECT_EQ(c.rooms[0].bots, 2u);
    EXPECT_TRUE(c.rooms[1].seatPending);
    EXPECT_TRUE(c.rooms[3].match);
    EXPECT_TRUE(c.accountFaults.at("silent-device").silent);
    EXPECT_FALSE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/missing.json", c, error));
}

}  // namespace
