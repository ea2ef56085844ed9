#include <gtest/gtest.h>

#include <string>

#include "app/TextShorten.h"
#include "engine/draw/FontMetrics.h"
#include "support/EngineTest.h"

namespace {

std::u16string ucs2(const std::u16string& s) {
    return s;
}

TEST(TextShortenTest, NicknamesAreCutByByteLengthAndCharacterCount) {
    struct Case {
        std::u16string nick;
        std::string shortened;
    } cases[] = {
        {u"abcdefgh", "abcdefgh"},                      // 8 bytes: whole
        {u"abcdefghi", "abcdefg..."},                   // 9 bytes: 7 characters
        {u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},  // 6 bytes with Chinese: whole
        // three 3-byte characters are 9 bytes: all three kept, still marked as cut
        {u"\u4E2D\u6587\u5B57", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97..."},
        {u"ab\u4E2D\u6587\u5B57cd", "ab\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97..."},
        {u"", ""},
    };
    for (const Case& c : cases) {
        std::u16string terminated = ucs2(c.nick);
        EXPECT_EQ(defineNickName(reinterpret_cast<const uint16_t*>(terminated.c_str())), c.shortened);
    }
    const uint16_t field[4] = {'a', 'b', 'c', 'd'};  // no terminator: read within the field
    EXPECT_EQ(defineNickName(field), "abcd");

    // The shared conversion buffer belongs to ZvConverUnicodeToUtf8 alone.
    const uint16_t held[] = {'h', 'e', 'l', 'd', 0};
    const char* shared = ZvConverUnicodeToUtf8(held);
    const std::u16string other = u"another nickname";
    EXPECT_EQ(defineNickName(reinterpret_cast<const uint16_t*>(other.c_str())), "another...");
    EXPECT_STREQ(shared, "held");
}

TEST(TextShortenTest, WidthFittingStopsAtTheFirstPrefixThatReachesTheLimit) {
    // One point per byte makes every step visible.
    const TextWidthFn bytes = [](const std::string& s) { return static_cast<float>(s.size()); };
    EXPECT_EQ(interceptString("abcdef", 6, bytes), "abcdef");
    EXPECT_EQ(interceptString("abcdefg", 6, bytes), "abc...");
    // a byte of 0x80 or above takes three bytes at once
    EXPECT_EQ(interceptString("a\xE4\xB8\xAD\xE6\x96\x87zz", 7, bytes), "a\xE4\xB8\xAD...");
    // a cut character at the end never reads past the text
    EXPECT_EQ(interceptString("abc\xC3", 3.5f, bytes), "a...");
    // "..." wider than the limit: the first character is kept
    EXPECT_EQ(interceptString("abcdef", 2, bytes), "a...");
}

class TextShortenMetricsTest : public fishtest::EngineTest {};

TEST_F(TextShortenMetricsTest, RealGlyphMetricsDecideTheCut) {
    auto width = [](const std::string& s) {
        return eng::FontMetrics::getInstance().measure("", 8.0f, s).width;
    };
    const std::string text = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 and more words after it";
    ASSERT_GT(width(text), 0) << "no default font";
    EXPECT_EQ(interceptString(text, width(text)), text);

    const float limit = width(text) / 2;
    const std::string cut = interceptString(text, limit);
    ASSERT_GT(cut.size(), 3u);
    ASSERT_EQ(cut.substr(cut.size() - 3), "...");
    const std::string prefix = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
    EXPECT_GE(width(prefix) + width("..."), limit);
    const std::string shorter = prefix.substr(0, prefix.size() - 1);  // last character is ASCII here
    EXPECT_LT(width(shorter) + width("..."), limit);
}

}  // namespace
