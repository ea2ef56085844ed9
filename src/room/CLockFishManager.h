#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "room/FPoint.h"
#include "room/GameRecords.h"

// The lock-on layer: per seat the locked fish (id 0: none), its kind (41: none)
// and the line of points from the seat's cannon to the fish, in play-field
// coordinates. Its frame turns each locking seat's cannon towards its fish; the
// flags and dotted lines are not drawn yet. Main thread only.
class CLockFishManager : public eng::Layer {
public:
    static constexpr float kTraceStep = 64;

    static CLockFishManager* create();

    // The line from the seat's cannon to (x, y).
    void UpdateLockTrace(uint16_t seat, float x, float y);
    // No lock: id 0, kind 41, no line.
    void ClearLockTrace(uint16_t seat);
    // The last point of the line, or (0, 0).
    FPoint LockPos(uint16_t seat) const;
    static bool CanBeLocked(int32_t kind) { return game::isFishKind(kind); }

    void SetLockFishId(uint16_t seat, int32_t fishId);
    int32_t GetLockFishId(uint16_t seat) const { return game::isSeat(seat) ? ids_[seat] : 0; }
    void SetLockFishKind(uint16_t seat, int32_t kind);
    int32_t GetLockFishKind(uint16_t seat) const {
        return game::isSeat(seat) ? kinds_[seat] : game::kFishKindNone;
    }
    const std::vector<FPoint>& GetLockTrace(uint16_t seat) const;

    void OnFrame(float dt);

protected:
    CLockFishManager() = default;
    bool init() override;

private:
    std::array<int32_t, game::kSeatCount> ids_{};
    std::array<int32_t, game::kSeatCount> kinds_{};
    std::array<std::vector<FPoint>, game::kSeatCount> traces_;
};
