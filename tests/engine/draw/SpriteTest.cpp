/*
 * Builds sprites from files, rectangles, textures and atlas frames, and checks the geometry that
 * results: content size, offset, quad corners and texture coordinates. The expected coordinates
 * are pixels of the 64 x 32 atlas divided by its size, with quad corner 0 at the bottom left and
 * corner 3 at the top right. Later tests change a sprite's frame, flip and colour and read the
 * quad again, then cover failed creation and the limits on a batch's children.
 */
#include "engine/draw/Sprite.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;

class SpriteTest : public drawtest::DrawTest {
protected:
    // The base fixture is set up before the atlas is loaded. If the load fails, the fatal
    // assertion makes GoogleTest skip the test body, so the tests can look frames up without
    // checking the atlas again.
    void SetUp() override {
        DrawTest::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    }
};

TEST_F(SpriteTest, FromFileRectAndFrame) {
    Sprite* whole = Sprite::create("atlas.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(64, 32));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Sprite* part = Sprite::create("atlas.png", Rect(8, 4, 16, 8));
    EXPECT_EQ(part->getContentSize(), Size(16, 8));
    // The rectangle covers rows 4 to 12 counted from the picture's top, so its lower edge is at (4
    // + 8) / 32.
    EXPECT_EQ(part->getQuad().texCoords[0], Vec2(8.0f / 64, 12.0f / 32));  // bottom-left: v counts down

    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getContentSize(), Size(14, 12));  // the untrimmed size
    EXPECT_EQ(trimmed->getTextureRect(), Rect(40, 0, 10, 10));
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(3, 0));  // centred (2, 1) plus offset (1, -1)
    trimmed->setFlipX(true);
    // Flipping mirrors the trim offset about the centre: x becomes 2 - 1 = 1, while y stays 1 - 1
    // = 0.
    EXPECT_EQ(trimmed->getOffsetPosition(), Vec2(1, 0));
}

TEST_F(SpriteTest, RotatedFrameShowsItsOwnSizeAndTurnsTheTextureArea) {
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isTextureRectRotated());
    EXPECT_EQ(turned->getContentSize(), Size(12, 20));
    // Texture area (16, 0, 20, 12): the shown bottom-left corner is the area's top-left.
    const eng::SpriteQuad quad = turned->getQuad();
    EXPECT_EQ(quad.vertices[3], Vec2(12, 20));
    EXPECT_EQ(quad.texCoords[0], Vec2(16.0f / 64, 0));
    // Opposite corners of the area: u ends at 16 + 20 = 36 and v at 12. The shown height of 20
    // therefore runs along u and the shown width of 12 along v.
    EXPECT_EQ(quad.texCoords[3], Vec2(36.0f / 64, 12.0f / 32));
    // Copying the frame's texture rectangle without the flag, as some widgets do, swaps the sides.
    Sprite* copy = Sprite::createWithTexture(
        turned->getTexture(),
        eng::SpriteFrameCache::getInstance().spriteFrameByName("turned.png")->getTextureArea());
    EXPECT_EQ(copy->getContentSize(), Size(20, 12));
}

TEST_F(SpriteTest, DisplayFrameFlipColourAndOpacity) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    eng::SpriteFrame* turned = eng::SpriteFrameCache::getInstance().spriteFrameByName("turned.png");
    EXPECT_FALSE(sprite->isFrameDisplayed(turned));
    sprite->setDisplayFrame(turned);
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 20));
    eng::RefPtr<eng::SpriteFrame> shown = sprite->displayFrame();
    // Compared by content, not by pointer, so the sprite is free to return a different frame
    // object that describes the same area.
    EXPECT_EQ(shown->getRect(), turned->getRect());
    EXPECT_TRUE(shown->isRotated());

    sprite->setFlipY(true);
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_EQ(sprite->getQuad().texCoords[0], Vec2(36.0f / 64, 0));  // rotated: flip y swaps u
    sprite->setColor(eng::Color3B{166, 166, 166});
    sprite->setOpacity(166);
    // The colour reaches the quad unscaled by the opacity; premultiplying would give 166 * 166 /
    // 255 = 108 in the colour channels.
    EXPECT_EQ(sprite->getQuad().color, eng::Color4B(166, 166, 166, 166));
}

TEST_F(SpriteTest, MissingPictureOrFrameGivesNullAndALogLine) {
    // The unary plus turns each captureless lambda into a plain function pointer, which gives the
    // list the single element type it needs.
    for (auto make : {+[] { return Sprite::create("nothing.png"); },
                      +[] { return Sprite::createWithSpriteFrameName("nothing.png"); },
                      +[] { return Sprite::createWithTexture(nullptr); },
                      +[] { return Sprite::create("truncated.png"); }}) {
        logLines.clear();
        EXPECT_EQ(make(), nullptr);
    }
    EXPECT_FALSE(logLines.empty());
    EXPECT_NE(Sprite::create(), nullptr);  // an empty sprite is fine
}

TEST_F(SpriteTest, BatchTakesOnlySpritesOfItsTexture) {
    // A capacity of 1 is only a starting size: the second accepted sprite has to make it grow. The
    // sprite on another texture and the plain node are both refused, so the count stays at 2.
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create("atlas.png", 1);
    ASSERT_NE(batch, nullptr);
    batch->addChild(Sprite::createWithSpriteFrameName("plain.png"));
    batch->addChild(Sprite::createWithSpriteFrameName("turned.png"));
    batch->addChild(Sprite::create("small.png"));
    batch->addChild(eng::Node::create());
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_GE(batch->getCapacity(), 2u);
    EXPECT_EQ(eng::SpriteBatchNode::create("nothing.png"), nullptr);
}

}  // namespace
