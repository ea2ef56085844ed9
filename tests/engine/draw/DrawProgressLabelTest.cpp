/*
 * Checks the shapes and the ink that progress timers and text labels hand to the renderer. Each
 * test builds a node, collects its draw commands with drawnBy and measures them. Timers are judged
 * by bounds, covered area and texture coordinates; labels mostly by painting their commands onto
 * an alpha canvas and finding the rows and columns with ink. Canvas rows count down from the top
 * while node coordinates count up from the bottom, so positions have to be converted between the
 * two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DrawTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"

namespace {

using drawtest::drawnBy;
using eng::ProgressTimer;
using eng::Rect;
using eng::Vec2;

class DrawProgressLabelTest : public drawtest::DrawTest {
protected:
    // A timer over panel.png (30 x 20) with its lower-left corner at the origin.
    static ProgressTimer* timer(ProgressTimer::Type type) {
        // With the anchor at zero, vertex positions equal positions in the picture, and the tests
        // compare them without an offset.
        ProgressTimer* t = ProgressTimer::create(eng::Sprite::create("panel.png"));
        t->setAnchorPoint({0, 0});
        t->setType(type);
        return t;
    }
};

// The percentage is a share of the full turn, not of the area. 12.5 % is 45 degrees: from the
// middle (15, 10) the top edge is 10 away, so the sweep covers a triangle of 10 x 10 / 2 = 50, not
// 75. About the lower-left corner the same angle meets the top at (20, 20), which gives 20 x 20 /
// 2 = 200.
struct RadialCase {
    float percent;
    bool reverse;
    Vec2 midpoint;
    float area;  // of the 30 x 20 picture (600)
    Rect bounds;
};

TEST_F(DrawProgressLabelTest, RadialSweepsClockwiseFromTwelveOClock) {
    const RadialCase cases[] = {
        {25, false, {0.5f, 0.5f}, 150, Rect(15, 10, 15, 10)},    // the top-right quarter
        {50, false, {0.5f, 0.5f}, 300, Rect(15, 0, 15, 20)},     // the right half
        {100, false, {0.5f, 0.5f}, 600, Rect(0, 0, 30, 20)},     // all of it
        {12.5f, false, {0.5f, 0.5f}, 50, Rect(15, 10, 10, 10)},  // to where 45 degrees meets the top
        {25, true, {0.5f, 0.5f}, 150, Rect(0, 10, 15, 10)},      // reversed: the top-left quarter
        {75, true, {0.5f, 0.5f}, 450, Rect(0, 0, 30, 20)},       // reversed: all but the top-right
        {12.5f, false, {0, 0}, 200, Rect(0, 0, 20, 20)},         // about the corner: up to the diagonal
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
        ProgressTimer* t = timer(ProgressTimer::Type::RADIAL);
        t->setMidpoint(c.midpoint);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        const drawtest::Commands commands = drawnBy(t);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].texture, t->getSprite()->getTexture());
        // Area and bounds are both needed: 75 % reversed has the same bounds as the full picture
        // and differs only in its area.
        EXPECT_NEAR(drawtest::coveredArea(commands[0]), c.area, 1e-2);
        const Rect b = commands[0].bounds();
        EXPECT_TRUE(b.origin.equals(c.bounds.origin, 1e-3f) && b.size.equals(c.bounds.size, 1e-3f))
            << b.origin.x << "," << b.origin.y << " " << b.size.width << "x" << b.size.height;
        // Texture coordinates follow the positions across the whole picture.
        for (const eng::RenderVertex& v : commands[0].vertices) {
            // v runs down the picture while y runs up, hence the 1 - y / 20: the point (15, 20) on
            // the top edge has to get (0.5, 0).
            EXPECT_TRUE(Vec2(v.u, v.v).equals(Vec2(v.position.x / 30, 1 - v.position.y / 20), 1e-5f));
        }
    }
    EXPECT_TRUE(drawnBy(timer(ProgressTimer::Type::RADIAL)).empty());  // 0 %: nothing
}

struct BarCase {
    Vec2 midpoint;
    Vec2 rate;
    float percent;
    Rect shown;
};

TEST_F(DrawProgressLabelTest, BarGrowsFromItsMidpointAlongItsRate) {
    // An axis with rate 1 shrinks to the percentage, one with rate 0 keeps its full length, and
    // the midpoint divides the part left out. From the right: width 0.4 x 30 = 12, left edge 1 x
    // (30 - 12) = 18. Both ways at 50 %: 15 x 10, starting at 0.5 x 15 = 7.5 and 0.5 x 10 = 5.
    const BarCase cases[] = {
        {{0, 0.5f}, {1, 0}, 40, Rect(0, 0, 12, 20)},        // from the left
        {{1, 0.5f}, {1, 0}, 40, Rect(18, 0, 12, 20)},       // from the right
        {{0.5f, 0}, {0, 1}, 50, Rect(0, 0, 30, 10)},        // upwards
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(7.5f, 5, 15, 10)},  // from the middle both ways
    };
    for (const BarCase& c : cases) {
        ProgressTimer* t = timer(ProgressTimer::Type::BAR);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        t->setColor({9, 8, 7});
        const drawtest::Commands commands = drawnBy(t);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].bounds(), c.shown);
        EXPECT_NEAR(drawtest::coveredArea(commands[0]), c.shown.size.width * c.shown.size.height, 1e-3);
        EXPECT_EQ(commands[0].vertices[0].color, eng::Color4B(9, 8, 7, 255));
    }
}

// The rows and columns of a painted canvas that have ink.
struct Ink {
    // The start values are inside out, so the first pixel with ink replaces all four. If there is
    // none, maxX stays -1, which callers can test for.
    int minX = 1 << 20, maxX = -1, minRow = 1 << 20, maxRow = -1;
};

// Scans the rows from fromRow up to but not including toRow, cut to the canvas; the defaults cover
// all of it. The height follows from the buffer's size, one byte per pixel.
Ink inkOf(const std::vector<uint8_t>& alpha, int w, int fromRow = 0, int toRow = 1 << 20) {
    Ink ink;
    const int h = static_cast<int>(alpha.size()) / w;
    for (int y = std::max(0, fromRow); y < std::min(h, toRow); ++y) {
        for (int x = 0; x < w; ++x) {
            // Less than half opaque doesn't count as ink, so the faint rim of smoothed glyphs
            // doesn't widen the result.
            if (alpha[static_cast<size_t>(y * w + x)] < 128) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minRow = std::min(ink.minRow, y);
            ink.maxRow = std::max(ink.maxRow, y);
        }
    }
    return ink;
}

bool insideBox(const Rect& drawn, const Rect& box) {
    return drawn.getMinX() >= box.getMinX() && drawn.getMaxX() <= box.getMaxX() &&
           drawn.getMinY() >= box.getMinY() && drawn.getMaxY() <= box.getMaxY();
}

struct AlignCase {
    eng::TextHAlignment h;
    eng::TextVAlignment v;
};

TEST_F(DrawProgressLabelTest, LabelDrawsItsLinesWhereTheAlignmentPutsThem) {
    using H = eng::TextHAlignment;
    using V = eng::TextVAlignment;
    // Five pairs are enough to use each horizontal and each vertical setting at least once.
    const AlignCase cases[] = {{H::LEFT, V::TOP},
                               {H::CENTER, V::CENTER},
                               {H::RIGHT, V::BOTTOM},
                               {H::RIGHT, V::TOP},
                               {H::LEFT, V::BOTTOM}};
    const float lineHeight = eng::FontMetrics::getInstance().lineHeight("Arial", 20);
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        // One wide and one narrow line, so that centred or right-aligned lines start at different
        // places and each has to be placed by its own width.
        eng::LabelTTF* label = eng::LabelTTF::create("WWWWWW\nII", "Arial", 20, {240, 120}, c.h, c.v);
        label->setAnchorPoint({0, 0});
        label->setColor({0, 200, 0});
        const drawtest::Commands commands = drawnBy(label);
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_NE(commands[0].texture, nullptr);
        EXPECT_TRUE(insideBox(commands[0].bounds(), Rect(0, 0, 240, 120)));
        EXPECT_EQ(commands[0].vertices[0].color, eng::Color4B(0, 200, 0, 255));
        const std::vector<uint8_t> painted = drawtest::paintedAlpha(commands[0], 240, 120);
        const auto& lines = label->getLines();
        ASSERT_EQ(lines.size(), 2u);
        for (const eng::TextLine& line : lines) {
            // Each line's band of rows (from the top) holds ink between its ends.
            const int bandTop = static_cast<int>(120 - (line.origin.y + lineHeight));
            // A line's origin is its lower-left corner, measured from the bottom of the box. With
            // a line height of 20 and an origin at y = 60, the band would be rows 40 to 59.
            const Ink ink = inkOf(painted, 240, bandTop, bandTop + static_cast<int>(lineHeight));
            // Stops here if the band is blank, since the start values of Ink would make the checks
            // below meaningless.
            ASSERT_GE(ink.maxX, 0) << line.text;
            // The limits leave some room because a glyph's ink rarely fills its advance exactly:
            // one pixel may spill over at either end, and the ink may start up to 4 pixels late or
            // stop up to 5 early.
            EXPECT_GE(ink.minX, line.origin.x - 1) << line.text;
            EXPECT_LE(ink.maxX, line.origin.x + line.width + 1) << line.text;
            EXPECT_LT(ink.minX, line.origin.x + 4) << line.text;               // starts at its start
            EXPECT_GT(ink.maxX, line.origin.x + line.width - 5) << line.text;  // runs to its end
        }
        const Ink all = inkOf(painted, 240);
        if (c.v == V::TOP) {
            EXPECT_LT(all.minRow, lineHeight / 2);
        } else if (c.v == V::BOTTOM) {
            EXPECT_GT(all.maxRow, 120 - lineHeight / 2);
        } else {
            // The middle between the first and last inked row should lie near row 60, half of the
            // 120 high box.
            EXPECT_NEAR((all.minRow + all.maxRow) / 2.0, 60, lineHeight / 2);
        }
        if (c.h == H::LEFT) {
            EXPECT_LT(all.minX, 4);
        } else if (c.h == H::RIGHT) {
            EXPECT_GT(all.maxX, 240 - 5);
        }
    }
}

TEST_F(DrawProgressLabelTest, ChineseTextIsRenderedAndANewStringRendersAgain) {
    eng::LabelTTF* label = eng::LabelTTF::create("金币", "", 24);
    label->setAnchorPoint({0, 0});
    eng::Texture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    const drawtest::Commands commands = drawnBy(label);
    ASSERT_EQ(commands.size(), 1u);
    const Ink ink = inkOf(drawtest::paintedAlpha(commands[0], 100, 40), 100);
    EXPECT_GT(ink.maxX - ink.minX, 30);     // two wide glyphs of ink, not missing-glyph boxes of nothing
    EXPECT_EQ(label->getTexture(), first);  // kept while nothing changes
    // An empty string draws nothing, and the label has to come back from that state when it gets
    // text again.
    label->setString("");
    EXPECT_TRUE(drawnBy(label).empty());
    label->setString("房间");
    EXPECT_NE(label->getTexture(), nullptr);
}

TEST_F(DrawProgressLabelTest, LabelsWithDifferentTextsDrawFromOneTexture) {
    auto* scene = eng::Node::create();
    // The first text has two Chinese and six Latin glyphs besides its space, which makes the 8
    // quads of 4 vertices expected at the end.
    const char* texts[] = {"玩家 Player", "金币 123456", "房间 3"};
    for (int i = 0; i < 3; ++i) {
        eng::LabelTTF* label = eng::LabelTTF::create(texts[i], "", 20);
        label->setPosition(100, 40 + 60 * static_cast<float>(i));
        scene->addChild(label);
    }
    const drawtest::Commands commands = drawnBy(scene);
    ASSERT_EQ(commands.size(), 3u);
    ASSERT_NE(commands[0].texture, nullptr);
    for (const auto& command : commands) {
        // Commands can be joined into one draw call only if texture and blending agree, so both
        // are compared with the first label's.
        EXPECT_EQ(command.texture, commands[0].texture);
        EXPECT_EQ(command.blend, commands[0].blend);
    }
    // One quad per glyph with ink (the spaces have none).
    EXPECT_EQ(commands[0].vertices.size(), 4u * 8);
}

TEST_F(DrawProgressLabelTest, LinesOutsideAFixedHeightBoxAreCutOff) {
    const float lineHeight = eng::FontMetrics::getInstance().lineHeight("Arial", 20);
    // One and a half lines, rounded down to whole pixels so that the canvas below is exactly as
    // high as the box. The third line would begin two line heights down and lies wholly outside.
    const float boxHeight = std::floor(lineHeight * 1.5f);
    eng::LabelTTF* label = eng::LabelTTF::create("第一行\n第二行\n第三行", "Arial", 20, {120, boxHeight},
                                                 eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
    label->setAnchorPoint({0, 0});
    const drawtest::Commands commands = drawnBy(label);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(insideBox(commands[0].bounds(), Rect(0, 0, 120, boxHeight)));
    // The first line whole, the top of the second: more ink than one line's.
    const Ink ink = inkOf(drawtest::paintedAlpha(commands[0], 120, static_cast<int>(boxHeight)), 120);
    // Ink near the top shows the first line is there, and ink below one line height shows part of
    // the second is too; the bounds check above has ruled out anything beyond the box.
    EXPECT_LT(ink.minRow, lineHeight / 2);
    EXPECT_GT(ink.maxRow, lineHeight);
}

}  // namespace
