#pragma once

#include <rapidjson/document.h>

#include <string>

// Typed reads of a layout widget's options with per-key defaults. Every read
// checks the item's type first, so a wrong type, a missing key or a value out
// of range gives the default or a clamped value, never a fault.
namespace layout {

using JsonValue = rapidjson::Value;

// The item under `key` of an object, or null (also when `object` is null or not an object).
const JsonValue* item(const JsonValue* object, const char* key);
bool hasItem(const JsonValue* object, const char* key);
// Present and anything but the literal false (a number counts as true).
bool isTrueItem(const JsonValue* object, const char* key);

float readFloat(const JsonValue* object, const char* key, float fallback);
// Fractions are truncated; values beyond the int range are clamped to it.
int readInt(const JsonValue* object, const char* key, int fallback);
std::string readString(const JsonValue* object, const char* key, const std::string& fallback = {});
// The nested object, or null when absent or not an object.
const JsonValue* readObject(const JsonValue* object, const char* key);
const JsonValue* readArray(const JsonValue* object, const char* key);
// "<key>"."path" as text; `found` tells whether a text path was there.
std::string readPath(const JsonValue* object, const char* key, bool* found = nullptr);

// Truncation of a float to int that clamps instead of overflowing (NaN gives 0).
int truncToInt(double value);

}  // namespace layout
