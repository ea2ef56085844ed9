#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "room/CTraceLibrary.h"
#include "room/FishTraceInfoEx.h"

// A request's outcome waiting for the main thread: a built path counting down
// its delay, or a request whose first path the library lacks (only the request
// is filled), which is handed back at the next frame.
struct CWaitingTrace {
    bool built = false;
    float delay = 0;  // seconds still to wait
    CBuiltTrace trace;
};

class CTraceBuilder;

// Holds the request lock while it lives (main thread, one at a time), so the
// requests of one server message form one batch. Unlocking wakes the builder.
class CTraceRequests {
public:
    CTraceRequests(const CTraceRequests&) = delete;
    CTraceRequests& operator=(const CTraceRequests&) = delete;
    ~CTraceRequests();

    // Queues a copy; false when kMaxRequests are already queued (the caller
    // drops the fish).
    bool AddFishTrace(const FishTraceInfoEx& request);
    // The stamp for a fish requested now: it may walk once the counter is above it.
    int32_t GetBatchCounter() const;

private:
    friend class CTraceBuilder;
    explicit CTraceRequests(CTraceBuilder& builder);

    CTraceBuilder& builder_;
    std::unique_lock<std::mutex> lock_;
};

// The path-builder thread and what it shares with the main thread: the request
// list under the request lock, the waiting list under the waiting lock (never
// both at once), the running flag and the batch counter as atomics. It knows no
// engine object: a request names its fish by id, results go back as data.
// Everything but the thread itself is called from the main thread.
class CTraceBuilder {
public:
    static constexpr size_t kMaxRequests = 8192;
    static constexpr int32_t kBatchModulus = 2147483647;
    static constexpr float kFrameTime = 1.0f / 60;

    CTraceBuilder();
    ~CTraceBuilder();  // stops and joins the thread
    CTraceBuilder(const CTraceBuilder&) = delete;
    CTraceBuilder& operator=(const CTraceBuilder&) = delete;

    // Starts the thread unless it runs; a thread that has ended is joined first.
    // False, doing nothing, inside an open request batch.
    bool Start();
    // The thread ends after the batch in hand; returns at once. Requests queued
    // meanwhile stay queued for a later Start.
    void ClearRunFlag();
    // ClearRunFlag, then waits for the thread to end; inside an open request
    // batch only the flag is cleared (the join waits for the next Start, Stop or
    // the destructor).
    void Stop();
    bool IsRunning() const { return running_.load(); }
    // Raised by one after every finished batch, modulo kBatchModulus, before the
    // batch's paths are handed back: a delivered fish's stamp is always below it.
    int32_t GetBatchCounter() const { return batchCounter_.load(); }

    // The library of the batches taken from now on.
    void SetLibrary(std::shared_ptr<const CTraceLibrary> library);
    const CTraceLibrary& GetLibrary() const { return *library_; }

    CTraceRequests LockRequests();
    size_t PendingRequests();
    size_t WaitingCount();
    // Drops the queued requests and the paths waiting for the main thread, once
    // the batch in hand (if any) has come back, and counts batches from 0
    // again: nothing asked before reaches the main thread. The thread stays as
    // it is (running or not); inside a request batch nothing is done.
    void Clear();

    // Once per frame: counts every waiting path down by kFrameTime and appends,
    // in list order, those whose remaining delay is below kFrameTime (and every
    // failed request) to `due`.
    void TakeDue(std::vector<CWaitingTrace>& due);

private:
    friend class CTraceRequests;

    void Run();
    bool TakeBatch(std::vector<FishTraceInfoEx>& batch, std::shared_ptr<const CTraceLibrary>& library);
    void HandBack(std::vector<CWaitingTrace>& done);
    void WakeBuilder();

    std::mutex requestMutex_;
    std::condition_variable requestsAdded_;
    std::vector<FishTraceInfoEx> requests_;
    std::shared_ptr<const CTraceLibrary> library_;
    bool requestsOpen_ = false;  // main thread only: a CTraceRequests holds the lock
    bool building_ = false;      // under the request lock: a batch is taken and not yet handed back
    std::condition_variable batchDone_;

    std::mutex waitingMutex_;
    std::vector<CWaitingTrace> waiting_;

    std::atomic<bool> running_{false};
    std::atomic<int32_t> batchCounter_{0};
    std::thread thread_;
};

// The batch counter after `counter`: 0 follows kBatchModulus - 1.
int32_t NextBatch(int32_t counter);
// One request's outcome.
CWaitingTrace BuildWaitingTrace(const FishTraceInfoEx& request, const CTraceLibrary& library);
