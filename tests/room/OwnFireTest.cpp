// The own seat's firing loop on a held touch: the pace, the guards and their
// prompts, lock fire, the idle rules, and how the echoes of the own shots find
// their bullets.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FishFixture.h"
#include "RoomFixture.h"
#include "app/CNotify.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/ProtocolConstants.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CLockFishManager.h"
#include "room/MathAide.h"

namespace {

using roomtest::Cannon;
using roomtest::ConfigBytes;
using roomtest::GameBytes;

// Holds a finger on the play field through the touch dispatcher, ticks the room at 60 frames a
// second and reads what the own cannon sends. A shot passes the guards (gold, member order,
// bullets in the air, the multiple), takes its cost, starts a bullet with id -1 and goes out as a
// message; the bullet then waits for the server's echo. The echo tests feed those answers back,
// with losses, repeats and refusals, and check which bullet takes which id. A catch can be asked
// for only when the bullet has its id.
constexpr float kFrame = 1.0f / 60;

// One CMD_C_UserFire as it went out.
struct SentShot {
    int32_t multiple;
    int32_t lockFishId;
    float angle;
    int32_t bulletKind;
};

template <typename T>
T at(const std::vector<uint8_t>& bytes, size_t offset) {
    // A payload too short for the read gives 0 here instead of reading past its end, and the
    // memcpy allows offsets that are not aligned, such as 6 in a catch request.
    T v{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

class OwnFireTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // Registered before the room is made, so prompts raised while it is set up are collected
        // too. The member's address is only a key for taking the observer out again.
        eng::NotificationCenter::getInstance().addObserver(
            &promptWatch_,
            [this](eng::Ref* object) {
                auto* notify = dynamic_cast<CNotify*>(object);
                if (notify && notify->getText(0) == screen::kPromptUserRechargeLayer)
                    prompts.push_back(notify->getText(1));
            },
            "ccNd_LayerNotify");
        startRoom();
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to go before the fixture does.
        eng::NotificationCenter::getInstance().removeAllObservers(&promptWatch_);
        RoomTest::TearDown();
    }
    void startRoom(const ConfigBytes& config = {}) {
        makeRoom();
        configure(config);
        self = addUser(kSelf, kOwnSeat, 100000);
        room->OnUserEnter(self);
    }
    CCannonManager& cannons() { return *room->getCannonManager(); }
    CBulletManager& bullets() { return *room->getBulletManager(); }
    eng::TouchDispatcher& touches() { return *eng::Director::getInstance()->getTouchDispatcher(); }
    void press(float x, float y) { touches().touchBegan(1, {x, y}); }
    void move(float x, float y) { touches().touchMoved(1, {x, y}); }
    void release() { touches().touchEnded(1, {0, 0}); }
    // Room ticks; the frame of each own shot that went out is noted.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // A shot is noticed by the growth of the sent messages, so one tick is noted once
            // however many shots it sends. The room alone is ticked, not the whole director.
            const size_t before = sentOf(game::kSubCUserFire).size();
            room->onFrame(kFrame);
            if (sentOf(game::kSubCUserFire).size() > before) shotTicks.push_back(ticks_);
            ++ticks_;
        }
    }
    std::vector<SentShot> sentShots() const {
        std::vector<SentShot> shots;
        for (const auto& r : sentOf(game::kSubCUserFire))
            shots.push_back({at<int32_t>(r.bytes, 0), at<int32_t>(r.bytes, 4), at<float>(r.bytes, 8),
                             at<int32_t>(r.bytes, 12)});
        return shots;
    }
    // The server's echo of an own shot, as it repeats the shot.
    void echo(const SentShot& shot, int32_t bulletId) {
        roomtest::Shot s;
        s.seat = kOwnSeat;
        s.bulletId = bulletId;
        s.multiple = shot.multiple;
        s.lockFishId = shot.lockFishId;
        s.proxySeat = kOwnSeat;
        s.angle = shot.angle;
        // An accepted shot repeats its cost as a loss; id 0 marks a refusal and changes no score.
        s.scoreChange = bulletId > 0 ? -shot.multiple : 0;
        s.bulletKind = shot.bulletKind;
        ASSERT_TRUE(feed(game::kSubUserFire, roomtest::userFire(s)));
    }
    // A swimming fish standing on path point (x, y), shown at (x, 640 - y).
    CFish* placeFish(int32_t id, float x, float y, int32_t kind = 10) {
        return roomtest::placeFish(*room->getFishManager(), id, kind, FPointAngle{x, y, 0}, 80, 80, 2000);
    }
    std::vector<int32_t> caughtFish() const {
        std::vector<int32_t> ids;
        for (const auto& r : sentOf(game::kSubCCatchFish)) ids.push_back(at<int32_t>(r.bytes, 6));
        return ids;
    }

    CSpriteUser* self = nullptr;
    std::vector<int> shotTicks;
    std::vector<std::string> prompts;

