#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

// One of the nine parts: its rectangle in the picture (top-left origin, in the
// shown picture's own coordinates) and where it is drawn in the node (y up).
struct Scale9Slice {
    Rect source;
    Rect dest;
};

// A nine-patch picture: the corners keep their size, the edges stretch along
// one axis and the centre along both. The cap insets give the stretching
// centre in the picture's coordinates; a zero rectangle means the middle third.
class Scale9Sprite : public Node {
public:
    ENG_CREATE_FUNC(Scale9Sprite)
    // Null, with a log line, when the picture or the frame cannot be found.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});

    bool init() override;
    // A zero `rect` means the whole picture.
    bool initWithFile(const std::string& file, const Rect& rect = {}, const Rect& capInsets = {});
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    bool initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});

    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return preferredSize_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    // The picture's own size.
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    const std::array<Scale9Slice, 9>& getSlices() const { return slices_; }
    // The nine parts as one draw, in the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    Rect effectiveCenter() const;
    void updateSlices();

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    Size preferredSize_;
    std::array<Scale9Slice, 9> slices_{};
    BlendFunc blendFunc_;
};

}  // namespace eng
