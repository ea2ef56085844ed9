#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// Text measurement from real glyph metrics (FreeType), for labels and for the
// client's text fitting. Font names are those the client uses ("Arial",
// "Arial-BoldMT", "" for the default ...): they all map to a bundled system
// font that carries Chinese glyphs; a name ending in .ttf/.ttc/.otf that the
// file resolver finds is used as that file. Faces are opened once and cached.
// Sizes are in points; one point is one pixel at the design resolution.
class FontMetrics {
public:
    static FontMetrics& getInstance();
    static void destroyInstance();

    // Single-line size: sum of the advances (with kerning where the face has
    // it) and the face's line height, each rounded up to whole points. Empty
    // text, or no usable font, gives 0 x 0.
    Size measure(const std::string& fontName, float fontSize, const std::string& utf8Text);

    // Advance of every code point of `text`, the kerning with the one before
    // folded in; empty when no font could be opened. Line breaking uses it.
    std::vector<float> advances(const std::string& fontName, float fontSize, std::u32string_view text);
    // Baseline-to-baseline distance; 0 when no font could be opened.
    float lineHeight(const std::string& fontName, float fontSize);
    // Top of a line to its baseline; 0 when no font could be opened.
    float ascender(const std::string& fontName, float fontSize);

    // Where each glyph of one line goes: the glyph index in its face and the pen
    // rounded to whole pixels. The pen moves by the same kerned advances as
    // advances(), so what is drawn is where line breaking measured it.
    struct PlacedGlyph {
        uint32_t index = 0;
        int penX = 0;
        int baseline = 0;
    };
    // The glyphs of `text` placed from (x, baseline); `facePath` is the file of
    // the face they are from. False (and nothing placed) when no font opens.
    bool placeGlyphs(const std::string& fontName, float fontSize, std::u32string_view text, float x,
                     float baseline, std::vector<PlacedGlyph>& placed, std::string& facePath);
    // One glyph's grey levels as FreeType renders it: its box's offset from the
    // pen (right) and from the baseline (up, to its top row).
    struct GlyphBitmap {
        int width = 0;
        int rows = 0;
        int left = 0;
        int top = 0;
        std::vector<uint8_t> coverage;  // rows top first
    };
    // Empty (0 x 0) for a glyph with no ink or when no font opens.
    GlyphBitmap renderGlyph(const std::string& fontName, float fontSize, uint32_t glyphIndex);
    // False when neither the named file nor any bundled font could be opened.
    bool isAvailable(const std::string& fontName);

    // The font file a name maps to (the default font for every plain name).
    std::string fontPathFor(const std::string& fontName) const;

    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

private:
    FontMetrics();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::mutex mutex_;  // the caches are shared; measuring is cheap enough to serialise
};

}  // namespace eng
