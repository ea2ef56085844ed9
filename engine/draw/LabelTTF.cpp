#include "engine/draw/LabelTTF.h"

#include <cmath>

#include "engine/draw/FontMetrics.h"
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
    textureStale_ = true;
    lines_ = TextLayout::breakLines(fontName_, fontSize_, text_, dimensions_.width);
    if (lines_.empty() && dimensions_ == Size()) {
        setContentSize(Size());  // empty text shows nothing
        return;
    }
    const float lineHeight = FontMetrics::getInstance().lineHeight(fontName_, fontSize_);
    setContentSize(TextLayout::placeLines(lines_, lineHeight, dimensions_, hAlignment_, vAlignment_));
}

}  // namespace eng

namespace eng {

Texture2D* LabelTTF::renderText() const {
    const Size& size = getContentSize();
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (lines_.empty() || width <= 0 || height <= 0) return nullptr;
    FontMetrics& fonts = FontMetrics::getInstance();
    const float lineHeight = fonts.lineHeight(fontName_, fontSize_);
    const float ascender = fonts.ascender(fontName_, fontSize_);
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (const TextLine& line : lines_) {
        // A line's origin is its lower-left corner, y up; the map's rows count down.
        const float top = static_cast<float>(height) - (line.origin.y + lineHeight);
        fonts.rasterizeLine(fontName_, fontSize_, utf8ToCodePoints(line.text), line.origin.x, top + ascender,
                            coverage, width, height);
    }
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    return Texture2D::createWithPixels(width, height, std::move(rgba));
}

Texture2D* LabelTTF::getTexture() {
    if (textureStale_) {
        texture_ = renderText();
        textureStale_ = false;
    }
    return texture_.get();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    const Size area = texture->getContentSize();  // the content size rounded up
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    drawQuad(renderer, texture, blendFunc_, nodeToWorld,
             {Vec2(0, 0), Vec2(area.width, 0), Vec2(0, area.height), Vec2(area.width, area.height)},
             quadUv(area, Rect(Vec2(), area), false), {color, color, color, color});
}

}  // namespace eng
