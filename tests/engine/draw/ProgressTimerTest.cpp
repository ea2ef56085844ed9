/*
 * Checks how a progress timer's percentage moves under actions and which bar or sweep results from
 * it. The action tests put the timer into a running scene, since the director's steps advance the
 * actions, and read the percentage between steps. The shape test needs no scene: it sets type,
 * midpoint and change rate and reads the geometry at once.
 */
#include "engine/draw/ProgressTimer.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using eng::ProgressTimer;
using eng::Rect;
using eng::Vec2;

class ProgressTimerTest : public drawtest::DrawTest {};

TEST_F(ProgressTimerTest, PercentageFollowsAProgressAction) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    ProgressTimer* bar = ProgressTimer::create(eng::Sprite::create("panel.png"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(30, 20));
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(eng::ProgressTo::create(1.0f, 70));
    // The way from 20 to 70 takes one second, so each 0.2 s adds 10. The value is checked before
    // stepping, hence the 20 at the front; the second 70 shows that the bar holds after the action
    // ends.
    const float expected[] = {20, 30, 40, 50, 60, 70, 70};
    for (float percent : expected) {
        EXPECT_NEAR(bar->getPercentage(), percent, 1e-3);
        for (int i = 0; i < 20; ++i) eng::Director::getInstance()->step(0.01f);
    }
    // The start of 100 is given outright and replaces the bar's 70, so halfway down to 0 is 50.
    bar->runAction(eng::ProgressFromTo::create(0.5f, 100, 0));
    eng::Director::getInstance()->step(0.25f);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
}

TEST_F(ProgressTimerTest, ProgressToFromFullStartsFromEmptySoRepeatsRefill) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    ProgressTimer* bar = ProgressTimer::create(eng::Sprite::create("panel.png"));
    scene->addChild(bar);
    // A bar standing at 100 counts as empty when a round begins. Otherwise rounds two and three
    // would run from 100 to 100 and show no movement.
    bar->runAction(eng::Repeat::create(eng::ProgressTo::create(1.0f, 100), 3));
    // Each round fills the bar from empty again.
    for (int round = 0; round < 3; ++round) {
        // The steps of 0.25, 0.5 and 0.25 add up to one whole round and are exact in binary, so
        // rounds do not drift.
        eng::Director::getInstance()->step(0.25f);
        EXPECT_NEAR(bar->getPercentage(), 25, 1e-3) << round;
        eng::Director::getInstance()->step(0.5f);
        EXPECT_NEAR(bar->getPercentage(), 75, 1e-3) << round;
        eng::Director::getInstance()->step(0.25f);
    }
    EXPECT_NEAR(bar->getPercentage(), 100, 1e-3);
    // 99 is not full, so it is taken as the start and half the way to 0 is 49.5. From 100 the
    // action would begin at empty instead.
    bar->setPercentage(99);
    bar->runAction(eng::ProgressTo::create(1.0f, 0));
    eng::Director::getInstance()->step(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 49.5f, 1e-3);
}

TEST_F(ProgressTimerTest, BarAndRadialShapes) {
    ProgressTimer* timer = ProgressTimer::create(eng::Sprite::create("panel.png"));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));  // grows to the right, full height
    timer->setPercentage(25);
    // A quarter of the 30-wide picture is 7.5. The change rate of 0 upwards keeps the full height
    // of 20.
    EXPECT_EQ(timer->getBarRect(), Rect(0, 0, 7.5f, 20));
    timer->setMidpoint(Vec2(1, 0.5f));  // grows to the left
    // With the midpoint on the right edge the bar ends there, so it starts at 30 - 7.5 = 22.5.
    EXPECT_EQ(timer->getBarRect(), Rect(22.5f, 0, 7.5f, 20));
    timer->setPercentage(150);
    // Values above 100 are cut to 100.
    EXPECT_EQ(timer->getPercentage(), 100);

    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(25);
    // A quarter of the full circle of 360 degrees; reversing the direction only changes the sign.
    EXPECT_EQ(timer->getRadialSweep(), 90);
    timer->setReverseDirection(true);
    EXPECT_EQ(timer->getRadialSweep(), -90);
    timer->setColor(eng::Color3B{0, 255, 0});
    // The timer hands its colour on to the sprite it shows.
    EXPECT_EQ(timer->getSprite()->getColor(), (eng::Color3B{0, 255, 0}));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

}  // namespace
