/*
 * Creates autoreleased descriptions of a picture's place in a texture, with the shorter creators
 * filling in an unrotated, untrimmed frame and passing it to the full one.
 */
#include "engine/draw/SpriteFrame.h"

#include "engine/draw/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                            Size originalSize) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

// A rotated frame with rectangle (10, 20) and shown size 30x50 covers 50x30 in the texture, from
// the same origin.
Rect SpriteFrame::getTextureArea() const {
    if (!rotated_) return rect_;
    return {rect_.origin, Size(rect_.size.height, rect_.size.width)};
}

// The copy refers to the same texture, but its rectangle, offset and sizes can be changed
// independently.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

}  // namespace eng
