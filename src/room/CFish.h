#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Sprite.h"
#include "media/CResConfig.h"
#include "room/BoundingBox.h"
#include "room/CTraceLibrary.h"
#include "room/FPoint.h"

namespace eng {
class LabelAtlas;
class ParticleSystem;
}  // namespace eng
class CBullet;

// A fish's status.
enum FishStatus : int32_t {
    kFishGone = 0,  // the fish manager removes it at its next frame
    kFishSwimming = 1,
    kFishDying = 2,
};

// One fish of the room: a sprite that walks its built path one point per frame
// with its shadow, is hit by bullets, nets and touches in one turned box, and
// when the server catches it plays its kind's sound, effect and death, then
// leaves. Kinds 0 .. 19 are this class; the special kinds are the subclasses of
// CFishKinds.h. Main thread only.
class CFish : public eng::Sprite {
public:
    static constexpr uint16_t kNoSeat = 0xFFFF;
    static constexpr int kDeathRepeats = 5;
    static constexpr uint8_t kShadowOpacity = 120;
    static constexpr float kEffectScale = 2.0f;

    // A new autoreleased fish of this class (whatever the kind's class), not yet
    // in the play field and not active; null for a kind outside 0 .. 40. Use
    // createFishOfKind for the kind's own class.
    static CFish* fish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                       float fifth, int32_t style, uint16_t zOrder);

    // The path came back built: the fish stands at its start, active and
    // swimming. `secondPathPoints` is the length of its second path (0: none).
    void setTrace(CBuiltTrace& trace, bool fromRight, size_t secondPathPoints = 0);
    // One frame: moves to the next point while the batch it was requested in is
    // finished (batchCounter above its stamp) and the room is not frozen; past its
    // last point it is gone.
    void OnFrame(float dt, bool frozen, int32_t batchCounter);

    // The point at the current index; past the end the last point and false.
    bool GetFishPosition(FPointAngle& out) const;
    bool IsPointOutofTrace() const { return pointIndex_ >= points_.size(); }
    bool IsFromRight() const { return fromRight_; }
    // The length of the second path (0 without one) and the running index on it.
    size_t GetSelfTracePointNumber() const { return secondPathPoints_; }
    void SelfTrackIdxOneStep();
    size_t getSecondPathIndex() const { return secondIndex_; }

    // The hit box as the fish is drawn: the kind's box centred on the fish and
    // turned with it. False while the fish cannot be hit: not active, not
    // swimming, past its points, or a box of no area.
    bool GetHitBox(BoundingBox& out) const;
    // Bullets, nets and touches all test that one box. A bullet or net locked
    // on another fish passes through. A bullet's hit flashes the fish red.
    virtual bool BulletHitTest(CBullet* bullet);
    bool NetHitTest(const CBullet* bullet) const;
    bool TouchHitTest(const eng::Vec2& point) const;

    // The server caught it for `seat`: the catch sound (with the catch-sound
    // flag), the death, the award display and the catch effect (with the
    // boom-effect flag).
    void CatchFish(uint16_t seat, int64_t score, uint8_t catchByte, uint32_t prize);
    // Status 2 runs the death; other statuses are only stored.
    virtual void setFishStatus(uint16_t seat, int32_t status);
    virtual void setFishMultiple(int32_t multiple) { multiple_ = multiple; }
    // Shows frame (column, row 0) of the record's sheet.
    void SetFrame(int column, CResAnimate* record);
    // The award display of a catch (score label, ticket, plate, coin shower).
    void SetBingo(uint16_t seat, int64_t score);
    // A particle effect at the fish, in the fish layer, removed when done.
    void fishBoomEffects(const std::string& file);
    // Flip the fish and its shadow (subclasses also their parts).
    virtual void FlipX(bool flip);
    virtual void FlipY(bool flip);
    // The facing, set once when the fish enters the play field.
    virtual void autoFlip();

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
    // What the catch was worth (0 before it).
    int64_t getCaughtScore() const { return caughtScore_; }
    int32_t getBatchStamp() const { return batchStamp_; }
    void setBatchStamp(int32_t stamp) { batchStamp_ = stamp; }
    size_t getPointIndex() const { return pointIndex_; }
    const std::vector<FPointAngle>& getPoints() const { return points_; }
    const FishTraceInfoEx& getTraceRequest() const { return request_; }
    bool getCatchSound() const { return catchSound_; }
    void setCatchSound(bool on) { catchSound_ = on; }
    bool getBoomEffect() const { return boomEffect_; }
    void setBoomEffect(bool on) { boomEffect_ = on; }
    bool getAutorotate() const { return autorotate_; }
    bool getFlipX() const { return flipX_; }
    bool getFlipY() const { return flipY_; }
    CResAnimate* getLiveRecord() const { return live_.get(); }
    CResAnimate* getDeathRecord() const { return death_.get(); }
    eng::Animate* getDeathAction() const { return deathAction_.get(); }
    eng::Sprite* getShadow() const { return shadow_; }
    eng::Sprite* getExtraSprite() const { return extra_; }
    eng::Sprite* getEffectSprite() const { return effect_; }
    eng::LabelAtlas* getScoreLabel() const { return scoreLabel_.get(); }
    // The fish manager's count of additions when this fish was added.
    uint64_t getAdditionStamp() const { return additionStamp_; }
    void setAdditionStamp(uint64_t stamp) { additionStamp_ = stamp; }

