#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/scene/Scene.h"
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

    std::unique_ptr<fishhost::HeadlessContext> context_;
    std::unique_ptr<eng::gles::GlesRenderer> renderer_;
    std::vector<uint8_t> frame_;
};

TEST_F(DirectorDrawTest, ASpriteShowsRightWayUpWhereTheFitPolicyPutsIt) {
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize({128, 64});
    director->setDesignResolutionSize(32, 32, eng::ResolutionPolicy::ShowAll);  // x2, bars left and right
    // Top row red, bottom row blue.
    eng::Texture2D* texture =
        eng::Texture2D::createWithPixels(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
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

}  // namespace
