// The fish manager's answers to the server: catches, the sweep choice and its
// result, bombs and the freeze, and fish announced with odd delays.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "FishFixture.h"
#include "RoomFixture.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameScene.h"
#include "room/FishKindTables.h"
#include "room/effects/CBoomSword.h"
#include "room/effects/CLightningRays.h"
#include "room/effects/CMultiHeadMissile.h"

namespace {

using roomtest::GameBytes;
using roomtest::Trace;

// Feeds the room the server's messages and checks the manager's answer: the request it sends, the
// score it puts on each fish, the seat's total and the effects it shows. A sweep runs in steps: a
// bullet hits the sweep fish, the server asks what it takes, the client reports the ids, and the
// result then names the fish that die. Fish scores are a multiplication of two multiples, while
// the seat's total moves by the score in the message. Tests that go through several cases build a
// new room for each one.
int32_t i32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Looks at direct children only, and the node must not be null.
template <typename T>
size_t childrenOf(const eng::Node* node) {
    size_t n = 0;
    for (eng::Node* child : node->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

// The count is written from the list itself, so the number of ids and the ids behind it agree. The
// score takes 64 bits.
GameBytes bombResult(uint16_t seat, int64_t score, int32_t multiple, const std::vector<int32_t>& ids) {
    GameBytes b;
    b.u16(seat).i64(score).i32(multiple).i32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) b.i32(id);
    return b;
}

// Unlike a bomb's result this one carries no multiple, so the manager has to find the value for
// the fish's scores by itself.
GameBytes sweepResult(int32_t sweepId, uint16_t seat, int64_t score, const std::vector<int32_t>& ids) {
    GameBytes b;
    b.i32(sweepId).u16(seat).i64(score).i32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) b.i32(id);
    return b;
}

class FishManagerTest : public roomtest::FishRoomTest {
protected:
    // A fish on path point (x, y); a point outside 0 < x < 1024, 0 < y < 640 is off screen.
    CFish* place(int32_t id, int32_t kind, float x = 500, float y = 300, int32_t multiple = 10,
                 float angle = 0) {
        return roomtest::placeFish(fishes(), id, kind, {x, y, angle}, 100, 40, 600, false, multiple);
    }
    // Reads the latest request: the count stands at offset 6 and the ids start at 10. The count
    // has to be used, because the record is equally long for two ids and for three. Without a
    // request the list is empty.
    std::vector<int32_t> sweptIds() const {
        const std::vector<roomtest::SentRequest> sent = sentOf(game::kSubCCatchSweepFish);
        if (sent.empty()) return {};
        const std::vector<uint8_t>& b = sent.back().bytes;
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < i32At(b, 6); ++i) ids.push_back(i32At(b, 10 + 4 * static_cast<size_t>(i)));
        return ids;
    }
};

