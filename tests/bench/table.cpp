// A busy table drawn as the room draws it, from the built pack through the resource
// catalogue: the sea and its water; the fish layer with 300 fish of mixed kinds, each
// with its shadow and its own drawing order (dishes, kings and a few dying fish among
// them); the bullet layer with 300 bullets and 100 nets of the four seats mixed as they
// arrive; the cannon layer with the room's layout (four seats) and a cannon skeleton on
// each seat; the coin layer with 100 coins and their score digits. Its draw through the
// recording renderer (the goal: under 2 ms of CPU, at most 20 draw calls), beside an
// empty frame's; and, where EGL is there, the whole frame through the headless GLES
// renderer, waited for (LP_NUM_THREADS=0 keeps llvmpipe on one core).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/AutoScreen.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Armature.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "media/CResConfig.h"
#include "media/CResourcesManager.h"
#include "ui/layout/CParseJson.h"

#ifdef FISH_BENCH_GLES
#include <memory>

#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"
#endif

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
constexpr int kFish = 300;
constexpr int kBullets = 300;
constexpr int kNets = 100;
constexpr int kCoins = 100;

// A spread of points over the 1024 x 640 field that does not repeat soon.
eng::Vec2 spot(int i, int a, int b) {
    return {static_cast<float>(40 + (i * a) % 944), static_cast<float>(40 + (i * b) % 560)};
}

eng::Animate* sheet(const std::string& name) {
    return GetResourcesManager()->getAnimate(name);
}

// A sprite running a catalogue sheet for ever.
eng::Sprite* looping(const std::string& name) {
    eng::Sprite* sprite = eng::Sprite::create();
    if (eng::Animate* animate = sheet(name)) sprite->runAction(eng::RepeatForever::create(animate));
    return sprite;
}

// A fish as the room makes one: its look, a shadow beneath at z -1000 (black, faded,
// offset) and an empty effect sprite at z -1.
eng::Sprite* fishOfLook(const std::string& look) {
    eng::Sprite* fish = looping(look);
    eng::Sprite* shadow = looping(look);
    shadow->setColor(eng::Color3B::BLACK);
    shadow->setOpacity(120);
    shadow->setAnchorPoint({0, 0});
    shadow->setPosition(8, -8);
    fish->addChild(shadow, -1000);
    fish->addChild(eng::Sprite::create(), -1);
    return fish;
}

// Kinds 24 to 29: dishes spinning, a small fish on each.
eng::Sprite* dishFish(int kind) {
    eng::Sprite* fish = eng::Sprite::create();
    eng::Texture2D* dish = GetResourcesManager()->getTexture("Animation dish");
    const int dishes = kind < 27 ? 3 : 4;
    for (int i = 0; i < dishes; ++i) {
        eng::Sprite* plate = dish ? eng::Sprite::createWithTexture(dish) : eng::Sprite::create();
        plate->setPosition(static_cast<float>(i) * 70, 0);
        plate->runAction(eng::RepeatForever::create(eng::RotateBy::create(2, 360)));
        fish->addChild(plate, i);
        eng::Sprite* small = looping("Animation fish" + std::to_string(4 + kind % 6));
        small->setPosition(static_cast<float>(i) * 70, 0);
        fish->addChild(small, i);
    }
    return fish;
}

// Kinds 30 to 39: a halo spinning round a fish of kind - 30.
eng::Sprite* kingFish(int kind) {
    eng::Sprite* fish = eng::Sprite::create();
    eng::Texture2D* halo = GetResourcesManager()->getTexture("Animation halo");
    eng::Sprite* ring = halo ? eng::Sprite::createWithTexture(halo) : eng::Sprite::create();
    ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(2, 360)));
    fish->addChild(ring);
    fish->addChild(looping("Animation fish" + std::to_string(kind - 30 + 1)));
    return fish;
}

eng::Node* fishLayer() {
    eng::Layer* layer = eng::Layer::create();
    for (int i = 0; i < kFish; ++i) {
        const int kind = (i * 7) % 41;
        eng::Sprite* fish = nullptr;
        if (i % 30 == 29) {
            fish = looping("Animation fish" + std::to_string(kind % 23 + 1) + "_die");  // dying
        } else if (kind == 23) {
            fish = looping("Animation fish24_die");
        } else if (kind >= 24 && kind <= 29) {
            fish = dishFish(kind);
        } else if (kind >= 30 && kind <= 39) {
            fish = kingFish(kind);
        } else {
            fish = fishOfLook("Animation fish" + std::to_string(kind + 1));
        }
        fish->setPosition(spot(i, 37, 53));
        fish->setRotation(static_cast<float>((i * 29) % 360));
        layer->addChild(fish, i);  // the server's drawing order, one per fish
    }
    return layer;
}

eng::Node* bulletLayer() {
    eng::Layer* layer = eng::Layer::create();
    for (int i = 0; i < kBullets + kNets; ++i) {
        const int kind = 1 + (i % 4) * 2;  // the four seats' cannons
        const bool net = i % 4 == 3;       // nets open among the bullets still flying
        eng::Sprite* shot = looping((net ? "Animation net_" : "Animation bullet_") + std::to_string(kind));
        shot->setPosition(spot(i, 41, 59));
        shot->setRotation(static_cast<float>((i * 13) % 360));
        if (net) shot->setScale(0.5f + 0.1f * static_cast<float>(kind));
        layer->addChild(shot);
    }
    return layer;
}

