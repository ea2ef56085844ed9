// The game messages from recorded byte records: a table of (record bytes,
// expected state), with short, long and out-of-range records beside each good one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/GameRecords.h"
#include "support/FrameLoop.h"

namespace {

using roomtest::Cannon;
using roomtest::ConfigBytes;
using roomtest::GameBytes;
using roomtest::Shot;
using roomtest::Trace;

// A second user beside the own one, because several messages treat the own seat differently from
// the others.
constexpr uint32_t kOther = 20;
constexpr uint16_t kOtherSeat = 1;

// Writes the 36-byte fish records one after another, then extra zero bytes that can stand for the
// start of an incomplete record.
GameBytes traces(const std::vector<Trace>& list, size_t extra = 0) {
    GameBytes b;
    for (const Trace& t : list) roomtest::fishTrace(b, t);
    return b.zeros(extra);
}

// count is the number the record claims and ids the number it carries, so the two can be made to
// disagree. The head takes 18 bytes and each id 4; the ids run upwards from 100.
GameBytes bomb(uint16_t seat, int64_t score, int32_t multiple, int32_t count, int32_t ids) {
    GameBytes b;
    b.u16(seat).i64(score).i32(multiple).i32(count);
    for (int32_t i = 0; i < ids; ++i) b.i32(100 + i);
    return b;
}

// Claimed and carried numbers are separate here too. The head is again 18 bytes, but the sweep id
// comes before the seat.
GameBytes sweepResult(uint16_t seat, int32_t sweepId, int64_t score, int32_t count, int32_t ids) {
    GameBytes b;
    b.i32(sweepId).u16(seat).i64(score).i32(count);
    for (int32_t i = 0; i < ids; ++i) b.i32(100 + i);
    return b;
}

// One row of a table. handled is what feeding the message must return, which is not the same as
// having an effect: many malformed records are accepted and ignored, so expect has to look at the
// room itself.
struct Case {
    std::string name;
    uint16_t sub;
    std::vector<uint8_t> bytes;
    bool handled;
    std::function<void(CGameManager&)> expect;
};

// The score as the cannon manager keeps it for the seat, which is where the messages leave their
// mark.
int64_t scoreOf(CGameManager& room, uint16_t seat) {
    return room.getCannonManager()->GetFishScore(seat);
}

class GameMessagesTest : public roomtest::RoomTest {
protected:
    // Gives a room to tests that do not use a table; runCases() replaces it with a fresh one for
    // each row.
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
    }

    // Each case on a fresh room with the default configuration, both users seated.
    void runCases(const std::vector<Case>& cases, bool configured = true) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Clears what the previous row left behind before the new room is made. Without it,
            // scores and property counts would carry over and the fixed numbers expected in the
            // tables would depend on the order of the rows.
            resetCase();
            makeRoom();
            room->OnUserEnter(addUser(kSelf, kOwnSeat, 1000));
            room->OnUserEnter(addUser(kOther, kOtherSeat, 500));
            // Left out for the configuration messages themselves, since their rows need a room
            // that has not received one yet.
            if (configured) configure();
            EXPECT_EQ(feed(c.sub, c.bytes), c.handled);
            // An ASSERT that fails inside expect ends just that function, so the remaining rows
            // still run. SCOPED_TRACE names the row in the failure message.
            c.expect(*room);
        }
    }
};

