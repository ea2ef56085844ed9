/*
 * Keeps pictures as straight RGBA bytes in memory and lets blocks of them be read or overwritten.
 * Both factories return an autoreleased texture, so a caller that keeps it must hold a reference.
 * Rows are packed top first with no padding, so the factories' size checks are what make the index
 * arithmetic below valid.
 */
#include "engine/draw/Texture2D.h"

#include <algorithm>

#include "engine/draw/Image.h"

namespace eng {

Texture2D* Texture2D::createWithImage(Image& image, const std::string& key) {
    if (image.empty()) return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = image.getWidth();
    texture->height_ = image.getHeight();
    // Two or four source channels mean the file carried alpha; the stored pixels have four
    // channels either way.
    texture->hasAlpha_ = image.getSourceChannels() == 2 || image.getSourceChannels() == 4;
    texture->pixels_ = image.takePixels();
    texture->key_ = key;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return nullptr;
    // Multiplied as size_t; a 2 x 3 picture needs exactly 24 bytes.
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

bool Texture2D::replacePixels(int x, int y, int width, int height, const std::vector<uint8_t>& rgba) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ || y + height > height_)
        return false;
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() != row * static_cast<size_t>(height)) return false;
    for (int r = 0; r < height; ++r) {
        // In a texture 10 wide, row 1 of a block at (2, 3) starts at ((3 + 1) * 10 + 2) * 4 = 168.
        const size_t to =
            (static_cast<size_t>(y + r) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        std::copy_n(rgba.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(r)), row,
                    pixels_.begin() + static_cast<ptrdiff_t>(to));
    }
    forgetBackendSlot();
    return true;
}

uint32_t Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    // Red lands in the top byte: 11 22 33 44 in memory reads as 0x11223344.
    return (uint32_t{pixels_[i]} << 24) | (uint32_t{pixels_[i + 1]} << 16) | (uint32_t{pixels_[i + 2]} << 8) |
           uint32_t{pixels_[i + 3]};
}

}  // namespace eng
