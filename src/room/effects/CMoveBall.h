#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/draw/Texture2D.h"
#include "room/effects/OneShotEffect.h"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

// A ball with a particle tail that moves from `from` to `to` in `duration`,
// then blinks `blinks` times (tinted by (red, green, blue) and back, `blinkTime`
// each way) and fades. Ball and tail are its two pieces.
class CMoveBall : public COneShotEffect {
public:
    // The ball shows `rect` of `ball` (the whole picture for an empty rect);
    // a missing picture or tail file leaves that piece out.
    static CMoveBall* create(eng::Texture2D* ball, const eng::Rect& rect, const std::string& tailFile,
                             const eng::Vec2& from, const eng::Vec2& to, float duration, int red, int green,
                             int blue, int blinks, float blinkTime);
    void play();

    eng::Sprite* getBall() const { return ball_; }
    eng::ParticleSystem* getTail() const { return tail_; }

private:
    CMoveBall() = default;

    eng::Sprite* ball_ = nullptr;          // a child
    eng::ParticleSystem* tail_ = nullptr;  // a child
};
