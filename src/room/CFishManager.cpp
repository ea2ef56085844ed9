/*
 * Holds the room's fish from the request for a path to their removal. A new fish waits in pending_
 * until the trace manager, whose listener this class is, hands back its path; then it joins
 * fishes_ and becomes a child node. OnFrame moves the fish, drops those that are gone and keeps
 * the lock lines on their targets. Bullet and net hits and sweeps are reported to the server, and
 * its answers come back through the catch and bomb methods, which start the deaths, coins and
 * effects. Hits on sweep fish are remembered in sweepHits_, so that a sweep's result can still be
 * shown after its fish has left.
 */
#include "room/CFishManager.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "app/AutoScreen.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/Dictionary.h"
#include "media/GameSoundManager.h"
#include "protocol/CGameData.h"
#include "protocol/Ucs2Text.h"
#include "room/BoundingBox.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CGameManager.h"
#include "room/CLockFishManager.h"
#include "room/CTraceManager.h"
#include "room/FishKindTables.h"
#include "room/GameRecords.h"
#include "room/RoomReach.h"
#include "room/effects/CBoomSword.h"
#include "room/effects/CLightningRays.h"
#include "room/effects/CMultiHeadMissile.h"

namespace {

using roomreach::playEffect;
using roomreach::playField;
using roomreach::shakeRoom;

// SelectFish passes over kinds below this one, so a touch cannot pick them.
constexpr int32_t kLowestLockableKind = 9;
constexpr int32_t kFreezingKind = fishkind::kFreezing;
constexpr int32_t kAreaBombKind = fishkind::kAreaBomb;
constexpr int32_t kSweepAllKind = fishkind::kSweepAll;
constexpr int32_t kFirstKingKind = fishkind::kFirstKing;
constexpr int32_t kPrizeKind = fishkind::kPrize;
constexpr int32_t kGrowingKind = fishkind::kGrowing;
// Given to fish caught by a sweep or bomb, since those results carry no catch byte.
constexpr uint8_t kSweptCatchByte = 255;
constexpr int kEffectZ = 1000;
constexpr int kBombPictureZ = 1001;
constexpr const char* kElectricSound = "FishSounds/effect/electric_sound.mp3";
constexpr const char* kFork = "UI/fish_fork.png";

// The room names of each style, by their keys in the room names' dictionary.
constexpr const char* kStyleKeys[fishkind::kStyleCount][2] = {
    {"BaiPaoFangName", "BiSaiFangChujiName"},
    {"QianPaoFangName", "BiSaiFangZhongjiName"},
    {"WanPaoFangName", "BiSaiFangGaojiName"},
};

// Without a play field the effect is not added to anything.
void addEffect(eng::Node* effect, int z) {
    if (eng::Node* field = playField()) field->addChild(effect, z);
}

// The numbers are compared by their bits, so a request matches its own copy exactly, even for a
// NaN. The fish id is not compared because the callers search a list that belongs to one id.
bool sameRequest(const FishTraceInfoEx& a, const FishTraceInfoEx& b) {
    return a.firstPath == b.firstPath &&
           std::bit_cast<uint32_t>(a.delay) == std::bit_cast<uint32_t>(b.delay) &&
           std::bit_cast<uint64_t>(a.offset) == std::bit_cast<uint64_t>(b.offset);
}

// Kinds that neither a bomb nor the covered box takes.
bool isSpecialKind(int32_t kind) {
    // The range takes in the kings, kinds 30 to 39, and the prize fish, kind 40.
    return kind == kFreezingKind || kind == kAreaBombKind || kind == kSweepAllKind ||
           (kind >= kFirstKingKind && kind <= kPrizeKind);
}

// False for an inactive fish and for one past its path. In the latter case `out` still receives
// the last point, so the result must be tested before the point is used.
bool currentPoint(const CFish& fish, FPointAngle& out) {
    return fish.isActive() && fish.GetFishPosition(out);
}

// The origin when there is no room or no cannon manager.
eng::Vec2 cannonPosition(uint16_t seat) {
    CGameManager* room = CGameManager::GetInstance();
    if (!room || !room->getCannonManager()) return {};
    return room->getCannonManager()->GetCannonPos(seat);
}

// Coins start at the fish's point on its path, so a fish that has run past its last point gives
// none.
void flyCoins(const CFish& fish, uint16_t seat, int64_t score) {
    CGameManager* room = CGameManager::GetInstance();
    FPointAngle at;
    if (!room || !room->getCoinManager() || !currentPoint(fish, at)) return;
    room->getCoinManager()->BuildCoin(at, cannonPosition(seat), seat, score);
}

}  // namespace

