// Text measurement of label strings and texture-cache hits, each beside a
// baseline from the same run (decoding the text; decoding the picture once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/Image.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/TextureCache.h"
#include "engine/draw/Utf8.h"
#include "engine/platform/FileUtils.h"

namespace {

// Times text work and picture work in two groups. The text benchmarks build the same 1000 strings
// before their loops, so only decoding, measuring or label creation is timed, and each reports
// strings per second. The picture benchmarks share one data folder and one file. Those that use
// engine singletons end with a registry reset, because all of them run in one process.
constexpr int kStrings = 1000;

// Label texts as the lobby and the room show them: nicknames, amounts, prompts.
std::vector<std::string> labelTexts() {
    const char* parts[] = {"玩家", "Player", "金币", "12345", "万", "ID:", "房间", "Room ", "亿", "任务完成"};
    std::vector<std::string> texts;
    for (int i = 0; i < kStrings; ++i) {
        std::string text;
        // Text i joins i % 5 + 1 parts, stepping three places through the table. For i = 12 the
        // indexes are 84, 87 and 90 modulo 10, so 4, 7 and 0, which gives "万Room 玩家12". The number
        // at the end keeps all the texts distinct.
        for (int j = 0; j <= i % 5; ++j) text += parts[(i * 7 + j * 3) % 10];
        texts.push_back(text + std::to_string(i));
    }
    return texts;
}

void decodeTextBaseline(benchmark::State& state) {
    const auto texts = labelTexts();
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& text : texts) total += eng::utf8ToCodePoints(text).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(decodeTextBaseline);

void measure1000Labels(benchmark::State& state) {
    const auto texts = labelTexts();
    auto& metrics = eng::FontMetrics::getInstance();
    for (auto _ : state) {
        float total = 0;
        for (const std::string& text : texts) total += metrics.measure("Arial-BoldMT", 25, text).width;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(measure1000Labels);

void create1000LabelTTF(benchmark::State& state) {
    const auto texts = labelTexts();
    for (auto _ : state) {
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(eng::LabelTTF::create(text, "Arial", 25));
        // Emptied inside the timed loop, so objects left to the pool do not pile up over the
        // iterations, and their release counts as part of the cost.
        eng::AutoreleasePool::getInstance().clear();
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(create1000LabelTTF);

// Built from this source file's own path: tests/bench/../data/draw becomes tests/data/draw.
const std::string kDataFolder =
    (std::filesystem::path(__FILE__).parent_path() / "../data/draw").lexically_normal();

void decodePictureOnceBaseline(benchmark::State& state) {
    eng::FileUtils::getInstance().setResourceRoot(kDataFolder);
    // Read once before the loop, so the baseline times the decode without the file access.
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance().getFileData("atlas.png");
    for (auto _ : state) {
        eng::Image image;
        benchmark::DoNotOptimize(image.initWithBytes(bytes));
    }
    eng::ResetRegistry::resetAll();
}
BENCHMARK(decodePictureOnceBaseline);

void load1000TimesThroughCache(benchmark::State& state) {
    eng::FileUtils::getInstance().setResourceRoot(kDataFolder);
    auto& cache = eng::TextureCache::getInstance();
    for (auto _ : state) {
        // One iteration is 1000 lookups while the baseline's is one decode, so compare the time
        // per item, not per iteration.
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(cache.addImage("atlas.png"));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    eng::ResetRegistry::resetAll();
}
BENCHMARK(load1000TimesThroughCache);

}  // namespace

BENCHMARK_MAIN();
