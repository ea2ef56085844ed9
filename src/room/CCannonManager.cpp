// The cannon layer's seats: reading them from the room layout, their texts
// and pictures, the cannon list and the cannon animations.
#include "room/CCannonManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <numbers>

#include "app/AutoScreen.h"
#include "app/NotifyPost.h"
#include "app/ScreenTargets.h"
#include "app/TextConvert.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Armature.h"
#include "engine/draw/Sprite.h"
#include "media/CResConfig.h"
#include "media/CResourcesManager.h"
#include "media/GameSoundManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "room/CBulletManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"
#include "room/RoomReach.h"
#include "ui/actions/BounceScale.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/LayoutName.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

using roomreach::playEffect;

constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kTurned = 180;
constexpr float kPulseSeconds = 2;
constexpr float kMultipleGlyphWidth = 19;
constexpr float kMultipleGlyphHeight = 17;
constexpr float kWarningGlyphWidth = 27;
constexpr float kWarningGlyphHeight = 35;
constexpr float kWarningDigitsX = 0.55f;
constexpr float kWarningDigitsY = 0.33f;
constexpr eng::Vec2 kWarningTotalAt{28, 76};
constexpr float kHaloShrink = 0.3f;
constexpr float kBlastFadeSeconds = 0.5f;
constexpr float kBlastHoldSeconds = 1;
constexpr const char* kLogTag = "NorvoFishTag";
constexpr const char* kUserInfoButton = "r_User";
constexpr const char* kSettingsButton = "l_Set";
constexpr const char* kAddPart = "bt_Add";
constexpr const char* kSubPart = "bt_Sub";

// Fades in and out for ever.
eng::Action* pulse() {
    // Starts with the fade in, so a node given this begins from transparent. One cycle takes twice
    // kPulseSeconds, 4 seconds.
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeIn::create(kPulseSeconds), eng::FadeOut::create(kPulseSeconds)}));
}

// The map's first glyph stands for '0', so digits are looked up by their distance from it. The
// centred anchor lets callers place the label by its middle, whatever the number of digits.
LabelAtlasEx* digitLabel(const std::string& text, const char* map, float width, float height) {
    LabelAtlasEx* label = LabelAtlasEx::createEx();
    label->setMapFile(text, map, width, height, '0');
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// Both values are passed even when the format has one conversion; printf functions ignore surplus
// arguments, so one helper serves both shapes. Two 64-bit numbers take at most 20 characters
// apiece, which leaves room in the 64 bytes for the separators used here.
std::string formatted(const char* format, int64_t first, int64_t second = 0) {
    char text[64];
    std::snprintf(text, sizeof(text), format, first, second);
    return text;
}

}  // namespace

// Two-phase creation: a manager whose init fails is deleted here and the caller gets null. A good
// one is autoreleased, so the caller has to add it to a parent or retain it to keep it.
CCannonManager* CCannonManager::cannonManager() {
    auto* manager = new CCannonManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return static_cast<CCannonManager*>(manager->autorelease());
}

bool CCannonManager::init() {
    if (!CParseLayer::init()) return false;
    // Seats 0 and 1 are the top ones and begin at half a turn, the others at 0. SetCurrentAngle
    // uses the same split when it turns an angle into a rotation.
    for (uint16_t seat = 0; seat < game::kSeatCount; ++seat)
        seats_[seat].angle = seat < 2 ? std::numbers::pi_v<float> : 0;
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    LoadGameResource();
    return true;
}

// ---- Building --------------------------------------------------------------------

void CCannonManager::LoadGameResource() {
    // The order matters from here on. The layout has to be parsed before collectSeatWidgets can
    // walk its nodes, and the skeletons, the hint, the chairs and the own cannon's box all look up
    // widgets which that walk has stored.
    GetParseJson()->parseLayerWithJsonFileAddTarget(kLayoutFile, this);
    selector().setSelectorEnded(this, &CCannonManager::ccButtonWithGameMenu);
    // The aim point is the touch in this layer plus the centring offset.
    if (designWidth > 0 && designHeight > 0) setContentSize({designWidth, designHeight});
    setAutoPosition();
    collectSeatWidgets(this);
    addSkeletons();
    loadLooks();
    createPlayerPosHintAnim();
    createKeepSilentWarning();
    createBlastTitle();
    // The chairs start as empty ones, showing the waiting parts, until EnableChair is called for a
    // seat.
    for (uint16_t seat = 0; seat < game::kSeatCount; ++seat) DisableChair(seat);
    buildOwnCannonBox();
}

