/*
 * Checks the MD5 class against known digests, against its own piecewise use, and through the
 * helper that writes a password digest as 16-bit units. The digest texts are uppercase hex, and
 * the comparisons depend on that case.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MD5.h"
#include "app/TextConvert.h"

namespace {

// The test suite of RFC 1321, appendix A.5.
TEST(MD5Test, MatchesTheReferenceSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CMD5::digestText(c.text), c.digest) << c.text;
}

// Pieces of 37 bytes don't line up with MD5's 64-byte blocks: the boundaries at 64, 128 and 192
// all fall inside a piece, so update must carry partial blocks over. The last piece has 15 bytes.
TEST(MD5Test, PiecewiseUpdatesEqualOneUpdate) {
    const std::string text(200, 'q');
    CMD5 md5;
    for (size_t at = 0; at < text.size(); at += 37)
        md5.update(text.data() + at, std::min<size_t>(37, text.size() - at));
    EXPECT_EQ(md5.finish(), CMD5::digest(text.data(), text.size()));
}

TEST(MD5Test, PasswordDigestFillsExactly32UnitsAndATerminator) {
    uint16_t field[kDigestUnits + 1];
    // A filler other than 0 shows both that the terminator is really written at index 32 and that
    // index 33 is left alone.
    std::fill(std::begin(field), std::end(field), 0xFFFF);
    ZvConverUtf8ToMD5Unicode(field, "abc");
    const char* hex = "900150983CD24FB0D6963F7D28E17F72";
    for (int i = 0; i < 32; ++i) EXPECT_EQ(field[i], static_cast<uint16_t>(hex[i])) << i;
    EXPECT_EQ(field[32], 0);
    EXPECT_EQ(field[33], 0xFFFF);
}

}  // namespace
