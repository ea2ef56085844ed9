/*
 * Drives the shared director frame by frame and checks which scene runs, in what order scenes
 * enter and leave, and how a design canvas is scaled to a frame. Scenes append their life-cycle
 * hooks to a log held by the fixture, and the cases compare it with an exact sequence.
 * replaceScene() only queues the change, so a case has to step a frame before it looks for the
 * effect, while runWithScene() on an idle director makes the scene current at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using eng::Director;

class RecordingScene : public eng::Scene {
public:
    // The scene comes back autoreleased, so the caller owns no reference. A case that looks at a
    // scene after it has left must hold it in a RefPtr.
    static RecordingScene* create(std::string name, std::vector<std::string>& log) {
        auto* s = new RecordingScene(std::move(name), log);
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        log_.push_back(name_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override { log_.push_back(name_ + ".didFinish"); }
    void onExitTransitionDidStart() override { log_.push_back(name_ + ".didStart"); }
    void onExit() override {
        log_.push_back(name_ + ".exit");
        Scene::onExit();
    }

private:
    RecordingScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    // A reference, not a copy: the vector must outlive the scene, because hooks still write to it
    // when the scene is torn down.
    std::vector<std::string>& log_;
};

// The scenes outlive the test body (the fixture resets the director), so the
// log they write to lives in the fixture.
class DirectorTest : public fishtest::EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplaceSceneSwitchesDuringTheNextStep) {
    Director* director = Director::getInstance();
    auto* first = RecordingScene::create("a", log);
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), first);

    auto* second = RecordingScene::create("b", log);
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    fishtest::stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    // A plain replacement logs no "a.didStart"; that hook shows up only when a transition runs.
    // The old scene exits before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.didFinish", "a.exit", "b.enter", "b.didFinish"}));
}

TEST_F(DirectorTest, FadeRunsBothScenesWithoutTouchesUntilItEnds) {
    Director* director = Director::getInstance();
    eng::RefPtr<RecordingScene> oldScene = RecordingScene::create("old", log);  // checked after it leaves
    director->runWithScene(oldScene.get());
    int oldTicks = 0;
    oldScene->schedule([&](float) { ++oldTicks; }, "tick");
    auto* newScene = RecordingScene::create("new", log);
    int newTicks = 0;
    newScene->schedule([&](float) { ++newTicks; }, "tick");
    // Drops "old.enter" and "old.didFinish", so the sequences below start with the transition.
    log.clear();

    director->replaceScene(eng::TransitionFade::create(2.0f, newScene, eng::Color3B::WHITE));
    fishtest::stepFrames(1);  // the transition takes over; the new scene enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"old.didStart", "new.enter"}));
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_TRUE(newScene->isRunning());
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());

    // Frame 120 in total. The fade starts from zero on the first frame, so only 119/60 s have
    // passed and both scenes still run.
    fishtest::stepFrames(119);
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_EQ(oldTicks, 120);
    // One less than the old scene: the new scene enters during frame 1, after that frame's
    // callbacks have run, and ticks from frame 2 on.
    EXPECT_EQ(newTicks, 119);
    fishtest::stepFrames(1);  // 2 s after the start
    EXPECT_EQ(director->getRunningScene(), newScene);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    EXPECT_EQ(log, (std::vector<std::string>{"old.didStart", "new.enter", "old.exit", "new.didFinish"}));
    fishtest::stepFrames(1);
    EXPECT_EQ(oldTicks, 121);  // cleaned up with its exit
    // 122 frames have been stepped. The new scene ticked on frames 2 to 122, the old one on frames
    // 1 to 121, including the frame in which it left.
    EXPECT_EQ(newTicks, 121);
}

TEST_F(DirectorTest, FadeCutShortByAnotherSceneDropsItsNewScene) {
    Director* director = Director::getInstance();
    director->runWithScene(RecordingScene::create("old", log));
    eng::RefPtr<RecordingScene> dropped = RecordingScene::create("new", log);
    int droppedTicks = 0;
    dropped->schedule([&](float) { ++droppedTicks; }, "tick");
    director->replaceScene(eng::TransitionFade::create(2.0f, dropped.get()));
    fishtest::stepFrames(10);
    // Removes the entries of the fade's start, leaving only what the interruption causes.
    log.clear();

    director->replaceScene(RecordingScene::create("third", log));
    fishtest::stepFrames(2);
    // At frame 10 of a 2 s fade both scenes are running, so both must exit before the third
    // enters. "new.didFinish" is absent because its fade never completed.
    EXPECT_EQ(log, (std::vector<std::string>{"old.exit", "new.exit", "third.enter", "third.didFinish"}));
    EXPECT_FALSE(dropped->isRunning());
    // The RefPtr keeps the node alive, so this shows that the callback was removed by cleanup and
    // not merely lost with the node.
    EXPECT_FALSE(dropped->isScheduled("tick"));
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, StoppedDirectorRunsNoFrameAndEndStopsIt) {
    Director* director = Director::getInstance();
    director->runWithScene(RecordingScene::create("a", log));
    int ticks = 0;
    director->getRunningScene()->schedule([&](float) { ++ticks; }, "tick");

    director->stopAnimation();
    fishtest::stepFrames(3);
    EXPECT_EQ(ticks, 0);
    // Steps taken while stopped are not counted as frames, and neither is runWithScene().
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->startAnimation();
    fishtest::stepFrames(1);
    EXPECT_EQ(ticks, 1);

    director->end();
    fishtest::stepFrames(2);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(log.back(), "a.exit");
    // Still 1 after two more steps: ending the director exits the scene without another round of
    // callbacks.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
    Director* director = Director::getInstance();
    auto* below = RecordingScene::create("below", log);
    director->runWithScene(below);
    director->pushScene(RecordingScene::create("top", log));
    // The push and the pop get a step of their own, so the log shows the top scene both entering
    // and leaving.
    fishtest::stepFrames(1);
    director->popScene();
    fishtest::stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), below);
    // The scene below exits when covered and enters again as the same object when uncovered, so
    // code in its enter hook runs twice.
    EXPECT_EQ(log, (std::vector<std::string>{"below.enter", "below.didFinish", "below.exit", "top.enter",
                                             "top.didFinish", "top.exit", "below.enter", "below.didFinish"}));
}

// The frame and policy are the input, the rest is expected. The frame is in pixels; the visible
// size and origin are in design points.
struct ResolutionCase {
    eng::Size frame;
    eng::ResolutionPolicy policy;
    float scaleX, scaleY;
    eng::Size visible;
    eng::Vec2 origin;
};

TEST_F(DirectorTest, DesignResolutionPolicies) {
    using P = eng::ResolutionPolicy;
    // For a 1920x1080 frame the axis ratios are 1920/1024 = 1.875 and 1080/640 = 1.6875. NoBorder
    // takes the larger for both axes, which leaves 1080/1.875 = 576 points of height visible,
    // starting at (640 - 576)/2 = 32. ShowAll takes the smaller and shows the whole canvas;
    // ExactFit uses one ratio per axis.
    const ResolutionCase cases[] = {
        {{1920, 1080}, P::NoBorder, 1.875f, 1.875f, {1024, 576}, {0, 32}},
        {{1024, 768}, P::NoBorder, 1.2f, 1.2f, {1024 / 1.2f, 640}, {(1024 - 1024 / 1.2f) / 2, 0}},
        {{1920, 1080}, P::ShowAll, 1.6875f, 1.6875f, {1024, 640}, {0, 0}},
        {{1920, 1080}, P::ExactFit, 1.875f, 1.6875f, {1024, 640}, {0, 0}},
    };
    Director* director = Director::getInstance();
    director->setFrameSize({800, 480});
    EXPECT_EQ(director->getWinSize(), eng::Size(800, 480));  // no design size yet
    for (const auto& c : cases) {
        director->setFrameSize(c.frame);
        director->setDesignResolutionSize(1024, 640, c.policy);
        EXPECT_FLOAT_EQ(director->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(director->getScaleY(), c.scaleY);
        EXPECT_TRUE(director->getVisibleSize().equals(c.visible, 1e-3f));
        EXPECT_TRUE(director->getVisibleOrigin().equals(c.origin, 1e-3f));
        // The window size stays the full design size even when NoBorder crops part of it away.
        EXPECT_EQ(director->getWinSize(), eng::Size(1024, 640));
    }
    // The frame's top-left pixel is the design point at the top-left of the visible area.
    director->setFrameSize({1920, 1080});
    director->setDesignResolutionSize(1024, 640, P::NoBorder);
    // Input y runs down from the top and design y runs up from the bottom, so the top edge is the
    // visible origin plus the visible height: 32 + 576 = 608.
    EXPECT_TRUE(director->convertToGL({0, 0}).equals({0, 608}, 1e-3f));
    EXPECT_EQ(eng::Scene::create()->getContentSize(), eng::Size(1024, 640));
}

}  // namespace
