/*
 * Lays text out by a bitmap font's metrics and draws it from the font's page picture. Setters
 * store their value and call relayout(), which breaks the lines, sizes the node and rebuilds all
 * the quads; draw() just reads the result. advances() tells the line breaker how wide characters
 * are, by the same advance and kerning that relayout() moves its pen with, so the two must change
 * together.
 */
#include "engine/draw/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/draw/TextureCache.h"
#include "engine/draw/Utf8.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    auto* label = new LabelBMFont();
    label->initWithString(text, fntFile, width, alignment);
    label->autorelease();
    return label;
}

bool LabelBMFont::init() {
    return initWithString("", "");
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    // An empty name loads nothing and keeps the font already held. Text, width and alignment are
    // stored above because both branches lay out with them.
    if (fntFile.empty()) {
        relayout();
    } else {
        setFntFile(fntFile);
    }
    return true;
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    config_ = BMFontConfiguration::createCached(fntFile);  // logs when it cannot
    // Without a page picture the layout still runs on the metrics, so the label has its size but
    // draw() shows nothing.
    texture_ = config_ ? TextureCache::getInstance().addImage(config_->getAtlasName()) : nullptr;
    if (config_ && !texture_) Log::error("LabelBMFont: no page picture for %s", fntFile.c_str());
    relayout();
}

void LabelBMFont::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    relayout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

// One entry for each code point, 0 for those the font lacks, so indices match the paragraph.
// Kerning is booked on the second of a pair: advances 10 and 9 with kerning -2 give {10, 7}.
std::vector<float> LabelBMFont::advances(const std::u32string& paragraph) const {
    std::vector<float> out(paragraph.size(), 0.0f);
    if (!config_) return out;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        const BMFontGlyph* g = config_->glyph(paragraph[i]);
        if (!g) continue;
        out[i] = g->xAdvance + (i > 0 ? config_->kerning(paragraph[i - 1], paragraph[i]) : 0);
    }
    return out;
}

void LabelBMFont::relayout() {
    // Cleared before the early return, or a label set to empty text would keep drawing the old
    // one.
    quads_.clear();
    if (!config_ || text_.empty()) {
        setContentSize(Size());
        return;
    }
    auto measure = [this](const std::u32string& paragraph) { return advances(paragraph); };
    std::vector<TextLine> lines = TextLayout::breakLines(text_, measure, width_);
    const float lineHeight = config_->getLineHeight();
    // Has to come before the loop, which starts each line's pen at the origin placed here.
    setContentSize(
        TextLayout::placeLines(lines, lineHeight, Size(width_, 0), alignment_, TextVAlignment::TOP));
    for (const TextLine& line : lines) {
        const std::u32string codes = utf8ToCodePoints(line.text);
        float pen = line.origin.x;
        const float lineTop = line.origin.y + lineHeight;
        for (size_t i = 0; i < codes.size(); ++i) {
            const BMFontGlyph* g = config_->glyph(codes[i]);
            if (!g) continue;
            if (i > 0) pen += config_->kerning(codes[i - 1], codes[i]);
            // A glyph with no area, such as a space, gets no quad but still moves the pen below.
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                // yOffset counts down from the line's top while y grows upward. With lineTop 40,
                // yOffset 5 and a glyph 20 high, the lower edge is at 15 and the upper at 35.
                Vec2 corner(pen + g->xOffset, lineTop - g->yOffset - g->rect.size.height);
                quads_.push_back({codes[i], g->rect, corner});
            }
            pen += g->xAdvance;
        }
    }
}

}  // namespace eng

namespace eng {

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || quads_.empty()) return;
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size page = texture_->getContentSize();
    GeometryBuffer buffer;
    buffer.setTransform(nodeToWorld);
    for (const BMGlyphQuad& glyph : quads_) {
        buffer.addQuad(Rect(glyph.position, glyph.textureRect.size), quadUv(page, glyph.textureRect, false),
                       color);
    }
    buffer.draw(renderer, texture_.get(), BlendFunc());
}

}  // namespace eng
