/*
 * Keeps one number, the value, and derives the picture from it. Touches become a value in
 * valueForLocation, and setValue clamps it, has layoutValue move the thumb and cut the progress
 * sprite, then reports a change. The range setters end in setValue too, so the value and the
 * picture follow a new range.
 */
#include "engine/ui/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb) {
        Log::error("ControlSlider: a slider needs a background, a progress and a thumb picture");
        return nullptr;
    }
    auto* slider = new ControlSlider();
    slider->initWithSprites(background, progress, thumb);
    slider->autorelease();
    return slider;
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    Control::init();
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    // The uncut rectangle is saved once, before layoutValue first cuts it; cutting from the
    // current one would shrink the bar further at each change.
    progressFullRect_ = progress->getTextureRect();
    const Size size = background->getContentSize();
    setContentSize(Size(size.width, std::max(size.height, thumb->getContentSize().height)));
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Anchored at its left edge, so a shorter cut still starts at the track's left end.
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    progress_->setPosition(0, getContentSize().height / 2);
    thumb_->setPosition(0, getContentSize().height / 2);
    addChild(background_.get());
    addChild(progress_.get());
    addChild(thumb_.get());
    minimum_ = minimumAllowed_ = 0;
    maximum_ = maximumAllowed_ = 1;
    value_ = 0;
    // Called directly rather than through setValue, so initialisation sends no event.
    layoutValue();
    return true;
}

void ControlSlider::setValue(float value) {
    const float low = std::max(minimum_, minimumAllowed_);
    const float high = std::min(maximum_, maximumAllowed_);
    // NaN and infinity fall back to the low bound. The inner max keeps the bounds ordered, as
    // std::clamp requires: allowed limits of 0.8 to 0.3 give 0.8.
    value = std::isfinite(value) ? std::clamp(value, low, std::max(low, high)) : low;
    const bool changed = value != value_;
    value_ = value;
    // Runs even for an unchanged value, because the range may have moved under it, and before the
    // event, so handlers see the thumb in place.
    layoutValue();
    if (changed) sendActionsForControlEvents(CONTROL_EVENT_VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    // The allowed limit is reset as well, so a narrower one has to be set after this call.
    minimum_ = minimumAllowed_ = value;
    // Keeps the range from being empty: a minimum of 5 over a maximum of 1 moves the maximum to 6.
    if (maximum_ <= minimum_) maximum_ = maximumAllowed_ = minimum_ + 1;
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
    maximum_ = maximumAllowed_ = value;
    if (maximum_ <= minimum_) minimum_ = minimumAllowed_ = maximum_ - 1;
    setValue(value_);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (thumb_) thumb_->setOpacity(enabled ? 255 : 128);
}

float ControlSlider::valueForLocation(Vec2 location) const {
    const float width = getContentSize().width;
    // With width 200 and range 0 to 10, x = 50 gives 0.25 and so 2.5. The allowed limits are not
    // applied here but in setValue.
    const float fraction = width > 0 ? std::clamp(location.x / width, 0.0f, 1.0f) : 0;
    return minimum_ + fraction * (maximum_ - minimum_);
}

void ControlSlider::layoutValue() {
    if (!thumb_ || !progress_) return;  // not initialised with its pictures
    // The inverse of valueForLocation: 2.5 in 0 to 10 gives 0.25, which puts the thumb at 50 of
    // 200.
    const float fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    const float x = fraction * getContentSize().width;
    thumb_->setPositionX(x);
    Rect shown = progressFullRect_;
    shown.size.width = progressFullRect_.size.width * fraction;
    progress_->setTextureRect(shown, progress_->isTextureRectRotated(), shown.size);
}

bool ControlSlider::ccTouchBegan(Touch* touch) {
    if (!thumb_ || !isEnabled() || !isShownOnScreen()) return false;
    // The thumb may stand out over the ends of the track.
    const Vec2 point = getTouchLocation(touch);
    Rect area(Vec2(), getContentSize());
    const float half = thumb_->getContentSize().width / 2;
    area.origin.x -= half;
    area.size.width += 2 * half;
    if (!area.containsPoint(point)) return false;
    setSelected(true);
    sendActionsForControlEvents(CONTROL_EVENT_TOUCH_DOWN);
    // Follows the touch-down event, so handlers hear of the press before the value it sets.
    setValue(valueForLocation(point));
    return true;
}

void ControlSlider::ccTouchMoved(Touch* touch) {
    setValue(valueForLocation(getTouchLocation(touch)));
}

void ControlSlider::ccTouchEnded(Touch* touch) {
    setSelected(false);
    setValue(valueForLocation(getTouchLocation(touch)));
    // Tests the plain content rectangle, without the thumb margin used in ccTouchBegan, so a
    // release just past an end counts as outside.
    sendActionsForControlEvents(isTouchInside(touch) ? CONTROL_EVENT_TOUCH_UP_INSIDE
                                                     : CONTROL_EVENT_TOUCH_UP_OUTSIDE);
}

}  // namespace eng
