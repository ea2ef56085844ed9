/*
 * Draws a picture stretched to any size while its borders keep their thickness, by cutting it into
 * a grid of nine slices. The factories all lead to initWithSpriteFrame(), which stores the frame
 * and cap insets. Changes of size or insets go through updateSlices(), which pairs a source
 * rectangle in the picture with a destination in the node. draw() only maps those stored pairs to
 * texture coordinates, so a change that skips updateSlices() would not show.
 */
#include "engine/draw/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {
namespace {

// Shared by the factories: a sprite whose init fails is deleted here and null returned, and only a
// successful one is handed to the autorelease pool.
template <typename Init>
Scale9Sprite* make(Init&& init) {
    auto* sprite = new Scale9Sprite();
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite& s) { return s.initWithFile(file); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite& s) { return s.initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    // The empty rectangle makes initWithFile() use the whole texture.
    return make([&](Scale9Sprite& s) { return s.initWithFile(file, Rect(), capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite& s) { return s.initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return make([&](Scale9Sprite& s) { return s.initWithSpriteFrameName(frameName, capInsets); });
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    // A rectangle of zero size stands for the whole texture, whatever its origin.
    Rect area = rect.size == Size() ? Rect(Vec2(), texture->getContentSize()) : rect;
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, area), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    init();
    frame_ = frame;
    capInsets_ = capInsets;
    preferredSize_ = frame->getRect().size;
    // Calls the base version because the override would cut the slices too; they are cut once,
    // just below, when frame, insets and size are all in place.
    Node::setContentSize(preferredSize_);
    updateSlices();
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (!frame) {
        Log::error("Scale9Sprite: no sprite frame %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sizes become zero, which gives slices that draw() skips.
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    preferredSize_ = getContentSize();
    updateSlices();
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    setContentSize(size);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    updateSlices();
}

Rect Scale9Sprite::effectiveCenter() const {
    const Size original = getOriginalSize();
    // All-zero insets mean "not given" and select the middle third: a 30 by 60 picture gets a
    // centre of 10 by 20 at (10, 20).
    if (capInsets_.size == Size() && capInsets_.origin == Vec2()) {
        return Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
    }
    // Insets reaching past the picture are pulled back inside it.
    float x = std::clamp(capInsets_.origin.x, 0.0f, original.width);
    float y = std::clamp(capInsets_.origin.y, 0.0f, original.height);
    // Limited to what is left after x, so x must be clamped first. In a picture 30 wide, an inset
    // at 25 with width 10 is cut to width 5. This also keeps the right and bottom insets from
    // going negative.
    float w = std::clamp(capInsets_.size.width, 0.0f, original.width - x);
    float h = std::clamp(capInsets_.size.height, 0.0f, original.height - y);
    return Rect(x, y, w, h);
}

float Scale9Sprite::getInsetLeft() const {
    return effectiveCenter().getMinX();
}
float Scale9Sprite::getInsetTop() const {
    return effectiveCenter().getMinY();
}
float Scale9Sprite::getInsetRight() const {
    return getOriginalSize().width - effectiveCenter().getMaxX();
}
float Scale9Sprite::getInsetBottom() const {
    return getOriginalSize().height - effectiveCenter().getMaxY();
}

void Scale9Sprite::updateSlices() {
    // The size or insets may be set before there is a frame; initWithSpriteFrame() cuts the slices
    // later.
    if (!frame_) return;
    const Size original = getOriginalSize();
    const Rect centre = effectiveCenter();
    // Source columns and rows (picture space, rows top to bottom).
    const float srcX[4] = {0, centre.getMinX(), centre.getMaxX(), original.width};
    const float srcY[4] = {0, centre.getMinY(), centre.getMaxY(), original.height};
    // Destination: caps keep their size (shrunk evenly when the node is smaller
    // than both caps), the middle takes the rest. Rows bottom to top in the node.
    const Size size = getContentSize();
    // Returns the four grid lines along one axis. Caps of 10 and 10 in a total of 100 give 0, 10,
    // 90, 100; in a total of 15 they are scaled by 0.75 to 0, 7.5, 7.5, 15, leaving no middle. The
    // test for caps above 0 guards the division.
    auto spans = [](float first, float last, float total, float out[4]) {
        float caps = first + last;
        float scale = caps > total && caps > 0 ? total / caps : 1.0f;
        out[0] = 0;
        out[1] = first * scale;
        out[2] = total - last * scale;
        out[3] = total;
    };
    float dstX[4], dstY[4];
    spans(srcX[1], original.width - srcX[2], size.width, dstX);
    spans(original.height - srcY[2], srcY[1], size.height, dstY);  // bottom cap first
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Slices are stored row by row from the picture's top left, so the centre is index 4.
            Scale9Slice& slice = slices_[static_cast<size_t>(row * 3 + col)];
            slice.source = Rect(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
            const int up = 2 - row;  // picture row 0 is the node's top row
            slice.dest = Rect(dstX[col], dstY[up], dstX[col + 1] - dstX[col], dstY[up + 1] - dstY[up]);
        }
    }
}

}  // namespace eng

namespace eng {

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || !frame_->getTexture()) return;
    const Size picture = getOriginalSize();
    // The whole picture's corners in the texture; a slice's follow from where it
    // lies in the picture (y up here, rows down in the slice's source).
    const Rect shown(Vec2(), picture);
    // The frame's rotation within the texture is handled here once; the slices then interpolate
    // between these corners.
    const QuadUv whole =
        quadUv(frame_->getTexture()->getContentSize(), frame_->getRect(), frame_->isRotated());
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    GeometryBuffer buffer;
    buffer.setTransform(nodeToWorld);
    for (const Scale9Slice& slice : slices_) {
        // Empty slices are normal: a zero inset has no source area, and a small node has no
        // middle.
        if (slice.dest.size.width <= 0 || slice.dest.size.height <= 0) continue;
        if (slice.source.size.width <= 0 || slice.source.size.height <= 0) continue;
        // Flips the row to y upwards: in a picture 30 high, a top slice covering rows 0 to 10
        // starts at 30 - 10 = 20.
        const Rect src(slice.source.getMinX(), picture.height - slice.source.getMaxY(),
                       slice.source.size.width, slice.source.size.height);
        // The corner order is bottom left, bottom right, top left, top right.
        const QuadUv uv = {uvAt(whole, shown, Vec2(src.getMinX(), src.getMinY())),
                           uvAt(whole, shown, Vec2(src.getMaxX(), src.getMinY())),
                           uvAt(whole, shown, Vec2(src.getMinX(), src.getMaxY())),
                           uvAt(whole, shown, Vec2(src.getMaxX(), src.getMaxY()))};
        buffer.addQuad(slice.dest, uv, color);
    }
    buffer.draw(renderer, frame_->getTexture(), blendFunc_);
}

}  // namespace eng
