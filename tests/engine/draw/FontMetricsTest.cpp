/*
 * Checks text measuring, the choice of font file and the UTF-8 conversion beside it. Measurements
 * are mostly compared with one another and not with fixed numbers, so the tests pin relations such
 * as longer text being wider. The tests reach the shared FontMetrics instance through a font name,
 * a size and a text.
 */
#include "engine/draw/FontMetrics.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/draw/Utf8.h"
#include "support/EngineTest.h"

namespace {

using eng::FontMetrics;

class FontMetricsTest : public fishtest::EngineTest {};

TEST_F(FontMetricsTest, MeasureIsStableAndGrowsWithTheText) {
    auto& fm = FontMetrics::getInstance();
    struct Case {
        std::string shortText, longText;
    } cases[] = {{"Score", "Score 1234"}, {"金币", "金币数量"}, {"A金", "A金币B"}};
    // Each longer text starts with the shorter one, so it has to be wider, while the height
    // depends on font and size and stays equal. Measuring the same text again must give the
    // identical size.
    for (const auto& c : cases) {
        eng::Size a = fm.measure("Arial", 20, c.shortText);
        eng::Size b = fm.measure("Arial", 20, c.longText);
        EXPECT_GT(a.width, 0) << c.shortText;
        EXPECT_GT(b.width, a.width) << c.longText;
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a, fm.measure("Arial", 20, c.shortText));
        EXPECT_GT(fm.measure("Arial", 40, c.shortText).width, a.width);
    }
    // A CJK ideograph of this font is one em wide; a code point without a glyph
    // still takes the face's missing-glyph width.
    EXPECT_NEAR(fm.measure("", 30, "金").width, 30, 1);
    EXPECT_GT(fm.measure("", 30, "\xEE\x80\x80").width, 0);
    // Latin letters keep their own widths; a fixed-width face would fail here.
    EXPECT_GT(fm.measure("", 30, "W").width, fm.measure("", 30, "i").width);
}

TEST_F(FontMetricsTest, ClientFontNamesMapToTheBundledFont) {
    auto& fm = FontMetrics::getInstance();
    const std::string path = fm.fontPathFor("");
    EXPECT_NE(path.find("wqy-microhei"), std::string::npos);
    // The bold name resolves to the same file as the regular one, so it measures the same too.
    for (const char* name : {"Arial", "Arial-BoldMT", "Helvetica"}) {
        EXPECT_EQ(fm.fontPathFor(name), path);
        EXPECT_EQ(fm.measure(name, 16, "abc"), fm.measure("", 16, "abc"));
    }
    EXPECT_EQ(fm.fontPathFor(path), path);  // a font file by path is used as given
    EXPECT_TRUE(fm.isAvailable(path));
}

TEST_F(FontMetricsTest, MissingFontFileFallsBackWithALogLine) {
    std::vector<std::string> lines;
    eng::Log::setSink(
        [&](eng::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    auto& fm = FontMetrics::getInstance();
    EXPECT_EQ(fm.measure("fonts/missing.ttf", 16, "abc"), fm.measure("", 16, "abc"));
    // The fallback is not silent. ASSERT guards the read of the first line, which has to name the
    // file that was asked for.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("missing.ttf"), std::string::npos);
    EXPECT_EQ(fm.measure("", 16, ""), eng::Size());
    // A font size of zero gives a zero size in both directions, not just in width.
    EXPECT_EQ(fm.measure("", 0, "abc"), eng::Size());
}

TEST(Utf8Test, DecodesAndSurvivesMalformedInput) {
    EXPECT_EQ(eng::utf8ToCodePoints("a金"), (std::u32string{U'a', U'金'}));
    EXPECT_EQ(eng::codePointsToUtf8(U"a金😀"), "a金😀");
    // Truncated lead, stray continuation, overlong form: one replacement per bad byte.
    EXPECT_EQ(eng::utf8ToCodePoints("\xE9\x87"), (std::u32string{0xFFFD, 0xFFFD}));
    // Decoding resumes right after the bad byte, so the z survives.
    EXPECT_EQ(eng::utf8ToCodePoints("\x80z"), (std::u32string{0xFFFD, U'z'}));
    EXPECT_EQ(eng::utf8ToCodePoints("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
}

}  // namespace
