#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/Texture2D.h"

namespace eng {

// Glyph bitmaps of TrueType labels packed once into shared pages (white, the
// coverage as alpha), so labels drawn one after another use one texture and
// merge into one draw call. Glyphs are kept by face file, pixel size and glyph
// index; rows of glyphs fill a page from the top and a full page opens a new
// one. A page that gains glyphs drops its backend upload, so it is uploaded
// again at its next draw. Main thread only.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    // Where one glyph is: its page (null for a glyph with no ink), its pixel
    // rectangle there (top-left origin) and its box's offset from the pen
    // (right) and from the baseline (up, to its top row).
    struct Glyph {
        Texture2D* page = nullptr;
        Rect rect;
        int left = 0;
        int top = 0;
    };

    static GlyphAtlas& getInstance();
    static void destroyInstance();

    // The glyph `glyphIndex` of the face `facePath` (which `fontName` maps to)
    // at `fontSize`, rendered by FontMetrics the first time it is asked for.
    const Glyph& glyph(const std::string& fontName, const std::string& facePath, float fontSize,
                       uint32_t glyphIndex);
    size_t pageCount() const { return pages_.size(); }

    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

private:
    GlyphAtlas() = default;
    // The top-left of a free width x height block, on the last page or a new one;
    // false for a glyph bigger than a page.
    bool reserve(int width, int height, int& x, int& y);
    void openPage();

    std::unordered_map<std::string, Glyph> glyphs_;
    std::vector<RefPtr<Texture2D>> pages_;
    // The open row of the last page: its top, its height so far and where it is filled to.
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
    int shelfX_ = 0;
};

}  // namespace eng
