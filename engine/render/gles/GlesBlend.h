#pragma once

#include <cstdint>

#include "engine/render/BlendFunc.h"

namespace eng::gles {

// How one straight-alpha blend function is carried out. The fragment shader makes a
// premultiplied colour; a SRC_ALPHA source factor is thereby already applied, so it
// becomes ONE. Any other source factor is applied by GL to the straight colour, which
// the shader then gives back (straightOutput). Destination factors go to GL as given.
// The frame's alpha channel always composes as premultiplied coverage.
struct GlBlend {
    uint32_t srcRgb = BlendFunc::ONE;
    uint32_t dstRgb = BlendFunc::ONE_MINUS_SRC_ALPHA;
    bool straightOutput = false;
    constexpr bool operator==(const GlBlend&) const = default;
};

constexpr GlBlend toGlBlend(BlendFunc blend) {
    if (blend.src == BlendFunc::SRC_ALPHA) return {BlendFunc::ONE, blend.dst, false};
    return {blend.src, blend.dst, true};
}

}  // namespace eng::gles
