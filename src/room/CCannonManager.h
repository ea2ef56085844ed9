#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Armature.h"
#include "engine/draw/Sprite.h"
#include "media/CResConfig.h"
#include "room/BoundingBox.h"
#include "room/GameRecords.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteImage.h"

namespace eng {
class Touch;
}  // namespace eng
class CSpriteUser;

// The four seats of a table, read from the room layout: cannon mount with its
// skeletons and VIP lock, frames and decorations, name, head, score, prize,
// multiple buttons and the empty-seat frame. It keeps every seat's displayed
// score and prize, switches cannons, and runs the own seat's firing loop: a
// held touch, automatic fire or a lock-on turn into shots at the fire
// interval, each one paid from the own score at once, flown at once and sent
// to the server. A player who stops shooting is warned and, after three
// minutes, taken out of the room. Main thread only.
class CCannonManager : public CParseLayer {
public:
    static constexpr const char* kLayoutFile = "Json/LayerGameRoom.json";
    static constexpr float kFireInterval = 0.4f;
    static constexpr int kLookCount = 10;  // cannon looks 1 .. 10
    static constexpr int kMultipleLabelTag = 123;
    static constexpr int kMultipleLabelZOrder = 100;
    static constexpr int kVipLockZOrder = 999;
    static constexpr float kHeadFrameScale = 0.7f;
    static constexpr float kAfterFireSeconds = 0.2f;
    static constexpr uint32_t kMaxOwnBullets = 100;
    static constexpr int kHintTicks = 300;
    static constexpr int kWarningTicks = 9000;
    static constexpr int kLeaveTicks = 10800;
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kHintDistance = 150;
    static constexpr int kHintZOrder = 3;
    static constexpr int kWarningZOrder = 1000;
    static constexpr int kBlastTitleTag = 9999;
    static constexpr int kNameWidth = 118;
    static constexpr int kLabelWidth = 50;
    static constexpr const char* kVipLockPicture = "LayerGameRoom/vip_lock.png";
    static constexpr const char* kWarningPicture = "LayerGameRoom/keep_silent_warning_bg.png";
    static constexpr const char* kWarningTextPicture = "LayerGameRoom/keep_silent_warning_text.png";
    static constexpr const char* kBlastTitlePicture = "LayerGameRoom/blastMachineTitle.png";
    static constexpr const char* kMultipleDigits = "cannon/pao_mul_text.png";
    static constexpr const char* kWarningDigits = "NewSetPersonInf/shuzi.png";
    static constexpr const char* kVipSignPicture = "NewSetPersonInf/VIP_sign.png";
    static constexpr const char* kHaloPattern = "headAction/UIEffect_027_%02d.png";
    static constexpr int kHaloFrames = 32;
    static constexpr float kHaloFrameSeconds = 0.1f;
    static constexpr const char* kHintAnimation = "Animation position";
    static constexpr const char* kFireSound = "FishSounds/effect/ion_casting.ogg";
    static constexpr const char* kSwitchSound = "FishSounds/effect/cannonSwitch.ogg";
    static constexpr const char* kCrackSound = "FishSounds/effect/crack.ogg";
    // Prompt texts: keys of the room's strings.
    static constexpr const char* kVipPromptKey = "GameRoomPrompt";
    static constexpr const char* kGoldPromptKey = "ModeSceneGunsRoomPrompt";
    static constexpr const char* kUpgradePromptKey = "UpgradeRoomPrompt";

    // The widgets of one seat, found in the layout by these name parts.
    enum SeatPart : int {
        kGun,
        kCannonFrame,
        kCannonMe,
        kCannonSimple,
        kCannonHer,
        kAddButton,
        kSubButton,
        kWaitFrame,
        kWaitJoin,
        kInfo,
        kHeadFrame,
        kLock,
        kName,
        kPrize,
        kHuafeiFlag,
        kScore,
        kSeatPartCount
    };
    static constexpr const char* kSeatPartNames[kSeatPartCount] = {
        "_gun_",    "_cannon_frame_", "_cannon_me_",   "_cannon_simple_", "_cannon_her_", "_bt_Add_",
        "_bt_Sub_", "_wait_frame_",   "_wait_join_",   "_info_",          "_head_frame_", "_lock_",
        "_name_",   "_prize_",        "_huafei_flag_", "_score_"};

