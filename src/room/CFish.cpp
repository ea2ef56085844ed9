#include "room/CFish.h"

#include <numbers>
#include <string>

#include "app/AutoScreen.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/draw/Animate.h"
#include "media/CResConfig.h"
#include "media/CResourcesManager.h"
#include "room/BoundingBox.h"
#include "room/CBulletManager.h"
#include "room/CGameManager.h"

namespace {

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
constexpr int kHitFlashTag = 0x5EED;
constexpr float kHitFlashSeconds = 0.2f;
constexpr int32_t kGrowingKind = 20;

bool isOwnSeat(uint16_t seat) {
    const CGameManager* room = CGameManager::GetInstance();
    return room && seat == room->getOwnSeat();
}

}  // namespace

std::string fishLookName(int32_t kind) {
    return "Animation fish" + std::to_string(kind + 1);
}

CFish* CFish::fish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                   float fifth, int32_t style, uint16_t zOrder) {
    auto* fish = new CFish();
    if (!fish->initFish(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder)) {
        delete fish;
        return nullptr;
    }
    return static_cast<CFish*>(fish->autorelease());
}

bool CFish::initFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                     float fifth, int32_t style, uint16_t zOrder) {
    if (!eng::Sprite::init()) return false;
    kind_ = kind;
    fishId_ = fishId;
    multiple_ = multiple;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    fifth_ = fifth;
    style_ = style;
    zOrder_ = zOrder;
    setFishAnimate();
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void CFish::setFishAnimate() {
    CResourcesManager* catalogue = GetResourcesManager();
    CResAnimate* live = catalogue->getResAnimate(fishLookName(kind_));
    if (!live) return;
    autorotate_ = live->autorotate;
    if (eng::Animate* swim = catalogue->getAnimate(live)) runAction(eng::RepeatForever::create(swim));
}

void CFish::setTrace(CBuiltTrace& trace, bool fromRight) {
    request_ = trace.request;
    points_ = std::move(trace.points);
    pointIndex_ = 0;
    fromRight_ = fromRight;
    setPosition(trace.start.x, CAutoScreen::sceneSize.height - trace.start.y);
    active_ = true;
    status_ = kFishSwimming;
}

void CFish::OnFrame(float /*dt*/, bool frozen, int32_t batchCounter) {
    if (!active_ || status_ == kFishDying) return;
    if (batchStamp_ >= batchCounter) return;
    if (IsPointOutofTrace()) {
        setFishStatus(kNoSeat, kFishGone);
        return;
    }
    if (frozen) return;
    const FPointAngle& p = points_[pointIndex_];
    setPosition(p.x, CAutoScreen::sceneSize.height - p.y);
    if (autorotate_) {
        setRotation(p.angle * kRadiansToDegrees);
    } else {
        setRotation(fromRight_ ? 180 : 0);
    }
    ++pointIndex_;
}

bool CFish::GetFishPosition(FPointAngle& out) const {
    if (points_.empty()) return false;
    if (IsPointOutofTrace()) {
        out = points_.back();
        return false;
    }
    out = points_[pointIndex_];
    return true;
}

bool CFish::GetHitBox(BoundingBox& out) const {
    if (!active_ || status_ != kFishSwimming || IsPointOutofTrace()) return false;
    if (!(boxWidth_ > 0) || !(boxHeight_ > 0)) return false;  // such a box would hold every point
    const eng::Vec2& at = getPosition();
    // The sprite turns clockwise; the box turns the other way round.
    out = BoundingBox::CreateBoundingBox(boxWidth_, boxHeight_, at.x, at.y,
                                         kFullTurn - getRotation() * kDegreesToRadians);
    return true;
}

bool CFish::TouchHitTest(const eng::Vec2& point) const {
    BoundingBox box;
    return GetHitBox(box) && box.ComputeCollision(point.x, point.y);
}

bool CFish::bulletTouches(const CBullet& bullet) const {
    if (bullet.getLockFishId() >= 1 && bullet.getLockFishId() != fishId_) return false;
    return TouchHitTest(bullet.getPosition());
}

bool CFish::NetHitTest(const CBullet* bullet) const {
    return bullet && bulletTouches(*bullet);
}

bool CFish::BulletHitTest(CBullet* bullet) {
    if (!bullet || !bulletTouches(*bullet)) return false;
    flashHit();
    CGameManager* room = CGameManager::GetInstance();
    if (kind_ == kGrowingKind && room && bullet->getMultiple() == room->getConfig().maxMultiple &&
        (isOwnSeat(bullet->getSeat()) || isOwnSeat(bullet->getProxySeat())))
        room->SendHitFishBdn(bullet->getSeat(), fishId_);
    return true;
}

void CFish::flashHit() {
    stopActionByTag(kHitFlashTag);
    setColor(eng::Color3B::RED);
    eng::Action* back =
        eng::Sequence::create({eng::DelayTime::create(kHitFlashSeconds),
                               eng::CallFunc::create([this] { setColor(eng::Color3B::WHITE); })});
    back->setTag(kHitFlashTag);
    runAction(back);
}

void CFish::CatchFish(uint16_t seat, int64_t /*score*/, uint8_t /*catchByte*/, uint32_t prize) {
    prize_ = prize;
    setFishStatus(seat, kFishDying);
}

void CFish::setFishStatus(uint16_t /*seat*/, int32_t status) {
    status_ = status;
    if (status != kFishDying) return;
    stopAllActions();
    setColor(eng::Color3B::WHITE);
    // No death sheet is shown yet: the fish leaves at once.
    status_ = kFishGone;
}
