/*
 * Runs the game in a desktop window: opens an SDL window with a GLES 2.0 context, then repeats
 * input, one host frame and a buffer swap until something ends the run. SDL events become calls on
 * the host, with the mouse turned into touches in drawable pixels. Setup has a fixed order, since
 * the renderer needs a current context and the host needs the renderer. A failed setup or frame
 * returns a user error; a close, a quit or the frame limit returns 0.
 */
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/gles/GlesRenderer.h"
#include "host/core/Host.h"
#include "host/core/MessageBoxes.h"
#include "host/core/Run.h"
#include "host/core/SdlAudioBackend.h"

namespace fishhost {

namespace {

constexpr float kLongestStep = 0.25f;  // after a stall the game does not leap ahead

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The video subsystem and the GL library stay loaded until the process ends: unloading
// them (SDL does when its last GL window goes) unloads the GL driver, whose remaining
// allocations then read as leaks. A message box open over the window closes with it.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Also runs after a failed openWindow, so either pointer may still be null. The box is
    // detached and the context deleted while the window they belong to still exists.
    ~SdlWindow() {
        MessageBoxes::detach();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

// Opens the window and its GLES 2.0 context; the reason when it cannot.
std::string openWindow(const Options& options, SdlWindow& w) {
    if (!hasDisplay()) return "no display ($DISPLAY and $WAYLAND_DISPLAY are unset): use --headless";
    // Has to be set before the GL library loads, because by then SDL must know to use EGL instead
    // of GLX on X11.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot open the display (") + SDL_GetError() + "): use --headless";
    // Takes a reference beyond the window's own and does not give it back, which keeps the library
    // loaded after SDL_DestroyWindow.
    if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string("no GLES 2.0 library (") + SDL_GetError() + ")";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w.window =
        SDL_CreateWindow("fishgame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return std::string("no GLES 2.0 window (") + SDL_GetError() + ")";
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) return std::string("no GLES 2.0 context (") + SDL_GetError() + ")";
    // The loop in runWindow has no sleep, so vsync is what paces it; without vsync, frames come
    // faster with smaller steps.
    if (SDL_GL_SetSwapInterval(1) != 0) eng::Log::info("host: no vsync (%s)", SDL_GetError());
    return {};
}

struct Drawable {
    int width = 0, height = 0;
};

Drawable drawableSize(SDL_Window* window) {
    Drawable d;
    SDL_GL_GetDrawableSize(window, &d.width, &d.height);
    return d;
}

// Mouse position in drawable pixels (they differ from window units on dense screens).
void mouseToFrame(SDL_Window* window, int x, int y, float& fx, float& fy) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    Drawable d = drawableSize(window);
    // A 1000-unit window with a 2000-pixel drawable maps x = 300 to 300 * 2000 / 1000 = 600. The
    // max keeps a zero-sized window from dividing by zero.
    fx = static_cast<float>(x) * static_cast<float>(d.width) / static_cast<float>(std::max(1, ww));
    fy = static_cast<float>(y) * static_cast<float>(d.height) / static_cast<float>(std::max(1, wh));
}

void handleWindowEvent(const SDL_WindowEvent& e, SDL_Window* window, Host& host) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Drawable d = drawableSize(window);
            host.resize(d.width, d.height);
            break;
        }
        // Losing focus counts as going to the background even while the window stays visible.
        // Minimizing can send more than one of these events, so the host may get background()
        // several times in a row.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            host.background();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            host.foreground();
            break;
        default:
            break;
    }
}

// Handles one event; false when the window is to close.
bool handleEvent(const SDL_Event& e, SDL_Window* window, Host& host) {
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window, window, host);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseToFrame(window, e.button.x, e.button.y, x, y);
            host.mouse(e.type == SDL_MOUSEBUTTONDOWN ? ScriptTarget::Touch::Down : ScriptTarget::Touch::Up, x,
                       y);
            break;
        case SDL_MOUSEMOTION:
            // A touch has no hover: movement counts only while the left button is held.
            if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
            mouseToFrame(window, e.motion.x, e.motion.y, x, y);
            host.mouse(ScriptTarget::Touch::Move, x, y);
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE) host.back();
            if (e.key.keysym.sym == SDLK_F12) host.screenshotToDataFolder();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

int runWindow(const Options& options, std::vector<ScriptLine> script) {
    // Declared first so that it is destroyed last: the renderer and the host go while the GL
    // context still exists.
    SdlWindow w;
    std::string error = openWindow(options, w);
    if (!error.empty()) return userError(error);
    std::unique_ptr<eng::gles::GlesRenderer> renderer = eng::gles::GlesRenderer::create(&error);
    if (!renderer) return userError("no usable GLES 2.0 context: " + error);
    startAudio(false);
    eng::Log::info("host: window with %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    MessageBoxes::attach(w.window);
    Host host(options, *renderer, std::move(script));
    Drawable d = drawableSize(w.window);
    host.start(d.width, d.height);

    // Read after host.start, so loading time is not part of the first step.
    Uint64 last = SDL_GetPerformanceCounter();
    for (bool open = true; open;) {
        for (SDL_Event e; open && SDL_PollEvent(&e);) open = handleEvent(e, w.window, host);
        if (!open) break;
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        // A two-second stall reaches the game as 0.25 s. A failed frame returns before the swap
        // and is not shown.
        if (!host.frame(std::min(dt, kLongestStep))) return userError(host.error());
        SDL_GL_SwapWindow(w.window);
        // Checked after the swap, so the last frame is still shown; 0 means no limit.
        if (options.frames > 0 && host.getFrameNumber() >= options.frames) open = false;
        if (host.isQuitAsked()) open = false;
    }
    eng::Log::info("host: the window closed after %d frames", host.getFrameNumber());
    return 0;
}

}  // namespace fishhost
