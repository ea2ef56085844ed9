#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"

namespace eng {

class RenderTexture;

// What consecutive triangles must share to go out as one draw call: the texture
// that is uploaded (an atlas for all of its regions), the blend function, and
// whether they cover what lies beneath them whole, so that blending would change
// nothing and is left out (an opaque picture, or colours alone, at full alpha
// under a blend that then keeps the source). An opaque state's blend reads as
// a plain copy, whatever was asked.
struct DrawState {
    static constexpr BlendFunc kCopy{BlendFunc::ONE, BlendFunc::ZERO};

    const RenderTexture* storage = nullptr;
    BlendFunc blend;
    bool opaque = false;
    constexpr bool operator==(const DrawState&) const = default;
    // The same way of drawing, whatever the texture.
    constexpr bool sameMode(const DrawState& other) const {
        return opaque == other.opaque && blend == other.blend;
    }
};

DrawState drawStateOf(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                      size_t vertexCount);

// Vertices whose texture coordinates are the texture's own, mapped into its storage.
void mapToStorage(const RenderTexture& texture, RenderVertex* vertices, size_t vertexCount);

// The most vertices one draw call takes (what 16-bit indices reach).
inline constexpr size_t kMaxDrawVertices = 65536;

}  // namespace eng
