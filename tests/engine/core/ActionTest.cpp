/*
 * Steps actions frame by frame and compares the node's state with worked values at chosen frames.
 * A default frame lasts 1/60 s, so 30 frames are half a second and 60 a whole one. The fixture
 * puts an empty node into a running scene, because actions stand still on a node outside it.
 * Tables cover end values and ease curves; the other tests follow order, leftover time, removal,
 * pausing and reversal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/actions/ActionTransform.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using namespace eng;

class ActionTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene must be running before the node joins it, or the node's actions would not
        // advance.
        Director::getInstance()->runWithScene(Scene::create());
        node = Node::create();
        Director::getInstance()->getRunningScene()->addChild(node);
    }
    Node* node = nullptr;
};

// One action with the property it changes: `make` builds the action when its case runs, and `read`
// reduces the node's state to one number to compare with `end`.
struct EndCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;  // every one lasts 1 s
    std::function<float(Node*)> read;
    float end;
};

TEST_F(ActionTest, ActionsEndExactlyAtTheirDuration) {
    // The cases start from a new node at 0 with scale 1 and full white. RotateTo 350 ends at -10
    // because it takes the short way round, and TintBy takes red from 255 to 195.
    const EndCase cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {100, 0});
         },
         [](Node* n) { return n->getPositionX(); }, 100},
        {"MoveTo",
         [] {
             return MoveTo::create(1, {0, 77});
         },
         [](Node* n) { return n->getPositionY(); }, 77},
        {"RotateBy", [] { return RotateBy::create(1, 270); }, [](Node* n) { return n->getRotation(); }, 270},
        {"RotateTo", [] { return RotateTo::create(1, 350); }, [](Node* n) { return n->getRotation(); }, -10},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScaleY(); }, 3},
        {"ScaleBy", [] { return ScaleBy::create(1, 0.5f); }, [](Node* n) { return n->getScaleX(); }, 0.5f},
        {"FadeTo", [] { return FadeTo::create(1, 10); }, [](Node* n) { return float(n->getOpacity()); }, 10},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 0},
        {"TintTo", [] { return TintTo::create(1, 0, 128, 9); },
         [](Node* n) { return float(n->getColor().g); }, 128},
        {"TintBy", [] { return TintBy::create(1, -60, 0, 0); },
         [](Node* n) { return float(n->getColor().r); }, 195},
        {"Sequence",
         [] {
             // The parts last 0.25 + 0.75 = 1 s and their moves add up to 10 + 30 = 40.
             return Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.75f, {30, 0})});
         },
         [](Node* n) { return n->getPositionX(); }, 40},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
         },
         [](Node* n) { return n->getPositionX(); }, 40},
        {"EaseBackOut",
         [] {
             return EaseBackOut::create(MoveBy::create(1, {100, 0}));
         },
         [](Node* n) { return n->getPositionX(); }, 100},
        {"EaseElasticOut",
         [] {
             return EaseElasticOut::create(MoveBy::create(1, {100, 0}));
         },
         [](Node* n) { return n->getPositionX(); }, 100},
        {"DelayThenPlace",
         [] {
             // Place takes no time, so it must act in the same frame in which the delay ends; one
             // frame earlier x is still 0.
             return Sequence::create({DelayTime::create(1), Place::create({5, 5})});
         },
         [](Node* n) { return n->getPositionX(); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so position, colour or scale left by the last case cannot
        // reach the next one.
        node->removeFromParent();
        node = Node::create();
        Director::getInstance()->getRunningScene()->addChild(node);
        node->runAction(c.make());
        // One frame short of 1 s the action must still run and the value must not be there yet;
        // the 60th frame must bring both the exact end and the removal of the action.
        fishtest::stepFrames(59);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_NE(c.read(node), c.end);
        fishtest::stepFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
    }
}

TEST_F(ActionTest, SequenceRunsMovesAndCallsInOrder) {
    std::vector<Vec2> seen;
    node->runAction(Sequence::create({MoveBy::create(0.5f, {100, 0}),
                                      CallFunc::create([&] { seen.push_back(node->getPosition()); }),
                                      MoveBy::create(0.5f, {0, 50})}));
    // The call is due at frame 30. The recorded point (100, 0) shows that the first move was
    // complete by then and the second had not yet changed y.
    fishtest::stepFrames(29);
    EXPECT_TRUE(seen.empty());
    fishtest::stepFrames(1);
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 0}}));
    fishtest::stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ActionTest, RepeatOfASequenceRunsExactlyNTimesCarryingLeftoverTime) {
    int calls = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })}), 3));
    std::vector<int> perFrame;
    // A round takes 0.3 s, so calls fall due at 0.3, 0.6 and 0.9 s and are seen at 0.5, 0.75 and
    // 1.0 s. If the time left over in a frame were dropped, the counts would be 0, 1, 1, 2, 2. The
    // fifth frame shows that no fourth call comes.
    for (int i = 0; i < 5; ++i) {
        fishtest::stepFrames(1, 0.25f);
        perFrame.push_back(calls);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnAndSpeedAndStackedMoves) {
    // The spawn lasts as long as its longest part: the scale is done at frame 30 while the move
    // goes on to frame 60.
    node->runAction(Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2)}));
    node->runAction(MoveBy::create(1, {0, 100}));  // stacks with the spawn's move
    fishtest::stepFrames(30);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    fishtest::stepFrames(30);
    // Both moves must add their own share to the position; if they set it outright, one would wipe
    // out the other.
    EXPECT_TRUE(node->getPosition().equals({100, 100}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // At double speed the 1 s move ends after 30 frames, and x goes from 100 to 160.
    node->runAction(Speed::create(MoveBy::create(1, {60, 0}), 2));
    fishtest::stepFrames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 160);
}

TEST_F(ActionTest, RepeatForeverRunsUntilStopped) {
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    spin->setTag(7);
    fishtest::stepFrames(90);
    // 1.5 turns read as 540 degrees: the angle is not wrapped to 180, and no turn is lost where
    // one round passes into the next.
    EXPECT_FLOAT_EQ(node->getRotation(), 540);
    EXPECT_EQ(node->getActionByTag(7), spin);
    node->stopActionByTag(7);
    fishtest::stepFrames(10);
    EXPECT_FLOAT_EQ(node->getRotation(), 540);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BezierPassesItsPointsAndEndsOnTheEndPoint) {
    // The end point comes first, then the two control points.
    const BezierConfig curve{{100, 0}, {30, 50}, {70, 50}};
    node->setPosition(10, 10);
    node->runAction(BezierBy::create(1, curve));
    fishtest::stepFrames(30);
    // Halfway, x is 3/8 * 30 + 3/8 * 70 + 1/8 * 100 = 50 and y is 3/8 * (50 + 50) = 37.5; the
    // start (10, 10) is added because BezierBy is relative.
    EXPECT_TRUE(node->getPosition().equals({60, 47.5f}, 1e-3f));
    fishtest::stepFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(110, 10));

    // BezierTo takes the same points as absolute, so it ends on (100, 0) and not 100 further on.
    // The reversed relative curve then leads back to (0, 0).
    node->runAction(BezierTo::create(1, curve));
    fishtest::stepFrames(60);
    EXPECT_TRUE(node->getPosition().equals({100, 0}, 1e-4f));
    node->runAction(BezierBy::create(1, curve)->reverse());
    fishtest::stepFrames(60);
    EXPECT_TRUE(node->getPosition().equals({0, 0}, 1e-4f));
}

// Counts its own destruction in a counter of the test, which must outlive the node.
struct Mortal : Node {
    explicit Mortal(int& d) : deaths(d) {}
    ~Mortal() override { ++deaths; }
    int& deaths;
};

TEST_F(ActionTest, CallFuncNMayRemoveItsOwnNodeMidSequence) {
    int deaths = 0;
    bool lateCall = false;
    auto* mortal = new Mortal(deaths);
    mortal->autorelease();
    node->addChild(mortal);
    // The move ends at frame 6 and the callback then removes the node from its parent, which
    // destroys it while its own sequence is being stepped. The last call of the sequence must not
    // run.
    mortal->runAction(Sequence::create({MoveBy::create(0.1f, {5, 0}),
                                        CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                        CallFunc::create([&] { lateCall = true; })}));
    // A second action on the same node, so that more than one is running when the node goes away.
    mortal->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    fishtest::stepFrames(6);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(lateCall);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    // Two more frames show that nothing still steps the dead node.
    fishtest::stepFrames(2);
}

TEST_F(ActionTest, RemoveSelfAndVisibilityActions) {
    auto* child = Node::create();
    node->addChild(child);
    child->runAction(Sequence::create({Hide::create(), DelayTime::create(0.5f), ToggleVisibility::create(),
                                       DelayTime::create(0.5f), RemoveSelf::create()}));
    // Hide acts in the first frame. The toggle follows at frame 30 and the removal at frame 60, so
    // the child is still there at the check between them.
    fishtest::stepFrames(1);
    EXPECT_FALSE(child->isVisible());
    fishtest::stepFrames(29);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(node->getChildrenCount(), 1u);
    fishtest::stepFrames(30);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

// A way to wrap an action in an ease, with the eased progress expected at half time; 1 is the full
// distance, and a value may go beyond it.
struct EaseCase {
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float atHalf;
};

TEST_F(ActionTest, EaseCurvesReshapeProgress) {
    // The values follow from the curves at t = 0.5: EaseIn gives 0.5^2 = 0.25, EaseOut 0.5^(1/2) =
    // 0.7071, EaseSineIn 1 - cos(45 degrees) = 0.2929 and EaseExponentialIn 2^-5 = 0.03125.
    // EaseBackOut and EaseElasticOut are past the end at this point.
    const EaseCase cases[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.70710678f},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.5f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289322f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70710678f},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.03125f},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.96875f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The moves are relative, so the node must go back to 0 before each case.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.wrap(MoveBy::create(1, {1000, 0})));
        fishtest::stepFrames(30);
        // Over 1000 units the tolerance of 0.05 is a progress error of 0.00005. EaseBackOut stands
        // near 1087.7 here and must still come back to 1000.
        EXPECT_NEAR(node->getPositionX(), 1000 * c.atHalf, 0.05);
        fishtest::stepFrames(30);
        EXPECT_FLOAT_EQ(node->getPositionX(), 1000);
    }
}

// The smallest node a progress action can drive. It starts at 40, so a test can tell a start from
// the current value from a start at 0.
class Gauge : public Node, public ProgressTarget {
public:
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 40;
};

TEST_F(ActionTest, ProgressActionsDriveAProgressTarget) {
    auto* gauge = new Gauge();
    gauge->autorelease();
    node->addChild(gauge);
    gauge->runAction(ProgressTo::create(1, 100));
    fishtest::stepFrames(30);
    // Halfway from 40 to 100.
    EXPECT_FLOAT_EQ(gauge->percentage, 70);
    fishtest::stepFrames(30);
    EXPECT_FLOAT_EQ(gauge->percentage, 100);
    gauge->runAction(ProgressFromTo::create(0.5f, 100, 0));
    fishtest::stepFrames(30);
    EXPECT_FLOAT_EQ(gauge->percentage, 0);
    node->runAction(ProgressTo::create(0.5f, 10));  // not a progress node: harmless
    fishtest::stepFrames(30);
}

TEST_F(ActionTest, PausedNodesAndNodesOffScreenHoldTheirActions) {
    // The speed is 60 units a second, so one frame moves the node by 1.
    node->runAction(MoveBy::create(1, {60, 0}));
    node->pauseSchedulerAndActions();
    fishtest::stepFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    node->resumeSchedulerAndActions();
    fishtest::stepFrames(10);
    // The 10 paused frames do not count: after resuming, the move begins at its start and stands
    // at 10, not 20.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);

    // The same holds for a node with no parent: its action waits, without using up time, until the
    // node joins the running scene.
    auto* offScreen = Node::create();
    offScreen->runAction(MoveBy::create(1, {60, 0}));
    fishtest::stepFrames(10);
    EXPECT_FLOAT_EQ(offScreen->getPositionX(), 0);
    node->addChild(offScreen);
    fishtest::stepFrames(10);
    EXPECT_FLOAT_EQ(offScreen->getPositionX(), 10);
}

TEST_F(ActionTest, ClonesStartFreshAndReversesUndo) {
    auto* move = MoveBy::create(0.5f, {40, 20});
    // Held by a reference because it is cloned below, long after its run has ended.
    RefPtr<Sequence> sequence =
        Sequence::create({move, RotateBy::create(0.5f, 90), ScaleBy::create(0.5f, 2)});
    node->runAction(sequence.get());
    // The delay equals the 3 * 0.5 s of the sequence, so the reverse starts as the forward run
    // ends. Both take 3 s together, hence the 180 frames.
    node->runAction(Sequence::create({DelayTime::create(1.5f), sequence->reverse()}));
    fishtest::stepFrames(180);
    EXPECT_TRUE(node->getPosition().equals({0, 0}, 1e-4f));
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
    EXPECT_NEAR(node->getScale(), 1, 1e-5);

    // The original has already run to its end; the clone must still start from zero and make the
    // whole move again in 90 frames.
    node->runAction(sequence->clone());
    fishtest::stepFrames(90);
    EXPECT_TRUE(node->getPosition().equals({40, 20}, 1e-4f));
}

}  // namespace
