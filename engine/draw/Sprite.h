#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

// What a renderer draws for a sprite: the four corners in the node's space
// (bottom-left, bottom-right, top-left, top-right), their texture coordinates
// (0..1, v down from the top row) and the displayed colour.
struct SpriteQuad {
    std::array<Vec2, 4> vertices;
    std::array<Vec2, 4> texCoords;
    Color4B color;
};

// A textured rectangle: a texture, the rectangle shown from it (possibly a
// frame stored rotated in an atlas, possibly trimmed), flips, colour, opacity.
// Its content size is the untrimmed size of what it shows.
class Sprite : public Node {
public:
    ENG_CREATE_FUNC(Sprite)
    // Null, with a log line, when the picture cannot be loaded or the frame is unknown.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture);
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Shows `rect` of the texture; the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    // `rect` carries the shown width and height also for rotated frames.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Lower-left corner of the shown rectangle inside the untrimmed content.
    Vec2 getOffsetPosition() const { return offsetPosition_; }

    virtual void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // A new frame describing what the sprite shows now.
    SpriteFrame* displayFrame() const;

    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    SpriteQuad getQuad() const;
    // The quad with the sprite's texture and blend function; nothing for an empty rectangle.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Sprite() = default;

private:
    void updateOffsetPosition();

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blendFunc_;
};

}  // namespace eng
