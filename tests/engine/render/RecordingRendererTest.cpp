#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawState.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/render/RenderTexture.h"

namespace {

using eng::AffineTransform;
using eng::Color4B;
using eng::RecordingRenderer;
using eng::Rect;
using eng::RenderVertex;
using eng::Vec2;

const uint16_t kTriangle[3] = {0, 1, 2};

// Draws a small right triangle without a texture. Its x serves as a mark by which a case can
// recognise the command later.
void drawTriangle(RecordingRenderer& r, float x) {
    const RenderVertex v[3] = {{Vec2(x, 0), 0, 0, {}}, {Vec2(x + 1, 0), 0, 0, {}}, {Vec2(x, 1), 0, 0, {}}};
    r.drawTriangles(nullptr, eng::BlendFunc::additive(), v, 3, kTriangle, 3);
}

TEST(RecordingRendererTest, KeepsCommandsInOrderWithTheClipsInEffect) {
    RecordingRenderer r;
    r.beginFrame(2340, 1080, AffineTransform::scaling(2, 2), {0, 0, 0, 1});
    drawTriangle(r, 0);
    r.pushClip(Rect(0, 0, 100, 100));
    r.pushClip(Rect(50, 20, 100, 100));
    drawTriangle(r, 10);
    r.popClip();
    drawTriangle(r, 20);
    r.popClip();
    r.endFrame();

    ASSERT_EQ(r.commands().size(), 3u);
    EXPECT_FALSE(r.commands()[0].isClipped());
    EXPECT_EQ(r.commands()[1].clips.size(), 2u);
    // A command keeps each clip in effect, and clipArea is their intersection: x from 50 to 100
    // and y from 20 to 100, so 50 x 80.
    EXPECT_EQ(r.commands()[1].clipArea(), Rect(50, 20, 50, 80));
    EXPECT_EQ(r.commands()[2].clipArea(), Rect(0, 0, 100, 100));
    EXPECT_EQ(r.commands()[1].vertices[0].position, Vec2(10, 0));  // canvas points, not frame pixels
    EXPECT_EQ(r.commands()[1].blend, eng::BlendFunc::additive());
    // The scaling given to beginFrame is applied only on request: (10, 5) doubles to (20, 10),
    // while the recorded vertices stay as they were passed in.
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
    // Misuse is counted and the run goes on, so a case can still end its frame. Each one makes a
    // single mistake and must add exactly one.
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
             // kTriangle reaches vertex 2, but two vertices end at index 1.
             r.drawTriangles(nullptr, {}, v, 2, kTriangle, 3);
             r.endFrame();
         }},
    };
    for (const Case& c : cases) {
        // A fresh renderer for each case keeps the counts from adding up.
        RecordingRenderer r;
        c.run(r);
        EXPECT_EQ(r.misuseCount(), 1) << c.name;
    }
}

// A picture of its own, opaque or not, or a region of another.
class FakeTexture : public eng::RenderTexture {
public:
    explicit FakeTexture(bool opaque = false) : opaque_(opaque) {}
    // The region refers to the atlas by address, so the atlas has to outlive it. opaque_ stays
    // false, whatever the atlas says.
    FakeTexture(const FakeTexture& atlas, const eng::UvRegion& region) { setStorage(&atlas, region); }
    int getPixelsWide() const override { return 4; }
    int getPixelsHigh() const override { return 4; }
    // 4 x 4 pixels of four bytes each make 64.
    std::vector<uint8_t> pixelsForUpload() const override { return std::vector<uint8_t>(64, 255); }
    bool isOpaque() const override { return opaque_; }

private:
    bool opaque_ = false;
};

