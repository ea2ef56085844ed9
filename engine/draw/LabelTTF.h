#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/draw/TextLayout.h"
#include "engine/draw/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GeometryBuffer.h"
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

    // The shared glyph page the text is drawn from (the first, should its
    // glyphs span pages); null while there is nothing to show.
    Texture2D* getTexture();
    // One quad per glyph from the shared glyph pages, in the displayed colour
    // and opacity; glyphs are cut at the edges of the content box.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

private:
    // A glyph's rectangle in the node's space and where it is on its page.
    struct GlyphQuad {
        Rect rect;
        QuadUv uv;
        Texture2D* page = nullptr;
    };

    void relayout();
    // Lays the glyph quads out again when the text or its layout changed.
    void refreshGlyphs();
    void addLineGlyphs(const TextLine& line, float lineHeight, float ascender, Size box);

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::CENTER;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    std::vector<TextLine> lines_;
    std::vector<GlyphQuad> glyphs_;
    // The pages the quads are on, held so that a reset atlas does not take them away.
    std::vector<RefPtr<Texture2D>> pages_;
    bool glyphsStale_ = true;
    GeometryBuffer geometry_;
    BlendFunc blendFunc_;
};

}  // namespace eng
