#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

namespace eng {

class RenderTexture;

// One corner of a triangle: a point on the design canvas, its texture coordinate
// (0..1, v down from the picture's top row) and its colour (straight alpha).
struct RenderVertex {
    Vec2 position;
    float u = 0;
    float v = 0;
    Color4B color;
};

// The one way the engine draws. After each frame step the director visits the
// running scene between beginFrame and endFrame; every drawable emits coloured,
// optionally textured triangles in design-canvas points (already through its
// node-to-world transform). The director gives the canvas-to-frame mapping of its
// fit policy in beginFrame; backends apply it. Clip rectangles are in canvas points
// and nest: what is drawn is inside every pushed rectangle. Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    // frameWidth x frameHeight pixels; canvasToFrame maps canvas points (origin at
    // the bottom left, y up) to frame pixels (origin at the bottom left).
    virtual void beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                            const Color4F& clear) = 0;
    // Triangles: every three indices name one triangle's corners. A null texture
    // draws the vertex colours alone.
    virtual void drawTriangles(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) = 0;
    virtual void pushClip(const Rect& canvasRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

}  // namespace eng
