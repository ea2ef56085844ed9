/*
 * Breaks text into lines and places them, using a fixed width per character so that each expected
 * break and origin can be worked out by hand. Breaking yields lines that placement then updates in
 * place with their origins, measured upwards from the bottom of the box.
 */
#include "engine/draw/TextLayout.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

namespace {

using eng::TextLayout;

// Every character is 10 points wide, so breaks are easy to follow.
std::vector<float> tenEach(const std::u32string& text) {
    // One width per code point, so a Chinese character counts once despite its several UTF-8
    // bytes.
    return std::vector<float>(text.size(), 10.0f);
}

std::vector<std::string> texts(const std::vector<eng::TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(TextLayoutTest, BreaksAtNewlinesSpacesAndAnywhereInChinese) {
    // A width of 0 sets no limit, and a line may fill the width exactly: "ab cd" is 5 * 10 = 50.
    // The space at a break is dropped.
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab cd", 0, {"ab cd"}},
        {"ab\ncd", 0, {"ab", "cd"}},
        {"ab cd ef", 50, {"ab cd", "ef"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word longer than the width is cut
        {"金币金币金", 20, {"金币", "金币", "金"}},
        {"go 金币", 40, {"go 金", "币"}},
        {"", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(TextLayout::breakLines(c.text, tenEach, c.width)), c.lines) << c.text;
}

TEST(TextLayoutTest, PlacesLinesByAlignment) {
    auto lines = TextLayout::breakLines("abcd\nab", tenEach, 0);
    eng::Size size =
        TextLayout::placeLines(lines, 12, {}, eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
    EXPECT_EQ(size, eng::Size(40, 24));
    // Centred within the widest line: (40 - 20) / 2 = 10.
    EXPECT_EQ(lines[1].origin, eng::Vec2(10, 0));
    size =
        TextLayout::placeLines(lines, 12, {100, 50}, eng::TextHAlignment::RIGHT, eng::TextVAlignment::BOTTOM);
    EXPECT_EQ(size, eng::Size(100, 50));
    EXPECT_EQ(lines[0].origin, eng::Vec2(60, 12));
    TextLayout::placeLines(lines, 12, {100, 50}, eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
    // The 24-high block leaves (50 - 24) / 2 = 13 below it, and the first line sits one line
    // higher, at 13 + 12 = 25.
    EXPECT_EQ(lines[0].origin, eng::Vec2(0, 25));
}

}  // namespace
