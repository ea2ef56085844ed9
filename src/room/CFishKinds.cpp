/*
 * Builds the look and plays the death of the fish kinds that differ from the plain fish. Each
 * create goes through initialised, whose initFish runs the class's setFishAnimate; that fills the
 * records and hangs child sprites on the fish. Later the flips and autoFlip keep those children in
 * step with the facing, and runDeath changes their actions once the base class has stopped the
 * fish's own. A death ends by setting the status to gone, at once or after a delay, and the fish
 * manager then takes the fish out. Child sprites are held as plain pointers, so a child removed
 * early has its pointer cleared.
 */
#include "room/CFishKinds.h"

#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/Animate.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "media/CResourcesManager.h"
#include "room/CCannonManager.h"
#include "room/CGameManager.h"
#include "room/FishKindTables.h"
#include "room/RoomReach.h"
#include "room/effects/CBoomSword.h"
#include "ui/actions/BounceScale.h"
#include "ui/actions/RotateForever.h"

// The body is the same for these classes, but it must be a member of each one to reach the private
// constructor and the protected initialised. The result is autoreleased, or null when initFish
// fails.
#define FISH_KIND_CREATE_DEFINITION(Class)                                                                  \
    Class* Class::create(int32_t kind, int32_t fishId, int32_t multiple, float boxWidth, float boxHeight,   \
                         float fifth, int32_t style, uint16_t zOrder) {                                     \
        return initialised(new Class(), kind, fishId, multiple, boxWidth, boxHeight, fifth, style, zOrder); \
    }

namespace {

constexpr float kDeathSpin = 1;  // turns per second
// Half a turn per second, so one turn takes two seconds; at death kDeathSpin doubles the speed.
constexpr float kDishSpin = 0.5f;
constexpr float kStarSpin = 0.25f;
constexpr float kPartsLeaveSeconds = 2.5f;
constexpr int kPrizeRaise = 1000;
constexpr int kPrizeExtraZ = 1000;
constexpr const char* kMultipleDigits = "prize/bingo_num.png";
constexpr const char* kTicketDigits = "UI/ticket_num.png";
constexpr const char* kPrizeStars = "particles/achievement_star.plist";

// True for seats 0 and 1. Without a room it is false, as for the higher seats.
bool ownSeatLow() {
    const CGameManager* room = CGameManager::GetInstance();
    return room && room->getOwnSeat() < 2;
}

// Flipped for the turned field when the fish comes from the side the own seat faces.
bool facesAway(bool fromRight) {
    // For own seat 0 a fish from the left is flipped and one from the right is not; for own seat 2
    // it is the other way round.
    return ownSeatLow() ? !fromRight : fromRight;
}

// Null when the catalogue has no such texture; the callers put an empty sprite in its place so
// that their child pointers stay usable.
eng::Sprite* spriteOfTexture(const char* entry) {
    eng::Texture2D* texture = GetResourcesManager()->getTexture(entry);
    return texture ? eng::Sprite::createWithTexture(texture) : nullptr;
}

// The old actions are stopped first, otherwise the new turning would add to the one already
// running.
void spin(eng::Node* node, float turnsPerSecond) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(RotateForever::create(turnsPerSecond));
}

}  // namespace

// ---- Kind 20 -------------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFishBdn)

void CFishBdn::setFishAnimate() {
    // The base call comes first because placing the label reads the frame size of live_.
    CFish::setFishAnimate();
    setFishMultiple(getFishMultiple());  // shown from the start, raised by the server's hits
}

void CFishBdn::setFishMultiple(int32_t multiple) {
    CFish::setFishMultiple(multiple);
    // The label is made on the first call, which setFishAnimate makes during initialisation. FlipY
    // is then run with the current flip just to give the new label its position and scale.
    if (!multipleLabel_) {
        multipleLabel_ = eng::LabelAtlas::create("", kMultipleDigits, 31, 37, '0');
        multipleLabel_->setAnchorPoint({0.5f, 0});
        FlipY(getFlipY());
    }
    // Later calls only change the digits; the parent test keeps the label from being added twice.
    if (!multipleLabel_->getParent()) addChild(multipleLabel_.get());
    multipleLabel_->setString(std::to_string(multiple));
}

