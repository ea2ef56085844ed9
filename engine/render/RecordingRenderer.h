#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawState.h"
#include "engine/render/Renderer.h"

namespace eng {

// A renderer that keeps the frame's commands instead of drawing them, so a test
// (or a benchmark) sees what is drawn where, in what order and under what clip.
// Vertices stay in canvas points and in the texture coordinates of the texture as
// given; the frame's mapping is kept beside them. It counts the draw calls a
// batching backend makes of the frame: consecutive commands of one draw state
// (DrawState) under the same clips merge, up to the vertices one call takes.
class RecordingRenderer : public Renderer {
public:
    struct Command {
        const RenderTexture* texture = nullptr;
        BlendFunc blend;
        // How a backend draws it: the uploaded texture, and whether blending is left out.
        DrawState state;
        std::vector<RenderVertex> vertices;
        std::vector<uint16_t> indices;
        // The clip rectangles pushed when the command came, outermost first.
        std::vector<Rect> clips;

        bool isClipped() const { return !clips.empty(); }
        // What every clip lets through (empty size when they do not overlap);
        // meaningful only when isClipped().
        Rect clipArea() const;
        // Axis-aligned box of the vertices.
        Rect bounds() const;
        size_t triangleCount() const { return indices.size() / 3; }
    };

    void beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                    const Color4F& clear) override;
    void drawTriangles(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override;
    void pushClip(const Rect& canvasRect) override;
    void popClip() override;
    void endFrame() override;

    // The last frame begun (its commands so far, or all of them once it ended).
    const std::vector<Command>& commands() const { return commands_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    const AffineTransform& canvasToFrame() const { return canvasToFrame_; }
    const Color4F& clearColor() const { return clear_; }
    // Frames begun and frames ended since construction.
    int framesBegun() const { return framesBegun_; }
    int framesEnded() const { return framesEnded_; }
    bool inFrame() const { return framesBegun_ > framesEnded_; }
    // The draw calls of the last frame, and how often the way of drawing (blending
    // left out or not, the blend function) changed from one call to the next.
    int drawCallCount() const { return drawCalls_; }
    int modeChangeCount() const { return modeChanges_; }
    // Faults of the calling side: a draw or clip outside a frame, a pop with no
    // clip, a frame ended with clips still pushed. Zero when the engine behaves.
    int misuseCount() const { return misuses_; }
    // Turns a canvas point into a frame pixel with this frame's mapping.
    Vec2 toFrame(Vec2 canvasPoint) const { return canvasToFrame_.apply(canvasPoint); }

private:
    std::vector<Command> commands_;
    std::vector<Rect> clipStack_;
    // Whether the next command can join the last draw call, and how many vertices it has.
    bool batchOpen_ = false;
    DrawState batchState_;
    size_t batchVertices_ = 0;
    int drawCalls_ = 0;
    int modeChanges_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    AffineTransform canvasToFrame_;
    Color4F clear_;
    int framesBegun_ = 0;
    int framesEnded_ = 0;
    int misuses_ = 0;
};

}  // namespace eng
