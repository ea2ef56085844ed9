#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Where a picture's texture coordinates fall in the texture that holds its pixels:
// (u, v) of the picture is (u0 + u * du, v0 + v * dv) there.
struct UvRegion {
    float u0 = 0;
    float v0 = 0;
    float du = 1;
    float dv = 1;
    constexpr bool operator==(const UvRegion&) const = default;
};

// How a texture's pixels are laid out for its upload: RGBA, or grey and alpha (a
// picture without colour, two bytes a pixel). Straight alpha, rows top first.
enum class PixelLayout : uint8_t { Rgba, GreyAlpha };

inline constexpr size_t bytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::GreyAlpha ? 2 : 4;
}

// What a renderer needs of a texture: its size and, when it uploads it, its
// straight-alpha pixels in its layout (rows top first). A texture that is a region of an
// atlas is drawn from the atlas's upload (its storage). A backend hangs its own
// upload on the storage texture (the slot); the slot's deleter frees it, so it
// goes with the texture. A texture whose pixels change drops its slot
// (forgetBackendSlot), so the next draw uploads them again. Main thread only.
class RenderTexture {
public:
    virtual ~RenderTexture() = default;
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    // The pixels to upload, from what the texture keeps or read again from where it
    // came from; empty when they cannot be had. A texture that can read them again
    // may hand over the ones it kept and keep none.
    virtual std::vector<uint8_t> pixelsForUpload() const = 0;
    virtual PixelLayout pixelLayout() const { return PixelLayout::Rgba; }
    // Every pixel is fully opaque (a picture without an alpha channel).
    virtual bool isOpaque() const { return false; }

    // The texture whose upload this one is drawn from: itself, or the atlas it is a
    // region of, with the region its coordinates map into.
    const RenderTexture& storage() const { return storage_ ? *storage_ : *this; }
    const UvRegion& uvRegion() const { return uvRegion_; }
    bool isRegion() const { return storage_ != nullptr; }

    // The backend's upload of these pixels, or null before the first draw.
    const std::shared_ptr<void>& backendSlot() const { return backendSlot_; }
    void setBackendSlot(std::shared_ptr<void> slot) const { backendSlot_ = std::move(slot); }
    // Drops every backend upload, e.g. after the context was lost.
    void forgetBackendSlot() const { backendSlot_.reset(); }

protected:
    // Makes this a region of `storage`, which must outlive it and be no region itself.
    void setStorage(const RenderTexture* storage, const UvRegion& region) {
        storage_ = storage;
        uvRegion_ = region;
    }

private:
    const RenderTexture* storage_ = nullptr;
    UvRegion uvRegion_;
    mutable std::shared_ptr<void> backendSlot_;
};

}  // namespace eng
