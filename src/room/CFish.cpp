/*
 * Creates the room's fish, moves them along their paths, tests bullets against them and plays out
 * their capture. createFishOfKind picks the class for a kind, initFish builds the look with its
 * shadow and effect sprites, and setTrace hands over the path and makes the fish active. From then
 * on OnFrame walks the path one point per tick until it runs out. A catch goes through CatchFish
 * to setFishStatus, which stops the swimming and starts runDeath; the end of the death sequence
 * marks the fish as gone. Paths count y from the opposite edge to the play field, so positions are
 * turned over by the field's height.
 */
#include "room/CFish.h"

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "app/AutoScreen.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Animate.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "media/CResourcesManager.h"
#include "media/GameSoundManager.h"
#include "room/BoundingBox.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFishKinds.h"
#include "room/CGameManager.h"
#include "room/FishKindTables.h"
#include "room/RoomReach.h"
#include "room/effects/CBoomFlower.h"
#include "room/effects/CBoomSword.h"
#include "room/effects/CMoveBall.h"

namespace {

using roomreach::cannonLayer;
using roomreach::playEffect;
using roomreach::playField;
using roomreach::shakeRoom;

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
// Names the pending return to white, so that a new hit can find and stop it.
constexpr int kHitFlashTag = 0x5EED;
constexpr float kHitFlashSeconds = 0.2f;
constexpr int kShadowZ = -1000;
constexpr int kEffectZ = -1;
constexpr int kBoomEffectZ = 5;
constexpr const char* kScoreDigits = "UI/score_num_big.png";
constexpr const char* kIceBomb = "FishSounds/effect/ice_bomb.ogg";
constexpr const char* kIceBlade = "UI/boomingEffects/ice.png";
constexpr const char* kIcePiece = "UI/ding.png";

bool isOwnSeat(uint16_t seat) {
    const CGameManager* room = CGameManager::GetInstance();
    return room && seat == room->getOwnSeat();
}

// The own seat sits at the top edge, so the play field is turned round.
bool ownSeatLow() {
    const CGameManager* room = CGameManager::GetInstance();
    return room && room->getOwnSeat() < 2;
}

// The three kinds differ in two figures: A has 2 rings and a reach of 200, B has 2 and 300, C has
// 3 and 350. The burst hangs on the play field and not on the fish, so it does not vanish with it.
void swordBurst(const eng::Vec2& at, fishkind::Sword kind) {
    eng::Node* field = playField();
    if (!field || kind == fishkind::Sword::None) return;
    const int rings = kind == fishkind::Sword::C ? 3 : 2;
    const float reach = kind == fishkind::Sword::A ? 200.0f : kind == fishkind::Sword::B ? 300.0f : 350.0f;
    CBoomSword* burst = CBoomSword::create(kIceBlade, 25, rings, reach, 256, 10, 0.3f);
    burst->setPosition(at);
    field->addChild(burst);
    burst->playBoom();
}

// The freezing fish's shower: 20 to 49 ice pieces flung over the field.
void icePieces(const eng::Vec2& at) {
    eng::Node* layer = cannonLayer();
    if (!layer) return;
    std::minstd_rand random(std::random_device{}());
    const eng::Size& area = CAutoScreen::sceneSize;
    const float turn = ownSeatLow() ? 180.0f : 0.0f;
    const unsigned count = random() % 30 + 20;
    for (unsigned i = 0; i < count; ++i) {
        eng::Sprite* piece = eng::Sprite::create(kIcePiece);
        // The pieces share one picture, so if the first cannot be made the others need not be
        // tried.
        if (!piece) return;
        piece->setPosition(at);
        piece->setScale(static_cast<float>(random() % 10) / 10);
        // The lower bound of 1 keeps the remainder from dividing by zero while the field has no
        // size.
        const eng::Vec2 to{static_cast<float>(random() % std::max(1u, static_cast<unsigned>(area.width))),
                           static_cast<float>(random() % std::max(1u, static_cast<unsigned>(area.height)))};
        layer->addChild(piece);
        // Each piece lives 2.5 seconds (0.1 + 0.4 + 1.5 + 0.5) and then takes itself off the
        // layer; nothing else here removes it.
        piece->runAction(eng::Sequence::create({eng::RotateTo::create(0.1f, turn),
                                                eng::MoveTo::create(0.4f, to), eng::DelayTime::create(1.5f),
                                                eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
    }
}

}  // namespace

// The first matching test decides the class, and kinds without a class of their own become a plain
// CFish. A kind out of range gives null, so the caller must check the result.
CFish* createFishOfKind(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                        float fifth, int32_t style, uint16_t zOrder) {
    if (!game::isFishKind(kind)) return nullptr;
    if (kind == fishkind::kGrowing)
        return CFishBdn::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (kind == fishkind::kFreezing)
        return CFishFrozen::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (kind == fishkind::kAreaBomb)
        return CFishAreaBomb::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (kind == fishkind::kSweepAll)
        return CFish24::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (fishkind::isDish(kind))
        return CFishSanSi::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (fishkind::isKing(kind))
        return CFishKing::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    if (kind == fishkind::kPrize)
        return CFishPrize::create(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
    return CFish::fish(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder);
}

CFish* CFish::fish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                   float fifth, int32_t style, uint16_t zOrder) {
    auto* fish = new CFish();
    if (!fish->initFish(kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder)) {
        delete fish;
        return nullptr;
    }
    // The fish is handed over autoreleased: the caller has to add it to a parent or retain it, or
    // it goes when the pool is emptied.
    return static_cast<CFish*>(fish->autorelease());
}

bool CFish::initFish(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,
                     float fifth, int32_t style, uint16_t zOrder) {
    // The kind indexes the look, shadow, scale and configuration tables.
    if (!game::isFishKind(kind) || !eng::Sprite::init()) return false;
    kind_ = kind;
    fishId_ = fishId;
    multiple_ = multiple;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    fifth_ = fifth;
    style_ = style;
    zOrder_ = zOrder;
    shadow_ = eng::Sprite::create();
    shadow_->setAnchorPoint({0, 0});
    shadow_->setColor(eng::Color3B::BLACK);
    shadow_->setOpacity(kShadowOpacity);
    addChild(shadow_, kShadowZ);
    effect_ = eng::Sprite::create();
    effect_->setAnchorPoint({0.5f, 0.5f});
    effect_->setScale(kEffectScale);
    addChild(effect_, kEffectZ);
    // Must follow the fields and the shadow: it reads the style and kind for the look's name and
    // starts an animation on the shadow sprite.
    setFishAnimate();
    scoreLabel_ = eng::LabelAtlas::create("", kScoreDigits, 36, 44, '0');
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Puts the swimming look of a given kind, in this fish's style, on another sprite. Without such a
// look it returns false and leaves the sprite untouched.
bool CFish::runLiveLook(eng::Sprite* sprite, int32_t kind, bool restoreFirstFrame) const {
    CResourcesManager* catalogue = GetResourcesManager();
    eng::Animate* swim = catalogue->getAnimate(fishkind::lookName(style_, kind));
    if (!swim) return false;
    swim->getAnimation()->setRestoreOriginalFrame(restoreFirstFrame);
    sprite->runAction(eng::RepeatForever::create(swim));
    return true;
}

void CFish::setFishAnimate() {
    CResourcesManager* catalogue = GetResourcesManager();
    const std::string name = fishkind::lookName(style_, kind_);
    live_ = catalogue->getResAnimate(name);
    // A fish without a look also gets no death animation, so playDeathAndLeave will mark it as
    // gone at once.
    if (!live_) return;
    autorotate_ = live_->autorotate;
    if (eng::Animate* swim = catalogue->getAnimate(live_.get())) runAction(eng::RepeatForever::create(swim));
    // An action drives a single node, so the shadow cannot share the fish's animation and gets one
    // of its own.
    shadowRecord_ = catalogue->getResAnimate(name);
    if (eng::Animate* swim = catalogue->getAnimate(shadowRecord_.get()))
        shadow_->runAction(eng::RepeatForever::create(swim));
    death_ = catalogue->getResAnimate(name + "_die");
    // Kept as a pattern; playDeathAndLeave runs a clone of it.
    deathAction_ = catalogue->getAnimate(death_.get());
}

void CFish::setTrace(CBuiltTrace& trace, bool fromRight, size_t secondPathPoints) {
    request_ = trace.request;
    points_ = std::move(trace.points);
    pointIndex_ = 0;
    fromRight_ = fromRight;
    secondPathPoints_ = request_.secondPath >= 0 ? secondPathPoints : 0;
    // Wrapped because the start may lie beyond the second path's length; with no points there is
    // nothing to wrap by, so the index is 0.
    secondIndex_ = secondPathPoints_ > 0 ? wrapIndex(request_.secondStart, secondPathPoints_) : 0;
    setPosition(trace.start.x, CAutoScreen::sceneSize.height - trace.start.y);
    // Until this is set, OnFrame skips the fish and GetHitBox refuses it, so a fish without a path
    // neither moves nor can be hit.
    active_ = true;
    status_ = kFishSwimming;
}

// Runs the second path as a loop: with 3 points, index 2 is followed by 0.
void CFish::SelfTrackIdxOneStep() {
    // A second path of no points has no index to run.
    secondIndex_ = secondPathPoints_ > 0 ? (secondIndex_ + 1) % secondPathPoints_ : 0;
}

void CFish::OnFrame(float /*dt*/, bool frozen, int32_t batchCounter) {
    if (!active_ || status_ == kFishDying) return;
    // The fish waits at its start until the room's batch counter has passed its stamp; an equal
    // counter still holds it back.
    if (batchStamp_ >= batchCounter) return;
    // Stands before the frozen test, so a fish that has used up its path leaves even during a
    // freeze. It also guards the indexing of points_ below.
    if (IsPointOutofTrace()) {
        setFishStatus(kNoSeat, kFishGone);
        return;
    }
    if (frozen) return;
    const FPointAngle& p = points_[pointIndex_];
    setPosition(p.x, CAutoScreen::sceneSize.height - p.y);
    if (secondPathPoints_ > 0) SelfTrackIdxOneStep();
    if (autorotate_) {
        // Path angles are in radians and the sprite turns in degrees: half of pi becomes 90.
        setRotation(p.angle * kRadiansToDegrees);
    } else {
        setRotation(fromRight_ ? 180 : 0);
    }
    // Comes after the rotation, because the shadow is placed against the fish's new turn.
    placeShadow(getRotation() * kDegreesToRadians);
    // Moved on after use, so between ticks the index names the next point, one ahead of the
    // position on screen.
    ++pointIndex_;
}

// With an offset of (10, 0) and a fish turned by 90 degrees the shadow goes to (0, 10) in the
// fish's own space, and the fish's clockwise turn brings that back to (10, 0) on screen.
void CFish::placeShadow(float turn) {
    if (!shadow_) return;
    const FPoint offset = fishkind::shadowOffset(kind_);
    const float c = std::cos(turn), s = std::sin(turn);
    // Turned back against the fish's own turn, so it keeps its place on screen.
    shadow_->setPosition(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
}

// Gives the point in path coordinates, so a caller who needs the play field must turn y over. Past
// the end it fills in the last point but returns false; with no path at all, out is left as it
// was.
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
    // A fish that is waiting for its path, dying, gone or at the end of its path has no box, so
    // bullets pass through it.
    if (!active_ || status_ != kFishSwimming || IsPointOutofTrace()) return false;
    if (!(boxWidth_ > 0) || !(boxHeight_ > 0)) return false;  // such a box would hold every point
    const eng::Vec2& at = getPosition();
    // The sprite turns clockwise; the box turns the other way round.
    out = BoundingBox::CreateBoundingBox(boxWidth_, boxHeight_, at.x, at.y,
                                         kFullTurn - getRotation() * kDegreesToRadians);
    return true;
}

bool CFish::TouchHitTest(const eng::Vec2& point) const {
    // The turned box lies inside the circle through its corners: a point outside
    // that circle is outside the box, without turning it.
    const eng::Vec2& at = getPosition();
    const float dx = point.x - at.x, dy = point.y - at.y;
    // Compares squares to do without a root. A box of 80 by 60 has a diagonal of 100: a point 50
    // away gives 10000 against 10000 and goes on to the exact test, one 51 away gives 10404 and is
    // out.
    if (4 * (dx * dx + dy * dy) > boxWidth_ * boxWidth_ + boxHeight_ * boxHeight_) return false;
    BoundingBox box;
    return GetHitBox(box) && box.ComputeCollision(point.x, point.y);
}

bool CFish::bulletTouches(const CBullet& bullet) const {
    // A locked bullet flies through every fish but its own target; an id below 1 means no lock,
    // and then any fish can be hit.
    if (bullet.getLockFishId() >= 1 && bullet.getLockFishId() != fishId_) return false;
    return TouchHitTest(bullet.getPosition());
}

// The same test as BulletHitTest but without its effects: no red flash and no message to the
// server.
bool CFish::NetHitTest(const CBullet* bullet) const {
    return bullet && bulletTouches(*bullet);
}

bool CFish::BulletHitTest(CBullet* bullet) {
    if (!bullet || !bulletTouches(*bullet)) return false;
    flashHit();
    CGameManager* room = CGameManager::GetInstance();
    // The growing fish reports hits made at the room's highest multiple, and only for bullets that
    // the own seat fired or stands proxy for. Other bullets just make it flash.
    if (kind_ == fishkind::kGrowing && room && bullet->getMultiple() == room->getConfig().maxMultiple &&
        (isOwnSeat(bullet->getSeat()) || isOwnSeat(bullet->getProxySeat())))
        room->SendHitFishBdn(bullet->getSeat(), fishId_);
    return true;
}

void CFish::flashHit() {
    // Without this an earlier hit's timer would end the new flash too soon: with hits at 0 and 0.1
    // seconds the fish now stays red until 0.3, not 0.2.
    stopActionByTag(kHitFlashTag);
    setColor(eng::Color3B::RED);
    eng::Action* back =
        eng::Sequence::create({eng::DelayTime::create(kHitFlashSeconds),
                               eng::CallFunc::create([this] { setColor(eng::Color3B::WHITE); })});
    back->setTag(kHitFlashTag);
    runAction(back);
}

// Prize and score are stored first, so they are in place when setFishStatus starts the death. A
// look without a sound stays silent, and the boom flag turns off the catch effects but not the
// death itself.
void CFish::CatchFish(uint16_t seat, int64_t score, uint8_t /*catchByte*/, uint32_t prize) {
    prize_ = prize;
    caughtScore_ = score;
    const fishkind::CatchLook& look = fishkind::catchLook(kind_);
    if (catchSound_ && look.sound) playEffect(look.sound);
    setFishStatus(seat, kFishDying);
    SetBingo(seat, score);
    if (boomEffect_) runCatchEffect();
}

// The parts of a catch look are independent, and a kind may have several of them. The ice sound
// belongs to the sword burst and is not played for ice pieces alone.
void CFish::runCatchEffect() {
    const fishkind::CatchLook& look = fishkind::catchLook(kind_);
    if (look.ring) fishBoomEffects(look.ring);
    if (look.sword != fishkind::Sword::None) {
        swordBurst(getPosition(), look.sword);
        playEffect(kIceBomb);
    }
    if (look.icePieces) icePieces(getPosition());
    if (look.shake) shakeRoom();
}

void CFish::fishBoomEffects(const std::string& file) {
    // The ring is added to the fish's parent, so it plays to its end after the fish has left and
    // does not turn with it.
    eng::Node* layer = getParent();
    eng::ParticleSystem* ring = layer ? eng::ParticleSystem::create(file) : nullptr;
    if (!ring) return;
    ring->setPosition(getPosition());
    ring->setAnchorPoint({0.5f, 0.5f});
    ring->setAutoRemoveOnFinish(true);
    // A scale of -1 mirrors both axes, which amounts to a half turn for the seats that see the
    // field turned round.
    if (ownSeatLow()) ring->setScale(-1);
    layer->addChild(ring, kBoomEffectZ);
}

void CFish::SetBingo(uint16_t /*seat*/, int64_t /*score*/) {
    // The score label, ticket, plate and coin shower come with the coin layer's awards.
}

// Shows one still cell from the top row of the record's sheet: with cells 64 wide, column 3 starts
// at x 192. Without a record or a texture the present picture stays.
void CFish::SetFrame(int column, CResAnimate* record) {
    if (!record || record->texture.empty()) return;
    eng::Texture2D* sheet = eng::TextureCache::getInstance().addImage(record->texture);
    if (!sheet) return;
    const eng::Rect& frame = record->frameRect;
    setTexture(sheet);
    setTextureRect({frame.size.width * static_cast<float>(column), 0, frame.size.width, frame.size.height});
}

void CFish::setFishStatus(uint16_t seat, int32_t status) {
    status_ = status;
    if (status != kFishDying) return;
    // Ends the swimming and also a pending hit flash, which is why the colour is set back by hand
    // on the next line. It has to come before runDeath, or the death's own actions would be
    // stopped with the rest.
    stopAllActions();
    setColor(eng::Color3B::WHITE);
    runDeath(seat);
}

// The wait is an action of the fish itself, so a change to dying in the meantime cancels it
// through stopAllActions.
void CFish::leaveAfter(float seconds) {
    runAction(eng::Sequence::create({eng::DelayTime::create(seconds),
                                     eng::CallFunc::create([this] { setFishStatus(kNoSeat, kFishGone); })}));
}

void CFish::playDeathAndLeave() {
    if (!deathAction_) {
        // Without a death to show the fish would stay, dying and untouchable.
        setFishStatus(kNoSeat, kFishGone);
        return;
    }
    // The change to gone is the last step of the sequence, so stopping the fish's actions before
    // that would leave it dying.
    runAction(eng::Sequence::create({eng::Repeat::create(deathAction_->clone(), kDeathRepeats),
                                     eng::CallFunc::create([this] { setFishStatus(kNoSeat, kFishGone); })}));
}

void CFish::runDeath(uint16_t /*seat*/) {
    if (kind_ == fishkind::kDragon || kind_ == fishkind::kMermaid) {
        // The fish itself goes; its effect (a child) stays on screen.
        setOpacity(0);
        // The shadow is a sprite with an opacity of its own, so it is hidden separately.
        if (shadow_) shadow_->setVisible(false);
    }
    // The ball is drawn from the death record's sheet and frame, so without that record the dragon
    // goes without it.
    if (kind_ == fishkind::kDragon && boomEffect_ && death_ && cannonLayer()) {
        eng::Texture2D* sheet = eng::TextureCache::getInstance().addImage(death_->texture);
        const bool blue = style_ == 1;
        const int tint = style_ == 0 ? 0 : 100;
        CMoveBall* ball = CMoveBall::create(
            sheet, death_->frameRect,
            blue ? "UI/boomingEffects/dragon_tail_blue.plist" : "UI/boomingEffects/dragon_tail.plist",
            {0, 1000}, {0, 0}, 0.25f, tint, 100, 100, 4, 0.2f);
        ball->setRotation(ownSeatLow() ? 180 : 0);
        ball->setPosition(getPosition());
        ball->setAnchorPoint({0.5f, 0.5f});
        // Hung on the cannon layer and not on the fish, so it can outlast it.
        cannonLayer()->addChild(ball);
        ball->play();
    }
    if (kind_ == fishkind::kMermaid && boomEffect_ && effect_) {
        const eng::Size& area = CAutoScreen::sceneSize;
        CBoomFlower* flower = style_ == 2 ? CBoomFlower::create("UI/boomingEffects/shashen1_%d.png", 1, 60,
                                                                "UI/boomingEffects/shashen2_%d.png", 4, 20,
                                                                {area.width * 0.6f, area.height * 0.6f})
                                          : CBoomFlower::create("UI/boomingEffects/leaf%d.png", 8, 60,
                                                                "UI/boomingEffects/flower%d.png", 22, 40,
                                                                {area.width * 0.2f, area.height * 0.2f});
        flower->setPosition(0, 0);
        // The flower is a child of the fish's effect sprite, so unlike the dragon's ball it leaves
        // together with the fish.
        effect_->addChild(flower);
        flower->playBoom();
    }
    // Reached by every kind, with or without the extras above, since this is the step that ends in
    // the gone status.
    playDeathAndLeave();
}

// The shadow is flipped along, so its outline keeps matching the fish.
void CFish::FlipX(bool flip) {
    flipX_ = flip;
    setFlipX(flip);
    if (shadow_) shadow_->setFlipX(flip);
}

void CFish::FlipY(bool flip) {
    flipY_ = flip;
    setFlipY(flip);
    if (shadow_) shadow_->setFlipY(flip);
}

void CFish::autoFlip() {
    const CGameManager* room = CGameManager::GetInstance();
    // A fish from the right that does not follow its path's angle is turned by 180 degrees in
    // OnFrame, which puts it on its back; the vertical flip sets it upright again. Seats 0 and 1
    // see the field turned round, so for them the fish from the left need the flip.
    const bool flipped = room && room->getOwnSeat() < 2 ? !IsFromRight() : IsFromRight();
    FlipY(flipped);
    if (extra_) extra_->setRotation(flipped ? 180 : 0);
}