// Draws in a row merge while storage, blend, clip and the need for blending stay the same. A
// change of any of them starts a new call, but only blend and the need for blending count as a
// mode change; another texture or clip does not. The first draw of a frame counts as no mode
// change.
TEST(RecordingRendererTest, CountsTheDrawCallsAndModeChangesABatchingBackendMakes) {
    const FakeTexture atlas, other, opaque(true);
    const FakeTexture left(atlas, {0, 0, 0.5f, 1}), right(atlas, {0.5f, 0, 0.5f, 1});
    const eng::BlendFunc normal = eng::BlendFunc::alphaNonPremultiplied(), add = eng::BlendFunc::additive();
    struct Draw {
        const eng::RenderTexture* texture;
        eng::BlendFunc blend;
        uint8_t alpha;
        bool clipBefore;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        int calls;
        int modeChanges;
    };
    // An opaque picture at alpha 255 can go without blending, and at 128 it cannot, so the faded
    // draw splits off. The atlas is not opaque and blends at 255 already, which is why alpha 9
    // still merges. Without a texture, the vertex alpha alone decides.
    const Case cases[] = {
        {"regions of one atlas",
         {{&left, normal, 255, false}, {&right, normal, 255, false}, {&atlas, normal, 9, false}},
         1,
         0},
        {"another texture between",
         {{&left, normal, 255, false}, {&other, normal, 255, false}, {&right, normal, 255, false}},
         3,
         0},
        {"a blend change", {{&left, normal, 255, false}, {&right, add, 255, false}}, 2, 1},
        {"opaque at full alpha, then faded",
         {{&opaque, normal, 255, false}, {&opaque, normal, 255, false}, {&opaque, normal, 128, false}},
         2,
         1},
        {"colours alone, opaque then blended",
         {{nullptr, normal, 255, false}, {&atlas, normal, 255, false}},
         2,
         1},
        {"a clip between", {{&left, normal, 255, false}, {&right, normal, 255, true}}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingRenderer r;
        r.beginFrame(1, 1, {}, {});
        int clips = 0;
        for (const Draw& d : c.draws) {
            // The clip stays on for the remaining draws and is popped after the last one, since a
            // clip left at endFrame would count as misuse.
            if (d.clipBefore) {
                r.pushClip(Rect(0, 0, 1, 1));
                ++clips;
            }
            const Color4B color{255, 255, 255, d.alpha};
            const RenderVertex v[3] = {
                {Vec2(0, 0), 0, 0, color}, {Vec2(1, 0), 1, 0, color}, {Vec2(0, 1), 0, 1, color}};
            r.drawTriangles(d.texture, d.blend, v, 3, kTriangle, 3);
        }
        for (; clips > 0; --clips) r.popClip();
        r.endFrame();
        EXPECT_EQ(r.drawCallCount(), c.calls);
        EXPECT_EQ(r.modeChangeCount(), c.modeChanges);
        EXPECT_EQ(r.misuseCount(), 0);
    }
    // The commands keep the texture as given; their state names what is uploaded.
    RecordingRenderer r;
    r.beginFrame(1, 1, {}, {});
    const RenderVertex v[3] = {{Vec2(0, 0), 0, 0, {}}, {Vec2(1, 0), 1, 0, {}}, {Vec2(0, 1), 0, 1, {}}};
    r.drawTriangles(&right, normal, v, 3, kTriangle, 3);
    r.drawTriangles(&opaque, normal, v, 3, kTriangle, 3);
    r.endFrame();
    EXPECT_EQ(r.commands()[0].texture, &right);
    EXPECT_EQ(r.commands()[0].state.storage, &atlas);
    EXPECT_FALSE(r.commands()[0].state.opaque);
    EXPECT_TRUE(r.commands()[1].state.opaque);
    // The blend is kept as given, even though the state says this draw needs none.
    EXPECT_EQ(r.commands()[1].blend, normal);

    // Vertices past what one call takes start another.
    eng::GeometryBuffer buffer;
    // 16384 quads of four vertices fill the 65536 that a 16-bit index can reach. The other ten
    // need a second call, though texture, blend and clip are the same.
    for (int i = 0; i < 16384 + 10; ++i) buffer.addQuad(Rect(static_cast<float>(i), 0, 1, 1), {}, Color4B());
    r.beginFrame(1, 1, {}, {});
    buffer.draw(r, &left, normal);
    r.endFrame();
    EXPECT_EQ(r.drawCallCount(), 2);
}

TEST(GeometryBufferTest, MapsARegionsCoordinatesIntoItsStorage) {
    const FakeTexture atlas;
    const FakeTexture region(atlas, {0.25f, 0.5f, 0.5f, 0.25f});
    RenderVertex v[2] = {{Vec2(), 0, 0, {}}, {Vec2(), 1, 1, {}}};
    // The vertices are changed in place: the far corner goes to u = 0.25 + 1 * 0.5 = 0.75 and v =
    // 0.5 + 1 * 0.25 = 0.75. Mapping the same vertices to a region twice would shift them twice.
    eng::mapToStorage(region, v, 2);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[0].v, 0.5f);
    EXPECT_EQ(v[1].u, 0.75f);
    EXPECT_EQ(v[1].v, 0.75f);
    eng::mapToStorage(atlas, v, 2);  // a texture of its own keeps them
    EXPECT_EQ(v[1].u, 0.75f);
}