CFishManager* CFishManager::fishManager() {
    auto* manager = new CFishManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    manager->loadCfg();
    // The style is read once from the current room's name, and fish made later through activeFish
    // use it.
    manager->style_ = roomStyleOf(toUtf8(CGameData::getInstance()->getCurGameRoom().szServerName));
    return static_cast<CFishManager*>(manager->autorelease());
}

void CFishManager::loadCfg() {
    // Cleared first so that a second load does not append another set and shift nothing but the
    // size.
    scales_.clear();
    for (int32_t kind = 0; kind < fishkind::kTableSize; ++kind) scales_.push_back(fishkind::scale(kind));
}

// A kind outside the table is drawn at its natural size.
float CFishManager::getFishScale(int32_t kind) const {
    return kind >= 0 && static_cast<size_t>(kind) < scales_.size() ? scales_[static_cast<size_t>(kind)]
                                                                   : 1.0f;
}

// Style 0 is the answer for an empty name, an unreadable dictionary and a name that matches no
// key.
int32_t CFishManager::roomStyleOf(const std::string& roomName) {
    if (roomName.empty()) return 0;
    eng::RefPtr<eng::Dictionary> names(eng::Dictionary::createWithContentsOfFile(kRoomNamesFile));
    if (!names) return 0;
    for (int32_t style = 0; style < fishkind::kStyleCount; ++style) {
        // Each style has two room names, and either of them selects it.
        for (const char* key : kStyleKeys[style])
            if (names->valueForKey(key) == roomName) return style;
    }
    return 0;
}

CFishManager::~CFishManager() {
    // Gives up the listener role, so the trace manager keeps no pointer to a deleted object.
    setTraceManager(nullptr);
}

void CFishManager::setTraceManager(CTraceManager* traces) {
    // The old trace manager's listener is cleared only while it is still this object; another
    // listener set since then is left in place.
    if (traces_ && traces_->GetTraceListener() == this) traces_->SetTraceListener(nullptr);
    traces_ = eng::RefPtr<CTraceManager>(traces);
    if (traces_) traces_->SetTraceListener(this);
}

CFish* CFishManager::activeFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth,
                                float boxHeight, float fifth, uint16_t zOrder) {
    // The fish is not yet held by the manager: it must go through addPending or addFish, or the
    // autorelease frees it.
    return createFishOfKind(kind, fishId, multiple, boxWidth, boxHeight, fifth, style_, zOrder);
}

// The limit counts the waiting fish of all ids together. On false nothing was stored, and the fish
// remains the caller's concern.
bool CFishManager::addPending(CFish* fish, const FishTraceInfoEx& request) {
    if (!fish || pendingCount_ >= kMaxWaitingFish) return false;
    // One id may have several fish waiting, so each id has a queue in the order of the requests.
    pending_[request.fishId].push_back({eng::RefPtr<CFish>(fish), request});
    ++pendingCount_;
    return true;
}

void CFishManager::dropPending(const FishTraceInfoEx& request) {
    // The returned reference is dropped at once, which releases the waiting fish.
    takePending(request);
}

// Hands over the waiting fish that belongs to a request, or null when its id has none. With two
// entries of one id whose delays are 0 and 0.5, an answer with delay 0.5 takes the second and
// leaves the first waiting.
eng::RefPtr<CFish> CFishManager::takePending(const FishTraceInfoEx& request) {
    auto it = pending_.find(request.fishId);
    if (it == pending_.end()) return {};
    std::deque<Pending>& list = it->second;
    // Requests of one fish id come back in order unless their delays differ.
    auto match = std::find_if(list.begin(), list.end(),
                              [&](const Pending& entry) { return sameRequest(entry.request, request); });
    // Without an exact match the oldest entry is taken. That is valid because a queue is erased as
    // soon as it is empty, so one found in the map has at least one entry.
    if (match == list.end()) match = list.begin();
    // The reference is moved out before the entry is erased, so the fish survives the erasing.
    eng::RefPtr<CFish> fish = std::move(match->fish);
    list.erase(match);
    if (list.empty()) pending_.erase(it);
    --pendingCount_;
    return fish;
}

