#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/PlistValue.h"

namespace eng {

class Array;

// A property-list dictionary: keys in document order, each holding a PlistValue.
class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, PlistValue>;

    static Dictionary* create();
    // Autoreleased; null (and a log line) when the file is missing or is not a
    // well-formed property list whose root is a dictionary.
    static Dictionary* createWithContentsOfFile(const std::string& name);
    static Dictionary* createWithData(std::span<const uint8_t> bytes);

    // Null when the key is absent.
    const PlistValue* objectForKey(const std::string& key) const;
    // Text of the value (PlistValue::asString); empty when absent or a container.
    std::string valueForKey(const std::string& key) const;
    Dictionary* dictForKey(const std::string& key) const;
    Array* arrayForKey(const std::string& key) const;
    int64_t intForKey(const std::string& key, int64_t fallback = 0) const;
    float floatForKey(const std::string& key, float fallback = 0) const;
    double doubleForKey(const std::string& key, double fallback = 0) const;
    bool boolForKey(const std::string& key, bool fallback = false) const;

    std::vector<std::string> allKeys() const;
    size_t count() const { return entries_.size(); }
    // Replaces the value of an existing key in its place, or appends the key.
    void setObject(const std::string& key, PlistValue value);
    bool removeObjectForKey(const std::string& key);

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    Dictionary() = default;

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace eng