TEST_F(FishManagerTest, TheSweepFishsKindChoosesWhatItTakes) {
    // The field: kind 3 at the centre, kind 3 off screen, kind 40 at the centre,
    // kind 5 far from the centre, kind 3 already dying.
    struct Case {
        const char* what;
        int32_t sweepKind;
        std::vector<int32_t> taken;
        bool sent;
    };
    // The box of 400 x 300 around x = 500 spans 300 to 700, so it holds fish 4 at 690 but not fish
    // 5 at 900. Fish 5 is in the other two lists although it is dying: that state does not keep a
    // fish out of the choice. Fish 2 is off screen and is in none of them, and neither is the
    // sweep fish itself.
    const Case cases[] = {
        {"an area bomb takes what lies in its box but the prize fish", fishkind::kAreaBomb, {1, 4}, true},
        {"kind 23 takes every fish on screen but the prize fish", fishkind::kSweepAll, {1, 4, 5}, true},
        {"king 33 takes the fish of kind 3 on screen", 33, {1, 5}, true},
        {"a kind that sweeps nothing sends nothing", 12, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts over with an empty room and no sent requests; otherwise the ids would meet fish
        // of the case before and the request counts would add up.
        resetCase();
        makeRoom();
        configure();  // an area-bomb box of 400 x 300
        place(1, 3, 520, 310);
        place(2, 3, -40, 300);
        place(3, fishkind::kPrize, 500, 300);
        place(4, 5, 690, 300);
        place(5, 3, 900, 600)->setFishStatus(CFish::kNoSeat, kFishDying);
        place(9, c.sweepKind, 500, 300);
        ASSERT_TRUE(feed(game::kSubCatchSweepFish, GameBytes().i32(9).u16(kOwnSeat)));
        ASSERT_EQ(sentOf(game::kSubCCatchSweepFish).size(), c.sent ? 1u : 0u);
        // Without a request there is no record to open below.
        if (!c.sent) continue;
        const std::vector<uint8_t> record = sentOf(game::kSubCCatchSweepFish)[0].bytes;
        ASSERT_EQ(record.size(), 1214u);
        EXPECT_EQ(i32At(record, 0), 9);
        EXPECT_EQ(record[4], kOwnSeat);
        EXPECT_EQ(sweptIds(), c.taken);
        // Another seat's sweep is that seat's to report.
        ASSERT_TRUE(feed(game::kSubCatchSweepFish, GameBytes().i32(9).u16(1)));
        EXPECT_EQ(sentOf(game::kSubCCatchSweepFish).size(), 1u);
    }
}

TEST_F(FishManagerTest, AnAreaBombOverFourHundredFishReportsTheFirstThreeHundred) {
    // The fish stand at x = 400 to 495, well within the bomb's box of 250 to 650, so the limit on
    // the ids and not the box decides who is left out. They are added in the order of their ids,
    // which is why the last one reported is 300.
    for (int32_t id = 1; id <= 400; ++id) place(id, 2, 400 + static_cast<float>(id % 20) * 5, 300);
    place(1000, fishkind::kAreaBomb, 450, 300);
    fishes().CatchSweepFish(kOwnSeat, 1000);
    const std::vector<int32_t> ids = sweptIds();
    ASSERT_EQ(ids.size(), 300u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 300);
}

TEST_F(FishManagerTest, ASweepResultScoresEachFishAtTheBulletThatHitTheSweepFish) {
    CCannonManager& cannons = *room->getCannonManager();
    cannons.SetCannonMultiple(1, 10);
    CFish* king = place(9, 32);
    place(1, 2, 300, 300, 7);
    place(2, 2, 700, 300, 8);
    // Seat 1 hits the king with a bullet of multiple 100, then turns its cannon to 1000.
    eng::RefPtr<CBullet> bullet(CBullet::bullet(1, 44, 100, 1, 100));
    bullet->setPosition(king->getPosition());
    ASSERT_TRUE(fishes().BulletHitTest(bullet.get()));
    // Changed between the hit and the result to tell the two multiples apart. Fish 1 must score 7
    // x 100 = 700 by the bullet; the cannon's present value would give 7000.
    cannons.SetCannonMultiple(1, 1000);
    const size_t rays = childrenOf<CLightningRays>(room->getGameScene());
    // Fish 77 is not in the room and must be passed over without harm to the others.
    ASSERT_TRUE(feed(game::kSubCatchSweepFishResult, sweepResult(9, 1, 1500, {1, 2, 77})));
    EXPECT_EQ(king->getFishStatus(), kFishDying);
    EXPECT_EQ(king->getCaughtScore(), 1500);
    EXPECT_EQ(fishes().GetFish(1)->getCaughtScore(), 700);
    EXPECT_EQ(fishes().GetFish(2)->getCaughtScore(), 800);
    EXPECT_FALSE(fishes().GetFish(1)->getCatchSound());
    EXPECT_TRUE(fishes().GetFish(1)->getBoomEffect());  // only kind 23 sweeps quietly
    EXPECT_EQ(childrenOf<CLightningRays>(room->getGameScene()) - rays, 1u);
    // The seat gets the message's 1500 once; the 700 and 800 shown on the two fish are not added
    // to it again.
    EXPECT_EQ(cannons.GetFishScore(1), 1500);
}

TEST_F(FishManagerTest, ASweepResultAfterTheSweepFishLeftStillTakesItsFish) {
    CFish* star = place(9, fishkind::kSweepAll);
    place(1, 2, 300, 300, 7);
    eng::RefPtr<CBullet> bullet(CBullet::bullet(1, 44, 20, kOwnSeat, 100));
    bullet->setPosition(star->getPosition());
    ASSERT_TRUE(fishes().BulletHitTest(bullet.get()));
    star->setFishStatus(CFish::kNoSeat, kFishGone);  // swum out of its path
    // One frame lets the manager take the gone star out of its list, so the result below finds no
    // sweep fish. What its last hit left, the multiple and the place, has to outlive it.
    frames(1);
    ASSERT_EQ(fishes().GetFish(9), nullptr);
    const size_t missiles = childrenOf<CMultiHeadMissile>(room->getGameScene());
    ASSERT_TRUE(feed(game::kSubCatchSweepFishResult, sweepResult(9, kOwnSeat, 300, {1})));
    CFish* taken = fishes().GetFish(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getFishStatus(), kFishDying);
    // The fish's multiple 7 times the bullet's 20.
    EXPECT_EQ(taken->getCaughtScore(), 140);
    EXPECT_FALSE(taken->getBoomEffect());
    // The missile still leaves from where the star was last hit.
    EXPECT_EQ(childrenOf<CMultiHeadMissile>(room->getGameScene()) - missiles, 1u);
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOwnSeat), 100 + 300);
    // A sweep fish never seen: its fish are taken at the seat's cannon multiple.
    place(2, 2, 300, 300, 7);
    room->getCannonManager()->SetCannonMultiple(kOwnSeat, 50);
    ASSERT_TRUE(feed(game::kSubCatchSweepFishResult, sweepResult(12345, kOwnSeat, 0, {2})));
    // No hit is on record for this sweep id, so the cannon's 50 counts: 7 x 50 = 350.
    EXPECT_EQ(fishes().GetFish(2)->getCaughtScore(), 350);
}

