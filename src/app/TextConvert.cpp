/*
 * Converts between UTF-8 bytes and 16-bit units one character at a time and builds the
 * whole-string forms on those steps. Whole strings are encoded through encodeBounded, which clears
 * the destination first and stops at a character boundary; decoding, the digest's included, goes
 * through ZvConverUtf8ToUnicode. The shared buffer is the only state kept between calls. The
 * remaining helpers work on C strings directly.
 */
#include "app/TextConvert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/MD5.h"

namespace {

bool isContinuation(char c) {
    return (static_cast<uint8_t>(c) & 0xC0) == 0x80;
}

// Must agree with the byte counts ZvConverUnicodeToUtf8 writes, because encodeBounded checks the
// room with this before it writes.
int encodedLength(uint16_t unit) {
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

// Appends text's encoding into dest (cleared to dest[0..capacity)); stops before a
// character that would leave no room for the terminator.
void encodeBounded(char* dest, size_t capacity, const uint16_t* text, size_t maxUnits) {
    if (capacity == 0) return;
    std::memset(dest, 0, capacity);
    if (text == nullptr) return;
    size_t used = 0;
    for (size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
        // The extra 1 keeps a cleared byte as terminator: with capacity 8, two 3-byte characters
        // fit, and a third would need 6 + 3 + 1 = 10.
        if (used + encodedLength(text[i]) + 1 > capacity) break;
        used += ZvConverUnicodeToUtf8(dest + used, text[i]);
    }
}

}  // namespace

int ZvConverUtf8ToUnicode(uint16_t* out, const char* in) {
    const auto b0 = static_cast<uint8_t>(in[0]);
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    }
    // Trailing bytes are taken as they come (only their low six bits count); the
    // one thing refused is a sequence cut by the terminator, which would read past it.
    if ((b0 & 0xE0) == 0xC0) {
        if (in[1] == 0) return 0;
        *out = static_cast<uint16_t>(((b0 & 0x1F) << 6) | (in[1] & 0x3F));
        return 2;
    }
    if ((b0 & 0xF0) == 0xE0) {
        // in[1] is tested first, so in[2] is not read beyond the terminator. For example, E4 B8 AD
        // decodes to 0x4E2D.
        if (in[1] == 0 || in[2] == 0) return 0;
        *out = static_cast<uint16_t>(((b0 & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
        return 3;
    }
    return 0;
}

uint16_t* ZvConverUtf8ToUnicodeWithArray(uint16_t* out, int count, const char* text) {
    if (text == nullptr || count <= 0) return out;
    std::memset(out, 0, sizeof(uint16_t) * static_cast<size_t>(count));
    const size_t length = std::strlen(text);
    // Each unit uses at least one byte, so the byte length is enough as a bound. Six ASCII letters
    // give a limit of 3 for count 4 and 6 for count 10; the last unit stays zero either way.
    const size_t limit = static_cast<size_t>(count) > length ? length : static_cast<size_t>(count) - 1;
    size_t pos = 0;
    // A character that consumes nothing stalls the position, so everything after it stays zero.
    for (size_t unit = 0; unit < limit && text[pos] != 0; ++unit) {
        pos += static_cast<size_t>(ZvConverUtf8ToUnicode(&out[unit], text + pos));
    }
    return out;
}

int ZvConverUnicodeToUtf8(char* out, uint16_t unit) {
    if (unit < 0x80) {
        out[0] = static_cast<char>(unit);
        return 1;
    }
    if (unit < 0x800) {
        out[0] = static_cast<char>(0xC0 | (unit >> 6));
        out[1] = static_cast<char>(0x80 | (unit & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (unit >> 12));
    out[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (unit & 0x3F));
    return 3;
}

const char* ZvConverUnicodeToUtf8(const uint16_t* text, size_t maxUnits) {
    static char shared[kSharedUtf8BufferSize];
    encodeBounded(shared, sizeof shared, text, maxUnits);
    return shared;
}

void ZvConverUnicodeToUtf8WithArray(char* dest, const uint16_t* text) {
    size_t units = 0;
    if (text != nullptr) {
        while (text[units] != 0) ++units;
    }
    // No unit needs more than three bytes, so nothing is cut. The whole bound is cleared, even for
    // ASCII text, and a null text yields an empty string.
    encodeBounded(dest, units * 3 + 1, text, units);
}

void ZvConverUnicodeToUtf8WithArray_S(char* dest, const uint16_t* text, int limit, size_t maxUnits) {
    // Checked before the cast, which would turn a negative limit into a huge capacity.
    if (limit <= 0) return;
    encodeBounded(dest, static_cast<size_t>(limit), text, maxUnits);
}

uint16_t* ZvConverUtf8ToMD5Unicode(uint16_t* out, const char* text) {
    const char* digest = CMD5::digestText(text != nullptr ? text : "");
    return ZvConverUtf8ToUnicodeWithArray(out, static_cast<int>(kDigestUnits), digest);
}

const char* ZvConverChar(const char* text) {
    return text;
}

char* ZvNewChar(char* buffer, size_t size, const char* format, ...) {
    if (buffer == nullptr || size == 0) return buffer;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return buffer;
}

void ZvAppendChar(char* dest, const char* src) {
    if (dest != nullptr && src != nullptr) std::strcat(dest, src);
}

int ZvUTF8StrInStr(const char* src, char* dst, int first, int count) {
    if (first < 1) first = 1;
    // Raising first keeps the window's length: first 0 and count 5 select characters 1 to 5.
    const long last = static_cast<long>(first) + count - 1;  // 1-based, inclusive
    long character = 0;
    size_t out = 0;
    for (size_t i = 0; src != nullptr && src[i] != 0; ++i) {
        if (!isContinuation(src[i])) {
            // Tested only at a lead byte, so the last character's continuation bytes are still
            // copied. For "abcdef" with first 2 and count 3, last is 4: "bcd" is copied and 4
            // returned.
            if (character == last) break;
            ++character;
        }
        if (character >= first) dst[out++] = src[i];
    }
    dst[out] = 0;
    return static_cast<int>(character);
}

bool isHaveChinese(const char* text) {
    for (; text != nullptr && *text != 0; ++text) {
        if (static_cast<uint8_t>(*text) >= 0x80) return true;
    }
    return false;
}
