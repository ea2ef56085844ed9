#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "host/gl/HeadlessContext.h"
#include "support/EngineTest.h"

namespace {

// The engine's own drawing pass through the GLES backend: nodes, fit policy and pixels.
class DirectorDrawTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        fishtest::EngineTest::SetUp();
        std::string error;
        context_ = fishhost::HeadlessContext::create(128, 64, &error);
        ASSERT_NE(context_, nullptr) << "no headless EGL context: " << error;
        renderer_ = eng::gles::GlesRenderer::create(&error);
        ASSERT_NE(renderer_, nullptr) << error;
        eng::Director::getInstance()->setRenderer(renderer_.get());
    }
    void TearDown() override {
        eng::Director::getInstance()->setRenderer(nullptr);
        fishtest::EngineTest::TearDown();
    }
    // RGB at a frame pixel, origin top left (as in a screenshot).
    std::vector<int> at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * 128 + static_cast<size_t>(x)) * 4;
        return {frame_[i], frame_[i + 1], frame_[i + 2]};
    }
    // RGB at a canvas point of the one-to-one canvas (origin bottom left, y up).
    std::vector<int> atCanvas(int x, int y) const { return at(x, 63 - y); }
    // Canvas points equal frame pixels; the scene runs and one frame is drawn and read.
    void drawOneToOne(eng::Scene* scene) {
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize({128, 64});
        director->setDesignResolutionSize(128, 64, eng::ResolutionPolicy::ShowAll);
        director->runWithScene(scene);
        director->step(0);
        frame_ = renderer_->readFrame();
    }
    // Non-black pixels of the canvas rectangle [x0, x1) x [y0, y1).
    int inkIn(int x0, int y0, int x1, int y1) const {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += atCanvas(x, y) != std::vector<int>{0, 0, 0};
        return ink;
    }

    std::unique_ptr<fishhost::HeadlessContext> context_;
    std::unique_ptr<eng::gles::GlesRenderer> renderer_;
    std::vector<uint8_t> frame_;
};

TEST_F(DirectorDrawTest, ASpriteShowsRightWayUpWhereTheFitPolicyPutsIt) {
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize({128, 64});
    director->setDesignResolutionSize(32, 32, eng::ResolutionPolicy::ShowAll);  // x2, bars left and right
    // Top row red, bottom row blue.
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    ASSERT_NE(texture, nullptr);
    auto* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setScale(16);  // 16 x 32 points: the canvas's left half
    sprite->setAnchorPoint({0, 0});
    auto* scene = eng::Scene::create();
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->step(0);
    frame_ = renderer_->readFrame();

    EXPECT_EQ(at(48, 8), (std::vector<int>{255, 0, 0}));   // the sprite's top, on the frame's upper half
    EXPECT_EQ(at(48, 56), (std::vector<int>{0, 0, 255}));  // its bottom
    EXPECT_EQ(at(8, 32), (std::vector<int>{0, 0, 0}));     // the bar left of the canvas
    EXPECT_EQ(at(80, 32), (std::vector<int>{0, 0, 0}));    // the canvas's right half, empty
}

// Within 2 of each channel (blending rounds).
void expectNear(const std::vector<int>& pixel, const std::vector<int>& expected) {
    ASSERT_EQ(pixel.size(), expected.size());
    for (size_t i = 0; i < pixel.size(); ++i) EXPECT_NEAR(pixel[i], expected[i], 2) << "channel " << i;
}

