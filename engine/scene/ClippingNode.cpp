#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create(const Rect& clipRect) {
    ClippingNode* node = create();
    if (node) node->setClipRect(clipRect);
    return node;
}

void ClippingNode::setClipRect(const Rect& clipRect) {
    clipRect_ = clipRect;
    hasClipRect_ = true;
}

Rect ClippingNode::getClipRect() const {
    return hasClipRect_ ? clipRect_ : Rect(Vec2(), getContentSize());
}

Rect ClippingNode::clipRectInWorld(const AffineTransform& nodeToWorld) const {
    const Rect local = getClipRect();
    // A rectangle of negative size would map to a box of positive size; it shows nothing.
    if (!(local.size.width > 0 && local.size.height > 0)) return Rect(local.origin, Size());
    return nodeToWorld.applyRect(local);
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const Rect clip = clipRectInWorld(parentToWorld.after(getNodeToParentTransform()));
    if (!(clip.size.width > 0 && clip.size.height > 0)) return;  // nothing of the subtree shows
    renderer.pushClip(clip);
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace eng