// The record has a head of 900 bytes and then 16 per cannon. At 899 bytes nothing is taken over.
// Cut to 900 + 2 * 16 + 15 = 947 bytes, it holds two whole cannons and a third that lacks one
// byte, and the third is left out.
TEST_F(GameMessagesTest, TheConfigurationFromItsBytes) {
    ConfigBytes many;
    // The claimed count is far beyond the data, so the reader has to stop at the bytes that are
    // there.
    many.cannonCount = 1000000;  // two entries follow
    many.cannons = {{10, 1, 0, 0}, {20, 2, 1, 0}};
    ConfigBytes none;
    // Without a usable cannon the whole configuration is dropped, not just its cannon list; the
    // same goes for the negative count below.
    none.cannonCount = 0;
    ConfigBytes negative;
    negative.cannonCount = -5;
    ConfigBytes kinds;
    // Above the 7 kinds that the record has room for, so the number is limited to 7. A negative
    // number becomes 0, and unlike a negative cannon count it does not cause the record to be
    // dropped.
    kinds.bulletKinds = 99;
    ConfigBytes noKinds;
    noKinds.bulletKinds = -3;
    ConfigBytes big;
    // 100 complete entries are really sent here, so it is the room's own limit that shortens the
    // list and not the end of the data.
    big.cannons.assign(100, Cannon{50, 1, 0, 0});
    const std::vector<Case> cases = {
        {"whole", game::kSubGameConfig, roomtest::gameConfig({}).bytes, true,
         [](CGameManager& room) {
             ASSERT_TRUE(room.isConfigReceived());
             const CGameManager::Config& config = room.getConfig();
             EXPECT_EQ(config.minMultiple, 10);
             EXPECT_EQ(config.maxMultiple, 1000);
             EXPECT_EQ(config.bombWidth, 400.0f);
             // The last kind, 40, gets 2 + 40 = 42. Index 40 also shows that the whole array of 41
             // was read and that the arrays after it start in the right place.
             EXPECT_EQ(config.fishMultiple[40], 42);
             EXPECT_EQ(config.fishSecond[7], 7.0f);
             EXPECT_EQ(config.fishWidth[3], 60.0f);
             EXPECT_EQ(config.fishFifth[0], 5.0f);
             // The record always carries 7 speeds and 7 net sizes, but as it names 3 bullet kinds,
             // just the first 3 of each are kept.
             EXPECT_EQ(config.bulletSpeed, (std::vector<float>{20, 21, 22}));
             EXPECT_EQ(config.netSize, (std::vector<float>{100, 101, 102}));
             EXPECT_EQ(room.getCannonManager()->GetCannonCfgs().size(), 3u);
             // The own multiple and bullet kind come from the first cannon, and all four seats
             // start with its multiple of 10.
             EXPECT_EQ(room.getOwnMultiple(), 10);
             EXPECT_EQ(room.getOwnBulletKind(), 0);
             for (uint16_t seat = 0; seat < 4; ++seat)
                 EXPECT_EQ(room.getCannonManager()->GetCannonMultiple(seat), 10);
         }},
        {"one byte short of the head", game::kSubGameConfig,
         GameBytes(roomtest::gameConfig({})).cut(899).bytes, true,
         [](CGameManager& room) { EXPECT_FALSE(room.isConfigReceived()); }},
        {"a count beyond the entries sent: only those read", game::kSubGameConfig,
         roomtest::gameConfig(many).bytes, true,
         [](CGameManager& room) {
             ASSERT_TRUE(room.isConfigReceived());
             EXPECT_EQ(room.getCannonManager()->GetCannonCfgs().size(), 2u);
             // None of these two entries has a VIP level; index 1 is the last entry that could be
             // read.
             EXPECT_EQ(room.getCannonManager()->GetVipCannonIndex(), 1);
         }},
        {"a cut last entry is not read", game::kSubGameConfig,
         GameBytes(roomtest::gameConfig({})).cut(900 + 16 * 2 + 15).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getCannonManager()->GetCannonCfgs().size(), 2u); }},
        {"no cannon: dropped", game::kSubGameConfig, roomtest::gameConfig(none).bytes, true,
         [](CGameManager& room) { EXPECT_FALSE(room.isConfigReceived()); }},
        {"a negative count: dropped", game::kSubGameConfig, roomtest::gameConfig(negative).bytes, true,
         [](CGameManager& room) { EXPECT_FALSE(room.isConfigReceived()); }},
        {"more entries than the room keeps", game::kSubGameConfig, roomtest::gameConfig(big).bytes, true,
         [](CGameManager& room) {
             EXPECT_EQ(room.getCannonManager()->GetCannonCfgs().size(),
                       static_cast<size_t>(game::kMaxCannonCfg));
         }},
        {"at most 7 bullet kinds", game::kSubGameConfig, roomtest::gameConfig(kinds).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getConfig().bulletSpeed.size(), 7u); }},
        {"a negative number of bullet kinds is none", game::kSubGameConfig,
         roomtest::gameConfig(noKinds).bytes, true,
         [](CGameManager& room) { EXPECT_TRUE(room.getConfig().bulletSpeed.empty()); }},
    };
    // Starts without the default configuration. Otherwise a dropped record would leave the earlier
    // one in place, and isConfigReceived() could not show that it was dropped.
    runCases(cases, false);
}

