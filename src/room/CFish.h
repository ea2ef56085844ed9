#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw/Sprite.h"
#include "room/BoundingBox.h"
#include "room/CTraceLibrary.h"
#include "room/FPoint.h"

class CBullet;

// A fish's status.
enum FishStatus : int32_t {
    kFishGone = 0,  // the fish manager removes it at its next frame
    kFishSwimming = 1,
    kFishDying = 2,
};

// One fish of the room: a sprite that walks its built path one point per frame.
// The look is the kind's live sheet of the catalogue; the kinds' own structures,
// sounds, deaths and effects are not built yet (a catch ends the fish at once).
class CFish : public eng::Sprite {
public:
    static constexpr uint16_t kNoSeat = 0xFFFF;

    // A new autoreleased fish, not yet in the play field and not active.
    static CFish* fish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                       float fifth, int32_t style, uint16_t zOrder);

    // The path came back built: the fish stands at its start, active and swimming.
    void setTrace(CBuiltTrace& trace, bool fromRight);
    // One frame: moves to the next point while the batch it was requested in is
    // finished (batchCounter above its stamp) and the room is not frozen; past its
    // last point it is gone.
    void OnFrame(float dt, bool frozen, int32_t batchCounter);

    // The point at the current index; past the end the last point and false.
    bool GetFishPosition(FPointAngle& out) const;
    bool IsPointOutofTrace() const { return pointIndex_ >= points_.size(); }
    bool IsFromRight() const { return fromRight_; }
    // The hit box as the fish is drawn: the kind's box centred on the fish and
    // turned with it. False while the fish cannot be hit: not active, not
    // swimming, past its points, or a box of no area.
    bool GetHitBox(BoundingBox& out) const;
    // Bullets, nets and touches all test that one box. A bullet or net locked
    // on another fish passes through.
    bool BulletHitTest(CBullet* bullet);
    bool NetHitTest(const CBullet* bullet) const;
    bool TouchHitTest(const eng::Vec2& point) const;

    // The server caught it for `seat`.
    void CatchFish(uint16_t seat, int64_t score, uint8_t catchByte, uint32_t prize);
    // Status 2 runs the death; without a death to show the fish is gone at once.
    virtual void setFishStatus(uint16_t seat, int32_t status);
    virtual void setFishMultiple(int32_t multiple) { multiple_ = multiple; }

    int32_t getFishKind() const { return kind_; }
    int32_t getFishId() const { return fishId_; }
    int32_t getFishMultiple() const { return multiple_; }
    int32_t getFishStatus() const { return status_; }
    bool isActive() const { return active_; }
    float getBoxWidth() const { return boxWidth_; }
    float getBoxHeight() const { return boxHeight_; }
    float getFifthValue() const { return fifth_; }
    int32_t getStyle() const { return style_; }
    uint16_t getDrawingOrder() const { return zOrder_; }
    uint32_t getPrize() const { return prize_; }
    int32_t getBatchStamp() const { return batchStamp_; }
    void setBatchStamp(int32_t stamp) { batchStamp_ = stamp; }
    size_t getPointIndex() const { return pointIndex_; }
    const std::vector<FPointAngle>& getPoints() const { return points_; }
    bool getCatchSound() const { return catchSound_; }
    void setCatchSound(bool on) { catchSound_ = on; }
    bool getBoomEffect() const { return boomEffect_; }
    void setBoomEffect(bool on) { boomEffect_ = on; }
    // The fish manager's count of additions when this fish was added.
    uint64_t getAdditionStamp() const { return additionStamp_; }
    void setAdditionStamp(uint64_t stamp) { additionStamp_ = stamp; }

protected:
    CFish() = default;
    bool initFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                  float fifth, int32_t style, uint16_t zOrder);

private:
    void setFishAnimate();
    bool bulletTouches(const CBullet& bullet) const;
    void flashHit();

    int32_t kind_ = 0;
    bool active_ = false;
    int32_t status_ = kFishGone;
    int32_t fishId_ = 0;
    int32_t multiple_ = 0;
    float boxWidth_ = 0;
    float boxHeight_ = 0;
    float fifth_ = 0;
    int32_t style_ = 0;
    int32_t batchStamp_ = 0;
    uint32_t prize_ = 0;
    uint16_t zOrder_ = 0;
    bool catchSound_ = true;
    bool boomEffect_ = true;
    bool autorotate_ = true;
    bool fromRight_ = false;
    uint64_t additionStamp_ = 0;
    FishTraceInfoEx request_;
    size_t pointIndex_ = 0;
    std::vector<FPointAngle> points_;
};

// The look of a kind in style 0 ("Animation fish1" .. "Animation fish41").
std::string fishLookName(int32_t kind);
