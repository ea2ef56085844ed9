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
    capacity_ = capacity ? capacity : kDefaultCapacity;
    return true;
}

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
