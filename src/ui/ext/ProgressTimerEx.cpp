/*
 * Shades a progress timer between two colours: setColor only records both ends, and
 * setPercentageColor applies the blend through the base class setter, because the override would
 * restart the shading instead.
 */
#include "ui/ext/ProgressTimerEx.h"

#include <algorithm>
#include <cstdint>

#include "engine/draw/Sprite.h"

namespace {

uint8_t channelBetween(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // The cast drops the fraction: from 0 to 255 at t = 0.5 gives 127.5, stored as 127. The clamp
    // covers t outside 0..1.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

ProgressTimerEx* ProgressTimerEx::createEx(eng::Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimerEx();
    timer->initWithSprite(sprite);
    timer->ProgressTimer::setColor(eng::Color3B::GREEN);
    timer->autorelease();
    return timer;
}

void ProgressTimerEx::setColor(const eng::Color3B& color) {
    startColor_ = getSprite() ? getSprite()->getColor() : getColor();
    endColor_ = color;
    shading_ = true;
}

void ProgressTimerEx::setPercentageColor(float t) {
    if (!shading_) return;
    ProgressTimer::setColor({channelBetween(startColor_.r, endColor_.r, t),
                             channelBetween(startColor_.g, endColor_.g, t),
                             channelBetween(startColor_.b, endColor_.b, t)});
}
