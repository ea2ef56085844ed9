// Bullets: the turned boxes they are tested against, nets and their scales,
// the proxy rule, their end, and how other seats' shots are let in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "FishFixture.h"
#include "RoomFixture.h"
#include "room/BoundingBox.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"

namespace {

using roomtest::ConfigBytes;
using roomtest::Shot;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFrame = 1.0f / 60;
constexpr uint16_t kOther = 0;

// Reads four bytes in the host's byte order. It copies them because the offset need not be aligned
// (the tests read at 2), and gives 0 when the message is too short, which no bullet id expected
// here equals.
int32_t i32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST(BoundingBoxTest, ATurnedBoxHoldsWhatLiesInsideOrOnItsEdgesAndNothingElse) {
    struct Case {
        float width, height, angle;
        float x, y;
        bool inside;
    };
    // Boxes centred on (50, 50); a positive angle turns them anticlockwise (y up).
    const float d = 20 / std::sqrt(2.0f);
    // At a right angle the half sizes 50 and 20 change places, so 69.9 is inside across and 75 is
    // not. At 45 degrees the point 30 right and 30 up lies 42.4 along the long side, within 50;
    // turned the other way, the same 42.4 runs across the short side, beyond 20.
    const Case cases[] = {
        {100, 40, 0, 99.9f, 50, true},
        {100, 40, 0, 100, 70, true},  // a corner
        {100, 40, 0, 50, 70.1f, false},
        {100, 40, 0, 101, 50, false},
        {100, 40, kPi / 2, 50, 99.9f, true},
        {100, 40, kPi / 2, 69.9f, 50, true},
        {100, 40, kPi / 2, 75, 50, false},
        {100, 40, kPi / 2, 50, 101, false},
        {100, 40, kPi, 1, 50, true},
        {40, 40, kPi / 4, 50 + d * 1.4f, 50, true},  // towards a corner of the turned square
        {40, 40, kPi / 4, 50 + 20 * 1.01f, 50 + 20 * 1.01f - 0.1f, false},
        {100, 40, kPi / 4, 50 + 30, 50 + 30, true},  // along the turned long side
        {100, 40, -kPi / 4, 50 + 30, 50 + 30, false},
        {100, 40, -kPi / 4, 50 + 30, 50 - 30, true},
        {0, 0, 0, 50, 50, false},  // a box of no size holds nothing
        {0, 40, 0, 51, 50, false},
    };
    for (const Case& c : cases) {
        const BoundingBox box = BoundingBox::CreateBoundingBox(c.width, c.height, 50, 50, c.angle);
        EXPECT_EQ(box.ComputeCollision(c.x, c.y), c.inside)
            << c.width << "x" << c.height << " turned " << c.angle << " at (" << c.x << ", " << c.y << ")";
    }
    // The corners come in their order: (-w/2, -h/2) first, then round.
    const BoundingBox box = BoundingBox::CreateBoundingBox(100, 40, 50, 50, 0);
    EXPECT_EQ((std::vector<float>{box.x0, box.y0, box.x1, box.y1, box.x2, box.y2, box.x3, box.y3}),
              (std::vector<float>{0, 30, 100, 30, 100, 70, 0, 70}));
}

class BulletsTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
    }
    CBulletManager& bullets() { return *room->getBulletManager(); }
    CFish* placeFish(int32_t id, float x, float y) {
        return roomtest::placeFish(*room->getFishManager(), id, 3, FPointAngle{x, y, 0}, 80, 80, 2000);
    }
    // The assertion returns from this helper only; the calling test goes on after a refused
    // message.
    void shoot(const Shot& shot) { ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(shot))); }
    // Runs whole room frames of 1/60 s, so nine of them make 0.15 s.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) room->onFrame(kFrame);
    }
};

TEST_F(BulletsTest, ANetOpensToItsKindsScaleAndEndsItsBulletWhenItHasPlayed) {
    const float scales[] = {0.5f, 0.6f, 0.7f, 0.8f, 1.5f, 1.5f, 1.5f};
    // The table above must have an entry for each kind below kBulletKindCount.
    for (int32_t kind = 0; kind < game::kBulletKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_FLOAT_EQ(CBullet::netScale(kind), scales[kind]);
        // Holds a reference of the test's own, so the bullet's state can still be read after the
        // manager has let go of it.
        eng::RefPtr<CBullet> bullet(
            bullets().Fire(500, 300, 0, kind, 9, 10, kOther, 20, 100, CBullet::kNoProxy, 0));
        ASSERT_NE(bullet, nullptr);
        // Kind 3 spins as it flies.
        const float rotation = bullet->getRotation();
        step(0.1f);
        EXPECT_EQ(bullet->getRotation() != rotation, kind == CBullet::kSpinningKind);
        bullet->CastingNet();
        EXPECT_EQ(bullet->getState(), CBullet::kNet);
        step(0.15f);
        EXPECT_FLOAT_EQ(bullet->getScale(), scales[kind]);
        step(2);
        EXPECT_EQ(bullet->getState(), CBullet::kDead);
    }
    // A kind past the table falls back to the scale of kind 0.
    EXPECT_FLOAT_EQ(CBullet::netScale(7), scales[0]);
    // The list is looked at only after a room frame, which gives the manager its turn to drop the
    // dead bullets.
    tick();
    EXPECT_TRUE(bullets().getBullets().empty());
    EXPECT_EQ(bullets().getLiveCount(kOther), 0u);
}

