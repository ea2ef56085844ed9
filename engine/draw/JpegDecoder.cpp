/*
 * Decodes an in-memory JPEG to RGBA rows and turns libjpeg's fatal errors into a false return.
 * decode() installs the error handlers and the jump target, then run() checks the header and reads
 * the rows. A fatal error on the way jumps back into decode(), which frees the decoder and empties
 * the output. Width, height and channels are written only on success.
 */
#include "engine/draw/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace eng {
namespace {

// 256 MiB, for libjpeg's own working memory; the RGBA output is allocated outside this limit.
constexpr long kMaxDecoderMemory = 256L << 20;

// libjpeg reports fatal errors by calling error_exit, which must not return.
struct ErrorManager {
    // Must stay the first member: onFatalError casts the pointer to it back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onFatalError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr) {}  // counted in num_warnings; nothing to print

// Everything that libjpeg touches lives in `info`; no object with a destructor
// is created between setjmp and the last libjpeg call.
bool run(jpeg_decompress_struct& info, std::span<const uint8_t> bytes, int maxSide,
         std::vector<uint8_t>& rgba) {
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    // Checked before anything is sized from the header. With maxSide 4096 the output is at most
    // 4096 x 4096 x 4 bytes, 64 MiB.
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        return false;
    }
    // Set after the header is read, which resets it to a default, and before decompression starts.
    // Four bytes a pixel is what the stride below counts on.
    info.out_color_space = JCS_EXT_RGBA;
    if (!jpeg_start_decompress(&info)) return false;
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    rgba.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&info);
    // libjpeg fills in damaged data and merely counts a warning, so this test is what refuses such
    // files. It comes after the finish call, which can still add warnings.
    return info.err->num_warnings == 0;
}

}  // namespace

bool JpegDecoder::isJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool JpegDecoder::decode(std::span<const uint8_t> bytes, int maxSide, int& width, int& height, int& channels,
                         std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.output_message = onMessage;
    // Set before the decoder is created, since creation can fail through error_exit too. The
    // zeroed info makes destroying it harmless even then.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        rgba.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    const bool ok = run(info, bytes, maxSide, rgba);
    if (ok) {
        width = static_cast<int>(info.output_width);
        height = static_cast<int>(info.output_height);
        channels = info.num_components;
    } else {
        rgba.clear();
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

}  // namespace eng
