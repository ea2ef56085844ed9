// The room controller on the main thread: its tick with 300 fish waiting in the
// path store and 300 swimming (the goal is under 0.1 ms), the same with 400 bullets
// asking their hit tests (goal: under 0.17 ms, a hundredth of a frame), and the room's whole
// frame (the director's step: the tick, the actions and the drawing through the
// recording renderer) with 300 fish. Baselines in the same run: the tick of a room
// that has no configuration yet (it returns at once), the path store's own frame
// with the same 300 waiting, a copy of the 300 swimming fish's current points, and
// an empty scene's frame through the same renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"

#ifdef FISH_BENCH_GLES
#include <memory>
#include <string>

#include "engine/render/gles/GlesRenderer.h"
#include "host/gl/HeadlessContext.h"
#endif
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "room/CBulletManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CTraceManager.h"
#include "room/GameRecords.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFish = 300;
// Fish walk one point per frame: paths long enough for every measured frame.
constexpr int kPathPoints = 4000;
constexpr int kFrames = 3000;

eng::RecordingRenderer gRenderer;

void put(std::vector<uint8_t>& bytes, const void* value, size_t size) {
    const auto* raw = static_cast<const uint8_t*>(value);
    bytes.insert(bytes.end(), raw, raw + size);
}

template <typename T>
void put(std::vector<uint8_t>& bytes, T value) {
    put(bytes, &value, sizeof(value));
}

// Paths 1 .. 10 across the field, waving; in the lower band, they keep below
// y = 330 (the upper band is left to bullets that touch nothing).
std::string writeLibrary(bool lowerBand = false) {
    std::vector<uint8_t> bytes;
    const float step = lowerBand ? 25.0f : 60.0f;
    for (int32_t path = 1; path <= 10; ++path) {
        put(bytes, path);
        put(bytes, kPathPoints);
        for (int i = 0; i < kPathPoints; ++i) {
            const float x = 50 + static_cast<float>(i % 900);
            put(bytes,
                FPointAngle{x, step * static_cast<float>(path) + 20.0f * static_cast<float>(i % 7), 1.57f});
        }
    }
    const std::string file = lowerBand ? "/tmp/bench-room-paths-low.dat" : "/tmp/bench-room-paths.dat";
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return file;
}

std::vector<uint8_t> configuration() {
    CMD_S_GameConfig head;
    std::memset(&head, 0, sizeof(head));
    head.nMinMultiple = 10;
    head.nMaxMultiple = 1000;
    for (int k = 0; k < game::kFishKindCount; ++k) {
        head.nFishMultiple[k] = 2 + k;
        head.nFishWidth[k] = 60;
        head.nFishHeight[k] = 60;
    }
    head.nBulletKinds = 3;
    for (int k = 0; k < 3; ++k) {
        head.nBulletSpeed[k] = 20;
        head.nNetSize[k] = 100;
    }
    head.nCannonCount = 1;
    std::vector<uint8_t> bytes;
    put(bytes, &head, sizeof(head));
    put(bytes, stCannonCfg{10, 1, 0, 0});
    return bytes;
}

std::vector<uint8_t> fishMessage(int32_t firstId, float delay) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kFish; ++i) {
        CMD_S_FishTraceEx record;
        std::memset(&record, 0, sizeof(record));
        record.fDelay = delay;
        record.nFishID = firstId + i;
        record.nFishKind = i % 20;
        record.nFirstPath = 1 + i % 10;
        record.nSecondPath = -1;
        record.wZOrder = static_cast<uint16_t>(i % 8);
        put(bytes, &record, sizeof(record));
    }
    return bytes;
}

eng::Scene* freshScene(eng::Renderer& renderer = gRenderer) {
    eng::ResetRegistry::resetAll();
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize({1024, 640});
    CAutoScreen::SetSceneResolute(1024, 640);
    director->setRenderer(&renderer);
    CFrameData* hub = GetFrameData();
    hub->setUserID(10);
    hub->setChairID(2);
    hub->setTableID(3);
    CGameData::getInstance()->setChairId(2);
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    return scene;
}

void feed(CGameManager& room, uint16_t sub, const std::vector<uint8_t>& bytes) {
    room.dispatchGameMessage(sub, bytes.data(), static_cast<uint16_t>(bytes.size()));
}

