#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Conversions between the UTF-8 text the screens show and the UCS-2 text the wire
// carries (zero-terminated arrays of 16-bit units, no surrogates), plus the small
// C-string helpers the screens use. Main thread only: the whole-string
// ZvConverUnicodeToUtf8 returns a shared buffer that the next call overwrites.

// Size of the buffer the whole-string ZvConverUnicodeToUtf8 returns.
inline constexpr size_t kSharedUtf8BufferSize = 1024;
// Units of a password digest field: 32 hexadecimal digits and a terminator.
inline constexpr size_t kDigestUnits = 33;

// Decodes one character of at most 3 bytes by its lead byte. Returns the bytes
// consumed (1, 2 or 3) or 0 for a continuation byte, a 4-byte lead or a sequence
// cut by the terminator; on 0 nothing is written.
int ZvConverUtf8ToUnicode(uint16_t* out, const char* in);

// Zeroes out[0..count) and converts text into it; at most count - 1 units, always
// terminated. A null text or count <= 0 leaves out untouched.
uint16_t* ZvConverUtf8ToUnicodeWithArray(uint16_t* out, int count, const char* text);

// Encodes one unit; returns the bytes written (1, 2 or 3).
int ZvConverUnicodeToUtf8(char* out, uint16_t unit);

// A pointer to UCS-2 text, as opposed to a fixed-size array: arrays (wire fields)
// take the overloads that read within their size.
template <typename P>
concept Ucs2Pointer =
    std::is_pointer_v<std::remove_cvref_t<P>> && std::convertible_to < std::remove_cvref_t<P>,
const uint16_t* > ;

// Converts UCS-2 text, reading no more than maxUnits units even without a
// terminator, into the shared buffer (cleared first) and returns it. Output that
// would not fit the buffer is cut at a whole character.
const char* ZvConverUnicodeToUtf8(const uint16_t* text, size_t maxUnits);
// A terminated text.
template <Ucs2Pointer P>
const char* ZvConverUnicodeToUtf8(P&& text) {
    return ZvConverUnicodeToUtf8(text, SIZE_MAX);
}
// A fixed-size field, read within its size.
template <size_t N>
const char* ZvConverUnicodeToUtf8(const uint16_t (&field)[N]) {
    return ZvConverUnicodeToUtf8(field, N);
}

// Writes the terminated UTF-8 form of text into dest, which must hold three bytes
// per unit plus one.
void ZvConverUnicodeToUtf8WithArray(char* dest, const uint16_t* text);
// As above, but dest holds limit bytes: whole characters are written while they and
// the terminator fit. Reads no more than maxUnits units.
void ZvConverUnicodeToUtf8WithArray_S(char* dest, const uint16_t* text, int limit,
                                      size_t maxUnits = SIZE_MAX);

// MD5 of the text's bytes as 32 upper-case hexadecimal digits, widened into out
// (kDigestUnits units, terminated).
uint16_t* ZvConverUtf8ToMD5Unicode(uint16_t* out, const char* text);

const char* ZvConverChar(const char* text);
[[gnu::format(printf, 3, 4)]] char* ZvNewChar(char* buffer, size_t size, const char* format, ...);
void ZvAppendChar(char* dest, const char* src);

// Copies characters first .. first + count - 1 (1-based, counted by lead bytes) of
// src into dst (terminated; dst must hold the source's bytes). Returns the number of
// characters passed over: the window's end or the text's length, the smaller.
int ZvUTF8StrInStr(const char* src, char* dst, int first, int count);

// True when any byte is 0x80 or above.
bool isHaveChinese(const char* text);
