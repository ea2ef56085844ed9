/*
 * Sets up GLES 2.0 drawing without a window. Creation first opens the surfaceless EGL display and
 * makes a context current, then builds a texture-backed framebuffer in that context, which takes
 * the place of a window's buffer. The order matters, because GL calls act on the current context.
 * When either half fails, the partly built object is destroyed and the caller gets null with a
 * reason.
 */
#include "host/gl/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace fishhost {

namespace {

// Matches whole names in a space-separated list: "EGL_a" is not found in "EGL_a_b", and the search
// goes on one character further. A null list has no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// eglGetError also resets the code, so this has to run before another EGL call.
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height, std::string* error) {
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    // open and resize write their reason unconditionally; this local lets callers of create pass a
    // null error.
    std::string reason;
    if (!context->open(&reason) || !context->resize(width, height, &reason)) {
        if (error) *error = "no headless GLES 2.0 context: " + reason;
        return nullptr;
    }
    return context;
}

bool HeadlessContext::open(std::string* error) {
    // Asked without a display, EGL lists what it supports before one is opened. The answer is null
    // where it has no such list, which hasExtension accepts.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        *error = "EGL has no surfaceless platform (install Mesa's EGL: libegl-mesa0)";
        return false;
    }
    // An extension function need not be exported by the library, so it is looked up by name.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        *error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        *error = eglFailure("opening the surfaceless EGL display");
        return false;
    }
    display_ = display;
    // Selects the API that eglCreateContext makes a context for, so it comes before that call.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        *error = eglFailure("eglBindAPI(OpenGL ES)");
        return false;
    }
    // The sizes are minimums. The surface type is named because EGL's default asks for window
    // support, which a surfaceless display does not have.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // No match is still a successful call, hence the test of count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        *error = eglFailure("choosing an RGBA8 GLES 2.0 EGL config");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        *error = eglFailure("creating a GLES 2.0 context");
        return false;
    }
    // Without a surface there is no default framebuffer to draw into; resize supplies one.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        *error = eglFailure("making the context current without a surface");
        return false;
    }
    return true;
}

bool HeadlessContext::resize(int width, int height, std::string* error) {
    // Refused before anything is deleted, so the old framebuffer survives a bad size.
    if (width <= 0 || height <= 0) {
        *error = "framebuffer size must be positive";
        return false;
    }
    deleteFramebuffer();
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    // Only the texture is unbound. It stays attached, and the framebuffer stays bound for the
    // drawing that follows.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the " + std::to_string(width) + "x" + std::to_string(height) + " framebuffer is incomplete";
        deleteFramebuffer();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void HeadlessContext::finishFrame() {
    glFinish();
}

std::string HeadlessContext::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A std::string must not be built from null, which glGetString returns on failure.
    return name ? name : "";
}

// Zeroing the names makes a second call do nothing, so resize can call it before the first
// framebuffer exists.
void HeadlessContext::deleteFramebuffer() {
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    if (colorTexture_) {
        glDeleteTextures(1, &colorTexture_);
        colorTexture_ = 0;
    }
}

HeadlessContext::~HeadlessContext() {
    // Null when open failed before making a context. If only making it current failed, both names
    // are still 0 and deleteFramebuffer makes no GL call.
    if (context_) {
        deleteFramebuffer();
        // A context that is still current is not freed by eglDestroyContext until it is released,
        // so it is released first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is left initialised: every call gets the same one, and terminating it
    // unloads the driver, whose remaining allocations then read as leaks.
}

}  // namespace fishhost
