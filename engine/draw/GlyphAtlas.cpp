#include "engine/draw/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ResetRegistry.h"
#include "engine/draw/FontMetrics.h"

namespace eng {
namespace {

GlyphAtlas* g_instance = nullptr;

// Transparent pixels kept between glyphs, so filtering never reaches a neighbour.
constexpr int kPadding = 1;

// The size goes in as FreeType takes it, in 64ths of a pixel.
std::string keyFor(const std::string& facePath, float fontSize, uint32_t glyphIndex) {
    // The separators keep the numbers apart: size 800 with glyph 12 and size 8001 with glyph 2
    // would otherwise both end in 80012.
    return facePath + '\n' + std::to_string(std::lround(fontSize * 64)) + '\n' + std::to_string(glyphIndex);
}

}  // namespace

GlyphAtlas& GlyphAtlas::getInstance() {
    if (!g_instance) {
        g_instance = new GlyphAtlas();
        ResetRegistry::add(&GlyphAtlas::destroyInstance);
    }
    return *g_instance;
}

void GlyphAtlas::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const std::string& fontName, const std::string& facePath,
                                           float fontSize, uint32_t glyphIndex) {
    std::string key = keyFor(facePath, fontSize, glyphIndex);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const FontMetrics::GlyphBitmap bitmap =
        FontMetrics::getInstance().renderGlyph(fontName, fontSize, glyphIndex);
    Glyph glyph;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    int x = 0, y = 0;
    if (!bitmap.coverage.empty() && reserve(bitmap.width, bitmap.rows, x, y)) {
        Texture2D* page = pages_.back().get();
        page->replaceAlpha(x, y, bitmap.width, bitmap.rows, bitmap.coverage);
        glyph.page = page;
        glyph.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                          static_cast<float>(bitmap.rows));
    }
    return glyphs_.emplace(std::move(key), glyph).first->second;
}

bool GlyphAtlas::reserve(int width, int height, int& x, int& y) {
    if (width + kPadding > kPageSize || height + kPadding > kPageSize) return false;
    if (pages_.empty()) openPage();
    if (shelfX_ + width + kPadding > kPageSize) {  // the row is full: start the next below it
        shelfTop_ += shelfHeight_;
        shelfHeight_ = 0;
        shelfX_ = 0;
    }
    // A new page also resets shelfX_, so the position is read only after this check.
    if (shelfTop_ + height + kPadding > kPageSize) openPage();
    x = shelfX_ + kPadding;
    y = shelfTop_ + kPadding;
    shelfX_ += width + kPadding;
    // The tallest glyph sets the row height: a 10 x 12 glyph at (1,1) makes it 13, so glyphs in
    // the next row start at y 14 and pixel row 13 stays clear.
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

void GlyphAtlas::openPage() {
    // White everywhere, so filtering at a glyph's edge blends towards white, not black;
    // only the coverage is kept.
    std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0);
    pages_.emplace_back(Texture2D::createWhiteWithAlpha(kPageSize, kPageSize, std::move(clear)));
    shelfTop_ = 0;
    shelfHeight_ = 0;
    shelfX_ = 0;
}

}  // namespace eng