private:
    // Runs on over the whole test, so shot times are compared by their distance from the first
    // shot.
    int ticks_ = 0;
    int promptWatch_ = 0;  // the prompt observer's key
};

TEST_F(OwnFireTest, AHeldTouchFiresAtOnceAndThenEveryFireInterval) {
    struct Row {
        float interval;
        std::vector<int> ticks;
    };
    // 0.4 s x 60 = 24 ticks and 0.2 s x 60 = 12; in ticks 0 to 99 the last shot falls on 96 for
    // both.
    const Row rows[] = {{0.4f, {0, 24, 48, 72, 96}}, {0.2f, {0, 12, 24, 36, 48, 60, 72, 84, 96}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.interval);
        cannons().SetMeFireInterval(row.interval);
        shotTicks.clear();
        const int start = static_cast<int>(sentOf(game::kSubCUserFire).size());
        press(600, 400);
        tick(100);
        release();
        // 30 ticks are longer than either interval, so a loop still running would show, and the
        // next row's press is not held back by the pace.
        tick(30);  // nothing more once the touch is up
        std::vector<int> fired;
        for (int t : shotTicks) fired.push_back(t - shotTicks.front());
        EXPECT_EQ(fired, row.ticks);
        EXPECT_EQ(static_cast<int>(sentOf(game::kSubCUserFire).size()) - start,
                  static_cast<int>(row.ticks.size()));
    }
}

TEST_F(OwnFireTest, AShotTakesItsCostFliesAtOnceAndGoesOutAsTheCannonAims) {
    press(200, 340);  // straight up from the cannon at (200, 40)
    tick();
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 100000 - 10);
    EXPECT_EQ(CGameData::getInstance()->getScore(), 100000 - 10);
    ASSERT_EQ(bullets().getBullets().size(), 1u);
    const CBullet* bullet = bullets().getBullets()[0].get();
    EXPECT_EQ(bullet->getSeat(), kOwnSeat);
    // -1 stands until the echo brings the server's id; meanwhile the bullet is counted as waiting.
    EXPECT_EQ(bullet->getBulletId(), -1);
    EXPECT_EQ(bullet->getKind(), 0);
    EXPECT_FLOAT_EQ(bullet->getSpeed(), 20);  // the kind's configured speed
    EXPECT_EQ(bullets().getWaitingCount(), 1u);
    const std::vector<SentShot> shots = sentShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].multiple, 10);
    EXPECT_EQ(shots[0].lockFishId, 0);
    EXPECT_EQ(shots[0].bulletKind, 0);
    const float up = MathAide::CalcAngle(200, 340, 200, 40);
    EXPECT_FLOAT_EQ(shots[0].angle, up);
    EXPECT_FLOAT_EQ(cannons().GetCurrentAngle(kOwnSeat), up);
    EXPECT_TRUE(cannons().isFiring(kOwnSeat));
}

TEST_F(OwnFireTest, TooLittleGoldFiresNothingAndATouchAsksOnceToBuy) {
    cannons().SetFishScore(kOwnSeat, 5);  // the cannon costs 10
    press(600, 400);
    // At 24 ticks a turn the fire is tried at 0, 24 and 48, yet the prompt comes once for the
    // touch; lifting the finger arms it again.
    tick(60);
    EXPECT_TRUE(sentOf(game::kSubCUserFire).empty());
    EXPECT_TRUE(bullets().getBullets().empty());
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 5);
    const std::string text = stringFileText(CGameManager::kRoomStringsFile, CCannonManager::kGoldPromptKey);
    EXPECT_EQ(prompts, std::vector<std::string>{text});
    release();
    press(600, 400);  // a new touch, a new prompt
    tick();
    EXPECT_EQ(prompts.size(), 2u);
    // With the gold, the same touch fires at the next turn of the pace.
    cannons().SetFishScore(kOwnSeat, 10);
    tick(24);
    EXPECT_EQ(sentOf(game::kSubCUserFire).size(), 1u);
    EXPECT_EQ(cannons().GetFishScore(kOwnSeat), 0);
}

