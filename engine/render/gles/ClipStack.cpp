/*
 * Keeps nested clips as whole-pixel boxes, each stored already cut by the one below, so the top
 * alone gives the clip in effect and a pop brings back the outer one.
 */
#include "engine/render/gles/ClipStack.h"

#include <algorithm>
#include <cmath>

namespace eng::gles {

void ClipStack::push(const Rect& canvasRect) {
    PixelRect box = toPixels(canvasToFrame_, canvasRect);
    if (!boxes_.empty()) box = intersect(boxes_.back(), box);
    boxes_.push_back(box);
}

void ClipStack::pop() {
    if (!boxes_.empty()) boxes_.pop_back();
}

std::optional<PixelRect> ClipStack::top() const {
    if (boxes_.empty()) return std::nullopt;
    return boxes_.back();
}

PixelRect ClipStack::toPixels(const AffineTransform& canvasToFrame, const Rect& canvasRect) {
    Rect frame = canvasToFrame.applyRect(canvasRect);
    // A pixel is inside when its centre is: edges round to the nearest pixel boundary.
    int x0 = static_cast<int>(std::lround(frame.getMinX()));
    int y0 = static_cast<int>(std::lround(frame.getMinY()));
    int x1 = static_cast<int>(std::lround(frame.getMaxX()));
    int y1 = static_cast<int>(std::lround(frame.getMaxY()));
    // Rounding edges, not sizes, keeps neighbours flush: 0..10.4 and 10.4..20 become 0..10 and
    // 10..20.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect ClipStack::intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x);
    int y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.width, b.x + b.width);
    int y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that do not meet give size 0; glScissor refuses a negative one.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace eng::gles
