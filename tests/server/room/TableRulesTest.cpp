#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../TableRecorder.h"
#include "server/room/GameTable.h"
#include "server/room/TraceLibrary.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishserver::ByteWriter;
using fishtest::TableRecorder;

// Ten cannons of multiples 10..100; the last one needs VIP level 1.
fishserver::TableRules baseRules() {
    fishserver::TableRules rules;
    for (int32_t i = 0; i < 10; ++i)
        rules.cannons.push_back({(i + 1) * 10, i + 1, i * 7 / 10, i == 9 ? 1 : 0});
    return rules;
}

fishserver::SeatPlayer human(uint32_t userId, int64_t gold = 1000000, uint8_t memberOrder = 0) {
    fishserver::SeatPlayer p;
    p.userId = userId;
    p.gold = gold;
    p.memberOrder = memberOrder;
    return p;
}

// The generated path library, read once for every table of these tests (never changed).
const fishserver::TraceLibrary& library() {
    static const fishserver::TraceLibrary paths = [] {
        fishserver::TraceLibrary p;
        EXPECT_TRUE(p.load(FISH_TRACE_DATA));
        return p;
    }();
    return paths;
}

// A table with humans on chairs 0 and 1 whose games have started; the recorder starts empty.
struct Table {
    explicit Table(fishserver::TableRules rules, fishserver::SeatPlayer shooter = human(10001),
                   double returnRatio = 1.0) {
        table =
            std::make_unique<fishserver::GameTable>(0, std::move(rules), library(), recorder, 7, returnRatio);
        table->sit(0, std::move(shooter));
        table->sit(1, human(10002));
        table->startGame(0, 0);
        table->startGame(1, 0);
        recorder.sent.clear();
    }
    void fire(int32_t multiple, int32_t bulletKind, int64_t nowMs) {
        ByteWriter w;
        w.i32(multiple).i32(0).f32(2.0f).i32(bulletKind).zeros(4);
        ByteReader r(w.data());
        table->onGameMessage(0, wire::kSubCUserFire, r, nowMs);
    }
    void catchFish(int32_t bullet, int32_t fish) {
        ByteWriter w;
        w.u16(0).i32(bullet).i32(fish).i32(10).i32(0).i32(0);
        ByteReader r(w.data());
        table->onGameMessage(0, wire::kSubCCatchFish, r);
    }
    int64_t gold() const { return table->seats()[0]->gold; }
    // Ids of the fish in the trace records sent since the recorder was last cleared.
    std::vector<int32_t> announcedFish() const {
        std::vector<int32_t> ids;
        for (const auto& d : recorder.of(wire::kSubSFishTraceEx)) {
            if (d.chair != 0) continue;
            for (size_t at = 0; at + 36 <= d.record.size(); at += 36) {
                ByteReader r(std::span<const uint8_t>(d.record).subspan(at, 36));
                r.f32();
                ids.push_back(r.i32());
            }
        }
        return ids;
    }

    TableRecorder recorder;
    std::unique_ptr<fishserver::GameTable> table;
};

struct EchoFields {
    uint16_t seat;
    int32_t bullet, multiple;
    int64_t change;
    int32_t bulletKind;
};

EchoFields readEcho(const std::vector<uint8_t>& record) {
    ByteReader r(record);
    EchoFields e{};
    e.seat = r.u16();
    e.bullet = r.i32();
    e.multiple = r.i32();
    r.i32();
    r.u16();
    r.f32();
    e.change = r.i64();
    e.bulletKind = r.i32();
    return e;
}

