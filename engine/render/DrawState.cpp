/*
 * Works out whether triangles can be drawn without blending, and moves a picture's texture
 * coordinates into the atlas that holds it.
 */
#include "engine/render/DrawState.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"

namespace eng {
namespace {

// Blend functions that give the source itself where its alpha is whole.
bool keepsOpaqueSource(BlendFunc blend) {
    if (blend == DrawState::kCopy) return true;
    // At alpha 255 the source factor is 1 and the destination factor 0, leaving the source alone.
    return blend.dst == BlendFunc::ONE_MINUS_SRC_ALPHA &&
           (blend.src == BlendFunc::SRC_ALPHA || blend.src == BlendFunc::ONE);
}

}  // namespace

DrawState drawStateOf(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                      size_t vertexCount) {
    DrawState state{texture ? &texture->storage() : nullptr, blend, false};
    if ((!texture || texture->isOpaque()) && keepsOpaqueSource(blend)) {
        // One vertex at alpha 254 keeps blending on; zero vertices count as opaque.
        state.opaque = std::all_of(vertices, vertices + vertexCount,
                                   [](const RenderVertex& v) { return v.color.a == 255; });
        if (state.opaque) state.blend = DrawState::kCopy;
    }
    return state;
}

void mapToStorage(const RenderTexture& texture, RenderVertex* vertices, size_t vertexCount) {
    if (!texture.isRegion()) return;
    const UvRegion& r = texture.uvRegion();
    for (size_t i = 0; i < vertexCount; ++i) {
        // With u0 0.5 and du 0.25, u 1 becomes 0.75. This overwrites the input, so map vertices
        // once.
        vertices[i].u = r.u0 + vertices[i].u * r.du;
        vertices[i].v = r.v0 + vertices[i].v * r.dv;
    }
}

}  // namespace eng
