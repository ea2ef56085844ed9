/*
 * Aims one sprite per target in create, then grows them all from the shared clock elapsed_ in
 * update. Each path keeps a unit direction and the fraction of the picture at which its head
 * stops. When the full picture length has been covered, finish stops the updates, fades the heads
 * and removes the node.
 */
#include "room/effects/CMultiHeadMissile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr size_t kMaxTargets = 300;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kFadeSeconds = 1;

}  // namespace

CMultiHeadMissile* CMultiHeadMissile::create(const std::string& image, const eng::Vec2& centre,
                                             const std::vector<eng::Vec2>& targets, float speed) {
    auto* missile = new CMultiHeadMissile();
    if (!missile->init()) {
        delete missile;
        return nullptr;
    }
    missile->autorelease();
    missile->setPosition(centre);
    missile->speed_ = speed;
    const size_t count = std::min(targets.size(), kMaxTargets);
    for (size_t i = 0; i < count; ++i) {
        eng::Sprite* head = eng::Sprite::create(image);
        if (!head) break;  // every head shows the same picture
        // Read before the rectangle is emptied below, because later growth needs the full picture
        // size.
        if (i == 0) missile->picture_ = head->getContentSize();
        const float length = missile->picture_.width;
        const eng::Vec2 delta{targets[i].x - centre.x, targets[i].y - centre.y};
        const float alpha = std::atan2(delta.y, delta.x);
        const float distance = std::hypot(delta.x, delta.y);
        // A picture 200 points long and a target 100 away give a limit of 0.5; a target 300 away
        // is capped at 1. A target on the centre gets 0 and is never drawn.
        missile->paths_.push_back(
            {{std::cos(alpha), std::sin(alpha)}, length > 0 ? std::min(1.0f, distance / length) : 1.0f});
        head->setTextureRect({0, 0, 0, 0});
        head->setAnchorPoint({1, 0.5f});
        head->setRotation(-alpha * kRadiansToDegrees);
        head->setTag(kFirstHeadTag + static_cast<int>(i));
        missile->addChild(head);
        missile->heads_.push_back(head);
    }
    return missile;
}

void CMultiHeadMissile::play() {
    elapsed_ = 0;
    growing_ = true;
    scheduleUpdate();
    // Sets the heads to their starting state without waiting for a frame. With a speed of 0 or
    // less the fraction is 1 already and the node starts to fade here.
    update(0);
}

void CMultiHeadMissile::update(float dt) {
    if (!growing_) return;
    elapsed_ += dt;
    const float length = picture_.width;
    const float travelled = elapsed_ * speed_;
    const float fraction = length > 0 && speed_ > 0 ? std::min(1.0f, travelled / length) : 1.0f;
    // A nearer head is skipped once the fraction reaches its limit and keeps the rectangle and
    // position of its last update.
    for (size_t i = 0; i < heads_.size(); ++i) {
        // A head whose target lies beyond the picture's length grows to the full length.
        if (paths_[i].limit < 1 && !(paths_[i].limit > fraction)) continue;
        eng::Sprite* head = heads_[i];
        // The shown strip ends at the picture's right edge, which is the tip. For length 200 and
        // fraction 0.25 it starts at 150, is 50 wide, and its tip lies 50 points out, so the rear
        // end stays on the node.
        head->setTextureRect({length * (1 - fraction), 0, length * fraction, picture_.height});
        head->setAnchorPoint({1, 0.5f});
        head->setPosition(paths_[i].direction.x * travelled, paths_[i].direction.y * travelled);
    }
    if (fraction >= 1) finish();
}

void CMultiHeadMissile::finish() {
    growing_ = false;
    unscheduleUpdate();
    for (eng::Sprite* head : heads_) head->runAction(eng::FadeOut::create(kFadeSeconds));
    runAction(eng::Sequence::create({eng::DelayTime::create(kFadeSeconds), eng::RemoveSelf::create()}));
}
