#include "app/TextShorten.h"

#include <cstring>

#include "app/TextConvert.h"
#include "engine/draw/FontMetrics.h"

namespace {

constexpr const char* kEllipsis = "...";
constexpr float kDefaultFontSize = 8.0f;

// The first `count` characters (counted by lead bytes) of text.
std::string firstCharacters(const std::string& text, int count) {
    char window[kSharedUtf8BufferSize];
    ZvUTF8StrInStr(text.c_str(), window, 1, count);
    return window;
}

float labelWidth(const std::string& text) {
    return eng::FontMetrics::getInstance().measure("", kDefaultFontSize, text).width;
}

}  // namespace

std::string defineNickName(const uint16_t* nickName, size_t maxUnits) {
    // A working buffer of its own: a caller may still hold the shared conversion buffer.
    char converted[kSharedUtf8BufferSize];
    ZvConverUnicodeToUtf8WithArray_S(converted, nickName, static_cast<int>(sizeof converted), maxUnits);
    const std::string text = converted;
    if (isHaveChinese(text.c_str()) && text.size() >= 7) return firstCharacters(text, 5) + kEllipsis;
    if (text.size() >= 9) return firstCharacters(text, 7) + kEllipsis;
    return text;
}

std::string interceptString(const std::string& text, float maxWidth) {
    return interceptString(text, maxWidth, labelWidth);
}

std::string interceptString(const std::string& text, float maxWidth, const TextWidthFn& widthOf) {
    if (widthOf(text) <= maxWidth) return text;
    const float ellipsisWidth = widthOf(kEllipsis);
    size_t end = 0;
    while (end < text.size()) {
        // Characters are taken as 1 byte (ASCII) or 3 bytes (the Chinese texts); never past the end.
        end = std::min(text.size(), end + (static_cast<uint8_t>(text[end]) >= 0x80 ? 3 : 1));
        std::string prefix = text.substr(0, end);
        if (widthOf(prefix) + ellipsisWidth >= maxWidth) return prefix + kEllipsis;
    }
    return text;
}