TEST_F(FishManagerTest, BombsScoreInSixtyFourBitsAndShowTheirEffects) {
    struct Case {
        uint16_t sub;
        bool global;
    };
    for (const Case c : {Case{game::kSubLocalBombSuccess, false}, Case{game::kSubGlobalBombSuccess, true}}) {
        SCOPED_TRACE(c.global ? "global" : "local");
        resetCase();
        makeRoom();
        configure();
        // The new room has no users, so the seat is filled again; its starting score of 100 is
        // part of the total checked below.
        room->OnUserEnter(addUser(kSelf, kOwnSeat, 100));
        place(1, 2, 300, 300, 2000000);
        place(2, 4, 600, 300, 3);
        const size_t heard = audio().calls().size();
        eng::Node* field = room->getGameScene();
        const size_t before = field->getChildrenCount();
        // Fish 99 does not exist and must not stop the other two from being caught.
        ASSERT_TRUE(feed(c.sub, bombResult(kOwnSeat, 123, 5000, {1, 2, 99})));
        // 2,000,000 x 5,000 does not fit in 32 bits.
        EXPECT_EQ(fishes().GetFish(1)->getCaughtScore(), int64_t{10000000000});
        EXPECT_EQ(fishes().GetFish(2)->getCaughtScore(), 15000);
        EXPECT_FALSE(fishes().GetFish(1)->getBoomEffect());
        EXPECT_FALSE(fishes().GetFish(1)->getCatchSound());
        std::vector<std::string> played(audio().calls().begin() + static_cast<std::ptrdiff_t>(heard),
                                        audio().calls().end());
        // Both fish were caught with their own sound and burst switched off, so two deaths add
        // nothing to the bomb's sound.
        ASSERT_EQ(played.size(), 1u);  // the bomb's own sound only
        EXPECT_NE(played[0].find("electric_sound.mp3"), std::string::npos);
        EXPECT_EQ(room->getCannonManager()->GetFishScore(kOwnSeat), 100 + 123);
        EXPECT_NE(room->getActionByTag(CGameManager::kShakeTag), nullptr);
        // The bomb's picture, and beams (local) or the sword and the missile (global).
        EXPECT_EQ(field->getChildrenCount() - before, c.global ? 3u : 2u);
        EXPECT_EQ(childrenOf<CLightningRays>(field), c.global ? 0u : 1u);
        EXPECT_EQ(childrenOf<CMultiHeadMissile>(field), c.global ? 1u : 0u);
        EXPECT_EQ(childrenOf<CBoomSword>(field), c.global ? 1u : 0u);
        // Every effect takes itself away (the global sword's slowest blade after about 10 s).
        step(11);
        EXPECT_EQ(field->getChildrenCount(), before);
    }
}

