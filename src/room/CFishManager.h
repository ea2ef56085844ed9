#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "room/CFish.h"
#include "room/CTraceListener.h"
#include "room/CTraceManager.h"
#include "room/FishTraceInfoEx.h"

class CBullet;
class CLockFishManager;

// The fish layer of the play field and the registry of the fish: those the
// server announced and whose paths are being built (pending, by id), and those
// in the play field (the fish list, in the order they were added). Built paths
// come back from the trace manager through CTraceListener on the main thread;
// the fish enters then. Main thread only.
class CFishManager : public eng::Layer, public CTraceListener {
public:
    static constexpr int kMaxNetFish = 5;
    static constexpr float kCoveredWidth = 800;
    static constexpr float kCoveredHeight = 600;

    static CFishManager* fishManager();
    ~CFishManager() override;

    // The trace manager whose paths come back here (borrowed; null to let go).
    void setTraceManager(CTraceManager* traces);

    // A new fish of the kind, not yet in the play field.
    CFish* activeFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                      float fifth, uint16_t zOrder);
    // Keeps the fish (retained) until the path of `request` comes back.
    void addPending(CFish* fish, const FishTraceInfoEx& request);
    // Drops the fish of a request that could not be queued.
    void dropPending(const FishTraceInfoEx& request);
    size_t pendingCount() const { return pendingCount_; }

    void addFish(CFish* fish);
    void removeFish(CFish* fish);
    CFish* GetFish(int32_t fishId) const;
    CFish* GetAliveFish(int32_t fishId) const;
    const std::vector<eng::RefPtr<CFish>>& getFishList() const { return fishes_; }

    // Moves every fish, removes the gone ones and keeps the seats' lock lines on
    // their fish.
    void OnFrame(float dt, bool frozen);

    // A swimming fish's box holds the flying bullet; gone fish met on the way
    // are taken out.
    bool BulletHitTest(CBullet* bullet);
    // For a bullet of the own seat or one it stands proxy for: asks the server
    // for each fish under the net, in list order, at most kMaxNetFish; a bullet
    // still without its id keeps them for its echo. True when the limit was reached.
    bool NetHitTest(CBullet* bullet);

    // The lock-on target under a touch (kinds 9 and above, on screen): its id and
    // kind, or -1.
    int32_t SelectFish(const eng::Vec2& point, int32_t& kind) const;

    // The server's results.
    void CatchFish(uint16_t seat, int32_t fishId, int64_t score, uint8_t catchByte, uint32_t prize);
    void HitFishBdn(uint16_t seat, int32_t fishId, int32_t multiple);
    void CatchSweepFishResult(uint16_t seat, int32_t sweepId, int64_t score, const int32_t* ids,
                              int32_t count);
    void LocalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count);
    void GlobalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count);
    // The own seat hit a sweep fish: gathers what it takes and sends the request.
    void CatchSweepFish(uint16_t seat, int32_t sweepId);
    // Ids of at most `max` fish in a box centred on `centre` (path coordinates)
    // and turned by its angle; written to `out`, their number returned.
    int GetCoveredFishes(FPointAngle centre, int max, int32_t* out, float width = kCoveredWidth,
                         float height = kCoveredHeight) const;

    // Inside the view's design area (path coordinates).
    static bool InsideScreen(const FPointAngle& point);
    static bool InsideScreen(const CFish* fish);
    static bool InsideScreen(const CFish* fish, float margin);

    // Every listed fish is gone and leaves the play field.
    void removeAllFish();
    // The same for the fish added before `mark` (an additionMark taken earlier).
    void removeFishAddedBefore(uint64_t mark);
    uint64_t additionMark() const { return additions_; }

    // CTraceListener
    void OnFishTraceReady(CBuiltTrace& trace) override;
    void OnFishTraceDropped(const FishTraceInfoEx& request) override;

protected:
    CFishManager() = default;

private:
    struct Pending {
        eng::RefPtr<CFish> fish;
        FishTraceInfoEx request;
    };

    eng::RefPtr<CFish> takePending(const FishTraceInfoEx& request);
    void catchListed(uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count, bool clearBoom);
    void removeAt(size_t index);
    // Takes out a gone fish and the lock-on marks that followed it.
    void removeGoneAt(size_t index);
    // Moves the lock-on marks that follow this fish, or clears them once it is gone from view.
    void followLocks(CFish* fish, CLockFishManager& locks);
    bool sweepTakes(const CFish& sweep, const FPointAngle& at, const CFish& candidate) const;

    std::vector<eng::RefPtr<CFish>> fishes_;
    std::unordered_map<int32_t, std::deque<Pending>> pending_;
    size_t pendingCount_ = 0;
    uint64_t additions_ = 0;
    eng::RefPtr<CTraceManager> traces_;  // kept while its paths may come here
};