// Walks the whole tree depth first, a parent before its children. If two nodes match the same part
// of the same seat, the one met later replaces the earlier one in the seat's table.
void CCannonManager::collectSeatWidgets(eng::Node* node) {
    for (eng::Node* child : node->getChildren()) {
        if (const std::string* name = layoutNameOf(child)) addSeatPart(child, *name);
        collectSeatWidgets(child);
    }
}

void CCannonManager::addSeatPart(eng::Node* node, const std::string& name) {
    if (name.empty()) return;
    // The name's last character is the seat, '0' to '3', so a name ending in "2" belongs to seat
    // 2. Names ending otherwise are not seat parts and are passed over.
    const char last = name.back();
    if (last < '0' || last > '3') return;
    const auto seat = static_cast<uint16_t>(last - '0');
    for (int part = 0; part < kSeatPartCount; ++part) {
        // The first entry of kSeatPartNames found anywhere in the name wins and ends the search.
        // If one part's name contains another's, the longer one must therefore come first in that
        // table.
        if (name.find(kSeatPartNames[part]) == std::string::npos) continue;
        seats_[seat].widgets[part] = eng::RefPtr<eng::Node>(node);
        if (part == kWaitFrame || part == kWaitJoin) node->runAction(pulse());
        if (part == kHeadFrame) node->setScale(kHeadFrameScale);
        // Without a room manager this counts as an ordinary room, and the prize parts keep the
        // visibility the layout gave them.
        const bool match = CGameManager::GetInstance() && CGameManager::GetInstance()->isMatchRoom();
        if ((part == kPrize || part == kHuafeiFlag) && match) node->setVisible(false);
        return;
    }
}

void CCannonManager::addSkeletons() {
    CResourcesManager* catalogue = GetResourcesManager();
    bodyData_ = eng::RefPtr<CResArmature>(catalogue->getResArmature("Armature cannon_body"));
    effectData_ = eng::RefPtr<CResArmature>(catalogue->getResArmature("Armature cannon_effect"));
    for (Seat& seat : seats_) {
        // A seat whose layout has no gun mount keeps null for its lock picture and both skeletons.
        // The code that uses them checks for null, so such a seat simply shows no cannon.
        eng::Node* mount = seat.widgets[kGun].get();
        if (!mount) continue;
        seat.vipLock = eng::RefPtr<eng::Sprite>(eng::Sprite::create(kVipLockPicture));
        if (seat.vipLock) {
            seat.vipLock->setVisible(false);
            seat.vipLock->setPosition(centreOf(mount));
            mount->addChild(seat.vipLock.get(), kVipLockZOrder);
        }
        seat.body = eng::RefPtr<eng::Armature>(catalogue->getArmature(bodyData_.get()));
        if (seat.body) {
            seat.body->setPosition(centreOf(mount));
            mount->addChild(seat.body.get());
        }
        // Added after the body at the same default z-order, so the effect draws over it. Both
        // skeletons start at the mount's centre; playLook later shifts the effect by its
        // animation's offset.
        seat.effect = eng::RefPtr<eng::Armature>(catalogue->getArmature(effectData_.get()));
        if (seat.effect) {
            seat.effect->setPosition(centreOf(mount));
            mount->addChild(seat.effect.get());
        }
    }
}

void CCannonManager::loadLooks() {
    CResourcesManager* catalogue = GetResourcesManager();
    auto animation = [catalogue](const char* format, int look) {
        char name[96];
        std::snprintf(name, sizeof(name), format, look);
        return eng::RefPtr<CResArmatureAnimation>(catalogue->getResArmatureAnimation(name));
    };
    // Looks are numbered from 1 but stored from 0: look 1 loads "ArmAnim
    // cannon_body_standby_level_1" and its three companions into slot 0. playLook subtracts the
    // same 1.
    for (int look = 1; look <= kLookCount; ++look) {
        Look& entry = looks_[static_cast<size_t>(look - 1)];
        entry.bodyStandby = animation("ArmAnim cannon_body_standby_level_%d", look);
        entry.bodyFire = animation("ArmAnim cannon_body_fire_level_%d", look);
        entry.effectStandby = animation("ArmAnim cannon_effect_standby_level_%d", look);
        entry.effectFire = animation("ArmAnim cannon_effect_fire_level_%d", look);
    }
}

