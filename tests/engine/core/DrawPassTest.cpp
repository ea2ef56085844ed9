/*
 * Checks what a stepped frame hands to the renderer: the canvas-to-frame matrix, the order of the
 * draw commands, and their geometry and colours. The fixture runs an empty scene, cases add colour
 * layers to it and step the director, and then they read back the commands of the last frame.
 * Layers are told apart by their red channel, so a list of red values stands for a draw order. The
 * gradient case is the exception and asks the layer for its corner colours without drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using eng::Color4B;
using eng::Director;
using eng::LayerColor;
using eng::Rect;
using eng::Size;
using eng::Vec2;

class DrawPassTest : public fishtest::EngineTest {
protected:
    // Frame and design canvas have the same size here, so the scale is 1 and nothing is cropped
    // unless a case changes it. No frame is stepped yet, so the renderer has begun none when a
    // test body starts.
    void SetUp() override {
        EngineTest::SetUp();
        Director::getInstance()->setFrameSize({1024, 640});
        Director::getInstance()->setDesignResolutionSize(1024, 640, eng::ResolutionPolicy::NoBorder);
        scene = eng::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // The red channel of each command's first corner: which layer drew it.
    std::vector<int> drawnReds() const {
        // Commands are listed in the order they were issued. at() throws on a command without
        // vertices instead of reading past the end.
        std::vector<int> reds;
        for (const auto& command : renderer.commands()) reds.push_back(command.vertices.at(0).color.r);
        return reds;
    }
    // Opaque, with green and blue at 0. The red value serves as the layer's identity, so it should
    // be unique within a case that reads drawnReds().
    static LayerColor* layer(uint8_t red, float w = 10, float h = 10) {
        return LayerColor::create(Color4B(red, 0, 0, 255), w, h);
    }

    eng::Scene* scene = nullptr;
};

// left and bottom are where the canvas's lower-left corner lands, in frame pixels. They are
// negative when the policy crops: NoBorder on 1024x768 scales the width to 1228.8, so left is
// (1024 - 1228.8)/2 = -102.4.
struct FitCase {
    Size frame;
    eng::ResolutionPolicy policy;
    float scaleX, scaleY, left, bottom;
};

TEST_F(DrawPassTest, FitPoliciesMapTheCanvasOntoTheFrame) {
    using P = eng::ResolutionPolicy;
    const FitCase cases[] = {
        // Cropped: the canvas is wider than the frame on its short axis.
        {{2340, 1080}, P::NoBorder, 2340 / 1024.0f, 2340 / 1024.0f, 0, (1080 - 640 * 2340 / 1024.0f) / 2},
        {{1024, 768}, P::NoBorder, 1.2f, 1.2f, (1024 - 1024 * 1.2f) / 2, 0},
        // Bars: the whole canvas centred on its long axis.
        {{2340, 1080}, P::ShowAll, 1.6875f, 1.6875f, (2340 - 1024 * 1.6875f) / 2, 0},
        {{1024, 768}, P::ShowAll, 1, 1, 0, 64},
        // Stretched: the canvas is the frame.
        {{2340, 1080}, P::ExactFit, 2340 / 1024.0f, 1.6875f, 0, 0},
        {{1024, 768}, P::ExactFit, 1, 1.2f, 0, 0},
    };
    Director* director = Director::getInstance();
    for (const FitCase& c : cases) {
        director->setFrameSize(c.frame);
        director->setDesignResolutionSize(1024, 640, c.policy);
        // The renderer values below are read after a drawn frame, so the new sizes need this step
        // first.
        director->step(1.0f / 60);
        // Adds the frame and policy to any failure in the rest of the loop body, since the
        // expectations do not name their case.
        SCOPED_TRACE(testing::Message()
                     << c.frame.width << "x" << c.frame.height << " policy " << static_cast<int>(c.policy));
        EXPECT_EQ(renderer.frameWidth(), static_cast<int>(c.frame.width));
        EXPECT_EQ(renderer.frameHeight(), static_cast<int>(c.frame.height));
        const eng::AffineTransform& m = renderer.canvasToFrame();
        EXPECT_FLOAT_EQ(m.a, c.scaleX);
        EXPECT_FLOAT_EQ(m.d, c.scaleY);
        // b and c are the off-diagonal terms: zero means the canvas is neither rotated nor skewed.
        EXPECT_EQ(m.b, 0);
        EXPECT_EQ(m.c, 0);
        EXPECT_NEAR(m.tx, c.left, 1e-3);
        EXPECT_NEAR(m.ty, c.bottom, 1e-3);
        // The canvas centre is the frame centre under every policy.
        EXPECT_TRUE(renderer.toFrame({512, 320}).equals({c.frame.width / 2, c.frame.height / 2}, 1e-3f));
        // A frame pixel goes back to the same design point the touches use.
        const Vec2 pixel(100, 200);  // from the top-left
        // convertToGL() takes y from the top, while toFrame() yields y from the bottom. In a frame
        // 1080 high, pixel y = 200 must therefore come back as 880.
        const Vec2 canvas = director->convertToGL(pixel);
        EXPECT_TRUE(renderer.toFrame(canvas).equals({pixel.x, c.frame.height - pixel.y}, 1e-2f));
    }
}

TEST_F(DrawPassTest, DrawsInZOrderAndSkipsHiddenSubtrees) {
    LayerColor* parent = layer(10);
    scene->addChild(parent, 0);
    parent->addChild(layer(5), -1);
    parent->addChild(layer(20), 1);
    parent->addChild(layer(15), 0);
    LayerColor* hidden = layer(99);
    hidden->addChild(layer(98));
    hidden->setVisible(false);
    scene->addChild(hidden, 5);
    scene->addChild(layer(1), -3);
    fishtest::stepFrames(1);
    // Layer 1 is first because its z is -3. Within the parent, the child at -1 goes before the
    // parent itself, then those at 0 and 1. Layers 99 and 98 are missing: hiding a node takes its
    // children with it, though the child is itself visible.
    EXPECT_EQ(drawnReds(), (std::vector<int>{1, 5, 10, 15, 20}));
    EXPECT_EQ(renderer.framesEnded(), renderer.framesBegun());
}

TEST_F(DrawPassTest, GeometryIsInCanvasPointsThroughTheParents) {
    LayerColor* parent = layer(1, 100, 100);
    parent->setPosition(200, 100);
    parent->setScale(2);
    LayerColor* child = layer(2, 10, 20);
    child->setPosition(5, 5);
    parent->addChild(child);
    scene->addChild(parent);
    fishtest::stepFrames(1);
    ASSERT_EQ(renderer.commands().size(), 2u);
    // A layer is placed by its lower-left corner and scales about its centre (250, 150).
    EXPECT_EQ(renderer.commands()[0].bounds(), Rect(150, 50, 200, 200));
    // The child sits 5 points inside the parent, doubled by the parent's scale: 150 + 2 * 5 = 160
    // and 50 + 2 * 5 = 60. Its 10x20 size doubles to 20x40.
    EXPECT_EQ(renderer.commands()[1].bounds(), Rect(160, 60, 20, 40));
    // Vertex 0 is the layer's own origin, so drawing and coordinate conversion must agree on the
    // same transform.
    EXPECT_EQ(renderer.commands()[1].vertices[0].position, child->convertToWorldSpace(Vec2(0, 0)));
    EXPECT_EQ(renderer.commands()[1].texture, nullptr);
}

TEST_F(DrawPassTest, DisplayedOpacityAndColourReachTheVertices) {
    LayerColor* parent = LayerColor::create(Color4B(255, 255, 255, 128), 10, 10);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 255});
    LayerColor* child = LayerColor::create(Color4B(200, 200, 200, 255), 10, 10);
    parent->addChild(child);
    scene->addChild(parent);
    fishtest::stepFrames(1);
    ASSERT_EQ(renderer.commands().size(), 2u);
    // Colour channels multiply down the tree: 200 * 255/255 = 200 for red and blue, 200 * 0/255 =
    // 0 for green. The child's opacity 255 becomes 255 * 128/255 = 128.
    EXPECT_EQ(renderer.commands()[1].vertices[3].color, Color4B(200, 0, 200, 128));
}

struct GradientCase {
    Vec2 vector;
    bool compressed;
    // Alpha of the corners bottom-left, bottom-right, top-left, top-right (start 255, end 0).
    uint8_t alpha[4];
};

TEST_F(DrawPassTest, GradientShadesFromStartToEndAlongItsVector) {
    // Start and end differ only in alpha, so alpha alone tells how far along the gradient a corner
    // lies. In the uncompressed row, 219 and 36 each stop 36 short of the full values 255 and 0.
    const GradientCase cases[] = {
        {{0, -1}, true, {0, 0, 255, 255}},     // default: start at the top
        {{1, 0}, true, {255, 0, 255, 0}},      // start on the left
        {{1, 1}, true, {255, 128, 128, 0}},    // diagonal, compressed: corners whole
        {{1, 1}, false, {255, 128, 128, 0}},   // a diagonal reaches the corners either way
        {{1, 0}, false, {219, 36, 219, 36}},   // not compressed: the sides fall short
        {{0, 0}, true, {255, 255, 255, 255}},  // no direction: the start colour
    };
    for (const GradientCase& c : cases) {
        auto* gradient = eng::LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 0), c.vector);
        gradient->setCompressedInterpolation(c.compressed);
        const auto colors = gradient->cornerColors();
        for (size_t i = 0; i < 4; ++i) {
            // A tolerance of 1 absorbs rounding, as at the midpoint, where the exact value is
            // 127.5.
            EXPECT_NEAR(colors[i].a, c.alpha[i], 1)
                << "vector " << c.vector.x << "," << c.vector.y << " corner " << i;
        }
    }
}

TEST_F(DrawPassTest, FadeCoversTheOldSceneThenUncoversTheNewOne) {
    scene->addChild(layer(1));
    auto* next = eng::Scene::create();
    next->addChild(layer(2));
    Director::getInstance()->replaceScene(eng::TransitionFade::create(1.0f, next, {0, 0, 255}));
    struct Step {
        float dt;
        int shownRed;
        uint8_t cover;
    };
    // The frame after the change, then a quarter in, three quarters in, the end.
    const Step steps[] = {{0, 1, 0}, {0.25f, 1, 128}, {0.5f, 2, 128}, {0.25f, 2, 0}};
    for (const Step& s : steps) {
        Director::getInstance()->step(s.dt);
        if (Director::getInstance()->getRunningScene() == next) {
            EXPECT_EQ(drawnReds(), std::vector<int>{s.shownRed});  // the fade is over: no colour
            continue;
        }
        const auto& commands = renderer.commands();
        ASSERT_EQ(commands.size(), 2u);
        EXPECT_EQ(commands[0].vertices[0].color.r, s.shownRed);
        // The cover is the second command, so it lies over the scene, and it spans the whole
        // canvas.
        EXPECT_EQ(commands[1].bounds(), Rect(0, 0, 1024, 640));
        EXPECT_EQ(commands[1].vertices[0].color, Color4B(0, 0, 255, s.cover));
    }
    // The loop takes its final branch only if the new scene is already running, so this line makes
    // sure the fade did end.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
}

TEST_F(DrawPassTest, WithoutARendererNothingIsDrawn) {
    scene->addChild(layer(1));
    // With a null renderer the director still steps; it just starts no frame on the fixture's
    // renderer. Putting the renderer back resumes drawing at the next step.
    Director::getInstance()->setRenderer(nullptr);
    fishtest::stepFrames(2);
    EXPECT_EQ(renderer.framesBegun(), 0);
    Director::getInstance()->setRenderer(&renderer);
    fishtest::stepFrames(1);
    EXPECT_EQ(renderer.framesBegun(), 1);
    EXPECT_EQ(renderer.commands().size(), 1u);
}

}  // namespace
