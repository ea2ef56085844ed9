#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles/ClipStack.h"
#include "engine/render/gles/GlesBlend.h"

namespace eng::gles {

// The OpenGL ES 2.0 backend. It draws into whatever framebuffer is bound when a frame
// begins (a window's or a headless context's). Consecutive triangles of one texture and
// one blend function go out as one draw call. Everything it is given is straight alpha;
// textures are uploaded premultiplied (so filtering does not darken their edges) and the
// shader makes a premultiplied colour; GlBlend says how a blend function is carried out.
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
        const RenderTexture* texture = nullptr;
        GlBlend blend;
        std::vector<RenderVertex> vertices;
        std::vector<uint16_t> indices;
    };

    GlesRenderer() = default;
    bool init(std::string* error);
    void flush();
    unsigned textureFor(const RenderTexture* texture);
    unsigned upload(const RenderTexture& texture);
    void applyBlend(const GlBlend& blend);
    void applyScissor();

    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    int canvasToClipLocation_ = -1;
    int straightLocation_ = -1;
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
