#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTexture.h"

namespace eng {

class Image;

// A picture ready for drawing. It keeps the decoded RGBA pixels that a renderer
// backend uploads on first use (and again after a lost context). Content size is
// in points; one point is one pixel (the design resolution, not the texture, is
// scaled to the screen).
class Texture2D : public Ref, public RenderTexture {
public:
    // Takes the pixels of a decoded image; null for an empty image.
    static Texture2D* createWithImage(Image& image, const std::string& key = {});
    // RGBA rows, top first; null unless there are exactly width x height pixels.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key = {});

    int getPixelsWide() const override { return width_; }
    int getPixelsHigh() const override { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<uint8_t>& getPixels() const override { return pixels_; }
    // The RGBA value at a pixel (top row first); zero outside the picture.
    uint32_t pixelAt(int x, int y) const;
    bool hasAlpha() const { return hasAlpha_; }
    // Decoded pixels are straight (not premultiplied) alpha.
    bool hasPremultipliedAlpha() const { return false; }
    // Replaces a width x height block of pixels whose top-left is (x, y) with
    // `rgba` (rows top first); false, changing nothing, unless it lies inside.
    // The backend's upload is dropped, so the next draw uploads the new pixels.
    bool replacePixels(int x, int y, int width, int height, const std::vector<uint8_t>& rgba);
    // The cache key (full path) or empty for textures made in memory.
    const std::string& getKey() const { return key_; }

private:
    Texture2D() = default;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::vector<uint8_t> pixels_;
    std::string key_;
};

}  // namespace eng
