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
    EXPECT_EQ(c.rooms[3].matchStartSeconds, 30u);
    EXPECT_EQ(c.members.at("vip-ends-today").memberDays, 0);
    EXPECT_FALSE(c.refusedAccounts.at("frozen-device").empty());
    EXPECT_EQ(c.systemMessages.size(), 2u);
    EXPECT_FALSE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/missing.json", c, error));
}

}  // namespace

namespace {

TEST(ServerConfigTest, LobbyAndRoomEntryKeysAreRead) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    ASSERT_TRUE(fishserver::parseConfig(R"({
        "startTickets": 12, "systemMessages": ["一", "二"], "systemMessageIntervalMs": 250,
        "wrongPasswordText": "密码不对", "roomWrongPasswordText": "房间密码不对",
        "duplicateLogonText": "", "roomKickText": "请离开",
        "refusedAccounts": {"banned": "账号已冻结"},
        "members": {"vip": {"memberOrder": 3, "memberDays": 0}, "plain": {}},
        "rooms": [{"name": "M", "match": true, "matchStartSeconds": 90, "matchNoticeMs": 500,
                   "refuseLogon": true, "refuseText": "不开放", "ignoreLogon": true}]
    })",
                                        c, error))
        << error;
    EXPECT_EQ(c.startTickets, 12u);
    EXPECT_EQ(c.systemMessages, (std::vector<std::string>{"一", "二"}));
    EXPECT_EQ(c.systemMessageIntervalMs, 250u);
    EXPECT_EQ(c.wrongPasswordText, "密码不对");
    EXPECT_EQ(c.roomWrongPasswordText, "房间密码不对");
    EXPECT_EQ(c.duplicateLogonText, "");
    EXPECT_EQ(c.roomKickText, "请离开");
    EXPECT_EQ(c.refusedAccounts.at("banned"), "账号已冻结");
    EXPECT_EQ(c.members.at("vip").memberOrder, 3);
    EXPECT_EQ(c.members.at("vip").memberDays, 0);
    EXPECT_EQ(c.members.at("plain").memberOrder, 1) << "a member without keys keeps the defaults";
    ASSERT_EQ(c.rooms.size(), 1u);
    EXPECT_EQ(c.rooms[0].matchStartSeconds, 90u);
    EXPECT_EQ(c.rooms[0].matchNoticeMs, 500u);
    EXPECT_TRUE(c.rooms[0].refuseLogon);
    EXPECT_EQ(c.rooms[0].refuseText, "不开放");
    EXPECT_TRUE(c.rooms[0].ignoreLogon);
}

TEST(ServerConfigTest, BadLobbyAndRoomEntryKeysAreRejected) {
    for (const char* json :
         {R"({"systemMessages": "hello"})", R"({"systemMessages": [1]})", R"({"refusedAccounts": {"u": 1}})",
          R"({"members": {"u": 1}})", R"({"members": {"u": {"memberDays": "soon"}}})",
          R"({"rooms": [{"matchStartSeconds": 70000}]})", R"({"rooms": [{"matchNoticeMs": 0}]})",
          R"({"rooms": [{"refuseText": 3}]})"}) {
        ServerConfig c = fishserver::defaultConfig();
        std::string error;
        EXPECT_FALSE(fishserver::parseConfig(json, c, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

}  // namespace
