#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "room/CTraceBuilder.h"
#include "room/CTraceLibrary.h"
#include "room/CTraceListener.h"

// The room's path store: the path library read from "TraceData.dat", and the
// builder thread that composes each new fish's points from it. Built paths come
// back to the main thread, which hands each fish to the listener when its
// delay has run out. A node of the scene graph, so it lives as long as the
// room; destroying it stops and joins the thread. Main thread only; the builder
// thread never touches this node.
class CTraceManager : public eng::Node {
public:
    static constexpr const char* kTraceFile = "TraceData.dat";

    // A new manager with its builder thread started.
    static CTraceManager* create();
    ~CTraceManager() override;

    // Reads the library through the file resolver before the first request; true
    // when the file was read, false (empty library) when it is missing or empty.
    bool LoadTraces(const std::string& fileName);
    const CTraceLibrary& GetLibrary() const { return builder_.GetLibrary(); }

    // The request lock for one server message; see CTraceRequests.
    CTraceRequests LockRequests() { return builder_.LockRequests(); }
    int32_t GetBatchCounter() const { return builder_.GetBatchCounter(); }

    // Once per room frame (the frame time is not used: each frame counts 1/60 s):
    // fish whose delay has run out and dropped requests go to the listener.
    void OnFrame(float dt);
    // Borrowed: the listener clears it before it goes.
    void SetTraceListener(CTraceListener* listener) { listener_ = listener; }
    CTraceListener* GetTraceListener() const { return listener_; }

    // The run flag: the room clears it when its link closes or the player leaves;
    // the thread then ends after the batch in hand. Safe at any point on the main
    // thread, returns at once.
    void ClearRunFlag() { builder_.ClearRunFlag(); }
    bool IsRunning() const { return builder_.IsRunning(); }
    // Starts the thread again after a clear (false inside an open request batch).
    bool StartBuilder() { return builder_.Start(); }
    // Clears the flag and waits for the thread to end.
    void StopBuilder() { builder_.Stop(); }
    size_t PendingRequests() { return builder_.PendingRequests(); }
    size_t WaitingCount() { return builder_.WaitingCount(); }
    // Forgets every request and every path not yet handed over, as a new store
    // would have none (see CTraceBuilder::Clear); the library stays.
    void Clear();

    // The library's operations, for the main thread's own reads.
    bool GetTracePos(int32_t path, int32_t index, FPointAngle& out) const;
    void MergeTraces(int32_t first, int32_t second, bool useFirstAngles, FPoint offset, int32_t secondStart,
                     CTraceLibrary::Points& out) const;
    bool BuildFishTrace(const FishTraceInfoEx& request, CBuiltTrace& out) const;

protected:
    CTraceManager() = default;
    bool init() override;

private:
    void Deliver(CWaitingTrace& entry);

    CTraceBuilder builder_;
    CTraceListener* listener_ = nullptr;
    std::vector<CWaitingTrace> due_;
};
