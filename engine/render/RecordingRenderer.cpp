/*
 * Stores each draw of a frame as a command with its own copy of the vertices, indices and clip
 * stack, and counts the draw calls as it goes. beginFrame resets the per-frame state, while the
 * frame and misuse counters run on. Misuse is counted rather than refused, except for a pop that
 * has no clip or frame.
 */
#include "engine/render/RecordingRenderer.h"

#include <algorithm>

namespace eng {

Rect RecordingRenderer::Command::clipArea() const {
    if (clips.empty()) return {};
    float minX = clips[0].getMinX(), minY = clips[0].getMinY();
    float maxX = clips[0].getMaxX(), maxY = clips[0].getMaxY();
    for (const Rect& clip : clips) {
        minX = std::max(minX, clip.getMinX());
        minY = std::max(minY, clip.getMinY());
        maxX = std::min(maxX, clip.getMaxX());
        maxY = std::min(maxY, clip.getMaxY());
    }
    // Clips spanning x 0 to 10 and 20 to 30 give minX 20 and maxX 10, so the width is held at 0.
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

Rect RecordingRenderer::Command::bounds() const {
    if (vertices.empty()) return {};
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (const RenderVertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RecordingRenderer::beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                                   const Color4F& clear) {
    if (inFrame()) ++misuses_;
    ++framesBegun_;
    // Keeps exactly one frame open even if the previous one was never ended, so a single endFrame
    // closes it.
    framesEnded_ = framesBegun_ - 1;
    commands_.clear();
    clipStack_.clear();
    batchOpen_ = false;
    drawCalls_ = 0;
    modeChanges_ = 0;
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    canvasToFrame_ = canvasToFrame;
    clear_ = clear;
}

void RecordingRenderer::drawTriangles(const RenderTexture* texture, BlendFunc blend,
                                      const RenderVertex* vertices, size_t vertexCount,
                                      const uint16_t* indices, size_t indexCount) {
    if (!inFrame()) ++misuses_;
    const bool badIndex =
        std::any_of(indices, indices + indexCount, [vertexCount](uint16_t i) { return i >= vertexCount; });
    if (indexCount % 3 != 0 || badIndex) ++misuses_;
    const DrawState state = drawStateOf(texture, blend, vertices, vertexCount);
    // Nothing to draw makes no call and leaves the batch as it was.
    if (vertexCount > 0 && indexCount >= 3) {
        // States compare the storage texture, so regions of one atlas can merge. A batch of 65000
        // vertices cannot take 600 more, as 65600 exceeds 65536.
        if (!batchOpen_ || batchState_ != state || batchVertices_ + vertexCount > kMaxDrawVertices) {
            // batchState_ survives from the previous frame, so the first call of a frame must not
            // be compared with it.
            if (drawCalls_ > 0 && !batchState_.sameMode(state)) ++modeChanges_;
            ++drawCalls_;
            batchOpen_ = true;
            batchState_ = state;
            batchVertices_ = 0;
        }
        batchVertices_ += vertexCount;
    }
    // Recorded even when empty or faulty, so commands can outnumber draw calls.
    Command& command = commands_.emplace_back();
    command.texture = texture;
    command.blend = blend;
    command.state = state;
    command.vertices.assign(vertices, vertices + vertexCount);
    command.indices.assign(indices, indices + indexCount);
    command.clips = clipStack_;
}

void RecordingRenderer::pushClip(const Rect& canvasRect) {
    if (!inFrame()) ++misuses_;
    clipStack_.push_back(canvasRect);
    // Ends the batch even if the clip is popped again before the next draw.
    batchOpen_ = false;
}

void RecordingRenderer::popClip() {
    if (!inFrame() || clipStack_.empty()) {
        ++misuses_;
        return;
    }
    clipStack_.pop_back();
    batchOpen_ = false;
}

void RecordingRenderer::endFrame() {
    if (!inFrame() || !clipStack_.empty()) ++misuses_;
    clipStack_.clear();
    framesEnded_ = framesBegun_;
}

}  // namespace eng
