/*
 * Lays out and draws TrueType text in two stages. Setters lead to relayout(), which computes lines
 * and content size at once and marks the glyphs stale. refreshGlyphs() builds the quads when
 * draw() or getTexture() next needs them, so several changes in a row cost one build. For each
 * line, FontMetrics gives the pen positions and the shared atlas the glyph pictures.
 */
#include "engine/draw/LabelTTF.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/FontMetrics.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/Utf8.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new LabelTTF();
    label->initWithString(text, fontName, fontSize, dimensions, h, v);
    label->autorelease();
    return label;
}

bool LabelTTF::init() {
    return initWithString("", "Helvetica", 12);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    // Fields are set directly rather than through the setters, so the text is laid out once, at
    // the end.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = h;
    vAlignment_ = v;
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // Setting the same text again, as a counter may do each frame, keeps the lines and glyphs
    // already built.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    fontSize_ = fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment h) {
    hAlignment_ = h;
    relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment v) {
    vAlignment_ = v;
    relayout();
}

void LabelTTF::relayout() {
    glyphsStale_ = true;
    lines_ = TextLayout::breakLines(fontName_, fontSize_, text_, dimensions_.width);
    // Empty text in a label with dimensions goes on, so its size still comes from placeLines().
    if (lines_.empty() && dimensions_ == Size()) {
        setContentSize(Size());  // empty text shows nothing
        return;
    }
    const float lineHeight = FontMetrics::getInstance().lineHeight(fontName_, fontSize_);
    setContentSize(TextLayout::placeLines(lines_, lineHeight, dimensions_, hAlignment_, vAlignment_));
}

}  // namespace eng

namespace eng {

void LabelTTF::refreshGlyphs() {
    if (!glyphsStale_) return;
    // Cleared before the early return below, so a label with nothing to show isn't worked through
    // again at each draw.
    glyphsStale_ = false;
    glyphs_.clear();
    // Dropped together with the quads, whose raw page pointers rely on the references held here.
    pages_.clear();
    // The box drawn into is the content size rounded up to whole pixels.
    const Size& size = getContentSize();
    const Size box(std::ceil(size.width), std::ceil(size.height));
    if (lines_.empty() || box.width <= 0 || box.height <= 0) return;
    FontMetrics& fonts = FontMetrics::getInstance();
    const float lineHeight = fonts.lineHeight(fontName_, fontSize_);
    const float ascender = fonts.ascender(fontName_, fontSize_);
    for (const TextLine& line : lines_) addLineGlyphs(line, lineHeight, ascender, box);
}

void LabelTTF::addLineGlyphs(const TextLine& line, float lineHeight, float ascender, Size box) {
    std::vector<FontMetrics::PlacedGlyph> placed;
    std::string facePath;
    // A line's origin is its lower-left corner, y up; the pen works in rows down from the top.
    const float top = box.height - (line.origin.y + lineHeight);
    // In a box 40 high, a line with origin y 20 and height 20 has its top at row 0, and an
    // ascender of 15 puts the baseline at row 15. If placing fails, just this line goes without
    // glyphs.
    if (!FontMetrics::getInstance().placeGlyphs(fontName_, fontSize_, utf8ToCodePoints(line.text),
                                                line.origin.x, top + ascender, placed, facePath))
        return;
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    for (const FontMetrics::PlacedGlyph& p : placed) {
        const GlyphAtlas::Glyph& glyph = atlas.glyph(fontName_, facePath, fontSize_, p.index);
        if (!glyph.page) continue;
        // The glyph's pixels in the box (top-left origin), cut to the box.
        const Rect drawn(static_cast<float>(p.penX + glyph.left), static_cast<float>(p.baseline - glyph.top),
                         glyph.rect.size.width, glyph.rect.size.height);
        const float minX = std::max(drawn.getMinX(), 0.0f), maxX = std::min(drawn.getMaxX(), box.width);
        const float minY = std::max(drawn.getMinY(), 0.0f), maxY = std::min(drawn.getMaxY(), box.height);
        if (minX >= maxX || minY >= maxY) continue;
        // What is cut from the glyph is cut from its page rectangle too, so the picture isn't
        // squeezed. A glyph 10 wide at x -2 is drawn from 0 to 8 and read from 2 pixels further
        // right on the page, 8 wide.
        const Rect onPage(glyph.rect.origin.x + (minX - drawn.getMinX()),
                          glyph.rect.origin.y + (minY - drawn.getMinY()), maxX - minX, maxY - minY);
        // Compares with the last page only, so a page that text returns to is held twice, which
        // costs just a reference.
        if (pages_.empty() || pages_.back() != glyph.page) pages_.emplace_back(glyph.page);
        // Back to y up: in a box 40 high, rows 5 to 17 become a rectangle at y 23, 12 high.
        glyphs_.push_back({Rect(minX, box.height - maxY, maxX - minX, maxY - minY),
                           quadUv(glyph.page->getContentSize(), onPage, false), glyph.page});
    }
}

Texture2D* LabelTTF::getTexture() {
    // Needed first, or the answer could be the page of the previous text.
    refreshGlyphs();
    return glyphs_.empty() ? nullptr : glyphs_.front().page;
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    refreshGlyphs();
    if (glyphs_.empty()) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // One draw per run of glyphs on the same page: one in all while the text fits a page.
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        // The buffer is empty at the start of each run, so every run gets the transform before its
        // first quad.
        if (geometry_.empty()) geometry_.setTransform(nodeToWorld);
        geometry_.addQuad(glyphs_[i].rect, glyphs_[i].uv, color);
        // The test for the last glyph comes first and guards the i + 1 access. Quads on pages A,
        // A, B, A make three draws: runs are not regrouped, so glyphs keep their order.
        if (i + 1 == glyphs_.size() || glyphs_[i + 1].page != glyphs_[i].page) {
            geometry_.draw(renderer, glyphs_[i].page, blendFunc_);
            geometry_.clear();
        }
    }
}

}  // namespace eng
