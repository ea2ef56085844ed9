// Fish shapes under bullets, nets and touches: one turned box per fish, and
// the fish manager's walks that ask for catches.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <numbers>
#include <vector>

#include "FishFixture.h"
#include "RoomFixture.h"
#include "room/CBulletManager.h"
#include "room/CFishManager.h"
#include "room/CLockFishManager.h"

namespace {

// Places fish and free bullets by hand, asks the hit tests of a single fish or the manager's walks
// over the list, and reads what went to the server from the bytes of the sent requests. A placed
// fish has already run one frame, so its position and turn are set before a test asks. Bullets are
// handed straight to the tests and not to a bullet manager. Requests pile up during a test, so
// counts and id lists cover what was sent since its start.
constexpr float kPi = std::numbers::pi_v<float>;

// Gives 0 when four bytes do not fit at the offset, so a short record fails an expectation instead
// of being read past its end. The copy also allows offsets such as 6 that are not aligned.
int32_t i32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

class FishHitTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        configure();
    }
    CFishManager& fishes() { return *room->getFishManager(); }

    // The order differs from the shared helper, which takes the kind before the point. Three path
    // points outlast the one frame run while placing; a single point does not, which the test of
    // unhittable fish uses.
    CFish* placeFish(int32_t id, FPointAngle at, float width = 100, float height = 40, int32_t kind = 3,
                     int points = 3) {
        return roomtest::placeFish(fishes(), id, kind, at, width, height, points);
    }

    // The caller's reference keeps the bullet alive while raw pointers go to the hit tests. A lock
    // id of 0 leaves the bullet free to hit any fish.
    static eng::RefPtr<CBullet> bulletAt(float x, float y, int32_t bulletId = 5, uint16_t seat = kOwnSeat,
                                         int32_t lockFishId = 0, int32_t multiple = 10) {
        eng::RefPtr<CBullet> bullet(CBullet::bullet(1, bulletId, multiple, seat, 100));
        bullet->setPosition(x, y);
        bullet->setLockFishId(lockFishId);
        return bullet;
    }

    // Each request names one fish, at offset 6, so the result also shows the order of asking.
    std::vector<int32_t> caughtFishIds() const {
        std::vector<int32_t> ids;
        for (const auto& request : sentOf(game::kSubCCatchFish)) ids.push_back(i32At(request.bytes, 6));
        return ids;
    }
};

TEST_F(FishHitTest, BulletsNetsAndTouchesTestTheOneBoxTheFishIsDrawnIn) {
    // A 100 x 40 fish on path point (500, 300), shown at (500, 340); the path's
    // angle turns it clockwise.
    struct Case {
        float angle;
        eng::Vec2 point;
        bool inside;
    };
    const float d = 28;  // about 40 along a diagonal
    // The box reaches 50 along the fish and 20 across it from (500, 340). Unturned, a point 45 to
    // the side is inside, while 25 above or 51 to the side is outside. After a quarter turn the 45
    // counts along the vertical instead. At kPi / 4 the long side points right and down: (528,
    // 312) lies about 40 along it, but (528, 368) lies about 40 across it.
    const Case cases[] = {
        {0, {545, 340}, true},
        {0, {500, 365}, false},
        {0, {551, 340}, false},
        {kPi / 2, {500, 385}, true},
        {kPi / 2, {545, 340}, false},
        {kPi / 4, {500 + d, 340 - d}, true},
        {kPi / 4, {500 + d, 340 + d}, false},
        {kPi, {455, 340}, true},
        {3 * kPi / 2, {500, 300}, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " point " << c.point.x << "," << c.point.y);
        CFish* fish = placeFish(id++, {500, 300, c.angle});
        EXPECT_EQ(fish->getPosition(), eng::Vec2(500, 340));
        eng::RefPtr<CBullet> bullet = bulletAt(c.point.x, c.point.y);
        EXPECT_EQ(fish->TouchHitTest(c.point), c.inside);
        EXPECT_EQ(fish->NetHitTest(bullet.get()), c.inside);
        EXPECT_EQ(fish->BulletHitTest(bullet.get()), c.inside);
        fishes().removeFish(fish);
    }
}