TEST_F(BulletsTest, AnotherSeatsBulletNetsEveryFishItMeetsButAsksForThemOnlyWhenThisClientIsItsProxy) {
    struct Case {
        uint16_t proxy;
        size_t asks;
    };
    // Raised before each shot, so the cases use 101 and 102 and a request can be matched to its
    // own bullet.
    int32_t bulletId = 100;
    for (const Case c : {Case{3, 0}, Case{kOwnSeat, 2}}) {
        SCOPED_TRACE(c.proxy);
        room->getFishManager()->removeAllFish();
        placeFish(11, 512, 300);
        placeFish(12, 512, 300);
        // Sent messages pile up over both cases, so only those after this count belong to the
        // current one.
        const size_t before = sentOf(game::kSubCCatchFish).size();
        Shot shot;
        shot.seat = kOther;  // at (200, 600) shooting at the fish shown at (512, 340)
        shot.bulletId = ++bulletId;
        shot.proxySeat = c.proxy;
        const eng::Vec2 cannon = room->getCannonManager()->GetCannonPos(kOther);
        // The arguments are x first, then y, so angle 0 points along positive y and grows towards
        // positive x. From (200, 600) to (512, 340) that is atan2(312, -260), about 2.27 radians.
        shot.angle = std::atan2(512 - cannon.x, 340 - cannon.y);
        shoot(shot);
        ASSERT_EQ(bullets().getBullets().size(), 1u);
        eng::RefPtr<CBullet> bullet = bullets().getBullets()[0];
        // Stops at the frame in which the bullet leaves its flight, and after 60 frames at the
        // latest, so a miss fails the next check and does not hang.
        for (int i = 0; i < 60 && bullet->getState() == CBullet::kFlying; ++i) tick();
        EXPECT_EQ(bullet->getState(), CBullet::kNet);
        const auto sent = sentOf(game::kSubCCatchFish);
        // Both fish stand on the same spot, so one net meets both and a proxy sends one request
        // for each.
        ASSERT_EQ(sent.size() - before, c.asks);
        for (size_t i = before; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].bytes[0], kOther);  // for the shooter's seat
            EXPECT_EQ(i32At(sent[i].bytes, 2), bulletId);
        }
        // Lets the net play out and the manager drop the bullet, as the next case expects to find
        // exactly one in the list.
        step(1);
        tick();
        EXPECT_TRUE(bullets().getBullets().empty());
    }
}

TEST_F(BulletsTest, ABulletThatMeetsNoFishEndsAfterItsLifetimeAndASeatKeepsAsManyAsTheServer) {
    eng::RefPtr<CBullet> bullet(
        bullets().Fire(500, 300, 0.3f, 0, 1, 10, kOther, 20, 100, CBullet::kNoProxy, 0));
    const int lifetime = static_cast<int>(CBulletManager::kLifetimeSeconds * 60);
    // Two frames short of the lifetime the bullet must still be there; three more take it one
    // frame past. The margin keeps rounding in the summed frame times from deciding the result.
    tick(lifetime - 2);
    ASSERT_EQ(bullets().getBullets().size(), 1u);
    EXPECT_EQ(bullets().getBullets()[0].get(), bullet);
    tick(3);
    EXPECT_TRUE(bullets().getBullets().empty());
    EXPECT_EQ(bullets().getLiveCount(kOther), 0u);
    // 200 shots of one seat: its oldest make way.
    for (int32_t id = 1; id <= 200; ++id)
        bullets().Fire(500, 300, 0.3f, 0, id, 10, 3, 20, 100, CBullet::kNoProxy, 0);
    EXPECT_EQ(bullets().getLiveCount(3), CBulletManager::kMaxSeatBullets);
    EXPECT_EQ(bullets().getBullets().size(), CBulletManager::kMaxSeatBullets);
    // With 200 shots and room for 128, ids 1 to 72 are gone and the front is 73. The literal has
    // to follow kMaxSeatBullets.
    EXPECT_EQ(bullets().getBullets().front()->getBulletId(), 200 - 128 + 1);
    // No speed, no bullet.
    EXPECT_EQ(bullets().Fire(500, 300, 0, 0, 1, 10, kOther, 0, 100, CBullet::kNoProxy, 0), nullptr);
    EXPECT_EQ(bullets().Fire(500, 300, 0, 0, 1, 10, kOther, -3, 100, CBullet::kNoProxy, 0), nullptr);
}