TEST_F(OwnFireTest, AVipLockedCannonFiresNothingAndOffersTheShop) {
    releaseRoom();
    ConfigBytes config;
    config.cannons = {{10, 1, 0, 0}, {100, 2, 1, 2}};
    startRoom(config);
    // The second cannon asks for member order 2, the last number of its entry; order 1 falls
    // short.
    self->setMemberOrder(1);
    cannons().SwitchToCannonCfg(kOwnSeat, 1);
    press(600, 400);
    tick(30);
    EXPECT_TRUE(sentOf(game::kSubCUserFire).empty());
    EXPECT_EQ(prompts, std::vector<std::string>{
                           stringFileText(CGameManager::kRoomStringsFile, CCannonManager::kVipPromptKey)});
}

TEST_F(OwnFireTest, ATouchOnTheOwnCannonNeverFires) {
    const eng::Vec2 cannon = cannons().GetCannonPos(kOwnSeat);
    EXPECT_TRUE(cannons().getOwnCannonBox().ComputeCollision(cannon.x, cannon.y));
    press(cannon.x, cannon.y + 10);
    tick(60);
    EXPECT_TRUE(sentOf(game::kSubCUserFire).empty());
    EXPECT_TRUE(prompts.empty());
    release();
    press(600, 400);
    tick();
    EXPECT_EQ(sentOf(game::kSubCUserFire).size(), 1u);
}

TEST_F(OwnFireTest, MoreThanAHundredOwnBulletsHoldTheFireUntilTheyAreGone) {
    // Put in directly, so they cost nothing and send nothing; 101 is the first count over the
    // limit.
    for (int i = 0; i < 101; ++i)
        bullets().Fire(200, 40, 0.5f, 0, -1, 10, kOwnSeat, 20, 100, CBullet::kNoProxy, 0);
    press(600, 400);
    tick(30);
    EXPECT_TRUE(sentOf(game::kSubCUserFire).empty());
    // The two ticks that would have fired end there, before the idle count.
    EXPECT_EQ(cannons().getIdleCounter(), 28);
    bullets().InvalidateAllBullets();
    // Turns come at ticks 0, 24 and 48 after the press: the 30 spent waiting and these 24 reach
    // the one at 48.
    tick(24);
    EXPECT_EQ(sentOf(game::kSubCUserFire).size(), 1u);
}

TEST_F(OwnFireTest, AMultipleOutsideTheRoomsRangeFiresTheFirstCannonThePlayerMayFire) {
    struct Case {
        std::vector<Cannon> cannons;
        int32_t multiple;
        int32_t fired;  // 0: no shot
    };
    // 5 lies below and 5000 above the range. The first row takes 10, the second passes over it
    // because it needs member order 1 and takes 100, and the third has no cannon open to the
    // player, so nothing is sent.
    const Case cases[] = {
        {{{10, 1, 0, 0}, {100, 2, 1, 0}, {1000, 3, 2, 1}}, 5, 10},
        {{{10, 1, 0, 1}, {100, 2, 1, 0}, {1000, 3, 2, 1}}, 5000, 100},
        {{{10, 1, 0, 1}, {1000, 3, 2, 1}}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fired);
        resetCase();
        ConfigBytes config;
        config.cannons = c.cannons;
        startRoom(config);
        cannons().SetCannonMultiple(kOwnSeat, c.multiple);
        press(600, 400);
        tick();
        release();
        const std::vector<SentShot> shots = sentShots();
        ASSERT_EQ(shots.size(), c.fired ? 1u : 0u);
        if (c.fired) {
            EXPECT_EQ(shots[0].multiple, c.fired);
            EXPECT_EQ(cannons().GetCannonMultiple(kOwnSeat), c.fired);
            EXPECT_EQ(room->getOwnMultiple(), c.fired);
        }
    }
}

TEST_F(OwnFireTest, OnlyARoomWithAMaximumAsksAPlayerAboveItToMoveUp) {
    struct Case {
        int64_t maximum;
        int64_t score;
        bool asks;
    };
    // A maximum of 0 or -1 means no limit, so even 5000000 raises no alert; 5000 is over 1000 but
    // under 100000.
    for (const Case c : {Case{0, 5000000, false}, Case{-1, 5000000, false}, Case{1000, 5000, true},
                         Case{100000, 5000, false}}) {
        SCOPED_TRACE(c.maximum);
        resetCase();
        CGameData* session = CGameData::getInstance();
        session->addRoomLimit({7, 0, c.maximum});
        tagGameServer server{};
        server.wServerID = 7;
        session->setCurGameRoom(server);
        startRoom();
        cannons().SetFishScore(kOwnSeat, c.score);
        press(600, 400);
        tick();
        release();
        const auto& alerts = GetFrameManager()->getAlertRequests();
        ASSERT_EQ(alerts.size(), c.asks ? 1u : 0u);
        if (!c.asks) continue;
        EXPECT_EQ(alerts[0].text,
                  stringFileText(CGameManager::kRoomStringsFile, CCannonManager::kUpgradePromptKey));
        (alerts[0].target->*alerts[0].selector)(nullptr);
        // The callback just run is the player's yes: it sets the auto-enter flag and starts
        // leaving the table.
        EXPECT_TRUE(session->getAutoEnterRoomFlag());
        EXPECT_EQ(session->getTableChangeState(), kTableChangeLeaving);
    }
}

