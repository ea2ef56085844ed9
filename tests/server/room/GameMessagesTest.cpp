/*
 * Plays against a running server through room connections and checks the game records byte by
 * byte. A test lays a piece of JSON over the test configuration, starts the server, enters a room
 * and calls startGame, whose answer begins with the game configuration; fish, shots, scene changes
 * and catches follow on the same connection. Readers turn the payloads into Trace and Shot values,
 * and a local copy of the path library tells which path numbers are right. Timers in the server
 * drive much of this, so the tests wait for a record instead of counting on its moment.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "../ServerHarness.h"
#include "../TableDriver.h"
#include "server/room/TraceLibrary.h"
#include "server/transport/ByteReader.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

// Lays the JSON over the test configuration. A parse error fails the test through EXPECT but does
// not stop it, and the configuration is returned all the same.
fishserver::ServerConfig configWith(const char* json) {
    fishserver::ServerConfig config = fishtest::testConfig();
    std::string error;
    EXPECT_TRUE(fishserver::parseConfig(json, config, error)) << error;
    return config;
}

// One CMD_S_FishTraceEx record as the client reads it.
struct Trace {
    float delay;
    int32_t fishId, kind;
    float dx, dy;
    int32_t firstPath, secondPath, secondStart;
    uint16_t drawOrder;
};

std::vector<Trace> readTraces(const std::vector<uint8_t>& payload) {
    std::vector<Trace> out;
    // Records are 36 bytes each, and an incomplete one at the end is passed over without a word; a
    // caller that cares checks the size itself.
    for (size_t at = 0; at + 36 <= payload.size(); at += 36) {
        ByteReader r(std::span<const uint8_t>(payload).subspan(at, 36));
        Trace t{};
        t.delay = r.f32();
        t.fishId = r.i32();
        t.kind = r.i32();
        t.dx = r.f32();
        t.dy = r.f32();
        t.firstPath = r.i32();
        t.secondPath = r.i32();
        t.secondStart = r.i32();
        // Two bytes between the second path's start and the draw order are not used by these
        // tests.
        r.skip(2);
        t.drawOrder = r.u16();
        out.push_back(t);
    }
    return out;
}

using Shot = fishtest::ShotFields;
using fishtest::readShot;

// Loaded once from the trace data file and shared by the tests, which use it to look up path
// numbers and lengths.
const fishserver::TraceLibrary& library() {
    static const fishserver::TraceLibrary paths = [] {
        fishserver::TraceLibrary p;
        EXPECT_TRUE(p.load(FISH_TRACE_DATA));
        return p;
    }();
    return paths;
}

// Reads until a game message of `sub` arrives; earlier packets are kept in `seen`.
std::optional<RawClient::Reply> nextGame(RawClient& client, uint16_t sub) {
    // Five seconds leave room for records that come on the server's timers, such as fish and scene
    // changes.
    return client.waitFor(wire::kMainGFGame, sub, std::chrono::seconds{5});
}

// Each of the five fish tables starts at another number or runs the other way, so a swapped table
// or a slipped kind shows as a wrong value: kind 40 must read 42, 140, 240, 340 and -40 in turn.
TEST(GameMessagesTest, TheGameConfigurationCarriesTheConfiguredTablesByteExact) {
    auto config = configWith(R"({
        "fishMultiples": [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                          23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42],
        "fishSecondValues": [100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                             115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
                             130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140],
        "fishBoxWidths": [200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215,
                          216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231,
                          232, 233, 234, 235, 236, 237, 238, 239, 240],
        "fishBoxHeights": [300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315,
                           316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331,
                           332, 333, 334, 335, 336, 337, 338, 339, 340],
        "fishFifthValues": [0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17,
                            -18, -19, -20, -21, -22, -23, -24, -25, -26, -27, -28, -29, -30, -31, -32, -33,
                            -34, -35, -36, -37, -38, -39, -40],
        "bulletSpeeds": [9, 11, 13], "netSizes": [50, 60, 70],
        "areaBombWidth": 640, "areaBombHeight": 480,
        "rooms": [{"name": "R", "serverId": 101, "cannons": [
            {"multiple": 5, "look": 2, "bulletKind": 0, "vipLevel": 0},
            {"multiple": 1, "look": 1, "bulletKind": 1, "vipLevel": 0},
            {"multiple": 50, "look": 10, "bulletKind": 2, "vipLevel": 3}]}]
    })");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    ASSERT_TRUE(fishtest::enterRoom(*server, room, 0, "config-reader").ok);
    ASSERT_TRUE(fishtest::startGame(room));
    // The configuration is the last packet startGame has read. The reference points into seen, so
    // nothing more should be read from room while it is in use.
    const RawClient::Reply& reply = room.seen.back();
    ASSERT_EQ(reply.sub, wire::kSubSGameConfig);
    // The fixed part is 836 bytes up to the end of the fish tables, then a count, seven speeds,
    // seven net sizes and the cannon count, 64 bytes more. Each cannon adds four i32 fields: 900 +
    // 48 = 948.
    ASSERT_EQ(reply.payload.size(), 900u + 16u * 3u);
    ByteReader r(reply.payload);
    // The cannons are listed as 5, 1, 50, so the minimum has to be searched for and is not just
    // the first entry.
    EXPECT_EQ(r.i32(), 1) << "minimum multiple";
    EXPECT_EQ(r.i32(), 50) << "maximum multiple";
    EXPECT_EQ(r.i32(), 640);
    EXPECT_EQ(r.i32(), 480);
    const int32_t tableStarts[] = {2, 100, 200, 300, 0};
    const int32_t tableSteps[] = {1, 1, 1, 1, -1};
    for (int table = 0; table < 5; ++table) {
        for (int32_t kind = 0; kind < 41; ++kind) {
            ASSERT_EQ(r.i32(), tableStarts[table] + tableSteps[table] * kind)
                << "table " << table << " kind " << kind << " at " << r.position() - 4;
        }
    }
    ASSERT_EQ(r.position(), 836u);
    EXPECT_EQ(r.i32(), 3) << "bullet kinds";
    // Seven slots are on the wire however many speeds are configured; the unused ones are zero,
    // and so it is with the net sizes.
    for (int32_t expected : {9, 11, 13, 0, 0, 0, 0}) EXPECT_EQ(r.i32(), expected);
    for (int32_t expected : {50, 60, 70, 0, 0, 0, 0}) EXPECT_EQ(r.i32(), expected);
    EXPECT_EQ(r.i32(), 3) << "cannons";
    // Multiple, look, bullet kind and VIP level, in the configured order of the cannons, which are
    // not sorted.
    const int32_t cannons[3][4] = {{5, 2, 0, 0}, {1, 1, 1, 0}, {50, 10, 2, 3}};
    for (const auto& cannon : cannons) {
        for (int32_t field : cannon) EXPECT_EQ(r.i32(), field);
    }
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.shortRead());
}

// Only kinds 3 and 7 have a weight, so no other kind may appear, and with the second path at 100
// percent no fish may come without one.
TEST(GameMessagesTest, FishComeOnLibraryPathsInTheConfiguredMixWithTheirDelays) {
    auto config = configWith(R"({
        "fishWeights": [0,0,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
        "secondPathPercent": 100, "fishDelayStepMs": 250, "fishPerBatch": 4
    })");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    ASSERT_TRUE(fishtest::enterRoom(*server, room, 0, "fish-watcher").ok);
    ASSERT_TRUE(fishtest::startGame(room));
    const auto& lib = library();
    const std::set<int32_t> drifts(lib.driftPaths().begin(), lib.driftPaths().end());
    const std::set<int32_t> seconds(lib.secondPaths().begin(), lib.secondPaths().end());
    size_t biggest = 0;
    // Kept across all twelve messages, so an id that comes back in a later batch is noticed as
    // well.
    std::set<int32_t> kinds, ids;
    for (int message = 0; message < 12; ++message) {
        auto traces = nextGame(room, wire::kSubSFishTraceEx);
        ASSERT_TRUE(traces);
        ASSERT_EQ(traces->payload.size() % 36, 0u);
        const auto fish = readTraces(traces->payload);
        ASSERT_FALSE(fish.empty());
        biggest = std::max(biggest, fish.size());
        for (size_t i = 0; i < fish.size(); ++i) {
            const Trace& t = fish[i];
            kinds.insert(t.kind);
            EXPECT_TRUE(ids.insert(t.fishId).second) << "fish ids are not reused";
            EXPECT_TRUE(drifts.count(t.firstPath)) << t.firstPath;
            ASSERT_TRUE(seconds.count(t.secondPath)) << t.secondPath;
            EXPECT_GE(t.secondStart, 0);
            // The start is an index into the second path and must lie inside it.
            EXPECT_LT(t.secondStart, lib.length(t.secondPath));
            // The delay grows with the place in the batch: at a step of 250 ms four fish have 0,
            // 0.25, 0.5 and 0.75 seconds.
            EXPECT_FLOAT_EQ(t.delay, 0.25f * static_cast<float>(i));
            EXPECT_LE(std::abs(t.dx), 20.0f);
            EXPECT_LE(std::abs(t.dy), 20.0f);
            EXPECT_GT(t.drawOrder, 0);
            // The fish of a batch differ in their small offsets and delays, not in their way
            // across the field.
            EXPECT_EQ(t.firstPath, fish[0].firstPath) << "a batch swims as a school";
        }
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{3, 7}));
    EXPECT_GT(biggest, 1u) << "several fish per message";
    EXPECT_LE(biggest, 4u);
}

// The new scene's opening as the fish-trace record after a scene change shows it.
void expectShoals(const std::vector<Trace>& fish, size_t count) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(fish.size(), count);
    const auto& lib = library();
    const std::set<int32_t> crossing(lib.crossingPaths().begin(), lib.crossingPaths().end());
    for (size_t i = 0; i < fish.size(); ++i) {
        // Shoals are six fish long, and the last may be shorter: 14 fish make 6, 6 and 2. Fish 13
        // is compared with fish 12 and has a delay of 2.5 * 2 + 0.3 * 1 = 5.3 seconds.
        const Trace& head = fish[i - i % 6];
        EXPECT_TRUE(crossing.count(fish[i].firstPath)) << fish[i].firstPath;
        EXPECT_EQ(fish[i].secondPath, -1);
        EXPECT_EQ(fish[i].firstPath, head.firstPath) << "one path per shoal";
        EXPECT_EQ(fish[i].kind, head.kind) << "one kind per shoal";
        EXPECT_FLOAT_EQ(fish[i].delay, 2.5f * static_cast<float>(i / 6) + 0.3f * static_cast<float>(i % 6));
    }
}

TEST(GameMessagesTest, TheSceneClockChangesTheSceneAndTheNewScenesShoalsComeNext) {
    // The delay before the new fish is shorter than the interval between changes, so each scene's
    // shoals arrive before the next change.
    auto config = configWith(R"({"sceneIntervalMs": 250, "sceneFishDelayMs": 100, "sceneFishCount": 14})");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    ASSERT_TRUE(fishtest::enterRoom(*server, room, 0, "scene-watcher").ok);
    ASSERT_TRUE(fishtest::startGame(room));
    // Three scenes in a ring: the first change leads to 1, and after 2 comes 0 again.
    for (int32_t scene : {1, 2, 0}) {
        auto change = nextGame(room, wire::kSubSSwitchScene);
        ASSERT_TRUE(change);
        ASSERT_EQ(change->payload.size(), 4u);
        EXPECT_EQ(ByteReader(change->payload).i32(), scene);
        auto opening = nextGame(room, wire::kSubSFishTraceEx);
        ASSERT_TRUE(opening) << "the first fish after the change are the new scene's";
        expectShoals(readTraces(opening->payload), 14);
    }
}

TEST(GameMessagesTest, TheSceneHookChangesTheSceneAtOnce) {
    auto config = configWith(R"({"sceneIntervalMs": 0, "sceneFishDelayMs": 0, "sceneFishCount": 5})");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    const auto entry = fishtest::enterRoom(*server, room, 0, "scene-hooked");
    ASSERT_TRUE(entry.ok);
    ASSERT_TRUE(fishtest::startGame(room));
    // Runs on the server's loop, not on the test's thread. This table's next scene is 1, the same
    // step the clock would make.
    server->runInLoop([&] { server->room(0).switchScene(entry.table); });
    auto change = nextGame(room, wire::kSubSSwitchScene);
    ASSERT_TRUE(change);
    EXPECT_EQ(ByteReader(change->payload).i32(), 1);
    auto opening = nextGame(room, wire::kSubSFishTraceEx);
    ASSERT_TRUE(opening);
    // Five fish are less than one shoal, so they all share one path and one kind.
    expectShoals(readTraces(opening->payload), 5);
}

// A refused shot is still answered, with bullet 0 and no change of gold, and a score record
// follows that carries the untouched gold. The second round shows that the first refusal cost
// nothing and left the seat able to fire.
TEST(GameMessagesTest, TheRefuseSwitchAnswersEveryShotWithBulletZeroAndTheRealScore) {
    auto config = configWith(R"({"rooms": [{"name": "R", "serverId": 101, "refuseShots": true}]})");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    const auto entry = fishtest::enterRoom(*server, room, 0, "refused-shooter");
    ASSERT_TRUE(entry.ok);
    ASSERT_TRUE(fishtest::startGame(room));
    for (int i = 0; i < 2; ++i) {
        room.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(1));
        auto echo = nextGame(room, wire::kSubSUserFire);
        ASSERT_TRUE(echo);
        ASSERT_EQ(echo->payload.size(), 36u);
        const Shot shot = readShot(echo->payload);
        EXPECT_EQ(shot.seat, entry.chair);
        EXPECT_EQ(shot.bullet, 0);
        EXPECT_EQ(shot.multiple, 1);
        EXPECT_EQ(shot.change, 0);
        auto score = nextGame(room, wire::kSubSScoreNotify);
        ASSERT_TRUE(score);
        ASSERT_EQ(score->payload.size(), 18u);
        ByteReader r(score->payload);
        EXPECT_EQ(r.u16(), entry.chair);
        // Passes over 4 bytes between the chair and the gold; the last 4 of the 18 bytes are not
        // looked at.
        r.skip(4);
        EXPECT_EQ(r.i64(), server->config().startGold);
    }
}

TEST(GameMessagesTest, AMembersVipLevelIsAnnouncedToItselfAndTheTable) {
    auto config = configWith(R"({"members": {"vip-player": {"memberOrder": 2, "memberDays": 3}}})");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient plain, vip;
    const auto a = fishtest::enterRoom(*server, plain, 0, "plain-player");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(fishtest::startGame(plain));
    const auto b = fishtest::enterRoom(*server, vip, 0, "vip-player");
    ASSERT_TRUE(b.ok);
    // The plain player can only hear of the other's level if both sit at one table.
    ASSERT_EQ(a.table, b.table);
    ASSERT_TRUE(fishtest::startGame(vip));
    for (RawClient* client : {&vip, &plain}) {
        auto notice = nextGame(*client, wire::kSubSVipNotify);
        ASSERT_TRUE(notice);
        // Chair and level take 3 bytes, and a date of eight u16 fields takes the other 16: year,
        // month, weekday, day, hour and so on. The read without a check below is the weekday.
        ASSERT_EQ(notice->payload.size(), 19u);
        ByteReader r(notice->payload);
        EXPECT_EQ(r.u16(), b.chair);
        EXPECT_EQ(r.u8(), 2);
        EXPECT_GE(r.u16(), 2024) << "the membership's end, as the logon gives it";
        const uint16_t month = r.u16();
        EXPECT_TRUE(month >= 1 && month <= 12);
        r.u16();
        const uint16_t day = r.u16();
        EXPECT_TRUE(day >= 1 && day <= 31);
        EXPECT_EQ(r.u16(), 23);
    }
}

}  // namespace

namespace {

TEST(GameMessagesTest, GameRecordsWaitForTheGameOptionAndEverySeatSeesTheBotsShootAndCatch) {
    // The ratio of 10 makes a catch certain for fish with a multiple of up to 10, so the outcome
    // does not hang on luck. The bots fire at a short interval to keep the waiting brief.
    auto config = configWith(R"({"botFireMs": 50, "returnRatio": 10.0,
                                 "rooms": [{"name": "R", "serverId": 101, "bots": 2}]})");
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient first, second;
    const auto a = fishtest::enterRoom(*server, first, 0, "bot-proxy");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(fishtest::startGame(first));
    const auto b = fishtest::enterRoom(*server, second, 0, "bot-watcher");
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(a.table, b.table);
    std::this_thread::sleep_for(std::chrono::milliseconds{300});  // the bots shoot meanwhile
    ASSERT_TRUE(fishtest::startGame(second));
    // Looks at the first game record alone. The second player was seated through 300 ms of
    // shooting without having sent the game option, so a shot in that place would mean records
    // went out too early.
    for (const auto& reply : second.seen) {
        if (reply.main != wire::kMainGFGame) continue;
        EXPECT_EQ(reply.sub, wire::kSubSGameConfig) << "the configuration is the first game record";
        break;
    }

    // The first player's client hit-tests the bots' bullets and reports a catch for one of them.
    int32_t fishId = 0;
    Shot botShot{};
    // Fish and shots come in no fixed order, so packets are read one by one until both are in
    // hand. While no fish is found, each new bot shot replaces the one before.
    while (fishId == 0 || botShot.bullet == 0) {
        RawClient::Reply reply;
        ASSERT_EQ(first.read(reply), RawClient::ReadState::Packet);
        if (reply.main != wire::kMainGFGame) continue;
        if (reply.sub == wire::kSubSFishTraceEx && fishId == 0) {
            for (const Trace& t : readTraces(reply.payload)) {
                if (t.kind <= 9) fishId = t.fishId;  // multiples up to 10: caught by the first net
            }
        }
        if (reply.sub == wire::kSubSUserFire) {
            const Shot shot = readShot(reply.payload);
            if (shot.seat != a.chair && shot.seat != b.chair) {
                // Bots have no client of their own; their shots name the first player's chair as
                // the one to report hits for them.
                EXPECT_EQ(shot.proxy, a.chair);
                botShot = shot;
            }
        }
    }
    bool secondSawBotShot = false;
    while (!secondSawBotShot) {
        auto echo = nextGame(second, wire::kSubSUserFire);
        ASSERT_TRUE(echo);
        // Neither player fires in this test, so a shot from a seat other than the first player's
        // is a bot's.
        secondSawBotShot = readShot(echo->payload).seat != a.chair;
    }
    // The first client sends the report, but with the bot's seat, bullet and multiple.
    first.send(wire::kMainGFGame, wire::kSubCCatchFish,
               fishtest::catchRecord(botShot.seat, botShot.bullet, fishId, botShot.multiple));
    for (RawClient* client : {&first, &second}) {
        bool caught = false;
        while (!caught) {
            auto reply = nextGame(*client, wire::kSubSCatchFish);
            ASSERT_TRUE(reply);
            ByteReader r(reply->payload);
            const uint16_t seat = r.u16();
            r.i64();
            // Catches of other fish are passed over; the seat is checked only on the record for
            // the reported fish.
            caught = r.i32() == fishId;
            EXPECT_TRUE(!caught || seat == botShot.seat) << "the bot caught it, not seat " << seat;
        }
    }
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, which the polling below relies on while the
// ledger is not yet written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GameMessagesTest, ThePlayersLedgerFollowsHisShotsAndIsWrittenToTheLedgerFile) {
    auto config = fishtest::testConfig();
    config.ledgerFile = ::testing::TempDir() + "/ledger-" + std::to_string(::getpid()) + ".json";
    // A ledger left under the same name could otherwise satisfy the search below.
    std::remove(config.ledgerFile.c_str());
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    const auto entry = fishtest::enterRoom(*server, room, 0, "ledger-keeper");
    ASSERT_TRUE(entry.ok);
    ASSERT_TRUE(fishtest::startGame(room));
    // The first three cost 1 + 2 + 5 = 8 gold; the fourth is refused and costs nothing.
    for (int32_t multiple : {1, 2, 5, 7})
        room.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(multiple));
    // The refused shot is echoed too, so four echoes mean that the server has dealt with all four
    // before the ledger is read.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(nextGame(room, wire::kSubSUserFire));
    const auto ledger = server->ledgerOf(entry.userId);
    ASSERT_TRUE(ledger);
    EXPECT_TRUE(ledger->seated);
    EXPECT_EQ(ledger->table, entry.table);
    EXPECT_EQ(ledger->chair, entry.chair);
    EXPECT_EQ(ledger->ledger.startGold, config.startGold);
    EXPECT_EQ(ledger->ledger.shots, 3u);
    EXPECT_EQ(ledger->ledger.shotCost, 8);
    EXPECT_EQ(ledger->ledger.refusedShots, 1u) << "7 is no cannon of the room";
    EXPECT_EQ(ledger->ledger.gold, config.startGold - 8);
    EXPECT_TRUE(ledger->ledger.balanced());
    // The file is compared as text, so the keys must keep this order and stand without spaces.
    const std::string wanted = "{\"userId\":" + std::to_string(entry.userId) +
                               ",\"serverId\":101,\"table\":" + std::to_string(entry.table) +
                               ",\"chair\":" + std::to_string(entry.chair) +
                               ",\"seated\":true,\"startGold\":" + std::to_string(config.startGold) +
                               ",\"gold\":" + std::to_string(config.startGold - 8) +
                               ",\"shots\":3,\"shotCost\":8";
    std::string file;
    // The file is written on the server's own schedule, so it is read again every 50 ms, up to 50
    // times or about 2.5 seconds.
    for (int i = 0; i < 50 && file.find(wanted) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
        file = readFile(config.ledgerFile);
    }
    EXPECT_NE(file.find(wanted), std::string::npos) << file;
    // Searched for apart, so whatever stands between the shot cost and this key is left open.
    EXPECT_NE(file.find("\"balanced\":true"), std::string::npos) << file;
    std::remove(config.ledgerFile.c_str());
}

}  // namespace