TEST(GeometryBufferTest, QuadUvOfPlainAndRotatedRectangles) {
    // A 20 x 10 area at (16, 0) of a 64 x 32 texture; rotated, it shows 10 wide and 20 high.
    const eng::QuadUv plain = eng::quadUv({64, 32}, Rect(16, 0, 20, 10), false);
    EXPECT_EQ(plain[0], Vec2(16.0f / 64, 10.0f / 32));  // bottom-left: v counts down
    EXPECT_EQ(plain[3], Vec2(36.0f / 64, 0));
    // The rectangle gives the size as shown, 10 x 20; in the texture the area lies on its side, 20
    // wide and 10 high, so u runs from 16 to 36.
    const eng::QuadUv turned = eng::quadUv({64, 32}, Rect(16, 0, 10, 20), true);
    EXPECT_EQ(turned[0], Vec2(16.0f / 64, 0));           // shown bottom-left: the area's top-left
    EXPECT_EQ(turned[1], Vec2(16.0f / 64, 10.0f / 32));  // shown bottom-right: the area's bottom-left
    // Shown top-left: the area's top-right.
    EXPECT_EQ(turned[2], Vec2(36.0f / 64, 0));
    // The middle of the shown rectangle must land in the middle of the area: 16 + 20 / 2 = 26
    // across and 10 / 2 = 5 down.
    EXPECT_EQ(eng::uvAt(turned, Rect(0, 0, 10, 20), Vec2(5, 10)), Vec2(26.0f / 64, 5.0f / 32));
}

TEST(GeometryBufferTest, SplitsIntoRunsThatSixteenBitIndicesReach) {
    eng::GeometryBuffer buffer;
    buffer.setTransform(AffineTransform::translation(100, 0));
    const int quads = 16384 + 10;  // 65576 vertices: two runs
    for (int i = 0; i < quads; ++i) buffer.addQuad(Rect(static_cast<float>(i), 0, 1, 1), {}, Color4B());
    RecordingRenderer r;
    r.beginFrame(1, 1, {}, {});
    buffer.draw(r, nullptr, {});
    r.endFrame();
    ASSERT_EQ(r.commands().size(), 2u);
    EXPECT_EQ(r.commands()[0].vertices.size(), 65536u);
    // Ten quads are left over, two triangles each.
    EXPECT_EQ(r.commands()[1].triangleCount(), 20u);
    // The second run starts with quad 16384, moved by the translation of 100; no quad is lost or
    // repeated at the split.
    EXPECT_EQ(r.commands()[1].vertices[0].position, Vec2(100 + 16384, 0));
    // The second run holds only 40 vertices, so its indices must start from zero again; going on
    // from the first run's would count as misuse.
    EXPECT_EQ(r.misuseCount(), 0);
}

}  // namespace
