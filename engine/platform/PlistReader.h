#pragma once

#include <cstdint>
#include <span>

#include "engine/platform/PlistValue.h"

namespace eng {

// Reads an XML property list. The root element is <plist> around one value,
// or the value's own element (<dict> or <array>) for bare dictionary files.
// Documents nested deeper than kMaxDepth containers, malformed XML and
// malformed values give a none value and a log line. Containers in the
// result are made by create(), so they are autoreleased.
class PlistReader {
public:
    static constexpr int kMaxDepth = 64;

    static PlistValue read(std::span<const uint8_t> bytes);
};

}  // namespace eng
