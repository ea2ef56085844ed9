/*
 * Fills a user item from a room record, works out its level name, and runs its countdown ring and
 * taps. A record goes through initInfo to readNickNameBlock, which relies on initInfo having
 * checked that the head is complete. The item listens for touches only between onEnter and onExit;
 * a finished touch inside it leads to tapped, which calls the screen's callback or else posts a
 * request for the details screen.
 */
#include "protocol/CSpriteUser.h"

#include <cstring>

#include "app/CNotify.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/director/Director.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Array.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/PacketHelper.h"
#include "protocol/Ucs2Text.h"
#include "protocol/WireReader.h"

namespace {

constexpr const char* kLevelFile = "LayerUserInfo/user_level.plist";
constexpr const char* kNoLevel = "无等级资料";
constexpr float kRingStartPercent = 99;

// The longest prefix of text of at most limit bytes that ends on a character.
std::string cutUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // Bytes of the form 10xxxxxx continue a character, so the loop steps back to a lead byte. With
    // 3-byte characters and a limit of 32, byte 32 is the last of the eleventh character, so end
    // moves back to 30 and ten characters remain.
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

struct LevelStep {
    std::string name;
    int64_t threshold;
};

// A level is an array of name and threshold; a missing part becomes an empty name or 0.
LevelStep stepAt(const eng::PlistValue& value) {
    eng::Array* pair = value.asArray();
    if (!pair) return {};
    const eng::PlistValue* name = pair->objectAtIndex(0);
    const eng::PlistValue* threshold = pair->objectAtIndex(1);
    return {name ? name->asString() : std::string(), threshold ? threshold->asInt() : 0};
}

}  // namespace

CSpriteUser* CSpriteUser::spriteUser() {
    auto* user = new CSpriteUser();
    user->init();
    return static_cast<CSpriteUser*>(user->autorelease());
}

CSpriteUser* CSpriteUser::spriteUserWithUserInfo(const void* record, size_t size) {
    CSpriteUser* user = spriteUser();
    // The result is not checked: a record too short for the head still yields an item, with its
    // fields cleared.
    user->initInfo(record, size);
    return user;
}

bool CSpriteUser::initInfo(const void* record, size_t size) {
    tagMobileUserInfoHead head;
    if (!copyRecord(record, size, head)) return false;
    head_ = head;
    readNickNameBlock(static_cast<const uint8_t*>(record), size);
    return true;
}

void CSpriteUser::readNickNameBlock(const uint8_t* record, size_t size) {
    // The helper takes a 16-bit size; without the cap, a rest of 65536 bytes would wrap to 0.
    size_t rest = std::min<size_t>(size - sizeof(tagMobileUserInfoHead), UINT16_MAX);
    CRecvPacketHelper blocks(record + sizeof(tagMobileUserInfoHead), static_cast<uint16_t>(rest));
    tagDataDescribe describe{};
    const void* data = blocks.GetData(describe);
    // Only the first block is looked at; if it is of another type, the name stays as it was.
    if (describe.wDataDescribe != describe::kRoomNickName) return;
    // Starts as zeros, so a missing or short name leaves zeros behind it; longer data is cut to
    // the buffer.
    Ucs2<32> nick{};
    if (data) std::memcpy(nick.data(), data, std::min<size_t>(describe.wDataSize, sizeof(nick)));
    setUserName(toUtf8(nick).c_str());
}

void CSpriteUser::setTableChair(uint16_t table, uint16_t chair) {
    head_.wTableID = table;
    head_.wChairID = chair;
}

void CSpriteUser::setMobileUserScore(int64_t score, const uint32_t counts[4], uint32_t experience) {
    head_.lScore = score;
    for (int i = 0; i < 4; ++i) head_.dwGameCount[i] = counts[i];
    head_.dwExperience = experience;
}

void CSpriteUser::setUserName(const char* text) {
    if (text) name_ = cutUtf8(text, kNameBytes);
}