// The own seat starts with 1000 and the other with 500. Catch and add-score messages change a
// score by an amount, 500 + 300 = 800, while the score notice and the game info replace it.
// Records shorter than their layout leave the scores alone, and a longer catch record is read as
// usual with the surplus ignored.
TEST_F(GameMessagesTest, ScoresCatchesAndSeatsFromTheirBytes) {
    const std::vector<Case> cases = {
        {"catch", game::kSubCatchFish, roomtest::catchFish(kOtherSeat, 300, 77).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 800); }},
        {"catch, one byte short", game::kSubCatchFish, roomtest::catchFish(kOtherSeat, 300, 77).cut(24).bytes,
         true, [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"catch, longer record", game::kSubCatchFish, roomtest::catchFish(kOtherSeat, 300, 77).zeros(9).bytes,
         true, [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 800); }},
        {"catch for seat 4", game::kSubCatchFish, roomtest::catchFish(4, 300, 77).bytes, true,
         [](CGameManager& room) {
             // Seats run from 0 to 3. All four are checked, so that a write for seat 4 landing on
             // a neighbour would be noticed.
             for (uint16_t seat = 0; seat < 4; ++seat)
                 EXPECT_EQ(scoreOf(room, seat), seat == kOwnSeat ? 1000 : seat == kOtherSeat ? 500 : 0);
         }},
        {"add score", game::kSubAddFishScore, GameBytes().u16(kOwnSeat).i64(-250).bytes, true,
         [](CGameManager& room) {
             // The change is signed: 1000 - 250 = 750.
             EXPECT_EQ(scoreOf(room, kOwnSeat), 750);
             EXPECT_EQ(CGameData::getInstance()->getScore(), 750);  // the own seat's is the session's
         }},
        {"add score, short", game::kSubAddFishScore, GameBytes().u16(kOwnSeat).i64(-250).cut(9).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOwnSeat), 1000); }},
        {"score notice", game::kSubScoreNotify, GameBytes().u16(kOtherSeat).zeros(4).i64(4321).i32(66).bytes,
         true,
         [](CGameManager& room) {
             EXPECT_EQ(scoreOf(room, kOtherSeat), 4321);
             EXPECT_EQ(room.getCannonManager()->GetPrize(kOtherSeat), 66);
             // The notice names a seat, not a user. The room finds the user sitting there and
             // updates that record as well; with nobody in seat 3, the message has no effect on
             // the score there.
             CSpriteUser* user = GetFrameManager()->getUserItem(kOther);
             EXPECT_EQ(user->getUserScore(), 4321);
             EXPECT_EQ(user->getPropertyOneCount(), 66u);
         }},
        {"score notice, short", game::kSubScoreNotify,
         GameBytes().u16(kOtherSeat).zeros(4).i64(4321).i32(66).cut(17).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"score notice for a seat without a user", game::kSubScoreNotify,
         GameBytes().u16(3).zeros(4).i64(4321).i32(66).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, 3), 0); }},
        {"own game info", game::kSubUserGameInfo,
         GameBytes().u16(kOwnSeat).u32(kSelf).i32(12).i64(9000).bytes, true,
         [](CGameManager& room) {
             // Replaces the 1000 given on entering. The user id must belong to a known user: the
             // same record with id 99 leaves the score as it was.
             EXPECT_EQ(scoreOf(room, kOwnSeat), 9000);
             EXPECT_EQ(CGameData::getInstance()->getScore(), 9000);
             // The third field of the record ends up as the count of property 1.
             EXPECT_EQ(CGameData::getInstance()->getPropertyManager().GetPropertyCount(1), 12u);
         }},
        {"game info of an unknown user", game::kSubUserGameInfo,
         GameBytes().u16(kOwnSeat).u32(99).i32(12).i64(9000).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOwnSeat), 1000); }},
        {"own VIP notice", game::kSubVipNotify, GameBytes().u16(kOwnSeat).u8(3).zeros(16).bytes, true,
         [](CGameManager& room) {
             const CPropertyManager& props = CGameData::getInstance()->getPropertyManager();
             // The record holds just the seat, the level 3 and 16 zero bytes, so these counts are
             // worked out by the client from the level and not read from the message.
             EXPECT_EQ(props.GetPropertyCount(200), 38u);
             EXPECT_EQ(props.GetPropertyCount(201), 38u);
             EXPECT_EQ(props.GetPropertyCount(202), 5u);
             EXPECT_EQ(GetFrameData()->getMemberOrder(), 3);
             // Index 2 is the last of the three default cannons, the one entry with a VIP level.
             EXPECT_EQ(room.getCannonManager()->GetCannonIndex(kOwnSeat), 2);  // the VIP cannon
         }},
        {"VIP notice, short", game::kSubVipNotify, GameBytes().u16(kOwnSeat).u8(3).zeros(15).bytes, true,
         [](CGameManager&) {
             // One byte below the full 19, so the level is not applied and the count stays at the
             // 0 that resetCase() left.
             EXPECT_EQ(CGameData::getInstance()->getPropertyManager().GetPropertyCount(200), 0u);
         }},
        {"lock time-out unfreezes",
         game::kSubLockTimeout,
         {},
         true,
         [](CGameManager& room) { EXPECT_FALSE(room.isFrozen()); }},
        {"an unknown sub command is accepted", 1999, GameBytes().zeros(3).bytes, true, [](CGameManager&) {}},
        {"a known one without action", game::kSubGameHeart, GameBytes().zeros(3).bytes, true,
         [](CGameManager&) {}},
    };
    runCases(cases);
}

