#pragma once

#include <memory>
#include <string>

namespace fishhost {

// A GLES 2.0 context without a window: EGL on Mesa's surfaceless platform (llvmpipe when
// there is no GPU), drawing into a framebuffer object of the requested size that stays
// bound. Current on the creating thread for its whole life.
class HeadlessContext {
public:
    // Null, with the reason in *error, when no EGL display or GLES 2.0 context can be made.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string* error);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    // A new framebuffer of this size (its content is undefined until drawn).
    bool resize(int width, int height, std::string* error);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Waits until the frame is drawn (what a window's buffer swap does): without it the
    // driver may keep queueing frames that nobody waits for.
    void finishFrame();
    // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string rendererName() const;

private:
    HeadlessContext() = default;
    bool open(std::string* error);
    void deleteFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorTexture_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace fishhost
