/*
 * Tests the conversions between UTF-8 and 16-bit text fields, together with a few small string
 * helpers. The 16-bit side holds one unit per character, so characters above U+FFFF can't be
 * stored and end a conversion. The array forms are bounded by a count that includes the
 * terminator, while the form returning a pointer writes to a shared buffer, whose content the
 * tests copy or use before the next call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/TextConvert.h"

namespace {

// Reads up to the first 0, so the field must be terminated.
std::u16string units(const uint16_t* text) {
    std::u16string out;
    for (; *text != 0; ++text) out.push_back(static_cast<char16_t>(*text));
    return out;
}

// The result is the number of bytes consumed, and 0 means that nothing was decoded and the unit
// was left as it was. E4 B8 AD decodes as 0x4000 + (0x38 << 6) + 0x2D = 0x4E2D. With C3 and the
// letter A, the low six bits of 0x41 are 1, giving 0xC0 + 1 = 0xC1.
TEST(TextConvertTest, OneCharacterDecodesByLeadByte) {
    struct Case {
        const char* utf8;
        int consumed;
        uint16_t unit;
    } cases[] = {
        {"A", 1, 'A'},
        {"\xC3\xA9", 2, 0x00E9},
        {"\xE4\xB8\xAD", 3, 0x4E2D},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\x80", 0, 0x1234},              // continuation byte
        {"\xF0\x9F\x98\x80", 0, 0x1234},  // 4-byte sequence
        {"\xE4\xB8", 0, 0x1234},          // cut by the terminator: nothing read past it
        {"\xC3", 0, 0x1234},
        // trailing bytes are not checked: only their low six bits count
        {"\xC3"
         "A",
         2, 0x00C1},
        {"\xE4"
         "AB",
         3, 0x4042},
    };
    for (const Case& c : cases) {
        uint16_t unit = 0x1234;
        EXPECT_EQ(ZvConverUtf8ToUnicode(&unit, c.utf8), c.consumed) << c.utf8;
        EXPECT_EQ(unit, c.unit) << c.utf8;
    }
}

TEST(TextConvertTest, WholeTextFillsAtMostCountMinusOneUnits) {
    uint16_t field[40];
    std::memset(field, 0xAB, sizeof field);
    const std::string forty(40, 'x');
    // A count of 33 leaves room for 32 characters and the terminator at index 32.
    ZvConverUtf8ToUnicodeWithArray(field, 33, forty.c_str());
    EXPECT_EQ(units(field), std::u16string(32, u'x'));
    EXPECT_EQ(field[33], 0xABAB);  // nothing beyond the count is touched

    // Conversion ends at the four-byte sequence, so "cd" is never reached. The remainder of the
    // field up to the count is cleared, which removes the x units of the earlier call.
    ZvConverUtf8ToUnicodeWithArray(field, 33,
                                   "a\xE4\xB8\xAD"
                                   "b\xF0\x9F\x98\x80"
                                   "cd");
    EXPECT_EQ(units(field), u"a\u4E2Db");
    for (int i = 3; i < 33; ++i) EXPECT_EQ(field[i], 0) << i;

    ZvConverUtf8ToUnicodeWithArray(field, 0, "zz");
    ZvConverUtf8ToUnicodeWithArray(field, 5, nullptr);
    EXPECT_EQ(units(field), u"a\u4E2Db");  // untouched
}

// The values sit on both sides of each length change: 0x7F and 0x80, 0x7FF and 0x800. The return
// value is the number of bytes written.
TEST(TextConvertTest, UnitsEncodeToOneTwoOrThreeBytes) {
    struct Case {
        uint16_t unit;
        std::string bytes;
    } cases[] = {{'A', "A"},          {0x7F, "\x7F"},          {0x80, "\xC2\x80"},      {0xE9, "\xC3\xA9"},
                 {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"}, {0x4E2D, "\xE4\xB8\xAD"}};
    for (const Case& c : cases) {
        char out[4] = {};
        ASSERT_EQ(ZvConverUnicodeToUtf8(out, c.unit), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(out, c.bytes.size()), c.bytes);
    }
}

TEST(TextConvertTest, StringFormsRoundTripAndStayInTheirBounds) {
    const uint16_t mixed[] = {'N', 0xE9, 0x4E2D, 0x6587, '1', 0};
    const std::string expected =
        "N\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87"
        "1";
    EXPECT_EQ(std::string(ZvConverUnicodeToUtf8(mixed)), expected);

    uint16_t back[16];
    ZvConverUtf8ToUnicodeWithArray(back, 16, expected.c_str());
    EXPECT_EQ(units(back), units(mixed));

    // Three bytes is the most one unit can take, so five units need 15 bytes and a terminator.
    char dest[3 * 5 + 1];
    ZvConverUnicodeToUtf8WithArray(dest, mixed);
    EXPECT_EQ(std::string(dest), expected);

    // The limited form keeps whole characters that fit with the terminator.
    char limited[8];
    std::memset(limited, 'z', sizeof limited);
    // N, é and the first Chinese character take 1 + 2 + 3 = 6 bytes, and the terminator makes 7.
    // The next character would need three more, so it is dropped whole.
    ZvConverUnicodeToUtf8WithArray_S(limited, mixed, 7);
    EXPECT_EQ(std::string(limited), "N\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(limited[7], 'z');

    // A field without a terminator is read within its size.
    const uint16_t unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(std::string(ZvConverUnicodeToUtf8(unterminated)), "abc");

    // The shared buffer never overflows: 400 three-byte units fill at most 1023 bytes.
    std::vector<uint16_t> longText(400, 0x4E2D);
    longText.push_back(0);
    // 341 characters fill 1023 bytes; one more would need 1026.
    EXPECT_EQ(std::strlen(ZvConverUnicodeToUtf8(longText.data())), 341u * 3);
}

TEST(TextConvertTest, CharacterWindowCountsLeadBytes) {
    const char* text =
        "a\xE4\xB8\xAD"
        "b\xC3\xA9"
        "c";  // a 中 b é c
    // Positions count characters from 1, and 0 acts like 1. A window reaching past the end is cut
    // there, and one starting past the fifth character is empty.
    struct Case {
        int first, count;
        std::string window;
    } cases[] = {{1, 2, "a\xE4\xB8\xAD"},
                 {2, 3,
                  "\xE4\xB8\xAD"
                  "b\xC3\xA9"},
                 {4, 10,
                  "\xC3\xA9"
                  "c"},
                 {0, 1, "a"},
                 {6, 2, ""},
                 {3, 0, ""}};
    for (const Case& c : cases) {
        char out[32];
        ZvUTF8StrInStr(text, out, c.first, c.count);
        EXPECT_EQ(std::string(out), c.window) << c.first << "," << c.count;
    }
    EXPECT_TRUE(isHaveChinese(text));
    EXPECT_FALSE(isHaveChinese("plain ascii"));
}

TEST(TextConvertTest, SmallStringHelpers) {
    char buffer[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut after "42-abcd".
    EXPECT_STREQ(ZvNewChar(buffer, sizeof buffer, "%d-%s", 42, "abcdefgh"), "42-abcd");
    char joined[16] = "ab";
    ZvAppendChar(joined, "cd");
    EXPECT_STREQ(joined, "abcd");
    const char* same = "x";
    // Compares pointers, not texts: the argument itself comes back.
    EXPECT_EQ(ZvConverChar(same), same);
}

}  // namespace
