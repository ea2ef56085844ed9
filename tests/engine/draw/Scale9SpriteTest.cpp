#include "engine/draw/Scale9Sprite.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/draw/SpriteFrameCache.h"

namespace {

using eng::Rect;
using eng::Scale9Sprite;
using eng::Size;

class Scale9SpriteTest : public drawtest::DrawTest {};

TEST_F(Scale9SpriteTest, CapsKeepTheirSizeWhileTheCentreStretches) {
    // panel.png is 30 x 20; insets as the widgets use them: (w/2, h/2, 1, 1).
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(), Rect(15, 10, 1, 1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 20));
    EXPECT_EQ(panel->getContentSize(), Size(30, 20));
    panel->setPreferredSize(Size(200, 60));
    EXPECT_EQ(panel->getContentSize(), Size(200, 60));
    EXPECT_EQ(panel->getPreferredSize(), Size(200, 60));
    const auto& s = panel->getSlices();
    EXPECT_EQ(s[0].source, Rect(0, 0, 15, 10));  // top-left corner in the picture
    EXPECT_EQ(s[0].dest, Rect(0, 50, 15, 10));   // ... drawn at the node's top-left
    EXPECT_EQ(s[4].dest, Rect(15, 9, 171, 41));  // the centre takes the rest
    EXPECT_EQ(s[8].dest, Rect(186, 0, 14, 9));   // bottom-right keeps its size
    EXPECT_EQ(panel->getInsetRight(), 14);
    EXPECT_EQ(panel->getInsetBottom(), 9);

    panel->setContentSize(Size(10, 6));  // smaller than the caps: they shrink evenly
    EXPECT_FLOAT_EQ(panel->getSlices()[0].dest.size.width, 10 * 15.0f / 29);
    EXPECT_FLOAT_EQ(panel->getSlices()[4].dest.size.width, 0);
}

TEST_F(Scale9SpriteTest, FromFramesDefaultsAndFailures) {
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    Scale9Sprite* fromFrame = Scale9Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getContentSize(), Size(12, 20));
    EXPECT_EQ(fromFrame->getSlices()[4].source,
              Rect(4, 20.0f / 3, 4, 20.0f / 3));  // zero insets: middle third
    Scale9Sprite* defaults = Scale9Sprite::create(Rect(29, 19, 5, 5), "panel.png");  // insets past the edge
    EXPECT_EQ(defaults->getSlices()[4].source, Rect(29, 19, 1, 1));

    logLines.clear();
    EXPECT_EQ(Scale9Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
