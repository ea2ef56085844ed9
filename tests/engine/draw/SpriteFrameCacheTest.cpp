/*
 * Turns atlas property lists into named sprite frames and checks the result at two levels: through
 * the shared cache, which reads lists by file name, and through the parser alone, which is fed
 * lists built in memory. The cache test follows frames from loading through lookup to removal. The
 * parser tests compare rectangles and rotation flags across format numbers, then separate faults
 * that reject a whole list from faults that cost a single entry. The geometry parsers for the
 * brace notation are checked last.
 */
#include "engine/draw/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>

#include "DrawTestSupport.h"
#include "engine/draw/AtlasPlist.h"
#include "engine/draw/PlistGeometry.h"
#include "engine/platform/Dictionary.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrameCache;

class SpriteFrameCacheTest : public drawtest::DrawTest {};

// Supplies the root dictionary, so a caller writes only the keys inside it. The text is a local
// that is gone on return, so the tests rely on the result not pointing into it.
eng::Dictionary* plist(const std::string& body) {
    std::string text = "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    return eng::Dictionary::createWithData({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST_F(SpriteFrameCacheTest, LoadsFramesByNameWithRotationAndTrim) {
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache.getFrameCount(), 3u);  // the frame outside the texture is skipped
    EXPECT_EQ(cache.spriteFrameByName("outside.png"), nullptr);

    eng::SpriteFrame* turned = cache.spriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(16, 0, 12, 20));
    EXPECT_EQ(turned->getTextureArea(), Rect(16, 0, 20, 12));  // stored a quarter turn: width and height swap
    EXPECT_EQ(turned->getTexture()->getContentSize(), Size(64, 32));

    eng::SpriteFrame* trimmed = cache.spriteFrameByName("trimmed.png");
    EXPECT_EQ(trimmed->getOffset(), eng::Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(14, 12));

    // Removal goes by the list's file name, not by frame name. The raw frame pointers fetched
    // above are not used past this point, because the cache may have held their last reference.
    cache.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_EQ(cache.spriteFrameByName("plain.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ReadsEveryAtlasFormat) {
    // Each case spells the same rectangle in the keys of its own format: four separate numbers for
    // 0, one brace string under "frame" for 1 and 2, and "textureRect" for 3. The rotation key
    // changes too, from "rotated" in 2 to "textureRotated" in 3.
    struct Case {
        std::string frame;
        int format;
        Rect rect;
        bool rotated;
    } cases[] = {
        {"<key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>3</real>"
         "<key>height</key><real>4</real>",
         0, Rect(1, 2, 3, 4), false},
        {"<key>frame</key><string>{{1,2},{3,4}}</string>", 1, Rect(1, 2, 3, 4), false},
        {"<key>frame</key><string>{{1,2},{3,4}}</string><key>rotated</key><true/>", 2, Rect(1, 2, 3, 4),
         true},
        {"<key>textureRect</key><string>{{1,2},{3,4}}</string><key>spriteSize</key><string>{3,4}</string>"
         "<key>textureRotated</key><true/>",
         3, Rect(1, 2, 3, 4), true},
    };
    for (const Case& c : cases) {
        eng::AtlasPlist atlas;
        ASSERT_TRUE(atlas.parse(*plist("<key>frames</key><dict><key>f</key><dict>" + c.frame +
                                       "</dict></dict><key>metadata</key><dict><key>format</key><integer>" +
                                       std::to_string(c.format) + "</integer></dict>")))
            << c.format;
        // Must stop the test on failure, since the next lines index the first frame.
        ASSERT_EQ(atlas.frames.size(), 1u) << c.format;
        EXPECT_EQ(atlas.frames[0].rect, c.rect) << c.format;
        EXPECT_EQ(atlas.frames[0].rotated, c.rotated) << c.format;
    }
}

TEST_F(SpriteFrameCacheTest, RejectsBrokenListsCleanly) {
    eng::AtlasPlist atlas;
    EXPECT_FALSE(atlas.parse(*plist("<key>other</key><string>x</string>")));
    EXPECT_FALSE(
        atlas.parse(*plist("<key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
                           "<integer>9</integer></dict>")));
    // A bad entry is dropped without failing the list: "a" has a size with one number, "b" is a
    // string instead of a dictionary, and "c" starts at x = -1. Parsing succeeds and leaves no
    // frames.
    ASSERT_TRUE(
        atlas.parse(*plist("<key>frames</key><dict><key>a</key><dict><key>frame</key>"
                           "<string>{{1,2},{3}}</string></dict><key>b</key><string>x</string>"
                           "<key>c</key><dict><key>frame</key><string>{{-1,0},{3,4}}</string></dict>"
                           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict>")));
    EXPECT_TRUE(atlas.frames.empty());
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("font.fnt"));
    EXPECT_FALSE(logLines.empty());
    EXPECT_EQ(eng::parsePlistRect("{{1,2},{3,4}}"), Rect(1, 2, 3, 4));
    EXPECT_EQ(eng::parsePlistPoint("{1.5, -2}"), eng::Vec2(1.5f, -2));
    EXPECT_FALSE(eng::parsePlistPoint("{1,x}"));
    // The C library's number parsers accept "nan", so a successful conversion alone is not enough
    // for a size to be valid.
    EXPECT_FALSE(eng::parsePlistSize("{nan,1}"));
}

}  // namespace
