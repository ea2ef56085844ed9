/*
 * Converts text between UTF-8 and code points, putting U+FFFD in place of invalid input instead of
 * failing. The decoder moves on by the byte count decodeOne reports, which stays at one for a bad
 * sequence, so reading resumes at the very next byte.
 */
#include "engine/draw/Utf8.h"

#include <cstdint>

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
size_t sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one sequence at `pos`; returns the code point or kReplacement and
// sets `used` to the bytes consumed (at least one).
char32_t decodeOne(std::string_view s, size_t pos, size_t& used) {
    auto lead = static_cast<uint8_t>(s[pos]);
    size_t len = sequenceLength(lead);
    used = 1;
    // A string ending in E2 82 gives U+FFFD twice: once for the cut-off lead, once for the stray
    // continuation byte.
    if (len == 0 || pos + len > s.size()) return len == 1 ? lead : kReplacement;
    if (len == 1) return lead;
    // Keeps the lead's payload bits. E2 82 AC has length 3, so 0x7F >> 3 leaves 0x2, and the loop
    // builds 0x82, then 0x20AC.
    char32_t cp = lead & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        auto b = static_cast<uint8_t>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point for each length; E0 80 AF decodes to 0x2F, below 0x800, and is refused
    // as overlong.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    used = len;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u32string utf8ToCodePoints(std::string_view utf8) {
    std::u32string out;
    // Enough for any input, as each code point uses up at least one byte.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t used = 1;
        out += decodeOne(utf8, pos, used);
        pos += used;
    }
    return out;
}

std::string codePointsToUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) appendUtf8(out, cp);
    return out;
}

}  // namespace eng