protected:
    CFish() = default;
    bool initFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                  float fifth, int32_t style, uint16_t zOrder);
    // Initialises a new fish of a subclass and autoreleases it; null (deleted) when it fails.
    template <typename T>
    static T* initialised(T* fish, int32_t kind, int32_t fishId, int32_t multiple, float boxWidth,
                          float boxHeight, float fifth, int32_t style, uint16_t zOrder) {
        if (!static_cast<CFish*>(fish)->initFish(kind, fishId, multiple, boxWidth, boxHeight, fifth, style,
                                                 zOrder)) {
            delete fish;
            return nullptr;
        }
        return static_cast<T*>(fish->autorelease());
    }
    // The kind's records, actions and parts (run by initFish).
    virtual void setFishAnimate();
    // The kind's own part of the death, after the actions were stopped.
    virtual void runDeath(uint16_t seat);
    // The kind's catch effect (with the boom-effect flag).
    virtual void runCatchEffect();
    // Leaves after `seconds` (status 0).
    void leaveAfter(float seconds);
    // Repeats the death action, then leaves; without one it leaves at once.
    void playDeathAndLeave();
    // The live look of a kind in this fish's style on a sprite, forever.
    bool runLiveLook(eng::Sprite* sprite, int32_t kind, bool restoreFirstFrame = true) const;

    eng::RefPtr<CResAnimate> live_;
    eng::RefPtr<CResAnimate> death_;
    eng::RefPtr<CResAnimate> secondDeath_;
    eng::RefPtr<CResAnimate> shadowRecord_;
    eng::RefPtr<eng::Animate> deathAction_;
    eng::RefPtr<eng::Animate> rayAction_;
    eng::RefPtr<eng::LabelAtlas> scoreLabel_;
    eng::RefPtr<eng::ParticleSystem> particle_;
    eng::Sprite* shadow_ = nullptr;  // children (null once removed)
    eng::Sprite* extra_ = nullptr;
    eng::Sprite* effect_ = nullptr;
    bool autorotate_ = true;
    bool flipX_ = false;
    bool flipY_ = false;

private:
    bool bulletTouches(const CBullet& bullet) const;
    void flashHit();
    void placeShadow(float turn);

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
    int64_t caughtScore_ = 0;
    uint16_t zOrder_ = 0;
    bool catchSound_ = true;
    bool boomEffect_ = true;
    bool fromRight_ = false;
    uint64_t additionStamp_ = 0;
    FishTraceInfoEx request_;
    size_t pointIndex_ = 0;
    std::vector<FPointAngle> points_;
    size_t secondPathPoints_ = 0;
    size_t secondIndex_ = 0;
};

// A new fish of the class of its kind (the table of CFishKinds.h); null for a
// kind outside 0 .. 40.
CFish* createFishOfKind(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                        float fifth, int32_t style, uint16_t zOrder);
