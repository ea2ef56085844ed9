#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/scene/Node.h"

namespace eng {

// Sprites of one texture drawn in one batch. Only sprites on the batch's
// texture are taken as children; others are refused with a log line.
class Sprite;

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    // Null, with a log line, when the picture cannot be loaded.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, unsigned capacity);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    unsigned getCapacity() const { return capacity_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

    // The visible sprites of the subtree on the batch's texture, in drawing
    // order, as one draw with the batch's blend function (theirs is not used);
    // any other node in the subtree is drawn as itself between runs.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void gather(Renderer& renderer, Node* node, const AffineTransform& parentToWorld);
    void addQuad(const Sprite& sprite, const AffineTransform& nodeToWorld);
    void flush(Renderer& renderer);

    GeometryBuffer buffer_;
    RefPtr<Texture2D> texture_;
    unsigned capacity_ = kDefaultCapacity;
    BlendFunc blendFunc_;
};

}  // namespace eng
