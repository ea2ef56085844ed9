/*
 * Checks how an Animate action leads a sprite through the frames of an animation: timing, loops,
 * the frame it ends on and the optional return to the original picture. Each test puts a sprite
 * into a running scene, starts the action and advances the Director in steps of 0.01 s, then tells
 * the shown frame by the sprite's texture or texture rectangle.
 */
#include "engine/draw/Animate.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/director/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Rect;

class AnimateTest : public drawtest::DrawTest {
protected:
    // Four frames cut from the atlas picture, left to right.
    eng::Animation* sheet(float delay, unsigned loops, bool restore) {
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage("atlas.png");
        eng::Animation* animation = eng::Animation::create();
        // Left edges are 0, 16, 32 and 48, so the rectangle's x alone identifies the frame.
        for (int i = 0; i < 4; ++i) animation->addSpriteFrameWithTexture(texture, Rect(16.0f * i, 0, 16, 16));
        animation->setDelayPerUnit(delay);
        animation->setLoops(loops);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }
    eng::Sprite* onStage() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        eng::Sprite* sprite = eng::Sprite::create("small.png");
        scene->addChild(sprite);
        return sprite;
    }
    static void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->step(dt);
    }
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndLoops) {
    eng::Sprite* sprite = onStage();
    eng::Animate* animate = eng::Animate::create(sheet(0.1f, 2, false));
    // 4 frames x 0.1 s x 2 loops.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    // The counts add up: the checks fall after 1, 11, 21, 31, 41 and 71 steps. At 41 the second
    // loop has begun, so x is 0 again.
    struct Step {
        int frames;
        float x;  // left edge of the shown frame
    } steps[] = {{1, 0}, {10, 16}, {10, 32}, {10, 48}, {10, 0}, {30, 48}};
    for (const Step& s : steps) {
        frames(s.frames, 0.01f);
        EXPECT_EQ(sprite->getTextureRect().origin.x, s.x);
    }
    frames(40, 0.01f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 48);  // no restore: stays on the last frame
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    eng::Sprite* sprite = onStage();
    sprite->runAction(eng::Animate::create(sheet(0.1f, 1, true)));
    frames(15, 0.01f);
    // The texture width tells the pictures apart: 64 is the atlas in mid-animation, 4 is
    // small.png, back once the 0.4 s have passed.
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
    frames(40, 0.01f);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(eng::Animate::create(nullptr), nullptr);
}

}  // namespace