TEST(TableRulesTest, ARefusedShotAnswersOnlyTheShooterWithBulletZeroAndTheRealScore) {
    const struct Case {
        const char* name;
        bool refuseAll;
        uint32_t minIntervalMs;
        int64_t gold;
        uint8_t vip;
        int64_t earlierShotMs;  // -1: none
        int32_t multiple, bulletKind;
        uint32_t maxInFlight;
        bool refused;
    } cases[] = {
        {"the refuse switch", true, 0, 1000000, 0, -1, 10, 0, 128, true},
        {"no cannon of that multiple", false, 0, 1000000, 0, -1, 15, 0, 128, true},
        {"the VIP cannon without VIP", false, 0, 1000000, 0, -1, 100, 6, 128, true},
        {"the VIP cannon with VIP", false, 0, 1000000, 1, -1, 100, 6, 128, false},
        {"a bullet kind past the list", false, 0, 1000000, 0, -1, 10, 7, 128, true},
        {"a negative bullet kind", false, 0, 1000000, 0, -1, 10, -1, 128, true},
        {"less gold than the multiple", false, 0, 9, 0, -1, 10, 0, 128, true},
        {"sooner than the shot interval", false, 100, 1000000, 0, 901, 10, 0, 128, true},
        {"just at the shot interval", false, 100, 1000000, 0, 900, 10, 0, 128, false},
        {"too many bullets in flight", false, 0, 1000000, 0, 900, 10, 0, 1, true},
    };
    for (const Case& c : cases) {
        fishserver::TableRules rules = baseRules();
        rules.refuseShots = c.refuseAll;
        rules.minShotIntervalMs = c.minIntervalMs;
        rules.maxBulletsPerSeat = c.maxInFlight;
        Table t(rules, human(10001, c.gold, c.vip));
        if (c.earlierShotMs >= 0) {
            t.fire(10, 0, c.earlierShotMs);
            ASSERT_EQ(t.recorder.of(wire::kSubSUserFire).size(), 2u) << c.name << ": the earlier shot flies";
            t.recorder.sent.clear();
        }
        const int64_t before = t.gold();
        t.fire(c.multiple, c.bulletKind, 1000);
        const auto echoes = t.recorder.of(wire::kSubSUserFire);
        if (!c.refused) {
            ASSERT_EQ(echoes.size(), 2u) << c.name << ": both seats see the shot";
            EXPECT_GT(readEcho(echoes[0].record).bullet, 0) << c.name;
            EXPECT_EQ(t.gold(), before - c.multiple) << c.name;
            continue;
        }
        ASSERT_EQ(t.recorder.sent.size(), 2u) << c.name << ": the echo and the score, nothing else";
        const auto& echo = t.recorder.sent[0];
        EXPECT_EQ(echo.sub, wire::kSubSUserFire) << c.name;
        EXPECT_EQ(echo.chair, 0) << c.name;
        ASSERT_EQ(echo.record.size(), 36u) << c.name;
        const EchoFields e = readEcho(echo.record);
        EXPECT_EQ(e.seat, 0) << c.name;
        EXPECT_EQ(e.bullet, 0) << c.name << ": an id that never catches";
        EXPECT_EQ(e.multiple, c.multiple) << c.name;
        EXPECT_EQ(e.change, 0) << c.name;
        const auto& score = t.recorder.sent[1];
        EXPECT_EQ(score.sub, wire::kSubSScoreNotify) << c.name;
        EXPECT_EQ(score.chair, 0) << c.name;
        ASSERT_EQ(score.record.size(), 18u) << c.name;
        ByteReader r(score.record);
        EXPECT_EQ(r.u16(), 0) << c.name;
        r.skip(4);
        EXPECT_EQ(r.i64(), before) << c.name << ": the score the client took the cost off";
        EXPECT_EQ(t.gold(), before) << c.name;
    }
}

TEST(TableRulesTest, TheSceneChangesOnItsClockAndTheNewScenesShoalsFollowTheDelay) {
    fishserver::TableRules rules = baseRules();
    rules.sceneIntervalMs = 1000;
    rules.sceneFishDelayMs = 500;
    rules.sceneFishCount = 14;
    Table t(rules, human(10001), 100.0);
    t.table->spawnFish(100);
    const std::vector<int32_t> oldFish = t.announcedFish();
    ASSERT_FALSE(oldFish.empty());
    t.fire(10, 0, 200);
    const int32_t oldBullet = readEcho(t.recorder.of(wire::kSubSUserFire).back().record).bullet;
    t.table->tick(999, false);
    EXPECT_TRUE(t.recorder.of(wire::kSubSSwitchScene).empty());

    t.recorder.sent.clear();
    t.table->tick(1000, false);
    const auto switches = t.recorder.of(wire::kSubSSwitchScene);
    ASSERT_EQ(switches.size(), 2u) << "both seats";
    ASSERT_EQ(switches[0].record.size(), 4u);
    EXPECT_EQ(ByteReader(switches[0].record).i32(), 1) << "the clients' first change shows background 1";
    EXPECT_EQ(t.table->fish().size(), 0u);
    t.catchFish(oldBullet, oldFish.front());
    EXPECT_TRUE(t.recorder.of(wire::kSubSCatchFish).empty()) << "nothing of the old scene is caught";

    t.table->spawnFish(1200);
    t.table->tick(1499, false);
    EXPECT_TRUE(t.announcedFish().empty()) << "no fish while the new scene slides in";
    t.table->tick(1500, false);
    const auto shoals = t.recorder.of(wire::kSubSFishTraceEx);
    ASSERT_EQ(shoals.size(), 2u);
    ASSERT_EQ(shoals[0].record.size(), 14u * 36u);
    EXPECT_EQ(t.table->fish().size(), 14u);

    t.recorder.sent.clear();
    t.table->spawnFish(1600);
    EXPECT_FALSE(t.announcedFish().empty()) << "the schedule goes on";
    t.table->tick(1999, false);
    EXPECT_TRUE(t.recorder.of(wire::kSubSSwitchScene).empty());
    t.table->tick(2000, false);
    ASSERT_EQ(t.recorder.of(wire::kSubSSwitchScene).size(), 2u);
    EXPECT_EQ(ByteReader(t.recorder.of(wire::kSubSSwitchScene)[0].record).i32(), 2);
}

