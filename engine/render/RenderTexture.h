#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// What a renderer needs of a texture: its size and its straight-alpha RGBA
// pixels (rows top first), which the texture keeps so that a lost context can
// upload them again. A backend hangs its own upload on the texture (the slot);
// the slot's deleter frees it, so it goes with the texture. A texture whose
// pixels change drops its slot (forgetBackendSlot), so the next draw uploads
// them again. Main thread only.
class RenderTexture {
public:
    virtual ~RenderTexture() = default;
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;
    virtual const std::vector<uint8_t>& getPixels() const = 0;

    // The backend's upload of these pixels, or null before the first draw.
    const std::shared_ptr<void>& backendSlot() const { return backendSlot_; }
    void setBackendSlot(std::shared_ptr<void> slot) const { backendSlot_ = std::move(slot); }
    // Drops every backend upload, e.g. after the context was lost.
    void forgetBackendSlot() const { backendSlot_.reset(); }

private:
    mutable std::shared_ptr<void> backendSlot_;
};

}  // namespace eng
