// Arbitrary text as an AngelCode .fnt description, then laid out as a label would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/BMFontConfiguration.h"
#include "engine/draw/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    // The view does not copy the bytes, which stay valid only during this call.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::BMFontConfiguration* font = eng::BMFontConfiguration::createWithText(text, "fonts/");
    if (font) {
        // A font that was accepted must have at least one glyph and stay within the limit; a
        // rejected description gives null and skips all these checks.
        if (font->glyphCount() == 0 || font->glyphCount() > eng::BMFontConfiguration::kMaxGlyphs)
            __builtin_trap();
        if (font->getLineHeight() <= 0 || font->getAtlasName().empty()) __builtin_trap();
        // The description's own bytes as the label text, with and without wrapping.
        auto advances = [font](const std::u32string& paragraph) {
            std::vector<float> out;
            for (size_t i = 0; i < paragraph.size(); ++i) {
                const eng::BMFontGlyph* g = font->glyph(paragraph[i]);
                // Kerning is added to the second character of a pair: advances of 10 and 10 with a
                // kerning of -2 give 10 and 8. The first character has no predecessor, and a
                // missing glyph counts as zero width.
                out.push_back((g ? g->xAdvance : 0) +
                              (i ? font->kerning(paragraph[i - 1], paragraph[i]) : 0));
            }
            return out;
        };
        // The cap bounds the layout work for large inputs. It counts bytes, so it may split a
        // UTF-8 sequence, and the line breaker has to cope with a broken tail.
        const std::string sample(text.substr(0, 256));
        // Width 0 is the case without wrapping; 50 makes longer lines break.
        for (float width : {0.0f, 50.0f}) {
            auto lines = eng::TextLayout::breakLines(sample, advances, width);
            eng::TextLayout::placeLines(lines, font->getLineHeight(), eng::Size(width, 0),
                                        eng::TextHAlignment::CENTER, eng::TextVAlignment::TOP);
        }
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