TEST(TableRulesTest, VipSeatsAreAnnouncedAsGamesStart) {
    for (bool notice : {true, false}) {
        fishserver::TableRules rules = baseRules();
        rules.vipNotice = notice;
        TableRecorder recorder;
        fishserver::GameTable table(0, rules, library(), recorder, 7, 1.0);
        fishserver::SeatPlayer vip = human(10001, 1000, 2);
        vip.memberExpiry.year = 2031;
        vip.memberExpiry.month = 4;
        vip.memberExpiry.day = 9;
        table.sit(0, vip);
        table.sit(1, human(10002));
        table.startGame(1, 0);
        const auto early = recorder.of(wire::kSubSVipNotify);
        table.startGame(0, 0);
        const auto all = recorder.of(wire::kSubSVipNotify);
        if (!notice) {
            EXPECT_TRUE(all.empty());
            continue;
        }
        ASSERT_EQ(early.size(), 1u) << "the later player hears of the VIP seat";
        EXPECT_EQ(early[0].chair, 1);
        ASSERT_EQ(all.size(), 3u) << "the VIP's own start tells both seats";
        std::set<uint16_t> chairs{all[1].chair, all[2].chair};
        EXPECT_EQ(chairs, (std::set<uint16_t>{0, 1}));
        for (const auto& d : all) {
            ASSERT_EQ(d.record.size(), 19u);
            ByteReader r(d.record);
            EXPECT_EQ(r.u16(), 0);
            EXPECT_EQ(r.u8(), 2);
            EXPECT_EQ(r.u16(), 2031);
            EXPECT_EQ(r.u16(), 4);
            r.u16();
            EXPECT_EQ(r.u16(), 9);
        }
    }
}

TEST(TableRulesTest, GoldFromOutsideTheGameIsAddedOnEverySeat) {
    Table t(baseRules());
    const int64_t before = t.gold();
    t.table->creditGold(0, 5000);
    EXPECT_EQ(t.gold(), before + 5000);
    const auto added = t.recorder.of(wire::kSubSAddFishScore);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NE(added[0].chair, added[1].chair);
    ASSERT_EQ(added[0].record.size(), 10u);
    ByteReader r(added[0].record);
    EXPECT_EQ(r.u16(), 0);
    EXPECT_EQ(r.i64(), 5000);
}

TEST(TableRulesTest, LostAndWonNoticesCountTheSeatsSpendingAndWinnings) {
    fishserver::TableRules rules = baseRules();
    rules.lostWinIntervalMs = 1000;
    rules.values.fish.multiples.fill(7);
    rules.values.fish.weights.fill(0);
    rules.values.fish.weights[3] = 1;  // no sweep fish: the catch is answered at once
    Table t(rules, human(10001), 100.0);
    t.table->spawnFish(0);
    const std::vector<int32_t> fish = t.announcedFish();
    ASSERT_FALSE(fish.empty());
    t.table->tick(0, false);
    for (int i = 0; i < 3; ++i) t.fire(20, 1, 10);
    const int32_t bullet = readEcho(t.recorder.of(wire::kSubSUserFire).back().record).bullet;
    t.catchFish(bullet, fish.front());
    const auto caught = t.recorder.of(wire::kSubSCatchFish);
    ASSERT_FALSE(caught.empty());
    ByteReader score(caught[0].record);
    score.u16();
    EXPECT_EQ(score.i64(), 7 * 20) << "the configured multiple pays";
    t.table->tick(999, false);
    EXPECT_TRUE(t.recorder.of(wire::kSubSLostWinInfo).empty());
    t.table->tick(1000, false);
    const auto notices = t.recorder.of(wire::kSubSLostWinInfo);
    ASSERT_EQ(notices.size(), 2u) << "one per seat, each its own";
    ASSERT_EQ(notices[0].record.size(), 18u);
    ByteReader r(notices[0].record);
    EXPECT_EQ(r.u16(), notices[0].chair);
    ASSERT_EQ(notices[0].chair, 0);
    EXPECT_EQ(r.i64(), 60);
    EXPECT_EQ(r.i64(), 140);
}

TEST(TableRulesTest, AMatchTableStartsEachGameWithTheRoundStart) {
    for (bool match : {true, false}) {
        fishserver::TableRules rules = baseRules();
        rules.match = match;
        TableRecorder recorder;
        fishserver::GameTable table(0, rules, library(), recorder, 7, 1.0);
        table.sit(2, human(10003));
        table.startGame(2, 0);
        const auto rounds = recorder.of(wire::kSubSRoundStart);
        ASSERT_EQ(rounds.size(), match ? 1u : 0u);
        if (!match) continue;
        EXPECT_EQ(rounds[0].chair, 2);
        ASSERT_EQ(rounds[0].record.size(), 8u);
        ByteReader r(rounds[0].record);
        r.skip(4);
        EXPECT_EQ(r.i32(), 1);
    }
}

}  // namespace
