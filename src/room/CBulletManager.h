#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Sprite.h"
#include "engine/scene/Layer.h"
#include "room/FPoint.h"
#include "room/GameRecords.h"

namespace eng {
class Animate;
}

// One bullet in flight: it walks a straight track one point per room tick,
// bounces off the play field's edges and, once it touches a fish, casts its
// net there and ends when the net has played.
class CBullet : public eng::Sprite {
public:
    enum State : int32_t { kDead = 0, kFlying = 1, kNet = 2 };
    static constexpr uint16_t kNoProxy = 0xFFFF;
    // Fish a net reports at most.
    static constexpr size_t kMaxNetFish = 5;
    static constexpr float kSpinTurnsPerSecond = 5;
    static constexpr int32_t kSpinningKind = 3;
    static constexpr float kNetStartScale = 0.1f;
    static constexpr float kNetStartSeconds = 0.01f;
    static constexpr float kNetOpenSeconds = 0.1f;

    static CBullet* bullet(int32_t kind, int32_t bulletId, int32_t multiple, uint16_t seat, float netSize);
    // The net's scale of a bullet kind (0 .. 6; any other kind takes kind 0's).
    static float netScale(int32_t kind);
    // The multiple as the cannons' digit atlas shows it.
    static void bulletMultipleToString(int32_t multiple, std::string& text);

    void set_angle(float angle);
    // One step along the track; at its end the next track starts.
    void onFrame(float dt);
    // The bullet touched a fish: the net opens where it is, plays, and ends it.
    void CastingNet();
    void CastingNetOver(eng::Node* node);

    int32_t getKind() const { return kind_; }
    int32_t getState() const { return state_; }
    void setState(int32_t state) { state_ = state; }
    int32_t getMultiple() const { return multiple_; }
    int32_t getBulletId() const { return bulletId_; }
    void setBulletId(int32_t id) { bulletId_ = id; }
    // The fish the net touched before the bullet had its id, in order, at most
    // kMaxNetFish; reported when the echo brings the id.
    void addPendingFishId(int32_t fishId);
    const std::vector<int32_t>& getPendingFishIds() const { return pendingFishIds_; }
    void clearPendingFishIds() { pendingFishIds_.clear(); }
    uint16_t getSeat() const { return seat_; }
    uint16_t getProxySeat() const { return proxySeat_; }
    void setProxySeat(uint16_t seat) { proxySeat_ = seat; }
    int32_t getLockFishId() const { return lockFishId_; }
    void setLockFishId(int32_t id) { lockFishId_ = id; }
    float getNetSize() const { return netSize_; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getAngle() const { return angle_; }
    // Seconds since it was fired.
    float getAge() const { return age_; }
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
    std::vector<int32_t> pendingFishIds_;
    uint16_t seat_ = 0;
    uint16_t proxySeat_ = kNoProxy;
    int32_t lockFishId_ = 0;
    float netSize_ = 0;
    float speed_ = 0;
    float angle_ = 0;
    float age_ = 0;
    std::vector<FPoint> track_;
    size_t next_ = 0;
    eng::RefPtr<eng::Animate> net_;
};

// The bullet layer: every bullet of the four seats, the own bullets waiting for
// their id from the server's echo (oldest first) and the live count per seat.
// A bullet ends when its net has played, or after a lifetime; a seat keeps at
// most as many as the server remembers.
class CBulletManager : public eng::Layer {
public:
    static constexpr float kLifetimeSeconds = 20;
    static constexpr uint32_t kMaxSeatBullets = 128;
    // An echo later than this is not waited for; neither are more shots than this.
    static constexpr float kMaxEchoWaitSeconds = 10;
    static constexpr size_t kMaxWaiting = 128;
    // Bullet ids of echoes already taken, to know a repeated one.
    static constexpr size_t kRememberedIds = 256;

    static CBulletManager* bulletManager();

    // A flying bullet from (x, y); null for a seat above 3 or a speed that does not move it.
    CBullet* Fire(float x, float y, float angle, int32_t kind, int32_t bulletId, int32_t multiple,
                  uint16_t seat, float speed, float netSize, uint16_t proxySeat, int32_t lockFishId);
    // Steps every bullet, casts the nets of those that touch a fish and takes
    // out the dead ones (the freeze does not stop bullets).
    void onFrame(float dt, bool frozen);
    void InvalidateAllBullets();

    // Where the ray from (x, y) heading `angle` leaves the play field.
    static FPoint GetTargetPoint(float x, float y, float angle);
    // The next straight track after the end of the current one.
    static void ReboundBullet(CBullet* bullet);

    // An own bullet waits for the echo of the shot sent with this angle and lock.
    void addWaitingBullet(CBullet* bullet, float sentAngle, int32_t sentLockFishId);
    // The bullet an echo of an own shot answers: the oldest waiting one shot with
    // the echo's multiple, bullet kind, locked fish and angle; none for an echo
    // whose bullet id was taken already (a repeat) or that answers no waiting shot.
    eng::RefPtr<CBullet> TakeWaitingBullet(const CMD_S_UserFire& echo);
    size_t getWaitingCount() const { return waiting_.size(); }
    const std::vector<eng::RefPtr<CBullet>>& getBullets() const { return bullets_; }
    uint32_t getLiveCount(uint16_t seat) const { return game::isSeat(seat) ? live_[seat] : 0; }

protected:
    CBulletManager() = default;

private:
    struct WaitingShot {
        eng::RefPtr<CBullet> bullet;
        float angle = 0;
        int32_t lockFishId = 0;
        float waited = 0;
    };

    void hitTest(CBullet* bullet);
    void removeAt(size_t index);
    void retireOldest(uint16_t seat);
    void ageWaiting(float dt);

    std::vector<eng::RefPtr<CBullet>> bullets_;
    std::deque<WaitingShot> waiting_;
    std::deque<int32_t> takenIds_;
    std::array<uint32_t, game::kSeatCount> live_{};
};
