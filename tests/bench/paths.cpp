// Fish paths: the builder's work for one batch of 100 fish of 600 points, the
// wall time from the main thread's request to the paths being back on it, and
// the trace manager's own per-frame work with 300 fish waiting (beside a
// stand-in walk of 300 swimming fish, as the fish manager will do), each beside
// a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "room/CTraceBuilder.h"
#include "room/CTraceLibrary.h"
#include "room/CTraceManager.h"

namespace {

constexpr int kBatch = 100;
constexpr int kPoints = 600;
constexpr int kFish = 300;

// Paths 0 .. 9 of 600 points, second path 1000 of 120 points.
std::vector<uint8_t> libraryBytes() {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const auto& value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(value));
    };
    auto path = [&](int32_t number, int32_t count) {
        put(number);
        put(count);
        for (int32_t i = 0; i < count; ++i) put(FPointAngle{i * 1.7f, 300 + number * 10.0f, 0.01f * i});
    };
    for (int32_t number = 0; number < 10; ++number) path(number, kPoints);
    path(1000, 120);
    return bytes;
}

std::vector<FishTraceInfoEx> batchOf(int count, int32_t secondPath, float delay = 0, int32_t firstPath = -5) {
    std::vector<FishTraceInfoEx> batch;
    for (int i = 0; i < count; ++i)
        batch.push_back({delay, firstPath == -5 ? i % 10 : firstPath, {10, 20}, secondPath, i * 7, i});
    return batch;
}

void buildBatch(benchmark::State& state) {
    CTraceLibrary library;
    library.Read(libraryBytes());
    const std::vector<FishTraceInfoEx> batch = batchOf(kBatch, static_cast<int32_t>(state.range(0)));
    // The last batches stay alive, as swimming fish keep their points: freeing
    // each batch at once would hand its pages back to the system every time.
    std::vector<CWaitingTrace> batches[3];
    size_t turn = 0;
    for (auto _ : state) {
        std::vector<CWaitingTrace>& done = batches[turn++ % 3];
        done.clear();
        for (const FishTraceInfoEx& request : batch) done.push_back(BuildWaitingTrace(request, library));
        benchmark::DoNotOptimize(done.data());
    }
    state.SetBytesProcessed(state.iterations() * kBatch * kPoints * sizeof(FPointAngle));
}
// Argument: the second path (-1: none, 1000: a 120-point circle).
BENCHMARK(buildBatch)->Arg(-1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void memcpyBatchBytes(benchmark::State& state) {
    const size_t size = static_cast<size_t>(kBatch) * kPoints * sizeof(FPointAngle);
    std::vector<uint8_t> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(memcpyBatchBytes)->Unit(benchmark::kMicrosecond);

class CountingListener : public CTraceListener {
public:
    void OnFishTraceReady(CBuiltTrace& trace) override {
        ++received;
        if (keep) kept.push_back(std::move(trace));
    }
    void OnFishTraceDropped(const FishTraceInfoEx&) override { ++received; }

    int received = 0;
    bool keep = false;
    std::vector<CBuiltTrace> kept;
};

eng::RefPtr<CTraceManager> managerWithLibrary() {
    eng::RefPtr<CTraceManager> manager = CTraceManager::create();
    eng::AutoreleasePool::getInstance().clear();
    const std::vector<uint8_t> bytes = libraryBytes();
    const char* path = "/tmp/bench-paths.dat";
    FILE* file = std::fopen(path, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    manager->LoadTraces(path);
    std::remove(path);
    return manager;
}

void submit(CTraceManager& manager, const std::vector<FishTraceInfoEx>& batch) {
    CTraceRequests lock = manager.LockRequests();
    for (const FishTraceInfoEx& request : batch) lock.AddFishTrace(request);
}

// Main thread: the requests go in under the request lock, then frames are run
// back to back until every path is back. The argument picks a first path:
// 0 builds 600 points per fish, 1 names a missing path (only the hand-over).
void handBackBatch(benchmark::State& state) {
    eng::RefPtr<CTraceManager> manager = managerWithLibrary();
    CountingListener listener;
    manager->SetTraceListener(&listener);
    const std::vector<FishTraceInfoEx> batch = batchOf(kBatch, 1000, 0, state.range(0) == 0 ? -5 : 77);
    for (auto _ : state) {
        listener.received = 0;
        submit(*manager, batch);
        while (listener.received < kBatch) manager->OnFrame(0);
    }
    manager->SetTraceListener(nullptr);
}
BENCHMARK(handBackBatch)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Stand-in for the fish manager's walk: every swimming fish reads its point and
// steps on (what the fish themselves will do is not built yet).
struct SwimmingFish {
    CBuiltTrace trace;
    size_t index = 0;
};

float walk(std::vector<SwimmingFish>& swimming) {
    float sum = 0;
    for (SwimmingFish& fish : swimming) {
        const FPointAngle& p = fish.trace.points[fish.index];
        sum += p.x + p.y + p.angle;
        if (++fish.index == fish.trace.points.size()) fish.index = 0;
    }
    return sum;
}

void fillWaiting(CTraceManager& manager, int count) {
    submit(manager, batchOf(count, 1000, 1e9f));  // never due
    while (manager.WaitingCount() < static_cast<size_t>(count)) {
    }
}

std::vector<SwimmingFish> swimmingFish(CTraceManager& manager) {
    std::vector<SwimmingFish> swimming(kFish);
    for (int i = 0; i < kFish; ++i) manager.BuildFishTrace(batchOf(1, 1000)[0], swimming[i].trace);
    return swimming;
}

// The argument: 0 only the trace manager's frame, 1 with the stand-in walk.
void frame300Waiting(benchmark::State& state) {
    eng::RefPtr<CTraceManager> manager = managerWithLibrary();
    CountingListener listener;
    manager->SetTraceListener(&listener);
    fillWaiting(*manager, kFish);
    std::vector<SwimmingFish> swimming = swimmingFish(*manager);
    const bool walking = state.range(0) != 0;
    for (auto _ : state) {
        manager->OnFrame(1.0f / 60);
        if (walking) benchmark::DoNotOptimize(walk(swimming));
    }
    manager->SetTraceListener(nullptr);
}
BENCHMARK(frame300Waiting)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame in which 10 built fish are due beside the 300 waiting: they go to the
// listener, which keeps them (the fish manager's addFish will do more).
void frame300Waiting10Due(benchmark::State& state) {
    eng::RefPtr<CTraceManager> manager = managerWithLibrary();
    CountingListener listener;
    listener.keep = true;
    manager->SetTraceListener(&listener);
    fillWaiting(*manager, kFish);
    std::vector<SwimmingFish> swimming = swimmingFish(*manager);
    const std::vector<FishTraceInfoEx> due = batchOf(10, 1000);
    for (auto _ : state) {
        state.PauseTiming();
        listener.kept.clear();
        submit(*manager, due);
        while (manager->WaitingCount() < kFish + due.size()) {
        }
        state.ResumeTiming();
        manager->OnFrame(1.0f / 60);
        benchmark::DoNotOptimize(walk(swimming));
    }
    manager->SetTraceListener(nullptr);
}
BENCHMARK(frame300Waiting10Due)->Unit(benchmark::kMicrosecond);

void memcpy300Requests(benchmark::State& state) {
    const std::vector<FishTraceInfoEx> from = batchOf(kFish, 1000);
    std::vector<FishTraceInfoEx> to(kFish);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFish * sizeof(FishTraceInfoEx));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpy300Requests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
