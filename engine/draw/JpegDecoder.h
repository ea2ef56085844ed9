#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// JPEG decoding through libjpeg-turbo (stb_image's JPEG reader writes out of
// bounds on malformed files). Strict: a file the library has to patch up
// (truncated or corrupt data) is refused.
class JpegDecoder {
public:
    static bool isJpeg(std::span<const uint8_t> bytes);
    // RGBA rows, top first; false for anything that does not decode cleanly
    // or is larger than maxSide on a side.
    static bool decode(std::span<const uint8_t> bytes, int maxSide, int& width, int& height, int& channels,
                       std::vector<uint8_t>& rgba);
};

}  // namespace eng
