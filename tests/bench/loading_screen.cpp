// The room loading screen's wait for one room's pictures (the built pack's tips file,
// room "百炮房": a 1024 x 640 JPEG and four sheets packed into three atlases, the fish,
// the coins and the shots, so three PNG files), from resources() until it
// connects, against the synchronous load of the same pictures as the baseline in the
// same run. Beside them, where the time goes: reading and decoding (what the
// worker thread does), making the textures from the decoded pixels (the main
// thread's share), and the GL upload that the first draw of each texture costs
// later in the room (headless GLES, where EGL is there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoScreen.h"
#include "app/ProjectDefine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/Image.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/Ucs2Text.h"
#include "scenes/CLoadingResLayer.h"

#ifdef FISH_BENCH_GLES
#include <memory>

#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kRoom = "百炮房";
constexpr float kFrame = 1.0f / 60;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh process with the pack as the assets and the room chosen; the room's port
// is 1, so the connect at the end fails later, outside what is timed.
void setUpProcess(eng::Renderer* renderer) {
    eng::ResetRegistry::resetAll();
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    eng::FileUtils::getInstance().setResourceRoot(std::string(FISH_ASSET_PACK) + "/");
    eng::Director::getInstance()->setRenderer(renderer);
    CAutoScreen::SetSceneResolute(1024, 640);
    GetFrameManager()->setRootScene(eng::Scene::create());
    tagGameServer room{};
    room.wServerPort = 1;
    room.szServerAddr = toWireText<32>("127.0.0.1");
    room.szServerName = toWireText<32>(kRoom);
    CGameData::getInstance()->setCurGameRoom(room);
    GetProject()->currentKindID = GetProject()->gameKindID;
}

// The room's pictures as the screen lists them.
std::vector<std::string> roomPictures() {
    CLoadingResLayer* layer = CLoadingResLayer::create();
    return layer ? layer->getPictures() : std::vector<std::string>{};
}

