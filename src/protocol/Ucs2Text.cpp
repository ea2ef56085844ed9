/*
 * Converts text between UTF-8 strings and counted 16-bit units, leaving the encoding to the app's
 * converters and choosing the buffer sizes here.
 */
#include "protocol/Ucs2Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/TextConvert.h"

std::string ucs2ToUtf8(const uint16_t* units, size_t count, size_t byteLimit) {
    if (!units || count == 0) return {};
    // A unit needs at most three UTF-8 bytes, plus one for the terminator: 32 units without a
    // limit give 97.
    size_t capacity = std::min(count * 3, byteLimit) + 1;
    std::string out(capacity, '\0');
    ZvConverUnicodeToUtf8WithArray_S(out.data(), units, static_cast<int>(capacity), count);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void utf8ToUcs2(const std::string& text, uint16_t* out, size_t count) {
    if (count == 0) return;
    ZvConverUtf8ToUnicodeWithArray(out, static_cast<int>(count), text.c_str());
}

std::string describeTextAfterCode(const void* record, size_t size, size_t byteLimit) {
    if (!record || size <= sizeof(int32_t)) return std::string();
    const auto* bytes = static_cast<const uint8_t*>(record) + sizeof(int32_t);
    std::vector<uint16_t> units((size - sizeof(int32_t)) / 2);
    // Copied first because text inside a packed record may not be aligned for uint16_t.
    if (!units.empty()) std::memcpy(units.data(), bytes, units.size() * 2);
    return ucs2ToUtf8(units.data(), units.size(), byteLimit);
}