void CCannonManager::createKeepSilentWarning() {
    warning_ = eng::RefPtr<eng::Sprite>(eng::Sprite::create(kWarningPicture));
    if (!warning_) return;
    warning_->setPosition(designWidth / 2, designHeight / 2);
    const eng::Size& size = warning_->getContentSize();
    if (eng::Sprite* text = eng::Sprite::create(kWarningTextPicture)) {
        text->setPosition(size.width / 2, size.height / 2);
        warning_->addChild(text);
    }
    // The seconds label is kept in a member so its text can be changed later, while the total
    // below is held by its parent alone and stays at "180". Its place is a share of the panel's
    // size: on a panel 200 wide it sits at x = 110.
    warningSeconds_ =
        eng::RefPtr<LabelAtlasEx>(digitLabel("60", kWarningDigits, kWarningGlyphWidth, kWarningGlyphHeight));
    warningSeconds_->setPosition(size.width * kWarningDigitsX, size.height * kWarningDigitsY);
    warning_->addChild(warningSeconds_.get());
    LabelAtlasEx* total = digitLabel("180", kWarningDigits, kWarningGlyphWidth, kWarningGlyphHeight);
    total->setPosition(kWarningTotalAt);
    warning_->addChild(total);
    warning_->setVisible(false);
    addChild(warning_.get(), kWarningZOrder);
}

void CCannonManager::createBlastTitle() {
    // Its shattering comes with the visual effects; until then it fades.
    blastTitle_ = eng::RefPtr<eng::Sprite>(eng::Sprite::create(kBlastTitlePicture));
    if (!blastTitle_) return;
    blastTitle_->setPosition(designWidth / 2, designHeight / 2);
    blastTitle_->setVisible(false);
    addChild(blastTitle_.get(), kWarningZOrder, kBlastTitleTag);
}

void CCannonManager::createPlayerPosHintAnim() {
    // The former hint goes first, so calling this again replaces it instead of stacking a second
    // one. When there is no valid own seat, no hint is left at all.
    if (hint_) hint_->removeFromParent();
    hint_ = nullptr;
    const uint16_t seat = ownSeat();
    if (!game::isSeat(seat)) return;
    hint_ = eng::RefPtr<CSpriteImage>(CSpriteImage::create());
    if (eng::Animate* play = GetResourcesManager()->getAnimate(kHintAnimation))
        hint_->runAction(eng::RepeatForever::create(play));
    hint_->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(kPulseSeconds), eng::FadeIn::create(kPulseSeconds)})));
    hint_->setScale(CAutoScreen::sceneScale);
    const bool top = seat < 2;
    // The hint is a child of this layer, hence the position relative to it. It is moved from the
    // cannon towards the middle of the field: down for the top seats, up for the bottom ones.
    hint_->setPosition(GetCannonRelPos(seat) + eng::Vec2(0, top ? -kHintDistance : kHintDistance));
    if (top) hint_->setRotation(kTurned);
    // Seats 0 and 3 are on the left side, 1 and 2 on the right.
    hint_->setJsonName(seat == 0 || seat == 3 ? "l_player_pos" : "r_player_pos");
    hint_->setVisible(false);
    addChild(hint_.get(), kHintZOrder);
}

// The hint and the cannon's box are both derived from the own seat, so they are rebuilt together
// when that seat may have changed.
void CCannonManager::resetPlayerPosHintAnim() {
    createPlayerPosHintAnim();
    buildOwnCannonBox();
}

void CCannonManager::buildOwnCannonBox() {
    const uint16_t seat = ownSeat();
    eng::Node* frame = game::isSeat(seat) ? widget(seat, kCannonFrame) : nullptr;
    // When the seat or its frame is missing, the flag goes false and ownCannonBox_ keeps its
    // former contents, so the flag has to be checked before the box is used.
    hasOwnCannonBox_ = frame != nullptr;
    if (!frame) return;
    const eng::Size& size = frame->getContentSize();
    const eng::Vec2 at = GetCannonPos(seat);
    // The box is as wide as the scaled frame and twice as high: a frame of 100 by 60 at scale 1
    // gives 100 by 120. It uses GetCannonPos, which includes the layer's own offset, not the
    // position relative to the layer.
    ownCannonBox_ = BoundingBox::CreateBoundingBox(size.width * frame->getScaleX(),
                                                   size.height * frame->getScaleY() * 2, at.x, at.y, 0);
}

