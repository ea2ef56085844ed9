/*
 * Turns a string into one row of fixed-size cells cut from a map picture. Both ways to initialise
 * end in setString(), which rebuilds the quads and the content size, so texture, cell size and
 * first character must be set before it. draw() places the stored quads and sends them as one
 * batch. Nothing wraps: a newline byte takes a cell like any other.
 */
#include "engine/draw/LabelAtlas.h"

#include <cmath>

#include "engine/draw/TextureCache.h"
#include "engine/render/GeometryBuffer.h"

namespace eng {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                               float itemHeight, unsigned startCharMap) {
    auto* label = new LabelAtlas();
    label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap);
    label->autorelease();
    return label;
}

bool LabelAtlas::init() {
    // nullptr selects the Texture2D* overload, a plain pointer conversion being preferred to
    // building a string, so no file is looked up.
    return initWithString("", nullptr, 0, 0, 0);
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, float itemWidth,
                                float itemHeight, unsigned startCharMap) {
    Texture2D* texture = charMapFile.empty() ? nullptr : TextureCache::getInstance().addImage(charMapFile);
    return initWithString(text, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* texture, float itemWidth,
                                float itemHeight, unsigned startCharMap) {
    texture_ = texture;
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    startCharMap_ = startCharMap;
    text_.clear();
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    if (quads_.capacity() < text_.size()) quads_.reserve(text_.size());
    updateQuads();
    setContentSize(Size(static_cast<float>(text_.size()) * itemWidth_, itemHeight_));
}

void LabelAtlas::updateQuads() {
    quads_.clear();
    if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return;
    // Whole cells only: a map 100 wide with cells of 16 has 6 in a row and the last 4 pixels are
    // ignored. A map narrower than one cell gives 0, which would divide by zero below.
    const auto perRow = static_cast<unsigned>(std::floor(texture_->getContentSize().width / itemWidth_));
    if (perRow == 0) return;
    for (size_t i = 0; i < text_.size(); ++i) {
        // The mask wraps bytes below the first character: with a start of 48, byte 53 is cell 5
        // and byte 32 is cell 240. At 10 cells a row, cell 13 is column 3 of row 1.
        const unsigned cell = (static_cast<unsigned char>(text_[i]) - startCharMap_) & 0xFF;
        const Rect rect(static_cast<float>(cell % perRow) * itemWidth_,
                        static_cast<float>(cell / perRow) * itemHeight_, itemWidth_, itemHeight_);
        quads_.push_back({rect, Vec2(static_cast<float>(i) * itemWidth_, 0)});
    }
}

}  // namespace eng

namespace eng {

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || quads_.empty()) return;
    // Read at each draw, so a colour or opacity change needs no new quads.
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size map = texture_->getContentSize();
    GeometryBuffer buffer;
    buffer.setTransform(nodeToWorld);
    for (const AtlasCellQuad& cell : quads_) {
        buffer.addQuad(Rect(cell.position, cell.textureRect.size), quadUv(map, cell.textureRect, false),
                       color);
    }
    buffer.draw(renderer, texture_.get(), BlendFunc());
}

}  // namespace eng
