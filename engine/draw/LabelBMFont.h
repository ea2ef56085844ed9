#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/BMFontConfiguration.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

// One glyph to draw: its cell in the font page and its lower-left corner in
// the label's space.
struct BMGlyphQuad {
    char32_t code = 0;
    Rect textureRect;
    Vec2 position;
};

// Text drawn from an AngelCode bitmap font. The content size is the widest
// line (advances and kerning from the .fnt) by the number of lines times the
// font's line height. With a positive width the text wraps inside it.
// Characters the font lacks are skipped.
class LabelBMFont : public Node {
public:
    ENG_CREATE_FUNC(LabelBMFont)
    // A missing or broken font gives an empty label without a font (and a log line).
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::LEFT);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::LEFT);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    BMFontConfiguration* getConfiguration() const { return config_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    const std::vector<BMGlyphQuad>& getGlyphQuads() const { return quads_; }
    // Every glyph from the font page as one draw, in the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    std::vector<float> advances(const std::u32string& paragraph) const;
    void relayout();

    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    RefPtr<BMFontConfiguration> config_;
    RefPtr<Texture2D> texture_;
    std::vector<BMGlyphQuad> quads_;
};

}  // namespace eng
