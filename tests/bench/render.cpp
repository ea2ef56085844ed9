// Drawing a busy room-sized scene through the recording renderer and, where EGL is
// there, through the GLES renderer headless, against the 16.67 ms frame: 300 sprites
// from 3 sheets, 400 bullets, 30 labels, 2 particle systems of 200 particles and a
// clipped scroll view. Baseline in the same run: an empty frame step with the same
// renderer installed. On llvmpipe, LP_NUM_THREADS=0 rasterizes on the calling thread,
// so the GLES figures are one core's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

#ifdef FISH_BENCH_GLES
#include <memory>

#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"
#endif

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameWidth = 2340;
constexpr int kFrameHeight = 1080;

eng::Texture2D* sheet(int side, uint8_t shade) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, shade);
    return eng::Texture2D::createWithPixels(side, side, std::move(rgba));
}

eng::Scene* freshScene(eng::Renderer& renderer) {
    eng::ResetRegistry::resetAll();
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize({kFrameWidth, kFrameHeight});
    director->setDesignResolutionSize(1386.7f, 640, eng::ResolutionPolicy::NoBorder);
    director->setRenderer(&renderer);
    auto* scene = eng::Scene::create();
    director->runWithScene(scene);
    return scene;
}

eng::ParticleSystem* emitter(eng::Texture2D* texture, bool additive) {
    eng::ParticleConfig config;
    config.maxParticles = 200;
    config.life = 10;
    config.emissionRate = 2000;
    config.speed = 40;
    config.angleVar = 180;
    config.startSize = 12;
    config.endSize = 4;
    config.startColor = {1, 0.8f, 0.2f, 1};
    config.endColor = {1, 0.2f, 0.1f, 0};
    if (additive) config.blend = eng::BlendFunc::additive();
    eng::ParticleSystem* system = eng::ParticleSystem::createWithConfig(config);
    system->setTexture(texture);
    return system;
}

// Fish: animated sprites of three sheets, either each on its own or in one batch per sheet.
void addFish(eng::Scene* scene, eng::Texture2D* const sheets[3], bool batched) {
    eng::Node* parents[3] = {scene, scene, scene};
    if (batched) {
        for (int s = 0; s < 3; ++s) {
            parents[s] = eng::SpriteBatchNode::createWithTexture(sheets[s], 100);
            scene->addChild(parents[s]);
        }
    }
    for (int i = 0; i < 300; ++i) {
        const int s = i % 3;
        const float cell = static_cast<float>((i / 3) % 8) * 64;
        eng::Sprite* fish = eng::Sprite::createWithTexture(sheets[s], eng::Rect(cell, 0, 64, 48), i % 2 == 0);
        fish->setPosition(static_cast<float>((i * 37) % 1380), static_cast<float>((i * 53) % 640));
        fish->setRotation(static_cast<float>(i * 7 % 360));
        fish->runAction(eng::RepeatForever::create(eng::RotateBy::create(4, 360)));
        parents[s]->addChild(fish);
    }
}

void addBullets(eng::Scene* scene, eng::Texture2D* texture) {
    for (int i = 0; i < 400; ++i) {
        eng::Sprite* bullet = eng::Sprite::createWithTexture(texture, eng::Rect(0, 448, 16, 16));
        bullet->setPosition(static_cast<float>((i * 29) % 1380), static_cast<float>((i * 31) % 640));
        bullet->setRotation(static_cast<float>(i % 360));
        scene->addChild(bullet, 2);
    }
}

void addLabels(eng::Scene* scene) {
    const char* texts[] = {"玩家", "Player 12", "金币 123456", "房间 3", "任务完成"};
    for (int i = 0; i < 30; ++i) {
        auto* label = eng::LabelTTF::create(std::string(texts[i % 5]) + std::to_string(i), "", 20);
        label->setPosition(static_cast<float>(40 + (i % 6) * 220), static_cast<float>(40 + (i / 6) * 120));
        scene->addChild(label, 3);
    }
}

void addScrollView(eng::Scene* scene, eng::Texture2D* texture) {
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(300, 400));
    view->setPosition(1000, 100);
    view->setContentSize(eng::Size(300, 1200));
    for (int i = 0; i < 20; ++i) {
        eng::Sprite* row = eng::Sprite::createWithTexture(texture, eng::Rect(0, 0, 280, 56));
        row->setAnchorPoint({0, 0});
        row->setPosition(10, static_cast<float>(i * 60));
        view->addChild(row);
    }
    scene->addChild(view, 4);
}