TEST_F(FishManagerTest, ACatchForAFishThatIsNotSwimmingOnlyMovesTheScore) {
    place(1, 5)->setFishStatus(CFish::kNoSeat, kFishDying);
    place(2, 5)->setFishStatus(CFish::kNoSeat, kFishGone);
    // This frame removes fish 2 from the list before the counts are taken. The three ids then
    // stand for a fish still dying, one that has left and one that was not there at all.
    frames(1);
    eng::Node* field = room->getGameScene();
    const size_t effects = field->getChildrenCount();
    const size_t heard = audio().calls().size();
    for (int32_t id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 10, id)));
    }
    EXPECT_EQ(audio().calls().size(), heard);
    EXPECT_EQ(field->getChildrenCount(), effects);
    // The starting 100 plus 10 for each of the three messages, even where no fish could be caught.
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOwnSeat), 130);
}

TEST_F(FishManagerTest, AFreezeEndsWithItsNoticeOrByItselfAfterItsTimeOut) {
    place(1, fishkind::kFreezing);
    place(2, fishkind::kFreezing);
    ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 10, 1)));
    EXPECT_TRUE(room->isFrozen());
    ASSERT_TRUE(feed(game::kSubLockTimeout, GameBytes()));
    EXPECT_FALSE(room->isFrozen());
    // The end notice is lost: the freeze ends 15 s after it began; a second
    // freeze meanwhile starts its time-out again.
    ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 10, 2)));
    step(10);
    // Freezes again 10 s into the running freeze. The next step ends 24.5 s after the first start,
    // well past its 15 s, so a room that is still frozen shows that the time-out began anew. One
    // second more passes the end of the second.
    room->setFrozen(true, nullptr);
    step(CGameManager::kFreezeTimeoutSeconds - 0.5f);
    EXPECT_TRUE(room->isFrozen());
    step(1);
    EXPECT_FALSE(room->isFrozen());
}

TEST_F(FishManagerTest, AnEndlessDelayIsHeldToTheLongestWaitAndTheWaitingFishAreCapped) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    GameBytes message;
    // A huge but finite delay and an infinite one must both be cut to the longest wait; the two
    // after them must not wait at all.
    roomtest::fishTrace(message, Trace{1e30f, 1});
    roomtest::fishTrace(message, Trace{kInf, 2});
    roomtest::fishTrace(message, Trace{std::numeric_limits<float>::quiet_NaN(), 3});
    roomtest::fishTrace(message, Trace{-5, 4});
    ASSERT_TRUE(feed(game::kSubFishTraceEx, message));
    // No delay, or a delay that is no number, enters at once.
    int waited = 0;
    // A turn gives the room one frame and also a millisecond of real time. The limit of 3000 turns
    // keeps a fish that does not enter from hanging the test, and the count is needed again as the
    // number of frames already spent.
    for (; waited < 3000 && !(fishes().GetFish(3) && fishes().GetFish(4)); ++waited) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_LT(waited, 3000);
    const int longest = static_cast<int>(CGameManager::kMaxFishDelaySeconds * 60);
    // Takes off the frames already run, which brings the time to half a second before the longest
    // wait. The 60 frames further down then end half a second after it, so the two delayed fish
    // must enter in between.
    frames(longest - waited - 30);
    EXPECT_EQ(fishes().GetFish(1), nullptr);
    EXPECT_EQ(fishes().pendingCount(), 2u);
    frames(60);
    EXPECT_NE(fishes().GetFish(1), nullptr);
    EXPECT_NE(fishes().GetFish(2), nullptr);
    // Three messages of 400 fish that never come: a thousand wait, the rest are dropped.
    for (int m = 0; m < 3; ++m) {
        GameBytes many;
        // The ids run from 100 to 1299 without a repeat, so it is the limit and not a clash of ids
        // that drops fish. No frame runs between the messages, so none of the waiting fish can
        // enter and make room.
        for (int i = 0; i < 400; ++i) roomtest::fishTrace(many, Trace{kInf, 100 + m * 400 + i});
        ASSERT_TRUE(feed(game::kSubFishTraceEx, many));
    }
    EXPECT_EQ(fishes().pendingCount(), CFishManager::kMaxWaitingFish);
}

}  // namespace
