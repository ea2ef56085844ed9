#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/PlistValue.h"

namespace eng {

// A property-list array of PlistValue.
class Array : public Ref {
public:
    static Array* create();
    // Autoreleased; null (and a log line) when the file is missing or is not a
    // well-formed property list whose root is an array.
    static Array* createWithContentsOfFile(const std::string& name);
    static Array* createWithData(std::span<const uint8_t> bytes);

    size_t count() const { return values_.size(); }
    // Null past the end.
    const PlistValue* objectAtIndex(size_t index) const;
    void addObject(PlistValue value);

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    Array() = default;

    std::vector<PlistValue> values_;
};

}  // namespace eng
