/*
 * Checks the life of a particle system: reading its list, emitting only on screen, stopping by
 * duration or on request, and refusing unusable lists. The helpers start a scene and step the
 * director, which drives the system once it is a child of that scene. Counts are checked as ranges
 * or after enough frames.
 */
#include "engine/draw/ParticleSystem.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

using eng::ParticleSystem;

class ParticleSystemTest : public drawtest::DrawTest {
protected:
    // Makes a new scene the running one; nodes added to it are then updated by the director's
    // steps.
    eng::Scene* stage() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        return scene;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(1.0f / 60);
    }
};

TEST_F(ParticleSystemTest, ReadsTheListAndEmitsWhileOnScreen) {
    // Held by a reference because the system goes through ten frames before it gets a parent that
    // would keep it alive.
    eng::RefPtr<ParticleSystem> bubbles = ParticleSystem::create("bubbles.plist");
    ASSERT_NE(bubbles, nullptr);
    EXPECT_EQ(bubbles->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(bubbles->getEmissionRate(), 20);  // particles / life span
    EXPECT_EQ(bubbles->getBlendFunc(), eng::BlendFunc::additive());
    EXPECT_NE(bubbles->getTexture(), nullptr);
    bubbles->setPosition(100, 50);
    bubbles->setScale(2);
    frames(10);
    EXPECT_EQ(bubbles->getParticleCount(), 0u);  // not on screen yet

    stage()->addChild(bubbles.get());
    frames(30);
    const size_t count = bubbles->getParticleCount();
    // Thirty frames are half a second, which at 20 particles a second gives about ten.
    EXPECT_GT(count, 5u);
    EXPECT_LE(count, 20u);
    for (const auto& p : bubbles->getParticles()) {
        EXPECT_GT(p.position.y, 0);  // launched upwards
        EXPECT_LT(p.size, 8.01f);
    }
    frames(30);  // the duration of 0.5 s is over: emission stops by itself
    EXPECT_FALSE(bubbles->isActive());
}

TEST_F(ParticleSystemTest, StopsAndRemovesItselfWhenAsked) {
    eng::Scene* scene = stage();
    ParticleSystem* bubbles = ParticleSystem::create("bubbles.plist");
    // Replaces the list's 0.5 s, so that the emission ends through stopSystem and not by itself.
    bubbles->setDuration(ParticleSystem::kDurationInfinity);
    bubbles->setAutoRemoveOnFinish(true);
    scene->addChild(bubbles);
    frames(20);
    EXPECT_TRUE(bubbles->isActive());
    bubbles->stopSystem();
    // Stopping ends only the emission. The node stays in the scene until its living particles are
    // gone.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    frames(90);  // longer than the longest life
    // The scene is asked and not the system, since the raw pointer may be dangling once the scene
    // has let go of it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, BrokenListsGiveNullAndALogLine) {
    // A missing file, a list that holds sprite frames and a file that is no list at all have to
    // fail alike.
    for (const char* file : {"nothing.plist", "atlas.plist", "font.fnt"}) {
        logLines.clear();
        EXPECT_EQ(ParticleSystem::create(file), nullptr) << file;
        EXPECT_FALSE(logLines.empty()) << file;
    }
}

}  // namespace
