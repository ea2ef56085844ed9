// The effect nodes of catches and bombs: each flies its pieces and removes
// itself once the last one has ended.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "room/MathAide.h"
#include "room/effects/CBoomFlower.h"
#include "room/effects/CBoomSword.h"
#include "room/effects/CLightningRays.h"
#include "room/effects/CMoveBall.h"
#include "room/effects/CMultiHeadMissile.h"
#include "support/EngineTest.h"

namespace {

// Time moves by this step alone, so a lifetime measured in frames is exact to about one sixtieth
// of a second, and the tolerances below leave room for that.
constexpr float kFrame = 1.0f / 60;

// Runs the effects in a real scene with the pictures of the asset pack, and steps the director by
// hand, so nothing depends on the clock. An effect has to be added to the scene before its time
// can pass.
class EffectNodesTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::Director::getInstance()->setFrameSize({1024, 640});
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene.get());
        // A step of no length lets the director take one round with the scene before a test adds
        // its effect, without using up any time.
        eng::Director::getInstance()->step(0);
    }
    void TearDown() override {
        // The reference is dropped before the base class tears down, so the scene does not outlive
        // what that takes away.
        scene = nullptr;
        EngineTest::TearDown();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->step(kFrame);
    }

    eng::RefPtr<eng::Scene> scene;
};

// Frames until the node left its parent, the last one included; -1 when it stayed.
int framesUntilGone(eng::Node* node, int budget, const std::function<void()>& eachFrame = {}) {
    for (int frame = 1; frame <= budget; ++frame) {
        // Called before the step, so its last call sees the state just before the frame in which
        // the node leaves.
        if (eachFrame) eachFrame();
        eng::Director::getInstance()->step(kFrame);
        // The node is read after the step that may have removed it, so the caller must hold a
        // reference of its own.
        if (!node->getParent()) return frame;
    }
    return -1;
}