void buildRoom(eng::Scene* scene, bool batched) {
    eng::Texture2D* sheets[3] = {sheet(512, 80), sheet(512, 120), sheet(512, 160)};
    addFish(scene, sheets, batched);
    addBullets(scene, sheets[0]);
    addLabels(scene);
    for (int i = 0; i < 2; ++i) {
        eng::ParticleSystem* system = emitter(sheet(16, 255), i == 0);
        system->setPosition(400 + 500 * static_cast<float>(i), 320);
        scene->addChild(system, 5);
    }
    addScrollView(scene, sheets[1]);
    // Fill the emitters and render the labels' textures once before measuring.
    for (int i = 0; i < 30; ++i) eng::Director::getInstance()->step(kFrame);
}

void report(benchmark::State& state, const eng::RecordingRenderer& renderer) {
    size_t triangles = 0;
    for (const auto& command : renderer.commands()) triangles += command.triangleCount();
    state.counters["commands"] = static_cast<double>(renderer.commands().size());
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_EmptyFrameStepWithRenderer(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    freshScene(renderer);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    report(state, renderer);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_EmptyFrameStepWithRenderer)->Unit(benchmark::kMicrosecond);

// The whole frame step: actions, particles, then drawing.
void BM_RoomFrameStep(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    buildRoom(freshScene(renderer), state.range(0) != 0);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    report(state, renderer);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_RoomFrameStep)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Drawing alone: the running scene visited into the renderer.
void BM_RoomDrawOnly(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    eng::Scene* scene = freshScene(renderer);
    buildRoom(scene, state.range(0) != 0);
    for (auto _ : state) {
        renderer.beginFrame(kFrameWidth, kFrameHeight, {}, {});
        scene->visit(renderer, eng::AffineTransform());
        renderer.endFrame();
    }
    report(state, renderer);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_RoomDrawOnly)->ArgName("batched")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One label's text changing every frame (a score): laid out again each time, new glyphs rendered once.
void BM_RoomFrameStepWithAChangingLabel(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    eng::Scene* scene = freshScene(renderer);
    buildRoom(scene, false);
    auto* score = eng::LabelTTF::create("0", "", 24);
    score->setPosition(600, 600);
    scene->addChild(score, 6);
    eng::Director* director = eng::Director::getInstance();
    int64_t n = 0;
    for (auto _ : state) {
        score->setString("金币 " + std::to_string(123456 + n++));
        director->step(kFrame);
    }
    report(state, renderer);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_RoomFrameStepWithAChangingLabel)->Unit(benchmark::kMicrosecond);

#ifdef FISH_BENCH_GLES

// A headless GLES context of the room's frame size and a renderer on it; both null
// (and the benchmark skipped) where no EGL display or GLES 2.0 context can be made.
struct GlesTarget {
    std::unique_ptr<fishhost::HeadlessContext> context;
    std::unique_ptr<eng::gles::GlesRenderer> renderer;
};

GlesTarget glesTarget(benchmark::State& state) {
    GlesTarget target;
    std::string error;
    target.context = fishhost::HeadlessContext::create(kFrameWidth, kFrameHeight, &error);
    if (target.context) target.renderer = eng::gles::GlesRenderer::create(&error);
    if (!target.renderer) state.SkipWithError(("no headless GLES: " + error).c_str());
    return target;
}

// Frame steps through the GLES renderer; with `finish`, each frame waits for the GPU
// as a buffer swap would, so its rasterizing is counted too.
void glesFrames(benchmark::State& state, GlesTarget& target, bool finish) {
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        director->step(kFrame);
        if (finish) target.context->finishFrame();
    }
    state.counters["draw_calls"] = static_cast<double>(target.renderer->getDrawCallCount());
    state.SetLabel(target.context->rendererName());
    eng::ResetRegistry::resetAll();  // the textures' GL names go while the context lives
}

void BM_GlesEmptyFrameStep(benchmark::State& state) {
    GlesTarget target = glesTarget(state);
    if (!target.renderer) return;
    freshScene(*target.renderer);
    glesFrames(state, target, state.range(0) != 0);
}
BENCHMARK(BM_GlesEmptyFrameStep)
    ->ArgName("finish")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_GlesRoomFrameStep(benchmark::State& state) {
    GlesTarget target = glesTarget(state);
    if (!target.renderer) return;
    buildRoom(freshScene(*target.renderer), state.range(0) != 0);
    // The warm-up frames are drawn before the timing starts, not by its first wait.
    target.context->finishFrame();
    glesFrames(state, target, state.range(1) != 0);
}
BENCHMARK(BM_GlesRoomFrameStep)
    ->ArgNames({"batched", "finish"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

#endif  // FISH_BENCH_GLES

}  // namespace

BENCHMARK_MAIN();
