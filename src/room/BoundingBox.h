#pragma once

// A rotated rectangle by its four corners, for the hit boxes of fish, the
// area-bomb and bomb boxes and the own-cannon area.
struct BoundingBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;

    // Corners (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2) turned by `angle`
    // (radians; x' = x cos - y sin, y' = x sin + y cos) and moved to the centre.
    static BoundingBox CreateBoundingBox(float width, float height, float centreX, float centreY,
                                         float angle);
    // Inside or on an edge; never inside a box of no size.
    bool ComputeCollision(float x, float y) const;
};