// ---- Seats --------------------------------------------------------------------------

uint16_t CCannonManager::ownSeat() const {
    CGameManager* room = CGameManager::GetInstance();
    // The room's idea of the own seat comes first; before a room exists the chair id from the game
    // data stands in. Either may be no seat, which is why callers test the result with isSeat
    // before using it as an index.
    return room ? room->getOwnSeat() : CGameData::getInstance()->getChairId();
}

CSpriteUser* CCannonManager::userOf(uint16_t seat) const {
    return GetFrameManager()->getUserItemWithChairID(seat);
}

uint8_t CCannonManager::ownVipLevel() const {
    const CSpriteUser* user = userOf(ownSeat());
    // The level comes from the seated user's record if there is one, otherwise from the frame
    // data.
    return user ? user->getUserInfoHead().cbMemberOrder : GetFrameData()->getMemberOrder();
}

eng::Node* CCannonManager::getSeatWidget(uint16_t seat, SeatPart part) const {
    return game::isSeat(seat) && part >= 0 && part < kSeatPartCount ? widget(seat, part) : nullptr;
}

eng::Node* CCannonManager::getVipLock(uint16_t seat) const {
    return game::isSeat(seat) ? seats_[seat].vipLock.get() : nullptr;
}

eng::Armature* CCannonManager::getBodySkeleton(uint16_t seat) const {
    return game::isSeat(seat) ? seats_[seat].body.get() : nullptr;
}

eng::Armature* CCannonManager::getEffectSkeleton(uint16_t seat) const {
    return game::isSeat(seat) ? seats_[seat].effect.get() : nullptr;
}

// A part the layout does not have is skipped silently. The seat is not checked here; callers do
// that first.
void CCannonManager::setWidgetVisible(uint16_t seat, SeatPart part, bool visible) {
    if (eng::Node* node = widget(seat, part)) node->setVisible(visible);
}

// The cast lets text reach CSpriteLabel widgets alone; a missing part or one of another type is
// left untouched.
void CCannonManager::setLabel(uint16_t seat, SeatPart part, const std::string& text, int width, int mode) {
    if (auto* label = dynamic_cast<CSpriteLabel*>(widget(seat, part))) label->setString(text, width, mode);
}

void CCannonManager::EnableChair(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    seats_[seat].enabled = true;
    setWidgetVisible(seat, kWaitFrame, false);
    setWidgetVisible(seat, kWaitJoin, false);
    setWidgetVisible(seat, kInfo, true);
    setWidgetVisible(seat, kCannonFrame, true);
    setWidgetVisible(seat, kLock, false);
    // The own seat gets its own cannon marker and the plus and minus buttons, other seats the
    // other marker. The two markers exclude each other, so a chair that changes hands needs this
    // call again.
    const bool own = isOwnSeat(seat);
    setWidgetVisible(seat, kCannonMe, own);
    setWidgetVisible(seat, kAddButton, own);
    setWidgetVisible(seat, kSubButton, own);
    setWidgetVisible(seat, kCannonHer, !own);
    setWidgetVisible(seat, kCannonSimple, false);
    // The box was last built for the own seat known at that time, so it is made anew once the own
    // chair is really taken.
    if (own) buildOwnCannonBox();
}

// Changes the flag and the visible parts only; the seat's score, multiple and cannon index stay as
// they were.
void CCannonManager::DisableChair(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    seats_[seat].enabled = false;
    setWidgetVisible(seat, kWaitFrame, true);
    setWidgetVisible(seat, kWaitJoin, true);
    setWidgetVisible(seat, kInfo, false);
    setWidgetVisible(seat, kCannonFrame, false);
    setWidgetVisible(seat, kLock, false);
}

void CCannonManager::SetUserName(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    // The name stays empty when nobody is known at the seat, and setting it then clears the label
    // of the previous player's name.
    std::string name;
    if (isOwnSeat(seat)) {
        name = toUtf8(CGameData::getInstance()->getNickName());
    } else if (const CSpriteUser* user = userOf(seat)) {
        name = user->getUserName();
    }
    setLabel(seat, kName, name, kNameWidth, Ellipsis_Back);
}