void CFishManager::OnFishTraceReady(CBuiltTrace& trace) {
    eng::RefPtr<CFish> fish = takePending(trace.request);
    // The answer may be for a fish that has already been dropped.
    if (!fish) return;
    FPointAngle first;
    // The side is read from the first point of the first path as the library holds it: x above 0
    // counts as the right. Without a trace manager or that point the fish counts as coming from
    // the left.
    const bool fromRight = traces_ && traces_->GetTracePos(trace.request.firstPath, 0, first) && first.x > 0;
    const CTraceLibrary::Points* second =
        traces_ ? traces_->GetLibrary().Find(trace.request.secondPath) : nullptr;
    // The path must be set before addFish, because autoFlip there reads the side the fish comes
    // from.
    fish->setTrace(trace, fromRight, second ? second->size() : 0);
    addFish(fish.get());
}

void CFishManager::OnFishTraceDropped(const FishTraceInfoEx& request) {
    // No path will come for this request, so the fish leaves the queue and frees its place under
    // the limit.
    takePending(request);
}

void CFishManager::addFish(CFish* fish) {
    // A fish that already has a parent is refused, which keeps it from being listed twice.
    if (!fish || fish->getParent()) return;
    fish->setScale(getFishScale(fish->getFishKind()));
    // Stamps rise by one with each addition, so removeFishAddedBefore can tell older fish from
    // newer ones.
    fish->setAdditionStamp(additions_++);
    fishes_.emplace_back(fish);
    fish->autoFlip();
    addChild(fish, fish->getDrawingOrder());
}

// Does nothing when the fish is not in the list.
void CFishManager::removeFish(CFish* fish) {
    auto it = std::find_if(fishes_.begin(), fishes_.end(), [fish](const auto& f) { return f.get() == fish; });
    if (it != fishes_.end()) removeAt(static_cast<size_t>(it - fishes_.begin()));
}

void CFishManager::removeAt(size_t index) {
    // This reference keeps the fish alive while the list and then the parent let go of it.
    eng::RefPtr<CFish> fish = std::move(fishes_[index]);
    fishes_.erase(fishes_.begin() + static_cast<std::ptrdiff_t>(index));
    fish->removeFromParent();
}

// The first fish with the id in whatever state, dying ones included.
CFish* CFishManager::GetFish(int32_t fishId) const {
    for (const auto& fish : fishes_)
        if (fish->getFishId() == fishId) return fish.get();
    return nullptr;
}

// Only a swimming fish is found, so a catch that names a dying or gone fish has no effect.
CFish* CFishManager::GetAliveFish(int32_t fishId) const {
    for (const auto& fish : fishes_)
        if (fish->getFishId() == fishId && fish->getFishStatus() == kFishSwimming) return fish.get();
    return nullptr;
}

void CFishManager::OnFrame(float dt, bool frozen) {
    // A fish moves only while the counter is above its batch stamp; without a trace manager the
    // largest value stands in, so fish are not held back waiting for their batch.
    const int32_t counter = traces_ ? traces_->GetBatchCounter() : INT32_MAX;
    CGameManager* room = CGameManager::GetInstance();
    CLockFishManager* locks = room ? room->getLockFishManager() : nullptr;
    // The index is raised only when the fish stays. After a removal the next fish has moved into
    // the same index and would otherwise be skipped for this frame.
    for (size_t i = 0; i < fishes_.size();) {
        CFish* fish = fishes_[i].get();
        fish->OnFrame(dt, frozen, counter);
        if (fish->getFishStatus() == kFishGone) {
            removeGoneAt(i);
            continue;
        }
        // Done after the move, so the lock line ends at the new position.
        if (locks) followLocks(fish, *locks);
        ++i;
    }
}

// Locks on the fish are cleared while its id can still be read from the list. Ids of 0 or below do
// not count as a lock.
void CFishManager::removeGoneAt(size_t index) {
    CGameManager* room = CGameManager::GetInstance();
    if (CLockFishManager* locks = room ? room->getLockFishManager() : nullptr) {
        const int32_t id = fishes_[index]->getFishId();
        for (uint16_t seat = 0; seat < game::kSeatCount; ++seat)
            if (locks->GetLockFishId(seat) == id && id > 0) locks->ClearLockTrace(seat);
    }
    removeAt(index);
}

