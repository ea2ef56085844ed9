// Arbitrary bytes into the picture decoder (PNG and JPEG through stb_image).
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Log.h"
#include "engine/draw/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    eng::Image image;
    if (!image.initWithBytes(std::span<const uint8_t>(data, size))) {
        if (!image.empty()) __builtin_trap();  // a rejected picture leaves nothing behind
        return 0;
    }
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || w > eng::Image::kMaxSide || h > eng::Image::kMaxSide) __builtin_trap();
    if (image.getPixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) __builtin_trap();
    return 0;
}