    static CCannonManager* cannonManager();

    void EnableChair(uint16_t seat);
    void DisableChair(uint16_t seat);
    bool IsChairEnabled(uint16_t seat) const { return game::isSeat(seat) && seats_[seat].enabled; }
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

    // The room's cannon list: entry 0 the default cannon, the last the VIP
    // cannon. Entries of a look the client cannot draw are left out.
    void SetCannonCfg(int32_t count, const stCannonCfg* list);
    const std::vector<stCannonCfg>& GetCannonCfgs() const { return cannons_; }
    bool GetCannonCfgDefault(stCannonCfg& out) const;
    int32_t GetVipCannonIndex() const { return static_cast<int32_t>(cannons_.size()) - 1; }
    static bool isKnownLook(int32_t look) { return look >= 1 && look <= kLookCount; }

    void SetCannonMultiple(uint16_t seat, int32_t multiple);
    int32_t GetCannonMultiple(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].multiple : 0; }
    int32_t GetCurrentBulletKind(uint16_t seat) const {
        return game::isSeat(seat) ? seats_[seat].bulletKind : 0;
    }
    int32_t GetCannonIndex(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].cannonIndex : -1; }
    void SetCurrentAngle(uint16_t seat, float angle);
    float GetCurrentAngle(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].angle : 0; }
    // Selects the first list entry of the seat's multiple (none: nothing
    // changes) and plays its standby (fire 0) or fire (1) animations.
    void Switch(uint16_t seat, int fire);
    void SwitchToCannonCfg(uint16_t seat, int32_t index);
    // The seat fired: sound and fire animation.
    void Fire(uint16_t seat);
    int GetFireCount(uint16_t seat) const { return game::isSeat(seat) ? seats_[seat].fires : 0; }
    bool isFiring(uint16_t seat) const { return game::isSeat(seat) && seats_[seat].fired; }
    bool isVipLocked() const { return vipLocked_; }

    // In play-field coordinates; the relative one without the manager's offset.
    eng::Vec2 GetCannonPos(uint16_t seat) const;
    eng::Vec2 GetCannonRelPos(uint16_t seat) const;
    const BoundingBox& getOwnCannonBox() const { return ownCannonBox_; }

    void SetMeFireInterval(float seconds) { fireInterval_ = seconds; }
    float GetMeFireInterval() const { return fireInterval_; }
    // Shows or hides the seat's multiple buttons when the room's multiples span a range.
    void setGunMutipleButtonVisible(uint16_t seat, bool visible);
    bool isGunMutipleButtonVisible(uint16_t seat) const;
    void setMultipleRange(int32_t minimum, int32_t maximum);
    void FlipProperties(bool flip);
    bool isFlipped() const { return flipped_; }
    void resetPlayerPosHintAnim();
    void HideKeepSilentWarning();

    void setFireFlag(bool on) { fireFlag_ = on; }
    bool getFireFlag() const { return fireFlag_; }
    void setLockFireFlag(bool on) { lockFireFlag_ = on; }
    bool getLockFireFlag() const { return lockFireFlag_; }
    void setIdleCounting(bool on) { idleCounting_ = on; }
    int getIdleCounter() const { return idleCounter_; }
    const eng::Vec2& getAimPoint() const { return aimPoint_; }

    // The blast machine went off: its title shows, bounces and fades.
    void blastMachine();
    int getBlastCount() const { return blasts_; }

    // The own firing loop, once per room tick.
    void onFrame(float dt, bool frozen);

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override { ccTouchEnded(touch); }
    void ccButtonWithGameMenu(eng::Node* button);

    // What the layout gave a seat (null where it has none).
    eng::Node* getSeatWidget(uint16_t seat, SeatPart part) const;
    eng::Node* getVipLock(uint16_t seat) const;
    eng::Armature* getBodySkeleton(uint16_t seat) const;
    eng::Armature* getEffectSkeleton(uint16_t seat) const;
    eng::Node* getKeepSilentWarning() const { return warning_.get(); }
    LabelAtlasEx* getWarningSeconds() const { return warningSeconds_.get(); }
    CSpriteImage* getPositionHint() const { return hint_.get(); }
    eng::Sprite* getBlastTitle() const { return blastTitle_.get(); }

    // Label texts of a score and a prize value.
    static std::string scoreText(int64_t score);
    static std::string prizeText(int64_t prize);

