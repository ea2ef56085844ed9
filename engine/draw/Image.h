#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

// A decoded picture: 8-bit RGBA rows, top row first. PNG (stb_image) and
// JPEG (libjpeg-turbo) only.
class Image {
public:
    // The largest side accepted; bigger headers are rejected before any allocation.
    static constexpr int kMaxSide = 4096;

    // False (and the image left empty) for anything that does not decode whole;
    // getFailure() then says why. Logs nothing, so a caller that knows the file
    // name writes the one line. Safe on any thread (no shared state).
    bool initWithBytes(std::span<const uint8_t> bytes);
    // Why the last initWithBytes failed; empty text after a success.
    const char* getFailure() const { return failure_; }

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Channels of the source before conversion to RGBA (1 grey ... 4 with alpha).
    int getSourceChannels() const { return sourceChannels_; }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    std::vector<uint8_t> takePixels() { return std::move(pixels_); }

private:
    bool fail(const char* why);

    int width_ = 0;
    int height_ = 0;
    int sourceChannels_ = 0;
    std::vector<uint8_t> pixels_;
    const char* failure_ = "";
};

}  // namespace eng
