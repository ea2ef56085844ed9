#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace eng {

// Text drawn with a TrueType font. Its content size comes from real glyph
// metrics: without dimensions, the widest line by the number of lines times
// the line height; with dimensions, those (a zero height grows with the text),
// the text wrapped inside the width and aligned in the box.
class LabelTTF : public Node {
public:
    ENG_CREATE_FUNC(LabelTTF)
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment h = TextHAlignment::CENTER,
                            TextVAlignment v = TextVAlignment::TOP);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = {}, TextHAlignment h = TextHAlignment::CENTER,
                        TextVAlignment v = TextVAlignment::TOP);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment v);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The laid-out lines, for a renderer and for tests.
    const std::vector<TextLine>& getLines() const { return lines_; }

    // The lines rendered into a texture of the content size (white, the glyphs'
    // coverage as alpha; lines outside the box are cut off), made again after
    // the text or its layout changed; null while there is nothing to show.
    Texture2D* getTexture();
    // The texture over the content rectangle, in the displayed colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    void relayout();
    Texture2D* renderText() const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::CENTER;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    std::vector<TextLine> lines_;
    RefPtr<Texture2D> texture_;
    bool textureStale_ = true;
    BlendFunc blendFunc_;
};

}  // namespace eng
