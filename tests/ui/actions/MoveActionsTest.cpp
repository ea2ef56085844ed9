/*
 * Checks the curve moves that turn a sprite along its path: Bezier curves to a point or by an
 * offset, and splines through given points. No scene is needed, because the tests start each
 * action on the sprite and step it by hand. Steps of unequal length let a test look at the heading
 * near the start and the end of a path, while the reversed actions are run in equal steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "support/EngineTest.h"
#include "ui/actions/BezierByEx.h"
#include "ui/actions/CardinalSplineToEx.h"

namespace {

using eng::Vec2;

class MoveActionsTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sprite = eng::Sprite::create();
    }

    eng::RefPtr<eng::Sprite> sprite;

    // Starts the action on the sprite and steps it in `frames` equal frames.
    void run(eng::ActionInterval* action, int frames) {
        action->startWithTarget(sprite.get());
        for (int i = 0; i < frames; ++i) action->step(action->getDuration() / static_cast<float>(frames));
    }
};

TEST_F(MoveActionsTest, BezierFacesItsWayAndFlipsWhenHeadingLeft) {
    struct Case {
        float side;  // 1: to the right, -1: to the left
        bool flipped;
    } const cases[] = {{1, false}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        sprite->setPosition(0, 0);
        // The end point comes first, then the two control points. Both lie above the line, so the
        // path climbs and then descends.
        eng::RefPtr<BezierToEx> move =
            BezierToEx::create(1, {{100 * c.side, 0}, {30 * c.side, 50}, {70 * c.side, 50}});
        move->startWithTarget(sprite.get());
        move->step(0.05f);
        EXPECT_EQ(sprite->isFlipY(), c.flipped);
        // Climbing: counter-clockwise of the heading, which is negative degrees.
        const float climb = c.side > 0 ? sprite->getRotation() : -180 - sprite->getRotation();
        // To the left, angles are measured back from -180. A climb of 40 degrees reads -40 to the
        // right and -140 to the left, and -180 + 140 = -40, so one limit serves both sides.
        EXPECT_LT(climb, -10);
        move->step(0.9f);
        // The last step is short, so the heading read after it belongs to the end of the curve.
        move->step(0.05f);
        const float descent = c.side > 0 ? sprite->getRotation() : 180 - sprite->getRotation();
        EXPECT_GT(descent, 10);
        EXPECT_TRUE(sprite->getPosition().equals(Vec2(100 * c.side, 0), 1e-3f));
        EXPECT_TRUE(move->isDone());
    }
}

TEST_F(MoveActionsTest, BezierStacksWithOtherMovesAndReverses) {
    sprite->setPosition(10, 20);
    eng::RefPtr<BezierByEx> move = BezierByEx::create(1, {{100, 0}, {0, 50}, {100, 50}});
    move->startWithTarget(sprite.get());
    move->step(0.5f);
    // At half time the curve weighs the start and end by 1/8 and the control points by 3/8: x =
    // 37.5 + 12.5 = 50 and y = 18.75 + 18.75 = 37.5, added to the start (10, 20).
    const Vec2 half(10 + 50, 20 + 37.5f);
    EXPECT_TRUE(sprite->getPosition().equals(half, 1e-3f));
    sprite->setPosition(sprite->getPosition() + Vec2(0, 5));  // someone else moves it meanwhile
    move->step(0.5f);
    // The foreign 5 up survives: the action adds its own movement to where the sprite is, giving y
    // = 20 + 5.
    EXPECT_TRUE(sprite->getPosition().equals(Vec2(110, 25), 1e-3f));

    eng::RefPtr<BezierByEx> back = move->reverse();
    // Seen from the far end, the end point is negated and the control points trade places, each
    // less the old end: (100, 50) - (100, 0) = (0, 50), and (0, 50) - (100, 0) = (-100, 50).
    EXPECT_EQ(back->getConfig().endPosition, Vec2(-100, 0));
    EXPECT_EQ(back->getConfig().controlPoint_1, Vec2(0, 50));
    EXPECT_EQ(back->getConfig().controlPoint_2, Vec2(-100, 50));
    run(back.get(), 10);
    EXPECT_TRUE(sprite->getPosition().equals(Vec2(10, 25), 1e-3f));
}

TEST_F(MoveActionsTest, SplinePassesItsPointsFacingItsWay) {
    const std::vector<Vec2> points{{0, 0}, {100, 0}, {100, 100}};
    eng::RefPtr<CatmullRomToEx> move = CatmullRomToEx::create(1, points);
    EXPECT_FLOAT_EQ(move->getTension(), 0.5f);
    // Three points make two equal stretches of time, so half time is exactly the middle point.
    EXPECT_TRUE(move->pointAt(0.5f).equals(Vec2(100, 0)));

    sprite->setPosition(0, 0);
    move->startWithTarget(sprite.get());
    move->step(0.25f);
    EXPECT_GT(sprite->getPositionX(), 0);
    EXPECT_FALSE(sprite->isFlipY());
    move->step(0.74f);
    // A last step of 0.01 s keeps the heading close to the path's final direction, straight up.
    move->step(0.01f);
    EXPECT_TRUE(sprite->getPosition().equals(Vec2(100, 100), 1e-3f));
    EXPECT_NEAR(sprite->getRotation(), -90, 5);  // heading up

    eng::RefPtr<CatmullRomToEx> back = move->reverse();
    EXPECT_EQ(back->getPoints(), std::vector<Vec2>(points.rbegin(), points.rend()));
    run(back.get(), 60);
    EXPECT_TRUE(sprite->isFlipY());  // the last stretch runs left
    EXPECT_TRUE(sprite->getPosition().equals(Vec2(0, 0), 1e-3f));
}

TEST_F(MoveActionsTest, SplineWithoutPointsLeavesTheNodeAlone) {
    sprite->setPosition(7, 8);
    eng::RefPtr<CardinalSplineToEx> move = CardinalSplineToEx::create(1, {}, 0);
    // With an empty point list, starting and stepping must still work and must not move the
    // sprite.
    run(move.get(), 4);
    EXPECT_EQ(sprite->getPosition(), Vec2(7, 8));
}

}  // namespace
