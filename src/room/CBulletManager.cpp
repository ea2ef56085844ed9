#include "room/CBulletManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "app/AutoScreen.h"
#include "engine/actions/ActionInterval.h"
#include "engine/draw/Animate.h"
#include "media/CResourcesManager.h"
#include "room/MathAide.h"

namespace {

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

std::string flyingLook(int32_t kind) {
    return "Animation bullet_" + std::to_string(kind + 1);
}

void buildTrack(CBullet& bullet, FPoint from, float angle) {
    const FPoint to = CBulletManager::GetTargetPoint(from.x, from.y, angle);
    const float xs[2] = {from.x, to.x};
    const float ys[2] = {from.y, to.y};
    MathAide::BuildLinearTrack(xs, ys, 2, bullet.track(), bullet.getSpeed());
    bullet.set_angle(angle);
    bullet.setNextPoint(0);
}

}  // namespace

CBullet* CBullet::bullet(int32_t kind, int32_t bulletId, int32_t multiple, uint16_t seat, float netSize) {
    auto* bullet = new CBullet();
    if (!bullet->init()) {
        delete bullet;
        return nullptr;
    }
    bullet->kind_ = kind;
    bullet->bulletId_ = bulletId;
    bullet->multiple_ = multiple;
    bullet->seat_ = seat;
    bullet->netSize_ = netSize;
    if (eng::Animate* fly = GetResourcesManager()->getAnimate(flyingLook(kind)))
        bullet->runAction(eng::RepeatForever::create(fly));
    return static_cast<CBullet*>(bullet->autorelease());
}

void CBullet::set_angle(float angle) {
    angle_ = angle;
    setRotation(angle * kRadiansToDegrees);
}

void CBullet::onFrame(float /*dt*/) {
    if (state_ != kFlying || track_.empty()) return;
    if (next_ >= track_.size()) {
        CBulletManager::ReboundBullet(this);
        if (track_.empty()) return;
    }
    const FPoint& p = track_[next_++];
    setPosition(p.x, p.y);
}

CBulletManager* CBulletManager::bulletManager() {
    auto* manager = new CBulletManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return static_cast<CBulletManager*>(manager->autorelease());
}

CBullet* CBulletManager::Fire(float x, float y, float angle, int32_t kind, int32_t bulletId, int32_t multiple,
                              uint16_t seat, float speed, float netSize, uint16_t proxySeat,
                              int32_t lockFishId) {
    if (!game::isSeat(seat)) return nullptr;
    CBullet* bullet = CBullet::bullet(kind, bulletId, multiple, seat, netSize);
    if (!bullet) return nullptr;
    bullet->setProxySeat(proxySeat);
    bullet->setLockFishId(lockFishId);
    bullet->setSpeed(speed);
    buildTrack(*bullet, {x, y}, angle);
    if (!bullet->track().empty()) bullet->setPosition(bullet->track().front().x, bullet->track().front().y);
    ++live_[seat];
    addChild(bullet);
    bullets_.emplace_back(bullet);
    return bullet;
}

void CBulletManager::onFrame(float dt, bool /*frozen*/) {
    for (size_t i = 0; i < bullets_.size();) {
        CBullet* bullet = bullets_[i].get();
        bullet->onFrame(dt);
        if (bullet->getState() == CBullet::kDead) {
            bullet->removeFromParent();
            if (live_[bullet->getSeat()] > 0) --live_[bullet->getSeat()];
            bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void CBulletManager::InvalidateAllBullets() {
    for (auto& bullet : bullets_) bullet->removeFromParent();
    for (auto& bullet : waiting_) bullet->removeFromParent();
    bullets_.clear();
    waiting_.clear();
    live_.fill(0);
}

FPoint CBulletManager::GetTargetPoint(float x, float y, float angle) {
    const eng::Size& size = CAutoScreen::sceneSize;
    const float dx = std::sin(angle), dy = std::cos(angle);
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float tx = dx > 0 ? (size.width - x) / dx : dx < 0 ? -x / dx : kNever;
    const float ty = dy > 0 ? (size.height - y) / dy : dy < 0 ? -y / dy : kNever;
    float t = std::min(tx, ty);
    if (!(t > 0) || t == kNever) t = 0;
    FPoint exit{std::clamp(x + dx * t, 0.0f, size.width), std::clamp(y + dy * t, 0.0f, size.height)};
    // The edge that stops the ray is met exactly, so a rebound knows which one it was.
    if (t > 0 && tx <= ty) exit.x = dx > 0 ? size.width : 0;
    if (t > 0 && ty <= tx) exit.y = dy > 0 ? size.height : 0;
    return exit;
}

void CBulletManager::ReboundBullet(CBullet* bullet) {
    std::vector<FPoint>& track = bullet->track();
    if (track.empty()) return;
    bullet->setLockFishId(0);
    const FPoint start = track.front(), end = track.back();
    const eng::Size& size = CAutoScreen::sceneSize;
    const bool side = (end.x == 0 || end.x == size.width) && end.y > 0 && end.y < size.height;
    const FPoint mirrored =
        side ? FPoint{start.x, 2 * end.y - start.y} : FPoint{2 * end.x - start.x, start.y};
    buildTrack(*bullet, end, MathAide::CalcAngle(mirrored.x, mirrored.y, end.x, end.y));
}

void CBulletManager::addWaitingBullet(CBullet* bullet) {
    if (bullet) waiting_.emplace_back(bullet);
}

eng::RefPtr<CBullet> CBulletManager::TakeWaitingBullet() {
    if (waiting_.empty()) return {};
    eng::RefPtr<CBullet> oldest = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    return oldest;
}