eng::Sprite* solidSprite(eng::Color4B color, float side) {
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(1, 1, {color.r, color.g, color.b, color.a});
    auto* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setScale(side);
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

TEST_F(DirectorDrawTest, ASpriteOfHigherZShowsOverALayerAddedAfterIt) {
    auto* scene = eng::Scene::create();
    eng::Sprite* sprite = solidSprite({255, 0, 0, 255}, 16);
    sprite->setPosition(40, 20);
    scene->addChild(sprite, 1);
    scene->addChild(eng::LayerColor::create({0, 0, 255, 255}), 0);
    drawOneToOne(scene);

    EXPECT_EQ(atCanvas(41, 21), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(atCanvas(55, 35), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(atCanvas(38, 28), (std::vector<int>{0, 0, 255}));  // left of the sprite
    EXPECT_EQ(atCanvas(48, 37), (std::vector<int>{0, 0, 255}));  // above it
    EXPECT_EQ(atCanvas(120, 60), (std::vector<int>{0, 0, 255}));
}

TEST_F(DirectorDrawTest, HalfTransparentRedOverBlueBlendsItsStraightAlpha) {
    // Straight alpha with the default blend: red x 128/255 + blue x (1 - 128/255).
    struct Case {
        const char* name;
        eng::Node* (*make)();
    };
    const Case cases[] = {
        {"layer of opacity 128",
         []() -> eng::Node* {
             auto* layer = eng::LayerColor::create({255, 0, 0, 255}, 32, 32);
             layer->setOpacity(128);
             return layer;
         }},
        {"sprite of a texture of alpha 128",
         []() -> eng::Node* {
             return solidSprite({255, 0, 0, 128}, 32);
         }},
        {"opaque sprite of opacity 128",
         []() -> eng::Node* {
             eng::Sprite* sprite = solidSprite({255, 0, 0, 255}, 32);
             sprite->setOpacity(128);
             return sprite;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create({0, 0, 255, 255}));
        scene->addChild(c.make());
        drawOneToOne(scene);
        expectNear(atCanvas(16, 16), {128, 0, 127});
        EXPECT_EQ(atCanvas(48, 16), (std::vector<int>{0, 0, 255}));  // beside it, the layer alone
    }
}

TEST_F(DirectorDrawTest, AScrollViewShowsItsContentInsideItsRectangleOnly) {
    auto* scene = eng::Scene::create();
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(40, 40));
    view->setPosition(20, 10);
    view->setContentSize(eng::Size(40, 40));
    // A red strip from the view's middle to 40 points past its right edge.
    auto* strip = eng::LayerColor::create({255, 0, 0, 255}, 60, 20);
    strip->setPosition(20, 10);
    view->addChild(strip);
    scene->addChild(view);
    drawOneToOne(scene);

    EXPECT_EQ(atCanvas(41, 21), (std::vector<int>{255, 0, 0}));  // inside the view
    EXPECT_EQ(atCanvas(58, 38), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(atCanvas(61, 30), (std::vector<int>{0, 0, 0}));  // the strip, past the view's right edge
    EXPECT_EQ(atCanvas(90, 30), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(inkIn(60, 0, 128, 64), 0);
}

TEST_F(DirectorDrawTest, AClippingNodeUnderAScaledParentLeavesThePixelsOutsideItsRectangleUntouched) {
    auto* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({0, 0, 255, 255}));  // blue everywhere first
    auto* parent = eng::Node::create();
    parent->setPosition(10, 5);
    parent->setScale(2);
    eng::ClippingNode* clip = eng::ClippingNode::create();
    clip->setPosition(5, 5);
    clip->setContentSize({20, 10});  // canvas (20, 15) to (60, 35)
    auto* red = eng::LayerColor::create({255, 0, 0, 255}, 200, 200);
    red->setPosition(-50, -50);  // covers the whole frame
    clip->addChild(red);
    parent->addChild(clip);
    scene->addChild(parent);
    drawOneToOne(scene);

    const std::vector<int> kRed{255, 0, 0}, kBlue{0, 0, 255};
    int redInside = 0, blueOutside = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool inside = x >= 20 && x < 60 && y >= 15 && y < 35;
            redInside += inside && atCanvas(x, y) == kRed;
            blueOutside += !inside && atCanvas(x, y) == kBlue;
        }
    }
    EXPECT_EQ(redInside, 40 * 20);
    EXPECT_EQ(blueOutside, 128 * 64 - 40 * 20);
}

TEST_F(DirectorDrawTest, AChineseLabelHasInkInItsBoxAndNoneOutside) {
    auto* scene = eng::Scene::create();
    auto* label = eng::LabelTTF::create("你好鱼", "", 20);
    label->setPosition(64, 32);  // its centre
    scene->addChild(label);
    drawOneToOne(scene);

    const eng::Size box = label->getContentSize();
    ASSERT_GT(box.width, 40);  // three glyphs of about 20 points
    const int left = static_cast<int>(64 - box.width / 2);
    const int right = static_cast<int>(64 + box.width / 2 + 1);
    const int bottom = static_cast<int>(32 - box.height / 2);
    const int top = static_cast<int>(32 + box.height / 2 + 1);
    // Each glyph leaves ink in its third of the box.
    const int third = (right - left) / 3;
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        EXPECT_GT(inkIn(left + g * third, bottom, left + (g + 1) * third, top), 10);
    }
    const int margin = 2;
    EXPECT_EQ(inkIn(0, 0, left - margin, 64), 0);
    EXPECT_EQ(inkIn(right + margin, 0, 128, 64), 0);
    EXPECT_EQ(inkIn(0, 0, 128, bottom - margin), 0);
    EXPECT_EQ(inkIn(0, top + margin, 128, 64), 0);
}

TEST_F(DirectorDrawTest, LabelsWithDifferentTextsTakeOneDrawCall) {
    auto* scene = eng::Scene::create();
    const char* texts[] = {"金币", "鱼 7", "Ab", "房间"};
    for (int i = 0; i < 4; ++i) {
        auto* label = eng::LabelTTF::create(texts[i], "", 14);
        label->setPosition(static_cast<float>(32 + 64 * (i % 2)), static_cast<float>(16 + 32 * (i / 2)));
        scene->addChild(label);
    }
    drawOneToOne(scene);
    EXPECT_EQ(renderer_->getDrawCallCount(), 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        const int x = 64 * (i % 2), y = 32 * (i / 2);
        EXPECT_GT(inkIn(x, y, x + 64, y + 32), 10);
    }
}

TEST_F(DirectorDrawTest, GlyphsAddedAfterTheirPageWasUploadedShow) {
    auto* scene = eng::Scene::create();
    auto* first = eng::LabelTTF::create("你好", "", 16);
    first->setPosition(32, 32);
    scene->addChild(first);
    drawOneToOne(scene);
    ASSERT_GT(inkIn(0, 0, 64, 64), 10);
    ASSERT_EQ(inkIn(64, 0, 128, 64), 0);

    // New glyphs on the page drawn before: the next frame uploads it again.
    auto* second = eng::LabelTTF::create("鱼虾", "", 16);
    second->setPosition(96, 32);
    scene->addChild(second);
    eng::Director::getInstance()->step(0);
    frame_ = renderer_->readFrame();
    EXPECT_GT(inkIn(64, 0, 128, 64), 10);
}

}  // namespace
