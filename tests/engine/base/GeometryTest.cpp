/*
 * Checks how affine transforms compose, invert and map rectangles, and how rectangles treat their
 * edges and unions.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace {

using eng::AffineTransform;
using eng::Rect;
using eng::Vec2;

TEST(GeometryTest, TransformComposesAndInverts) {
    AffineTransform move = AffineTransform::translation(10, 20);
    AffineTransform scale = AffineTransform::scaling(2, 3);
    AffineTransform both = move.after(scale);  // scale first, then move
    // Scaling gives (2, 3) and moving gives (12, 23); the other order would give (22, 63).
    EXPECT_TRUE(both.apply({1, 1}).equals({12, 23}));
    EXPECT_TRUE(both.inverted().apply({12, 23}).equals({1, 1}));
}

TEST(GeometryTest, RectContainsEdgesAndBoundsTransformedCorners) {
    Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint({10, 5}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    // The 10 x 5 box swaps its sides, giving 5 x 10.
    Rect turned = AffineTransform{0, -1, 1, 0, 0, 0}.applyRect(r);  // quarter turn
    EXPECT_FLOAT_EQ(turned.size.width, 5);
    EXPECT_FLOAT_EQ(turned.size.height, 10);
    // The union also covers the gap between the two: it reaches from (0, 0) to (2 + 1, 3 + 1).
    EXPECT_EQ(Rect(0, 0, 1, 1).unionWith(Rect(2, 3, 1, 1)), Rect(0, 0, 3, 4));
}

}  // namespace