TEST_F(EffectNodesTest, EachBurstRemovesItselfWhenItsLastPieceHasEndedAndNotBefore) {
    // Making and playing are separate because the pieces are counted between the two, before any
    // time has passed.
    struct Case {
        const char* what;
        std::function<COneShotEffect*()> make;
        std::function<void(COneShotEffect*)> play;
        int pieces;
        float lifetime;  // seconds of its slowest piece
    };
    const std::vector<eng::Vec2> targets{{300, 0}, {0, 200}};
    // The lifetimes are sums over the slowest piece. For the sword burst that is 0.3 + 0.98 + 2,
    // about 3.28 seconds, and its pieces are 25 blades in 2 rings, 50.
    const Case cases[] = {
        {"sword burst of 25 x 2",
         [] { return CBoomSword::create("UI/boomingEffects/ice.png", 25, 2, 200, 256, 10, 0.3f); },
         [](COneShotEffect* e) { static_cast<CBoomSword*>(e)->playBoom(); }, 50,
         // the second ring's farthest blade: 0.3 s late, 250 points at 256 a second, 2 s of fade
         0.3f + 250.0f / 256 + 2},
        {"flower burst",
         [] {
             // The counts 60 and 40 make up the 100 pieces expected for this burst.
             return CBoomFlower::create("UI/boomingEffects/leaf%d.png", 8, 60,
                                        "UI/boomingEffects/flower%d.png", 22, 40, {200, 120});
         },
         [](COneShotEffect* e) { static_cast<CBoomFlower*>(e)->playBoom(); }, 100, 5},
        {"ball with its tail",
         [] {
             // Two pieces, the ball and its tail, which together last 0.25 + 1.6 + 1 = 2.85
             // seconds.
             eng::Texture2D* ball = eng::TextureCache::getInstance().addImage("UI/ding.png");
             return CMoveBall::create(ball, {}, "UI/boomingEffects/dragon_tail.plist", {0, 1000}, {0, 0},
                                      0.25f, 0, 100, 100, 4, 0.2f);
         },
         [](COneShotEffect* e) { static_cast<CMoveBall*>(e)->play(); }, 2, 0.25f + 4 * 0.4f + 1},
        {"lightning to two points",
         [&] {
             // One piece for each of the two targets, lasting 5 * 0.1 * 3 + 1 = 2.5 seconds.
             return CLightningRays::create("UI/electronic/spr_lightning_%02d.png", 1, 5, targets, 0.1f, 3);
         },
         [](COneShotEffect* e) { static_cast<CLightningRays*>(e)->play(); }, 2, 5 * 0.1f * 3 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COneShotEffect* effect = c.make();
        ASSERT_NE(effect, nullptr);
        scene->addChild(effect);
        EXPECT_EQ(effect->getPiecesLeft(), c.pieces);
        c.play(effect);
        // Keeps the effect alive once it has left the scene, since its count of pieces is read
        // after that.
        eng::RefPtr<COneShotEffect> held(effect);
        int piecesAtLastFrame = -1;
        // 600 frames are 10 seconds, twice the longest lifetime in the table. An effect that stays
        // gives -1 and fails the comparison of times.
        const int gone = framesUntilGone(effect, 600, [&] { piecesAtLastFrame = effect->getPiecesLeft(); });
        // A piece was still running right before the last step, so the effect went in the very
        // frame in which that piece ended, not some frames later.
        EXPECT_GE(piecesAtLastFrame, 1);
        EXPECT_NEAR(static_cast<float>(gone) * kFrame, c.lifetime, 0.1f);
        EXPECT_EQ(effect->getPiecesLeft(), 0);
    }
}

TEST_F(EffectNodesTest, SwordBladesFlyOutAlongTheirTurnAndPicturesThatDoNotLoadGiveNoPiece) {
    CBoomSword* sword = CBoomSword::create("UI/boomingEffects/sword.png", 4, 2, 100, 1000, 45, 0);
    scene->addChild(sword);
    sword->playBoom();
    // Half a second is also short of the fade, so the blades still exist and rest at their final
    // places.
    frames(30);  // every move is over (at most 125 points at 1000 a second)
    eng::Node* batch = sword->getChildren().front();
    for (int tag = 0; tag < 8; ++tag) {
        eng::Node* blade = batch->getChildByTag(tag);
        ASSERT_NE(blade, nullptr);
        // Tags run through one ring after the other. Tag 5 is piece 1 of ring 1 and is turned by
        // 90 + 45 = 135 degrees.
        const int ring = tag / 4, piece = tag % 4;
        const float theta = static_cast<float>(piece * 90 + ring * 45);
        EXPECT_FLOAT_EQ(blade->getRotation(), theta);
        // Turned clockwise by theta on a screen whose y grows upwards.
        const float reach = std::hypot(blade->getPosition().x, blade->getPosition().y);
        // The angle is negated because rotation is clockwise: at 90 degrees the cosine is 0 and
        // the sine of -90 is -1, so the blade lies straight below the centre.
        EXPECT_NEAR(blade->getPosition().x, reach * fast_cos(-static_cast<int>(theta)), 0.01f);
        EXPECT_NEAR(blade->getPosition().y, reach * fast_sin(-static_cast<int>(theta)), 0.01f);
        // The distance varies by a quarter around the radius of 100, so a range is checked and the
        // direction is tested with the distance actually reached.
        EXPECT_GE(reach, 75);
        EXPECT_LE(reach, 125);
    }
    CBoomSword* missing = CBoomSword::create("UI/boomingEffects/none.png", 25, 2, 200, 256, 10, 0.3f);
    scene->addChild(missing);
    EXPECT_EQ(missing->getPiecesLeft(), 0);
    missing->playBoom();
    // With no piece to wait for, playing takes the node off the scene at once; no frame has been
    // stepped.
    EXPECT_EQ(missing->getParent(), nullptr);
}

TEST_F(EffectNodesTest, LightningStretchesOneBeamPerTargetAndSkipsATargetOnTheSpot) {
    CLightningRays* rays = CLightningRays::create("UI/electronic/spr_lightning_%02d.jpg", 1, 4,
                                                  {{100, 300}, {100, 100}, {105, 103}}, 0.1f, 6);
    // Targets are points of the scene and the beams start at the node, so it is placed before it
    // plays. The first target is then 200 straight up, the second at distance 0 and the third
    // about 5.8 away.
    rays->setPosition(100, 100);
    scene->addChild(rays);
    rays->play();
    ASSERT_EQ(rays->getRays().size(), 3u);
    const float unit = rays->getRays()[0]->getContentSize().width;
    eng::Sprite* up = rays->getRays()[0];
    EXPECT_TRUE(up->isVisible());
    EXPECT_FLOAT_EQ(up->getRotation(), -90);  // straight up, turned anticlockwise
    // The picture is stretched along its width until it covers the 200 points to the target.
    EXPECT_FLOAT_EQ(up->getScaleX(), 200 / unit);
    // The two targets within 10 points of the node show nothing and are done.
    EXPECT_FALSE(rays->getRays()[1]->isVisible());
    EXPECT_FALSE(rays->getRays()[2]->isVisible());
    EXPECT_EQ(rays->getPiecesLeft(), 1);
    eng::RefPtr<CLightningRays> held(rays);
    // The one remaining beam decides the end: 4 * 0.1 * 6 + 1 = 3.4 seconds.
    EXPECT_NEAR(static_cast<float>(framesUntilGone(rays, 600)) * kFrame, 4 * 0.1f * 6 + 1, 0.1f);
}

TEST_F(EffectNodesTest, MissileHeadsGrowToTheirTargetsAndANearTargetStopsItsHeadEarly) {
    const float speed = 600;
    eng::Texture2D* fork = eng::TextureCache::getInstance().addImage("UI/fish_fork.png");
    ASSERT_NE(fork, nullptr);
    // The heads' reach is measured in widths of this picture, so the test holds for any size of
    // it.
    const float length = fork->getContentSize().width;
    // One target half a picture away to the right, one three pictures up.
    CMultiHeadMissile* missile = CMultiHeadMissile::create(
        "UI/fish_fork.png", {500, 300}, {{500 + length / 2, 300}, {500, 300 + 3 * length}}, speed);
    eng::RefPtr<CMultiHeadMissile> held(missile);
    scene->addChild(missile);
    ASSERT_EQ(missile->getHeads().size(), 2u);
    eng::Sprite* near = missile->getHeads()[0];
    eng::Sprite* far = missile->getHeads()[1];
    EXPECT_EQ(near->getTag(), CMultiHeadMissile::kFirstHeadTag);
    EXPECT_FLOAT_EQ(far->getRotation(), -90);
    missile->play();
    // A head starts with none of its picture showing and uncovers it as it grows.
    EXPECT_FLOAT_EQ(far->getTextureRect().size.width, 0);
    // At 600 points a second a head gains 10 points a frame. The cast cuts off a part of a frame,
    // so the width may fall short by up to that much, which is the tolerance below.
    const int quarter = static_cast<int>(length / 4 / speed / kFrame);
    frames(quarter);
    EXPECT_NEAR(far->getTextureRect().size.width, length / 4, speed * kFrame);
    // The head moves by as much as it uncovers, in coordinates of the missile, which start at 0.
    EXPECT_NEAR(far->getPosition().y, length / 4, speed * kFrame);
    while (missile->isGrowing()) frames(1);
    // The near head stopped at the last fraction below its half.
    EXPECT_LE(near->getTextureRect().size.width, length / 2);
    // Growth goes in steps of a frame, so the near head ends at most one step, 10 points, short of
    // its half and does not pass it.
    EXPECT_GT(near->getTextureRect().size.width, length / 2 - speed * kFrame - 0.01f);
    // The far target is three pictures away, so this head is not stopped early and shows the whole
    // picture.
    EXPECT_FLOAT_EQ(far->getTextureRect().size.width, length);
    EXPECT_FLOAT_EQ(far->getTextureRect().origin.x, 0);
    // Measured from the end of the growth, another second passes before the missile removes
    // itself.
    EXPECT_NEAR(static_cast<float>(framesUntilGone(missile, 600)) * kFrame, 1, 0.05f);
}

}  // namespace
