/*
 * Checks how the trace manager turns fish requests into point paths on a builder thread and hands
 * them to a listener on the main thread. Tests queue requests through the lock object from
 * LockRequests, wait until WaitingCount shows them built, then call OnFrame, which counts the
 * delays down and fills the listener's ready and dropped lists. The builder already runs after the
 * fixture's set-up, so a test starts it only after stopping it, or to show that a second start is
 * harmless. Further tests cover clearing and stopping while a batch is in hand, reading path
 * files, and the wrap of the batch counter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "room/CTraceManager.h"
#include "room/TraceBytes.h"
#include "support/EngineTest.h"

namespace {

using roomtest::rampPath;
using roomtest::TraceBytes;

// Records what reaches it and on which thread.
class RecordingListener : public CTraceListener {
public:
    void OnFishTraceReady(CBuiltTrace& trace) override {
        if (std::this_thread::get_id() != mainThread_) ++offMainThread;
        // The trace is moved out of the manager's object, so tests and onReady read it from ready.
        ready.push_back(std::move(trace));
        // Runs after the push, so ready already counts this trace when the callback looks at it.
        if (onReady) onReady(ready.back());
    }
    void OnFishTraceDropped(const FishTraceInfoEx& request) override {
        if (std::this_thread::get_id() != mainThread_) ++offMainThread;
        dropped.push_back(request);
    }
    std::vector<int32_t> readyIds() const {
        std::vector<int32_t> ids;
        for (const CBuiltTrace& trace : ready) ids.push_back(trace.request.fishId);
        return ids;
    }

    std::vector<CBuiltTrace> ready;
    std::vector<FishTraceInfoEx> dropped;
    int offMainThread = 0;
    std::function<void(CBuiltTrace&)> onReady;

private:
    // Taken at construction. The listener is a member of the fixture, so this is the thread that
    // runs the test and calls OnFrame.
    std::thread::id mainThread_ = std::this_thread::get_id();
};

// A liveness bound for the builder thread, not a timing claim.
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tried before any sleep, so one that already holds returns at once. On a
    // time-out the false goes to the caller's ASSERT.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

FishTraceInfoEx request(int32_t fishId, float delay, int32_t firstPath = 1, float offsetX = 0) {
    // The fields are filled by position, so a change of their order in FishTraceInfoEx has to be
    // followed here.
    return {delay, firstPath, {offsetX, 0}, -1, 0, fishId};
}

class TraceManagerTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = CTraceManager::create();
        manager->SetTraceListener(&listener);
        // Path 1: 600 points; path 2: 4 points.
        TraceBytes file;
        // The lengths differ on purpose: 600 or 4 points in a built trace tell which path it came
        // from.
        file.record(1, rampPath(600, 0, 1, 300, 0, 0, 0.01f)).record(2, rampPath(4, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(manager->LoadTraces(writeFile("paths.dat", file.bytes)));
    }

    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = scratchDir() + name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anyone reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    void add(const std::vector<FishTraceInfoEx>& requests) {
        // One lock for the whole list makes it one message: the builder gets at the requests only
        // when the lock goes at the end of add().
        CTraceRequests lock = manager->LockRequests();
        for (const FishTraceInfoEx& r : requests) ASSERT_TRUE(lock.AddFishTrace(r));
    }

    void waitBuilt(size_t count) {
        // Requests whose path is unknown count as waiting too until OnFrame reports them, so count
        // must include fish that will be dropped.
        ASSERT_TRUE(waitUntil([&] { return manager->WaitingCount() >= count; })) << manager->WaitingCount();
    }

    // The frame (counted from 1) at which each fish id entered, over `frames` frames.
    std::map<int32_t, int> framesOfEntry(int frames) {
        std::map<int32_t, int> entered;
        for (int frame = 1; frame <= frames; ++frame) {
            const size_t before = listener.ready.size();
            manager->OnFrame(1.0f / 60);
            for (size_t i = before; i < listener.ready.size(); ++i)
                entered[listener.ready[i].request.fishId] = frame;
        }
        return entered;
    }

    // Declared before manager, so the fixture lets go of the manager, which has a pointer to the
    // listener, before the listener is destroyed.
    RecordingListener listener;
    eng::RefPtr<CTraceManager> manager;
};

TEST_F(TraceManagerTest, DelaysCountDownOneSixtiethPerFrame) {
    // One message: 0.5 s and 0.02 s.
    add({request(1, 0.5f), request(2, 0.02f)});
    waitBuilt(2);
    const std::map<int32_t, int> entered = framesOfEntry(40);
    // A fish enters at the frame that leaves it less than one more frame to wait: 0.02 - 0.0167
    // leaves 0.0033, so it enters at frame 1 and not at frame 2.
    EXPECT_EQ(entered.at(2), 1);
    // 0.5 - 29 x (1/60) in single precision falls just below 1/60.
    EXPECT_EQ(entered.at(1), 29);
}

TEST_F(TraceManagerTest, EveryWaitingFishCountsDownOncePerFrameAndThoseDueTogetherEnterTogether) {
    // 1 and 3 leave at frame 1, so 2, 4 and 5 move up in the list; counted once
    // per frame all the same, the three (0.1 s each) enter together at frame 6.
    add({request(1, 0.02f), request(2, 0.1f), request(3, 0.02f), request(4, 0.1f), request(5, 0.1f)});
    waitBuilt(5);
    const std::map<int32_t, int> entered = framesOfEntry(10);
    // A fish passed over at frame 1 because the list closed up would enter one frame late, at 7.
    EXPECT_EQ(entered, (std::map<int32_t, int>{{1, 1}, {2, 6}, {3, 1}, {4, 6}, {5, 6}}));
    // Within one frame the order is that of the requests: 1 and 3 first, then 2, 4 and 5.
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{1, 3, 2, 4, 5}));
}

TEST_F(TraceManagerTest, AFishWithoutAPositiveDelayEntersAtTheFirstFrameAfterItsBuild) {
    // Comparisons such as < and > with NaN are false, so a NaN delay would never count down to its
    // end; it has to be taken as no delay.
    add({request(1, 0), request(2, -5), request(3, std::nanf(""))});
    waitBuilt(3);
    EXPECT_TRUE(listener.ready.empty());
    // A frame of zero length takes nothing off a delay, so it delivers just the fish that have
    // none left.
    manager->OnFrame(0);
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TraceManagerTest, FinishedAndDroppedPathsReachTheListenerOnlyOnTheMainThread) {
    // Path 9 is not in the library: that fish is dropped, on the main thread too.
    add({request(1, 0), request(2, 0, 9), request(3, 0, 2, 50)});
    waitBuilt(3);
    EXPECT_TRUE(listener.ready.empty());
    EXPECT_TRUE(listener.dropped.empty());
    manager->OnFrame(0);
    EXPECT_EQ(listener.offMainThread, 0);
    ASSERT_EQ(listener.dropped.size(), 1u);
    EXPECT_EQ(listener.dropped[0].fishId, 2);
    ASSERT_EQ(listener.readyIds(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(listener.ready[0].points.size(), 600u);
    EXPECT_EQ(listener.ready[1].points.size(), 4u);
    // The offset of 50 in the request moves the start of path 2.
    EXPECT_EQ(listener.ready[1].start, (FPoint{50, 0}));
    EXPECT_EQ(manager->WaitingCount(), 0u);
}

TEST_F(TraceManagerTest, ManyRequestsFromTheMainThreadArriveInOrderPerFish) {
    // 60 messages of 20 fish; fish id = sequence % 7, the sequence in offset.x.
    constexpr int kMessages = 60, kPerMessage = 20, kTotal = kMessages * kPerMessage;
    std::vector<int32_t> stamps;
    listener.onReady = [&](CBuiltTrace& trace) {
        // The batch that built it is finished: the fish may walk at once.
        EXPECT_GT(manager->GetBatchCounter(), stamps.at(static_cast<size_t>(trace.request.offset.x)));
    };
    int sequence = 0;
    for (int message = 0; message < kMessages; ++message) {
        CTraceRequests lock = manager->LockRequests();
        // Read under the lock, before the builder can take this message. Each request gets its own
        // entry, so the sequence number in offset.x finds the counter value at which it was
        // queued.
        stamps.resize(stamps.size() + kPerMessage, lock.GetBatchCounter());
        for (int i = 0; i < kPerMessage; ++i, ++sequence)
            ASSERT_TRUE(
                lock.AddFishTrace(request(sequence % 7, 0, 1 + sequence % 2, static_cast<float>(sequence))));
        // The lock of this message is still open here, so OnFrame and the listener's
        // GetBatchCounter must not wait for the request lock that this thread holds.
        if (message % 3 == 0) manager->OnFrame(0);  // deliveries interleave with requests
    }
    // The condition calls OnFrame itself, since without it built paths would pile up and ready
    // would never grow.
    ASSERT_TRUE(waitUntil([&] {
        manager->OnFrame(0);
        return listener.ready.size() >= kTotal;
    }));
    EXPECT_EQ(listener.ready.size(), static_cast<size_t>(kTotal));
    EXPECT_EQ(listener.offMainThread, 0);
    std::map<int32_t, float> lastOfFish;
    for (size_t i = 0; i < listener.ready.size(); ++i) {
        const CBuiltTrace& trace = listener.ready[i];
        // One builder works through the messages in turn, so arrival i carries sequence i.
        // Sequences end at 1199, which a float holds exactly.
        EXPECT_EQ(trace.request.offset.x, static_cast<float>(i)) << "arrival " << i;
        // emplace leaves an existing entry alone and returns it, so it->second is still the
        // previous arrival of this fish when the two are compared.
        auto [it, first] = lastOfFish.emplace(trace.request.fishId, trace.request.offset.x);
        if (!first) {
            EXPECT_LT(it->second, trace.request.offset.x) << "fish " << trace.request.fishId;
        }
        it->second = trace.request.offset.x;
        EXPECT_EQ(trace.points.size(), trace.request.firstPath == 1 ? 600u : 4u);
    }
    EXPECT_GT(manager->GetBatchCounter(), 0);
}

TEST_F(TraceManagerTest, ClearForgetsWaitingPathsAndQueuedRequestsAndCountsBatchesAgain) {
    add({request(1, 1.0f)});
    waitBuilt(1);
    // With the builder stopped request 2 stays in the queue, so Clear meets one built path and one
    // unbuilt request.
    manager->StopBuilder();
    add({request(2, 0)});
    ASSERT_EQ(manager->PendingRequests(), 1u);
    manager->Clear();
    EXPECT_EQ(manager->WaitingCount(), 0u);
    EXPECT_EQ(manager->PendingRequests(), 0u);
    EXPECT_EQ(manager->GetBatchCounter(), 0);
    // Clear does not start a stopped builder; that remains the caller's step.
    ASSERT_TRUE(manager->StartBuilder());
    add({request(3, 0)});
    waitBuilt(1);
    manager->OnFrame(0);
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{3}));
    EXPECT_TRUE(listener.dropped.empty());
}

TEST_F(TraceManagerTest, ClearWaitsForTheBatchInHandSoNoneOfItComesBack) {
    constexpr size_t kBig = 3000;
    std::vector<FishTraceInfoEx> big;
    for (size_t i = 0; i < kBig; ++i) big.push_back(request(static_cast<int32_t>(i), 0));
    add(big);
    // An empty request list means the builder took all 3000 at once; so many are meant to keep it
    // busy while Clear is called.
    ASSERT_TRUE(waitUntil([&] { return manager->PendingRequests() == 0; }));  // the builder has it
    manager->Clear();
    EXPECT_EQ(manager->WaitingCount(), 0u);
    // The builder waits for new requests: what it built before never arrives.
    add({request(-1, 0)});
    waitBuilt(1);
    manager->OnFrame(0);
    // The big batch has ids 0 to 2999, so -1 cannot be mistaken for a leftover.
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{-1}));
}

TEST_F(TraceManagerTest, StopWhileBusyFinishesTheBatchInHandJoinsAndRestarts) {
    constexpr size_t kBig = 3000;
    std::vector<FishTraceInfoEx> big;
    for (size_t i = 0; i < kBig; ++i) big.push_back(request(static_cast<int32_t>(i), 0));
    add(big);
    ASSERT_TRUE(waitUntil([&] { return manager->PendingRequests() == 0; }));  // the builder has it
    manager->StopBuilder();
    EXPECT_FALSE(manager->IsRunning());
    // No waiting is needed here: StopBuilder returns after the join, with the whole batch built.
    EXPECT_EQ(manager->WaitingCount(), kBig);
    const int32_t batches = manager->GetBatchCounter();

    add({request(90001, 0), request(90002, 0)});
    // Requests are accepted while no builder runs and stay queued until the next start.
    EXPECT_EQ(manager->PendingRequests(), 2u);
    ASSERT_TRUE(manager->StartBuilder());
    EXPECT_TRUE(manager->IsRunning());
    waitBuilt(kBig + 2);
    manager->OnFrame(0);
    ASSERT_EQ(listener.ready.size(), kBig + 2);
    // 3000 old paths and two new ones end at index 3001, so the restart kept the order.
    EXPECT_EQ(listener.ready[kBig + 1].request.fishId, 90002);
    EXPECT_GT(manager->GetBatchCounter(), batches);
}

TEST_F(TraceManagerTest, ClearingTheRunFlagIsSafeInsideAnOpenRequestBatch) {
    {
        CTraceRequests lock = manager->LockRequests();
        ASSERT_TRUE(lock.AddFishTrace(request(1, 0)));
        manager->ClearRunFlag();
        EXPECT_FALSE(manager->IsRunning());
        EXPECT_FALSE(manager->StartBuilder());  // no join while the lock is held here
        manager->StopBuilder();                 // clears only; joins later
    }
    // The lock is gone with its scope, so this stop can join the thread, and StartBuilder succeeds
    // again below.
    manager->StopBuilder();
    // The flag was clear before the builder could see the request.
    EXPECT_EQ(manager->PendingRequests(), 1u);
    ASSERT_TRUE(manager->StartBuilder());
    waitBuilt(1);
    manager->OnFrame(0);
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{1}));
}

TEST_F(TraceManagerTest, ClearingTheRunFlagTwiceAndStoppingTwiceIsHarmless) {
    manager->ClearRunFlag();
    manager->ClearRunFlag();
    manager->StopBuilder();
    manager->StopBuilder();
    EXPECT_FALSE(manager->IsRunning());
    ASSERT_TRUE(manager->StartBuilder());
    // Starting a running builder reports success, so callers need not ask IsRunning first.
    ASSERT_TRUE(manager->StartBuilder());
    add({request(4, 0)});
    waitBuilt(1);
}

TEST_F(TraceManagerTest, AListenerMayQueueRequestsAndLeaveWhileItIsTold) {
    listener.onReady = [&](CBuiltTrace& trace) {
        if (trace.request.fishId == 1) {
            CTraceRequests lock = manager->LockRequests();
            // Queueing from inside the callback must work: OnFrame may not hold the request lock
            // while it tells the listener.
            EXPECT_TRUE(lock.AddFishTrace(request(10, 0)));
        }
        if (trace.request.fishId == 2) manager->SetTraceListener(nullptr);
    };
    add({request(1, 0), request(2, 0), request(3, 0)});
    waitBuilt(3);
    manager->OnFrame(0);
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{1, 2}));  // 3 came after the listener left
    manager->SetTraceListener(&listener);
    waitBuilt(1);
    manager->OnFrame(0);
    // Fish 3 does not turn up for the listener set again: a path that comes due with no listener
    // is gone for good.
    EXPECT_EQ(listener.readyIds(), (std::vector<int32_t>{1, 2, 10}));
}

TEST_F(TraceManagerTest, TheRequestListIsBounded) {
    // A running builder would empty the list during the loop, and the limit might never be
    // reached.
    manager->StopBuilder();
    CTraceRequests lock = manager->LockRequests();
    for (size_t i = 0; i < CTraceBuilder::kMaxRequests; ++i) ASSERT_TRUE(lock.AddFishTrace(request(1, 0)));
    EXPECT_FALSE(lock.AddFishTrace(request(2, 0)));
}

TEST_F(TraceManagerTest, DestroyingTheRoomWhileTheBuilderIsBusyJoinsIt) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    // The scene takes its own reference, so manager.reset() below does not destroy the manager;
    // the process reset does.
    scene->addChild(manager.get(), 0, 0);
    std::vector<FishTraceInfoEx> big(2000, request(1, 0));
    add(big);
    manager->SetTraceListener(nullptr);
    manager.reset();
    // The process reset between tests takes the scene and the manager with it;
    // a thread left running would end the program or be reported here.
    fishtest::resetProcess();
}

TEST_F(TraceManagerTest, LoadTracesReadsThePathFileThroughTheResolver) {
    eng::FileUtils::getInstance().setResourceRoot(
        std::filesystem::path(FISH_TRACE_DATA).parent_path().string() + "/");
    ASSERT_TRUE(manager->LoadTraces(CTraceManager::kTraceFile));
    EXPECT_EQ(manager->GetLibrary().size(), 196u);
    FPointAngle point;
    EXPECT_TRUE(manager->GetTracePos(1000, 120, point));  // wraps to point 0 of the circle
    EXPECT_NEAR(point.x, 40, 1e-4);
    EXPECT_NEAR(point.y, 0, 1e-4);
}

TEST_F(TraceManagerTest, AMissingOrEmptyPathFileLeavesAnEmptyLibraryAndEveryFishIsDropped) {
    for (const std::string& name : {std::string("no-such-file.dat"), writeFile("empty.dat", {})}) {
        // A failed load also empties the library, so the fixture's two paths are gone after the
        // first round and even path 1 is unknown below.
        EXPECT_FALSE(manager->LoadTraces(name)) << name;
        EXPECT_TRUE(manager->GetLibrary().empty()) << name;
    }
    add({request(1, 0)});
    waitBuilt(1);
    manager->OnFrame(0);
    EXPECT_TRUE(listener.ready.empty());
    ASSERT_EQ(listener.dropped.size(), 1u);
}

TEST_F(TraceManagerTest, AFileEndingInsideARecordIsStillRead) {
    TraceBytes file;
    // Record 5 is whole; record 6 has its header and nothing behind it, so just the first is kept.
    file.record(5, rampPath(2, 0, 0, 0, 0, 0, 0)).header(6, 9);
    EXPECT_TRUE(manager->LoadTraces(writeFile("cut.dat", file.bytes)));
    EXPECT_EQ(manager->GetLibrary().size(), 1u);
}

struct BatchCase {
    int32_t counter, next;
};

TEST(TraceBatchTest, TheBatchCounterWrapsAfter2147483646) {
    // 2147483646 is one below the largest int32_t. Going back to 0 from there means that adding
    // one can never overflow.
    const BatchCase cases[] = {{0, 1}, {41, 42}, {2147483645, 2147483646}, {2147483646, 0}};
    for (const BatchCase& c : cases) EXPECT_EQ(NextBatch(c.counter), c.next) << c.counter;
}

}  // namespace
