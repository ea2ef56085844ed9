#include "engine/draw/Image.h"

#include <algorithm>
#include <cstring>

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

namespace {

// stb_image trusts chunk lengths and reserves memory for them before reading,
// so a made-up length costs gigabytes. Every chunk must lie inside the file
// and the file must reach its end chunk; a truncated picture fails here. An
// empty data chunk is refused too: the decoder copies it from a null buffer.
bool chunkIs(std::span<const uint8_t> b, size_t pos, const char (&type)[5]) {
    return std::equal(type, type + 4, b.begin() + static_cast<std::ptrdiff_t>(pos) + 4);
}

bool pngChunksFit(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    size_t pos = 8;
    while (b.size() - pos >= 12) {
        const size_t length =
            (size_t{b[pos]} << 24) | (size_t{b[pos + 1]} << 16) | (size_t{b[pos + 2]} << 8) | b[pos + 3];
        if (length > b.size() - pos - 12) return false;
        if (length == 0 && chunkIs(b, pos, "IDAT")) return false;
        if (chunkIs(b, pos, "IEND")) return true;
        pos += 12 + length;
    }
    return false;
}

}  // namespace

bool Image::fail(const char* why) {
    *this = Image();
    failure_ = why;
    return false;
}

bool Image::initWithBytes(std::span<const uint8_t> bytes) {
    *this = Image();
    if (bytes.empty()) return fail("empty file");
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("file too large");
    if (JpegDecoder::isJpeg(bytes)) {
        if (!JpegDecoder::decode(bytes, kMaxSide, width_, height_, sourceChannels_, pixels_))
            return fail("cannot decode the JPEG");
        return true;
    }
    if (!pngChunksFit(bytes)) return fail("not a whole PNG or JPEG");
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        // The decoder's reason is a literal behind a thread-local pointer.
        const char* why = stbi_failure_reason();
        return fail(why ? why : "cannot decode the PNG");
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