// Each seat locked on this fish has its line moved along. The lock is cleared once the fish is
// dying or its position leaves the screen.
void CFishManager::followLocks(CFish* fish, CLockFishManager& locks) {
    for (uint16_t seat = 0; seat < game::kSeatCount; ++seat) {
        if (locks.GetLockFishId(seat) != fish->getFishId() || locks.GetLockFishId(seat) <= 0) continue;
        const eng::Vec2& at = fish->getPosition();
        const bool shown = fish->getFishStatus() == kFishSwimming && InsideScreen(FPointAngle{at.x, at.y, 0});
        if (shown) {
            locks.UpdateLockTrace(seat, at.x, at.y);
        } else {
            locks.ClearLockTrace(seat);
        }
    }
}

// The bullet takes the first fish it touches in the order of addition and stops there, so it never
// hits two. Gone fish met on the way are removed, with the same index rule as in OnFrame.
bool CFishManager::BulletHitTest(CBullet* bullet) {
    if (!bullet) return false;
    for (size_t i = 0; i < fishes_.size();) {
        CFish* fish = fishes_[i].get();
        if (fish->getFishStatus() == kFishGone) {
            removeGoneAt(i);
            continue;
        }
        if (fish->getFishStatus() == kFishSwimming && fish->BulletHitTest(bullet)) {
            // Remembered now because the answer to a sweep may arrive when this fish is no longer
            // there.
            noteSweepHit(*fish, *bullet);
            return true;
        }
        ++i;
    }
    return false;
}

// True means that the net is full, not that it touched something: with fewer than kMaxNetFish fish
// the result is false although each of them was reported.
bool CFishManager::NetHitTest(CBullet* bullet) {
    CGameManager* room = CGameManager::GetInstance();
    if (!bullet || !room) return false;
    const uint16_t own = room->getOwnSeat();
    // Catches are reported only for bullets of the own seat or those it acts for as proxy; other
    // nets are ignored here.
    if (bullet->getSeat() != own && bullet->getProxySeat() != own) return false;
    int touched = 0;
    for (const auto& fish : fishes_) {
        if (!fish->NetHitTest(bullet)) continue;
        noteSweepHit(*fish, *bullet);
        // A bullet without a positive id cannot be named in the request, so the touched fish are
        // stored on the bullet instead.
        if (bullet->getBulletId() > 0) {
            room->SendCatchFish(fish->getFishId(), bullet->getSeat(), bullet->getBulletId(),
                                bullet->getKind(), bullet->getMultiple(), bullet->getLockFishId());
        } else {
            bullet->addPendingFishId(fish->getFishId());
        }
        if (++touched == kMaxNetFish) return true;
    }
    return false;
}

// Returns -1 when nothing is hit, and `kind` is then left unchanged. The search does not stop at a
// match, so where fish overlap the one added last wins.
int32_t CFishManager::SelectFish(const eng::Vec2& point, int32_t& kind) const {
    int32_t selected = -1;
    for (const auto& fish : fishes_) {
        if (!fish->isActive() || fish->getFishStatus() == kFishDying) continue;
        if (fish->getFishKind() < kLowestLockableKind || !InsideScreen(fish.get())) continue;
        if (!fish->TouchHitTest(point)) continue;
        selected = fish->getFishId();
        kind = fish->getFishKind();
    }
    return selected;
}

void CFishManager::CatchFish(uint16_t seat, int32_t fishId, int64_t score, uint8_t catchByte,
                             uint32_t prize) {
    CFish* fish = GetAliveFish(fishId);
    if (!fish) return;
    // Holds the fish through the calls below, which may lead to its removal.
    const eng::RefPtr<CFish> keep(fish);
    fish->CatchFish(seat, score, catchByte, prize);
    flyCoins(*fish, seat, score);
    if (fish->getFishKind() == kFreezingKind) {
        // The caught fish itself is passed along with the freeze.
        if (CGameManager* room = CGameManager::GetInstance()) room->setFrozen(true, fish);
    }
}

void CFishManager::HitFishBdn(uint16_t /*seat*/, int32_t fishId, int32_t multiple) {
    CFish* fish = GetFish(fishId);
    // The kind is tested because only this kind's multiple grows; a message for another fish is
    // ignored.
    if (fish && fish->getFishKind() == kGrowingKind) fish->setFishMultiple(multiple);
}

