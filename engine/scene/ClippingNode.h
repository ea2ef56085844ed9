#pragma once

#include "engine/scene/Node.h"

namespace eng {

// A node whose subtree shows only inside a rectangle of its own space: its
// content rectangle (0, 0, content size) until a clip rectangle is set. The
// rectangle reaches the renderer as a clip in canvas points through the node's
// transform, and nested clips cut each other down; under rotation or skew the
// clip is the axis-aligned box around the turned rectangle (a turned clip is
// not supported). An empty rectangle shows nothing of the subtree. Only drawing
// is clipped: touch delegates inside keep their own hit tests.
class ClippingNode : public Node {
public:
    ENG_CREATE_FUNC(ClippingNode)
    // Clips to `clipRect`, in the node's own space.
    static ClippingNode* create(const Rect& clipRect);

    void setClipRect(const Rect& clipRect);
    // Back to clipping to the content rectangle.
    void clearClipRect() { hasClipRect_ = false; }
    bool hasClipRect() const { return hasClipRect_; }
    // The rectangle in effect, in the node's own space.
    Rect getClipRect() const;
    // The rectangle in effect in canvas points for a node-to-world transform.
    Rect clipRectInWorld(const AffineTransform& nodeToWorld) const;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    Rect clipRect_;
    bool hasClipRect_ = false;
};

}  // namespace eng
