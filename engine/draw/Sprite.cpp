/*
 * Turns a rectangle of a texture into a quad that is placed, coloured and drawn in the node's
 * space. The static creators go through make to one of the init overloads, and a successful init
 * passes through the three-argument initWithTexture, which resets flips and trim offset before it
 * sets texture and rectangle. From then on rectangle, content size, trim offset and flips together
 * determine offsetPosition_, so a change to one of them has to be followed by
 * updateOffsetPosition. getQuad builds vertices and texture coordinates afresh from that state,
 * and draw hands them to the renderer.
 */
#include "engine/draw/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {
namespace {

// Construct, run the initialiser, autorelease; null when it fails.
template <typename Init>
Sprite* make(Init&& init) {
    auto* sprite = new Sprite();
    // A sprite whose initialiser fails is not autoreleased yet, so it can be deleted directly;
    // autorelease first would leave the pool with a dangling pointer.
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// A null texture gives an empty rectangle instead of being dereferenced.
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite& s) { return s.initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite& s) { return s.initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite& s) { return s.initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

// Succeeds without a texture: the rectangle is empty, so draw returns early until a texture
// rectangle is set.
bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

// The trim offset has to be cleared before setTextureRect, which computes offsetPosition_ from it;
// otherwise a sprite initialised again would keep the offset of its former frame. A null texture
// is accepted here.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    flipX_ = flipY_ = false;
    unflippedOffset_ = Vec2();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Unlike the three-argument form, this one needs a texture, because the rectangle is taken from
// its size.
bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;  // the cache logged why
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect, false);
}

// The first call resets the sprite and shows the frame as if untrimmed, with the rectangle's size
// as content size. setDisplayFrame then puts in the trim offset and the untrimmed size.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (!frame) {
        Log::error("Sprite: no sprite frame %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// Changes the texture alone. Rectangle and content size stay, so a texture with another layout
// also needs a setTextureRect call.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The content size must be in place before the offset is updated, since the offset centres the
// rectangle in it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// The trim offset runs from the centre of the content to the centre of the rectangle, and this
// turns it into a lower-left corner. With content 100x80, rectangle 60x40 and offset (5, -10) the
// corner is (5 + 20, -10 + 20) = (25, 10). Flipped in x it is (-5 + 20, 10) = (15, 10), so the
// trimmed border is mirrored too.
void Sprite::updateOffsetPosition() {
    Vec2 relative(flipX_ ? -unflippedOffset_.x : unflippedOffset_.x,
                  flipY_ ? -unflippedOffset_.y : unflippedOffset_.y);
    const Size& content = getContentSize();
    offsetPosition_ = Vec2(relative.x + (content.width - rect_.size.width) / 2,
                           relative.y + (content.height - rect_.size.height) / 2);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Set before setTextureRect, which reads it to place the rectangle.
    unflippedOffset_ = frame->getOffset();
    if (frame->getTexture() != texture_.get()) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Compares by value, so another frame object with the same texture, rectangle, rotation and offset
// also counts as displayed. The untrimmed size is not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == unflippedOffset_;
}

// The content size serves as the frame's untrimmed size. The offset is passed unflipped, so the
// sprite's flips are not part of the frame.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, unflippedOffset_,
                                          getContentSize());
}

// Moves only the rectangle within the content; the picture itself is mirrored in getQuad, by
// swapping texture coordinates.
void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateOffsetPosition();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateOffsetPosition();
}

SpriteQuad Sprite::getQuad() const {
    SpriteQuad quad;
    const Vec2 lo = offsetPosition_;
    // The rectangle's size is the shown size even for a rotated frame, so the vertices need no
    // special case; rotation matters only to the texture coordinates.
    const Vec2 hi = lo + Vec2(rect_.size.width, rect_.size.height);
    quad.vertices = {Vec2(lo.x, lo.y), Vec2(hi.x, lo.y), Vec2(lo.x, hi.y), Vec2(hi.x, hi.y)};
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // Texture coordinates are relative to the texture's size, so without a texture only vertices
    // and colour are filled in.
    if (!texture_) return quad;
    quad.texCoords = quadUv(texture_->getContentSize(), rect_, rectRotated_);
    // Flips mirror the shown picture, however it is stored.
    auto& uv = quad.texCoords;
    // Corners 0 and 1 are the bottom pair and 2 and 3 the top pair. A flip in x swaps left and
    // right within each pair, a flip in y swaps the pairs, and both together turn the picture by
    // half a turn.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    return quad;
}

}  // namespace eng

namespace eng {

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const SpriteQuad quad = getQuad();
    drawQuad(renderer, texture_.get(), blendFunc_, nodeToWorld, quad.vertices, quad.texCoords,
             {quad.color, quad.color, quad.color, quad.color});
}

}  // namespace eng
