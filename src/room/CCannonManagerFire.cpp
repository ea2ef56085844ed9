// The own seat's firing loop: touches, the pace, the guards and their prompts,
// the shot itself and the idle rules.
#include <algorithm>

#include "app/AutoScreen.h"
#include "app/NotifyPost.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "engine/draw/Sprite.h"
#include "engine/input/Touch.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"
#include "room/CLockFishManager.h"
#include "room/MathAide.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/widgets/CSpriteImage.h"

namespace {

// Float sums of frame times fall a hair either side of the interval.
constexpr float kClockSlack = 0.001f;
constexpr int kEstimateTolerance = 1;
constexpr float kTurned = 180;

std::string roomString(const char* key) {
    return stringFileText(CGameManager::kRoomStringsFile, key);
}

}  // namespace

// ---- Touches -----------------------------------------------------------------------

bool CCannonManager::ccTouchBegan(eng::Touch* touch) {
    // The aim is set here as well as on moves, so a tap without any movement shoots at the touched
    // point and not at the aim left by the last touch.
    ccTouchMoved(touch);
    fireFlag_ = true;
    return true;
}

void CCannonManager::ccTouchMoved(eng::Touch* touch) {
    // Into the play field: this layer is the design canvas centred on it.
    const eng::Size& field = CAutoScreen::sceneSize;
    const eng::Size& size = getContentSize();
    // The offset is half the size difference: with a field of 1400 by 800 and a layer of 1200 by
    // 700, a touch at the layer's origin becomes the aim (100, 50).
    aimPoint_ = convertTouchToNodeSpace(touch) +
                eng::Vec2((field.width - size.width) / 2, (field.height - size.height) / 2);
}

void CCannonManager::ccTouchEnded(eng::Touch* /*touch*/) {
    // Only the touch stops here. If lock fire is still on, the loop goes on shooting, now at the
    // locked fish.
    fireFlag_ = false;
}

// ---- The loop ------------------------------------------------------------------------

void CCannonManager::onFrame(float dt, bool frozen) {
    const uint16_t seat = ownSeat();
    CGameManager* room = CGameManager::GetInstance();
    if (!game::isSeat(seat) || !room || !room->getGameScene()) return;
    const eng::Vec2& touch = room->getGameScene()->getTouchPoint();
    // A last touch on the own cannon neither fires nor prompts. Until the cannon's box is built,
    // every point counts as outside.
    const bool outside = !hasOwnCannonBox_ || !ownCannonBox_.ComputeCollision(touch.x, touch.y);
    shotClock_ += dt;
    // A score equal to the multiple still pays for one shot: 50 against 50 is not low, 49 is.
    lowScore_ = seats_[seat].score < seats_[seat].multiple;
    showPrompts(outside);
    // The slack lets a frame sum of 0.3995 pass for 0.4; without it the shot would slip to the
    // next frame.
    if ((fireFlag_ || lockFireFlag_) && shotClock_ >= fireInterval_ - kClockSlack && outside) {
        // Set to zero, not reduced by the interval, so a long frame never brings a burst of shots.
        // It happens before the guards, so a refused attempt also waits a full interval.
        shotClock_ = 0;
        // On a tick refused for too many bullets the idle count stands still.
        if (!fireOwnShot(seat, frozen)) return;
    }
    countIdle();
}

// Shows at most one prompt per touch: the VIP lock goes before low score, and low score before the
// move to a higher room. The scene's touch flag is cleared only when a prompt was posted, so a
// touch that met no condition can still raise one on a later tick.
void CCannonManager::showPrompts(bool outside) {
    CGameManager* room = CGameManager::GetInstance();
    CGameScene* field = room->getGameScene();
    if (!field->getTouchFlag() || !outside) return;
    CGameData* session = CGameData::getInstance();
    if (vipLocked_) {
        PostLayerNotification(screen::kPromptUserRechargeLayer, roomString(kVipPromptKey));
    } else if (!room->isMatchRoom() && lowScore_) {
        PostLayerNotification(screen::kPromptUserRechargeLayer, roomString(kGoldPromptKey));
    } else if (room->isNormalRoom() && session->getCurRoomLimit().lMaxEnterScore > 0 &&
               session->getScore() > session->getCurRoomLimit().lMaxEnterScore) {
        // A room without a maximum (0) never asks the player to move up.
        GetFrameManager()->setAlertSystem(roomString(kUpgradePromptKey).c_str(), this,
                                          static_cast<SEL_AlertHandler>(&CCannonManager::upgradeRoom),
                                          kAlertTypeOk, 0, CFrameManager::kTopmostOverlayTag);
    } else {
        return;
    }
    field->setTouchFlag(false);
}

void CCannonManager::upgradeRoom(eng::Ref* /*alert*/) {
    // Set before the exit, so the flag is already in place while the room is being left.
    CGameData::getInstance()->setAutoEnterRoomFlag(true);
    if (CGameManager* room = CGameManager::GetInstance()) room->exitRoom();
}

// Takes the first fitting entry in list order, not the best one. With a range of 10 to 100 and VIP
// level 1, the entries 5 (VIP 0), 50 (VIP 3) and 20 (VIP 0) give the third. When none fits, the
// cannon stays as it is and the result is false.
bool CCannonManager::pickAllowedCannon(uint16_t seat) {
    const uint8_t vip = ownVipLevel();
    for (size_t i = 0; i < cannons_.size(); ++i) {
        const stCannonCfg& entry = cannons_[i];
        if (entry.nVipLevel > vip || entry.nMultiple < minMultiple_ || entry.nMultiple > maxMultiple_)
            continue;
        selectCannon(seat, i, 0);
        return true;
    }
    return false;
}

