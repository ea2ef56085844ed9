/*
 * Checks the clip rectangles that clipping nodes set for what is drawn beneath them. The tests
 * build a small tree, draw a frame and read the recorded commands, where a layer is found by its
 * red value. They cover how a rectangle is mapped through its parents, empty and nested clips, and
 * the fall back to the content rectangle.
 */
#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::ClippingNode;
using eng::Color4B;
using eng::Director;
using eng::LayerColor;
using eng::Rect;
using eng::Size;
using eng::Vec2;

// Compares with a tolerance, because mapping through a rotation leaves rounding errors.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// The canvas is the frame (1024 x 640), so clip rectangles read as canvas points.
class ClippingNodeTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = eng::Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A colour layer whose red channel names it in the recorded commands.
    static LayerColor* layer(uint8_t red, float w = 10, float h = 10) {
        // The red value must be unique among the layers of a frame, since drawnBy returns the
        // first match.
        return LayerColor::create(Color4B(red, 0, 0, 255), w, h);
    }
    // The recorded command drawn by the layer of this red, or null.
    const eng::RecordingRenderer::Command* drawnBy(uint8_t red) const {
        // The result points into the renderer's own list, so it is read before another frame is
        // drawn.
        for (const auto& command : renderer.commands())
            if (command.vertices.at(0).color.r == red) return &command;
        return nullptr;
    }
    // A step of zero time draws the tree without moving anything on.
    void drawFrame() { Director::getInstance()->step(0); }

    eng::Scene* scene = nullptr;
};

