/*
 * Builds a rotated rectangle from its size, centre and angle, and tests points against it by the
 * sign of one cross product per edge, which relies on the corners running in order around the
 * outline.
 */
#include "room/BoundingBox.h"

#include <cmath>

BoundingBox BoundingBox::CreateBoundingBox(float width, float height, float centreX, float centreY,
                                           float angle) {
    const float hw = width / 2, hh = height / 2;
    const float s = std::sin(angle), c = std::cos(angle);
    auto turn = [&](float x, float y, float& outX, float& outY) {
        outX = x * c - y * s + centreX;
        outY = x * s + y * c + centreY;
    };
    BoundingBox box;
    turn(-hw, -hh, box.x0, box.y0);
    turn(hw, -hh, box.x1, box.y1);
    turn(hw, hh, box.x2, box.y2);
    turn(-hw, hh, box.x3, box.y3);
    return box;
}

bool BoundingBox::ComputeCollision(float x, float y) const {
    const float xs[4] = {x0, x1, x2, x3};
    const float ys[4] = {y0, y1, y2, y3};
    bool negative = false, positive = false;
    for (int k = 0; k < 4; ++k) {
        const int prev = (k + 3) % 4;
        // Tells on which side of the edge from prev to k the point lies. For a 2 x 2 box at the
        // origin, (0, 0) gives -2 for each edge, while (2, 0) gives both -6 and 2 and is outside.
        const float side = (x - xs[prev]) * (ys[k] - ys[prev]) - (y - ys[prev]) * (xs[k] - xs[prev]);
        if (side < 0) negative = true;
        if (side > 0) positive = true;
    }
    // A box of no size holds nothing, not everything.
    return (!negative || !positive) && (negative || positive);
}