// These messages are stricter than the ones above. A skill, turntable, failure or bomb record of
// the wrong size is reported as not handled, even if it is too long. A bomb must be exactly 18 + 4
// * count bytes, so 2 ids make 26, and 301 ids are refused although their size fits. Sweep results
// and round messages are lenient again: a short one counts as handled but does nothing.
TEST_F(GameMessagesTest, SkillsAndBombsCheckTheirSizesExactly) {
    const std::vector<Case> cases = {
        {"lock fish for the own seat", game::kSubLockFishSuccess, GameBytes().u16(kOwnSeat).i64(40).bytes,
         true,
         [](CGameManager& room) {
             // The amount is a price, taken from the seat: 1000 - 40 = 960. The skill starts
             // running because the seat is the own one.
             EXPECT_EQ(room.getFishLockStatus(), kSkillRunning);
             EXPECT_EQ(scoreOf(room, kOwnSeat), 960);
         }},
        {"acceleration of another seat", game::kSubAccSuccess, GameBytes().u16(kOtherSeat).i64(40).bytes,
         true,
         [](CGameManager& room) {
             // Another player's skill costs that seat 500 - 40 = 460 but must not start the skill
             // of this client.
             EXPECT_EQ(room.getAccStatus(), kSkillIdle);
             EXPECT_EQ(scoreOf(room, kOtherSeat), 460);
         }},
        {"automatic fire, one byte long", game::kSubAutoFireSuccess,
         GameBytes().u16(kOwnSeat).i64(40).zeros(1).bytes, false,
         [](CGameManager& room) {
             // One byte too many refuses the message as a whole: neither the skill nor the price
             // is applied.
             EXPECT_EQ(room.getAutoFireStatus(), kSkillIdle);
             EXPECT_EQ(scoreOf(room, kOwnSeat), 1000);
         }},
        {"acceleration, one byte short", game::kSubAccSuccess, GameBytes().u16(kOwnSeat).i64(40).cut(9).bytes,
         false, [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOwnSeat), 1000); }},
        {"turntable", game::kSubTurntableSuccess,
         GameBytes().u16(kOtherSeat).i64(100).u16(2).u32(5).zeros(4).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 400); }},
        {"turntable, short", game::kSubTurntableSuccess,
         GameBytes().u16(kOtherSeat).i64(100).u16(2).u32(5).zeros(3).bytes, false,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"failure", game::kSubActivateFailure, GameBytes().i32(5).i32(100).zeros(4).bytes, true,
         [](CGameManager&) {}},
        {"failure, long", game::kSubActivateFailure, GameBytes().i32(5).i32(100).zeros(5).bytes, false,
         [](CGameManager&) {}},
        {"local bomb with two ids", game::kSubLocalBombSuccess, bomb(kOtherSeat, 700, 10, 2, 2).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 1200); }},
        {"global bomb of no fish", game::kSubGlobalBombSuccess, bomb(kOtherSeat, 5, 10, 0, 0).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 505); }},
        {"bomb whose count names more ids than sent", game::kSubLocalBombSuccess,
         bomb(kOtherSeat, 700, 10, 3, 2).bytes, false,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"bomb of 301 ids", game::kSubGlobalBombSuccess, bomb(kOtherSeat, 700, 10, 301, 301).bytes, false,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"bomb with a negative count", game::kSubLocalBombSuccess,
         bomb(kOtherSeat, 700, 10, -1, 0).cut(14).i32(-1).bytes, false,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"sweep result", game::kSubCatchSweepFishResult, sweepResult(kOtherSeat, 9, 80, 2, 2).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 580); }},
        {"sweep result whose count runs past its ids", game::kSubCatchSweepFishResult,
         sweepResult(kOtherSeat, 9, 80, 100000, 3).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 580); }},
        {"sweep result, short of its head", game::kSubCatchSweepFishResult,
         sweepResult(kOtherSeat, 9, 80, 0, 0).cut(17).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(scoreOf(room, kOtherSeat), 500); }},
        {"round start", game::kSubRoundStart, GameBytes().zeros(4).i32(3).bytes, true,
         [](CGameManager& room) {
             // The value is read after 4 leading bytes. Cut to 7 bytes, the round prepare record
             // has no whole value left, and the room keeps 0.
             EXPECT_EQ(room.getRoundValue(), 3);
             EXPECT_TRUE(room.isRoundRunning());
         }},
        {"round prepare, short", game::kSubRoundPrepare, GameBytes().zeros(4).i32(3).cut(7).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getRoundValue(), 0); }},
    };
    // Run with the default configuration, so a refusal in this table comes from the record and not
    // from a missing configuration.
    runCases(cases);
}

