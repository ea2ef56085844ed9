#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawState.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/ClipStack.h"
#include "engine/render/gles/GlesBlend.h"

namespace eng::gles {

// The OpenGL ES 2.0 backend. It draws into whatever framebuffer is bound when a frame
// begins (a window's or a headless context's). Consecutive triangles of one draw state
// (DrawState: one uploaded texture, so every region of an atlas, and one blend) go out
// as one draw call; opaque ones without blending. Everything it is given is straight
// alpha; textures are uploaded premultiplied (so filtering does not darken their edges)
// and the shaders make a premultiplied colour, one program giving it as it is and one
// straight again; GlBlend says which a blend function takes and how GL carries it out.
// Needs its context current on this thread for its whole life.
class GlesRenderer : public Renderer {
public:
    // Null (and the reason in *error) when the current context cannot run the shaders.
    static std::unique_ptr<GlesRenderer> create(std::string* error);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                    const Color4F& clear) override;
    void drawTriangles(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override;
    void pushClip(const Rect& canvasRect) override;
    void popClip() override;
    void endFrame() override;

    // The frame drawn so far (complete after endFrame), RGBA rows, top row first.
    std::vector<uint8_t> readFrame() const;
    int getFrameWidth() const { return frameWidth_; }
    int getFrameHeight() const { return frameHeight_; }
    // Draw calls issued since the frame began.
    size_t getDrawCallCount() const { return drawCalls_; }

private:
    struct Batch {
        DrawState state;
        std::vector<RenderVertex> vertices;  // texture coordinates in the storage texture
        std::vector<uint16_t> indices;
    };
    struct Program {
        unsigned name = 0;
        int canvasToClip = -1;
    };
    // What GL was last told, so unchanged state is not set again.
    struct Applied {
        unsigned program = 0;
        bool blending = true;
        bool blendKnown = false;
        GlBlend blend;
    };
    static constexpr size_t kProgramCount = 2;  // premultiplied output, straight output

    GlesRenderer() = default;
    bool init(std::string* error);
    void flush();
    unsigned textureFor(const RenderTexture* texture);
    unsigned upload(const RenderTexture& texture);
    void applyState(const DrawState& state);
    void applyScissor();

    Program programs_[kProgramCount];
    Applied applied_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    // Textures uploaded by this renderer hold it weakly: an upload whose owner is gone
    // (or another) is made again, and its GL name is not freed in a context that died.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    ClipStack clips_;
    Batch batch_;
    size_t drawCalls_ = 0;
};

}  // namespace eng::gles