// The files those pictures are read from: their own, or the atlas that holds them.
std::vector<std::string> roomPictureFiles() {
    std::vector<std::string> files;
    for (const std::string& picture : roomPictures()) {
        const std::string atlas = eng::TextureCache::getInstance().packedAtlasFor(picture);
        const std::string path =
            eng::FileUtils::getInstance().fullPathForFilename(atlas.empty() ? picture : atlas);
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    return files;
}

void syncLoadBaseline(benchmark::State& state) {
    setUpProcess(nullptr);
    const std::vector<std::string> pictures = roomPictures();
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        cache.removeAllTextures();
        eng::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
        for (const std::string& picture : pictures) {
            if (!cache.addImage(picture)) state.SkipWithError("a picture did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pictures.size()));
    eng::ResetRegistry::resetAll();
}

// The worker's part: the file read and its decode, picture by picture.
void readAndDecode(benchmark::State& state) {
    setUpProcess(nullptr);
    const std::vector<std::string> paths = roomPictureFiles();
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::vector<uint8_t> file;
            eng::FileUtils::readFile(path, file);
            eng::Image image;
            if (!image.initWithBytes(file)) state.SkipWithError("a picture did not decode");
            bytes += image.getPixels().size();
            benchmark::DoNotOptimize(image.getPixels().data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    eng::ResetRegistry::resetAll();
}

// The main thread's part once the pixels are back: textures made from them.
void texturesFromPixels(benchmark::State& state) {
    setUpProcess(nullptr);
    std::vector<eng::Image> decoded;
    for (const std::string& path : roomPictureFiles()) {
        std::vector<uint8_t> file;
        eng::FileUtils::readFile(path, file);
        decoded.emplace_back().initWithBytes(file);
    }
    for (auto _ : state) {
        state.PauseTiming();
        eng::AutoreleasePool::getInstance().clear();
        std::vector<eng::Image> copies = decoded;  // each texture takes its pixels over
        state.ResumeTiming();
        for (eng::Image& image : copies) benchmark::DoNotOptimize(eng::Texture2D::createWithImage(image));
    }
    eng::ResetRegistry::resetAll();
}

// The screen from resources() until it connects, the frames stepped back to back or
// paced at 60 a second as the window does. Counters per load: frames waited and the
// longest stretch the main thread was held.
void loadingScreen(benchmark::State& state, bool paced) {
    eng::RecordingRenderer renderer;
    setUpProcess(&renderer);
    eng::Director* director = eng::Director::getInstance();
    double frames = 0, longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::TextureCache::getInstance().removeAllTextures();
        if (GetFrameData()->hasSocket()) GetFrameData()->setSocketCloseAndRemove();
        CLoadingResLayer* layer = CLoadingResLayer::create();
        GetFrameManager()->setRootLayer(layer);
        director->step(kFrame);  // the screen's first frame, its own pictures drawn
        state.ResumeTiming();

        auto stretch = Clock::now();
        layer->resources();
        double held = millisecondsSince(stretch);
        auto nextFrame = Clock::now();
        while (!layer->hasEnteredRoom()) {
            if (paced) {
                nextFrame += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(nextFrame);
            }
            stretch = Clock::now();
            director->step(kFrame);
            held = std::max(held, millisecondsSince(stretch));
            frames += 1;
        }
        longest += held;
    }
    const double loads = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / loads;
    state.counters["longest_main_ms"] = longest / loads;
    director->setRenderer(nullptr);
    eng::ResetRegistry::resetAll();
}

void loadingScreenBackToBack(benchmark::State& state) {
    loadingScreen(state, false);
}

void loadingScreenAt60Frames(benchmark::State& state) {
    loadingScreen(state, true);
}

#ifdef FISH_BENCH_GLES

// One frame drawing the room's pictures (shrunk to a few pixels) through headless
// GLES: with fresh textures every time (each first draw uploads its pixels), against
// the same frame with the textures uploaded already. The difference is the upload.
void glesFrame(benchmark::State& state, bool upload) {
    std::string error;
    std::unique_ptr<fishhost::HeadlessContext> context = fishhost::HeadlessContext::create(1024, 640, &error);
    std::unique_ptr<eng::gles::GlesRenderer> gles;
    if (context) gles = eng::gles::GlesRenderer::create(&error);
    if (!gles) {
        state.SkipWithError(("no headless GLES: " + error).c_str());
        return;
    }
    setUpProcess(gles.get());
    const std::vector<std::string> pictures = roomPictures();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = GetFrameManager()->getRootScene();
    auto showPictures = [&] {
        scene->removeAllChildren();
        eng::TextureCache::getInstance().removeAllTextures();
        for (const std::string& picture : pictures) {
            eng::Sprite* sprite = eng::Sprite::create(picture);
            sprite->setPosition(512, 320);
            sprite->setScale(1.0f / 64);  // a few pixels each: the frame is the upload, not the fill
            scene->addChild(sprite);
        }
    };
    showPictures();
    director->step(kFrame);
    context->finishFrame();
    for (auto _ : state) {
        if (upload) {
            state.PauseTiming();
            showPictures();
            state.ResumeTiming();
        }
        director->step(kFrame);
        context->finishFrame();
    }
    state.SetLabel(context->rendererName());
    director->setRenderer(nullptr);
    eng::ResetRegistry::resetAll();  // the textures' GL names go while the context lives
}

void glesFrameUploadingThePictures(benchmark::State& state) {
    glesFrame(state, true);
}

void glesFrameBaselineUploaded(benchmark::State& state) {
    glesFrame(state, false);
}

BENCHMARK(glesFrameBaselineUploaded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(glesFrameUploadingThePictures)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif  // FISH_BENCH_GLES

}  // namespace

BENCHMARK(syncLoadBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(texturesFromPixels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadingScreenBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadingScreenAt60Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
