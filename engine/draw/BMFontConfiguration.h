#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// One glyph of a bitmap font: its cell in the page picture and its placement.
struct BMFontGlyph {
    Rect rect;  // in the page picture, top-left origin, pixels
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

// An AngelCode bitmap font read from its text (.fnt) description. Only page 0
// is drawn, as the labels built on it use one texture.
class BMFontConfiguration : public Ref {
public:
    // The largest glyph and kerning counts accepted from a file.
    static constexpr size_t kMaxGlyphs = 65536;
    static constexpr size_t kMaxKernings = 65536;

    // Reads the file once per full path and shares it; null (and a log line)
    // when the file is missing or is not a usable description.
    static BMFontConfiguration* createCached(const std::string& fntFile);
    static void purgeCache();
    // Parses a description; `folder` is where its page files live (may be
    // empty). Null for text without a common line, a page 0 or any glyph.
    static BMFontConfiguration* createWithText(std::string_view text, const std::string& folder);

    const BMFontGlyph* glyph(char32_t code) const;
    float kerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    float getFontSize() const { return fontSize_; }
    // Page 0's picture, as a path beside the .fnt file.
    const std::string& getAtlasName() const { return atlasName_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    BMFontConfiguration() = default;
    void parseLine(std::string_view line, const std::string& folder);

    std::unordered_map<char32_t, BMFontGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;
    float lineHeight_ = 0;
    float base_ = 0;
    float fontSize_ = 0;
    bool hasCommon_ = false;
    std::string atlasName_;
};

}  // namespace eng
