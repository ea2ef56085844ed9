#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

// Turns a moving node to face its step from `from` to `to` (clockwise degrees,
// zero facing right) and, when the node is a sprite, flips it vertically while
// `flipped` holds so that it is not drawn upside down on its way left.
void faceDirection(eng::Node* node, eng::Vec2 from, eng::Vec2 to, bool flipped);

// Clockwise degrees of a step (dx, dy): -atan2(dy, dx) in degrees.
float facingDegrees(float dx, float dy);
