/*
 * Gathers coloured, textured quads and convex polygons into shared vertex and index arrays and
 * hands them to a Renderer, one call per run. Each add reserves room in the current run, which
 * yields the base its 16-bit indices count from, and then stores vertices already put through the
 * transform set at that moment. Drawing cuts the arrays at the recorded run starts and leaves them
 * in place, so they have to be cleared before the next frame's geometry is added.
 */
#include "engine/render/GeometryBuffer.h"

#include <algorithm>

namespace eng {
namespace {

constexpr size_t kMaxRunVertices = 65536;
// Both triangles wind the same way and share the diagonal from bottom-right (1) to top-left (2).
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

}  // namespace

QuadUv quadUv(Size textureSize, const Rect& rect, bool rotated) {
    if (textureSize.width <= 0 || textureSize.height <= 0) return {};
    const float tw = textureSize.width, th = textureSize.height;
    if (!rotated) {
        const float l = rect.getMinX() / tw, r = rect.getMaxX() / tw;
        // The rectangle's origin is top-left, so its largest y is the picture's lower edge and
        // gives the bottom v.
        const float t = rect.getMinY() / th, b = rect.getMaxY() / th;
        return {Vec2(l, b), Vec2(r, b), Vec2(l, t), Vec2(r, t)};
    }
    // Stored a quarter turn clockwise in (x, y, height, width): the shown bottom
    // edge runs down the area's left side.
    const float l = rect.getMinX() / tw, r = (rect.getMinX() + rect.size.height) / tw;
    // The area is height wide and width high: a 20 x 10 picture at (0, 0) of a 100 x 100 texture
    // gives r = 0.1 and b = 0.2, so its bottom edge runs from (0, 0) to (0, 0.2).
    const float t = rect.getMinY() / th, b = (rect.getMinY() + rect.size.width) / th;
    return {Vec2(l, t), Vec2(l, b), Vec2(r, t), Vec2(r, b)};
}

Vec2 uvAt(const QuadUv& uv, const Rect& rect, Vec2 point) {
    // A rectangle without width or height takes the coordinate of its left or bottom edge instead
    // of dividing by zero.
    const float fx = rect.size.width > 0 ? (point.x - rect.getMinX()) / rect.size.width : 0;
    const float fy = rect.size.height > 0 ? (point.y - rect.getMinY()) / rect.size.height : 0;
    // The corners map affinely, so the bottom-left corner and the two edges suffice.
    return uv[0] + (uv[1] - uv[0]) * fx + (uv[2] - uv[0]) * fy;
}

void GeometryBuffer::clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    // The transform is reset too, so setTransform has to come after clear.
    transform_ = AffineTransform();
}

RenderVertex GeometryBuffer::vertex(Vec2 local, Vec2 uv, Color4B color) const {
    return {transform_.apply(local), uv.x, uv.y, color};
}

uint16_t GeometryBuffer::reserveRun(size_t count) {
    // Indices count from the run's first vertex and reach 65535 at most. With 65534 vertices in
    // the run, a quad would make 65538, so a new run starts and the base returned is 0.
    if (runs_.empty() || vertices_.size() - runs_.back()[0] + count > kMaxRunVertices) {
        runs_.push_back({vertices_.size(), indices_.size()});
    }
    return static_cast<uint16_t>(vertices_.size() - runs_.back()[0]);
}

void GeometryBuffer::addQuad(const Rect& rect, const QuadUv& uv, Color4B color) {
    const std::array<Vec2, 4> corners = {
        Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
        Vec2(rect.getMinX(), rect.getMaxY()), Vec2(rect.getMaxX(), rect.getMaxY())};
    addQuad(corners, uv, {color, color, color, color});
}

void GeometryBuffer::addQuad(const std::array<Vec2, 4>& corners, const QuadUv& uv,
                             const std::array<Color4B, 4>& colors) {
    const uint16_t base = reserveRun(4);
    for (size_t i = 0; i < 4; ++i) vertices_.push_back(vertex(corners[i], uv[i], colors[i]));
    for (uint16_t i : kQuadIndices) indices_.push_back(static_cast<uint16_t>(base + i));
}

void GeometryBuffer::addConvex(const Vec2* corners, const Vec2* uvs, size_t count, Color4B color) {
    // Tested before reserveRun, so a refused polygon leaves no trace in the buffer.
    if (count < 3 || count > 64) return;
    const uint16_t base = reserveRun(count);
    for (size_t i = 0; i < count; ++i) vertices_.push_back(vertex(corners[i], uvs[i], color));
    // Each triangle joins the first corner to one outer edge: five corners give (0,1,2), (0,2,3)
    // and (0,3,4).
    for (size_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<uint16_t>(base + i));
        indices_.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void GeometryBuffer::draw(Renderer& renderer, const RenderTexture* texture, BlendFunc blend) const {
    for (size_t run = 0; run < runs_.size(); ++run) {
        const size_t firstVertex = runs_[run][0], firstIndex = runs_[run][1];
        // A run ends where the next one starts, and the last one at the end of the arrays.
        const size_t endVertex = run + 1 < runs_.size() ? runs_[run + 1][0] : vertices_.size();
        const size_t endIndex = run + 1 < runs_.size() ? runs_[run + 1][1] : indices_.size();
        if (endIndex == firstIndex) continue;
        renderer.drawTriangles(texture, blend, vertices_.data() + firstVertex, endVertex - firstVertex,
                               indices_.data() + firstIndex, endIndex - firstIndex);
    }
}

void drawQuad(Renderer& renderer, const RenderTexture* texture, BlendFunc blend,
              const AffineTransform& nodeToWorld, const std::array<Vec2, 4>& corners, const QuadUv& uv,
              const std::array<Color4B, 4>& colors) {
    RenderVertex vertices[4];
    for (size_t i = 0; i < 4; ++i) vertices[i] = {nodeToWorld.apply(corners[i]), uv[i].x, uv[i].y, colors[i]};
    renderer.drawTriangles(texture, blend, vertices, 4, kQuadIndices, 6);
}

}  // namespace eng
