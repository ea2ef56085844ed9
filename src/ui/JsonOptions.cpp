/*
 * Reads typed values out of parsed JSON without faulting on unexpected shapes. The readers look
 * keys up through item(), which gives null for a null or non-object parent, so lookups chain
 * without checks in between: readPath feeds readObject's result straight back in. Returned
 * pointers point into the caller's document and are valid no longer than it.
 */
#include "ui/JsonOptions.h"

#include <climits>
#include <cmath>

namespace layout {

const JsonValue* item(const JsonValue* object, const char* key) {
    if (!object || !object->IsObject()) return nullptr;
    auto found = object->FindMember(key);
    return found == object->MemberEnd() ? nullptr : &found->value;
}

bool hasItem(const JsonValue* object, const char* key) {
    return item(object, key) != nullptr;
}

bool isTrueItem(const JsonValue* object, const char* key) {
    const JsonValue* value = item(object, key);
    // Only the literal false fails this test: 0, null and "" all count as true.
    return value && !value->IsFalse();
}

int truncToInt(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float readFloat(const JsonValue* object, const char* key, float fallback) {
    const JsonValue* value = item(object, key);
    if (!value || !value->IsNumber()) return fallback;
    double number = value->GetDouble();
    // Beyond float's range the value saturates rather than becoming infinite.
    constexpr double kMax = 3.4e38;
    if (number > kMax) return static_cast<float>(kMax);
    if (number < -kMax) return static_cast<float>(-kMax);
    return static_cast<float>(number);
}

int readInt(const JsonValue* object, const char* key, int fallback) {
    const JsonValue* value = item(object, key);
    if (!value || !value->IsNumber()) return fallback;
    if (value->IsInt()) return value->GetInt();
    // Holds a whole number outside int's range, so the sign picks the end: 3000000000 gives
    // INT_MAX.
    if (value->IsInt64()) return value->GetInt64() < 0 ? INT_MIN : INT_MAX;
    if (value->IsUint64()) return INT_MAX;
    return truncToInt(value->GetDouble());
}

std::string readString(const JsonValue* object, const char* key, const std::string& fallback) {
    const JsonValue* value = item(object, key);
    if (!value || !value->IsString()) return fallback;
    // The explicit length keeps text that contains a zero character whole.
    return std::string(value->GetString(), value->GetStringLength());
}

const JsonValue* readObject(const JsonValue* object, const char* key) {
    const JsonValue* value = item(object, key);
    return value && value->IsObject() ? value : nullptr;
}

const JsonValue* readArray(const JsonValue* object, const char* key) {
    const JsonValue* value = item(object, key);
    return value && value->IsArray() ? value : nullptr;
}

std::string readPath(const JsonValue* object, const char* key, bool* found) {
    const JsonValue* path = item(readObject(object, key), "path");
    bool isText = path && path->IsString();
    if (found) *found = isText;
    return isText ? std::string(path->GetString(), path->GetStringLength()) : std::string();
}

}  // namespace layout