// True does not mean that a shot was fired: the refusals that return true let the tick go on to
// the idle count. All guards stand before the payment, so a refused shot costs nothing.
bool CCannonManager::fireOwnShot(uint16_t seat, bool frozen) {
    CGameManager* room = CGameManager::GetInstance();
    CLockFishManager* locks = room->getLockFishManager();
    // Lock fire: the locked fish is the aim while no touch is held.
    bool lockFire = lockFireFlag_ && !fireFlag_;
    if (lockFire) {
        const int32_t target = locks->GetLockFishId(seat);
        if (target > 0 && room->getFishManager()->GetAliveFish(target)) {
            const FPoint lock = locks->LockPos(seat);
            aimPoint_ = {lock.x, lock.y};
        } else {
            // The target is gone, so the lasting flag drops too. With no touch held the guard
            // further down then refuses the shot, and lock fire stays off until it is set again.
            lockFireFlag_ = lockFire = false;
        }
    }
    Seat& s = seats_[seat];
    room->setOwnCannon(s.multiple, s.bulletKind);
    // A multiple outside the room's range takes the first cannon the player may fire.
    if ((s.multiple < minMultiple_ || s.multiple > maxMultiple_) && !pickAllowedCannon(seat)) return true;
    // Read only now, because pickAllowedCannon may have switched the cannon that s refers to.
    const int32_t multiple = s.multiple;
    const int32_t kind = s.bulletKind;
    // The score is compared again, since the multiple may differ from the one lowScore_ was worked
    // out with.
    if (s.score < multiple || vipLocked_ || !(fireFlag_ || lockFireFlag_)) return true;
    // The kind indexes the configuration's speeds, and a speed must move the bullet.
    if (cannons_.empty() || !room->isBulletKindKnown(kind)) return true;
    CBulletManager* bullets = room->getBulletManager();
    // The limit itself still passes: with 100 own bullets in flight one more goes out, with 101
    // none does.
    if (bullets->getLiveCount(seat) > kMaxOwnBullets) return false;
    if (warning_) warning_->setVisible(false);
    // Only a shot that got past the guards counts as activity. A player who keeps touching without
    // being able to fire still runs towards the warning.
    idleCounter_ = 0;
    if (hint_) hint_->setVisible(false);
    const eng::Vec2 cannon = GetCannonPos(seat);
    const float angle = MathAide::CalcAngle(aimPoint_.x, aimPoint_.y, cannon.x, cannon.y);
    SetCurrentAngle(seat, angle);
    AddFishScore(seat, -static_cast<int64_t>(multiple));
    Fire(seat);
    const int32_t target = locks->GetLockFishId(seat);
    // Under lock fire the bullet heads for the point where it should meet the fish, while the
    // cannon keeps pointing at the fish's present place.
    const float bulletAngle = lockFire ? lockedBulletAngle(seat, cannon, angle, frozen) : angle;
    CBullet* bullet =
        bullets->Fire(cannon.x, cannon.y, bulletAngle, kind, -1, multiple, seat, room->getBulletSpeed(kind),
                      room->getNetSize(kind), CBullet::kNoProxy, lockFire ? target : 0);
    // The server gets the seat's angle, not bulletAngle, so the lead of a lock shot is not part of
    // the message.
    const float sentAngle = s.angle;
    bullets->addWaitingBullet(bullet, sentAngle, target);
    room->SendUserFire(kind, sentAngle, multiple, target);
    return true;
}

// Leads a moving target. The plain angle is used when the fish are frozen, when the locked fish is
// gone, or when its path has ended and there is nothing to estimate from.
float CCannonManager::lockedBulletAngle(uint16_t seat, const eng::Vec2& cannon, float angle,
                                        bool frozen) const {
    CGameManager* room = CGameManager::GetInstance();
    if (frozen) return angle;
    const CFish* fish = room->getFishManager()->GetAliveFish(room->getLockFishManager()->GetLockFishId(seat));
    FPointAngle at;
    if (!fish || !fish->GetFishPosition(at)) return angle;
    const FPointAngle meet = MathAide::EstimateTgtPos(
        {cannon.x, cannon.y}, static_cast<int>(fish->getPointIndex()), fish->getPoints(),
        room->getBulletSpeed(seats_[seat].bulletKind), kEstimateTolerance);
    // Path points count y from the opposite edge to the play field: at a height of 800, a y of 200
    // becomes 600.
    return MathAide::CalcAngle(meet.x, CAutoScreen::sceneSize.height - meet.y, cannon.x, cannon.y);
}

void CCannonManager::countIdle() {
    if (!idleCounting_) return;
    ++idleCounter_;
    // At 60 ticks a second the hint comes after 5 seconds, the warning after 150 and the exit
    // after 180. The count restarts before the exit, so the following ticks do not ask for it
    // again.
    if (idleCounter_ >= kLeaveTicks) {
        idleCounter_ = 0;
        if (CGameManager* room = CGameManager::GetInstance()) room->exitRoom();
        return;
    }
    if (idleCounter_ >= kWarningTicks && warning_) {
        warning_->setVisible(true);
        // Seats 0 and 1 see the field turned round, so the warning is turned to stay readable.
        warning_->setRotation(ownSeat() < 2 ? kTurned : 0);
        // Whole seconds, rounded down: tick 9000 shows 30, and the last 59 ticks before the exit
        // show 0.
        if (warningSeconds_)
            warningSeconds_->setString(std::to_string((kLeaveTicks - idleCounter_) / kTicksPerSecond));
    }
    if (idleCounter_ >= kHintTicks && hint_) hint_->setVisible(true);
}

void CCannonManager::HideKeepSilentWarning() {
    // Without this the next tick past a threshold would show the warning or the hint again.
    idleCounter_ = 0;
    if (warning_) warning_->setVisible(false);
    if (hint_) hint_->setVisible(false);
}