// Keeps, for each of the latest sweep fish hit, its place and the multiple each seat last hit it
// with. Bullets without a valid seat are left out because the seat is the array index.
void CFishManager::noteSweepHit(const CFish& fish, const CBullet& bullet) {
    if (!fishkind::isSweep(fish.getFishKind()) || !game::isSeat(bullet.getSeat())) return;
    SweepHit* hit = findSweepHit(fish.getFishId());
    if (!hit) {
        // The records form a ring: a new fish overwrites the oldest entry, and after the last slot
        // the index returns to 0.
        hit = &sweepHits_[nextSweepHit_];
        nextSweepHit_ = (nextSweepHit_ + 1) % sweepHits_.size();
        *hit = SweepHit{fish.getFishId(), fish.getFishKind(), {}, {}};
    }
    // Refreshed with every hit, so the record holds the last known place of the fish.
    hit->position = fish.getPosition();
    hit->multiple[bullet.getSeat()] = bullet.getMultiple();
}

// Id 0 is never found, so a record with that id does not pass for a real hit.
const CFishManager::SweepHit* CFishManager::findSweepHit(int32_t fishId) const {
    for (const SweepHit& hit : sweepHits_)
        if (hit.fishId == fishId && fishId != 0) return &hit;
    return nullptr;
}

// 0 means that no hit by this seat is known, and the caller then looks for another multiple.
int32_t CFishManager::GetSweepHitMultiple(int32_t sweepId, uint16_t seat) const {
    const SweepHit* hit = findSweepHit(sweepId);
    return hit && game::isSeat(seat) ? hit->multiple[seat] : 0;
}

// Catches the listed fish that still swim and appends their places to `points`, which the callers
// use as targets for their effects. Each score is worked out here: a fish of multiple 30 under a
// cannon multiple of 1000 gives 30000.
void CFishManager::catchListed(uint16_t seat, int32_t multiple, const int32_t* ids, int32_t count,
                               bool clearSound, bool clearBoom, std::vector<eng::Vec2>& points) {
    for (int32_t i = 0; i < count; ++i) {
        CFish* fish = GetAliveFish(ids[i]);
        if (!fish) continue;
        // Needed because the fish is still used after its death has begun.
        const eng::RefPtr<CFish> keep(fish);
        // Both factors may be large: the product is taken in 64 bits.
        const int64_t score = static_cast<int64_t>(fish->getFishMultiple()) * static_cast<int64_t>(multiple);
        // Both flags must be cleared before CatchFish, which reads them; otherwise a large sweep
        // would start a sound or an effect for each fish.
        if (clearSound) fish->setCatchSound(false);
        if (clearBoom) fish->setBoomEffect(false);
        fish->CatchFish(seat, score, kSweptCatchByte, 0);
        flyCoins(*fish, seat, score);
        points.push_back(fish->getPosition());
    }
}

void CFishManager::CatchSweepFishResult(uint16_t seat, int32_t sweepId, int64_t score, const int32_t* ids,
                                        int32_t count) {
    const SweepHit* hit = findSweepHit(sweepId);
    CFish* sweep = GetAliveFish(sweepId);
    const eng::RefPtr<CFish> keep(sweep);
    // The living fish is asked first, then the remembered hit; -1 means that neither is known.
    int32_t kind = sweep ? sweep->getFishKind() : hit ? hit->kind : -1;
    eng::Vec2 from = sweep ? sweep->getPosition() : hit ? hit->position : eng::Vec2{};
    // The sweep fish gets the score sent by the server, while the scores of the listed fish are
    // computed from the multiple below.
    if (sweep) {
        sweep->CatchFish(seat, score, kSweptCatchByte, 0);
        flyCoins(*sweep, seat, score);
    }
    // The multiple of the seat's last hit is preferred because the cannon may have been changed
    // since. The cannon's present multiple is used only when no hit is known.
    int32_t multiple = GetSweepHitMultiple(sweepId, seat);
    if (multiple <= 0) {
        CGameManager* room = CGameManager::GetInstance();
        multiple = room && room->getCannonManager() ? room->getCannonManager()->GetCannonMultiple(seat) : 0;
    }
    // The list is a member that is used again for each result, and catchListed only appends.
    points_.clear();
    catchListed(seat, multiple, ids, count, true, kind == kSweepAllKind, points_);
    // Without the sweep fish or a hit of it there is nowhere to draw the effect from.
    if (points_.empty() || kind < 0) return;
    // The sweep-all star throws forks at the caught fish; the other sweeps send lightning to them.
    if (kind == kSweepAllKind) {
        CMultiHeadMissile* missile = CMultiHeadMissile::create(kFork, from, points_, 2000);
        addEffect(missile, kEffectZ);
        missile->play();
    } else {
        CLightningRays* rays =
            CLightningRays::create("UI/electronic/spr_lightning_%02d.jpg", 1, 4, points_, 0.1f, 6);
        rays->setPosition(from);
        addEffect(rays, kEffectZ);
        rays->play();
    }
}

