/*
 * Reads layout options from JSON, giving a fallback where a number or text is absent or of another
 * type. Two routes share the same converters: the free functions search an object for one key per
 * call, while Options walks it once and files a pointer to each known member under its Key. A hash
 * table built at compile time turns member names into keys. The stored pointers lead into the
 * JSON, so it must outlive the Options and stay unchanged.
 */
#include "ui/layout/JsonOptions.h"

#include <climits>
#include <cmath>
#include <optional>

namespace layout {
namespace {

// ---- Reads of one item (null when absent) ----

bool isTrueValue(const JsonValue* value) {
    // Only a missing value and a literal false count as false; 0, an empty string and null are all
    // true.
    return value && !value->IsFalse();
}

float floatOf(const JsonValue* value, float fallback) {
    if (!value || !value->IsNumber()) return fallback;
    double number = value->GetDouble();
    // Beyond float's range the value saturates rather than becoming infinite.
    constexpr double kMax = 3.4e38;
    if (number > kMax) return static_cast<float>(kMax);
    if (number < -kMax) return static_cast<float>(-kMax);
    return static_cast<float>(number);
}

int intOf(const JsonValue* value, int fallback) {
    if (!value || !value->IsNumber()) return fallback;
    if (value->IsInt()) return value->GetInt();
    // An integer that failed IsInt lies outside int's range, so its sign alone picks the limit:
    // 3000000000 becomes INT_MAX.
    if (value->IsInt64()) return value->GetInt64() < 0 ? INT_MIN : INT_MAX;
    // Reached only by values above the int64 range, which cannot be negative.
    if (value->IsUint64()) return INT_MAX;
    return truncToInt(value->GetDouble());
}

// The view points into the JSON string or the fallback, so it is valid only as long as they are.
// Using the stored length keeps text with embedded null characters whole.
std::string_view textOf(const JsonValue* value, std::string_view fallback) {
    if (!value || !value->IsString()) return fallback;
    return std::string_view(value->GetString(), value->GetStringLength());
}

const JsonValue* objectOf(const JsonValue* value) {
    return value && value->IsObject() ? value : nullptr;
}

// `found` separates a path that is present but empty from one that is missing or not text, as both
// return an empty string.
std::string pathOf(const JsonValue* holder, bool* found) {
    const JsonValue* path = item(objectOf(holder), "path");
    bool isText = path && path->IsString();
    if (found) *found = isText;
    return isText ? std::string(path->GetString(), path->GetStringLength()) : std::string();
}

// ---- Key names to keys ----

#define LAYOUT_OPTION_KEY_NAME(key) #key,
// A name's index here is its Key number, which keyNamed and keyName rely on to convert both ways.
constexpr std::string_view kKeyNames[] = {LAYOUT_OPTION_KEYS(LAYOUT_OPTION_KEY_NAME)};
#undef LAYOUT_OPTION_KEY_NAME
static_assert(std::size(kKeyNames) == kKeyCount);

// An open-addressed table of key numbers, filled at compile time and at most
// a third full, so that a member that is no key usually meets an empty slot at once.
constexpr size_t kSlots = 256;
constexpr uint8_t kEmptySlot = 0xFF;
// The spare slots also end the search in keyNamed, which stops for an unknown name only at an
// empty slot. With 256 slots there is room for 85 keys, and no key number may equal the empty
// mark.
static_assert(kKeyCount * 3 <= kSlots && kKeyCount < kEmptySlot);

// The home slot of a non-empty name: its length and three of its bytes, spread
// by a Fibonacci multiply; cheap, and it keeps the keys nearly apart.
constexpr size_t homeSlot(std::string_view name) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended. A five-letter
    // name uses bytes 0, 2 and 4.
    auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(name[at])); };
    const uint32_t hash =
        ((static_cast<uint32_t>(name.size()) * 31 + byte(0)) * 31 + byte(name.size() / 2)) * 31 +
        byte(name.size() - 1);
    return (hash * 2654435769u) >> 24;  // the top 8 bits: one of the 256 slots
}

constexpr std::array<uint8_t, kSlots> makeKeySlots() {
    std::array<uint8_t, kSlots> slots{};
    slots.fill(kEmptySlot);
    for (size_t key = 0; key < kKeyCount; ++key) {
        // A taken slot passes the key on to the next one, wrapping from 255 to 0.
        size_t slot = homeSlot(kKeyNames[key]);
        while (slots[slot] != kEmptySlot) slot = (slot + 1) % kSlots;
        slots[slot] = static_cast<uint8_t>(key);
    }
    return slots;
}

constexpr std::array<uint8_t, kSlots> kKeySlots = makeKeySlots();

std::optional<Key> keyNamed(std::string_view name) {
    if (name.empty()) return std::nullopt;  // no key is empty
    // Follows the same path as makeKeySlots, so the first empty slot proves that the name is no
    // key. Different names can share a home slot, hence the full comparison.
    for (size_t slot = homeSlot(name);; slot = (slot + 1) % kSlots) {
        const uint8_t key = kKeySlots[slot];
        if (key == kEmptySlot) return std::nullopt;
        if (kKeyNames[key] == name) return static_cast<Key>(key);
    }
}

}  // namespace

// ---- Reads by name ----

const JsonValue* item(const JsonValue* object, const char* key) {
    if (!object || !object->IsObject()) return nullptr;
    auto found = object->FindMember(key);
    return found == object->MemberEnd() ? nullptr : &found->value;
}

bool isTrueItem(const JsonValue* object, const char* key) {
    return isTrueValue(item(object, key));
}

int truncToInt(double value) {
    // NaN fails both range tests below, and converting it or an out-of-range double to int is
    // undefined. Otherwise the fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float readFloat(const JsonValue* object, const char* key, float fallback) {
    return floatOf(item(object, key), fallback);
}

int readInt(const JsonValue* object, const char* key, int fallback) {
    return intOf(item(object, key), fallback);
}

std::string readString(const JsonValue* object, const char* key, const std::string& fallback) {
    // The text is copied, so the result no longer depends on the JSON.
    return std::string(textOf(item(object, key), fallback));
}

const JsonValue* readObject(const JsonValue* object, const char* key) {
    return objectOf(item(object, key));
}

std::string readPath(const JsonValue* object, const char* key, bool* found) {
    return pathOf(item(object, key), found);
}

// ---- Reads by key ----

std::string_view keyName(Key key) {
    return kKeyNames[static_cast<size_t>(key)];
}

Options::Options(const JsonValue* object) {
    if (!object || !object->IsObject()) return;
    for (const auto& member : object->GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        std::optional<Key> key = keyNamed(name);
        if (!key) continue;
        const JsonValue*& slot = items_[static_cast<size_t>(*key)];
        // The first of duplicate members wins, which agrees with FindMember in the reads by name.
        if (!slot) slot = &member.value;
    }
}

bool Options::isTrue(Key key) const {
    return isTrueValue(item(key));
}

float Options::readFloat(Key key, float fallback) const {
    return floatOf(item(key), fallback);
}

int Options::readInt(Key key, int fallback) const {
    return intOf(item(key), fallback);
}

std::string Options::readString(Key key, std::string_view fallback) const {
    return std::string(textOf(item(key), fallback));
}

const JsonValue* Options::readObject(Key key) const {
    return objectOf(item(key));
}

std::string Options::readPath(Key key, bool* found) const {
    return pathOf(item(key), found);
}

}  // namespace layout
