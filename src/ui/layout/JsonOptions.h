#pragma once

#include <rapidjson/document.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Typed reads of a layout widget's options with per-key defaults. Every read
// checks the item's type first, so a wrong type, a missing key or a value out
// of range gives the default or a clamped value, never a fault.
namespace layout {

using JsonValue = rapidjson::Value;

// The item under `key` of an object, or null (also when `object` is null or not an object).
const JsonValue* item(const JsonValue* object, const char* key);
// Present and anything but the literal false (a number counts as true).
bool isTrueItem(const JsonValue* object, const char* key);

float readFloat(const JsonValue* object, const char* key, float fallback);
// Fractions are truncated; values beyond the int range are clamped to it.
int readInt(const JsonValue* object, const char* key, int fallback);
std::string readString(const JsonValue* object, const char* key, const std::string& fallback = {});
// The nested object, or null when absent or not an object.
const JsonValue* readObject(const JsonValue* object, const char* key);
// "<key>"."path" as text; `found` tells whether a text path was there.
std::string readPath(const JsonValue* object, const char* key, bool* found = nullptr);

// Truncation of a float to int that clamps instead of overflowing (NaN gives 0).
int truncToInt(double value);

// The option keys the layout readers read, each spelt as in the file.
// clang-format off
#define LAYOUT_OPTION_KEYS(X)                                                                               \
    X(name) X(width) X(height) X(tag) X(anchorPointX) X(anchorPointY) X(x) X(y) X(scaleX) X(scaleY)           \
    X(rotation) X(visible) X(ZOrder) X(opacity) X(colorR) X(colorG) X(colorB) X(flipX) X(flipY)               \
    X(fileNameData) X(capInsetsX) X(capInsetsY) X(capInsetsWidth) X(capInsetsHeight) X(scale9Enable)          \
    X(scale9Width) X(scale9Height) X(text) X(fontSize) X(fontName) X(areaWidth) X(areaHeight) X(hAlignment)   \
    X(vAlignment) X(textColorR) X(textColorG) X(textColorB) X(normalData) X(pressedData) X(disabledData)      \
    X(backGroundBoxData) X(frontCrossData) X(selectedState) X(placeHolder) X(maxLengthEnable) X(maxLength)    \
    X(passwordEnable) X(bgColorOpacity) X(bgStartColorR) X(bgStartColorG) X(bgStartColorB) X(bgEndColorR)    \
    X(bgEndColorG) X(bgEndColorB) X(vectorX) X(vectorY) X(innerWidth) X(innerHeight) X(direction)            \
    X(barFileNameData) X(progressBarData) X(ballNormalData) X(percent) X(stringValue) X(charMapFileData)      \
    X(itemWidth) X(itemHeight)
// clang-format on

#define LAYOUT_OPTION_KEY_ENUMERATOR(key) key,
enum class Key : uint8_t { LAYOUT_OPTION_KEYS(LAYOUT_OPTION_KEY_ENUMERATOR) };
#undef LAYOUT_OPTION_KEY_ENUMERATOR

#define LAYOUT_OPTION_KEY_ONE(key) +1
inline constexpr size_t kKeyCount = 0 LAYOUT_OPTION_KEYS(LAYOUT_OPTION_KEY_ONE);
#undef LAYOUT_OPTION_KEY_ONE

// The key as spelt in the file.
std::string_view keyName(Key key);

// One options object with its items found by key in a single pass over its
// members, so that the dozens of reads a widget's steps make are each a table
// look-up rather than a search by name. Of repeated keys the first counts, as
// it does for `item`. It points into the document and lives no longer.
class Options {
public:
    // No items when `object` is null or not an object.
    explicit Options(const JsonValue* object);

    const JsonValue* item(Key key) const { return items_[static_cast<size_t>(key)]; }
    bool has(Key key) const { return item(key) != nullptr; }
    bool isTrue(Key key) const;
    float readFloat(Key key, float fallback) const;
    int readInt(Key key, int fallback) const;
    std::string readString(Key key, std::string_view fallback = {}) const;
    const JsonValue* readObject(Key key) const;
    std::string readPath(Key key, bool* found = nullptr) const;

private:
    std::array<const JsonValue*, kKeyCount> items_{};
};

}  // namespace layout
