/*
 * Checks how the server's configuration is built from defaults and JSON. Each test starts from
 * defaultConfig(), and parseConfig() or loadConfigFile() then writes the keys it finds over that
 * object, leaving the others as they were. Refusals are tested as tables of small documents, each
 * of which must return false and fill in the error text. The sample file under FISH_TEST_DATA is
 * tested too, so a change to it or to the defaults may need a change here.
 */
#include <gtest/gtest.h>

#include "server/ServerConfig.h"

namespace {

using fishserver::ServerConfig;

// The limits must rise strictly from room to room, since equal neighbours fail EXPECT_LT. The
// match room comes last, at index 3.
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
    // at() throws for a missing key, so an account that was not read fails the test instead of
    // yielding a default entry as operator[] would.
    EXPECT_EQ(c.accountFaults.at("uin-7").closeMidPacket, 3u);
    EXPECT_EQ(c.accountFaults.at("uin-7").delayMs, 20u);
    // A rooms array replaces the default list as a whole: four rooms become one, not five.
    ASSERT_EQ(c.rooms.size(), 1u);
    EXPECT_EQ(c.rooms[0].name, "A");
    EXPECT_EQ(c.rooms[0].serverId, 9);
    EXPECT_EQ(c.rooms[0].cannonMultiples, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(c.rooms[0].bots, 2u);
    EXPECT_TRUE(c.rooms[0].seatPending);
    EXPECT_EQ(c.rooms[0].faults.badCheckCodeAt, 4u);
}

TEST(ServerConfigTest, BadDocumentsAreRejectedWithAMessage) {
    // Covers broken JSON, a top level that is not an object, a wrong type, a ratio of zero, an
    // empty list and an unknown log level name.
    for (const char* json : {"{", "[]", R"({"startGold": "lots"})", R"({"returnRatio": 0})",
                             R"({"rooms": [{"cannonMultiples": []}]})", R"({"logLevel": "loud"})"}) {
        // A fresh object for each document, so nothing left by a refused one can affect the next.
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
    // The path is made by joining adjacent literals, so FISH_TEST_DATA has to be defined as a
    // quoted string.
    ASSERT_TRUE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/fishserver.json", c, error)) << error;
    // These expectations mirror the contents of the sample file, including its account names, and
    // must be edited together with it.
    ASSERT_EQ(c.rooms.size(), 4u);
    EXPECT_EQ(c.rooms[0].bots, 2u);
    EXPECT_TRUE(c.rooms[1].seatPending);
    EXPECT_TRUE(c.rooms[3].match);
    EXPECT_TRUE(c.accountFaults.at("silent-device").silent);
    EXPECT_EQ(c.rooms[3].matchStartSeconds, 30u);
    EXPECT_EQ(c.members.at("vip-ends-today").memberDays, 0);
    EXPECT_FALSE(c.refusedAccounts.at("frozen-device").empty());
    EXPECT_EQ(c.systemMessages.size(), 2u);
    // A file that cannot be opened is reported through the return value, like a bad document.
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
    // The two members show both ends: "vip" sets each key, with 0 as a valid number of days, while
    // "plain" is an empty object.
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
    // The types are checked inside lists and maps as well: a number among the messages or as a
    // refusal text fails the whole document. The numbers have limits too: 70000 seconds is
    // refused, being more than 16 bits can hold (65535), and so is a notice interval of 0.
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

namespace {

// Builds a JSON array of 41 numbers, the length the per-kind fish keys require, so that index k
// holds first + step * k. perKind(1, 2) gives 1, 3, 5 and so on up to 81; a step of 0 repeats the
// first number. The comma is put before every entry but the first.
std::string perKind(int32_t first, int32_t step) {
    std::string list = "[";
    for (int32_t k = 0; k < 41; ++k) list += (k ? "," : "") + std::to_string(first + step * k);
    return list + "]";
}

TEST(ServerConfigTest, GameKeysAreRead) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    // Every list gets its own first value or step, so a list stored under the wrong key would show
    // up in the checks below.
    const std::string json = R"({"fishMultiples": )" + perKind(1, 2) + R"(, "fishSecondValues": )" +
                             perKind(-5, 1) + R"(, "fishBoxWidths": )" + perKind(10, 1) +
                             R"(, "fishBoxHeights": )" + perKind(20, 1) + R"(, "fishFifthValues": )" +
                             perKind(3, 0) + R"(, "fishWeights": )" + perKind(0, 1) + R"(,
        "bulletSpeeds": [5, 6], "netSizes": [40, 41], "areaBombWidth": 300, "areaBombHeight": 200,
        "fishDelayStepMs": 100, "secondPathPercent": 50, "sceneIntervalMs": 9000, "sceneFishDelayMs": 1500,
        "sceneFishCount": 12, "freezeMs": 3000, "lostWinIntervalMs": 20000,
        "rooms": [{"refuseShots": true, "minShotIntervalMs": 150, "vipNotice": false,
                   "cannons": [{"multiple": 3, "look": 4, "bulletKind": 1, "vipLevel": 2}, {"multiple": 9}]}]
    })";
    ASSERT_TRUE(fishserver::parseConfig(json, c, error)) << error;
    // Indices differ from list to list, and the expected values follow from perKind: 1 + 2 * 40 =
    // 81 here, 10 + 1 = 11 for the widths and 20 + 2 = 22 for the heights.
    EXPECT_EQ(c.game.fish.multiples[40], 81);
    // Second values may be negative, unlike multiples and box widths, which are refused at 0 and
    // -1 respectively.
    EXPECT_EQ(c.game.fish.secondValues[0], -5);
    EXPECT_EQ(c.game.fish.boxWidths[1], 11);
    EXPECT_EQ(c.game.fish.boxHeights[2], 22);
    EXPECT_EQ(c.game.fish.fifthValues[39], 3);
    // A single weight of 0 is accepted as long as other kinds have some; a list made up of zeros
    // is refused.
    EXPECT_EQ(c.game.fish.weights[0], 0u);
    EXPECT_EQ(c.game.fish.weights[40], 40u);
    // Speeds and net sizes are both indexed by bullet kind, so the lists must be equally long. Two
    // entries allow kinds 0 and 1, which is why the first cannon can use kind 1.
    EXPECT_EQ(c.game.bulletSpeeds, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(c.game.netSizes, (std::vector<int32_t>{40, 41}));
    EXPECT_EQ(c.game.areaBombWidth, 300);
    EXPECT_EQ(c.game.areaBombHeight, 200);
    EXPECT_EQ(c.fishDelayStepMs, 100u);
    EXPECT_EQ(c.secondPathPercent, 50u);
    EXPECT_EQ(c.sceneIntervalMs, 9000u);
    EXPECT_EQ(c.sceneFishDelayMs, 1500u);
    EXPECT_EQ(c.sceneFishCount, 12u);
    EXPECT_EQ(c.freezeMs, 3000u);
    EXPECT_EQ(c.lostWinIntervalMs, 20000u);
    ASSERT_EQ(c.rooms.size(), 1u);
    EXPECT_TRUE(c.rooms[0].refuseShots);
    EXPECT_EQ(c.rooms[0].minShotIntervalMs, 150u);
    EXPECT_FALSE(c.rooms[0].vipNotice);
    ASSERT_EQ(c.rooms[0].cannons.size(), 2u);
    EXPECT_EQ(c.rooms[0].cannons[0].multiple, 3);
    EXPECT_EQ(c.rooms[0].cannons[0].look, 4);
    EXPECT_EQ(c.rooms[0].cannons[0].bulletKind, 1);
    EXPECT_EQ(c.rooms[0].cannons[0].vipLevel, 2);
    EXPECT_EQ(c.rooms[0].cannons[1].multiple, 9);
    EXPECT_EQ(c.rooms[0].cannons[1].look, 1) << "a cannon without keys keeps the defaults";
}

TEST(ServerConfigTest, BadGameKeysAreRejected) {
    const std::string fortyOne = perKind(1, 0);
    const std::string zeros = perKind(0, 0);
    // Many cases sit just past a limit: 101 percent, 161 scene fish, look 11. Others break a rule
    // between keys: two speeds with one net size, or bullet kind 2 where only kinds 0 and 1 exist.
    // Eight bullet kinds are refused although both lists match in length. perKind(0, 1) fails
    // through its first entry alone, a multiple of 0, and refuseShots must be a real boolean, not
    // 1.
    const std::string cases[] = {
        R"({"fishMultiples": [1, 2, 3]})",
        R"({"fishMultiples": )" + perKind(0, 1) + "}",
        R"({"fishBoxWidths": )" + perKind(-1, 0) + "}",
        R"({"fishWeights": )" + zeros + "}",
        R"({"fishFifthValues": "many"})",
        R"({"bulletSpeeds": []})",
        R"({"bulletSpeeds": [1, 2, 3, 4, 5, 6, 7, 8], "netSizes": [1, 2, 3, 4, 5, 6, 7, 8]})",
        R"({"bulletSpeeds": [10, 12], "netSizes": [50]})",
        R"({"netSizes": [50, -1, 50, 50, 50, 50, 50]})",
        R"({"secondPathPercent": 101})",
        R"({"sceneFishCount": 161})",
        R"({"rooms": [{"refuseShots": 1}]})",
        R"({"rooms": [{"cannons": []}]})",
        R"({"rooms": [{"cannons": [{"multiple": 0}]}]})",
        R"({"rooms": [{"cannons": [{"multiple": 1, "look": 11}]}]})",
        R"({"bulletSpeeds": [10, 12], "netSizes": [50, 60], "rooms": [{"cannons": [{"bulletKind": 2}]}]})",
        R"({"rooms": [{"cannons": [{"vipLevel": -1}]}]})",
    };
    for (const std::string& json : cases) {
        ServerConfig c = fishserver::defaultConfig();
        std::string error;
        EXPECT_FALSE(fishserver::parseConfig(json, c, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    // The counterpart to the zero weights above: the same key with 41 ones passes, so it is the
    // values that were refused and not the key or the list's length.
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    EXPECT_TRUE(fishserver::parseConfig(R"({"fishWeights": )" + fortyOne + "}", c, error)) << error;
}

}  // namespace

namespace {

TEST(ServerConfigTest, SampleFileShowsTheGameKeysWithTheDefaultValues) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    // Moves two keys to 1 and 0 before the sample file is loaded over them, so their match with
    // the defaults further down has to come from the file's own entries.
    ASSERT_TRUE(fishserver::parseConfig(R"({"sceneFishCount": 1, "secondPathPercent": 0})", c, error));
    ASSERT_TRUE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/fishserver.json", c, error)) << error;
    // A second, untouched copy is needed because c has been written to twice by now.
    const ServerConfig defaults = fishserver::defaultConfig();
    EXPECT_EQ(c.game.fish.multiples, defaults.game.fish.multiples);
    EXPECT_EQ(c.game.fish.secondValues, defaults.game.fish.secondValues);
    EXPECT_EQ(c.game.fish.boxWidths, defaults.game.fish.boxWidths);
    EXPECT_EQ(c.game.fish.boxHeights, defaults.game.fish.boxHeights);
    EXPECT_EQ(c.game.fish.fifthValues, defaults.game.fish.fifthValues);
    EXPECT_EQ(c.game.fish.weights, defaults.game.fish.weights);
    EXPECT_EQ(c.game.bulletSpeeds, defaults.game.bulletSpeeds);
    EXPECT_EQ(c.game.netSizes, defaults.game.netSizes);
    EXPECT_EQ(c.sceneFishCount, defaults.sceneFishCount);
    EXPECT_EQ(c.secondPathPercent, defaults.secondPathPercent);
    ASSERT_EQ(c.rooms.size(), 4u);
    EXPECT_TRUE(c.rooms[0].vipNotice);
    EXPECT_FALSE(c.rooms[0].refuseShots);
    ASSERT_EQ(c.rooms[2].cannons.size(), 4u);
    EXPECT_EQ(c.rooms[2].cannons.back().vipLevel, 1);
    EXPECT_EQ(c.bulletLifetimeMs, defaults.bulletLifetimeMs);
    EXPECT_EQ(c.maxBulletsPerSeat, defaults.maxBulletsPerSeat);
    EXPECT_EQ(c.field.widestField, defaults.field.widestField);
    EXPECT_EQ(c.field.margin, defaults.field.margin);
    EXPECT_EQ(c.field.slackMs, defaults.field.slackMs);
    EXPECT_EQ(c.gameFaults.badSpeedBulletKind, -1);
    // A room's gameFaults tests true only if that room has a block of its own; in the sample file
    // room 0 has one and room 1 does not.
    ASSERT_TRUE(c.rooms[0].gameFaults);
    EXPECT_FALSE(c.rooms[1].gameFaults);
}

}  // namespace

namespace {

// A room's own faults start from the top-level ones and change only the keys they name. For room A
// dropEchoEvery goes from 5 to 2, lateSweepResult stays true although the room never mentions it,
// and the two bullet keys are added. Room B gets no copy and its gameFaults stays empty.
TEST(ServerConfigTest, ShotFieldAndFaultKeysAreReadAndARoomsFaultsGoOverTheTopLevelOnes) {
    ServerConfig c = fishserver::defaultConfig();
    std::string error;
    ASSERT_TRUE(fishserver::parseConfig(R"({
        "fishKindCycle": true, "bulletLifetimeMs": 9000, "maxBulletsPerSeat": 64,
        "fieldWidth": 1500, "fieldMargin": 10, "fieldSlackMs": 250, "ledgerFile": "/tmp/ledger.json",
        "gameFaults": {"dropEchoEvery": 5, "lateSweepResult": true},
        "rooms": [{"name": "A", "gameFaults": {"dropEchoEvery": 2, "badSpeedBulletKind": 3, "badBulletSpeed": -1}},
                  {"name": "B"}]
    })",
                                        c, error))
        << error;
    EXPECT_TRUE(c.fishKindCycle);
    EXPECT_EQ(c.bulletLifetimeMs, 9000u);
    EXPECT_EQ(c.maxBulletsPerSeat, 64u);
    EXPECT_EQ(c.field.widestField, 1500);
    EXPECT_EQ(c.field.margin, 10);
    EXPECT_EQ(c.field.slackMs, 250);
    EXPECT_EQ(c.ledgerFile, "/tmp/ledger.json");
    EXPECT_EQ(c.gameFaults.dropEchoEvery, 5u);
    ASSERT_EQ(c.rooms.size(), 2u);
    // Must be a fatal check, because the lines after it dereference the value.
    ASSERT_TRUE(c.rooms[0].gameFaults);
    EXPECT_EQ(c.rooms[0].gameFaults->dropEchoEvery, 2u);
    EXPECT_TRUE(c.rooms[0].gameFaults->lateSweepResult) << "kept from the top level";
    EXPECT_EQ(c.rooms[0].gameFaults->badSpeedBulletKind, 3);
    EXPECT_EQ(c.rooms[0].gameFaults->badBulletSpeed, -1);
    EXPECT_FALSE(c.rooms[1].gameFaults) << "a room without its own takes the top-level faults";
}

TEST(ServerConfigTest, BadShotFieldAndFaultKeysAreRejected) {
    // Booleans and numbers are not interchangeable in either direction: 1 is refused for
    // fishKindCycle, true for dropEchoEvery. An unknown name inside gameFaults is an error as
    // well, which catches a misspelt fault that would otherwise do nothing. The last case shows
    // that a room's block is checked like the top-level one.
    for (const char* json :
         {R"({"bulletLifetimeMs": 0})", R"({"maxBulletsPerSeat": 0})", R"({"fieldWidth": 800})",
          R"({"fieldMargin": -1})", R"({"fieldSlackMs": -5})", R"({"fishKindCycle": 1})",
          R"({"gameFaults": []})", R"({"gameFaults": {"unknownKnob": 1}})",
          R"({"gameFaults": {"lateSweepResult": 1}})", R"({"gameFaults": {"dropEchoEvery": true}})",
          R"({"gameFaults": {"dropEchoEvery": -2}})",
          R"({"rooms": [{"gameFaults": {"badPathEvery": "x"}}]})"}) {
        ServerConfig c = fishserver::defaultConfig();
        std::string error;
        EXPECT_FALSE(fishserver::parseConfig(json, c, error)) << json;
        // Returning false is not enough; the caller also needs a text to show.
        EXPECT_FALSE(error.empty()) << json;
    }
}

}  // namespace