TEST_F(FishHitTest, AFishThatCannotBeHitHoldsNoPoint) {
    struct Case {
        const char* what;
        float width;
        int points;
        bool dying;
    };
    // The point asked for is the exact centre of the box, so a refusal comes from the fish's state
    // or its missing width and not from the distance.
    const Case cases[] = {
        {"a box of no width", 0, 3, false},
        {"past its last point", 100, 1, false},
        {"dying", 100, 3, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFish* fish = placeFish(id++, {500, 300, 0}, c.width, 40, 3, c.points);
        if (c.dying) fish->setFishStatus(CFish::kNoSeat, kFishDying);
        eng::RefPtr<CBullet> bullet = bulletAt(500, 340);
        EXPECT_FALSE(fish->TouchHitTest({500, 340}));
        EXPECT_FALSE(fish->NetHitTest(bullet.get()));
        EXPECT_FALSE(fish->BulletHitTest(bullet.get()));
        fishes().removeFish(fish);
    }
}

TEST_F(FishHitTest, ALockedBulletPassesThroughEveryOtherFish) {
    CFish* nine = placeFish(9, {500, 300, 0});
    CFish* seven = placeFish(7, {500, 300, 0});
    eng::RefPtr<CBullet> locked = bulletAt(500, 340, 5, kOwnSeat, 7);
    EXPECT_FALSE(nine->BulletHitTest(locked.get()));
    EXPECT_FALSE(nine->NetHitTest(locked.get()));
    EXPECT_TRUE(nine->TouchHitTest({500, 340}));
    EXPECT_TRUE(seven->BulletHitTest(locked.get()));
    // The manager's walk goes past fish 9 to its target.
    EXPECT_TRUE(fishes().BulletHitTest(locked.get()));
    // Both walks together leave a single request, for fish 7, and the net walk reports no hit for
    // the locked bullet.
    EXPECT_FALSE(fishes().NetHitTest(locked.get()));
    EXPECT_EQ(caughtFishIds(), std::vector<int32_t>{7});
}

TEST_F(FishHitTest, ANetOverSevenFishAsksForTheFirstFiveInListOrder) {
    for (int32_t id = 11; id <= 17; ++id) placeFish(id, {500, 300, 0});
    eng::RefPtr<CBullet> bullet = bulletAt(500, 340, 42);
    EXPECT_TRUE(fishes().NetHitTest(bullet.get()));
    EXPECT_EQ(caughtFishIds(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
    const std::vector<roomtest::SentRequest> sent = sentOf(game::kSubCCatchFish);
    // The seat is the byte at 0, followed by the bullet id at 2, the fish id at 6, the multiple at
    // 10 and the bullet kind at 14.
    ASSERT_EQ(sent[0].bytes.size(), 22u);
    EXPECT_EQ(sent[0].bytes[0], kOwnSeat);
    EXPECT_EQ(i32At(sent[0].bytes, 2), 42);   // bullet id
    EXPECT_EQ(i32At(sent[0].bytes, 10), 10);  // multiple
    EXPECT_EQ(i32At(sent[0].bytes, 14), 1);   // bullet kind
    // Without its id yet the bullet keeps every fish for its echo.
    eng::RefPtr<CBullet> early = bulletAt(500, 340, -1);
    EXPECT_TRUE(fishes().NetHitTest(early.get()));
    EXPECT_EQ(early->getPendingFishIds(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
    EXPECT_EQ(sentOf(game::kSubCCatchFish).size(), 5u);
}

TEST_F(FishHitTest, OnlyTheOwnSeatOrTheNamedProxyAsksForCatches) {
    placeFish(3, {500, 300, 0});
    eng::RefPtr<CBullet> other = bulletAt(500, 340, 8, 1);
    EXPECT_FALSE(fishes().NetHitTest(other.get()));
    EXPECT_TRUE(sentOf(game::kSubCCatchFish).empty());
    // The same bullet now asks, because the proxy seat is this user's; before, neither of its
    // seats matched.
    other->setProxySeat(kOwnSeat);
    fishes().NetHitTest(other.get());
    const std::vector<roomtest::SentRequest> sent = sentOf(game::kSubCCatchFish);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[0], 1);  // reported for the shooter's seat
}

TEST_F(FishHitTest, TheBulletWalkTakesOutGoneFishAndTheirLocks) {
    CFish* gone = placeFish(4, {500, 300, 0});
    CFish* swimming = placeFish(5, {500, 300, 0});
    // Fish 4 stands ahead of fish 5 in the list, so the walk has to remove it, clear seat 1's lock
    // to 0 and still go on to hit fish 5.
    room->getLockFishManager()->SetLockFishId(1, 4);
    gone->setFishStatus(CFish::kNoSeat, kFishGone);
    eng::RefPtr<CBullet> bullet = bulletAt(500, 340);
    EXPECT_TRUE(fishes().BulletHitTest(bullet.get()));
    EXPECT_EQ(fishes().GetFish(4), nullptr);
    EXPECT_EQ(room->getLockFishManager()->GetLockFishId(1), 0);
    // The hit fish flashes red for 0.2 s.
    EXPECT_EQ(swimming->getColor(), eng::Color3B::RED);
    step(0.25f);
    EXPECT_EQ(swimming->getColor(), eng::Color3B::WHITE);
    eng::RefPtr<CBullet> away = bulletAt(100, 100);
    EXPECT_FALSE(fishes().BulletHitTest(away.get()));
}

TEST_F(FishHitTest, TheGrowingFishHitByTheMaximumMultipleAsksToGrow) {
    CFish* boss = placeFish(20, {500, 300, 0}, 100, 40, 20);
    const int32_t maximum = room->getConfig().maxMultiple;
    struct Case {
        uint16_t seat;
        uint16_t proxy;
        int32_t multiple;
        bool asks;
    };
    const Case cases[] = {
        {kOwnSeat, CBullet::kNoProxy, maximum, true},
        {kOwnSeat, CBullet::kNoProxy, maximum - 1, false},
        {1, CBullet::kNoProxy, maximum, false},
        {1, kOwnSeat, maximum, true},
    };
    // Counts the requests over the cases so far, since the sent list is not emptied between them.
    // A case that must not ask therefore has to leave the number unchanged, although its bullet
    // does hit.
    size_t expected = 0;
    for (const Case& c : cases) {
        eng::RefPtr<CBullet> bullet = bulletAt(500, 340, 5, c.seat, 0, c.multiple);
        bullet->setProxySeat(c.proxy);
        EXPECT_TRUE(boss->BulletHitTest(bullet.get()));
        if (c.asks) ++expected;
        const std::vector<roomtest::SentRequest> sent = sentOf(game::kSubCHitFishBdn);
        ASSERT_EQ(sent.size(), expected);
        if (c.asks) {
            EXPECT_EQ(i32At(sent.back().bytes, 0), 20);
        }
    }
}

}  // namespace
