#include "ui/actions/FacingDirection.h"

#include <cmath>

#include "engine/draw/Sprite.h"
#include "engine/scene/Node.h"

namespace {

// The value of pi the moving sprites have always been turned with.
constexpr float kPi = 3.1415926f;

}  // namespace

float facingDegrees(float dx, float dy) {
    return -std::atan2(dy, dx) * 180.0f / kPi;
}

void faceDirection(eng::Node* node, eng::Vec2 from, eng::Vec2 to, bool flipped) {
    if (!node) return;
    if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setFlipY(flipped);
    node->setRotation(facingDegrees(to.x - from.x, to.y - from.y));
}
