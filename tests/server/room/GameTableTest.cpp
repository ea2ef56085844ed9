#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "server/login/Catalogue.h"
#include "server/room/FishKinds.h"
#include "server/room/GameTable.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishserver::ByteWriter;

struct Delivery {
    uint16_t chair, sub;
    std::vector<uint8_t> record;
};

class Recorder : public fishserver::TableListener {
public:
    std::vector<Delivery> sent;
    int goldWrites = 0;
    void deliver(uint16_t, uint16_t chair, uint16_t sub, const std::vector<uint8_t>& record) override {
        sent.push_back({chair, sub, record});
    }
    void goldChanged(const fishserver::SeatPlayer&) override { ++goldWrites; }
    void prizeChanged(const fishserver::SeatPlayer& player) override { prizeWritten = player.prize; }
    uint32_t prizeWritten = 0;
    const Delivery* last(uint16_t sub) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->sub == sub) return &*it;
        }
        return nullptr;
    }
};

class GameTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paths.load(FISH_TRACE_DATA));
        fishserver::TableRules rules;
        for (int32_t i = 0; i < 10; ++i) rules.cannons.push_back({(i + 1) * 10, i + 1, i * 7 / 10, 0});
        rules.priceFactor = 1;
        table = std::make_unique<fishserver::GameTable>(0, rules, paths, recorder, 99, 10.0);
        fishserver::SeatPlayer human;
        human.userId = 10001;
        human.gold = 10000000;
        table->sit(0, human);
        for (int i = 0; i < 400 && !(kindOf(22) || kindOf(23)); ++i) table->spawnFish(0);
    }

    // Some swimming fish of a kind (0 when none was announced), from the trace records sent.
    int32_t kindOf(int32_t wanted, int32_t except = 0) {
        for (const auto& d : recorder.sent) {
            if (d.sub != wire::kSubSFishTraceEx) continue;
            for (size_t at = 0; at + 36 <= d.record.size(); at += 36) {
                ByteReader r(std::span<const uint8_t>(d.record).subspan(at, 36));
                r.f32();
                const int32_t id = r.i32();
                const int32_t kind = r.i32();
                if (kind == wanted && id != except && table->fish().live().count(id)) return id;
            }
        }
        return 0;
    }
    int32_t fire(int32_t multiple) {
        ByteWriter w;
        w.i32(multiple).i32(0).f32(1.0f).i32(0).zeros(4);
        message(wire::kSubCUserFire, w.take());
        const Delivery* echo = recorder.last(wire::kSubSUserFire);
        if (!echo) return 0;
        ByteReader r(echo->record);
        r.u16();
        return r.i32();
    }
    void catchFish(int32_t bullet, int32_t fish) {
        ByteWriter w;
        w.u16(0).i32(bullet).i32(fish).i32(10).i32(0).i32(0);
        message(wire::kSubCCatchFish, w.take());
    }
    void message(uint16_t sub, const std::vector<uint8_t>& record) {
        ByteReader r(record);
        table->onGameMessage(0, sub, r);
    }
    std::vector<uint8_t> idList(std::initializer_list<int32_t> ids, size_t pad = 0) {
        ByteWriter w;
        w.u16(0).i32(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) w.i32(id);
        w.zeros(pad);
        return w.take();
    }
    int64_t gold() const { return table->seats()[0]->gold; }

    fishserver::TraceLibrary paths;
    Recorder recorder;
    std::unique_ptr<fishserver::GameTable> table;
};

TEST_F(GameTableTest, ARefusedShotCostsNothingAndResendsTheScore) {
    const int64_t before = gold();
    EXPECT_EQ(fire(7), 0) << "not a cannon of this room: the waiting bullet gets id 0, which never catches";
    EXPECT_EQ(gold(), before);
    ASSERT_TRUE(recorder.last(wire::kSubSUserFire));
    EXPECT_EQ(recorder.last(wire::kSubSUserFire)->record.size(), 36u);
    const Delivery* notice = recorder.last(wire::kSubSScoreNotify);
    ASSERT_TRUE(notice);
    ByteReader r(notice->record);
    r.skip(6);
    EXPECT_EQ(r.i64(), before);
}

