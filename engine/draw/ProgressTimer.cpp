#include "engine/draw/ProgressTimer.h"

#include <algorithm>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    percentage_ = 0;
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

Rect ProgressTimer::getBarRect() const {
    const float alpha = percentage_ / 100.0f;
    // Along an axis with rate 1 the bar is alpha of the size; with rate 0 it is whole.
    const Vec2 extent(1 - barChangeRate_.x + barChangeRate_.x * alpha,
                      1 - barChangeRate_.y + barChangeRate_.y * alpha);
    const Vec2 low(midpoint_.x * (1 - extent.x), midpoint_.y * (1 - extent.y));
    const Size& size = getContentSize();
    return Rect(low.x * size.width, low.y * size.height, extent.x * size.width, extent.y * size.height);
}

float ProgressTimer::getRadialSweep() const {
    const float sweep = 360.0f * percentage_ / 100.0f;
    return reverse_ ? -sweep : sweep;
}

}  // namespace eng
