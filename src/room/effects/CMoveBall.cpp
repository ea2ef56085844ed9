/*
 * Creates up to two pieces, a particle tail and a ball, that run equal but separate sequences of
 * moving, blinking and fading. Each reports to PostEffect at its end, so the effect leaves its
 * parent when both are done. If neither can be made, play removes the effect at once.
 */
#include "room/effects/CMoveBall.h"

#include <algorithm>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr int kMaxBlinks = 100;
constexpr uint8_t kBallOpacity = 100;

}  // namespace

CMoveBall* CMoveBall::create(eng::Texture2D* ball, const eng::Rect& rect, const std::string& tailFile,
                             const eng::Vec2& from, const eng::Vec2& to, float duration, int red, int green,
                             int blue, int blinks, float blinkTime) {
    auto* effect = new CMoveBall();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    // Limiting each tint to -255..255 also lets its negation fit into int16_t: a red of 300
    // becomes 255 on the way out and -255 on the way back.
    const auto r = static_cast<int16_t>(std::clamp(red, -255, 255));
    const auto g = static_cast<int16_t>(std::clamp(green, -255, 255));
    const auto b = static_cast<int16_t>(std::clamp(blue, -255, 255));
    // Called once per piece, since a running action belongs to one node. With duration 2, 3 blinks
    // and a blinkTime of 0.25 it lasts 2 + 3 * 0.5 + 1 = 4.5 seconds.
    auto action = [&] {
        return eng::Sequence::create(
            {eng::MoveTo::create(duration, to),
             eng::Repeat::create(
                 eng::Sequence::create(
                     {eng::TintBy::create(blinkTime, r, g, b),
                      eng::TintBy::create(blinkTime, static_cast<int16_t>(-r), static_cast<int16_t>(-g),
                                          static_cast<int16_t>(-b))}),
                 static_cast<unsigned>(std::clamp(blinks, 0, kMaxBlinks))),
             eng::FadeOut::create(1), eng::CallFunc::create([effect] { effect->PostEffect(); })});
    };
    if (eng::ParticleSystem* tail = tailFile.empty() ? nullptr : eng::ParticleSystem::create(tailFile)) {
        tail->setAnchorPoint({0.5f, 0});
        tail->setPosition(from);
        // Holds back the particles until play calls resetSystem.
        tail->stopSystem();
        effect->addChild(tail);
        effect->tail_ = tail;
        effect->addPiece(tail, action());
    }
    if (ball) {
        eng::Sprite* sprite = rect.size.width > 0 && rect.size.height > 0
                                  ? eng::Sprite::createWithTexture(ball, rect)
                                  : eng::Sprite::createWithTexture(ball);
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(from);
        sprite->setOpacity(kBallOpacity);
        effect->addChild(sprite);
        effect->ball_ = sprite;
        effect->addPiece(sprite, action());
    }
    return static_cast<CMoveBall*>(effect->autorelease());
}

void CMoveBall::play() {
    if (tail_) tail_->resetSystem();
    startPieces();
}
