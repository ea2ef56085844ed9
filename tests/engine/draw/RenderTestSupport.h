#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Node.h"

namespace drawtest {

using Commands = std::vector<eng::RecordingRenderer::Command>;

// What one node (and its subtree) draws, visited as the root of a frame.
inline Commands drawnBy(eng::Node* node) {
    eng::RecordingRenderer renderer;
    renderer.beginFrame(1024, 640, {}, {});
    node->visit(renderer, eng::AffineTransform());
    renderer.endFrame();
    return renderer.commands();
}

// The area the command's triangles cover (they do not overlap).
inline float coveredArea(const eng::RecordingRenderer::Command& command) {
    float area = 0;
    for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
        const eng::Vec2 a = command.vertices[command.indices[i]].position;
        const eng::Vec2 b = command.vertices[command.indices[i + 1]].position;
        const eng::Vec2 c = command.vertices[command.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The rectangles of a command made of quads (four vertices each).
inline std::vector<eng::Rect> quadRects(const eng::RecordingRenderer::Command& command) {
    std::vector<eng::Rect> rects;
    for (size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
        const eng::Vec2 lo = command.vertices[i].position, hi = command.vertices[i + 3].position;
        rects.emplace_back(lo, eng::Size(hi.x - lo.x, hi.y - lo.y));
    }
    return rects;
}

// The alpha that a command of axis-aligned textured quads (four vertices each,
// bottom-left first, top-right last) leaves in a width x height canvas, rows
// from the top: each pixel's centre sampled from the nearest texel, scaled by
// the vertex alpha; the larger value where quads overlap.
inline std::vector<uint8_t> paintedAlpha(const eng::RecordingRenderer::Command& command, int width,
                                         int height) {
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const auto* texture = dynamic_cast<const eng::Texture2D*>(command.texture);
    if (!texture) return alpha;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    for (size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
        const eng::RenderVertex& lo = command.vertices[i];
        const eng::RenderVertex& hi = command.vertices[i + 3];
        for (int y = std::max(0, static_cast<int>(std::floor(lo.position.y)));
             y < height && y < hi.position.y; ++y) {
            for (int x = std::max(0, static_cast<int>(std::floor(lo.position.x)));
                 x < width && x < hi.position.x; ++x) {
                const float fx = (x + 0.5f - lo.position.x) / (hi.position.x - lo.position.x);
                const float fy = (y + 0.5f - lo.position.y) / (hi.position.y - lo.position.y);
                if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
                const int tx = std::clamp(static_cast<int>((lo.u + (hi.u - lo.u) * fx) * tw), 0, tw - 1);
                const int ty = std::clamp(static_cast<int>((lo.v + (hi.v - lo.v) * fy) * th), 0, th - 1);
                const int a = static_cast<int>(texture->pixelAt(tx, ty) & 0xFF) * lo.color.a / 255;
                uint8_t& out = alpha[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                                     static_cast<size_t>(x)];
                out = std::max(out, static_cast<uint8_t>(a));
            }
        }
    }
    return alpha;
}

}  // namespace drawtest