// A room on the running scene; with `fish`, configured with 300 fish swimming and
// 300 more waiting (never due) in the path store.
eng::RefPtr<CGameManager> busyRoom(eng::Scene* scene, bool fish, bool lowerBand = false) {
    eng::RefPtr<CGameManager> room(CGameManager::gameManager());
    scene->addChild(room.get());
    eng::Director::getInstance()->step(0);
    if (!fish) return room;
    room->getTraceManager()->LoadTraces(writeLibrary(lowerBand));
    feed(*room, game::kSubGameConfig, configuration());
    feed(*room, game::kSubFishTraceEx, fishMessage(1, 0));
    feed(*room, game::kSubFishTraceEx, fishMessage(1000, 1e9f));
    // Both messages built, then one tick lets the first 300 in.
    CTraceManager* traces = room->getTraceManager();
    while (traces->WaitingCount() < 2 * kFish) std::this_thread::sleep_for(std::chrono::microseconds(100));
    room->onFrame(0);
    return room;
}

void releaseAll(eng::RefPtr<CGameManager>& room) {
    room->removeFromParent();
    room = nullptr;
    eng::ResetRegistry::resetAll();
}

void roomTick300Waiting300Swimming(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), true);
    for (auto _ : state) room->onFrame(kFrame);
    state.counters["swimming"] = static_cast<double>(room->getFishManager()->getFishList().size());
    state.counters["waiting"] = static_cast<double>(room->getTraceManager()->WaitingCount());
    releaseAll(room);
}
BENCHMARK(roomTick300Waiting300Swimming)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// The same tick with 400 bullets of the four seats in flight, each asking every
// frame whether it touches one of the 300 fish: they bounce between the side edges
// above the fish, so all of them ask and none nets (the counter shows them all
// still flying at the end).
constexpr int kBullets = 400;
constexpr int kBulletFrames = 1000;  // 16.7 s: inside a bullet's lifetime

void roomTick300Fish400Bullets(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), true, true);
    CBulletManager* bullets = room->getBulletManager();
    constexpr float kRight = 1.5707964f, kLeft = 4.712389f;
    for (int i = 0; i < kBullets; ++i) {
        const uint16_t seat = static_cast<uint16_t>(i % 4);
        const float y = 420 + static_cast<float>(i % 50) * 4;
        bullets->Fire(static_cast<float>(20 + (i * 37) % 980), y, i % 2 ? kRight : kLeft, 0, 1000 + i, 10,
                      seat, 4, 100, CBullet::kNoProxy, 0);
    }
    for (auto _ : state) room->onFrame(kFrame);
    state.counters["swimming"] = static_cast<double>(room->getFishManager()->getFishList().size());
    state.counters["bullets"] = static_cast<double>(bullets->getBullets().size());
    releaseAll(room);
}
BENCHMARK(roomTick300Fish400Bullets)
    ->Iterations(kBulletFrames)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

void roomTickBeforeConfiguration(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), false);
    for (auto _ : state) room->onFrame(kFrame);
    releaseAll(room);
}
BENCHMARK(roomTickBeforeConfiguration)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void pathStoreFrame300Waiting(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), true);
    CTraceManager* traces = room->getTraceManager();
    for (auto _ : state) traces->OnFrame(kFrame);
    releaseAll(room);
}
BENCHMARK(pathStoreFrame300Waiting)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void copy300CurrentPoints(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), true);
    std::vector<FPointAngle> to(kFish);
    const auto& fishes = room->getFishManager()->getFishList();
    for (auto _ : state) {
        for (size_t i = 0; i < fishes.size(); ++i) fishes[i]->GetFishPosition(to[i]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    releaseAll(room);
}
BENCHMARK(copy300CurrentPoints)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void roomFrame300Fish(benchmark::State& state) {
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(), true);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    state.counters["commands"] = static_cast<double>(gRenderer.commands().size());
    releaseAll(room);
}
BENCHMARK(roomFrame300Fish)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void emptySceneFrame(benchmark::State& state) {
    freshScene();
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) director->step(kFrame);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(emptySceneFrame)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

#ifdef FISH_BENCH_GLES
// The same frame through the headless GLES renderer, waiting for it to be drawn as a
// buffer swap would: what the desktop host spends on the room (argument 0: the room
// without fish, its sea and water only).
void roomFrame300FishGles(benchmark::State& state) {
    std::string error;
    std::unique_ptr<fishhost::HeadlessContext> context = fishhost::HeadlessContext::create(1024, 640, &error);
    std::unique_ptr<eng::gles::GlesRenderer> renderer =
        context ? eng::gles::GlesRenderer::create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no headless GLES: " + error).c_str());
        return;
    }
    eng::RefPtr<CGameManager> room = busyRoom(freshScene(*renderer), state.range(0) != 0);
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state) {
        director->step(kFrame);
        context->finishFrame();
    }
    state.counters["drawCalls"] = static_cast<double>(renderer->getDrawCallCount());
    releaseAll(room);
    eng::Director::getInstance()->setRenderer(nullptr);
}
BENCHMARK(roomFrame300FishGles)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(120)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
