#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "engine/scene/Layer.h"
#include "room/FPoint.h"
#include "room/GameRecords.h"

// One bullet in flight: it walks a straight track one point per room tick and
// bounces off the play field's edges. Nets and hit tests are not built yet.
class CBullet : public eng::Sprite {
public:
    enum State : int32_t { kDead = 0, kFlying = 1, kNet = 2 };
    static constexpr uint16_t kNoProxy = 0xFFFF;
    // A net asks for at most this many fish.
    static constexpr size_t kMaxNetFish = 5;

    static CBullet* bullet(int32_t kind, int32_t bulletId, int32_t multiple, uint16_t seat, float netSize);

    void set_angle(float angle);
    // One step along the track; at its end the next track starts.
    void onFrame(float dt);

    int32_t getKind() const { return kind_; }
    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    int32_t getMultiple() const { return multiple_; }
    int32_t getBulletId() const { return bulletId_; }
    void setBulletId(int32_t id) { bulletId_ = id; }
    int32_t getPendingFishId() const { return pendingFishId_; }
    void setPendingFishId(int32_t id) { pendingFishId_ = id; }
    // A fish the net touched before the bullet had its id: every one is kept (up
    // to kMaxNetFish) for the echo; the pending fish id is the last.
    void addPendingFishId(int32_t id) {
        if (pendingFishIds_.size() < kMaxNetFish) pendingFishIds_.push_back(id);
        pendingFishId_ = id;
    }
    const std::vector<int32_t>& getPendingFishIds() const { return pendingFishIds_; }
    uint16_t getSeat() const { return seat_; }
    uint16_t getProxySeat() const { return proxySeat_; }
    void setProxySeat(uint16_t seat) { proxySeat_ = seat; }
    int32_t getLockFishId() const { return lockFishId_; }
    void setLockFishId(int32_t id) { lockFishId_ = id; }
    float getNetSize() const { return netSize_; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getAngle() const { return angle_; }
    std::vector<FPoint>& track() { return track_; }
    size_t getNextPoint() const { return next_; }
    void setNextPoint(size_t next) { next_ = next; }

protected:
    CBullet() = default;

private:
    int32_t kind_ = 0;
    int32_t state_ = kFlying;
    int32_t multiple_ = 0;
    int32_t bulletId_ = -1;
    int32_t pendingFishId_ = -1;
    std::vector<int32_t> pendingFishIds_;
    uint16_t seat_ = 0;
    uint16_t proxySeat_ = kNoProxy;
    int32_t lockFishId_ = 0;
    float netSize_ = 0;
    float speed_ = 0;
    float angle_ = 0;
    std::vector<FPoint> track_;
    size_t next_ = 0;
};

// The bullet layer: every bullet of the four seats, the own bullets waiting for
// their id from the server's echo (oldest first) and the live count per seat.
class CBulletManager : public eng::Layer {
public:
    static CBulletManager* bulletManager();

    // A flying bullet from (x, y); null for a seat above 3.
    CBullet* Fire(float x, float y, float angle, int32_t kind, int32_t bulletId, int32_t multiple,
                  uint16_t seat, float speed, float netSize, uint16_t proxySeat, int32_t lockFishId);
    // Steps every bullet and takes out the dead ones (the freeze does not stop bullets).
    void onFrame(float dt, bool frozen);
    void InvalidateAllBullets();

    // Where the ray from (x, y) heading `angle` leaves the play field.
    static FPoint GetTargetPoint(float x, float y, float angle);
    // The next straight track after the end of the current one.
    static void ReboundBullet(CBullet* bullet);

    void addWaitingBullet(CBullet* bullet);
    // The oldest own bullet waiting for its id, taken out of the waiting list.
    eng::RefPtr<CBullet> TakeWaitingBullet();
    size_t getWaitingCount() const { return waiting_.size(); }
    const std::vector<eng::RefPtr<CBullet>>& getBullets() const { return bullets_; }
    uint32_t getLiveCount(uint16_t seat) const { return game::isSeat(seat) ? live_[seat] : 0; }

protected:
    CBulletManager() = default;

private:
    std::vector<eng::RefPtr<CBullet>> bullets_;
    std::vector<eng::RefPtr<CBullet>> waiting_;
    std::array<uint32_t, game::kSeatCount> live_{};
};
