#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"

namespace eng {

// A picture inside a texture. `rect` is where it lies in the texture with its
// shown width and height; a frame stored rotated in its atlas occupies
// (x, y, height, width) there, turned a quarter clockwise. `offset` and
// `originalSize` describe the trimmed transparent border (centre offset and
// untrimmed size).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                          Size originalSize);
    // Loads the picture through the texture cache; null when it cannot.
    static SpriteFrame* create(const std::string& file, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    // The area the frame covers in the texture: width and height swapped when rotated.
    Rect getTextureArea() const;

    void setRect(const Rect& rect) { rect_ = rect; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    void setOriginalSize(Size size) { originalSize_ = size; }
    void setTexture(Texture2D* texture) { texture_ = texture; }

    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