void CCannonManager::SetUserHead(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    eng::Node* frame = widget(seat, kHeadFrame);
    const CSpriteUser* user = userOf(seat);
    // Without a frame or a user the picture already shown stays. Otherwise the frame is emptied
    // first, so repeated calls do not pile up pictures, signs and halos.
    if (!frame || !user) return;
    frame->removeAllChildren();
    const tagMobileUserInfoHead& head = user->getUserInfoHead();
    // There are eight pictures, 0 to 7, and the remainder maps any larger face id onto them: id 10
    // shows "changeHead/2.png".
    eng::Sprite* picture = eng::Sprite::create("changeHead/" + std::to_string(head.wFaceID % 8) + ".png");
    if (!picture) return;
    picture->setPosition(centreOf(frame));
    frame->addChild(picture);
    if (head.cbMemberOrder == 0) return;
    if (eng::Sprite* sign = eng::Sprite::create(kVipSignPicture)) {
        sign->setPosition(frame->getContentSize().width, frame->getContentSize().height);
        frame->addChild(sign);
    }
    eng::Animation* frames = eng::Animation::create();
    char name[64];
    for (int i = 1; i <= kHaloFrames; ++i) {
        std::snprintf(name, sizeof(name), kHaloPattern, i);
        frames->addSpriteFrameWithFileName(name);
    }
    // The halo sprite is made from the first frame, so an animation without frames has to stop
    // here.
    if (frames->getFrames().empty()) return;
    frames->setDelayPerUnit(kHaloFrameSeconds);
    eng::Sprite* halo = eng::Sprite::createWithSpriteFrame(frames->getFrames().front().get());
    halo->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
    const eng::Size& size = picture->getContentSize();
    halo->setPosition(size.width / 2 - 1, size.height / 2 + 5);
    // The halo's scale is the ratio of the two heights less kHaloShrink: a halo 120 high on a
    // picture 100 high gets 1.2 - 0.3 = 0.9. The check keeps a picture without height from causing
    // a division by zero.
    if (size.height > 0) halo->setScale(halo->getContentSize().height / size.height - kHaloShrink);
    picture->addChild(halo);
}

void CCannonManager::SetUserLockeDeskImage(uint16_t seat) {
    if (game::isSeat(seat)) setWidgetVisible(seat, kLock, true);
}

// ---- Scores -------------------------------------------------------------------------

std::string CCannonManager::scoreText(int64_t score) {
    // Digits are grouped by four, in units of ten thousand. 1234567 becomes "123万" with the
    // remainder dropped, 12345 becomes "1,2345" and 10005 becomes "1,0005" thanks to the zero
    // padding. Exactly 1000000 is still written out as "100,0000", and negative scores take the
    // plain last form.
    if (score > 1000000) return formatted("%" PRId64 "万", score / 10000);
    if (score >= 10000) return formatted("%" PRId64 ",%04" PRId64, score / 10000, score % 10000);
    return formatted("%" PRId64, score);
}

std::string CCannonManager::prizeText(int64_t prize) {
    if (prize > 1000000) return formatted("%" PRId64 "万", prize / 10000);
    if (prize > 9999) return formatted("%" PRId64 ",%04" PRId64, prize / 10000, prize % 10000);
    return formatted("%" PRId64, prize);
}

void CCannonManager::SetFishScore(uint16_t seat, int64_t score) {
    if (!game::isSeat(seat)) return;
    seats_[seat].score = score;
    setLabel(seat, kScore, scoreText(score), kLabelWidth, Ellipsis_None);
    // The player's own score is mirrored into the game data, so other code reading it there sees
    // the same value as the label.
    if (seat == CGameData::getInstance()->getChairId()) CGameData::getInstance()->setScore(score);
}

void CCannonManager::AddFishScore(uint16_t seat, int64_t change) {
    if (!game::isSeat(seat)) return;
    // Wraps rather than overflows on a hostile change.
    SetFishScore(seat, static_cast<int64_t>(static_cast<uint64_t>(seats_[seat].score) +
                                            static_cast<uint64_t>(change)));
}

void CCannonManager::ResetFishScore(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    // Unlike SetFishScore, this leaves the score in the game data as it is.
    seats_[seat].score = 0;
    setLabel(seat, kScore, "0", kLabelWidth, Ellipsis_None);
}

