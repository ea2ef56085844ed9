/*
 * Carries shots from the cannon to the opened net. Fire puts a bullet on a track of points that
 * ends at a scene edge; onFrame moves it, rebounds it when the track runs out, and asks the fish
 * manager for a hit, which turns it into a net. A bullet only marks itself dead, and the manager
 * then removes it, keeping bullets_ and the per-seat counts in live_ in step. Beside this, a queue
 * of sent shots waits for the server's echoes, each of which can claim one bullet.
 */
#include "room/CBulletManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "app/AutoScreen.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Animate.h"
#include "media/CResourcesManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/MathAide.h"
#include "ui/actions/RotateForever.h"

namespace {

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kNetScales[game::kBulletKindCount] = {0.5f, 0.6f, 0.7f, 0.8f, 1.5f, 1.5f, 1.5f};

std::string lookName(const char* sheet, int32_t kind) {
    return std::string("Animation ") + sheet + std::to_string(kind + 1);
}

// Takes the speed from the bullet, so setSpeed must come first. Resetting the next point makes the
// bullet start the new track from its beginning.
void buildTrack(CBullet& bullet, FPoint from, float angle) {
    const FPoint to = CBulletManager::GetTargetPoint(from.x, from.y, angle);
    const float xs[2] = {from.x, to.x};
    const float ys[2] = {from.y, to.y};
    MathAide::BuildLinearTrack(xs, ys, 2, bullet.track(), bullet.getSpeed());
    bullet.set_angle(angle);
    bullet.setNextPoint(0);
}

}  // namespace

// The result is autoreleased, so the caller has to take a reference to keep it; null when init
// fails. A missing flight animation is tolerated.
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
    CResourcesManager* catalogue = GetResourcesManager();
    if (eng::Animate* fly = catalogue->getAnimate(lookName("bullet_", kind)))
        bullet->runAction(eng::RepeatForever::create(fly));
    if (kind == kSpinningKind) bullet->runAction(RotateForever::create(kSpinTurnsPerSecond));
    // Held by reference because it is not played until CastingNet.
    bullet->net_ = eng::RefPtr<eng::Animate>(catalogue->getAnimate(lookName("net_", kind)));
    return static_cast<CBullet*>(bullet->autorelease());
}

float CBullet::netScale(int32_t kind) {
    return kNetScales[game::isBulletKind(kind) ? kind : 0];
}

// Keeps only the leading part and marks the magnitude with a character: 350 becomes "3:", 2500
// becomes "2;" and 120000 becomes "12<".
void CBullet::bulletMultipleToString(int32_t multiple, std::string& text) {
    if (multiple <= 0) {
        text.clear();
    } else if (multiple < 100) {
        text = std::to_string(multiple);
    } else if (multiple < 1000) {
        text = std::to_string(multiple / 100) + ":";
    } else if (multiple < 10000) {
        text = std::to_string(multiple / 1000) + ";";
    } else {
        text = std::to_string(multiple / 10000) + "<";
    }
}

void CBullet::set_angle(float angle) {
    angle_ = angle;
    setRotation(angle * kRadiansToDegrees);
}

// Advances one track point per call, whatever dt is; dt only feeds the age, which also grows while
// the net is open.
void CBullet::onFrame(float dt) {
    age_ += dt;
    if (state_ != kFlying || track_.empty()) return;
    if (next_ >= track_.size()) {
        // The rebound replaces the track and sets next_ back to 0, so the read below is in range
        // again unless the new track is empty.
        CBulletManager::ReboundBullet(this);
        if (track_.empty()) return;
    }
    const FPoint& p = track_[next_++];
    setPosition(p.x, p.y);
}

