#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// Texture coordinates of a rectangle's corners, in the order bottom-left,
// bottom-right, top-left, top-right (0..1, v down from the picture's top row).
using QuadUv = std::array<Vec2, 4>;

// The corners (in the same order) of `rect` of a texture `textureSize` points
// big, the rectangle given with a top-left origin; `rotated` when the shown
// picture is stored there a quarter turn clockwise (the rectangle then carries
// the shown width and height).
QuadUv quadUv(Size textureSize, const Rect& rect, bool rotated);
// The texture coordinate at a point of a rectangle whose corners show `uv`.
Vec2 uvAt(const QuadUv& uv, const Rect& rect, Vec2 point);

// One frame's geometry for one texture and blend, collected in the node's space
// and drawn in canvas points: the shared way every drawable emits. Keeps its
// capacity between frames when kept by the node.
class GeometryBuffer {
public:
    void clear();
    bool empty() const { return vertices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }

    // Everything added after this goes through `nodeToWorld`.
    void setTransform(const AffineTransform& nodeToWorld) { transform_ = nodeToWorld; }
    // A rectangle in the node's space with one colour.
    void addQuad(const Rect& rect, const QuadUv& uv, Color4B color);
    // Corners bottom-left, bottom-right, top-left, top-right in the node's space.
    void addQuad(const std::array<Vec2, 4>& corners, const QuadUv& uv, const std::array<Color4B, 4>& colors);
    // A convex polygon (corners in order, at most 64), drawn as a fan.
    void addConvex(const Vec2* corners, const Vec2* uvs, size_t count, Color4B color);

    // One drawTriangles per 65536 vertices (usually one); nothing when empty.
    void draw(Renderer& renderer, const RenderTexture* texture, BlendFunc blend) const;

private:
    RenderVertex vertex(Vec2 local, Vec2 uv, Color4B color) const;
    // Starts a new run when `count` more vertices would not fit 16-bit indices.
    uint16_t reserveRun(size_t count);

    AffineTransform transform_;
    std::vector<RenderVertex> vertices_;
    std::vector<uint16_t> indices_;
    // Where each run of 16-bit indices starts: {first vertex, first index}.
    std::vector<std::array<size_t, 2>> runs_;
};

// Draws one rectangle at once (a sprite, a colour layer).
void drawQuad(Renderer& renderer, const RenderTexture* texture, BlendFunc blend,
              const AffineTransform& nodeToWorld, const std::array<Vec2, 4>& corners, const QuadUv& uv,
              const std::array<Color4B, 4>& colors);

}  // namespace eng
