#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/GlyphAtlas.h"
#include "engine/draw/Utf8.h"

namespace {

using eng::GlyphAtlas;

class GlyphAtlasTest : public drawtest::DrawTest {
protected:
    // The glyphs of `text` in the default font, as the atlas keeps them.
    static std::vector<const GlyphAtlas::Glyph*> glyphsOf(const std::string& text, float size) {
        // placeGlyphs fills both variables. The face it reports is then part of the request for
        // each glyph, next to the size and the glyph index.
        std::vector<eng::FontMetrics::PlacedGlyph> placed;
        std::string face;
        EXPECT_TRUE(eng::FontMetrics::getInstance().placeGlyphs("", size, eng::utf8ToCodePoints(text), 0, 0,
                                                                placed, face));
        std::vector<const GlyphAtlas::Glyph*> glyphs;
        for (const auto& p : placed)
            glyphs.push_back(&GlyphAtlas::getInstance().glyph("", face, size, p.index));
        // The pointers refer to entries owned by the atlas, which have to stay put while later
        // glyphs are added, because the test reads them all afterwards.
        return glyphs;
    }
};

TEST_F(GlyphAtlasTest, GlyphsArePackedApartWithTheirCoverageAndAFullPageOpensANewOne) {
    // Thirty glyphs of about 200 x 200 pixels do not fit one 1024 x 1024 page.
    const std::string text = "金币房间玩家任务完成鱼虾蟹龙炮弹网捕获奖励排行榜商城设置帮助退出登录注册";
    const std::vector<const GlyphAtlas::Glyph*> glyphs = glyphsOf(text, 200);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 2u);
    std::set<eng::Texture2D*> pages;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphAtlas::Glyph& g = *glyphs[i];
        ASSERT_NE(g.page, nullptr) << i;
        pages.insert(g.page);
        EXPECT_GT(g.rect.size.width, 100) << i;
        for (size_t j = 0; j < i; ++j) {
            if (glyphs[j]->page != g.page) continue;
            EXPECT_FALSE(glyphs[j]->rect.intersectsRect(g.rect)) << i << " " << j;
        }
    }
    EXPECT_EQ(pages.size(), 2u);

    // The page holds the glyph's grey levels as alpha over white.
    const GlyphAtlas::Glyph& last = *glyphs.back();
    int inked = 0, notWhite = 0;
    for (int y = 0; y < static_cast<int>(last.rect.size.height); ++y) {
        for (int x = 0; x < static_cast<int>(last.rect.size.width); ++x) {
            const uint32_t rgba = last.page->pixelAt(static_cast<int>(last.rect.origin.x) + x,
                                                     static_cast<int>(last.rect.origin.y) + y);
            notWhite += (rgba >> 8) != 0xFFFFFFu;
            inked += (rgba & 0xFF) > 128;
        }
    }
    EXPECT_EQ(notWhite, 0);
    EXPECT_GT(inked, 1000);
    // Only the coverage is kept; the upload is white and the coverage, as grey and alpha.
    const size_t pixels = static_cast<size_t>(GlyphAtlas::kPageSize) * GlyphAtlas::kPageSize;
    EXPECT_EQ(last.page->getKeptBytes(), pixels);
    EXPECT_EQ(last.page->pixelLayout(), eng::PixelLayout::GreyAlpha);
    const std::vector<uint8_t> upload = last.page->pixelsForUpload();
    ASSERT_EQ(upload.size(), pixels * 2);
    const int x = static_cast<int>(last.rect.origin.x), y = static_cast<int>(last.rect.origin.y);
    const size_t at = (static_cast<size_t>(y) * GlyphAtlas::kPageSize + static_cast<size_t>(x)) * 2;
    EXPECT_EQ(upload[at], 255);
    EXPECT_EQ(upload[at + 1], last.page->pixelAt(x, y) & 0xFF);

    // Asked again, a glyph is the one kept.
    EXPECT_EQ(glyphsOf(text.substr(0, 3), 200)[0], glyphs[0]);
    EXPECT_EQ(GlyphAtlas::getInstance().pageCount(), 2u);
}

}  // namespace
