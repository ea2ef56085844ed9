#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "room/GameRecords.h"

// The cannon layer: what the room keeps per seat (taken or empty, cannon
// multiple and list entry, bullet kind, angle, displayed score and prize) and
// the room's cannon list. The seats' widgets, cannon skeletons, prompts, idle
// rules and the own firing loop are not built yet; the mounts sit where the
// room layout puts them. Main thread only.
class CCannonManager : public eng::Layer {
public:
    static constexpr float kFireInterval = 0.4f;

    static CCannonManager* cannonManager();

    void EnableChair(uint16_t seat);
    void DisableChair(uint16_t seat);
    bool IsChairEnabled(uint16_t seat) const { return game::isSeat(seat) && seats_[seat].enabled; }
    // The seat's name, head picture and table-locked mark (shown by the seat widgets).
    void SetUserName(uint16_t seat);
    void SetUserHead(uint16_t seat);
    void SetUserLockeDeskImage(uint16_t seat);

    // The displayed score; the own seat's is also the session's score.
    void SetFishScore(uint16_t seat, int64_t score);
    void AddFishScore(uint16_t seat, int64_t change);
    int64_t GetFishScore(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].score : 0; }
    void ResetFishScore(uint16_t seat);
    void SetPrize(uint16_t seat, int32_t prize);
    int32_t GetPrize(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].prize : 0; }

    // The room's cannon list: entry 0 the default cannon, the last the VIP cannon.
    void SetCannonCfg(int32_t count, const stCannonCfg* list);
    const std::vector<stCannonCfg>& GetCannonCfgs() const { return cannons_; }
    bool GetCannonCfgDefault(stCannonCfg& out) const;
    int32_t GetVipCannonIndex() const { return static_cast<int32_t>(cannons_.size()) - 1; }

    void SetCannonMultiple(uint16_t seat, int32_t multiple);
    int32_t GetCannonMultiple(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].multiple : 0; }
    int32_t GetCurrentBulletKind(uint16_t seat) const {
        return game::isSeat(seat) ? seats_[seat].bulletKind : 0;
    }
    int32_t GetCannonIndex(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].cannonIndex : -1; }
    void SetCurrentAngle(uint16_t seat, float angle);
    float GetCurrentAngle(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].angle : 0; }
    // Selects the list entry of the seat's multiple (none: nothing changes).
    void Switch(uint16_t seat, int fire);
    void SwitchToCannonCfg(uint16_t seat, int32_t index);
    // The seat fired.
    void Fire(uint16_t seat);
    int GetFireCount(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].fired : 0; }

    // In play-field coordinates.
    eng::Vec2 GetCannonPos(uint16_t seat) const;
    eng::Vec2 GetCannonRelPos(uint16_t seat) const;

    void SetMeFireInterval(float seconds) { fireInterval_ = seconds; }
    float GetMeFireInterval() const { return fireInterval_; }
    // Shown only when the room's multiples span a range.
    void setGunMutipleButtonVisible(uint16_t seat, bool visible);
    bool isGunMutipleButtonVisible(uint16_t seat) const {
        return game::isSeat(seat) && seats_[seat].multipleButtons;
    }
    void setMultipleRange(int32_t minimum, int32_t maximum);
    void FlipProperties(bool flip) { flipped_ = flip; }
    bool isFlipped() const { return flipped_; }
    void resetPlayerPosHintAnim() { ++positionHints_; }
    int getPositionHintCount() const { return positionHints_; }
    void HideKeepSilentWarning() { idleCounter_ = 0; }

    void setFireFlag(bool on) { fireFlag_ = on; }
    bool getFireFlag() const { return fireFlag_; }
    void setLockFireFlag(bool on) { lockFireFlag_ = on; }
    bool getLockFireFlag() const { return lockFireFlag_; }
    void setIdleCounting(bool on) { idleCounting_ = on; }

    // The blast machine went off.
    void blastMachine() { ++blasts_; }
    int getBlastCount() const { return blasts_; }

    // The own firing loop (not built yet).
    void onFrame(float dt, bool frozen);

protected:
    CCannonManager() = default;
    bool init() override;

private:
    struct Seat {
        bool enabled = false;
        bool multipleButtons = false;
        float angle = 0;
        int32_t bulletKind = 0;
        int32_t multiple = 1;
        int32_t cannonIndex = 0;
        int64_t score = 0;
        int32_t prize = 0;
        int fired = 0;
    };
    bool isOwnSeat(uint16_t seat) const;

    std::array<Seat, game::kSeatCount> seats_;
    std::vector<stCannonCfg> cannons_;
    float fireInterval_ = kFireInterval;
    int32_t minMultiple_ = 0;
    int32_t maxMultiple_ = 0;
    bool flipped_ = false;
    bool fireFlag_ = false;
    bool lockFireFlag_ = false;
    bool idleCounting_ = true;
    int idleCounter_ = 0;
    int positionHints_ = 0;
    int blasts_ = 0;
};