// Leaves the flying state at once, so the bullet is neither moved nor hit-tested while the net
// opens. The callback must stay last in the sequence, since it marks the bullet dead.
void CBullet::CastingNet() {
    state_ = kNet;
    stopAllActions();
    std::vector<eng::FiniteTimeAction*> steps = {eng::ScaleTo::create(kNetStartSeconds, kNetStartScale),
                                                 eng::ScaleTo::create(kNetOpenSeconds, netScale(kind_))};
    if (net_) steps.push_back(net_.get());
    steps.push_back(eng::CallFuncN::create([this](eng::Node* node) { CastingNetOver(node); }));
    runAction(eng::Sequence::create(steps));
}

void CBullet::CastingNetOver(eng::Node* /*node*/) {
    state_ = kDead;
}

// Duplicates, and fish beyond kMaxNetFish, are dropped silently.
void CBullet::addPendingFishId(int32_t fishId) {
    if (pendingFishIds_.size() >= kMaxNetFish) return;
    if (std::find(pendingFishIds_.begin(), pendingFishIds_.end(), fishId) != pendingFishIds_.end()) return;
    pendingFishIds_.push_back(fishId);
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
    // A speed of zero or less would never leave the cannon.
    if (!game::isSeat(seat) || !(speed > 0) || !std::isfinite(speed)) return nullptr;
    CBullet* bullet = CBullet::bullet(kind, bulletId, multiple, seat, netSize);
    if (!bullet) return nullptr;
    bullet->setProxySeat(proxySeat);
    bullet->setLockFishId(lockFishId);
    bullet->setSpeed(speed);
    buildTrack(*bullet, {x, y}, angle);
    if (!bullet->track().empty()) bullet->setPosition(bullet->track().front().x, bullet->track().front().y);
    // The server remembers as many bullets of a seat; an older one could not catch.
    if (live_[seat] >= kMaxSeatBullets) retireOldest(seat);
    ++live_[seat];
    addChild(bullet);
    bullets_.emplace_back(bullet);
    return bullet;
}

// Fire appends and removeAt keeps the order, so the first match is the seat's oldest bullet, even
// if its net is already open.
void CBulletManager::retireOldest(uint16_t seat) {
    auto oldest = std::find_if(bullets_.begin(), bullets_.end(),
                               [seat](const auto& bullet) { return bullet->getSeat() == seat; });
    if (oldest != bullets_.end()) removeAt(static_cast<size_t>(oldest - bullets_.begin()));
}

void CBulletManager::onFrame(float dt, bool /*frozen*/) {
    ageWaiting(dt);
    for (size_t i = 0; i < bullets_.size();) {
        CBullet* bullet = bullets_[i].get();
        bullet->onFrame(dt);
        if (bullet->getState() == CBullet::kFlying) {
            // A bullet that met no fish in its lifetime ends where it is.
            if (bullet->getAge() >= kLifetimeSeconds) {
                bullet->setState(CBullet::kDead);
            } else {
                hitTest(bullet);
            }
        }
        if (bullet->getState() == CBullet::kDead) {
            // The next bullet moves into slot i, so the index must not advance.
            removeAt(i);
            continue;
        }
        ++i;
    }
}

void CBulletManager::hitTest(CBullet* bullet) {
    CGameManager* room = CGameManager::GetInstance();
    CFishManager* fish = room ? room->getFishManager() : nullptr;
    if (!fish || !fish->BulletHitTest(bullet)) return;
    // The state changes before the net test, so NetHitTest sees a bullet that is already a net.
    bullet->CastingNet();
    fish->NetHitTest(bullet);
}

void CBulletManager::removeAt(size_t index) {
    // This reference keeps the bullet alive after the erase, for the calls below.
    eng::RefPtr<CBullet> bullet = std::move(bullets_[index]);
    bullets_.erase(bullets_.begin() + static_cast<std::ptrdiff_t>(index));
    bullet->removeFromParent();
    if (live_[bullet->getSeat()] > 0) --live_[bullet->getSeat()];
}

void CBulletManager::InvalidateAllBullets() {
    for (auto& bullet : bullets_) bullet->removeFromParent();
    for (auto& shot : waiting_) shot.bullet->removeFromParent();
    bullets_.clear();
    waiting_.clear();
    live_.fill(0);
}