const char* CSpriteUser::getLevelName() {
    if (!levelName_.empty()) return levelName_.c_str();
    eng::Array* levels = eng::Array::createWithContentsOfFile(kLevelFile);
    if (!levels || levels->count() == 0) return nullptr;
    const int64_t experience = head_.dwExperience;
    // Kept when the experience lies below the first threshold, and cached like a real name.
    std::string found = kNoLevel;
    // Expects ascending thresholds. A step runs from its own threshold to the next, both included:
    // with 0, 100 and 500, experience 100 gets the first name and 101 the second. The last step
    // needs more than its threshold, since in a longer list equality already belongs to the step
    // before.
    for (size_t i = 0; i < levels->count(); ++i) {
        LevelStep step = stepAt(*levels->objectAtIndex(i));
        if (i + 1 == levels->count()) {
            if (step.threshold < experience) found = step.name;
            break;
        }
        if (step.threshold <= experience && experience <= stepAt(*levels->objectAtIndex(i + 1)).threshold) {
            found = step.name;
            break;
        }
    }
    levelName_ = cutUtf8(found, kNameBytes);
    return levelName_.c_str();
}

// ---- Countdown ring --------------------------------------------------------------

void CSpriteUser::setUserTime(float seconds, bool show, const eng::Color3B& color, const std::string& image) {
    // An old ring goes first, so that at most one child carries the ring tag.
    if (getChildByTag(kRingTag) || !show) removeChildByTag(kRingTag);
    if (!show) return;
    eng::Sprite* picture = eng::Sprite::create(image);
    eng::ProgressTimer* ring = picture ? eng::ProgressTimer::create(picture) : nullptr;
    // Without a picture no ring runs, and so the time-zero callback is not called either.
    if (!ring) return;
    ring->setType(eng::ProgressTimer::Type::RADIAL);
    ring->setReverseDirection(true);
    ring->setPercentage(kRingStartPercent);
    ring->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Black, the default argument, means no tint.
    if (!(color == eng::Color3B::BLACK)) ring->setColor(color);
    // The steps run in order: the sweep down to 0, the callback, then the ring's own removal. The
    // lambda holds a bare this, relying on the ring being a child of this item.
    ring->runAction(
        eng::Sequence::create({eng::ProgressTo::create(seconds, 0),
                               eng::CallFunc::create([this] { ringRanOut(); }), eng::RemoveSelf::create()}));
    addChild(ring, kRingZOrder, kRingTag);
}

void CSpriteUser::ringRanOut() {
    if (timeZero_) timeZero_(this);
}

// ---- Taps ------------------------------------------------------------------------

void CSpriteUser::onEnter() {
    Sprite::onEnter();
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void CSpriteUser::onExit() {
    // Undoes onEnter in reverse order: the touch registration goes before the base class leaves.
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Sprite::onExit();
}

bool CSpriteUser::containsTouch(const eng::Touch* touch) const {
    const eng::Size& size = getContentSize();
    // The touch is converted to the item's own space, so the rectangle starts at 0,0 wherever the
    // item is placed.
    return eng::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool CSpriteUser::ccTouchBegan(eng::Touch* touch) {
    // The touch is claimed by position alone; touchEnabled_ is read on release, so a change during
    // the press counts.
    return containsTouch(touch);
}

void CSpriteUser::ccTouchEnded(eng::Touch* touch) {
    if (!containsTouch(touch) || !touchEnabled_) return;
    // A tap callback may drop the last other reference to this item; this one holds it until
    // tapped returns.
    eng::RefPtr<CSpriteUser> keepAlive(this);
    tapped();
}

// The details screen is asked for by name; the item rides along as the target.
void CSpriteUser::tapped() {
    if (tap_) {
        tap_(this);
        return;
    }
    CNotify* notify = CNotify::create("CUserInfo", "", "", 0, 0, this, nullptr);
    eng::NotificationCenter::getInstance().postNotification("ccNd_LayerNotify", notify);
}
