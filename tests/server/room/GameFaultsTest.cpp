/*
 * Checks the faults a table can be told to commit, such as lost echoes, impossible kinds and late
 * results, and that its own books stay right meanwhile. A test sets knobs in the table rules,
 * builds a TableDriver on them, seats players and lets them fire or fish spawn. What each chair
 * was sent is then read from the driver's recorder and compared with the table's state, so the
 * wire and the ledger are judged separately. Time moves only when a test advances it, which
 * decides when held-back records go out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../TableDriver.h"
#include "server/room/GameFaults.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishtest::TableDriver;

// What one chair heard of the shots: bullet ids and kinds, in order.
std::vector<fishtest::ShotFields> shotsHeard(const TableDriver& t, uint16_t chair) {
    std::vector<fishtest::ShotFields> out;
    for (const auto& d : t.recorder.of(wire::kSubSUserFire)) {
        // The recorder notes a shot once for each chair it was sent to, so the filter is on the
        // receiver, not on the shooter.
        if (d.chair == chair) out.push_back(fishtest::readShot(d.record));
    }
    return out;
}

TEST(GameFaultsTest, EchoFaultsDropRepeatOrHoldBackTheShootersEchoOnly) {
    const struct {
        const char* knob;
        std::vector<int32_t> heard;
    } cases[] = {
        {"", {1, 2, 3, 4}},
        {"dropEchoEvery=2", {1, 3}},
        {"duplicateEchoEvery=2", {1, 2, 2, 3, 4, 4}},
        {"reorderEchoEvery=2", {1, 3, 2, 4}},  // the last one held goes out by itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knob);
        fishserver::TableRules rules = fishtest::tenCannons();
        std::string error;
        // The first case has no knob and shows the undisturbed order.
        if (*c.knob) {
            ASSERT_TRUE(fishserver::setGameFault(rules.faults, c.knob, error)) << error;
        }
        TableDriver t(rules);
        t.sit(0, fishtest::player(10001));
        t.sit(1, fishtest::player(10002));
        for (int i = 0; i < 4; ++i) t.fire(0, 10);
        // Held echoes need time to pass: with reorderEchoEvery=2, shot 2 goes out behind shot 3,
        // but shot 4 has no successor and appears only through this step.
        t.advance(1100);
        std::vector<int32_t> shooter, watcher;
        for (const auto& s : shotsHeard(t, 0)) shooter.push_back(s.bullet);
        for (const auto& s : shotsHeard(t, 1)) watcher.push_back(s.bullet);
        EXPECT_EQ(shooter, c.heard);
        EXPECT_EQ(watcher, (std::vector<int32_t>{1, 2, 3, 4})) << "the other seats see every shot once";
        EXPECT_EQ(t.seat(0).ledger.shots, 4u) << "every shot is charged";
    }
}

// The fault touches each shot here, since its interval is 1, and its wrong kinds come in a cycle
// of three, so the fourth shot shows 7 again. The shooter still hears the kind he fired.
TEST(GameFaultsTest, ABadBulletKindReachesTheOtherSeatsNotTheShooter) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.faults.badBulletKindEvery = 1;
    TableDriver t(rules);
    t.sit(0, fishtest::player(10001));
    t.sit(1, fishtest::player(10002));
    for (int i = 0; i < 4; ++i) t.fire(0, 20, 1);
    std::vector<int32_t> shooter, watcher;
    for (const auto& s : shotsHeard(t, 0)) shooter.push_back(s.bulletKind);
    for (const auto& s : shotsHeard(t, 1)) watcher.push_back(s.bulletKind);
    EXPECT_EQ(shooter, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(watcher, (std::vector<int32_t>{7, 99, -1, 7})) << "past the wire's list, far past, negative";
}

TEST(GameFaultsTest, TheConfigurationCarriesTheBadSpeedOfOneBulletKind) {
    const struct {
        int32_t kind, speed;
        std::vector<int32_t> speeds;
    } cases[] = {
        {-1, 0, {12, 13, 14, 15, 16, 17, 18}},
        {1, 0, {12, 0, 14, 15, 16, 17, 18}},
        {6, -30, {12, 13, 14, 15, 16, 17, -30}},
        {9, 0, {12, 13, 14, 15, 16, 17, 18}},  // no such kind: nothing changes
    };
    for (const auto& c : cases) {
        fishserver::TableRules rules = fishtest::tenCannons();
        rules.faults.badSpeedBulletKind = c.kind;
        rules.faults.badBulletSpeed = c.speed;
        TableDriver t(rules);
        const std::vector<uint8_t> config = t.table.configRecord(false);
        ByteReader r(config);
        // The speeds start after four i32 fields, five tables of 41 i32 values and the count of
        // bullet kinds: 16 + 820 + 4 = 840 bytes.
        r.skip(840);
        std::vector<int32_t> speeds;
        for (int i = 0; i < 7; ++i) speeds.push_back(r.i32());
        EXPECT_EQ(speeds, c.speeds) << c.kind;
    }
}

// A library with an empty record (number 5000) besides the generated paths.
const fishserver::TraceLibrary& libraryWithAnEmptyPath() {
    // Built once, at the first call; the reference stays valid for the tests that run later in the
    // process.
    static const fishserver::TraceLibrary paths = [] {
        std::ifstream in(FISH_TRACE_DATA, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fishserver::ByteWriter empty;
        // Number 5000 with a point count of 0, so no points follow. Records stand one behind the
        // other, which is why this one can simply be appended to the file's bytes.
        empty.i32(5000).i32(0);
        bytes.insert(bytes.end(), empty.data().begin(), empty.data().end());
        fishserver::TraceLibrary p;
        EXPECT_TRUE(p.loadBytes(bytes));
        return p;
    }();
    return paths;
}

// Two faults run at once on one count of announced fish: each third has a bad kind, each second a
// bad path. The 6th is due for both and is checked for its kind alone. A fish the client cannot
// show must be announced but not be live on the table, or the server would reckon with a fish
// nobody sees.
TEST(GameFaultsTest, BadKindsAndPathsAreAnnouncedButOnlyWhatAClientCanShowSwims) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.faults.badFishKindEvery = 3;
    rules.faults.badPathEvery = 2;
    const fishserver::TraceLibrary& paths = libraryWithAnEmptyPath();
    ASSERT_EQ(paths.emptyPaths(), (std::vector<int32_t>{5000}));
    // Besides the empty record, a number the library does not hold at all; its length reads as 0
    // as well.
    const int32_t missing = paths.missingPath();
    ASSERT_EQ(paths.length(missing), 0);
    TableDriver t(rules, 1.0, 7, paths);
    t.sit(0, fishtest::player(10001));
    for (int i = 0; i < 20; ++i) t.table.spawnFish(0);
    int announced = 0, badKinds = 0, badPaths[4] = {};
    for (const auto& d : t.recorder.of(wire::kSubSFishTraceEx)) {
        for (size_t at = 0; at + 36 <= d.record.size(); at += 36) {
            ByteReader r(std::span<const uint8_t>(d.record).subspan(at, 36));
            r.f32();
            const int32_t id = r.i32(), kind = r.i32();
            // Offsets are passed over; wanted are the id, the kind and the two path numbers.
            r.skip(8);
            const int32_t first = r.i32(), second = r.i32();
            ++announced;
            const fishserver::LiveFish* live = t.fish(id);
            SCOPED_TRACE(announced);
            if (announced % 3 == 0) {
                EXPECT_TRUE(kind == 41 || kind == -1 || kind == 1000) << kind;
                EXPECT_FALSE(live) << "no client shows it";
                ++badKinds;
                continue;
            }
            EXPECT_TRUE(kind >= 0 && kind <= 40);
            if (announced % 2 != 0) {
                EXPECT_TRUE(live);
                continue;
            }
            // Bad paths take four turns: first path missing, first path empty, second missing,
            // second empty. The 2nd fish gets turn 0, the 8th gets (8 / 2 - 1) % 4 = 3. Fish with
            // a bad kind use up their turn, as the 6th does with turn 2.
            const int variant = (announced / 2 - 1) % 4;
            ++badPaths[variant];
            switch (variant) {
                case 0:
                case 1:
                    EXPECT_EQ(first, variant == 0 ? missing : 5000);
                    EXPECT_FALSE(live) << "a client drops a fish whose first path it cannot follow";
                    break;
                default:
                    EXPECT_EQ(second, variant == 2 ? missing : 5000);
                    ASSERT_TRUE(live) << "it follows its first path alone";
                    EXPECT_EQ(live->secondPath, -1);
                    EXPECT_TRUE(t.table.fish().pointAt(*live, live->enterMs + 1000).has_value());
            }
        }
    }
    // Without these counts the test would pass even if no fish of some sort had been announced.
    EXPECT_GT(badKinds, 3);
    for (int v = 0; v < 4; ++v) EXPECT_GT(badPaths[v], 0) << v;
}

TEST(GameFaultsTest, ALateSweepResultComesOnceTheSweepFishHasLeftTheField) {
    fishserver::TableRules rules = fishtest::tenCannons();
    // Only kind 0 and the sweep fish can appear, five to one, so the sweep fish comes soon and
    // finds targets.
    rules.values.fish.weights.fill(0);
    rules.values.fish.weights[0] = 5;
    rules.values.fish.weights[fishserver::kSweepAllKind] = 1;
    rules.faults.lateSweepResult = true;
    TableDriver t(rules, 1e9);
    t.sit(0, fishtest::player(10001));
    t.sit(1, fishtest::player(10002));
    const int32_t sweep = t.waitForKind(fishserver::kSweepAllKind);
    ASSERT_NE(sweep, 0);
    t.catchFish(0, t.fire(0, 10), sweep);
    ASSERT_FALSE(t.recorder.of(wire::kSubSCatchSweepFish).empty());
    // Read while the sweep fish is still live, since the pointer from t.fish is followed here.
    const int64_t leaves = t.table.fish().leaveMs(*t.fish(sweep));
    const std::vector<int32_t> targets = t.table.sweepTargets(sweep);
    const int64_t before = t.seat(0).gold;
    // Drops what the catch itself sent, so that the checks below see only what the sweep report
    // leads to.
    t.recorder.sent.clear();
    t.reportSweep(0, sweep, targets);
    EXPECT_TRUE(t.recorder.of(wire::kSubSCatchSweepFishResult).empty());
    EXPECT_GT(t.seat(0).gold, before) << "the ledger has it at once";
    // Brings the clock to the very moment of leaving; the result must wait until after it.
    t.advance(leaves - t.now);
    EXPECT_TRUE(t.recorder.of(wire::kSubSCatchSweepFishResult).empty()) << "the fish is still there";
    t.advance(600);
    const auto results = t.recorder.of(wire::kSubSCatchSweepFishResult);
    ASSERT_EQ(results.size(), 2u) << "both seats";
    ByteReader r(results[0].record);
    EXPECT_EQ(r.i32(), sweep);
    r.u16();
    // The late record states the same amount that was booked when the sweep was reported.
    EXPECT_EQ(r.i64(), t.seat(0).gold - before);
}

// A knob is name=value, and the value is checked against the knob: badBulletSpeed may be negative,
// dropEchoEvery may not, and a switch takes true or false but not 2. A refusal must also fill in
// the error text.
TEST(GameFaultsTest, KnobsAreSetByNameAndValue) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"dropEchoEvery=3", true},      {"lateSweepResult=true", true}, {"refuseShots=false", true},
        {"badBulletSpeed=-4", true},    {"lateSweepResult=2", false},   {"dropEchoEvery=-1", false},
        {"noSuchKnob=1", false},        {"dropEchoEvery", false},       {"dropEchoEvery=x", false},
        {"badSpeedBulletKind=", false},
    };
    for (const auto& c : cases) {
        fishserver::GameFaults faults;
        std::string error;
        EXPECT_EQ(fishserver::setGameFault(faults, c.text, error), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
    // One object takes several settings in turn, and the second must leave the first in place.
    fishserver::GameFaults faults;
    std::string error;
    ASSERT_TRUE(fishserver::setGameFault(faults, "badBulletSpeed=-4", error));
    ASSERT_TRUE(fishserver::setGameFault(faults, "lateSweepResult=true", error));
    EXPECT_EQ(faults.badBulletSpeed, -4);
    EXPECT_TRUE(faults.lateSweepResult);
}

}  // namespace