TEST_F(GameTableTest, ASweepFishIsReportedThenPaysForWhatItSwept) {
    const int32_t sweepId = kindOf(22) ? kindOf(22) : kindOf(23);
    ASSERT_NE(sweepId, 0);
    const int32_t small = kindOf(0) ? kindOf(0) : kindOf(1);
    ASSERT_NE(small, 0);
    for (int i = 0; i < 50 && !recorder.last(wire::kSubSCatchSweepFish); ++i) catchFish(fire(10), sweepId);
    ASSERT_TRUE(recorder.last(wire::kSubSCatchSweepFish));
    const auto notices = [&] {
        return std::count_if(recorder.sent.begin(), recorder.sent.end(),
                             [](const Delivery& d) { return d.sub == wire::kSubSCatchSweepFish; });
    };
    for (int i = 0; i < 20; ++i) catchFish(fire(10), sweepId);
    EXPECT_EQ(notices(), 1) << "a sweep waiting for its report is not caught again";
    const int64_t before = gold();
    const int32_t sweepMultiple = table->fish().live().at(sweepId).multiple;
    const int32_t smallMultiple = table->fish().live().at(small).multiple;
    ByteWriter report;
    report.i32(sweepId).u16(0).i32(4).i32(small).i32(small).i32(-5).i32(sweepId).zeros(296 * 4 + 4);
    message(wire::kSubCCatchSweepFish, report.take());
    const Delivery* result = recorder.last(wire::kSubSCatchSweepFishResult);
    ASSERT_TRUE(result);
    ByteReader r(result->record);
    EXPECT_EQ(r.i32(), sweepId);
    EXPECT_EQ(r.u16(), 0);
    const int64_t score = r.i64();
    EXPECT_EQ(score, int64_t{sweepMultiple + smallMultiple} * 10);
    EXPECT_EQ(r.i32(), 1) << "duplicates, unknown ids and the sweep fish itself are left out";
    EXPECT_EQ(r.i32(), small);
    EXPECT_EQ(gold(), before + score);
    EXPECT_FALSE(table->fish().live().count(small));
}

TEST_F(GameTableTest, BombsAndSkillsChargeTheirPriceOrFail) {
    fire(10);
    const int32_t a = kindOf(0), b = kindOf(1);
    ASSERT_TRUE(a && b);
    const int64_t expected =
        int64_t{table->fish().live().at(a).multiple + table->fish().live().at(b).multiple} * 10 - 20000;
    const int64_t before = gold();
    const int32_t sweeper = kindOf(22) ? kindOf(22) : kindOf(23);  // bombs leave sweep fish alone
    ASSERT_NE(sweeper, 0);
    message(wire::kSubCActivateLocalBomb, idList({a, b, a, 123456, sweeper}));
    const Delivery* bomb = recorder.last(wire::kSubSLocalBombResult);
    ASSERT_TRUE(bomb);
    ASSERT_EQ(bomb->record.size(), 18u + 4u * 2u);
    ByteReader r(bomb->record);
    r.u16();
    EXPECT_EQ(r.i64(), expected);
    EXPECT_EQ(r.i32(), 10);
    EXPECT_EQ(r.i32(), 2);
    EXPECT_EQ(gold(), before + expected);
    EXPECT_TRUE(table->fish().live().count(sweeper));

    const struct {
        uint16_t request, success;
        int32_t failKind;
    } skills[] = {{wire::kSubCActivateLockFish, wire::kSubSLockFishSuccess, 3},
                  {wire::kSubCActivateAcc, wire::kSubSAccSuccess, 5},
                  {wire::kSubCActivateAutoFire, wire::kSubSAutoFireSuccess, 6}};
    ByteWriter none;
    none.u16(0).zeros(4);
    for (const auto& s : skills) {
        const int64_t goldBefore = gold();
        message(s.request, none.data());
        const Delivery* ok = recorder.last(s.success);
        ASSERT_TRUE(ok) << s.request;
        ASSERT_EQ(ok->record.size(), 10u);
        ByteReader cost(ok->record);
        cost.u16();
        EXPECT_EQ(gold(), goldBefore - cost.i64());
    }
    for (int spin = 0; spin < 10; ++spin) {
        const int64_t goldBefore = gold();
        message(wire::kSubCActivateTurntable, none.data());
        const Delivery* wheel = recorder.last(wire::kSubSTurntableResult);
        ASSERT_TRUE(wheel);
        ASSERT_EQ(wheel->record.size(), 20u);
        ByteReader w(wheel->record);
        w.u16();
        const int64_t cost = w.i64();
        const uint16_t sector = w.u16();
        const uint32_t prize = w.u32();
        ASSERT_TRUE(fishserver::findProperty(fishserver::kPropRoulette));
        EXPECT_EQ(cost, fishserver::findProperty(fishserver::kPropRoulette)->goldPrice)
            << "the wheel's own price";
        EXPECT_TRUE(prize > 0 ? (sector == 0 || sector == 6 || sector == 8) : (sector == 1 || sector == 7))
            << sector << " " << prize;
        EXPECT_EQ(gold(), goldBefore - cost + prize);
    }
    fishserver::SeatPlayer poor;
    poor.userId = 10002;
    poor.gold = 5;
    table->sit(1, poor);
    ByteReader r2(none.data());
    table->onGameMessage(1, wire::kSubCActivateLockFish, r2);
    const Delivery* failure = recorder.last(wire::kSubSActivateFailure);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->chair, 1);
    ASSERT_EQ(failure->record.size(), 12u);
    EXPECT_EQ(ByteReader(failure->record).i32(), 3);
}

}  // namespace

