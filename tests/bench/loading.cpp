// Loading N pictures of the asset pack (the fish sheets and room backgrounds, in name
// order) as a loading screen does: through the texture cache's worker thread with the
// director stepped until the last callback, against the synchronous load of the same
// pictures as the baseline in the same run. Wall time until the last texture; per
// load, the frames stepped and the longest stretch the main thread was held (the
// synchronous load holds it for the whole time, in one frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pack-relative names of the first n picture files under Scene/, fishEncyclopediaImage/
// and packed/ (the atlases).
std::vector<std::string> packPictures(size_t n) {
    std::vector<std::string> names;
    for (const char* folder : {"Scene", "fishEncyclopediaImage", "packed"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(FISH_ASSET_PACK) + "/" + folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".jpg")
                names.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.resize(std::min(n, names.size()));
    return names;
}

std::vector<std::string> setUp(const benchmark::State& state) {
    eng::ResetRegistry::resetAll();
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    return packPictures(static_cast<size_t>(state.range(0)));
}

void report(benchmark::State& state, size_t pictures, double frames, double longestMs) {
    const double loads = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / loads;
    state.counters["longest_main_ms"] = longestMs / loads;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pictures));
    eng::ResetRegistry::resetAll();
}

void syncLoadBaseline(benchmark::State& state) {
    const std::vector<std::string> names = setUp(state);
    auto& cache = eng::TextureCache::getInstance();
    double longest = 0;
    for (auto _ : state) {
        cache.removeAllTextures();
        const auto start = Clock::now();
        for (const std::string& name : names) benchmark::DoNotOptimize(cache.addImage(name));
        longest += millisecondsSince(start);
    }
    if (cache.getTextureCount() != names.size()) state.SkipWithError("a picture did not load");
    report(state, names.size(), static_cast<double>(state.iterations()), longest);
}

// Requests every picture, then steps frames until the last callback: back to back,
// or paced to 60 frames a second as the host's window does (sleeping between steps).
void asyncLoad(benchmark::State& state, bool paced) {
    const std::vector<std::string> names = setUp(state);
    auto& cache = eng::TextureCache::getInstance();
    eng::Director* director = eng::Director::getInstance();
    double frames = 0, longest = 0;
    size_t failed = 0;
    for (auto _ : state) {
        cache.removeAllTextures();
        size_t answered = 0;
        auto stretch = Clock::now();
        for (const std::string& name : names) {
            cache.addImageAsync(name, [&](eng::Texture2D* texture) {
                ++answered;
                failed += texture == nullptr;
            });
        }
        double held = millisecondsSince(stretch);  // the requests belong to the first frame
        auto nextFrame = Clock::now();
        while (answered < names.size()) {
            if (paced) {
                nextFrame += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(nextFrame);
            }
            stretch = Clock::now();
            director->step(1.0f / 60);
            held = std::max(held, millisecondsSince(stretch));
            frames += 1;
        }
        longest += held;
    }
    if (failed) state.SkipWithError("a picture did not load");
    report(state, names.size(), frames, longest);
}

void asyncLoadSteppedBackToBack(benchmark::State& state) {
    asyncLoad(state, false);
}

void asyncLoadAt60Frames(benchmark::State& state) {
    asyncLoad(state, true);
}

}  // namespace

BENCHMARK(syncLoadBaseline)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(asyncLoadSteppedBackToBack)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(asyncLoadAt60Frames)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
