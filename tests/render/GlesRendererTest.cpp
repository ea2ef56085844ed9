/*
 * Draws small scenes through GlesRenderer on a headless EGL context and checks the pixels read
 * back, the number of draw calls and when textures are uploaded. A test runs begin(), some quad()
 * or direct renderer calls, then end(), which copies the finished frame into frame_ for at() to
 * read. The fixture makes a new context and renderer for each test, and the two tests about lost
 * contexts replace them halfway. TestTexture stands in for a loaded picture, so that texels,
 * layout and opacity are known exactly and uploads can be counted.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"

namespace {

using eng::AffineTransform;
using eng::BlendFunc;
using eng::Color4B;
using eng::Color4F;
using eng::Rect;
using eng::RenderVertex;
using eng::gles::GlesRenderer;

// Frame width and height. The tests use literal coordinates up to 63 and quads that reach 64, so a
// smaller size would break their expectations and at() would read outside the frame.
constexpr int kSize = 64;
constexpr Color4F kBlack{0, 0, 0, 1};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A texture kept in memory. It either holds its own bytes or names a region of another
// TestTexture, in which case the other one supplies the pixels.
class TestTexture : public eng::RenderTexture {
public:
    // The byte count must fit the size and layout, as nothing checks it: four bytes a texel for
    // Rgba, two for GreyAlpha, so a 2 x 1 grey picture also takes four bytes. The opaque flag is
    // taken on the caller's word and not worked out from the alpha bytes.
    TestTexture(int w, int h, std::vector<uint8_t> rgba, bool opaque = false,
                eng::PixelLayout layout = eng::PixelLayout::Rgba)
        : w_(w), h_(h), rgba_(std::move(rgba)), opaque_(opaque), layout_(layout) {}
    // A region of `atlas` (which holds the pixels).
    TestTexture(const TestTexture& atlas, const eng::UvRegion& region) : w_(1), h_(1) {
        // The atlas is handed over by address, so it has to outlive its regions; declaring it
        // first in a test does that. The region's own size of 1 x 1 is nominal and its rgba_ stays
        // empty.
        setStorage(&atlas, region);
    }
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }
    std::vector<uint8_t> pixelsForUpload() const override {
        ++uploads;
        return rgba_;
    }
    bool isOpaque() const override { return opaque_; }
    eng::PixelLayout pixelLayout() const override { return layout_; }
    // Mutable because pixelsForUpload() is const and still has to count its calls.
    mutable int uploads = 0;

private:
    int w_, h_;
    std::vector<uint8_t> rgba_;
    bool opaque_ = false;
    eng::PixelLayout layout_ = eng::PixelLayout::Rgba;
};

struct Pixel {
    int r, g, b;
};

class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal assertion in SetUp keeps the test body from running, so the tests can use
        // context_ and renderer_ without checking them for null.
        context_ = fishhost::HeadlessContext::create(kSize, kSize, &error);
        ASSERT_NE(context_, nullptr) << "cannot make a headless EGL display/context (scripts/setup installs "
                                        "Mesa's EGL and llvmpipe): "
                                     << error;
        renderer_ = GlesRenderer::create(&error);
        ASSERT_NE(renderer_, nullptr) << error;
    }

    // With the default transform canvas points equal frame pixels. Tests pass a transform of the
    // form {a, b, c, d, tx, ty} to separate the two.
    void begin(const AffineTransform& canvasToFrame = AffineTransform::identity(), Color4F clear = kBlack) {
        renderer_->beginFrame(kSize, kSize, canvasToFrame, clear);
    }

    // A quad in canvas points, texture coordinates over the whole picture (v = 0 at its top).
    void quad(const Rect& r, Color4B color, BlendFunc blend = BlendFunc::alphaNonPremultiplied(),
              const eng::RenderTexture* texture = nullptr) {
        // Corners run anticlockwise from the bottom left. Canvas y points up while the picture's
        // rows start at the top, so the lower corners get v = 1 and the upper ones v = 0.
        const std::array<RenderVertex, 4> v = {{
            {{r.getMinX(), r.getMinY()}, 0, 1, color},
            {{r.getMaxX(), r.getMinY()}, 1, 1, color},
            {{r.getMaxX(), r.getMaxY()}, 1, 0, color},
            {{r.getMinX(), r.getMaxY()}, 0, 0, color},
        }};
        // Two triangles sharing the diagonal from corner 0 (bottom left) to corner 2 (top right).
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        renderer_->drawTriangles(texture, blend, v.data(), v.size(), indices, 6);
    }

    // Ends the frame and reads it back; x, y in frame pixels from the bottom left.
    void end() {
        renderer_->endFrame();
        frame_ = renderer_->readFrame();
    }
    Pixel at(int x, int y) const {
        // readFrame() gives the top row first, so y is turned over: at(4, 30) reads row 33, byte
        // (33 * 64 + 4) * 4 = 8464. There is no bounds check; x and y must lie in 0 to 63.
        size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + static_cast<size_t>(x)) * 4;
        return {frame_[i], frame_[i + 1], frame_[i + 2]};
    }

    // Declared before renderer_, so it is destroyed after it: the renderer goes while its context
    // still exists.
    std::unique_ptr<fishhost::HeadlessContext> context_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::vector<uint8_t> frame_;
};

// A macro and not a function, so that a failure is reported at the test's own line. It evaluates p
// once, and the tolerance of 2 takes up rounding in blending and filtering.
#define EXPECT_PIXEL(p, R, G, B) \
    do {                         \
        Pixel q = (p);           \
        EXPECT_NEAR(q.r, R, 2);  \
        EXPECT_NEAR(q.g, G, 2);  \
        EXPECT_NEAR(q.b, B, 2);  \
    } while (0)

TEST_F(GlesRendererTest, LaterQuadCoversEarlierAtItsPlace) {
    begin();
    // Rect takes an origin and a size: blue spans 8 to 48 and red 24 to 56 on both axes, so they
    // overlap from 24 to 48 and (30, 30) shows which came last.
    quad({8, 8, 40, 40}, kBlue);
    quad({24, 24, 32, 32}, kRed);
    end();
    EXPECT_PIXEL(at(30, 30), 255, 0, 0);
    EXPECT_PIXEL(at(12, 12), 0, 0, 255);
    EXPECT_PIXEL(at(60, 60), 0, 0, 0);
    EXPECT_PIXEL(at(4, 30), 0, 0, 0);     // left of both
    EXPECT_PIXEL(at(30, 50), 255, 0, 0);  // the red quad reaches up to 56
}

TEST_F(GlesRendererTest, CanvasIsMappedToTheFrame) {
    // A 32 x 32 canvas shown twice as large, moved right by 8 pixels.
    begin({2, 0, 0, 2, 8, 0});
    // Lands on frame x 8 to 24 and y 0 to 8: x = 2 * 8 + 8 = 24 at the right edge, y = 2 * 4 = 8
    // at the top. The black probes lie just left, right and above.
    quad({0, 0, 8, 4}, kRed);
    end();
    EXPECT_PIXEL(at(9, 1), 255, 0, 0);
    EXPECT_PIXEL(at(23, 7), 255, 0, 0);
    EXPECT_PIXEL(at(6, 1), 0, 0, 0);
    EXPECT_PIXEL(at(25, 1), 0, 0, 0);
    EXPECT_PIXEL(at(9, 9), 0, 0, 0);
}

TEST_F(GlesRendererTest, BlendFunctionsActOnStraightColours) {
    // Source alpha is 128/255, about 0.502. Normal scales red to 128 and leaves 127 of the blue;
    // additive scales red but keeps all the blue; the premultiplied function adds red unscaled at
    // 255 and still cuts blue to 127; ONE, ZERO ignores what lies below.
    struct Case {
        const char* name;
        BlendFunc blend;
        Pixel expected;
    };
    // Half-transparent red over opaque blue.
    const Case cases[] = {
        {"normal", BlendFunc::alphaNonPremultiplied(), {128, 0, 127}},
        {"additive", BlendFunc::additive(), {128, 0, 255}},
        {"colour added whole", BlendFunc::alphaPremultiplied(), {255, 0, 127}},
        {"opaque copy", {BlendFunc::ONE, BlendFunc::ZERO}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(AffineTransform::identity(), {0, 0, 1, 1});
        quad({0, 0, kSize, kSize}, {255, 0, 0, 128}, c.blend);
        end();
        EXPECT_PIXEL(at(32, 32), c.expected.r, c.expected.g, c.expected.b);
    }
}

TEST_F(GlesRendererTest, ClipsNestAsTheirIntersection) {
    begin({2, 0, 0, 2, 0, 0});  // clip rectangles are canvas points, mapped like the triangles
    renderer_->pushClip({0, 0, 16, 32});
    // In frame pixels the outer clip is x 0 to 32, y 0 to 64 and the inner one 16 to 48 on both
    // axes, so red may show only at x 16 to 32, y 16 to 48.
    renderer_->pushClip({8, 8, 16, 16});
    quad({0, 0, 32, 32}, kRed);
    renderer_->popClip();
    quad({0, 0, 4, 4}, kBlue);
    renderer_->popClip();
    // Covers frame x 56 to 64, wholly outside the outer clip, so it can show only once the clip
    // stack is empty.
    quad({28, 0, 4, 4}, kBlue);
    end();
    EXPECT_PIXEL(at(20, 20), 255, 0, 0);  // inside both
    EXPECT_PIXEL(at(40, 20), 0, 0, 0);    // inside the inner rectangle only
    EXPECT_PIXEL(at(10, 20), 0, 0, 0);    // inside the outer rectangle only
    EXPECT_PIXEL(at(2, 2), 0, 0, 255);    // after the inner pop: the outer clip only
    EXPECT_PIXEL(at(60, 2), 0, 0, 255);   // after both pops: no clip
}

TEST_F(GlesRendererTest, TextureIsSampledRightWayUp) {
    // 2 x 2, top row red then green, bottom row blue then half-transparent white.
    TestTexture texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    begin();
    quad({0, 0, kSize, kSize}, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(), &texture);
    end();
    // Near the corners, where filtering meets only the clamped edge texel.
    EXPECT_PIXEL(at(8, 55), 255, 0, 0);
    EXPECT_PIXEL(at(55, 55), 0, 255, 0);
    EXPECT_PIXEL(at(8, 8), 0, 0, 255);
    EXPECT_PIXEL(at(55, 8), 128, 128, 128);  // straight white at half alpha over black
}

TEST_F(GlesRendererTest, AGreyAndAlphaTextureShowsAsItsRgbaPictureWould) {
    // Left white at half alpha, right grey opaque; tinted red, over blue.
    TestTexture grey(2, 1, {255, 128, 128, 255}, false, eng::PixelLayout::GreyAlpha);
    // The left texel is grey 255 with alpha 128: tinted red it blends to 128 red over 127 blue.
    // The right one is grey 128 with alpha 255: the tint leaves 128 red and the blue below is
    // covered.
    begin(AffineTransform::identity(), {0, 0, 1, 1});
    quad({0, 0, kSize, kSize}, {255, 0, 0, 255}, BlendFunc::alphaNonPremultiplied(), &grey);
    end();
    EXPECT_PIXEL(at(4, 32), 128, 0, 127);
    EXPECT_PIXEL(at(60, 32), 128, 0, 0);
}

TEST_F(GlesRendererTest, VertexColourTintsTheTexture) {
    TestTexture texture(1, 1, {255, 255, 255, 255});
    begin();
    // Tint and texel multiply per channel, so a white texel shows the vertex colour itself.
    quad({0, 0, kSize, kSize}, {255, 128, 0, 255}, BlendFunc::alphaNonPremultiplied(), &texture);
    end();
    EXPECT_PIXEL(at(32, 32), 255, 128, 0);
}

TEST_F(GlesRendererTest, ConsecutiveTrianglesOfOneTextureAndBlendAreOneDrawCall) {
    TestTexture a(1, 1, {255, 255, 255, 255});
    // Same pixels as a, yet a different object: what ends a batch is the texture's identity, not
    // its contents. Drawing a, b, a therefore takes three calls, as the order of drawing is kept
    // and the two a quads are not brought together.
    TestTexture b(1, 1, {255, 255, 255, 255});
    const BlendFunc normal = BlendFunc::alphaNonPremultiplied();
    const BlendFunc add = BlendFunc::additive();
    struct Draw {
        const eng::RenderTexture* texture;
        BlendFunc blend;
    };
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        size_t calls;
    };
    const Case cases[] = {
        {"same texture and blend", {{&a, normal}, {&a, normal}, {&a, normal}}, 1},
        {"colours alone", {{nullptr, normal}, {nullptr, normal}}, 1},
        {"texture changes back", {{&a, normal}, {&b, normal}, {&a, normal}}, 3},
        {"blend changes", {{&a, normal}, {&a, add}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin();
        for (const Draw& d : c.draws) quad({0, 0, 8, 8}, kRed, d.blend, d.texture);
        end();
        EXPECT_EQ(renderer_->getDrawCallCount(), c.calls);
    }
}

TEST_F(GlesRendererTest, ClipChangeEndsTheBatch) {
    begin();
    quad({0, 0, 8, 8}, kRed);
    // Texture and blend are the same on both sides, so without the clip change these quads would
    // share one call.
    renderer_->pushClip({0, 0, 4, 4});
    quad({0, 0, 8, 8}, kRed);
    renderer_->popClip();
    end();
    EXPECT_EQ(renderer_->getDrawCallCount(), 2u);
}

TEST_F(GlesRendererTest, TextureIsUploadedOnceIntoItsSlot) {
    TestTexture texture(1, 1, {255, 255, 255, 255});
    EXPECT_EQ(texture.backendSlot(), nullptr);
    begin();
    quad({0, 0, 8, 8}, kRed, BlendFunc::alphaNonPremultiplied(), &texture);
    end();
    // Only the address is kept, to compare slots later; it holds no reference to the upload.
    const void* first = texture.backendSlot().get();
    ASSERT_NE(first, nullptr);
    begin();
    quad({0, 0, 8, 8}, kRed, BlendFunc::alphaNonPremultiplied(), &texture);
    end();
    EXPECT_EQ(texture.backendSlot().get(), first);

    // Another renderer (as after a lost context) makes its own upload.
    std::string error;
    // The new renderer is made before the assignment destroys the old one, so for a moment both
    // exist in the same context.
    renderer_ = GlesRenderer::create(&error);
    ASSERT_NE(renderer_, nullptr) << error;
    begin();
    quad({0, 0, 8, 8}, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(), &texture);
    end();
    EXPECT_NE(texture.backendSlot().get(), first);
    EXPECT_PIXEL(at(4, 4), 255, 255, 255);
}

TEST_F(GlesRendererTest, RegionsOfOneAtlasShowTheirPartsInOneDrawCall) {
    // 4 x 1: two red texels on the left, two blue ones on the right; one region each.
    TestTexture atlas(4, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    // Regions are {u, v, width, height} as fractions of the atlas. The right one is drawn on the
    // left half of the frame and the other way round, so ignoring the regions could not give the
    // expected colours.
    TestTexture left(atlas, {0, 0, 0.5f, 1}), right(atlas, {0.5f, 0, 0.5f, 1});
    begin();
    quad({0, 0, 32, kSize}, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(), &right);
    quad({32, 0, 32, kSize}, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(), &left);
    end();
    EXPECT_EQ(renderer_->getDrawCallCount(), 1u);
    EXPECT_PIXEL(at(16, 32), 0, 0, 255);
    EXPECT_PIXEL(at(48, 32), 255, 0, 0);
    EXPECT_EQ(atlas.uploads, 1);
    EXPECT_EQ(left.backendSlot(), nullptr);  // the upload hangs on the atlas
    EXPECT_NE(atlas.backendSlot(), nullptr);
}

TEST_F(GlesRendererTest, OpaquePicturesAtFullAlphaAreDrawnWithoutBlendingAndLookTheSame) {
    TestTexture sea(1, 1, {0, 128, 255, 255}, true);
    struct Case {
        const char* name;
        Color4B color;
        bool blending;
        Pixel expected;  // over red
    };
    const Case cases[] = {
        {"full alpha", {255, 255, 255, 255}, false, {0, 128, 255}},
        {"faded", {255, 255, 255, 128}, true, {128, 64, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(AffineTransform::identity(), {1, 0, 0, 1});
        quad({0, 0, kSize, kSize}, c.color, BlendFunc::alphaNonPremultiplied(), &sea);
        end();
        // Asks GL for the state left after the frame's single quad, so this check holds only with
        // one draw in the frame.
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
        EXPECT_PIXEL(at(32, 32), c.expected.r, c.expected.g, c.expected.b);
    }
}

TEST_F(GlesRendererTest, AFilesPictureIsReadAgainForTheUploadAfterALostContext) {
    eng::FileUtils::getInstance().setResourceRoot(std::string(FISH_TEST_DATA) + "/draw");
    eng::RefPtr<eng::Texture2D> small = eng::TextureCache::getInstance().addImage("small.png");
    ASSERT_NE(small, nullptr);
    auto draw = [&] {
        begin();
        quad({0, 0, kSize, kSize}, {255, 255, 255, 255}, BlendFunc::alphaNonPremultiplied(), small.get());
        end();
        EXPECT_PIXEL(at(32, 56), 255, 0, 0);  // the top row: red
        EXPECT_PIXEL(at(32, 8), 0, 0, 128);   // the bottom row: blue at half alpha over black
    };
    draw();
    EXPECT_EQ(small->getKeptBytes(), 0u);  // only the upload holds the pixels

    // The context goes with its renderer; the next one uploads from the file.
    std::string error;
    // The renderer is dropped before the context it was made in, the same order as at the end of a
    // test.
    renderer_.reset();
    context_.reset();
    context_ = fishhost::HeadlessContext::create(kSize, kSize, &error);
    ASSERT_NE(context_, nullptr) << error;
    renderer_ = GlesRenderer::create(&error);
    ASSERT_NE(renderer_, nullptr) << error;
    // Clears the slot left from the old context, so that the draw below has to upload again; as no
    // bytes were kept, the pixels must come from the file.
    eng::TextureCache::getInstance().reloadAllTextures();
    EXPECT_EQ(small->backendSlot(), nullptr);
    draw();
    EXPECT_EQ(small->getKeptBytes(), 0u);
    // Gives up the test's own reference before the engine's shared state is reset. This fixture
    // does no such reset itself, so the test that used the cache and the file utilities does it
    // here.
    small = nullptr;
    eng::ResetRegistry::resetAll();
}

TEST_F(GlesRendererTest, TriangleNamingAMissingCornerIsDropped) {
    const RenderVertex v[3] = {{{0, 0}, 0, 0, kRed}, {{64, 0}, 0, 0, kRed}, {{0, 64}, 0, 0, kRed}};
    // The first triangle is whole; the second names corner 7 of only three. The bad triangle alone
    // must go, so (8, 8) is still red, while (60, 60) lies beyond the slanting edge x + y = 64.
    const uint16_t indices[6] = {0, 1, 2, 0, 1, 7};
    begin();
    renderer_->drawTriangles(nullptr, BlendFunc::alphaNonPremultiplied(), v, 3, indices, 6);
    end();
    EXPECT_PIXEL(at(8, 8), 255, 0, 0);
    EXPECT_PIXEL(at(60, 60), 0, 0, 0);
}

}  // namespace
