/*
 * Checks how nested clip rectangles become pixel rectangles and how blend modes become GL factors.
 * Each push maps its rectangle through the transform given to reset() and intersects it with the
 * current top.
 */
#include <gtest/gtest.h>

#include "engine/render/gles/ClipStack.h"
#include "engine/render/gles/GlesBlend.h"

namespace {

using eng::AffineTransform;
using eng::BlendFunc;
using eng::gles::ClipStack;
using eng::gles::GlBlend;
using eng::gles::PixelRect;

TEST(ClipStackTest, RectanglesMapToPixelsAndNest) {
    ClipStack clips;
    clips.reset({2, 0, 0, 2, 10, 0});
    EXPECT_FALSE(clips.top().has_value());
    clips.push({0, 0, 10, 10});
    EXPECT_EQ(*clips.top(), (PixelRect{10, 0, 20, 20}));
    clips.push({5, 5, 20, 2});
    // Maps to x 20 to 60, but the outer clip ends at 30, leaving a width of 10.
    EXPECT_EQ(*clips.top(), (PixelRect{20, 10, 10, 4}));
    clips.push({100, 100, 5, 5});  // disjoint: nothing passes
    EXPECT_EQ(clips.top()->width * clips.top()->height, 0);
    clips.pop();
    clips.pop();
    EXPECT_EQ(*clips.top(), (PixelRect{10, 0, 20, 20}));
    clips.pop();
    clips.pop();  // one pop too many is harmless
    EXPECT_FALSE(clips.top().has_value());
}

TEST(ClipStackTest, EdgesRoundToThePixelsWhoseCentresAreInside) {
    // Edges are rounded, not the size: x 0.4 to 2.6 becomes 0 to 3, y 0.6 to 1.6 becomes 1 to 2.
    EXPECT_EQ(ClipStack::toPixels(AffineTransform::identity(), {0.4f, 0.6f, 2.2f, 1.0f}),
              (PixelRect{0, 1, 3, 1}));
}

TEST(GlBlendTest, SourceAlphaIsAppliedByPremultiplying) {
    EXPECT_EQ(eng::gles::toGlBlend(BlendFunc::alphaNonPremultiplied()),
              (GlBlend{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA, false}));
    EXPECT_EQ(eng::gles::toGlBlend(BlendFunc::additive()), (GlBlend{BlendFunc::ONE, BlendFunc::ONE, false}));
    // Same factors as the non-premultiplied case; only the flag differs.
    EXPECT_EQ(eng::gles::toGlBlend(BlendFunc::alphaPremultiplied()),
              (GlBlend{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA, true}));
}

}  // namespace
