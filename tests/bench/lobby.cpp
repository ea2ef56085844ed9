// The lobby's first frame: from the router's "LobbyScene" request to the end of the
// first frame that draws it, after a visitor logon to the emulated servers (so the
// lobby is built as it is after the login scene). Baselines in the same run: an empty
// frame step, and a frame step of the lobby already shown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/NotifyPost.h"
#include "app/ProjectDefine.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "server/FishServer.h"
#include "shell/NativeEntry.h"

#ifdef FISH_BENCH_GLES
#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"
#endif

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;

// The client launched and logged on as a visitor, its login scene waiting for the lobby.
class LoggedOnClient {
public:
    explicit LoggedOnClient(eng::Renderer& renderer) {
        eng::ResetRegistry::resetAll();
        fishserver::ServerLog::setLevel(fishserver::LogLevel::Error);
        server_ = std::make_unique<fishserver::FishServer>(fishserver::defaultConfig());
        ok_ = server_->start();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::Director::getInstance()->setRenderer(&renderer);
        GetProject()->setLogonServer("127.0.0.1", server_->loginPort());
        native_entry::onSurfaceCreated(kFrameWidth, kFrameHeight);
        auto* login = CNewLoginScenLayer::currentLoginLayer();
        if (!ok_ || !login) {
            ok_ = false;
            return;
        }
        login->startButtonCallLogin();
        ok_ = stepUntil([] { return GetFrameManager()->getCurrentTarget() == "LobbyScene"; });
    }
    ~LoggedOnClient() {
        eng::Director::getInstance()->setRenderer(nullptr);
        eng::ResetRegistry::resetAll();
    }
    bool ok() const { return ok_; }

private:
    static bool stepUntil(bool (*done)()) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            eng::Director::getInstance()->step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::unique_ptr<fishserver::FishServer> server_;
    bool ok_ = false;
};

// Each iteration asks for a fresh lobby and steps the frame that draws it. Warm: the
// pictures stay in the texture cache after the first, as they do when the player
// comes back from a room; cold: the cache is emptied first, as on the first visit.
void lobbyFirstFrames(benchmark::State& state, eng::Renderer& renderer, bool cold) {
    LoggedOnClient client(renderer);
    if (!client.ok()) {
        state.SkipWithError("the client did not log on to the emulated servers");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            GetFrameManager()->setRootLayer(nullptr);
            director->step(kFrame);
            eng::TextureCache::getInstance().removeAllTextures();
            state.ResumeTiming();
        }
        PostLayerNotification("LobbyScene", "");
        director->step(kFrame);
    }
}

void BM_LobbyRequestToFirstFrame(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    lobbyFirstFrames(state, renderer, state.range(0) != 0);
}
BENCHMARK(BM_LobbyRequestToFirstFrame)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LobbyShownFrameStep(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    LoggedOnClient client(renderer);
    if (!client.ok()) {
        state.SkipWithError("the client did not log on to the emulated servers");
        return;
    }
    eng::Director::getInstance()->step(kFrame);
    for (auto _ : state) eng::Director::getInstance()->step(kFrame);
}
BENCHMARK(BM_LobbyShownFrameStep)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrameStep(benchmark::State& state) {
    eng::ResetRegistry::resetAll();
    eng::RecordingRenderer renderer;
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(&renderer);
    for (auto _ : state) director->step(kFrame);
    director->setRenderer(nullptr);
}
BENCHMARK(BM_EmptyFrameStep)->Unit(benchmark::kMicrosecond);

#ifdef FISH_BENCH_GLES
// The same through the headless GLES renderer, waiting for the frame to be drawn.
void BM_GlesLobbyRequestToFirstFrame(benchmark::State& state) {
    std::string error;
    auto context = fishhost::HeadlessContext::create(kFrameWidth, kFrameHeight, &error);
    std::unique_ptr<eng::gles::GlesRenderer> renderer =
        context ? eng::gles::GlesRenderer::create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no headless GLES: " + error).c_str());
        return;
    }
    LoggedOnClient client(*renderer);
    if (!client.ok()) {
        state.SkipWithError("the client did not log on to the emulated servers");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        PostLayerNotification("LobbyScene", "");
        director->step(kFrame);
        context->finishFrame();
    }
}
BENCHMARK(BM_GlesLobbyRequestToFirstFrame)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