void CFishBdn::FlipY(bool flip) {
    CFish::FlipY(flip);
    if (!multipleLabel_) return;
    // Without a live record the size is zero and the label sits at the fish's origin.
    const eng::Size frame = live_ ? live_->frameRect.size : eng::Size{};
    // Above the fish as the screen shows it: below and turned round when the fish is flipped.
    multipleLabel_->setPosition(frame.width / 2, flip ? 0 : frame.height);
    // A scale of -1 acts on both axes, which is a half turn and not a mirror image, so the digits
    // stay readable.
    multipleLabel_->setScale(flip ? -1.0f : 1.0f);
}

// ---- Kinds 21 and 22 ------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFishFrozen)

void CFishFrozen::autoFlip() {
    // Flipping both axes together equals a half turn, so the picture is never mirrored.
    const bool flipped = facesAway(IsFromRight());
    FlipX(flipped);
    FlipY(flipped);
}

FISH_KIND_CREATE_DEFINITION(CFishAreaBomb)

void CFishAreaBomb::autoFlip() {
    const bool flipped = facesAway(IsFromRight());
    FlipX(flipped);
    FlipY(flipped);
}

// ---- Kind 23 ---------------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFish24)

void CFish24::setFishAnimate() {
    // The base version is not called: the star has no live animation, and its look comes from the
    // death record alone. Without that record the fish stays without a picture and runDeath makes
    // it leave at once.
    death_ = GetResourcesManager()->getResAnimate(fishkind::lookName(getStyle(), getFishKind()) + "_die");
    if (!death_) return;
    autorotate_ = death_->autorotate;
    eng::Texture2D* sheet = eng::TextureCache::getInstance().addImage(death_->texture);
    if (!sheet) return;
    // The rectangle starts at the sheet's corner and is one frame large, which cuts out the first
    // frame.
    extra_ = eng::Sprite::createWithTexture(
        sheet, {0, 0, death_->frameRect.size.width, death_->frameRect.size.height});
    extra_->setPosition(0, 0);
    extra_->setAnchorPoint({0.5f, 0.5f});
    addChild(extra_);
    extra_->runAction(RotateForever::create(kStarSpin));
}

void CFish24::runDeath(uint16_t /*seat*/) {
    if (getBoomEffect()) {
        if (eng::Node* field = roomreach::playField()) {
            // The burst is a child of the play field and not of the fish, so it can go on after
            // the fish has left.
            CBoomSword* burst =
                CBoomSword::create("UI/boomingEffects/sword.png", 25, 16, 2048, 384, 10, 0.2f);
            burst->setPosition(getPosition());
            field->addChild(burst);
            burst->playBoom();
        }
    }
    if (!death_) {
        setFishStatus(kNoSeat, kFishGone);
        return;
    }
    // The turning child is hidden because the fish itself now shows the second frame of the death
    // sheet.
    if (extra_) extra_->setVisible(false);
    SetFrame(1, death_.get());
    runAction(RotateForever::create(kDeathSpin));
    // At one turn per second the star makes one full turn before it leaves.
    leaveAfter(1);
}

// ---- Kinds 24 .. 29 --------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFishSanSi)