// Kinds from the wire are used to look up configured values, so they have to be checked before
// use. Bullets must fit the kinds the configuration names, and fish the 41 kinds from 0 to 40. A
// fish record is 36 bytes: two fish plus 35 spare bytes give 107, which is two whole records and a
// remainder that is ignored.
TEST_F(GameMessagesTest, ShotsAndFishRangeCheckTheirKinds) {
    Shot other;
    other.seat = kOtherSeat;
    other.bulletId = 41;
    other.bulletKind = 2;
    // The variants copy a shot that is known to be accepted and change one field, so that field
    // alone can be the cause of a refusal.
    Shot kindSeven = other;
    kindSeven.bulletKind = 7;
    Shot negativeKind = other;
    negativeKind.bulletKind = -1;
    Shot kindBeyondConfig = other;
    kindBeyondConfig.bulletKind = 3;  // the configuration names kinds 0 .. 2
    Shot seatFour = other;
    seatFour.seat = 4;
    // The rows below capture this by reference; it stays alive because runCases() is called in the
    // same scope.
    auto bullets = [](CGameManager& room) { return room.getBulletManager()->getBullets().size(); };
    const std::vector<Case> cases = {
        {"another seat's shot", game::kSubUserFire, roomtest::userFire(other).bytes, true,
         [&](CGameManager& room) {
             ASSERT_EQ(bullets(room), 1u);
             const CBullet* bullet = room.getBulletManager()->getBullets()[0].get();
             EXPECT_EQ(bullet->getBulletId(), 41);
             EXPECT_EQ(bullet->getKind(), 2);
             // Kind 2 selects the third entry of each list: speed 20 + 2 = 22 and net size 100 + 2
             // = 102.
             EXPECT_EQ(bullet->getSpeed(), 22.0f);
             EXPECT_EQ(bullet->getNetSize(), 102.0f);
             // The shot's own score change of -10 is applied: 500 - 10 = 490.
             EXPECT_EQ(scoreOf(room, kOtherSeat), 490);
         }},
        {"shot, one byte short", game::kSubUserFire, roomtest::userFire(other).cut(35).bytes, true,
         [&](CGameManager& room) { EXPECT_EQ(bullets(room), 0u); }},
        {"bullet kind 7", game::kSubUserFire, roomtest::userFire(kindSeven).bytes, true,
         [&](CGameManager& room) {
             // A refused shot must not cost anything either. The kind is checked before the score
             // changes, otherwise the seat would pay for a bullet that never appears.
             EXPECT_EQ(bullets(room), 0u);
             EXPECT_EQ(scoreOf(room, kOtherSeat), 500);
         }},
        {"bullet kind -1", game::kSubUserFire, roomtest::userFire(negativeKind).bytes, true,
         [&](CGameManager& room) { EXPECT_EQ(bullets(room), 0u); }},
        {"a bullet kind the configuration lacks", game::kSubUserFire,
         roomtest::userFire(kindBeyondConfig).bytes, true,
         [&](CGameManager& room) { EXPECT_EQ(bullets(room), 0u); }},
        {"shot of seat 4", game::kSubUserFire, roomtest::userFire(seatFour).bytes, true,
         [&](CGameManager& room) { EXPECT_EQ(bullets(room), 0u); }},
        {"two fish and a remainder", game::kSubFishTraceEx,
         traces({Trace{0, 1, 3}, Trace{0, 2, 40}}, 35).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getFishManager()->pendingCount(), 2u); }},
        {"fish kind 41 and -1 are dropped", game::kSubFishTraceEx,
         traces({Trace{0, 1, 41}, Trace{0, 2, -1}, Trace{0, 3, 2147483647}, Trace{0, 4, 0}}).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getFishManager()->pendingCount(), 1u); }},
        {"a record short of one fish", game::kSubFishTraceEx, traces({Trace{}}).cut(35).bytes, true,
         [](CGameManager& room) { EXPECT_EQ(room.getFishManager()->pendingCount(), 0u); }},
    };
    // In the row with four fish, kinds 41, -1 and 2147483647 are dropped one by one while kind 0
    // is kept, so a bad record does not take the rest of its message with it.
    runCases(cases);
}

