// Notification fan-out against direct calls, and reading a mid-sized plist.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NotificationCenter.h"

namespace {

constexpr int kObservers = 100;

void directCalls(benchmark::State& state) {
    int hits = 0;
    // All 100 handlers are copies of one lambda that holds hits by reference, so one iteration
    // adds 100 to it.
    std::vector<std::function<void(eng::Ref*)>> handlers(kObservers, [&hits](eng::Ref*) { ++hits; });
    for (auto _ : state) {
        for (auto& handler : handlers) handler(nullptr);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(directCalls);

void postToObservers(benchmark::State& state) {
    int hits = 0;
    // Only the addresses matter: each element gives its observer a distinct target. The vector has
    // its full size from the start, because growing it later would move the elements and change
    // those addresses.
    std::vector<int> targets(kObservers);
    auto& center = eng::NotificationCenter::getInstance();
    for (int& target : targets)
        center.addObserver(
            &target, [&hits](eng::Ref*) { ++hits; }, "ccNd_Bench");
    const std::string name = "ccNd_Bench";
    for (auto _ : state) {
        center.postNotification(name);
        benchmark::DoNotOptimize(hits);
    }
    // The handlers refer to the local hits and were registered under addresses inside targets, so
    // the shared center is torn down before either goes out of scope.
    eng::NotificationCenter::destroyInstance();
}
BENCHMARK(postToObservers);

std::string plistWithKeys(int keys) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Keys count from 1 and file names from 0: with 200 keys, Effect_1 maps to fish0.ogg and
    // Effect_200 to fish199.ogg.
    for (int i = 0; i < keys; ++i) {
        text += "\t<key>Effect_" + std::to_string(i + 1) + "</key>\n";
        text += "\t<string>FishSounds/effect/fish" + std::to_string(i) + ".ogg</string>\n";
    }
    return text + "</dict>\n</plist>\n";
}

void readPlist200Keys(benchmark::State& state) {
    const std::string text = plistWithKeys(200);
    // Only a view, so text has to outlive the loop.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    for (auto _ : state) {
        eng::Dictionary* dictionary = eng::Dictionary::createWithData(bytes);
        benchmark::DoNotOptimize(dictionary);
        // Clearing the pool inside the timed loop keeps dictionaries from piling up over the
        // iterations, and counts their release in the measured time.
        eng::AutoreleasePool::getInstance().clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readPlist200Keys);

}  // namespace

BENCHMARK_MAIN();
