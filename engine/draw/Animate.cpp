/*
 * Turns the fraction of the action's time that has passed into a frame of the shared Animation.
 * The constructor fixes the total length, startWithTarget resets the shown index and may save the
 * sprite's frame, and update then changes the picture. stop puts the saved frame back.
 */
#include "engine/draw/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/Sprite.h"

namespace eng {

// Loops of 0 count as 1, here and in update. Four frames of 0.1 s with 2 loops last 0.8 s.
Animate::Animate(Animation* animation) : animation_(animation) {
    const float loops = static_cast<float>(std::max(1u, animation->getLoops()));
    initWithDuration(animation->getDuration() * loops);
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite && animation_->getRestoreOriginalFrame() ? sprite->displayFrame() : nullptr;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && original_) sprite->setDisplayFrame(original_.get());
    // Dropped after use, so a second stop restores nothing.
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (frames.empty() || !sprite) return;
    const float loops = static_cast<float>(std::max(1u, animation_->getLoops()));
    // Position within the current pass; the very end shows the last frame.
    float pass = t * loops;
    // With 4 frames and 2 loops, t = 0.7 gives pass 1.4, within 0.4 and index 1. At t = 1 the
    // fraction would be 0, the first frame, so 1 is used and the min below cuts index 4 to 3.
    float within = t >= 1 ? 1.0f : pass - std::floor(pass);
    const int count = static_cast<int>(frames.size());
    const int index = std::min(count - 1, static_cast<int>(within * static_cast<float>(count)));
    if (index != current_) {
        sprite->setDisplayFrame(frames[static_cast<size_t>(index)].get());
        current_ = index;
    }
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it) {
        frames.push_back(it->get());
    }
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    // createWithSpriteFrames does not take this flag, so it is copied separately.
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace eng