// Follows one fish from its record to the play field, on the room made by SetUp() and not through
// the table, because the fish appears some frames after the message.
TEST_F(GameMessagesTest, AFishTakesTheConfiguredValuesOfItsKind) {
    configure();
    ASSERT_TRUE(feed(game::kSubFishTraceEx, traces({Trace{0, 5, 12, 0, 0, 1, -1, 0, 9}})));
    // Loaded after the message on purpose: a fish announced before the paths are there has to wait
    // for them and not be lost.
    loadPaths();
    // The builder hands the path back; the fish enters at the next frame after that.
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return room->getFishManager()->GetFish(5) != nullptr; }));
    CFish* fish = room->getFishManager()->GetFish(5);
    EXPECT_EQ(fish->getFishKind(), 12);
    // Multiple of kind 12: 2 + 12 = 14. The box width and the fifth value are the same for all
    // kinds in the default configuration.
    EXPECT_EQ(fish->getFishMultiple(), 14);
    EXPECT_EQ(fish->getBoxWidth(), 60.0f);
    EXPECT_EQ(fish->getFifthValue(), 5.0f);
    EXPECT_EQ(fish->getDrawingOrder(), 9);
    // The order from the record is kept as a value of the fish and also applied to its node, which
    // decides what is drawn on top.
    EXPECT_EQ(fish->getZOrder(), 9);
}

}  // namespace