void CCannonManager::SetPrize(uint16_t seat, int32_t prize) {
    if (!game::isSeat(seat)) return;
    seats_[seat].prize = prize;
    setLabel(seat, kPrize, prizeText(prize), kLabelWidth, Ellipsis_None);
}

// ---- Cannons --------------------------------------------------------------------------

void CCannonManager::SetCannonCfg(int32_t count, const stCannonCfg* list) {
    // The old list goes even when the new one is null. The count is clamped, so a negative one
    // gives an empty list and a too large one reads no more than kMaxCannonCfg entries.
    cannons_.clear();
    if (!list) return;
    for (int32_t i = 0; i < std::clamp(count, 0, game::kMaxCannonCfg); ++i) {
        // An entry left out closes the gap: if the second of three has an unknown look, the third
        // ends up at index 1. Indices into cannons_ therefore need not match the positions in the
        // list passed in.
        if (isKnownLook(list[i].nLook)) {
            cannons_.push_back(list[i]);
        } else {
            eng::Log::write(eng::LogLevel::Error, kLogTag,
                            "room: a cannon of look " + std::to_string(list[i].nLook) + " is left out");
        }
    }
}

bool CCannonManager::GetCannonCfgDefault(stCannonCfg& out) const {
    if (cannons_.empty()) return false;
    out = cannons_.front();
    return true;
}

// Changes the number and its digits, not the look or the bullet kind; those follow when Switch
// finds the cannon with this multiple.
void CCannonManager::SetCannonMultiple(uint16_t seat, int32_t multiple) {
    if (!game::isSeat(seat)) return;
    seats_[seat].multiple = multiple;
    showMultiple(seat);
}

void CCannonManager::showMultiple(uint16_t seat) {
    eng::Armature* body = seats_[seat].body.get();
    if (!body) return;
    // The label is rebuilt rather than updated, and the tag finds the former one so two never
    // overlap. As a child of the body it turns with the gun.
    body->removeChildByTag(kMultipleLabelTag);
    std::string text;
    CBullet::bulletMultipleToString(seats_[seat].multiple, text);
    LabelAtlasEx* label = digitLabel(text, kMultipleDigits, kMultipleGlyphWidth, kMultipleGlyphHeight);
    label->setPosition(centreOf(body));
    body->addChild(label, kMultipleLabelZOrder, kMultipleLabelTag);
}

// Angles are radians, the node's rotation degrees. For seat 0 an angle of pi gives 180 - 180 = 0,
// for seat 2 an angle of 0 also gives 0: both mounts are then unturned in their frames.
void CCannonManager::SetCurrentAngle(uint16_t seat, float angle) {
    if (!game::isSeat(seat)) return;
    seats_[seat].angle = angle;
    // The top seats' frames are turned round already.
    if (eng::Node* mount = widget(seat, kGun))
        mount->setRotation(angle * kRadiansToDegrees - (seat < 2 ? kTurned : 0));
}

void CCannonManager::Switch(uint16_t seat, int fire) {
    if (!game::isSeat(seat)) return;
    const int32_t multiple = seats_[seat].multiple;
    // The seat's multiple is the key, and the first cannon with it is taken. If none has it,
    // nothing changes and no animation plays.
    auto entry = std::find_if(cannons_.begin(), cannons_.end(),
                              [multiple](const stCannonCfg& cfg) { return cfg.nMultiple == multiple; });
    if (entry == cannons_.end()) return;
    selectCannon(seat, static_cast<size_t>(entry - cannons_.begin()), fire);
}