void CFishSanSi::setFishAnimate() {
    // The base version is not called here; what is seen of the fish are the child sprites made
    // below.
    const fishkind::DishLook look = fishkind::dishLook(getFishKind());
    CResourcesManager* catalogue = GetResourcesManager();
    dishRecord_ = catalogue->getResAnimate("Animation dish");
    smallLive_ = catalogue->getResAnimate(fishkind::lookName(getStyle(), look.smallKind));
    smallDeath_ = catalogue->getResAnimate(fishkind::lookName(getStyle(), look.smallKind) + "_die");
    // The dishes are spread evenly about the fish's centre. With a box width of 280 and three
    // dishes the spacing is 100 and they stand at -100, 0 and 100; with four it is 75 and they
    // stand at -112.5, -37.5, 37.5 and 112.5.
    const float spacing = (getBoxWidth() + 20) / static_cast<float>(look.count);
    const float middle = look.count == 3 ? 1.0f : 1.5f;
    // The second bound keeps the index inside the two fixed arrays, whatever count the table
    // gives.
    for (int i = 0; i < look.count && i < kMaxDishes; ++i) {
        const eng::Vec2 at{spacing * (static_cast<float>(i) - middle), 0};
        eng::Sprite* dish = spriteOfTexture("Animation dish");
        eng::Sprite* small = eng::Sprite::create();
        if (!dish) dish = eng::Sprite::create();
        dish->setPosition(at);
        addChild(dish, i);
        dish->runAction(RotateForever::create(kDishSpin));
        small->setPosition(at);
        addChild(small, i);
        runLiveLook(small, look.smallKind);
        dishes_[static_cast<size_t>(i)] = dish;
        smallFish_[static_cast<size_t>(i)] = small;
        // Raised only after both sprites of the pair are stored, so loops up to dishCount_ need no
        // null test. Before that the count is 0 and a flip touches no small fish.
        dishCount_ = i + 1;
    }
}

void CFishSanSi::FlipY(bool flip) {
    CFish::FlipY(flip);
    for (int i = 0; i < dishCount_; ++i) smallFish_[static_cast<size_t>(i)]->setFlipY(flip);
}

// The dishes speed up while the small fish stop on their present frame; no death animation is
// played.
void CFishSanSi::runDeath(uint16_t /*seat*/) {
    for (int i = 0; i < dishCount_; ++i) {
        spin(dishes_[static_cast<size_t>(i)], kDeathSpin);
        smallFish_[static_cast<size_t>(i)]->stopAllActions();
    }
    leaveAfter(kPartsLeaveSeconds);
}

// ---- Kinds 30 .. 39 --------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFishKing)

void CFishKing::setFishAnimate() {
    haloRecord_ = GetResourcesManager()->getResAnimate("Animation halo");
    halo_ = spriteOfTexture("Animation halo");
    // An empty sprite stands in for a missing texture, so the lines below can use halo_ without a
    // test.
    if (!halo_) halo_ = eng::Sprite::create();
    halo_->setPosition(0, 0);
    addChild(halo_);
    halo_->runAction(RotateForever::create(kDishSpin));
    inner_ = eng::Sprite::create();
    inner_->setPosition(halo_->getPosition());
    addChild(inner_);
    // The inner fish has the look of the kind 30 below the king's: kind 34 shows kind 4.
    runLiveLook(inner_, getFishKind() - fishkind::kFirstKing, false);
}

void CFishKing::FlipY(bool flip) {
    CFish::FlipY(flip);
    // The flip may be asked for before the inner fish has been made.
    if (inner_) inner_->setFlipY(flip);
}

void CFishKing::runDeath(uint16_t /*seat*/) {
    spin(halo_, kDeathSpin);
    if (inner_) inner_->stopAllActions();
    leaveAfter(kPartsLeaveSeconds);
}

// ---- Kind 40 ----------------------------------------------------------------------

FISH_KIND_CREATE_DEFINITION(CFishPrize)

