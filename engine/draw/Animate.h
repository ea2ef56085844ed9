#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Animation.h"
#include "engine/draw/SpriteFrame.h"

namespace eng {

// Plays an animation on a sprite: each frame for the animation's delay, the
// whole `loops` times; with the animation's restore flag the sprite gets its
// original frame back when the action ends or is stopped. A target that is not
// a sprite is left alone.
class Animate : public ActionInterval {
public:
    // Null without an animation.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

}  // namespace eng
