#pragma once

#include <array>
#include <cmath>
#include <vector>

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

}  // namespace drawtest