// Common end of Switch, SwitchToCannonCfg and stepCannon. It does not check seat or index, so the
// callers must have done so.
void CCannonManager::selectCannon(uint16_t seat, size_t index, int fire) {
    Seat& s = seats_[seat];
    const stCannonCfg& entry = cannons_[index];
    s.cannonIndex = static_cast<int32_t>(index);
    s.bulletKind = entry.nBulletKind;
    s.multiple = entry.nMultiple;
    // Only the own seat has a lock and a room cannon to update. With VIP level 2 a cannon of level
    // 3 is still selected and handed to the room, but vipLocked_ is set and the lock picture
    // shows.
    if (isOwnSeat(seat)) {
        // VIP is a level: a cannon needs at least its own.
        vipLocked_ = ownVipLevel() < entry.nVipLevel;
        if (s.vipLock) s.vipLock->setVisible(vipLocked_);
        if (CGameManager* room = CGameManager::GetInstance())
            room->setOwnCannon(entry.nMultiple, entry.nBulletKind);
    }
    showMultiple(seat);
    playLook(seat, entry.nLook, fire == 1);
    if (fire != 1) return;
    s.fired = true;
    if (eng::Node* mount = widget(seat, kGun)) {
        // Drops the return to standby still pending from the previous shot. In quick fire the
        // countdown thus restarts with each shot, and AfterFire runs once, kAfterFireSeconds after
        // the last.
        mount->stopAllActions();
        mount->runAction(eng::Sequence::create({eng::DelayTime::create(kAfterFireSeconds),
                                                eng::CallFunc::create([this, seat] { AfterFire(seat); })}));
    }
}

void CCannonManager::playLook(uint16_t seat, int32_t look, bool fire) {
    if (!isKnownLook(look)) return;
    const Look& animations = looks_[static_cast<size_t>(look - 1)];
    Seat& s = seats_[seat];
    const CResArmatureAnimation* body = (fire ? animations.bodyFire : animations.bodyStandby).get();
    const CResArmatureAnimation* effect = (fire ? animations.effectFire : animations.effectStandby).get();
    const int loop = fire ? 0 : 1;
    if (s.body && body && !body->animationName.empty())
        s.body->getAnimation()->play(body->animationName, body->frames, loop);
    if (s.effect && effect && !effect->animationName.empty()) {
        // The offset is added to the body's position, not to where the effect stands now, so it
        // does not add up over repeated plays: a body at (40, 40) and an offset of (3, 5) give
        // (43, 45) each time.
        const eng::Vec2 at = s.body ? s.body->getPosition() : s.effect->getPosition();
        s.effect->setPosition(at + eng::Vec2(effect->offsetX, effect->offsetY));
        s.effect->getAnimation()->play(effect->animationName, effect->frames, loop);
    }
}

void CCannonManager::AfterFire(uint16_t seat) {
    Seat& s = seats_[seat];
    s.fired = false;
    // The cannon list may have been replaced by a shorter one during the delay, so the stored
    // index is checked again before use.
    if (s.cannonIndex < 0 || static_cast<size_t>(s.cannonIndex) >= cannons_.size()) return;
    playLook(seat, cannons_[static_cast<size_t>(s.cannonIndex)].nLook, false);
}

void CCannonManager::SwitchToCannonCfg(uint16_t seat, int32_t index) {
    if (!game::isSeat(seat) || index < 0 || index >= static_cast<int32_t>(cannons_.size())) return;
    selectCannon(seat, static_cast<size_t>(index), 0);
}

// Shows a shot: it counts it, plays the sound and runs the firing animation through Switch. The
// bullet itself is not made here.
void CCannonManager::Fire(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    ++seats_[seat].fires;
    playEffect(kFireSound,
               isOwnSeat(seat) ? GameSoundManager::kPlayEffect : GameSoundManager::kPlayOtherSeatEffect);
    Switch(seat, 1);
}

void CCannonManager::stepCannon(int step) {
    const uint16_t seat = ownSeat();
    if (!game::isSeat(seat) || cannons_.empty()) return;
    fireFlag_ = false;
    const auto count = static_cast<int32_t>(cannons_.size());
    // Wraps at both ends. A C++ remainder keeps the sign, hence the added count: with 5 cannons,
    // index 0 and step -1 give (-1 + 5) % 5 = 4, and index 4 with step 1 gives 0.
    const int32_t index = ((seats_[seat].cannonIndex + step) % count + count) % count;
    selectCannon(seat, static_cast<size_t>(index), 0);
    playEffect(kSwitchSound);
}

void CCannonManager::ccButtonWithGameMenu(eng::Node* button) {
    const std::string* name = layoutNameOf(button);
    if (!name) return;
    // The cannon buttons are matched by a part of their name, the two menu buttons by the whole of
    // it. Whichever seat's button was pressed, stepCannon acts on the own seat.
    if (name->find(kSubPart) != std::string::npos) return stepCannon(-1);
    if (name->find(kAddPart) != std::string::npos) return stepCannon(1);
    if (*name == kUserInfoButton) return PostLayerNotification(screen::kSetPersonInforLayer, "");
    if (*name == kSettingsButton) return PostLayerNotification(screen::kSettingLayer, "");
}

