/*
 * Plays a fish-shooting table through TableDriver, without a real client, and checks both what the
 * clients are sent and what happens to the players' gold. A test seats players, moves a simulated
 * clock with advance, fires, and passes the bullet id that fire returns to catchFish, which stands
 * for the client's net. The table's answers pile up in recorder.sent, where lastOf finds the
 * newest one and the small readers decode it field by field. Most tests clear recorder.sent just
 * before the step they check, so that an older record cannot be taken for its answer. Expected
 * scores are worked out from the live fish beforehand, because a caught fish can no longer be
 * looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "../TableDriver.h"
#include "server/login/Catalogue.h"
#include "server/room/FishKinds.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishserver::ByteWriter;
using fishtest::TableDriver;

// Holds the parts of a catch record that the tests compare; readCatch fills it.
struct Caught {
    uint16_t seat;
    int64_t score;
    int32_t fish;
    uint32_t prize;
};

// Reads in wire order, so the sequence of calls is the record's layout: seat at byte 0, score at
// 2, fish at 10 and prize at 21.
Caught readCatch(const std::vector<uint8_t>& record) {
    ByteReader r(record);
    Caught c{};
    c.seat = r.u16();
    c.score = r.i64();
    c.fish = r.i32();
    // Without this skip the prize would be read from byte 14 instead of byte 21.
    r.skip(7);
    c.prize = r.u32();
    return c;
}

// Shared by the sweep and bomb results, which both end in a counted list of fish ids. A field that
// the record at hand does not carry keeps its zero.
struct FishList {
    int32_t sweepFish = 0;  // sweep results only
    uint16_t seat = 0;
    int64_t score = 0;
    int32_t multiple = 0;  // bomb results only
    std::vector<int32_t> ids;
};

// The sweep fish comes first here, ahead of the seat. The bomb result has a header of the same 18
// bytes in another order, so reading one with the other's function gives wrong values.
FishList readSweepResult(const std::vector<uint8_t>& record) {
    ByteReader r(record);
    FishList l;
    l.sweepFish = r.i32();
    l.seat = r.u16();
    l.score = r.i64();
    const int32_t count = r.i32();
    for (int32_t i = 0; i < count; ++i) l.ids.push_back(r.i32());
    return l;
}

// Seat, score and multiple come before the count; sweepFish stays 0 because a bomb has no fish of
// its own.
FishList readBombResult(const std::vector<uint8_t>& record) {
    ByteReader r(record);
    FishList l;
    l.seat = r.u16();
    l.score = r.i64();
    l.multiple = r.i32();
    const int32_t count = r.i32();
    for (int32_t i = 0; i < count; ++i) l.ids.push_back(r.i32());
    return l;
}

// Searches from the newest delivery back and returns nullptr when that chair was sent no such
// record. The result points into recorder.sent, so it must be used before the recorder is cleared.
// Records for a chair other than 0 are found only when the chair is named.
const fishtest::TableRecorder::Delivery* lastOf(const fishtest::TableRecorder& recorder, uint16_t sub,
                                                uint16_t chair = 0) {
    for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it) {
        if (it->sub == sub && it->chair == chair) return &*it;
    }
    return nullptr;
}

// Adds up the multiples before the cannon is applied: fish of 2 and 5 give 7, which a cannon of 10
// turns into 70. Each id must belong to a live fish, since the lookup is dereferenced unchecked,
// so call it before the fish are taken.
int64_t multiplesOf(const TableDriver& t, const std::vector<int32_t>& ids) {
    int64_t sum = 0;
    for (int32_t id : ids) sum += t.fish(id)->multiple;
    return sum;
}

// Each family of kinds is caught the way its client shows it: a plain catch with its multiple
// (the prize fish with tickets, the freezing fish stopping the table), a sweep fish through
// the client's report of what it takes.
TEST(GameTableTest, EveryKindIsCaughtTheWayItsClientShowsIt) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.fishKindCycle = true;
    TableDriver t(rules, 1e9);  // every first net catches
    t.sit(0, fishtest::player(10001));
    // One row is an inclusive range of kinds that share an outcome, and together the rows run from
    // 0 to 40 without a gap. The prize is the number of tickets expected in the catch record,
    // which only kind 40 brings.
    const struct Family {
        int32_t first, last;
        bool sweeps;
        uint32_t prize;
    } families[] = {{0, 19, false, 0},  {20, 20, false, 0}, {21, 21, false, 0}, {22, 23, true, 0},
                    {24, 29, false, 0}, {30, 39, true, 0},  {40, 40, false, 10}};
    for (const Family& family : families) {
        for (int32_t kind = family.first; kind <= family.last; ++kind) {
            SCOPED_TRACE(kind);
            // Returns 0 when no such fish turned up, so 0 can never be a fish's id in these tests.
            const int32_t id = t.waitForKind(kind);
            ASSERT_NE(id, 0);
            const int32_t multiple = t.fish(id)->multiple;
            // Taken before the shot, so the later checks have to allow for its cost. With 1000
            // gold and a fish of multiple 5, a cannon of 10 leaves 1000 - 10 + 50 = 1040.
            const int64_t before = t.seat(0).gold;
            t.recorder.sent.clear();
            t.catchFish(0, t.fire(0, 10), id);
            if (!family.sweeps) {
                const auto* caught = lastOf(t.recorder, wire::kSubSCatchFish);
                ASSERT_TRUE(caught);
                const Caught c = readCatch(caught->record);
                EXPECT_EQ(c.seat, 0);
                EXPECT_EQ(c.fish, id);
                EXPECT_EQ(c.score, int64_t{multiple} * 10);
                EXPECT_EQ(c.prize, family.prize);
                EXPECT_EQ(t.seat(0).gold, before - 10 + c.score);
                EXPECT_FALSE(t.fish(id));
                if (kind == fishserver::kFreezeFishKind) {
                    // The freeze has to be waited out here, because no new fish appear while it
                    // lasts and the next kind could not arrive.
                    t.advance(fishserver::kFreezeMs);
                    EXPECT_TRUE(lastOf(t.recorder, wire::kSubSLockTimeout)) << "the freeze ends";
                }
                continue;
            }
            const auto* notice = lastOf(t.recorder, wire::kSubSCatchSweepFish);
            ASSERT_TRUE(notice) << "the client is asked what its sweep takes";
            // Catching a sweep fish pays nothing yet; the payment comes with the result, after the
            // report.
            EXPECT_FALSE(lastOf(t.recorder, wire::kSubSCatchFish));
            // Read before the report, while the targets are still alive and their kinds and
            // multiples can be looked up.
            const std::vector<int32_t> targets = t.table.sweepTargets(id);
            for (int32_t target : targets) {
                const int32_t k = t.fish(target)->kind;
                EXPECT_NE(k, fishserver::kPrizeFishKind);
                // A king takes only the ordinary kind with the same offset: kFirstKingKind + 4 may
                // take fish of kind 4 and no others.
                if (kind >= fishserver::kFirstKingKind) {
                    EXPECT_EQ(k, kind - fishserver::kFirstKingKind);
                }
            }
            // Only this kind must find something to take. The other sweepers may meet a field
            // without suitable fish, and then the score is just their own multiple times the
            // cannon.
            if (kind == fishserver::kSweepAllKind) {
                EXPECT_FALSE(targets.empty());
            }
            // The sweep fish pays as well as its targets. A sweep of 20 that takes fish of 2 and 5
            // scores (20 + 7) * 10 = 270.
            const int64_t score = (multiple + multiplesOf(t, targets)) * 10;
            t.reportSweep(0, id, targets);
            const auto* result = lastOf(t.recorder, wire::kSubSCatchSweepFishResult);
            ASSERT_TRUE(result);
            const FishList l = readSweepResult(result->record);
            EXPECT_EQ(l.sweepFish, id);
            EXPECT_EQ(l.score, score);
            // The comparison includes the order, so the result must list the fish as they were
            // reported.
            EXPECT_EQ(l.ids, targets);
            EXPECT_EQ(t.seat(0).gold, before - 10 + score);
        }
    }
    EXPECT_TRUE(t.seat(0).ledger.balanced());
}

// A client that nets a random fish on its field with every shot, and reports every sweep as
// the server sees the field, gets back the configured ratio of what it spent.
TEST(GameTableTest, TheReturnRatioHoldsOverManyShots) {
    for (const double ratio : {0.97, 0.6}) {
        SCOPED_TRACE(ratio);
        // The fixed seeds here and for the aim below make the run repeatable, so a ratio outside
        // the tolerance is not a matter of luck on one run.
        TableDriver t(fishtest::tenCannons(), ratio, 20261223);
        // 60000 shots at 10 cost 600000 gold, far less than this purse, so the player cannot run
        // dry before the end.
        t.sit(0, fishtest::player(10001, int64_t{1} << 40));
        std::mt19937 aim(5);
        t.advance(5000);
        // The loop ends on the shots the ledger has booked, not on its own counter, because a
        // round with an empty field fires nothing.
        for (int shot = 0; t.seat(0).ledger.shots < 60000; ++shot) {
            // The clock moves on one round in three. The counter also grows on rounds that are
            // skipped, so an empty field still gets time to fill.
            if (shot % 3 == 0) t.advance(100);
            const std::vector<int32_t> field = t.onField();
            if (field.empty()) continue;
            const int32_t target = field[aim() % field.size()];
            t.recorder.sent.clear();
            t.catchFish(0, t.fire(0, 10), target);
            // The report has to follow, or the sweep's winnings would never reach sweepPay and the
            // measured ratio would come out too low.
            if (lastOf(t.recorder, wire::kSubSCatchSweepFish))
                t.reportSweep(0, target, t.table.sweepTargets(target));
        }
        const fishserver::Ledger& l = t.seat(0).ledger;
        // The casts keep the fraction; dividing the integers would give 0 for any ratio below 1. A
        // cost of 600000 with 582000 paid back gives 0.97.
        const double back = static_cast<double>(l.catchPay + l.sweepPay) / static_cast<double>(l.shotCost);
        RecordProperty("ratio_" + std::to_string(static_cast<int>(ratio * 100)), std::to_string(back));
        EXPECT_NEAR(back, ratio, 0.05) << l.catches << " catches, " << l.sweeps << " sweeps";
        EXPECT_TRUE(l.balanced());
    }
}

TEST(GameTableTest, ASweepPaysOnlyForWhatItCouldTakeOnTheField) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.values.fish.weights.fill(0);
    // With the other weights at zero, the table spawns just the kinds this test looks for, so they
    // soon swim together.
    for (int32_t kind : {0, 22, 23, 40}) rules.values.fish.weights[kind] = 10;
    rules.fishDelayStepMs = 3000;
    TableDriver t(rules, 1e9);
    t.sit(0, fishtest::player(10001));
    int32_t sweep = 0;
    std::vector<int32_t> small, other, prize;
    // Waits up to 1200 steps of 100 ms, two simulated minutes, for one moment at which the four
    // kinds are present together. The lists are fetched anew in each round, so no id is left over
    // from a fish that has gone.
    for (int i = 0; i < 1200 && !(sweep && !small.empty() && !other.empty() && !prize.empty()); ++i) {
        t.advance(100);
        const auto sweeps = t.ofKind(fishserver::kSweepAllKind);
        sweep = sweeps.empty() ? 0 : sweeps.front();
        small = t.ofKind(0);
        other = t.ofKind(fishserver::kAreaBombKind);
        prize = t.ofKind(fishserver::kPrizeFishKind);
    }
    ASSERT_TRUE(sweep && !small.empty() && !other.empty() && !prize.empty());
    int32_t waiting = 0;  // a fish that has not entered the field yet
    // Spawns without moving the clock, so the fish found above stay where they are. The margin of
    // 2000 ms makes sure that the chosen fish is still outside when the report is handled.
    for (int i = 0; i < 20 && !waiting; ++i) {
        t.table.spawnFish(t.now);
        for (const auto& [id, f] : t.table.fish().live()) {
            if (f.enterMs > t.now + 2000) waiting = id;
        }
    }
    ASSERT_NE(waiting, 0);
    t.recorder.sent.clear();
    t.catchFish(0, t.fire(0, 10), sweep);
    ASSERT_TRUE(lastOf(t.recorder, wire::kSubSCatchSweepFish));
    for (int i = 0; i < 3; ++i) t.catchFish(0, t.fire(0, 10), sweep);
    EXPECT_EQ(t.recorder.of(wire::kSubSCatchSweepFish).size(), 1u)
        << "a sweep waiting for its report is not caught again";
    const int32_t expected = small.front(), alsoSweep = other.front();
    // Worked out before the report, after which the taken fish can no longer be looked up.
    // Multiples of 20, 2 and 15 would give 37, and a score of 370 at a cannon of 10.
    const int64_t value = t.fish(sweep)->multiple + t.fish(expected)->multiple + t.fish(alsoSweep)->multiple;
    // Read after the four shots, so their cost plays no part in the comparison below.
    const int64_t before = t.seat(0).gold;
    // Eight entries of which two count. The valid ones stand first and last, so the table has to
    // go on past the bad entries in between.
    t.reportSweep(0, sweep, {expected, expected, -5, sweep, prize.front(), waiting, 987654, alsoSweep});
    const auto* result = lastOf(t.recorder, wire::kSubSCatchSweepFishResult);
    ASSERT_TRUE(result);
    const FishList l = readSweepResult(result->record);
    EXPECT_EQ(l.ids, (std::vector<int32_t>{expected, alsoSweep}))
        << "duplicates, unknown ids, the sweep fish itself, the prize fish and a fish not yet on the "
           "field are left out; another sweep fish is taken like any fish";
    EXPECT_EQ(l.score, value * 10);
    EXPECT_EQ(t.seat(0).gold, before + value * 10);
    EXPECT_FALSE(t.fish(expected));
    EXPECT_TRUE(t.fish(waiting));
}

TEST(GameTableTest, ASweepEndsWithThePlayerWhoCaughtIt) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.values.fish.weights.fill(0);
    // The only kind with a weight, so the wait below is for a fish that must come.
    rules.values.fish.weights[fishserver::kSweepAllKind] = 1;
    TableDriver t(rules, 1e9);
    t.sit(0, fishtest::player(10001));
    t.sit(1, fishtest::player(10002));  // keeps the fish at the table while chair 0 changes hands
    const int32_t sweep = t.waitForKind(fishserver::kSweepAllKind);
    ASSERT_NE(sweep, 0);
    t.catchFish(0, t.fire(0, 10), sweep);
    ASSERT_TRUE(lastOf(t.recorder, wire::kSubSCatchSweepFish));
    // The next player takes over the same data under another user id, so the sweep can only be
    // refused because the player has changed, not because of the chair or the gold.
    fishserver::SeatPlayer next = *t.table.leave(0);
    next.userId = 10003;
    t.sit(0, next);
    t.recorder.sent.clear();
    // A settled sweep pays for the sweep fish itself as well as its targets, so a result here
    // would give the new player gold for somebody else's catch.
    t.reportSweep(0, sweep, {});
    EXPECT_TRUE(t.recorder.of(wire::kSubSCatchSweepFishResult).empty());
    EXPECT_TRUE(t.fish(sweep)) << "the fish swims on and can be caught again";
}

// The scene's opening announces many fish at once, most of them still waiting to enter: a bomb
// that lists them all takes only those on the field now (and, for the local bomb, in its box),
// and pays at the multiple the cannon stood at.
TEST(GameTableTest, BombsTakeOnlyFishOnTheFieldAndInTheirBox) {
    for (const bool global : {false, true}) {
        SCOPED_TRACE(global ? "global" : "local");
        fishserver::TableRules rules = fishtest::tenCannons();
        // The expected lists below are worked out from positions at t.now alone, so the table must
        // not allow extra time or extra width around the field.
        rules.field.slackMs = 0;
        rules.field.margin = 0;
        rules.sceneFishDelayMs = 0;
        rules.sceneFishCount = 60;
        TableDriver t(rules);
        t.sit(0, fishtest::player(10001));
        // Far longer than the 3000 ms that follow, which keeps the driver's regular spawning out
        // of the scene's opening.
        t.spawnEveryMs = 1000000;
        t.table.switchScene(t.now);
        t.advance(3000);
        // Sets the multiple at which the bomb will pay. The gold is read later, so the cost of
        // this shot does not enter the comparison.
        t.fire(0, 30);
        std::vector<int32_t> listed, waiting, onField, inBox;
        for (const auto& [id, f] : t.table.fish().live()) {
            listed.push_back(id);
            const auto p = t.table.fish().pointAt(f, t.now);
            // No position means that the fish is not on its path now, either because it has yet to
            // enter or because it has left. Only the first sort goes into waiting, which is
            // checked for survivors afterwards.
            if (!p) {
                if (f.enterMs > t.now) waiting.push_back(id);
                continue;
            }
            // Such a fish stays in listed but not in the expected lists, so the table has to leave
            // it out by its kind.
            if (!fishserver::bombTakes(f.kind)) continue;
            if (fishserver::onAnyField(*p, rules.field)) onField.push_back(id);
            if (fishserver::inLocalBomb(*p, rules.field)) inBox.push_back(id);
        }
        // Guards against an empty proof: without fish still waiting, a bomb that took the whole
        // list would pass too.
        ASSERT_GT(waiting.size(), 20u) << "most of the opening still waits";
        ASSERT_FALSE(onField.empty());
        if (listed.size() > 300) listed.resize(300);
        const std::vector<int32_t>& expected = global ? onField : inBox;
        const int64_t before = t.seat(0).gold;
        const int64_t cost =
            fishserver::findProperty(global ? fishserver::kPropGlobalBomb : fishserver::kPropLocalBomb)
                ->goldPrice;
        // Summed while the fish are alive. Multiples adding up to 40 pay 40 * 30 = 1200.
        const int64_t pay = multiplesOf(t, expected) * 30;
        t.bomb(0, global, listed);
        const auto* result =
            lastOf(t.recorder, global ? wire::kSubSGlobalBombResult : wire::kSubSLocalBombResult);
        ASSERT_TRUE(result);
        const FishList l = readBombResult(result->record);
        EXPECT_EQ(l.ids, expected);
        EXPECT_EQ(l.multiple, 30) << "the multiple of the last shot";
        // The score sent is net of the bomb's price, so it can be below zero when few fish are
        // hit.
        EXPECT_EQ(l.score, pay - cost);
        EXPECT_EQ(t.seat(0).gold, before + pay - cost);
        for (int32_t id : waiting) EXPECT_TRUE(t.fish(id)) << "fish " << id << " has not entered";
        if (!global) {
            EXPECT_LT(inBox.size(), onField.size()) << "the box leaves the field's sides out";
        }
    }
}

TEST(GameTableTest, SkillsAndTheWheelChargeTheirPriceOrFail) {
    TableDriver t(fishtest::tenCannons());
    t.sit(0, fishtest::player(10001));
    const struct {
        uint16_t request, success;
    } skills[] = {{wire::kSubCActivateLockFish, wire::kSubSLockFishSuccess},
                  {wire::kSubCActivateAcc, wire::kSubSAccSuccess},
                  {wire::kSubCActivateAutoFire, wire::kSubSAutoFireSuccess}};
    ByteWriter none;
    // Six zero bytes, used as the body of each request in this test.
    none.u16(0).zeros(4);
    for (const auto& s : skills) {
        const int64_t before = t.seat(0).gold;
        t.message(0, s.request, none.data());
        const auto* ok = lastOf(t.recorder, s.success);
        ASSERT_TRUE(ok) << s.request;
        ASSERT_EQ(ok->record.size(), 10u);
        ByteReader cost(ok->record);
        cost.u16();
        // The cost comes from the reply itself, so this checks that the client is told exactly
        // what was taken from the gold, whatever the price is.
        EXPECT_EQ(t.seat(0).gold, before - cost.i64());
    }
    for (int spin = 0; spin < 10; ++spin) {
        const int64_t before = t.seat(0).gold;
        t.message(0, wire::kSubCActivateTurntable, none.data());
        const auto* wheel = lastOf(t.recorder, wire::kSubSTurntableResult);
        ASSERT_TRUE(wheel);
        // The fields read below fill 16 of the 20 bytes; the last four are not looked at.
        ASSERT_EQ(wheel->record.size(), 20u);
        ByteReader w(wheel->record);
        w.u16();
        const int64_t cost = w.i64();
        const uint16_t sector = w.u16();
        const uint32_t prize = w.u32();
        EXPECT_EQ(cost, fishserver::findProperty(fishserver::kPropRoulette)->goldPrice)
            << "the wheel's own price";
        // The sector shown must agree with the prize: 0, 6 and 8 are winning sectors, 1 and 7 are
        // blanks.
        EXPECT_TRUE(prize > 0 ? (sector == 0 || sector == 6 || sector == 8) : (sector == 1 || sector == 7))
            << sector << " " << prize;
        EXPECT_EQ(t.seat(0).gold, before - cost + prize);
    }
    // Five gold is too little for the skill, so this request must be refused. The answer goes to
    // chair 1, which is why lastOf is given the chair.
    t.sit(1, fishtest::player(10002, 5));
    t.message(1, wire::kSubCActivateLockFish, none.data());
    const auto* failure = lastOf(t.recorder, wire::kSubSActivateFailure, 1);
    ASSERT_TRUE(failure);
    ASSERT_EQ(failure->record.size(), 12u);
    EXPECT_EQ(ByteReader(failure->record).i32(), 3);
    const fishserver::Ledger& l = t.seat(0).ledger;
    // Three skills and ten spins make 13. The refused request belongs to chair 1 and has no place
    // in this ledger.
    EXPECT_EQ(l.skills, 13u);
    EXPECT_TRUE(l.balanced());
}

TEST(GameTableTest, CatchingTheFreezingFishStopsTheFieldUntilTheLockTimeout) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.values.fish.weights.fill(0);
    rules.values.fish.weights[0] = 5;
    rules.values.fish.weights[fishserver::kFreezeFishKind] = 1;
    TableDriver t(rules, 1e9);
    t.sit(0, fishtest::player(10001));
    int32_t freezer = 0, other = 0;
    // Both kinds must be alive at once: one fish to catch and one to watch standing still.
    for (int i = 0; i < 1200 && !(freezer && other); ++i) {
        t.advance(100);
        const auto freezers = t.ofKind(fishserver::kFreezeFishKind), others = t.ofKind(0);
        freezer = freezers.empty() ? 0 : freezers.front();
        other = others.empty() ? 0 : others.front();
    }
    ASSERT_TRUE(freezer && other);
    const auto where = *t.table.fish().pointAt(*t.fish(other), t.now);
    // Position and leaving time are noted before the catch, since the freeze changes the second as
    // soon as it begins.
    const int64_t leaves = t.table.fish().leaveMs(*t.fish(other));
    const int64_t frozenAt = t.now;
    t.catchFish(0, t.fire(0, 10), freezer);
    ASSERT_FALSE(t.fish(freezer));
    EXPECT_EQ(t.table.fish().leaveMs(*t.fish(other)), leaves + fishserver::kFreezeMs)
        << "a fish on the field stands still through the freeze";
    const size_t announced = t.recorder.of(wire::kSubSFishTraceEx).size();
    // Stops 100 ms short of the end, to show that the freeze is still in force until its last
    // moment.
    t.advance(fishserver::kFreezeMs - 100);
    EXPECT_EQ(t.recorder.of(wire::kSubSFishTraceEx).size(), announced) << "no new fish while frozen";
    const auto still = *t.table.fish().pointAt(*t.fish(other), t.now);
    // Compared exactly, with no tolerance, because a frozen fish must not move at all.
    EXPECT_EQ(still.x, where.x);
    EXPECT_EQ(still.y, where.y);
    EXPECT_FALSE(lastOf(t.recorder, wire::kSubSLockTimeout));
    // Covers whatever is left of the freeze counted from the catch, so the clock lands exactly on
    // its end.
    t.advance(frozenAt + fishserver::kFreezeMs - t.now);
    EXPECT_TRUE(lastOf(t.recorder, wire::kSubSLockTimeout));
}

// Bots lock onto a fish swimming on the field and aim where their bullet meets it; the human
// client, named their proxy, reports their catches, which go to the bot's seat.
TEST(GameTableTest, BotsLockOntoFishOnTheFieldAndTheirProxyReportsTheCatches) {
    TableDriver t(fishtest::tenCannons(), 1e9);
    t.sit(2, fishtest::player(10001));
    // The last argument makes the player a bot. The human sits in chair 2, so the proxy expected
    // below is 2 and differs from the default chair of lastOf.
    for (uint16_t chair : {0, 1, 3}) t.sit(chair, fishtest::player(900000 + chair, 1000000000, true));
    t.advance(4000);
    t.recorder.sent.clear();
    int shots[4] = {}, caughtForBots = 0;
    for (int i = 0; i < 20; ++i) {
        // The flag lets the bots act during the step. Each bot is expected to fire once in 50 ms,
        // which gives the 20 shots per seat checked at the end.
        t.advance(50, true);
        for (const auto& d : t.recorder.of(wire::kSubSUserFire)) {
            const fishtest::ShotFields s = fishtest::readShot(d.record);
            ASSERT_NE(s.seat, 2);
            ++shots[s.seat];
            EXPECT_EQ(s.proxy, 2);
            EXPECT_GT(s.bullet, 0);
            const fishserver::LiveFish* target = t.fish(s.lockFish);
            ASSERT_TRUE(target) << "a live fish";
            const auto p = t.table.fish().pointAt(*target, t.now);
            ASSERT_TRUE(p && fishserver::onEveryField(*p, 0)) << "on the field";
            // The aim leads the fish a little along its path: roughly towards it from the cannon.
            const auto cannon = fishserver::cannonPosition(s.seat);
            // Both heights are subtracted from the field height, which turns the y axis over for
            // the fish and the cannon alike before the angle is taken.
            const float towards = fishserver::calcAngle(p->x, fishserver::kFieldHeight - p->y, cannon.x,
                                                        fishserver::kFieldHeight - cannon.y);
            // The remainder brings the difference into the range from -pi to pi. Angles of 0.1 and
            // 6.2 are then about 0.18 apart instead of 6.1.
            const float gap = std::fabs(std::remainder(s.angle - towards, 2 * static_cast<float>(M_PI)));
            EXPECT_LT(gap, 0.6f) << "seat " << s.seat;
        }
        for (const auto& d : t.recorder.of(wire::kSubSUserFire)) {
            const auto shot = fishtest::readShot(d.record);
            // One catch is enough for the whole test. Sweep kinds are passed over because they are
            // answered with a sweep result and not with the catch record read below.
            if (caughtForBots > 0 || !t.fish(shot.lockFish) ||
                fishserver::isSweepKind(t.fish(shot.lockFish)->kind))
                continue;
            // Sent from chair 2 with the bot's bullet: the human reports the catch, but the seat
            // in the record must be the bot's.
            t.catchFish(2, shot.bullet, shot.lockFish);
            const auto* caught = lastOf(t.recorder, wire::kSubSCatchFish, 2);
            ASSERT_TRUE(caught);
            EXPECT_EQ(readCatch(caught->record).seat, shot.seat) << "the bot caught it";
            ++caughtForBots;
            break;
        }
        t.recorder.sent.clear();
    }
    for (uint16_t seat : {0, 1, 3}) EXPECT_EQ(shots[seat], 20) << seat;
    EXPECT_GT(caughtForBots, 0);
}

TEST(GameTableTest, ABotsSweepIsSettledByTheServersViewOfTheField) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.values.fish.weights.fill(0);
    rules.values.fish.weights[0] = 10;
    rules.values.fish.weights[fishserver::kSweepAllKind] = 1;
    TableDriver t(rules, 1e9);
    t.sit(0, fishtest::player(10001));
    t.sit(1, fishtest::player(900001, 1000000000, true));
    const int32_t sweep = t.waitForKind(fishserver::kSweepAllKind);
    ASSERT_NE(sweep, 0);
    const std::vector<int32_t> targets = t.table.sweepTargets(sweep);
    t.recorder.sent.clear();
    int32_t bullet = 0;
    // Runs the table until the only bot has fired, because its bullet id is known only from the
    // shot record.
    for (int i = 0; i < 200 && !bullet; ++i) {
        t.advance(50, true);
        for (const auto& d : t.recorder.of(wire::kSubSUserFire)) bullet = fishtest::readShot(d.record).bullet;
    }
    ASSERT_NE(bullet, 0);
    // Fetched right before the catch, since the fish have moved on while the bot was getting ready
    // to fire.
    const std::vector<int32_t> now = t.table.sweepTargets(sweep);
    t.catchFish(0, bullet, sweep);
    EXPECT_FALSE(lastOf(t.recorder, wire::kSubSCatchSweepFish)) << "nobody is asked for a bot's sweep";
    const auto* result = lastOf(t.recorder, wire::kSubSCatchSweepFishResult);
    ASSERT_TRUE(result);
    const FishList l = readSweepResult(result->record);
    EXPECT_EQ(l.seat, 1);
    // No report was sent, so this list can only come from the server, and it must equal the
    // targets taken a moment earlier.
    EXPECT_EQ(l.ids, now);
    EXPECT_FALSE(t.fish(sweep));
}

// The growing fish grows with hits of the room's strongest cannon, the sender's own or that of a
// bot whose bullets the sender hit-tests as its proxy.
TEST(GameTableTest, TheGrowingFishGrowsWithHitsOfTheStrongestCannon) {
    // The cases pair the sender's own cannon with a bot's. In the last two the sender is too weak,
    // so only the bot's 100 or 90 decides.
    const struct {
        const char* name;
        int32_t ownMultiple, botMultiple;  // 0: no bot
        bool grows;
    } cases[] = {
        {"its own strongest cannon", 100, 0, true},
        {"a weaker cannon", 50, 0, false},
        {"a bot's strongest cannon", 50, 100, true},
        {"a bot's weaker cannon", 50, 90, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fishserver::TableRules rules = fishtest::tenCannons();
        rules.cannons.back().vipLevel = 0;
        rules.values.fish.weights.fill(0);
        rules.values.fish.weights[fishserver::kGrowingFishKind] = 1;
        TableDriver t(rules);
        t.sit(0, fishtest::player(10001));
        const int32_t growing = t.waitForKind(fishserver::kGrowingFishKind);
        ASSERT_NE(growing, 0);
        // The hit message carries nothing but the fish, so the table has to judge the cannon from
        // shots fired before it.
        t.fire(0, c.ownMultiple);
        if (c.botMultiple > 0) {
            t.sit(1, fishtest::player(900001, 1000000000, true));
            fishserver::ByteWriter shot;
            // Written by hand in the order of a fire request, with the multiple first, so that the
            // bot's cannon is exactly the one the case asks for.
            shot.i32(c.botMultiple).i32(0).f32(0).i32(0).zeros(4);
            t.message(1, wire::kSubCUserFire, shot.data());  // as the bot's own shot
        }
        const int32_t before = t.fish(growing)->multiple;
        t.recorder.sent.clear();
        fishserver::ByteWriter hit;
        hit.i32(growing);
        t.message(0, wire::kSubCHitFishBdn, hit.data());
        // A hit that counts adds 2 to the multiple, so 40 becomes 42; any other hit leaves it as
        // it was.
        EXPECT_EQ(t.fish(growing)->multiple, c.grows ? before + 2 : before);
        const auto grown = t.recorder.of(wire::kSubSHitFishBdn);
        ASSERT_EQ(grown.size(), c.grows ? 1u : 0u);
        if (!c.grows) continue;
        ByteReader r(grown[0].record);
        EXPECT_EQ(r.i32(), growing);
        // The seat is that of the sender, even in the case where the bot's cannon made the fish
        // grow.
        EXPECT_EQ(r.u16(), 0);
        EXPECT_EQ(r.i32(), before + 2);
    }
}

TEST(GameTableTest, ABulletEndsWithItsNetOrItsLifetimeAndNoMoreFlyThanTheLimit) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.maxBulletsPerSeat = 3;
    rules.bulletLifetimeMs = 2000;
    TableDriver t(rules);
    t.sit(0, fishtest::player(10001));
    t.advance(3000);
    const int32_t first = t.fire(0, 10);
    t.fire(0, 10);
    t.fire(0, 10);
    EXPECT_EQ(t.table.bulletsInFlight(0), 3u);
    // A refused shot returns 0 in place of a bullet id, which other tests also rely on.
    EXPECT_EQ(t.fire(0, 10), 0) << "too many in flight: refused";
    t.catchFish(0, first, 123456);  // its net opened, over nothing the server knows
    EXPECT_EQ(t.table.bulletsInFlight(0), 2u);
    // Fits under the limit of three only because the first bullet's net has just freed a place.
    const int32_t fourth = t.fire(0, 10);
    EXPECT_GT(fourth, 0);
    // Exactly the configured lifetime, so a bullet has to be gone at 2000 ms and not merely after
    // it.
    t.advance(2000);
    EXPECT_EQ(t.table.bulletsInFlight(0), 0u) << "their lifetime is over";
    // A real fish on the field is used, so the expired bullet is the only reason left for catching
    // nothing.
    const auto fish = t.onField();
    ASSERT_FALSE(fish.empty());
    t.recorder.sent.clear();
    t.catchFish(0, fourth, fish.front());
    EXPECT_TRUE(t.recorder.sent.empty()) << "an expired bullet catches nothing";
    EXPECT_GT(t.fire(0, 10), 0);
    EXPECT_EQ(t.seat(0).ledger.refusedShots, 1u);
}

// Whatever happens at the table, the ledger accounts for every piece of gold: the seat's gold
// is where it started plus what it won, less what it spent, and the scores the client was sent
// add up to the same.
TEST(GameTableTest, TheLedgerAccountsForEveryMoveOfTheGold) {
    fishserver::TableRules rules = fishtest::tenCannons();
    rules.maxBulletsPerSeat = 40;
    // The high ratio of 3.0 makes catches frequent, so many kinds of payment take part in the sum.
    TableDriver t(rules, 3.0, 11);
    t.sit(0, fishtest::player(10001, 5000000));
    t.sit(1, fishtest::player(900001, 1000000000, true));
    std::mt19937 pick(3);
    int64_t shown = t.seat(0).gold;  // what a client makes of the records it was sent
    t.recorder.sent.clear();
    for (int round = 0; round < 600; ++round) {
        t.advance(100, true);
        const auto field = t.onField();
        if (field.empty()) continue;
        const int32_t fish = field[pick() % field.size()];
        // Rounds 7, 57, 107 and so on try a multiple of 15, which feeds the check for refused
        // shots at the end. The other rounds use 10 to 90 in steps of ten.
        const int32_t multiple = round % 50 == 7 ? 15 : 10 * static_cast<int32_t>(1 + pick() % 9);
        const int32_t bullet = t.fire(0, multiple);
        // The client takes off the cost itself when it fires, so it is subtracted here and not
        // read from a record. A refused shot costs nothing.
        if (bullet > 0) shown -= multiple;
        if (bullet > 0) t.catchFish(0, bullet, fish);
        if (const auto* notice = lastOf(t.recorder, wire::kSubSCatchSweepFish)) {
            const int32_t sweep = ByteReader(notice->record).i32();
            t.reportSweep(0, sweep, t.table.sweepTargets(sweep));
        }
        if (round == 100) t.bomb(0, false, field);
        if (round == 200) t.table.creditGold(0, 777);
        if (round == 300) t.message(0, wire::kSubCActivateTurntable, {0, 0, 0, 0, 0, 0});
        for (const auto& d : t.recorder.sent) {
            // Deliveries to other chairs are left out, because this total is what the client in
            // chair 0 sees.
            if (d.chair != 0) continue;
            ByteReader r(d.record);
            // This holds a seat only for records that begin with one. The sweep result begins with
            // the fish id, so it is read again from its start further down and this value is not
            // used for it.
            const uint16_t seat = r.u16();
            if (d.sub == wire::kSubSCatchFish && seat == 0) shown += r.i64();
            if ((d.sub == wire::kSubSLocalBombResult || d.sub == wire::kSubSAddFishScore) && seat == 0)
                shown += r.i64();
            if (d.sub == wire::kSubSTurntableResult && seat == 0) {
                // The wheel's record gives price and prize separately, unlike the bomb's net
                // score, so one is taken off and the other added, with the sector in between
                // passed over.
                shown -= r.i64();
                r.u16();
                shown += r.u32();
            }
            if (d.sub == wire::kSubSCatchSweepFishResult) {
                const FishList l = readSweepResult(d.record);
                if (l.seat == 0) shown += l.score;
            }
            if (d.sub == wire::kSubSScoreNotify && seat == 0) {
                r.skip(4);
                // This record states the whole score, so it replaces the running total instead of
                // adding to it.
                shown = r.i64();
            }
        }
        // Without this the same records would be added again in the next round. A round skipped
        // for an empty field does not get here, so its records are counted with the following one.
        t.recorder.sent.clear();
    }
    const fishserver::Ledger& l = t.seat(0).ledger;
    EXPECT_TRUE(l.balanced()) << l.expectedGold() << " != " << l.gold;
    EXPECT_EQ(l.gold, t.seat(0).gold);
    // Compares three accounts that are kept separately: the total made from the records, the
    // ledger and, through the line above, the seat's gold.
    EXPECT_EQ(shown, l.gold) << "the client's score";
    EXPECT_GT(l.catches, 0u);
    EXPECT_GT(l.refusedShots, 0u);
    EXPECT_EQ(l.bombs, 1u);
    // This is an amount of gold, the 777 credited in round 200, while bombs and skills are counts.
    EXPECT_EQ(l.credits, 777);
    EXPECT_EQ(l.skills, 1u);
}

}  // namespace
