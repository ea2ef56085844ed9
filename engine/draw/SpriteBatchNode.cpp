/*
 * Draws a subtree of sprites on one texture with as few draws as drawing order permits. visit
 * empties the shared buffer and gather walks the children depth first, appending a quad for each
 * matching sprite. A node that does not match forces a flush before it draws itself, so what lies
 * below it is already out, and visit's last flush draws the remaining run.
 */
#include "engine/draw/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    if (!texture) return nullptr;
    auto* batch = new SpriteBatchNode();
    batch->initWithTexture(texture, capacity);
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    texture_ = texture;
    // A capacity of zero falls back to the default.
    capacity_ = capacity ? capacity : kDefaultCapacity;
    return true;
}

// A refused child is not attached anywhere. The capacity is raised by a third plus one: with 29
// children and a capacity of 29 it becomes 29 * 4 / 3 + 1 = 39.
void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_.get()) {
        Log::error("SpriteBatchNode: a child must be a sprite on the batch's texture");
        return;
    }
    // The batch grows as needed; the capacity is only the first reservation.
    if (getChildrenCount() >= capacity_) capacity_ = capacity_ * 4 / 3 + 1;
    Node::addChild(child, zOrder, tag);
}

}  // namespace eng

namespace eng {

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const AffineTransform toWorld = parentToWorld.after(getNodeToParentTransform());
    buffer_.clear();
    for (Node* child : getChildren()) gather(renderer, child, toWorld);
    flush(renderer);
}

void SpriteBatchNode::gather(Renderer& renderer, Node* node, const AffineTransform& parentToWorld) {
    if (!node->isVisible()) return;
    auto* sprite = dynamic_cast<Sprite*>(node);
    // addChild checks only direct children, and textures can be changed later, so the match is
    // tested again at each visit.
    if (!sprite || sprite->getTexture() != texture_.get()) {
        flush(renderer);
        // The node gets its parent's transform because visit applies the node's own. Its whole
        // subtree is drawn by that call, so gather does not descend into it.
        node->visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform toWorld = parentToWorld.after(node->getNodeToParentTransform());
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with negative z-order go behind their parent's quad and the others in front. The
    // index carries on into the second loop, so this split relies on the children being sorted by
    // z-order.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) gather(renderer, children[i], toWorld);
    addQuad(*sprite, toWorld);
    for (; i < children.size(); ++i) gather(renderer, children[i], toWorld);
}

void SpriteBatchNode::addQuad(const Sprite& sprite, const AffineTransform& nodeToWorld) {
    if (sprite.getTextureRect().size.width <= 0 || sprite.getTextureRect().size.height <= 0) return;
    const SpriteQuad quad = sprite.getQuad();
    // Set for each quad, since the sprites share one buffer but each has its own transform.
    buffer_.setTransform(nodeToWorld);
    buffer_.addQuad(quad.vertices, quad.texCoords, {quad.color, quad.color, quad.color, quad.color});
}

void SpriteBatchNode::flush(Renderer& renderer) {
    buffer_.draw(renderer, texture_.get(), blendFunc_);
    // Emptied so that the next run does not draw these quads again.
    buffer_.clear();
}

}  // namespace eng