TEST_F(OwnFireTest, LockFireAimsAtTheLockedFishAndStopsWhenItIsGone) {
    CFish* fish = placeFish(42, 500, 300);
    room->getLockFishManager()->SetLockFishId(kOwnSeat, 42);
    room->getFishManager()->OnFrame(kFrame, false);  // the lock line follows the fish
    cannons().setLockFireFlag(true);
    tick();
    std::vector<SentShot> shots = sentShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].lockFishId, 42);
    EXPECT_NEAR(shots[0].angle, MathAide::CalcAngle(500, 340, 200, 40), 1e-4);
    ASSERT_EQ(bullets().getBullets().size(), 1u);
    EXPECT_EQ(bullets().getBullets()[0]->getLockFishId(), 42);
    fish->setFishStatus(CFish::kNoSeat, kFishGone);
    // Long enough for the next turn at tick 24, where the gone fish is noticed: no shot, and the
    // flag goes off.
    tick(30);
    EXPECT_FALSE(cannons().getLockFireFlag());
    EXPECT_EQ(sentShots().size(), 1u);
}

TEST_F(OwnFireTest, AnIdlePlayerIsShownHisSeatThenWarnedAndAfterThreeMinutesLeaves) {
    // Each limit is approached to one tick below and then crossed, so a limit shifted by one tick
    // fails.
    tick(CCannonManager::kHintTicks - 1);
    EXPECT_FALSE(cannons().getPositionHint()->isVisible());
    tick();
    EXPECT_TRUE(cannons().getPositionHint()->isVisible());
    tick(CCannonManager::kWarningTicks - CCannonManager::kHintTicks - 1);
    EXPECT_FALSE(cannons().getKeepSilentWarning()->isVisible());
    tick();
    EXPECT_TRUE(cannons().getKeepSilentWarning()->isVisible());
    EXPECT_EQ(cannons().getWarningSeconds()->getString(), "30");
    tick(60);
    EXPECT_EQ(cannons().getWarningSeconds()->getString(), "29");
    // A shot puts it all away.
    press(600, 400);
    tick();
    release();
    EXPECT_FALSE(cannons().getKeepSilentWarning()->isVisible());
    EXPECT_FALSE(cannons().getPositionHint()->isVisible());
    // The tick of the shot clears the count and is then counted itself. From 1, kLeaveTicks - 2
    // more end one short of the limit, and the next tick leaves and clears the count again.
    EXPECT_EQ(cannons().getIdleCounter(), 1);
    // The shop open: no counting.
    cannons().setIdleCounting(false);
    tick(100);
    EXPECT_EQ(cannons().getIdleCounter(), 1);
    cannons().setIdleCounting(true);
    tick(CCannonManager::kLeaveTicks - 2);
    EXPECT_NE(CGameData::getInstance()->getTableChangeState(), kTableChangeLeaving);
    tick();
    EXPECT_EQ(CGameData::getInstance()->getTableChangeState(), kTableChangeLeaving);
    EXPECT_EQ(cannons().getIdleCounter(), 0);
}

// ---- Echoes -------------------------------------------------------------------

class OwnEchoTest : public OwnFireTest {
protected:
    // Three shots, aimed apart unless `alike`; their bullets in firing order.
    std::vector<eng::RefPtr<CBullet>> fireThree(bool alike) {
        // The press fires on its first tick, and each 24 ticks bring the next turn. Moving the
        // finger changes the angle, the one thing in which these shots differ; without it all
        // three messages are equal.
        press(300, 400);
        tick();
        for (float x : {500.0f, 700.0f}) {
            if (!alike) move(x, 400);
            tick(24);
        }
        release();
        // Own references, because the echoes may take bullets out of the manager and their ids are
        // read afterwards.
        std::vector<eng::RefPtr<CBullet>> fired(bullets().getBullets().begin(), bullets().getBullets().end());
        EXPECT_EQ(fired.size(), 3u);
        return fired;
    }
};