namespace {

TEST_F(GameTableTest, CatchingTheFreezingFishEndsWithALockTimeoutAndLongerLives) {
    for (int i = 0; i < 400 && !kindOf(fishserver::kFreezeFishKind); ++i) table->spawnFish(0);
    const int32_t freezer = kindOf(fishserver::kFreezeFishKind);
    ASSERT_NE(freezer, 0);
    const int32_t other = kindOf(0) ? kindOf(0) : kindOf(1);
    ASSERT_NE(other, 0);
    const int64_t otherExpiry = table->fish().live().at(other).expiresMs;
    table->tick(1000, false);
    for (int i = 0; i < 50 && table->fish().live().count(freezer); ++i) catchFish(fire(10), freezer);
    ASSERT_FALSE(table->fish().live().count(freezer));
    EXPECT_EQ(table->fish().live().at(other).expiresMs, otherExpiry + fishserver::kFreezeMs);
    const size_t announced = recorder.sent.size();
    table->spawnFish(1500);
    EXPECT_EQ(recorder.sent.size(), announced) << "no new fish while the table is frozen";
    table->tick(1000 + fishserver::kFreezeMs - 1, false);
    EXPECT_FALSE(recorder.last(wire::kSubSLockTimeout));
    table->tick(1000 + fishserver::kFreezeMs, false);
    EXPECT_TRUE(recorder.last(wire::kSubSLockTimeout));
}

}  // namespace

namespace {

TEST_F(GameTableTest, BotsShootIntoTheTableFromTheirEdge) {
    for (uint16_t chair = 1; chair < 4; ++chair) {
        fishserver::SeatPlayer bot;
        bot.userId = 900000 + chair;
        bot.gold = 1000000;
        bot.bot = true;
        table->sit(chair, bot);
    }
    for (int i = 0; i < 20; ++i) table->tick(0, true);
    int shots[4] = {};
    for (const Delivery& d : recorder.sent) {
        if (d.sub != wire::kSubSUserFire) continue;
        ByteReader r(d.record);
        const uint16_t seat = r.u16();
        r.skip(12);
        r.u16();
        const float angle = r.f32();
        ASSERT_LT(seat, 4);
        ++shots[seat];
        // Clockwise from straight up: the upward part of the direction is cos(angle).
        const bool up = std::cos(angle) > 0.25f, down = std::cos(angle) < -0.25f;
        EXPECT_TRUE(seat < 2 ? down : up) << "seat " << seat << " angle " << angle;
    }
    for (uint16_t seat = 1; seat < 4; ++seat) EXPECT_EQ(shots[seat], 20) << seat;
}

}  // namespace

namespace {

TEST_F(GameTableTest, TheOldestOfAHundredBulletsInFlightStillCatches) {
    const int32_t fish = kindOf(0) ? kindOf(0) : kindOf(1);
    ASSERT_NE(fish, 0);
    const int32_t oldest = fire(10);
    for (int i = 0; i < 100; ++i) fire(10);
    catchFish(oldest, fish);
    const Delivery* caught = recorder.last(wire::kSubSCatchFish);
    ASSERT_TRUE(caught);
    ByteReader r(caught->record);
    r.skip(10);
    EXPECT_EQ(r.i32(), fish);
}

}  // namespace

namespace {

TEST_F(GameTableTest, ASweepEndsWithThePlayerWhoCaughtIt) {
    const int32_t sweepId = kindOf(22) ? kindOf(22) : kindOf(23);
    ASSERT_NE(sweepId, 0);
    for (int i = 0; i < 50 && !recorder.last(wire::kSubSCatchSweepFish); ++i) catchFish(fire(10), sweepId);
    ASSERT_TRUE(recorder.last(wire::kSubSCatchSweepFish));
    fishserver::SeatPlayer keeper;  // keeps the fish at the table while chair 0 changes hands
    keeper.userId = 10002;
    keeper.gold = 1000;
    table->sit(1, keeper);
    fishserver::SeatPlayer next = *table->leave(0);
    next.userId = 10003;
    table->sit(0, next);
    ByteWriter report;
    report.i32(sweepId).u16(0).i32(0).zeros(300 * 4 + 4);
    message(wire::kSubCCatchSweepFish, report.take());
    EXPECT_FALSE(recorder.last(wire::kSubSCatchSweepFishResult));
    EXPECT_TRUE(table->fish().live().count(sweepId)) << "the fish swims on and can be caught again";
}

}  // namespace

namespace {

TEST_F(GameTableTest, APrizeFishPaysTicketsThatAreKept) {
    int64_t now = 0;
    for (int i = 0; i < 3000 && !kindOf(fishserver::kPrizeFishKind); ++i) {
        now += 1000000;  // every earlier fish has swum away
        recorder.sent.clear();
        table->spawnFish(now);
    }
    const int32_t prizeFish = kindOf(fishserver::kPrizeFishKind);
    ASSERT_NE(prizeFish, 0);
    for (int i = 0; i < 200 && table->fish().live().count(prizeFish); ++i) catchFish(fire(10), prizeFish);
    ASSERT_FALSE(table->fish().live().count(prizeFish));
    const Delivery* caught = recorder.last(wire::kSubSCatchFish);
    ASSERT_TRUE(caught);
    ByteReader r(caught->record);
    r.skip(21);
    const uint32_t won = r.u32();
    EXPECT_GT(won, 0u);
    EXPECT_EQ(table->seats()[0]->prize, won);
    EXPECT_EQ(recorder.prizeWritten, won) << "the new ticket count goes to the backpack";
}

}  // namespace
