#pragma once

#include <string>
#include <string_view>

namespace eng {

// UTF-8 <-> code points for text layout. A malformed or truncated sequence
// decodes as U+FFFD for its first byte, so hostile text never stalls a loop.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::string codePointsToUtf8(std::u32string_view codePoints);

}  // namespace eng