TEST_F(OwnEchoTest, EachEchoFindsTheBulletOfTheShotItRepeatsThroughRefusalsRepeatsAndLosses) {
    struct Case {
        const char* name;
        bool alike;
        std::vector<std::pair<int, int32_t>> echoes;  // shot, bullet id (0: refused)
        std::vector<int32_t> ids;                     // of the three bullets
        size_t waiting;
    };
    // In ids, -1 is a bullet still waiting and 0 a refused one. A repeat carries an id already
    // given, so it must not be handed to the next bullet, even when the shots are alike. When an
    // echo is lost, a differing angle lets the next one pass over the first bullet, which stays
    // waiting; this gives {-1, 2, 3}.
    const Case cases[] = {
        {"in order", false, {{0, 1}, {1, 2}, {2, 3}}, {1, 2, 3}, 0},
        {"one refused", false, {{0, 1}, {1, 0}, {2, 2}}, {1, 0, 2}, 0},
        {"one repeated", false, {{0, 1}, {0, 1}, {1, 2}, {2, 3}}, {1, 2, 3}, 0},
        {"one lost", false, {{1, 2}, {2, 3}}, {-1, 2, 3}, 1},
        {"alike, one refused", true, {{0, 1}, {1, 0}, {2, 2}}, {1, 0, 2}, 0},
        {"alike, one repeated", true, {{0, 1}, {0, 1}, {1, 2}, {2, 3}}, {1, 2, 3}, 0},
        // Alike shots cannot tell a lost echo: the later ids come a bullet early.
        {"alike, one lost", true, {{1, 2}, {2, 3}}, {2, 3, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bullets().InvalidateAllBullets();
        // Sent messages pile up over the cases; only those after this mark belong to this one.
        const size_t before = sentShots().size();
        const std::vector<eng::RefPtr<CBullet>> fired = fireThree(c.alike);
        const std::vector<SentShot> all = sentShots();
        const std::vector<SentShot> shots(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        ASSERT_EQ(shots.size(), 3u);
        // The server's ids only grow.
        const int32_t base = 10 * static_cast<int32_t>(&c - cases);
        for (const auto& [shot, id] : c.echoes) echo(shots[static_cast<size_t>(shot)], id ? base + id : 0);
        std::vector<int32_t> ids;
        for (const auto& bullet : fired)
            ids.push_back(bullet->getBulletId() > 0 ? bullet->getBulletId() - base : bullet->getBulletId());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(bullets().getWaitingCount(), c.waiting);
        tick(200);
    }
    // An echo that answers no waiting shot does nothing.
    echo({10, 0, 1.0f, 0}, 99);
}

TEST_F(OwnEchoTest, ANetCastBeforeItsEchoAsksForEveryFishItTouchedOnceTheIdComes) {
    // All three stand at one point shown at (200, 390), straight above the cannon, so one net
    // touches them together.
    for (int32_t id : {11, 12, 13}) placeFish(id, 200, 250);
    // A second bullet nets the same fish but its shot is refused.
    press(200, 400);
    tick();
    tick(24);
    release();
    for (int i = 0; i < 30; ++i) tick();
    const auto& flying = bullets().getBullets();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->getState(), CBullet::kNet);
    // A request needs the bullet's id, which is unknown so far, so the net only keeps the fish it
    // touched.
    EXPECT_EQ(flying[0]->getPendingFishIds(), (std::vector<int32_t>{11, 12, 13}));
    EXPECT_TRUE(caughtFish().empty());
    const std::vector<SentShot> shots = sentShots();
    ASSERT_EQ(shots.size(), 2u);
    // flying refers to the live list, which the echoes and ticks below may change; the copies keep
    // both bullets.
    eng::RefPtr<CBullet> first = flying[0];
    eng::RefPtr<CBullet> second = flying[1];
    echo(shots[0], 77);
    EXPECT_EQ(caughtFish(), (std::vector<int32_t>{11, 12, 13}));
    for (const auto& request : sentOf(game::kSubCCatchFish)) EXPECT_EQ(at<int32_t>(request.bytes, 2), 77);
    echo(shots[1], 0);
    EXPECT_EQ(second->getBulletId(), 0);
    // The refused bullet asks for none of the fish, so the count is still the three requests of
    // the first bullet.
    EXPECT_EQ(caughtFish().size(), 3u);
    // Netting afterwards asks for nothing either: a refused bullet never catches.
    tick(60);
    EXPECT_EQ(caughtFish().size(), 3u);
}

}  // namespace
