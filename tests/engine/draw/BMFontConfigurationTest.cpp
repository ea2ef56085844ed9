/*
 * Checks the reader of bitmap font descriptions: what it takes from a good file, which texts it
 * refuses altogether and which faults cost only a single glyph or number. createCached loads by
 * file name and shares one object per full path, while createWithText parses a string and puts the
 * given folder before the page's file name.
 */
#include "engine/draw/BMFontConfiguration.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"

namespace {

using eng::BMFontConfiguration;

class BMFontConfigurationTest : public drawtest::DrawTest {};

TEST_F(BMFontConfigurationTest, ReadsGlyphsKerningAndPage) {
    BMFontConfiguration* font = BMFontConfiguration::createCached("font.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 14);
    EXPECT_EQ(font->getBase(), 11);
    EXPECT_EQ(font->glyphCount(), 4u);
    EXPECT_EQ(font->getAtlasName(), dataPath("font.png"));
    const eng::BMFontGlyph* b = font->glyph(U'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, eng::Rect(8, 0, 7, 10));
    EXPECT_EQ(b->xOffset, 1);
    EXPECT_EQ(b->xAdvance, 8);
    EXPECT_EQ(font->glyph(U'金')->xAdvance, 13);
    // A character the font lacks gives null, so callers have to check before they use a glyph.
    EXPECT_EQ(font->glyph(U'Z'), nullptr);
    EXPECT_EQ(font->kerning(U'A', U'B'), -1);
    // Kerning belongs to an ordered pair: A before B has an entry, B before A has none and reads
    // as 0.
    EXPECT_EQ(font->kerning(U'B', U'A'), 0);
    EXPECT_EQ(BMFontConfiguration::createCached(dataPath("font.fnt")), font);  // shared by full path
}

TEST_F(BMFontConfigurationTest, RejectsBrokenDescriptions) {
    const char* broken[] = {
        "",
        "garbage without fields",
        "common lineHeight=14\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n",          // no page
        "common lineHeight=14\npage id=0 file=\"p.png\"\n",                                // no glyphs
        "page id=0 file=\"p.png\"\nchar id=65 width=1 height=1 xadvance=1\n",              // no common
        "common lineHeight=0\npage id=0 file=\"p.png\"\nchar id=65 width=1 xadvance=1\n",  // zero line height
    };
    // A font needs a page, a line height above zero and at least one glyph; if one of these is
    // missing the result is null.
    for (const char* text : broken) EXPECT_EQ(BMFontConfiguration::createWithText(text, ""), nullptr) << text;
    // Bad glyph lines are dropped, the rest stands; an unterminated quote ends the line.
    BMFontConfiguration* partial = BMFontConfiguration::createWithText(
        "common lineHeight=9\npage id=0 file=\"p.png\nchar id=-4 width=1\nchar id=66 x=-1 width=1\n"
        "char id=67 x=1 y=1 width=99999999999 height=2 xadvance=3\nchar id=65 width=2 height=2 xadvance=3\n",
        "dir/");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getAtlasName(), "dir/p.png");
    // Of the four glyph lines, id -4 and the one with x=-1 are dropped; 67 and 65 remain.
    EXPECT_EQ(partial->glyphCount(), 2u);
    EXPECT_EQ(partial->glyph(U'C')->rect.size.width, 0);  // out-of-range number reads as 0
    // Emptied so that the last check sees only what the missing file logs.
    logLines.clear();
    EXPECT_EQ(BMFontConfiguration::createCached("missing.fnt"), nullptr);
    EXPECT_FALSE(logLines.empty());
}

}  // namespace
