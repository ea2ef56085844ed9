#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"

namespace eng {

class Image;

// A picture ready for drawing. It keeps what it came from, so that a renderer
// backend can upload it on first use and again after a lost context: a picture
// read from a file holds its decoded pixels only until a backend takes them and
// reads the file again when asked later; pixels made in code are kept, being all
// there is. A picture without colour (a grey source) is held and uploaded as grey
// and alpha, half the size. A region shows a rectangle of another texture (an
// atlas) and is drawn from that texture's upload. Content size is in points; one point is one pixel
// (the design resolution, not the texture, is scaled to the screen).
class Texture2D : public Ref, public RenderTexture {
public:
    // Takes the pixels of an image decoded from `file` (a full path; empty for an
    // image that came from elsewhere, whose pixels are then kept). Null for an empty image.
    static Texture2D* createWithImage(Image& image, const std::string& file = {});
    // RGBA rows, top first; null unless there are exactly width x height pixels.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key = {});
    // White everywhere, with one alpha byte a pixel (rows top first), kept at that size:
    // a page of glyphs. Null unless there are exactly width x height values.
    static Texture2D* createWhiteWithAlpha(int width, int height, std::vector<uint8_t> alpha,
                                           const std::string& key = {});
    // The upright rectangle `rect` (whole pixels, top-left origin) of `atlas`, which it
    // keeps; null unless the rectangle lies inside. A region of a region is one of its atlas.
    static Texture2D* createRegion(Texture2D* atlas, const Rect& rect, const std::string& key = {});

    int getPixelsWide() const override { return width_; }
    int getPixelsHigh() const override { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    std::vector<uint8_t> pixelsForUpload() const override;
    PixelLayout pixelLayout() const override { return layout_; }
    bool isOpaque() const override { return !hasAlpha_; }
    // The RGBA value at a pixel (top row first); zero outside the picture. A picture
    // whose pixels a backend took is read from its file again (slow; for checks).
    uint32_t pixelAt(int x, int y) const;
    bool hasAlpha() const { return hasAlpha_; }
    // Decoded pixels are straight (not premultiplied) alpha.
    bool hasPremultipliedAlpha() const { return false; }
    // Replaces a width x height block of pixels whose top-left is (x, y) with
    // `rgba` (rows top first); false, changing nothing, unless it lies inside (and
    // the texture is an RGBA one, no region). The texture keeps its pixels from then
    // on; the backend's upload is dropped, so the next draw uploads the new pixels.
    bool replacePixels(int x, int y, int width, int height, const std::vector<uint8_t>& rgba);
    // The same for a white picture's alpha (createWhiteWithAlpha), one byte a pixel;
    // false, changing nothing, for any other texture.
    bool replaceAlpha(int x, int y, int width, int height, const std::vector<uint8_t>& alpha);
    // The cache key (full path, or the picture's name for a region) or empty for
    // textures made in memory.
    const std::string& getKey() const { return key_; }
    // The file the pixels are read from again, or empty when they are kept.
    const std::string& getSourceFile() const { return file_; }
    // Decoded pixels held here: none for a region or once a backend took a file's.
    size_t getKeptBytes() const { return pixels_.size(); }
    // For a region: the atlas and the rectangle of it shown; null otherwise.
    Texture2D* getAtlas() const { return atlas_.get(); }
    const Rect& getRegionRect() const { return regionRect_; }

private:
    Texture2D() = default;
    // The pixels in their layout, read from the file again when they were handed
    // over; empty when the file no longer gives a picture of this size.
    std::vector<uint8_t> readPixels() const;
    bool ownPixels();

    bool fits(int x, int y, int width, int height) const;

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    PixelLayout layout_ = PixelLayout::Rgba;
    // Only the alpha is kept: the colour is white.
    bool whiteWithAlpha_ = false;
    // Straight, in the layout (alpha alone for a white picture); empty for a region
    // and for a file's picture a backend took.
    mutable std::vector<uint8_t> pixels_;
    std::string file_;
    std::string key_;
    RefPtr<Texture2D> atlas_;
    Rect regionRect_;
};

}  // namespace eng