// ---- Positions, flips and the blast title --------------------------------------------------

eng::Vec2 CCannonManager::GetCannonRelPos(uint16_t seat) const {
    if (!game::isSeat(seat)) return {};
    const eng::Node* mount = widget(seat, kGun);
    if (!mount) return {};
    // The top seats' frames are turned by 180 degrees.
    const eng::Vec2 own = seat < 2 ? -mount->getPosition() : mount->getPosition();
    // One level of parent is added, none when the mount hangs directly on this layer. For a top
    // seat with the mount at (10, -30) in a frame at (300, 700) the result is (-10 + 300, 30 +
    // 700) = (290, 730).
    return own + (mount->getParent() && mount->getParent() != this ? mount->getParent()->getPosition()
                                                                   : eng::Vec2());
}

eng::Vec2 CCannonManager::GetCannonPos(uint16_t seat) const {
    return GetCannonRelPos(seat) + getPosition();
}

void CCannonManager::setGunMutipleButtonVisible(uint16_t seat, bool visible) {
    // With a range of a single multiple there is nothing to step through, so the buttons are left
    // as they are, whether asked to show or to hide. setMultipleRange has to come first for this
    // to have an effect.
    if (!game::isSeat(seat) || minMultiple_ >= maxMultiple_) return;
    setWidgetVisible(seat, kAddButton, visible);
    setWidgetVisible(seat, kSubButton, visible);
}

bool CCannonManager::isGunMutipleButtonVisible(uint16_t seat) const {
    if (!game::isSeat(seat)) return false;
    const eng::Node* add = widget(seat, kAddButton);
    const eng::Node* sub = widget(seat, kSubButton);
    return add && sub && add->isVisible() && sub->isVisible();
}

void CCannonManager::setMultipleRange(int32_t minimum, int32_t maximum) {
    minMultiple_ = minimum;
    maxMultiple_ = maximum;
}

void CCannonManager::FlipProperties(bool flip) {
    // The anchors are mirrored relative to their present value, so running this twice for the same
    // state would undo them while the scale stayed. The guard lets it run on a real change alone.
    if (flip != flipped_) {
        for (uint16_t seat = 0; seat < game::kSeatCount; ++seat) {
            for (SeatPart part : {kInfo, kWaitFrame}) {
                eng::Node* node = widget(seat, part);
                if (!node) continue;
                const eng::Vec2 anchor = node->getAnchorPoint();
                // A scale of -1 on both axes is a half turn about the anchor. Mirroring the anchor
                // as well, say (0, 0) to (1, 1), keeps the node on the same rectangle; the next
                // flip brings the old anchor back.
                node->setAnchorPoint({1 - anchor.x, 1 - anchor.y});
                node->setScale(flip ? -1.0f : 1.0f);
            }
        }
        flipped_ = flip;
    }
    // Done on every call, changed or not: the title takes the opposite of the scene's rotation and
    // so stays upright on the screen.
    CGameManager* room = CGameManager::GetInstance();
    if (blastTitle_ && room && room->getGameScene())
        blastTitle_->setRotation(-room->getGameScene()->getRotation());
}

void CCannonManager::blastMachine() {
    ++blasts_;
    if (!blastTitle_) return;
    // A new blast may come while the last title is still playing. The old sequence is stopped and
    // the opacity restored, because a finished or interrupted fade would leave the title partly or
    // wholly transparent.
    blastTitle_->stopAllActions();
    blastTitle_->setVisible(true);
    blastTitle_->setOpacity(255);
    blastTitle_->setRotation(game::isSeat(ownSeat()) && ownSeat() < 2 ? kTurned : 0);
    // The title bounces in, holds for kBlastHoldSeconds, then the crack sounds as the fade begins;
    // hiding it at the end leaves it ready for the next blast.
    blastTitle_->runAction(eng::Sequence::create(
        {CreateBounceScale(0, 2, 6, 0.1f, 0.6f), eng::DelayTime::create(kBlastHoldSeconds),
         eng::CallFunc::create([] { playEffect(kCrackSound); }), eng::FadeOut::create(kBlastFadeSeconds),
         eng::Hide::create()}));
}
