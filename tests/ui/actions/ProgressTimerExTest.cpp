/*
 * Drives a progress timer on a running scene, first by setting its shade by hand and then through
 * an action stepped with small fixed frames. The shade runs from green to the colour given with
 * setColor, and the action moves it along with the percentage.
 */
#include "ui/ext/ProgressTimerEx.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"
#include "ui/actions/ProgressToEx.h"

namespace {

using eng::Color3B;

class ProgressTimerExTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        timer = ProgressTimerEx::createEx(eng::Sprite::create());
        scene->addChild(timer);
        fishtest::stepFrames(1);
    }

    eng::Scene* scene = nullptr;
    ProgressTimerEx* timer = nullptr;
};

TEST_F(ProgressTimerExTest, ShadesFromItsColourOnlyOnceATargetIsGiven) {
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B::GREEN);
    timer->setPercentageColor(1);
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B::GREEN);  // no shading yet

    timer->setColor(Color3B{255, 0, 100});
    EXPECT_TRUE(timer->isShading());
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B::GREEN);  // the target is only remembered
    // Each channel is blended from green and cut to a whole number: at 0.3, red is 76.5 and
    // becomes 76, green is 178.5 and becomes 178. At 2 the blend runs past the target, and each
    // channel is held within 0 to 255 while blue still reaches 200.
    const struct {
        float t;
        Color3B color;
    } cases[] = {{0, {0, 255, 0}},
                 {0.5f, {127, 127, 50}},
                 {0.3f, {76, 178, 30}},
                 {1, {255, 0, 100}},
                 {2, {255, 0, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        timer->setPercentageColor(c.t);
        EXPECT_EQ(timer->getSprite()->getColor(), c.color);
    }
    EXPECT_EQ(ProgressTimerEx::createEx(nullptr), nullptr);
}

TEST_F(ProgressTimerExTest, ProgressActionMovesPercentageAndColourTogether) {
    timer->setPercentage(20);
    timer->setColor(Color3B{255, 0, 0});
    timer->runAction(ProgressToEx::create(1, 70, timer));
    fishtest::stepFrames(50, 0.01f);
    EXPECT_NEAR(timer->getPercentage(), 45, 1e-3);
    // The shade follows the action's own progress, not the percentage: halfway gives 127, where 45
    // percent would give 114.
    EXPECT_EQ(timer->getSprite()->getColor(), (Color3B{127, 127, 0}));
    fishtest::stepFrames(60, 0.01f);
    EXPECT_NEAR(timer->getPercentage(), 70, 1e-3);
    EXPECT_EQ(timer->getSprite()->getColor(), (Color3B{255, 0, 0}));

    // A full timer fills again from empty, as the engine's progress action does.
    timer->setPercentage(100);
    timer->runAction(ProgressToEx::create(1, 50, timer));
    fishtest::stepFrames(50, 0.01f);
    // Halfway from 0 to 50 is 25; a run down from 100 would stand at 75 here.
    EXPECT_NEAR(timer->getPercentage(), 25, 1e-3);
}

}  // namespace
