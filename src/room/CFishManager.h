#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "room/CFish.h"
#include "room/CTraceListener.h"
#include "room/CTraceManager.h"
#include "room/FishTraceInfoEx.h"
#include "room/GameRecords.h"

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
    // Fish announced and not yet in the play field; a server that announces more
    // (endless delays, say) has the newest dropped.
    static constexpr size_t kMaxWaitingFish = 1000;
    static constexpr const char* kRoomNamesFile = "Lobby/strings.xml";
    // The sweep fish whose last hits are remembered, for results that come after they left.
    static constexpr size_t kSweepHitMemory = 16;

    // loadCfg, then a new autoreleased manager in the current room's style.
    static CFishManager* fishManager();
    ~CFishManager() override;

    // The scales by kind, taken from the kinds' table.
    void loadCfg();
    float getFishScale(int32_t kind) const;
    // The look of the fish: 0, 1 or 2 by the room's name (the texts of
    // kRoomNamesFile), 0 for a name none of them has.
    int32_t getRoomStyle() const { return style_; }
    void setRoomStyle(int32_t style) { style_ = style; }
    static int32_t roomStyleOf(const std::string& roomName);

    // The trace manager whose paths come back here (borrowed; null to let go).
    void setTraceManager(CTraceManager* traces);

    // A new fish of the kind's class in the room's style, not yet in the play
    // field; null for a kind outside 0 .. 40.
    CFish* activeFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                      float fifth, uint16_t zOrder);
    // Keeps the fish (retained) until the path of `request` comes back; false
    // (the fish is not kept) once kMaxWaitingFish wait.
    bool addPending(CFish* fish, const FishTraceInfoEx& request);
    // Drops the fish of a request that could not be queued.
    void dropPending(const FishTraceInfoEx& request);
    size_t pendingCount() const { return pendingCount_; }

    // Scaled by its kind, listed, turned to face its way and shown at its drawing order.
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

    // The server's results. A catch of a fish that is not swimming does nothing;
    // a catch of the freezing fish freezes the room.
    void CatchFish(uint16_t seat, int32_t fishId, int64_t score, uint8_t catchByte, uint32_t prize);
    void HitFishBdn(uint16_t seat, int32_t fishId, int32_t multiple);
    // The sweep fish and every listed fish die (also when the sweep fish has
    // already left); a listed fish's score is its multiple times the multiple of
    // the seat's bullet that last hit the sweep fish (the seat's cannon when no
    // such hit was seen). Beams or a missile run from the sweep fish to them.
    void CatchSweepFishResult(uint16_t seat, int32_t sweepId, int64_t score, const int32_t* ids,
                              int32_t count);
    // The listed fish die quietly, each worth its multiple times the bomb's, in 64 bits.
    void LocalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count);
    void GlobalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count);
    // The multiple of the seat's bullet that last hit the sweep fish; 0 when none was seen.
    int32_t GetSweepHitMultiple(int32_t sweepId, uint16_t seat) const;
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
    // What a result needs of a sweep fish that may have left by then.
    struct SweepHit {
        int32_t fishId = 0;
        int32_t kind = 0;
        eng::Vec2 position;
        std::array<int32_t, game::kSeatCount> multiple{};
    };

    eng::RefPtr<CFish> takePending(const FishTraceInfoEx& request);
    // Catches the listed swimming fish at `multiple` each; their positions go to `points`.
    void catchListed(uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count, bool clearSound,
                     bool clearBoom, std::vector<eng::Vec2>& points);
    void noteSweepHit(const CFish& fish, const CBullet& bullet);
    const SweepHit* findSweepHit(int32_t fishId) const;
    SweepHit* findSweepHit(int32_t fishId) {
        return const_cast<SweepHit*>(static_cast<const CFishManager*>(this)->findSweepHit(fishId));
    }
    void removeAt(size_t index);
    // Takes out a gone fish and the lock-on marks that followed it.
    void removeGoneAt(size_t index);
    // Moves the lock-on marks that follow this fish, or clears them once it is gone from view.
    void followLocks(CFish* fish, CLockFishManager& locks);
    bool sweepTakes(const CFish& sweep, const FPointAngle& at, const CFish& candidate) const;

    std::vector<eng::RefPtr<CFish>> fishes_;
    std::vector<float> scales_;
    std::vector<eng::Vec2> points_;  // a sweep's targets, reused
    int32_t style_ = 0;
    std::array<SweepHit, kSweepHitMemory> sweepHits_{};
    size_t nextSweepHit_ = 0;
    std::unordered_map<int32_t, std::deque<Pending>> pending_;
    size_t pendingCount_ = 0;
    uint64_t additions_ = 0;
    eng::RefPtr<CTraceManager> traces_;  // kept while its paths may come here
};
