#include "engine/draw/Image.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/draw/JpegDecoder.h"

// The decoder is third-party C; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace eng {

static_assert(Image::kMaxSide == STBI_MAX_DIMENSIONS);

bool Image::initWithBytes(std::span<const uint8_t> bytes) {
    *this = Image();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    if (JpegDecoder::isJpeg(bytes)) {
        if (!JpegDecoder::decode(bytes, kMaxSide, width_, height_, sourceChannels_, pixels_)) {
            Log::error("Image: cannot decode a JPEG");
            *this = Image();
            return false;
        }
        return true;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::error("Image: cannot decode (%s)", stbi_failure_reason());
        return false;
    }
    width_ = w;
    height_ = h;
    sourceChannels_ = channels;
    pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::memcpy(pixels_.data(), data, pixels_.size());
    stbi_image_free(data);
    return true;
}

}  // namespace eng
