/*
 * Prepares one hidden sprite per target, all playing the same frame animation, and stretches them
 * only when play is called. The offsets are measured at that moment, so the node has to be in its
 * final position before play. Rays that are too short are taken out of the count by hand, and the
 * others report through PostEffect after their fade, so the effect goes once every ray is
 * accounted for.
 */
#include "room/effects/CLightningRays.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"

namespace {

constexpr int kMaxFrames = 64;
constexpr int kMaxLoops = 100;
constexpr size_t kMaxTargets = 300;
constexpr float kRadiansToDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

std::string frameFileName(const std::string& format, int number) {
    char text[256];
    // The formats are the room's own constants.
    std::snprintf(text, sizeof(text), format.c_str(), number);
    return text;
}

CLightningRays* CLightningRays::create(const std::string& frameFormat, int firstFrame, int lastFrame,
                                       const std::vector<eng::Vec2>& targets, float frameDelay, int loops) {
    auto* rays = new CLightningRays();
    // The targets are stored before initRays runs, because it makes one ray for each entry of
    // targets_.
    rays->targets_.assign(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(targets.size(), kMaxTargets)));
    if (!rays->initRays(frameFormat, firstFrame, lastFrame, frameDelay, loops)) {
        delete rays;
        return nullptr;
    }
    return static_cast<CLightningRays*>(rays->autorelease());
}

bool CLightningRays::initRays(const std::string& frameFormat, int firstFrame, int lastFrame, float frameDelay,
                              int loops) {
    if (!init()) return false;
    // Frames 1 to 64 differ by 63 and pass; 1 to 65 do not. Returning true leaves an effect
    // without rays, which play removes at once.
    if (lastFrame < firstFrame || lastFrame - firstFrame >= kMaxFrames) return true;
    eng::Animation* frames = eng::Animation::create();
    for (int f = firstFrame; f <= lastFrame; ++f)
        frames->addSpriteFrameWithFileName(frameFileName(frameFormat, f));
    frames->setDelayPerUnit(frameDelay);
    frames->setLoops(static_cast<unsigned>(std::clamp(loops, 1, kMaxLoops)));
    frames->setRestoreOriginalFrame(false);
    const std::string first = frameFileName(frameFormat, firstFrame);
    for (size_t i = 0; i < targets_.size(); ++i) {
        eng::Sprite* ray = eng::Sprite::create(first);
        if (!ray) break;  // every ray shows the same picture
        // Anchored at its left middle, a ray keeps its start on the node while setScaleX lengthens
        // it towards the target.
        ray->setAnchorPoint({0, 0.5f});
        ray->setBlendFunc(eng::BlendFunc::additive());
        ray->setVisible(false);
        addChild(ray);
        if (rays_.empty()) unitLength_ = ray->getContentSize().width;
        rays_.push_back(ray);
        addPiece(ray, eng::Sequence::create({eng::Animate::create(frames), eng::FadeOut::create(1),
                                             eng::CallFunc::create([this, ray] {
                                                 ray->setVisible(false);
                                                 PostEffect();
                                             })}));
    }
    return true;
}

void CLightningRays::play() {
    const eng::RefPtr<eng::Node> keep(this);  // the last short ray may remove it
    std::vector<eng::Sprite*> shortRays;
    for (size_t i = 0; i < rays_.size(); ++i) {
        eng::Sprite* ray = rays_[i];
        const eng::Vec2 delta{targets_[i].x - getPosition().x, targets_[i].y - getPosition().y};
        const float distance = std::hypot(delta.x, delta.y);
        // The second test also keeps the division below from using a zero width.
        if (distance > kShortestRay && unitLength_ > 0) {
            ray->setVisible(true);
            // The angle is negated because atan2 counts anticlockwise and sprite rotation
            // clockwise. For an offset of (30, 40) the distance is 50 and the rotation about -53
            // degrees; a picture 100 points wide is scaled to 0.5.
            ray->setRotation(-std::atan2(delta.y, delta.x) * kRadiansToDegrees);
            ray->setScaleX(distance / unitLength_);
        } else {
            shortRays.push_back(ray);
        }
    }
    // The actions must be started before the short rays are stopped: a stop that came first would
    // have nothing to stop, and the ray's own sequence would later call PostEffect a second time,
    // ending the effect while other rays still play.
    startPieces();
    // A ray with nowhere to go stays hidden and counts as finished.
    for (eng::Sprite* ray : shortRays) {
        ray->stopAllActions();
        PostEffect();
    }
}