// Angle 0 points along +y and grows towards +x. tx and ty are the distances to the edges ahead,
// and the shorter one wins: in a 1280 x 720 scene, 45 degrees from (640, 0) gives about 905 and
// 1018, so the exit is (1280, 640).
FPoint CBulletManager::GetTargetPoint(float x, float y, float angle) {
    const eng::Size& size = CAutoScreen::sceneSize;
    const float dx = std::sin(angle), dy = std::cos(angle);
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float tx = dx > 0 ? (size.width - x) / dx : dx < 0 ? -x / dx : kNever;
    const float ty = dy > 0 ? (size.height - y) / dy : dy < 0 ? -y / dy : kNever;
    float t = std::min(tx, ty);
    // A start on or beyond an edge and heading outward gives no positive distance; the result is
    // then the start itself, clamped into the scene.
    if (!(t > 0) || t == kNever) t = 0;
    FPoint exit{std::clamp(x + dx * t, 0.0f, size.width), std::clamp(y + dy * t, 0.0f, size.height)};
    // The edge that stops the ray is met exactly, so a rebound knows which one it was.
    if (t > 0 && tx <= ty) exit.x = dx > 0 ? size.width : 0;
    // In an exact corner both conditions hold and both coordinates are snapped.
    if (t > 0 && ty <= tx) exit.y = dy > 0 ? size.height : 0;
    return exit;
}

// Mirrors the last leg's start to get a point ahead on the new leg. With start (640, 0) and end
// (1280, 640) on the right edge, that point is (640, 1280), so the bullet goes on up and to the
// left. The fish lock ends with the first rebound.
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

// The angle and lock are stored as sent because a rebound changes the bullet's own values before
// the echo may arrive. A full queue gives up its oldest shot.
void CBulletManager::addWaitingBullet(CBullet* bullet, float sentAngle, int32_t sentLockFishId) {
    if (!bullet) return;
    if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
    waiting_.push_back({eng::RefPtr<CBullet>(bullet), sentAngle, sentLockFishId, 0});
}

void CBulletManager::ageWaiting(float dt) {
    for (WaitingShot& shot : waiting_) shot.waited += dt;
    // Echoes come in the order of the shots: the oldest waited longest.
    while (!waiting_.empty() && waiting_.front().waited > kMaxEchoWaitSeconds) waiting_.pop_front();
}

eng::RefPtr<CBullet> CBulletManager::TakeWaitingBullet(const CMD_S_UserFire& echo) {
    const int32_t id = echo.nBulletID;
    // Without this, a repeated echo would take the bullet of the next equal shot. Ids of zero or
    // less are not tracked.
    if (id > 0 && std::find(takenIds_.begin(), takenIds_.end(), id) != takenIds_.end()) return {};
    const int32_t multiple = echo.nMultiple, kind = echo.nBulletKind, lock = echo.nLockFishID;
    // Compared bit for bit, so the echo must return exactly the float that was sent.
    const auto angle = std::bit_cast<uint32_t>(float{echo.fAngle});
    // The echo repeats the shot as it was sent; echoes of shots that differ can
    // then not take each other's bullets, and among equal shots the order holds.
    auto answered = std::find_if(waiting_.begin(), waiting_.end(), [&](const WaitingShot& shot) {
        return shot.bullet->getMultiple() == multiple && shot.bullet->getKind() == kind &&
               shot.lockFishId == lock && std::bit_cast<uint32_t>(shot.angle) == angle;
    });
    if (answered == waiting_.end()) return {};
    eng::RefPtr<CBullet> bullet = std::move(answered->bullet);
    waiting_.erase(answered);
    // Remembered only after a match, and only for the last kRememberedIds ids.
    if (id > 0) {
        takenIds_.push_back(id);
        if (takenIds_.size() > kRememberedIds) takenIds_.pop_front();
    }
    return bullet;
}
