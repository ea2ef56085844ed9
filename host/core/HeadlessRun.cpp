#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/gles/GlesRenderer.h"
#include "host/core/Host.h"
#include "host/core/Run.h"
#include "host/core/SdlAudioBackend.h"
#include "host/gl/HeadlessContext.h"

namespace fishhost {

namespace {

constexpr int kStepsPerSecond = 60;

// Wall time per frame (script, step, draw, screenshots), for the closing line. The first
// frame compiles the driver's shaders and uploads the textures, so it is kept apart.
struct FrameTimes {
    double firstMs = 0;
    double restMs = 0;
    double slowestMs = 0;
    int count = 0;
    void add(double ms) {
        if (count++ == 0) {
            firstMs = ms;
            return;
        }
        restMs += ms;
        slowestMs = std::max(slowestMs, ms);
    }
    double meanAfterFirst() const { return count > 1 ? restMs / (count - 1) : 0; }
};

}  // namespace

int userError(const std::string& message) {
    std::fprintf(stderr, "fishgame: %s\n", message.c_str());
    return 1;
}

int runHeadless(const Options& options, std::vector<ScriptLine> script) {
    std::string error;
    std::unique_ptr<HeadlessContext> context = HeadlessContext::create(options.width, options.height, &error);
    if (!context) return userError(error);
    std::unique_ptr<eng::gles::GlesRenderer> renderer = eng::gles::GlesRenderer::create(&error);
    if (!renderer) return userError("no usable GLES 2.0 context: " + error);
    startAudio(true);

    // A fixed step with the engine clock moved by the same amount: the run is repeatable.
    eng::ManualClock clock;
    clock.install();
    int lastScriptFrame = script.empty() ? 0 : script.back().frame;
    const int frames = headlessFrameCount(options, lastScriptFrame);
    Host host(options, *renderer, std::move(script));
    host.start(options.width, options.height);

    FrameTimes times;
    const auto started = std::chrono::steady_clock::now();
    // Without a frame count of the caller's the run lasts as long as the script, its waits included
    // (each wait is bounded by its own frame count).
    const bool followScript = options.frames == 0;
    for (int f = 1; f <= frames || (followScript && !host.isScriptFinished()); ++f) {
        auto begun = std::chrono::steady_clock::now();
        if (!host.frame(1.0f / kStepsPerSecond)) return userError(host.error());
        context->finishFrame();
        times.add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        clock.advanceMillis(f * 1000LL / kStepsPerSecond - (f - 1) * 1000LL / kStepsPerSecond);
        if (options.realTime)
            std::this_thread::sleep_until(started + std::chrono::milliseconds(f * 1000LL / kStepsPerSecond));
        if (host.isQuitAsked()) break;
    }
    if (!host.isScriptFinished())
        eng::Log::info("host: the script had lines after the last frame (%d)", times.count);
    eng::Log::info(
        "host: %d frames headless at %dx%d on %s: the first %.1f ms, then %.2f ms a frame on average, "
        "%.2f ms the slowest",
        times.count, options.width, options.height, context->rendererName().c_str(), times.firstMs,
        times.meanAfterFirst(), times.slowestMs);
    return 0;
}

}  // namespace fishhost
