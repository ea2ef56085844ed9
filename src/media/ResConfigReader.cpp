/*
 * Turns catalogue entries, whose values are text, into typed records for animations, armatures and
 * armature animations. An animation's keys are first gathered into a map, from which the fields
 * are filled; then its picture is loaded to turn sheet-relative values into frame sizes. The two
 * armature readers take their values straight from the entry. Numbers are clamped to the field's
 * range, and unreadable ones become 0.
 */
#include "media/ResConfigReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/draw/PlistGeometry.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NumberText.h"
#include "media/AnimationEntryKeys.h"
#include "media/CResConfig.h"

namespace {

using Texts = std::unordered_map<std::string, std::string>;

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// atoi-style: text that reads as no number gives 0.
int64_t integerOf(const std::string& text) {
    return eng::NumberText::parseInteger(text).value_or(0);
}

// Clamps while still 64 bits wide, so a parsed 3000000000 becomes 2147483647 instead of wrapping
// negative.
int32_t int32Of(const std::string& text) {
    return static_cast<int32_t>(std::clamp(integerOf(text), kInt32Min, kInt32Max));
}

// Decimal text truncated toward zero.
int32_t truncatedOf(const std::string& text) {
    // "12.9" gives 12 and "-0.5" gives 0; the clamp comes before the cast because converting an
    // out-of-range double to an integer is undefined.
    const double value = std::trunc(eng::NumberText::parseReal(text).value_or(0));
    return static_cast<int32_t>(
        std::clamp(value, static_cast<double>(kInt32Min), static_cast<double>(kInt32Max)));
}

float floatOf(const std::string& text) {
    const double value = eng::NumberText::parseReal(text).value_or(0);
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

// Null means the key is absent, which differs from empty text; the pointer is valid only while the
// map lives.
const std::string* find(const Texts& texts, const char* key) {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
}

// One frame's share of a picture's side; a sheet without frames on that side has none.
float frameSide(float side, int32_t frames) {
    return frames > 0 ? side / static_cast<float>(frames) : 0;
}

// Needs the frame counts and hotspot already filled in, and must run once per record, since it
// scales the hotspot in place.
void sizeFrames(CResAnimate& record) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(record.texture);
    // Without a picture the frame rectangle keeps its default and the hotspot stays a fraction.
    if (!texture) return;
    const eng::Size size = texture->getContentSize();
    record.frameRect =
        eng::Rect(0, 0, frameSide(size.width, record.wframes), frameSide(size.height, record.hframes));
    // The hotspot arrives as a fraction of one frame: a 400-wide sheet with 4 frames has 100-wide
    // frames, so x 0.5 becomes 50.
    record.hotspot = eng::Vec2(record.hotspot.x * record.frameRect.size.width,
                               record.hotspot.y * record.frameRect.size.height);
}

void fillAnimate(CResAnimate& record, const Texts& texts) {
    if (const std::string* text = find(texts, "resgroup")) record.resGroup = int32Of(*text);
    if (const std::string* text = find(texts, "fps")) record.fps = truncatedOf(*text);
    if (const std::string* text = find(texts, "wframes")) record.wframes = int32Of(*text);
    if (const std::string* text = find(texts, "hframes")) record.hframes = int32Of(*text);
    if (const std::string* text = find(texts, "hotspot"))
        record.hotspot = eng::parsePlistPoint(*text).value_or(eng::Vec2());
    if (const std::string* text = find(texts, "mode")) record.mode = *text;
    // Any nonzero number turns it on; text that is no number turns it off.
    if (const std::string* text = find(texts, "autorotate")) record.autorotate = integerOf(*text) != 0;
}

// With no fallback given, a missing key yields empty text, which the callers then assign.
std::string textOr(const eng::Dictionary& entry, const char* key, std::string fallback = {}) {
    return entryText(entry, key).value_or(std::move(fallback));
}

}  // namespace

CResAnimate* readResAnimate(const eng::Dictionary& catalogue, const eng::Dictionary& entry) {
    const Texts texts = gatherAnimationKeys(catalogue, entry);
    CResAnimate* record = CResAnimate::create();
    fillAnimate(*record, texts);
    if (const std::string* texture = find(texts, "texture")) {
        record->texture = *texture;
        sizeFrames(*record);
    }
    return record;
}

CResArmature* readResArmature(const eng::Dictionary& entry) {
    CResArmature* record = CResArmature::create();
    record->pngPath = textOr(entry, "png_name");
    record->plistPath = textOr(entry, "plist_name");
    record->xmlPath = textOr(entry, "xml_name");
    record->armatureName = textOr(entry, "armature_name");
    return record;
}

CResArmatureAnimation* readResArmatureAnimation(const eng::Dictionary& entry) {
    CResArmatureAnimation* record = CResArmatureAnimation::create();
    record->armatureName = textOr(entry, "armature_name");
    record->animationName = textOr(entry, "animation_name");
    // Assigned only when present, unlike the names above, so the record's own default survives a
    // missing key.
    if (std::optional<std::string> frames = entryText(entry, "frames")) record->frames = int32Of(*frames);
    if (std::optional<std::string> x = entryText(entry, "offset_x")) record->offsetX = floatOf(*x);
    if (std::optional<std::string> y = entryText(entry, "offset_y")) record->offsetY = floatOf(*y);
    return record;
}