void CFishPrize::setFishAnimate() {
    // The base sets up the ordinary look first; the steps below then add the glow and replace the
    // death record and action.
    CFish::setFishAnimate();
    ticketLabel_ = eng::LabelAtlas::create("", kTicketDigits, 27, 33, '0');
    CResourcesManager* catalogue = GetResourcesManager();
    const std::string dying = fishkind::lookName(getStyle(), getFishKind()) + "_die";
    secondDeath_ = catalogue->getResAnimate(dying);
    extra_ = eng::Sprite::create();
    extra_->setAnchorPoint({0.5f, 0.5f});
    addChild(extra_, kPrizeExtraZ);
    // The dying frames run forever on a child high above the fish's other parts, so the fish glows
    // while it still swims. runDeath removes that child.
    if (eng::Animate* glow = catalogue->getAnimate(secondDeath_.get()))
        extra_->runAction(eng::RepeatForever::create(glow));
    if (live_) extra_->setPosition(live_->hotspot);
    deathAction_ = catalogue->getAnimate(dying);
    // Both members now hold the same record, whose hotspot places the effect sprite and the stars.
    death_ = secondDeath_;
    const eng::Vec2 hotspot = death_ ? death_->hotspot : eng::Vec2{};
    if (effect_) effect_->setPosition(hotspot);
    rayAction_ = catalogue->getAnimate("Animation ray1");
    // The stars are only prepared here and become a child during the death.
    particle_ = eng::ParticleSystem::create(kPrizeStars);
    if (particle_) particle_->setPosition(hotspot);
}

void CFishPrize::runDeath(uint16_t seat) {
    // Lifted above its neighbours for the show: a fish at order 5 goes to 1005.
    if (eng::Node* layer = getParent()) layer->reorderChild(this, getZOrder() + kPrizeRaise);
    if (shadow_) {
        // The parent may hold the last reference, so the pointer is cleared and later code finds
        // no shadow.
        shadow_->removeFromParent();
        shadow_ = nullptr;
    }
    if (extra_) {
        extra_->removeFromParent();
        extra_ = nullptr;
    }
    if (deathAction_) {
        // White takes away the red tint that a bullet's flash may have left.
        setColor(eng::Color3B::WHITE);
        // A clone is run, so the stored action stays unused as a template.
        runAction(eng::RepeatForever::create(deathAction_->clone()));
        runAction(
            eng::Sequence::create({CreateBounceScale(0, 2, 6, 0.1f, 0.8f), eng::CallFunc::create([this] {
                                       // The stars come after the bounce has ended. The parent
                                       // test keeps them from being added a second time.
                                       if (particle_ && !particle_->getParent()) {
                                           particle_->setAutoRemoveOnFinish(true);
                                           addChild(particle_.get());
                                       }
                                   })}));
        // With the vertical flip already set, the horizontal one makes it a half turn in place of
        // a mirror image.
        if (getFlipY()) FlipX(true);
    }
    if (effect_ && rayAction_) {
        effect_->setScale(kEffectScale);
        effect_->runAction(eng::RepeatForever::create(rayAction_->clone()));
        const eng::Animation* ray = rayAction_->getAnimation();
        std::vector<eng::SpriteFrame*> frames;
        for (const auto& frame : ray->getFrames()) frames.push_back(frame.get());
        // The same ray frames at half the delay: 0.1 seconds per frame becomes 0.05.
        eng::Animation* faster = eng::Animation::createWithSpriteFrames(frames, ray->getDelayPerUnit() / 2);
        effect_->runAction(eng::RepeatForever::create(eng::Animate::create(faster)));
    }
    CGameManager* room = CGameManager::GetInstance();
    // Without a valid seat or a cannon manager there is nowhere to fly to, so the actions started
    // above are stopped and the fish is gone at once.
    if (seat == kNoSeat || !game::isSeat(seat) || !room || !room->getCannonManager()) {
        stopAllActions();
        setFishStatus(kNoSeat, kFishGone);
        return;
    }
    const eng::Vec2 cannon = room->getCannonManager()->GetCannonPos(seat);
    // Two seconds of show, then one second in which the fish flies to the cannon and shrinks to
    // half its scale; the status becomes gone after three seconds in all.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(2),
         eng::Spawn::create({eng::MoveTo::create(1, cannon), eng::ScaleBy::create(1, 0.5f)}),
         eng::CallFunc::create([this] { setFishStatus(kNoSeat, kFishGone); })}));
}