eng::Node* cannonLayer() {
    eng::Layer* layer = eng::Layer::create();
    if (eng::Node* seats = GetParseJson()->parseLayerWithJsonFile("Json/LayerGameRoom.json"))
        layer->addChild(seats);
    CResourcesManager* catalogue = GetResourcesManager();
    const eng::Vec2 mounts[4] = {{200, 600}, {824, 600}, {200, 40}, {824, 40}};
    for (int seat = 0; seat < 4; ++seat) {
        for (const char* part : {"cannon_body", "cannon_effect"}) {
            eng::Armature* cannon =
                catalogue->getArmature(catalogue->getResArmature(std::string("Armature ") + part));
            if (!cannon) continue;
            cannon->getAnimation()->play(std::string(part) + "_standby_level_" +
                                         std::to_string(seat * 2 + 1));
            cannon->setPosition(mounts[seat]);
            if (seat < 2) cannon->setRotation(180);
            layer->addChild(cannon);
        }
        eng::LabelAtlas* multiple = eng::LabelAtlas::create("1000", "cannon/pao_mul_text.png", 19, 17, '0');
        multiple->setPosition(mounts[seat].x, mounts[seat].y + (seat < 2 ? -60 : 60));
        layer->addChild(multiple);
    }
    return layer;
}

eng::Node* coinLayer() {
    eng::Layer* layer = eng::Layer::create();
    for (int i = 0; i < kCoins; ++i) {
        eng::Sprite* coin = looping("Animation coin2");
        coin->setPosition(spot(i, 43, 61));
        layer->addChild(coin);
        if (i % 10 == 0) {
            eng::LabelAtlas* score =
                eng::LabelAtlas::create(std::to_string(1000 + i * 37), "UI/score_num_big.png", 36, 44, '0');
            score->setPosition(spot(i, 47, 31));
            layer->addChild(score);
        }
    }
    return layer;
}

void sea(eng::Node* scene) {
    eng::Sprite* background = eng::Sprite::create("Scene/bg1.jpg");
    background->setPosition(512, 320);
    scene->addChild(background);
    eng::Sprite* water = eng::Sprite::create("Scene/water1.png");
    water->setScale(2);
    water->setPosition(512, 320);
    water->setOpacity(220);
    scene->addChild(water, 2);
}

eng::Scene* freshScene(eng::Renderer& renderer) {
    eng::ResetRegistry::resetAll();
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize({kFrameWidth, kFrameHeight});
    CAutoScreen::SetSceneResolute(1024, 640);
    director->setRenderer(&renderer);
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    return scene;
}

void buildTable(eng::Scene* scene) {
    sea(scene);
    scene->addChild(fishLayer(), 3);
    scene->addChild(bulletLayer(), 4);
    scene->addChild(cannonLayer(), 5);
    scene->addChild(coinLayer(), 7);
    // Every animation shows its first frame and every picture is loaded.
    for (int i = 0; i < 3; ++i) eng::Director::getInstance()->step(kFrame);
}

void report(benchmark::State& state, const eng::RecordingRenderer& renderer) {
    state.counters["draw_calls"] = renderer.drawCallCount();
    state.counters["mode_changes"] = renderer.modeChangeCount();
    state.counters["commands"] = static_cast<double>(renderer.commands().size());
    const eng::TextureCache::Memory memory = eng::TextureCache::getInstance().getMemory();
    state.counters["texture_MiB"] = static_cast<double>(memory.pixelBytes) / (1024.0 * 1024.0);
}

void drawFrames(benchmark::State& state, eng::RecordingRenderer& renderer, eng::Scene* scene) {
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        renderer.beginFrame(kFrameWidth, kFrameHeight, director->getCanvasToFrameTransform(), {});
        scene->visit(renderer, eng::AffineTransform());
        renderer.endFrame();
    }
    if (renderer.misuseCount() != 0) state.SkipWithError("the renderer saw misuse");
    report(state, renderer);
}

void emptyFrameDraw(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    drawFrames(state, renderer, freshScene(renderer));
    eng::ResetRegistry::resetAll();
}
BENCHMARK(emptyFrameDraw)->Unit(benchmark::kMicrosecond);

void busyTableDraw(benchmark::State& state) {
    eng::RecordingRenderer renderer;
    eng::Scene* scene = freshScene(renderer);
    buildTable(scene);
    drawFrames(state, renderer, scene);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(busyTableDraw)->Unit(benchmark::kMicrosecond);

#ifdef FISH_BENCH_GLES
// The busy table's whole frame step through the headless GLES renderer, each frame
// waited for as a buffer swap would.
void busyTableGlesFrame(benchmark::State& state) {
    std::string error;
    std::unique_ptr<fishhost::HeadlessContext> context =
        fishhost::HeadlessContext::create(kFrameWidth, kFrameHeight, &error);
    std::unique_ptr<eng::gles::GlesRenderer> renderer =
        context ? eng::gles::GlesRenderer::create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no headless GLES: " + error).c_str());
        return;
    }
    const bool busy = state.range(0) != 0;
    eng::Scene* scene = freshScene(*renderer);
    if (busy) buildTable(scene);
    context->finishFrame();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        director->step(kFrame);
        context->finishFrame();
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawCallCount());
    state.SetLabel(context->rendererName());
    eng::ResetRegistry::resetAll();  // the textures' GL names go while the context lives
    eng::Director::getInstance()->setRenderer(nullptr);
}
BENCHMARK(busyTableGlesFrame)
    ->ArgName("busy")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
