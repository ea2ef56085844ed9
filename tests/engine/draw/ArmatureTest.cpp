/*
 * Builds armatures from an atlas and a skeleton description, plays their movements and checks bone
 * poses, movement events and what happens with unknown names. The set-up loads the description
 * into the shared ArmatureDataManager, where Armature::create then finds it by name. The Director
 * is stepped by 1/60 s, so the step counts in the tests can be read as animation frames.
 */
#include "engine/draw/Armature.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/director/Director.h"
#include "engine/draw/ArmatureDataManager.h"
#include "engine/draw/Sprite.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Armature;
using eng::MovementEventType;

class ArmatureTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // Has to come before the first Armature::create, which gives a skeleton without bones for
        // a name it can't find.
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("atlas.png", "atlas.plist",
                                                                                "cannon.xml"));
    }
    Armature* onStage() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        Armature* armature = Armature::create("cannon_body");
        scene->addChild(armature);
        return armature;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(1.0f / 60);
    }
};

TEST_F(ArmatureTest, BuildsBonesFromTheDescription) {
    Armature* armature = Armature::create("cannon_body");
    ASSERT_EQ(armature->getBoneCount(), 2u);
    EXPECT_EQ(armature->getBone("barrel")->getContentSize(), eng::Size(14, 12));
    // Bounding box of base (16 x 8 at 0,0) and barrel (14 x 12 at 0,10).
    EXPECT_EQ(armature->getContentSize(), eng::Size(16, 20));
    EXPECT_EQ(armature->getBone("barrel")->getZOrder(), 1);
    EXPECT_EQ(eng::ArmatureDataManager::getInstance().getArmatureData("no_bones"), nullptr);
}

TEST_F(ArmatureTest, PlaysAMovementWithTweenAndLoopFlag) {
    Armature* armature = onStage();
    std::vector<std::pair<MovementEventType, std::string>> events;
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id) { events.emplace_back(type, id); });

    // No tween and no loop: the movement starts at once and completes after a single pass.
    armature->getAnimation()->play("fire", 0, 0);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "fire");
    frames(5);
    EXPECT_NEAR(armature->getBonePose("barrel").position.y, 4, 1e-3);
    EXPECT_EQ(armature->getBone("barrel")->getContentSize(),
              eng::Size(12, 20));  // key frame 5 shows turned.png
    // 5 + 6 = 11 steps lead past the end of the movement, which leaves the barrel at y = 10, where
    // it also sits in the description.
    frames(6);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_NEAR(armature->getBonePose("barrel").position.y, 10, 1e-3);

    // Standby: a 10-frame tween from the current pose, then a looping rotation.
    armature->getAnimation()->play("standby", 10, -1);
    EXPECT_TRUE(armature->getAnimation()->isBlending());
    frames(10);
    EXPECT_FALSE(armature->getAnimation()->isBlending());
    // The first 10 steps were used up by the tween, so the rotation is counted from here: 10 after
    // 10 steps, and after 25 it has started over and stands at 5.
    frames(10);
    EXPECT_NEAR(armature->getBonePose("barrel").rotation, 10, 1e-3);
    frames(15);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_NEAR(armature->getBonePose("barrel").rotation, 5, 1e-3);  // wrapped round once

    // LOOP_COMPLETE comes once because 25 steps pass the end of the loop a single time. The tween
    // adds no event of its own, and a looping movement doesn't report COMPLETE.
    const std::vector<std::pair<MovementEventType, std::string>> expected = {
        {MovementEventType::START, "fire"},
        {MovementEventType::COMPLETE, "fire"},
        {MovementEventType::START, "standby"},
        {MovementEventType::LOOP_COMPLETE, "standby"}};
    EXPECT_EQ(events, expected);
}

TEST_F(ArmatureTest, UnknownNamesGiveEmptySkeletonsAndLogLines) {
    logLines.clear();
    Armature* empty = Armature::create("nothing");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getBoneCount(), 0u);
    empty->getAnimation()->play("fire");
    EXPECT_FALSE(empty->getAnimation()->isPlaying());
    Armature::create("cannon_body")->getAnimation()->play("no such movement");
    // The three lines cover an unknown armature, a movement played on an empty skeleton and an
    // unknown movement on a good one.
    EXPECT_EQ(logLines.size(), 3u);
    EXPECT_FALSE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("", "", "missing.xml"));
}

}  // namespace
