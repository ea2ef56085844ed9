#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/draw/Sprite.h"
#include "engine/input/TouchDelegate.h"
#include "protocol/RoomRecords.h"
#include "protocol/SharedRecords.h"

// The user item: what the client keeps of one known user (this user and the
// users at this user's table) — the room's user head, personal details, display
// name and a few counters. A sprite, so a screen can show it as the user's head
// picture, with a countdown ring; a tap on it opens the user's details.
class CSpriteUser : public eng::Sprite, public eng::TargetedTouchDelegate {
public:
    static constexpr size_t kNameBytes = 32;
    static constexpr int kTouchPriority = -128;
    static constexpr int kRingTag = 5;
    static constexpr int kRingZOrder = 2;
    static constexpr const char* kRingPicture = "LayerUserInfo/im_headtime.png";
    using Callback = std::function<void(CSpriteUser*)>;

    // A new item with every field cleared (autoreleased).
    static CSpriteUser* spriteUser();
    // A new item from a user-enter record: its head and, when the first
    // extension block is a type-10 nickname, its display name.
    static CSpriteUser* spriteUserWithUserInfo(const void* record, size_t size);
    // The same on this item; a record shorter than the head leaves it unchanged.
    bool initInfo(const void* record, size_t size);

    const tagMobileUserInfoHead& getUserInfoHead() const { return head_; }
    void setUserInfoHead(const tagMobileUserInfoHead& head) { head_ = head; }
    uint32_t getUserId() const { return head_.dwUserID; }
    void setUserId(uint32_t id) { head_.dwUserID = id; }
    uint16_t getTableId() const { return head_.wTableID; }
    uint16_t getChairId() const { return head_.wChairID; }
    void setTableChair(uint16_t table, uint16_t chair);
    uint8_t getUserStatus() const { return head_.cbUserStatus; }
    void setUserStatus(uint8_t status) { head_.cbUserStatus = status; }
    int64_t getUserScore() const { return head_.lScore; }
    void setMemberOrder(uint8_t order) { head_.cbMemberOrder = order; }
    void setMobileUserScore(int64_t score, const uint32_t counts[4], uint32_t experience);

    const tagIndividualUserData& getIndividual() const { return individual_; }
    void setIndividual(const tagIndividualUserData& details) { individual_ = details; }

    // UTF-8, cut to 32 bytes at a character boundary; null leaves it unchanged.
    void setUserName(const char* text);
    const std::string& getUserName() const { return name_; }

    int64_t getInsureScore() const { return insureScore_; }
    void setInsureScore(int64_t value) { insureScore_ = value; }
    uint32_t getPropertyOneCount() const { return propertyOneCount_; }
    void setPropertyOneCount(uint32_t count) { propertyOneCount_ = count; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

    // Called when the countdown ring runs out; the tap callback replaces the
    // default tap action.
    void setTimeZeroSelector(Callback callback) { timeZero_ = std::move(callback); }
    void setTapSelector(Callback callback) { tap_ = std::move(callback); }

    // The level for this user's experience from "LayerUserInfo/user_level.plist";
    // cached after the first answer; null when the file gives nothing.
    const char* getLevelName();

    // The countdown ring: from 99 percent down to nothing over `seconds`, then
    // the time-zero callback. A show flag of false only removes a running ring.
    void setUserTime(float seconds, bool show, const eng::Color3B& color = eng::Color3B::BLACK,
                     const std::string& image = kRingPicture);
    void setTimeClock(float seconds, bool show, const eng::Color3B& color = eng::Color3B::BLACK,
                      const std::string& image = kRingPicture) {
        setUserTime(seconds, show, color, image);
    }

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;

protected:
    CSpriteUser() = default;

private:
    void readNickNameBlock(const uint8_t* record, size_t size);
    bool containsTouch(const eng::Touch* touch) const;
    void ringRanOut();
    void tapped();

    tagMobileUserInfoHead head_{};
    tagIndividualUserData individual_{};
    std::string name_;
    std::string levelName_;
    bool touchEnabled_ = true;
    int64_t insureScore_ = 0;
    uint32_t propertyOneCount_ = 0;
    Callback tap_;
    Callback timeZero_;
};
