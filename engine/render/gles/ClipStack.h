#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng::gles {

// A rectangle of whole frame pixels (origin at the bottom left).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Nested clip rectangles as scissor boxes: each pushed canvas rectangle is mapped to
// the frame and cut down to the one beneath it, so the top is the intersection of all.
class ClipStack {
public:
    void reset(const AffineTransform& canvasToFrame) {
        canvasToFrame_ = canvasToFrame;
        boxes_.clear();
    }
    void push(const Rect& canvasRect);
    void pop();
    // The scissor box in effect, or none when nothing clips.
    std::optional<PixelRect> top() const;
    size_t depth() const { return boxes_.size(); }

    // The pixels whose centres lie inside the rectangle's image in the frame.
    static PixelRect toPixels(const AffineTransform& canvasToFrame, const Rect& canvasRect);
    static PixelRect intersect(const PixelRect& a, const PixelRect& b);

private:
    AffineTransform canvasToFrame_;
    std::vector<PixelRect> boxes_;
};

}  // namespace eng::gles