protected:
    CCannonManager() = default;
    bool init() override;

private:
    struct Seat {
        float angle = 0;
        int32_t bulletKind = 0;
        int32_t multiple = 1;
        int32_t cannonIndex = 0;
        int64_t score = 0;
        int32_t prize = 0;
        bool enabled = false;
        bool fired = false;
        int fires = 0;
        std::array<eng::RefPtr<eng::Node>, kSeatPartCount> widgets;
        eng::RefPtr<eng::Sprite> vipLock;
        eng::RefPtr<eng::Armature> body;
        eng::RefPtr<eng::Armature> effect;
    };
    // The four animations of one cannon look.
    struct Look {
        eng::RefPtr<CResArmatureAnimation> bodyStandby;
        eng::RefPtr<CResArmatureAnimation> bodyFire;
        eng::RefPtr<CResArmatureAnimation> effectStandby;
        eng::RefPtr<CResArmatureAnimation> effectFire;
    };

    // Building.
    void LoadGameResource();
    void collectSeatWidgets(eng::Node* node);
    void addSeatPart(eng::Node* node, const std::string& name);
    void addSkeletons();
    void loadLooks();
    void createKeepSilentWarning();
    void createBlastTitle();
    void createPlayerPosHintAnim();
    void buildOwnCannonBox();

    // Seats.
    eng::Node* widget(uint16_t seat, SeatPart part) const { return seats_[seat].widgets[part].get(); }
    void setWidgetVisible(uint16_t seat, SeatPart part, bool visible);
    void setLabel(uint16_t seat, SeatPart part, const std::string& text, int width, int mode);
    void showMultiple(uint16_t seat);
    void selectCannon(uint16_t seat, size_t index, int fire);
    void playLook(uint16_t seat, int32_t look, bool fire);
    void AfterFire(uint16_t seat);
    void stepCannon(int step);
    CSpriteUser* userOf(uint16_t seat) const;
    uint8_t ownVipLevel() const;
    uint16_t ownSeat() const;
    bool isOwnSeat(uint16_t seat) const { return seat == ownSeat(); }

    // The firing loop.
    void showPrompts(bool outside);
    bool pickAllowedCannon(uint16_t seat);
    // False when the tick ends here: too many own bullets fly.
    bool fireOwnShot(uint16_t seat, bool frozen);
    float lockedBulletAngle(uint16_t seat, const eng::Vec2& cannon, float angle, bool frozen) const;
    void countIdle();
    void upgradeRoom(eng::Ref* alert);

    std::array<Seat, game::kSeatCount> seats_;
    std::vector<stCannonCfg> cannons_;
    std::array<Look, kLookCount> looks_;
    eng::RefPtr<CResArmature> bodyData_;
    eng::RefPtr<CResArmature> effectData_;
    float fireInterval_ = kFireInterval;
    // The first shot goes at once.
    float shotClock_ = kFireInterval;
    BoundingBox ownCannonBox_;
    bool hasOwnCannonBox_ = false;
    eng::Vec2 aimPoint_;
    int32_t minMultiple_ = 0;
    int32_t maxMultiple_ = 0;
    bool flipped_ = false;
    bool fireFlag_ = false;
    bool lockFireFlag_ = false;
    bool idleCounting_ = true;
    bool lowScore_ = false;
    bool vipLocked_ = false;
    int idleCounter_ = 0;
    int blasts_ = 0;
    eng::RefPtr<eng::Sprite> warning_;
    eng::RefPtr<LabelAtlasEx> warningSeconds_;
    eng::RefPtr<CSpriteImage> hint_;
    eng::RefPtr<eng::Sprite> blastTitle_;
};
