/*
 * Checks the renderer that records draw calls as commands instead of drawing them, and the
 * geometry buffer that turns quads into such calls. A case drives a renderer through beginFrame,
 * draws and endFrame, then reads the commands back with the clips that were in effect. Wrong use
 * does not throw but raises a counter, so the cases look at that number too. No engine fixture is
 * needed, because a case builds its own renderer.
 */
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/GeometryBuffer.h"

namespace {

using eng::AffineTransform;
using eng::Color4B;
using eng::RecordingRenderer;
using eng::Rect;
using eng::RenderVertex;
using eng::Vec2;

const uint16_t kTriangle[3] = {0, 1, 2};

// The x position is the mark by which a test recognises the triangle among the recorded commands.
void drawTriangle(RecordingRenderer& r, float x) {
    const RenderVertex v[3] = {{Vec2(x, 0), 0, 0, {}}, {Vec2(x + 1, 0), 0, 0, {}}, {Vec2(x, 1), 0, 0, {}}};
    r.drawTriangles(nullptr, eng::BlendFunc::additive(), v, 3, kTriangle, 3);
}

TEST(RecordingRendererTest, KeepsCommandsInOrderWithTheClipsInEffect) {
    RecordingRenderer r;
    r.beginFrame(2340, 1080, AffineTransform::scaling(2, 2), {0, 0, 0, 1});
    drawTriangle(r, 0);
    r.pushClip(Rect(0, 0, 100, 100));
    // A new clip is cut by the one below it: x 50..150 and y 20..120 against 0..100 leave x
    // 50..100 and y 20..100, an area of 50 x 80.
    r.pushClip(Rect(50, 20, 100, 100));
    drawTriangle(r, 10);
    r.popClip();
    drawTriangle(r, 20);
    r.popClip();
    r.endFrame();

    ASSERT_EQ(r.commands().size(), 3u);
    EXPECT_FALSE(r.commands()[0].isClipped());
    EXPECT_EQ(r.commands()[1].clips.size(), 2u);
    EXPECT_EQ(r.commands()[1].clipArea(), Rect(50, 20, 50, 80));
    EXPECT_EQ(r.commands()[2].clipArea(), Rect(0, 0, 100, 100));
    EXPECT_EQ(r.commands()[1].vertices[0].position, Vec2(10, 0));  // canvas points, not frame pixels
    EXPECT_EQ(r.commands()[1].blend, eng::BlendFunc::additive());
    // The frame's scale of 2 applies here and not to the recorded vertices, and it is still known
    // after endFrame.
    EXPECT_EQ(r.toFrame(Vec2(10, 5)), Vec2(20, 10));
    EXPECT_EQ(r.frameWidth(), 2340);
    EXPECT_EQ(r.misuseCount(), 0);

    r.beginFrame(10, 10, {}, {});  // a new frame forgets the last one's commands
    EXPECT_TRUE(r.commands().empty());
}

TEST(RecordingRendererTest, CountsMisuse) {
    struct Case {
        const char* name;
        void (*run)(RecordingRenderer&);
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const Case cases[] = {
        {"draw outside a frame", [](RecordingRenderer& r) { drawTriangle(r, 0); }},
        {"pop with nothing pushed",
         [](RecordingRenderer& r) {
             r.beginFrame(1, 1, {}, {});
             r.popClip();
             r.endFrame();
         }},
        {"frame ends with a clip pushed",
         [](RecordingRenderer& r) {
             r.beginFrame(1, 1, {}, {});
             r.pushClip(Rect(0, 0, 1, 1));
             r.endFrame();
         }},
        {"index past the vertices",
         [](RecordingRenderer& r) {
             r.beginFrame(1, 1, {}, {});
             const RenderVertex v[2];
             // The indices are 0, 1 and 2, but two vertices leave 1 as the highest valid index.
             r.drawTriangles(nullptr, {}, v, 2, kTriangle, 3);
             r.endFrame();
         }},
    };
    for (const Case& c : cases) {
        // A new renderer per case keeps the counts apart, and one mistake must count exactly once.
        RecordingRenderer r;
        c.run(r);
        EXPECT_EQ(r.misuseCount(), 1) << c.name;
    }
}

TEST(GeometryBufferTest, QuadUvOfPlainAndRotatedRectangles) {
    // A 20 x 10 area at (16, 0) of a 64 x 32 texture; rotated, it shows 10 wide and 20 high.
    const eng::QuadUv plain = eng::quadUv({64, 32}, Rect(16, 0, 20, 10), false);
    EXPECT_EQ(plain[0], Vec2(16.0f / 64, 10.0f / 32));  // bottom-left: v counts down
    EXPECT_EQ(plain[3], Vec2(36.0f / 64, 0));
    // The size is given as shown, 10 x 20, while the area in the texture is still 20 wide and 10
    // high: u runs from 16 to 36 and v from 0 to 10.
    const eng::QuadUv turned = eng::quadUv({64, 32}, Rect(16, 0, 10, 20), true);
    EXPECT_EQ(turned[0], Vec2(16.0f / 64, 0));           // shown bottom-left: the area's top-left
    EXPECT_EQ(turned[1], Vec2(16.0f / 64, 10.0f / 32));  // shown bottom-right: the area's bottom-left
    EXPECT_EQ(turned[2], Vec2(36.0f / 64, 0));
    // The middle of the shown rectangle maps to the middle of the area, (16 + 36) / 2 = 26 and 10
    // / 2 = 5.
    EXPECT_EQ(eng::uvAt(turned, Rect(0, 0, 10, 20), Vec2(5, 10)), Vec2(26.0f / 64, 5.0f / 32));
}

TEST(GeometryBufferTest, SplitsIntoRunsThatSixteenBitIndicesReach) {
    eng::GeometryBuffer buffer;
    buffer.setTransform(AffineTransform::translation(100, 0));
    // 16384 quads have 65536 vertices, which uses up the indices 0..65535. The other 10 quads form
    // the second run with 20 triangles.
    const int quads = 16384 + 10;  // 65576 vertices: two runs
    for (int i = 0; i < quads; ++i) buffer.addQuad(Rect(static_cast<float>(i), 0, 1, 1), {}, Color4B());
    RecordingRenderer r;
    r.beginFrame(1, 1, {}, {});
    buffer.draw(r, nullptr, {});
    r.endFrame();
    ASSERT_EQ(r.commands().size(), 2u);
    EXPECT_EQ(r.commands()[0].vertices.size(), 65536u);
    EXPECT_EQ(r.commands()[1].triangleCount(), 20u);
    // Quad 16384 opens the second run; its own x plus the translation of 100 gives the position.
    EXPECT_EQ(r.commands()[1].vertices[0].position, Vec2(100 + 16384, 0));
    EXPECT_EQ(r.misuseCount(), 0);
}

}  // namespace
