/*
 * Checks how a node's name prefix moves, scales or stretches it when the scene is larger than the
 * 1024 x 640 design canvas. A screen fit is worked out for a wide and for a 4:3 screen, and each
 * table row passes a starting geometry through the placement call and compares the result. The
 * surplus appears on one axis at a time: in width on the wide screen, in height on the 4:3 one.
 * Separate tests cover the centring offset and the difference between the two flavours.
 */
#include <gtest/gtest.h>

#include "ui/layout/AutoPlacement.h"

namespace {

// The scene fit the start-up computes for a screen, for a 1024 x 640 canvas.
ScreenFit fitFor(float frameWidth, float frameHeight) {
    // The larger ratio wins, so the scene covers the whole canvas. For 1920 x 1080, sx = 0.533 and
    // sy = 0.593, so the height stays 640 and the width becomes 0.593 * 1920 = 1137.8, a scene
    // scale of 1.111.
    float sx = 1024 / frameWidth, sy = 640 / frameHeight;
    ScreenFit fit;
    // Equal ratios, as on a 1280 x 800 screen, count as keeping the height; both branches would
    // then give 1024 x 640.
    fit.keepWidth = sx > sy;
    fit.sceneSize = fit.keepWidth ? eng::Size(1024, sx * frameHeight) : eng::Size(sy * frameWidth, 640);
    fit.sceneScale = fit.keepWidth ? fit.sceneSize.height / 640 : fit.sceneSize.width / 1024;
    fit.winSize = fit.sceneSize;
    return fit;
}

const ScreenFit kWide = fitFor(1920, 1080);      // 1137.8 x 640, height kept
const ScreenFit kFourThree = fitFor(1024, 768);  // 1024 x 768, width kept
const eng::Size kDesign(1024, 640);

struct Case {
    const char* name;
    const ScreenFit* fit;
    eng::Vec2 anchor;
    eng::Vec2 start;
    bool isScale9;
    eng::Vec2 expectPosition;
    float expectScaleX;
    float expectScaleY;
    float expectWidth;  // content width after placement (starts at 1024)
};

class PlacementTable : public ::testing::TestWithParam<Case> {};

TEST_P(PlacementTable, MovesScalesAndStretchesByPrefix) {
    const Case& c = GetParam();
    PlacementGeometry g;
    g.anchorPoint = c.anchor;
    g.position = c.start;
    g.contentSize = eng::Size(1024, 50);
    // The whole table runs with the Extended flavour, because prefixes such as as_ are refused by
    // the Classic one.
    placeByName(c.name, g, *c.fit, kDesign, c.isScale9, PlacementFlavour::Extended);
    EXPECT_NEAR(g.position.x, c.expectPosition.x, 0.05) << c.name;
    EXPECT_NEAR(g.position.y, c.expectPosition.y, 0.05) << c.name;
    EXPECT_NEAR(g.scaleX, c.expectScaleX, 0.001) << c.name;
    EXPECT_NEAR(g.scaleY, c.expectScaleY, 0.001) << c.name;
    EXPECT_NEAR(g.contentSize.width, c.expectWidth, 0.05) << c.name;
    EXPECT_EQ(g.contentSize.height, 50) << c.name;
}

// Half the surplus width is the distance from a canvas edge to the matching scene edge once the
// canvas is centred.
constexpr float kDx = (1137.7778f - 1024) / 2;  // 56.9 on the wide screen
const eng::Vec2 kLowerLeft(0, 0), kCentre(0.5f, 0.5f);

// On the 4:3 screen the vertical shift is (768 - 640) / 2 = 64, so u moves 600 to 664 and d moves
// 100 to 36. The l and r parts use kDx in the same way on the wide screen. The scale9 rows change
// the content width instead of the scale, and only when the node really is a nine-patch.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, PlacementTable,
    ::testing::Values(Case{"ru_bt_exit", &kWide, kCentre, {980, 300}, false, {980 + kDx, 300}, 1, 1, 1024},
                      Case{"ld_bt_help", &kWide, kCentre, {40, 30}, false, {40 - kDx, 30}, 1, 1, 1024},
                      Case{"lu_head", &kWide, kCentre, {40, 600}, false, {40 - kDx, 600}, 1, 1, 1024},
                      Case{"lu_head", &kFourThree, kCentre, {40, 600}, false, {40, 664}, 1, 1, 1024},
                      Case{"rd_x", &kFourThree, kCentre, {40, 100}, false, {40, 36}, 1, 1, 1024},
                      Case{"u_title", &kWide, kCentre, {512, 600}, false, {512, 600}, 1, 1, 1024},
                      Case{"u_title", &kFourThree, kCentre, {512, 600}, false, {512, 664}, 1, 1, 1024},
                      Case{"d_x", &kFourThree, kCentre, {512, 100}, false, {512, 36}, 1, 1, 1024},
                      Case{"l_x", &kWide, kCentre, {100, 5}, false, {100 - kDx, 5}, 1, 1, 1024},
                      Case{"r_x", &kWide, kCentre, {100, 5}, false, {100 + kDx, 5}, 1, 1, 1024},
                      Case{"cs_logo", &kWide, kCentre, {7, 8}, false, {7, 8}, 1.1111f, 1.1111f, 1024},
                      Case{"as_full", &kFourThree, kCentre, {7, 8}, false, {7, 8}, 1, 1.2f, 1024},
                      Case{"c_panel", &kWide, kCentre, {7, 8}, false, {7, 8}, 1, 1, 1024},
                      Case{"panel", &kWide, kCentre, {7, 8}, false, {7, 8}, 1, 1, 1024},
                      // The centre correction: int(0.111 * 1024 * 0.5) = 56 for a lower-left anchor only.
                      Case{"bar_top", &kWide, kLowerLeft, {0, 600}, false, {-56, 600}, 1.1111f, 1, 1024},
                      Case{"bar_top", &kWide, kCentre, {512, 600}, false, {512, 600}, 1.1111f, 1, 1024},
                      Case{"bar_ubar_x", &kWide, kLowerLeft, {0, 600}, false, {-56, 600}, 1.1111f, 1, 1024},
                      Case{"bar_top", &kFourThree, kLowerLeft, {0, 600}, false, {0, 600}, 1, 1, 1024},
                      Case{"ubar_top", &kFourThree, kLowerLeft, {0, 600}, false, {0, 664}, 1, 1, 1024},
                      Case{"dbar_bottom", &kFourThree, kLowerLeft, {0, 10}, false, {0, -54}, 1, 1, 1024},
                      Case{"uxbar_top", &kWide, kLowerLeft, {0, 600}, false, {-56, 600}, 1.1111f, 1, 1024},
                      Case{"dxbar_b", &kFourThree, kLowerLeft, {0, 10}, false, {0, -54}, 1, 1, 1024},
                      Case{"wscale9_bg", &kWide, kCentre, {5, 5}, true, {5, 5}, 1, 1, 1137.78f},
                      Case{"wscale9_bg", &kWide, kCentre, {5, 5}, false, {5, 5}, 1, 1, 1024},
                      Case{"uscale9_bg", &kFourThree, kCentre, {5, 5}, true, {5, 69}, 1, 1, 1024},
                      Case{"luscale9_bg", &kWide, kCentre, {5, 5}, true, {5 - kDx, 5}, 1, 1, 1137.78f},
                      Case{"luscale9_bg", &kWide, kCentre, {5, 5}, false, {5, 5}, 1, 1, 1024}));

TEST(Placement, CentringOffsetCentresTheCanvas) {
    eng::Vec2 wide = centringOffset(kWide, kDesign);
    EXPECT_NEAR(wide.x, 56.9, 0.05);
    EXPECT_EQ(wide.y, 0);
    eng::Vec2 tall = centringOffset(kFourThree, kDesign);
    EXPECT_EQ(tall.x, 0);
    EXPECT_EQ(tall.y, 64);
}

TEST(Placement, FullScreenPrefixBelongsToTheSecondReaderOnly) {
    PlacementGeometry g;
    // Refused prefixes return false and leave the geometry alone, so one g can serve every call
    // here.
    EXPECT_FALSE(placeByName("as_full", g, kFourThree, kDesign, false, PlacementFlavour::Classic));
    EXPECT_EQ(g.scaleY, 1);
    EXPECT_FALSE(placeByName("xbar_", g, kWide, kDesign, false, PlacementFlavour::Classic));
    // The result tells whether the prefix was recognised, not whether something moved: in the
    // table above c_ changes nothing.
    EXPECT_TRUE(placeByName("c_", g, kWide, kDesign, false, PlacementFlavour::Classic));
}

}  // namespace
