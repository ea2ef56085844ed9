/*
 * Checks three effect actions: a shake, an endless rotation and a damped bounce of the scale. The
 * fixture gives each test one plain node in a running scene. The shake is first driven by hand, so
 * that its progress can be held at a chosen value; otherwise the actions run on the node through
 * the frame loop. The bounce is checked twice, as a list of steps and as the sequence that plays
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"
#include "ui/actions/BounceScale.h"
#include "ui/actions/RotateForever.h"
#include "ui/actions/ShakeAction.h"

namespace {

using eng::Vec2;

class EffectActionsTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        node = eng::Node::create();
        scene->addChild(node);
        // Each test's own frames then start from a scene that has already been stepped once.
        fishtest::stepFrames(1);
    }

    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};

TEST_F(EffectActionsTest, ShakeGrowsWithinItsStrengthAndReturnsHome) {
    node->setPosition(50, 60);
    eng::RefPtr<ShakeAction> shake = ShakeAction::create(1, 10);
    shake->startWithTarget(node);
    for (float t : {0.1f, 1.0f}) {
        SCOPED_TRACE(t);
        float largest = 0;
        // Progress stays fixed while the update repeats, so the 200 offsets share one limit: 1 at
        // t = 0.1 and 10 at t = 1. The largest must pass half of it, which a node at rest would
        // not.
        for (int i = 0; i < 200; ++i) {
            shake->update(t);
            const Vec2 offset = node->getPosition() - Vec2(50, 60);
            EXPECT_LE(std::fabs(offset.x), 10 * t + 1e-4f);
            EXPECT_LE(std::fabs(offset.y), 10 * t + 1e-4f);
            largest = std::fmax(largest, std::fmax(std::fabs(offset.x), std::fabs(offset.y)));
        }
        EXPECT_GT(largest, 5 * t);  // it does shake
    }
    // Stopping must bring the node home, wherever the last update left it.
    shake->stop();
    EXPECT_EQ(node->getPosition(), Vec2(50, 60));

    node->runAction(ShakeAction::createWithStrength(0.5f, 4, 0));
    fishtest::stepFrames(10);
    EXPECT_EQ(node->getPositionY(), 60);  // no strength on y
    // 40 frames in all are about 0.67 s, past the shake's 0.5 s, so it has ended by itself.
    fishtest::stepFrames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(50, 60));
}

TEST_F(EffectActionsTest, RotateForeverTurnsSteadilyAndNeverEnds) {
    node->setRotation(10);
    node->runAction(RotateForever::create(0.5f));
    fishtest::stepFrames(60);
    // Half a turn per second for 60 frames, or one second, adds 180 degrees to the initial 10.
    EXPECT_NEAR(node->getRotationX(), 190, 0.05);
    EXPECT_NEAR(node->getRotationY(), 190, 0.05);
    fishtest::stepFrames(120);  // three seconds: a turn and a half
    // 3 s give 540 degrees, and 540 mod 360 = 180. The remainder makes the check hold whether or
    // not the angle is wrapped.
    EXPECT_NEAR(std::fmod(node->getRotation() - 10, 360), 180, 0.1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(EffectActionsTest, BounceScaleSwingsUntilCloseToTheMiddle) {
    struct Case {
        float damping;
        // Each swing turns back and shrinks, with its duration, by the damping. At 0.4 the changes
        // are +1, -0.4, +0.16 and so on, giving 1, 0.6, 0.76. At 0.5 the next swing would land on
        // 0.5, midway between 0 and 1, and the list ends before it.
        std::vector<BounceScaleStep> steps;
    } const cases[] = {
        {0.5f, {{0, 0}, {1, 0.2f}}},
        {0.4f, {{0, 0}, {1, 0.2f}, {0.6f, 0.08f}, {0.76f, 0.032f}, {0.696f, 0.0128f}, {0.7216f, 0.00512f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damping);
        const std::vector<BounceScaleStep> steps = bounceScaleSteps(0, 1, 5, 0.2f, c.damping);
        ASSERT_EQ(steps.size(), c.steps.size());
        float total = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i].scale, c.steps[i].scale, 1e-5) << i;
            EXPECT_NEAR(steps[i].duration, c.steps[i].duration, 1e-6) << i;
            total += steps[i].duration;
        }
        eng::Sequence* bounce = CreateBounceScale(0, 1, 5, 0.2f, c.damping);
        EXPECT_NEAR(bounce->getDuration(), total, 1e-5);
        // A scale far from the start shows that the first step, with no duration, really sets 0.
        node->setScale(3);
        node->runAction(bounce);
        // 0.1 s is half of the first 0.2 s swing.
        fishtest::stepFrames(1, 0.1f);
        EXPECT_NEAR(node->getScale(), 0.5f, 1e-4);  // from 0 on its way to 1
        // 0.6 s in all is longer than either bounce; the longer one lasts about 0.33 s.
        fishtest::stepFrames(5, 0.1f);
        EXPECT_NEAR(node->getScale(), c.steps.back().scale, 1e-5);
    }
}

}  // namespace
