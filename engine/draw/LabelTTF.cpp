#include "engine/draw/LabelTTF.h"

#include "engine/draw/FontMetrics.h"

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
    lines_ = TextLayout::breakLines(fontName_, fontSize_, text_, dimensions_.width);
    if (lines_.empty() && dimensions_ == Size()) {
        setContentSize(Size());  // empty text shows nothing
        return;
    }
    const float lineHeight = FontMetrics::getInstance().lineHeight(fontName_, fontSize_);
    setContentSize(TextLayout::placeLines(lines_, lineHeight, dimensions_, hAlignment_, vAlignment_));
}

}  // namespace eng