void CFishManager::LocalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids,
                                   int32_t count) {
    std::vector<eng::Vec2> points;
    // Sound and effect of the single fish are switched off, since the bomb brings its own.
    catchListed(seat, multiple, ids, count, true, true, points);
    playEffect(kElectricSound);
    const eng::Vec2 at{centre.x, centre.y};
    if (eng::Sprite* burst = eng::Sprite::create("GameMenu/local_bomb_01.png")) {
        eng::Animation* frames = eng::Animation::create();
        // Eight pictures at 0.1 seconds shown twice last 1.6 seconds; with the fade the burst
        // removes itself after 2.6 seconds.
        for (int f = 1; f <= 8; ++f)
            frames->addSpriteFrameWithFileName(frameFileName("GameMenu/local_bomb_%02d.png", f));
        frames->setDelayPerUnit(0.1f);
        frames->setLoops(2);
        frames->setRestoreOriginalFrame(false);
        burst->setPosition(at);
        burst->setScale(2);
        addEffect(burst, kBombPictureZ);
        burst->runAction(eng::Sequence::create(
            {eng::Animate::create(frames), eng::FadeOut::create(1), eng::RemoveSelf::create()}));
    }
    // Lightning needs targets, so it is left out when no fish was caught; the sound, the burst and
    // the shaking come in either case.
    if (!points.empty()) {
        CLightningRays* rays =
            CLightningRays::create("UI/electronic/spr_lightning_%02d.png", 1, 5, points, 0.1f, 3);
        rays->setPosition(at);
        addEffect(rays, kEffectZ);
        rays->play();
    }
    shakeRoom();
}

void CFishManager::GlobalBombResult(FPoint centre, uint16_t seat, int32_t multiple, const int32_t* ids,
                                    int32_t count) {
    std::vector<eng::Vec2> points;
    catchListed(seat, multiple, ids, count, true, true, points);
    playEffect(kElectricSound);
    const eng::Vec2 at{centre.x, centre.y};
    if (eng::Sprite* star = eng::Sprite::create("Fish_Bodan/fish24.png")) {
        star->setPosition(at);
        addEffect(star, kBombPictureZ);
        // 720 degrees in two seconds are two full turns, followed by a fade of one second before
        // the star removes itself.
        star->runAction(eng::Sequence::create(
            {eng::RotateTo::create(2, 720), eng::FadeOut::create(1), eng::RemoveSelf::create()}));
    }
    // Swords and forks appear only when fish were caught. The swords lie at order 0, below the
    // forks at 1000 and the star at 1001.
    if (!points.empty()) {
        CBoomSword* sword = CBoomSword::create("UI/boomingEffects/sword.png", 25, 8, 2048, 384, 10, 0.2f);
        sword->setPosition(at);
        addEffect(sword, 0);
        sword->playBoom();
        CMultiHeadMissile* missile = CMultiHeadMissile::create(kFork, at, points, 1000);
        addEffect(missile, kEffectZ);
        missile->play();
    }
    shakeRoom();
}

// Decides whether a sweep fish takes a candidate. It goes by the candidate's current path point,
// not by its hit box, and that point must be on the screen.
bool CFishManager::sweepTakes(const CFish& sweep, const FPointAngle& at, const CFish& candidate) const {
    FPointAngle point;
    if (!currentPoint(candidate, point) || !InsideScreen(point)) return false;
    const int32_t kind = sweep.getFishKind();
    if (kind == kAreaBombKind) {
        if (candidate.getFishKind() == kPrizeKind) return false;
        CGameManager* room = CGameManager::GetInstance();
        if (!room) return false;
        // The area has the room's size and is centred on the bomb fish and turned with it.
        return BoundingBox::CreateBoundingBox(room->getAreaBombWidth(), room->getAreaBombHeight(), at.x, at.y,
                                              at.angle)
            .ComputeCollision(point.x, point.y);
    }
    if (kind == kSweepAllKind) return candidate.getFishKind() != kPrizeKind;
    // A king takes the fish of the kind shown inside it: king 33 takes kind 3.
    return candidate.getFishKind() == kind - kFirstKingKind;
}

