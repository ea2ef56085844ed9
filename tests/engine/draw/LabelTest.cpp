/*
 * Checks the sizes and glyph layout of the three label kinds: outline fonts, bitmap fonts and
 * fixed cells of a picture. Changing the string, the dimensions or the font lays the label out
 * again, and the tests read the new size, lines or quads straight after, without drawing.
 * Positions are measured from the label's bottom-left corner with y upwards.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/LabelTTF.h"

namespace {

using eng::Size;
using eng::TextHAlignment;
using eng::Vec2;

class LabelTest : public drawtest::DrawTest {};

TEST_F(LabelTest, TtfSizeFollowsGlyphMetricsAndWrapsInsideDimensions) {
    auto& fm = eng::FontMetrics::getInstance();
    eng::LabelTTF* label = eng::LabelTTF::create("金币 Gold", "Arial", 24);
    EXPECT_EQ(label->getContentSize(), fm.measure("Arial", 24, "金币 Gold"));
    const float lineHeight = label->getContentSize().height;
    label->setString("金币 Gold\n第二行");
    EXPECT_EQ(label->getLines().size(), 2u);
    // The rounding up is applied once to the height of both lines together, not to each line.
    EXPECT_FLOAT_EQ(label->getContentSize().height, std::ceil(fm.lineHeight("Arial", 24) * 2));

    // Inside dimensions the text wraps; the box keeps the given size.
    label->setDimensions(Size(60, 100));
    // An ideograph is about 24 wide at this size, so two fit into 60 and the six characters make
    // three lines.
    label->setString("金币金币金币");
    EXPECT_EQ(label->getContentSize(), Size(60, 100));
    ASSERT_EQ(label->getLines().size(), 3u);
    for (const auto& line : label->getLines()) EXPECT_LE(line.width, 60);
    // A line's origin is its bottom edge, so the first line lies one line height below the top of
    // the 100-high box.
    EXPECT_FLOAT_EQ(label->getLines()[0].origin.y, 100 - fm.lineHeight("Arial", 24));  // top aligned
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_FLOAT_EQ(label->getLines()[0].origin.x, 60 - label->getLines()[0].width);

    label->setDimensions(Size(60, 0));  // zero height grows with the text
    // The three wrapped lines remain, so the height exceeds that of two.
    EXPECT_GT(label->getContentSize().height, lineHeight * 2);
    label->setDimensions(Size());
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(LabelTest, BitmapFontWidthsComeFromTheFnt) {
    eng::LabelBMFont* label = eng::LabelBMFont::create("AB", "font.fnt");
    ASSERT_NE(label->getConfiguration(), nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    // A (9) + B (8) with kerning -1; one line of 14.
    EXPECT_EQ(label->getContentSize(), Size(16, 14));
    ASSERT_EQ(label->getGlyphQuads().size(), 2u);
    // The pen stands at 8 after the 9 of A and the kerning of -1. Vertically, the line of 14 less
    // the offset of 2 and a glyph height of 10 puts the lower edge at 2.
    EXPECT_EQ(label->getGlyphQuads()[1].position, Vec2(8 + 1, 14 - 2 - 10));  // pen 8, xoffset 1, yoffset 2
    label->setString("A 金?");  // '?' is not in the font: skipped
    // The space advances the pen by 4 but has no quad, so 9 + 4 + 13 makes the width while only
    // two quads exist.
    EXPECT_EQ(label->getContentSize().width, 9 + 4 + 13);
    EXPECT_EQ(label->getGlyphQuads().size(), 2u);
    label->setString("AB\nA");
    EXPECT_EQ(label->getContentSize(), Size(16, 28));
    label->setWidth(24);
    label->setString("A A A");  // "A A" is 22 wide, the third word goes below
    // Adding the third word would take 22 + 4 + 9 = 35, more than 24. The label then reports the
    // set width and not the 22 of its widest line.
    EXPECT_EQ(label->getContentSize(), Size(24, 28));

    // Emptied first, so that a line found below must come from the missing font.
    logLines.clear();
    eng::LabelBMFont* broken = eng::LabelBMFont::create("AB", "missing.fnt");
    ASSERT_NE(broken, nullptr);  // empty, not null
    EXPECT_EQ(broken->getContentSize(), Size());
    EXPECT_FALSE(logLines.empty());
    eng::LabelBMFont* blank = eng::LabelBMFont::create();
    blank->setFntFile("font.fnt");
    blank->setString("B");
    EXPECT_EQ(blank->getContentSize(), Size(8, 14));
}

TEST_F(LabelTest, CharacterAtlasCellsAndSize) {
    // digits.png is 40 x 24: ten cells of 4 x 12 per row, two rows.
    eng::LabelAtlas* label = eng::LabelAtlas::create("109", "digits.png", 4, 12, '0');
    EXPECT_EQ(label->getContentSize(), Size(12, 12));
    ASSERT_EQ(label->getQuads().size(), 3u);
    // '9' is nine cells after '0', so its cell starts at 9 * 4 = 36. As the third character it is
    // drawn at 2 * 4 = 8.
    EXPECT_EQ(label->getQuads()[2].textureRect, eng::Rect(36, 0, 4, 12));
    EXPECT_EQ(label->getQuads()[2].position, Vec2(8, 0));
    // In ASCII ':' comes right after '9', which makes it cell 10: with ten cells per row that is
    // row 1, column 0.
    label->setString(":");  // the cell after '9' wraps to the second row
    EXPECT_EQ(label->getQuads()[0].textureRect, eng::Rect(0, 12, 4, 12));
    label->setString("12345");
    EXPECT_EQ(label->getContentSize(), Size(20, 12));
    EXPECT_GE(label->getCapacity(), 5u);

    // Without a texture the size still follows from the text and the cell size, 2 * 4 by 12, but
    // there are no quads to draw.
    eng::LabelAtlas* missing = eng::LabelAtlas::create("12", "nothing.png", 4, 12, '0');
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(8, 12));
    EXPECT_TRUE(missing->getQuads().empty());
}

}  // namespace
