/*
 * Builds textures from decoded files, raw RGBA rows, alpha-only pages and rectangles of another
 * texture, and hands their bytes to a renderer backend. The factories check their input before
 * allocating and return autoreleased objects, so a caller that wants one for longer must retain
 * it. Pixels with a source file are given up on upload and decoded again on demand; others stay in
 * pixels_. Writing to a file's picture first cuts it loose from the file, so later uploads carry
 * the edit. Regions hold no pixels and pass reads on to their atlas.
 */
#include "engine/draw/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/draw/Image.h"
#include "engine/draw/ImageDecodeWorker.h"

namespace eng {
namespace {

// The pixels are RGBA by now whatever the source was, so the source's channel count decides
// whether two bytes a pixel are enough.
bool isGrey(const Image& image) {
    return image.getSourceChannels() == 1 || image.getSourceChannels() == 2;
}

// A decoded picture's RGBA as the layout holds it.
std::vector<uint8_t> inLayout(std::vector<uint8_t> rgba, PixelLayout layout) {
    if (layout == PixelLayout::Rgba) return rgba;
    // Two of every four bytes survive: (90, 90, 90, 255) becomes (90, 255). Only red is read,
    // which loses nothing while the three colours are equal.
    std::vector<uint8_t> greyAlpha(rgba.size() / 2);
    for (size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 2) {
        greyAlpha[o] = rgba[i];
        greyAlpha[o + 1] = rgba[i + 3];
    }
    return greyAlpha;
}

}  // namespace

Texture2D* Texture2D::createWithImage(Image& image, const std::string& file) {
    if (image.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.getWidth();
    texture->height_ = image.getHeight();
    texture->hasAlpha_ = image.getSourceChannels() == 2 || image.getSourceChannels() == 4;
    texture->layout_ = isGrey(image) ? PixelLayout::GreyAlpha : PixelLayout::Rgba;
    // Reads layout_, so the layout must be set first.
    texture->pixels_ = inLayout(image.takePixels(), texture->layout_);
    // An empty name here makes the texture keep its pixels: pixelsForUpload gives them away only
    // when file_ is set.
    texture->file_ = file;
    texture->key_ = file;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return nullptr;
    // A 2 x 3 picture needs exactly 24 bytes. The casts come before the product so that it is not
    // computed in int.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->hasAlpha_ = true;
    texture->pixels_ = std::move(rgba);
    texture->key_ = key;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWhiteWithAlpha(int width, int height, std::vector<uint8_t> alpha,
                                           const std::string& key) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return nullptr;
    if (alpha.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->hasAlpha_ = true;
    // Describes what is uploaded, not what is held: pixels_ has one byte a pixel here, so code
    // that reads it must test whiteWithAlpha_ before trusting the layout.
    texture->layout_ = PixelLayout::GreyAlpha;
    texture->whiteWithAlpha_ = true;
    texture->pixels_ = std::move(alpha);
    texture->key_ = key;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createRegion(Texture2D* atlas, const Rect& rect, const std::string& key) {
    if (!atlas) return nullptr;
    Rect inAtlas = rect;
    // Regions never nest: a rectangle at (10, 5) of a region at (100, 50) becomes (110, 55) of the
    // outer atlas. The origin is added before atlas is redirected, and one step suffices because a
    // region's atlas is never itself a region.
    if (Texture2D* outer = atlas->getAtlas()) {
        inAtlas.origin = inAtlas.origin + atlas->regionRect_.origin;
        atlas = outer;
    }
    // Sizes and origins are later cast to int, so a fraction would shift the picture without
    // notice. NaN fails here too, being unequal to itself.
    const bool whole = inAtlas.origin.x == std::floor(inAtlas.origin.x) &&
                       inAtlas.origin.y == std::floor(inAtlas.origin.y) &&
                       inAtlas.size.width == std::floor(inAtlas.size.width) &&
                       inAtlas.size.height == std::floor(inAtlas.size.height);
    if (!whole || inAtlas.size.width < 1 || inAtlas.size.height < 1 || inAtlas.getMinX() < 0 ||
        inAtlas.getMinY() < 0 || inAtlas.getMaxX() > static_cast<float>(atlas->width_) ||
        inAtlas.getMaxY() > static_cast<float>(atlas->height_))
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = static_cast<int>(inAtlas.size.width);
    texture->height_ = static_cast<int>(inAtlas.size.height);
    texture->hasAlpha_ = atlas->hasAlpha_;
    texture->layout_ = atlas->layout_;
    texture->key_ = key;
    texture->atlas_ = atlas;
    texture->regionRect_ = inAtlas;
    const float aw = static_cast<float>(atlas->width_), ah = static_cast<float>(atlas->height_);
    // The place in the atlas as fractions: a 32 x 16 region at (64, 32) of a 128 x 64 atlas gives
    // {0.5, 0.5, 0.25, 0.25}.
    texture->setStorage(atlas, {inAtlas.getMinX() / aw, inAtlas.getMinY() / ah, inAtlas.size.width / aw,
                                inAtlas.size.height / ah});
    texture->autorelease();
    return texture;
}

std::vector<uint8_t> Texture2D::readPixels() const {
    if (!pixels_.empty() || file_.empty()) return pixels_;
    ImageDecodeWorker::Result decoded = ImageDecodeWorker::decode(file_);
    // Index arithmetic relies on the size fixed at creation, so a file that has since changed size
    // is refused rather than adopted.
    if (decoded.image.getWidth() != width_ || decoded.image.getHeight() != height_) {
        Log::error("Texture2D: %s no longer gives its %dx%d picture", file_.c_str(), width_, height_);
        return {};
    }
    // Uses the layout chosen at creation, even if the file now has other channels.
    return inLayout(decoded.image.takePixels(), layout_);
}

std::vector<uint8_t> Texture2D::pixelsForUpload() const {
    // A region is drawn from its atlas's upload; a file can be read again.
    if (atlas_) return {};
    // Moves the held pixels out although the method is const (pixels_ is mutable); the next upload
    // finds them empty and decodes the file again.
    if (!file_.empty()) return pixels_.empty() ? readPixels() : std::exchange(pixels_, {});
    if (!whiteWithAlpha_) return pixels_;
    // Filled with 255, so only the alpha bytes need writing: alphas 0, 128 become 255, 0, 255,
    // 128.
    std::vector<uint8_t> greyAlpha(pixels_.size() * 2, 255);
    for (size_t i = 0; i < pixels_.size(); ++i) greyAlpha[i * 2 + 1] = pixels_[i];
    return greyAlpha;
}

bool Texture2D::fits(int x, int y, int width, int height) const {
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= width_ && y + height <= height_;
}

// Makes pixels_ the only source before an edit. With file_ cleared, uploads copy the pixels
// instead of giving them away, and no later read of the file can undo the edit.
bool Texture2D::ownPixels() {
    if (atlas_) return false;
    if (pixels_.empty()) pixels_ = readPixels();
    file_.clear();
    return !pixels_.empty();
}

bool Texture2D::replacePixels(int x, int y, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!fits(x, y, width, height) || layout_ != PixelLayout::Rgba) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() != row * static_cast<size_t>(height)) return false;
    // Comes after the checks, so a refused block leaves the texture tied to its file.
    if (!ownPixels()) return false;
    for (int r = 0; r < height; ++r) {
        // Byte offset of the row's first pixel: in a picture 8 wide, x = 2 and y + r = 1 give (1 *
        // 8 + 2) * 4 = 40.
        const size_t to =
            (static_cast<size_t>(y + r) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(r)), row,
                    pixels_.begin() + static_cast<ptrdiff_t>(to));
    }
    forgetBackendSlot();
    return true;
}

// Needs no ownPixels: a white picture never has a file, so its alpha is still held.
bool Texture2D::replaceAlpha(int x, int y, int width, int height, const std::vector<uint8_t>& alpha) {
    if (!whiteWithAlpha_ || !fits(x, y, width, height)) return false;
    const size_t row = static_cast<size_t>(width);
    if (alpha.size() != row * static_cast<size_t>(height)) return false;
    for (int r = 0; r < height; ++r) {
        const size_t to = static_cast<size_t>(y + r) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        std::copy_n(alpha.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(r)), row,
                    pixels_.begin() + static_cast<ptrdiff_t>(to));
    }
    forgetBackendSlot();
    return true;
}

uint32_t Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (atlas_)
        return atlas_->pixelAt(x + static_cast<int>(regionRect_.getMinX()),
                               y + static_cast<int>(regionRect_.getMinY()));
    if (whiteWithAlpha_)
        return 0xFFFFFF00u |
               pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // The reread stays local, so looking at one pixel does not make the texture hold its file's
    // pixels again.
    const std::vector<uint8_t> read = pixels_.empty() ? readPixels() : std::vector<uint8_t>();
    const std::vector<uint8_t>& pixels = pixels_.empty() ? read : pixels_;
    const size_t step = bytesPerPixel(layout_);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * step;
    // Also catches a failed reread, which gives no bytes.
    if (i + step > pixels.size()) return 0;
    // The product copies grey into red, green and blue: grey 0x80 with alpha 0xFF gives
    // 0x808080FF.
    if (layout_ == PixelLayout::GreyAlpha) return uint32_t{pixels[i]} * 0x01010100u | uint32_t{pixels[i + 1]};
    return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) | (uint32_t{pixels[i + 2]} << 8) |
           uint32_t{pixels[i + 3]};
}

}  // namespace eng