// Only collects the ids and asks the server; the fish are caught when CatchSweepFishResult runs.
void CFishManager::CatchSweepFish(uint16_t seat, int32_t sweepId) {
    CFish* sweep = GetAliveFish(sweepId);
    FPointAngle at;
    if (!sweep || !currentPoint(*sweep, at)) return;
    const int32_t kind = sweep->getFishKind();
    if (!fishkind::isSweep(kind)) return;
    CMD_C_CatchSweepFish request;
    // The whole record is cleared first, so the unused id slots are sent as zeros.
    std::memset(&request, 0, sizeof(request));
    request.nFishID = sweepId;
    request.wChairID = seat;
    int32_t count = 0;
    for (const auto& fish : fishes_) {
        // The limit keeps the ids within the request's list; fish beyond it are left out, those
        // added last first.
        if (count >= game::kMaxFishIds) break;
        // The sweep fish is not listed among its own catch, since nFishID already names it.
        if (fish.get() == sweep || !sweepTakes(*sweep, at, *fish)) continue;
        request.nCatchFishID[count++] = fish->getFishId();
    }
    request.nCount = count;
    if (CGameManager* room = CGameManager::GetInstance()) room->SendCatchSweepFish(request);
}

// Writes the ids of the ordinary fish whose path point lies in the turned box and returns how many
// there are. `out` must have room for `max` ids, and entries beyond the result are not written.
int CFishManager::GetCoveredFishes(FPointAngle centre, int max, int32_t* out, float width,
                                   float height) const {
    const BoundingBox box = BoundingBox::CreateBoundingBox(width, height, centre.x, centre.y, centre.angle);
    int count = 0;
    for (const auto& fish : fishes_) {
        if (count >= max) break;
        FPointAngle point;
        if (isSpecialKind(fish->getFishKind()) || !currentPoint(*fish, point) || !InsideScreen(point))
            continue;
        if (box.ComputeCollision(point.x, point.y)) out[count++] = fish->getFishId();
    }
    return count;
}

// The edges themselves count as outside.
bool CFishManager::InsideScreen(const FPointAngle& point) {
    const eng::Size& size = CAutoScreen::sceneSize;
    return point.x > 0 && point.x < size.width && point.y > 0 && point.y < size.height;
}

bool CFishManager::InsideScreen(const CFish* fish) {
    FPointAngle point;
    // A fish past the end of its path counts as outside, although its last point may lie on the
    // screen.
    return fish && fish->GetFishPosition(point) && InsideScreen(point);
}

bool CFishManager::InsideScreen(const CFish* fish, float margin) {
    FPointAngle point;
    if (!fish || !fish->GetFishPosition(point)) return false;
    const eng::Size& size = CAutoScreen::sceneSize;
    // The margin is a share of each side: 0.1 on a width of 1000 leaves x between 100 and 900. At
    // 0.5 or more no point fits.
    return point.x > size.width * margin && point.x < size.width * (1 - margin) &&
           point.y > size.height * margin && point.y < size.height * (1 - margin);
}

void CFishManager::removeAllFish() {
    // Stamps are given out below additions_, so this mark covers every fish in the list. Fish
    // still waiting for a path are not touched.
    removeFishAddedBefore(additions_);
}

// The mark is an earlier value of the addition count: 5 removes the fish with stamps 0 to 4 and
// keeps those added later.
void CFishManager::removeFishAddedBefore(uint64_t mark) {
    std::vector<eng::RefPtr<CFish>> kept;
    std::vector<eng::RefPtr<CFish>> gone;
    // Both lists keep the order of addition, on which the hit tests and SelectFish depend.
    for (auto& fish : fishes_) (fish->getAdditionStamp() < mark ? gone : kept).push_back(std::move(fish));
    fishes_ = std::move(kept);
    for (auto& fish : gone) {
        // The list is already complete again at this point. The status is set for holders of a
        // reference that outlives the removal.
        fish->setFishStatus(CFish::kNoSeat, kFishGone);
        fish->removeFromParent();
    }
}