TEST_F(BulletsTest, AShotOfABulletKindTheRoomDoesNotMoveIsDropped) {
    ConfigBytes config;
    config.bulletKinds = 3;  // speeds 20, 21, 22 ...
    configure(config);
    struct Case {
        int32_t kind;
        bool flies;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{7, false}, Case{-1, false},
                         Case{INT32_MAX, false}}) {
        SCOPED_TRACE(c.kind);
        bullets().InvalidateAllBullets();
        // Taken anew for each case, since the flying shots before have already lowered it by 10
        // each.
        const int64_t score = room->getCannonManager()->GetFishScore(kOther);
        Shot shot;
        shot.seat = kOther;
        shot.bulletKind = c.kind;
        shoot(shot);
        // Gives the seat's queue a turn, so that a missing bullet means a dropped shot and not one
        // still waiting.
        room->userFireBufProcess(0.15f);
        tick(10);
        EXPECT_EQ(bullets().getBullets().size(), c.flies ? 1u : 0u);
        EXPECT_EQ(room->getCannonManager()->GetFishScore(kOther), score + (c.flies ? -10 : 0));
        tick(9);
    }
}

TEST_F(BulletsTest, AKindWhoseConfiguredSpeedIsZeroIsNoKind) {
    // The wire's speeds are 20 + kind: a room whose first speed is 0 or less.
    std::vector<uint8_t> bytes = roomtest::gameConfig(ConfigBytes{}).bytes;
    for (const int32_t speed : {0, -5}) {
        // Overwrites the first bullet speed in the raw message, so the offset must follow the
        // layout gameConfig() writes. The speed of kind 1 stays 21, which is why that kind remains
        // known.
        std::memcpy(bytes.data() + 840, &speed, 4);
        ASSERT_TRUE(feed(game::kSubGameConfig, bytes));
        EXPECT_FALSE(room->isBulletKindKnown(0));
        EXPECT_TRUE(room->isBulletKindKnown(1));
        Shot shot;
        shot.seat = kOther;
        shoot(shot);
        EXPECT_TRUE(bullets().getBullets().empty());
    }
}

TEST_F(BulletsTest, AnotherSeatFarBehindSettlesItsOldestShotsUnseenAndCatchesUp) {
    const int64_t score = room->getCannonManager()->GetFishScore(kOther);
    // No frame runs between the shots, so the queue fills up to its limit and later arrivals push
    // the oldest out.
    for (int32_t id = 1; id <= 100; ++id) {
        Shot shot;
        shot.seat = kOther;
        shot.bulletId = id;
        shoot(shot);
    }
    EXPECT_EQ(room->getFireBuf(kOther).size(), CGameManager::kMaxQueuedShots);
    // Every shot is paid for: those shown, those settled and those waiting.
    const int64_t waiting = static_cast<int64_t>(room->getFireBuf(kOther).size());
    // Waiting shots are not charged yet. Shots leave the queue in order of arrival, so with W
    // waiting the seat has paid for 100 - W of them and the front one has id 100 - W + 1.
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOther), score - 10 * (100 - waiting));
    EXPECT_EQ(int32_t{room->getFireBuf(kOther).front().nBulletID}, 100 - waiting + 1);
    // A long queue shows two a turn until it is short.
    tick(9);
    room->userFireBufProcess(0.15f);
    EXPECT_EQ(room->getFireBuf(kOther).size(), CGameManager::kMaxQueuedShots - 2);
    // Each turn here takes two, so the exact check after the loop needs kMaxQueuedShots and
    // kCatchUpQueueLength to differ by an even number; otherwise the loop would end one below the
    // threshold.
    while (room->getFireBuf(kOther).size() > CGameManager::kCatchUpQueueLength) {
        tick(9);
        room->userFireBufProcess(0.15f);
    }
    tick(9);
    room->userFireBufProcess(0.15f);
    // At the threshold itself the queue is back to one shot a turn.
    EXPECT_EQ(room->getFireBuf(kOther).size(), CGameManager::kCatchUpQueueLength - 1);
    while (!room->getFireBuf(kOther).empty()) {
        tick(9);
        room->userFireBufProcess(0.15f);
    }
    // Once the queue is empty all 100 shots are paid at 10 each, 1000 in total, including those
    // settled without being shown.
    EXPECT_EQ(room->getCannonManager()->GetFishScore(kOther), score - 10 * 100);
}

}  // namespace