TEST_F(ClippingNodeTest, ChildrenDrawInsideTheRectangleMappedThroughTheParents) {
    struct Case {
        const char* name;
        Vec2 parentPosition;
        float parentScale;
        float rotation;  // of the clipping node
        Vec2 position, anchor;
        Size content;
        bool setRect;
        Rect rect;      // set as the clip rectangle when setRect
        Rect expected;  // in canvas points
    };
    // With a centred anchor the origin is (200 - 50, 100 - 25) = (150, 75). Under the scaled
    // parent it is (10 + 2 * (5 + 10), 20 + 2 * (5 + 0)) = (40, 30), and the size 30 x 40 doubles
    // to 60 x 80. In the eighth turn the box is as wide as the square's diagonal, 100 * 1.41421,
    // and reaches half of that below the node.
    const Case cases[] = {
        {"content rectangle", {}, 1, 0, {100, 50}, {}, {200, 100}, false, {}, {100, 50, 200, 100}},
        {"centred anchor", {}, 1, 0, {200, 100}, {0.5f, 0.5f}, {100, 50}, false, {}, {150, 75, 100, 50}},
        {"clip rectangle under a moved, scaled parent",
         {10, 20},
         2,
         0,
         {5, 5},
         {},
         {500, 500},
         true,
         {10, 0, 30, 40},
         {40, 30, 60, 80}},
        // Turned a quarter clockwise: the rectangle now stands below its origin.
        {"quarter turn", {}, 1, 90, {200, 100}, {}, {100, 50}, false, {}, {200, 0, 50, 100}},
        // Turned by 45 degrees: the box around the turned square.
        {"eighth turn: the box around it",
         {},
         1,
         45,
         {300, 300},
         {},
         {100, 100},
         false,
         {},
         {300, 300 - 70.710678f, 141.42136f, 141.42136f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the last case's tree, whose layers use the same red values.
        scene->removeAllChildren();
        auto* parent = eng::Node::create();
        parent->setPosition(c.parentPosition);
        parent->setScale(c.parentScale);
        // Without a rectangle of its own the node clips to its content size.
        ClippingNode* clip = c.setRect ? ClippingNode::create(c.rect) : ClippingNode::create();
        clip->setPosition(c.position);
        clip->setAnchorPoint(c.anchor);
        clip->setContentSize(c.content);
        clip->setRotation(c.rotation);
        // A child with negative order draws first, so the clip must already be in force before the
        // node's own turn comes.
        clip->addChild(layer(1), -1);  // drawn before the node itself
        clip->addChild(layer(2));
        parent->addChild(clip);
        scene->addChild(parent);
        scene->addChild(layer(3));  // a sibling after it: not clipped
        drawFrame();

        for (uint8_t red : {1, 2}) {
            const auto* command = drawnBy(red);
            ASSERT_NE(command, nullptr) << int{red};
            // Exactly one clip for both children, so it is neither missing for the early child nor
            // applied twice.
            ASSERT_EQ(command->clips.size(), 1u) << int{red};
            expectRectNear(command->clips[0], c.expected);
        }
        ASSERT_NE(drawnBy(3), nullptr);
        // The clip must end with its node, or it would also cut what is drawn later in the frame.
        EXPECT_FALSE(drawnBy(3)->isClipped());
    }
}

TEST_F(ClippingNodeTest, AnEmptyRectangleDrawsNothingOfTheChildren) {
    struct Case {
        const char* name;
        Size content;
        bool setRect;
        Rect rect;
        float parentScale;
    };
    // An empty area can come from the content size, from the rectangle or from a parent's scale. A
    // negative height counts as empty and is not turned round into a positive one.
    const Case cases[] = {
        {"no content size", {}, false, {}, 1},
        {"zero width", {100, 100}, true, {10, 10, 0, 50}, 1},
        {"negative height", {100, 100}, true, {10, 10, 50, -20}, 1},
        {"parent scaled to nothing", {100, 100}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto* parent = eng::Node::create();
        parent->setScale(c.parentScale);
        ClippingNode* clip = ClippingNode::create();
        clip->setContentSize(c.content);
        if (c.setRect) clip->setClipRect(c.rect);
        // The layer has a size of its own, so its absence from the commands is due to the clip and
        // not to an empty layer.
        clip->addChild(layer(1, 50, 50));
        parent->addChild(clip);
        scene->addChild(parent);
        scene->addChild(layer(3));
        drawFrame();
        // The children are left out altogether: no command is recorded for them, not even a
        // clipped one.
        EXPECT_EQ(drawnBy(1), nullptr);
        EXPECT_NE(drawnBy(3), nullptr);  // the rest of the frame draws
    }
}

TEST_F(ClippingNodeTest, NestedClipsCutEachOtherDownAndEndWithTheirNodes) {
    ClippingNode* outer = ClippingNode::create(Rect(0, 0, 100, 100));
    outer->setPosition(10, 10);
    ClippingNode* inner = ClippingNode::create();
    inner->setContentSize({100, 100});
    inner->setPosition(50, 50);
    inner->addChild(layer(1, 200, 200));
    outer->addChild(inner);
    // If the inner clip were still in force after its node, this layer would carry two clips
    // instead of one.
    outer->addChild(layer(2), 1);  // after the inner node: only the outer clip
    scene->addChild(outer);
    drawFrame();

    const auto* deep = drawnBy(1);
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(deep->clips.size(), 2u);
    // The clips are listed from the outermost inwards, each in canvas points; the inner origin is
    // 10 + 50 = 60.
    expectRectNear(deep->clips[0], {10, 10, 100, 100});
    expectRectNear(deep->clips[1], {60, 60, 100, 100});
    // The outer clip ends at 110 and the inner one begins at 60, which leaves 50 on both axes.
    expectRectNear(deep->clipArea(), {60, 60, 50, 50});
    const auto* shallow = drawnBy(2);
    ASSERT_NE(shallow, nullptr);
    ASSERT_EQ(shallow->clips.size(), 1u);
    expectRectNear(shallow->clips[0], {10, 10, 100, 100});
}

TEST_F(ClippingNodeTest, ClearingTheClipRectangleGoesBackToTheContentRectangle) {
    // While it is set, the rectangle wins over the content size; this test asks the node directly
    // and draws nothing.
    ClippingNode* clip = ClippingNode::create(Rect(5, 5, 10, 10));
    clip->setContentSize({40, 30});
    EXPECT_TRUE(clip->hasClipRect());
    EXPECT_EQ(clip->getClipRect(), Rect(5, 5, 10, 10));
    clip->clearClipRect();
    EXPECT_FALSE(clip->hasClipRect());
    // The content rectangle starts at the node's own origin, so nothing of the old offset (5, 5)
    // remains.
    EXPECT_EQ(clip->getClipRect(), Rect(0, 0, 40, 30));
}

}  // namespace
