/*
 * Loads pictures synchronously and checks the decoded pixels, the sharing of textures and the
 * handling of bad input. Textures are keyed by full path, so different spellings of one file meet
 * in a single entry, and purging depends on who else still holds a reference. The last test goes
 * below the cache and gives damaged bytes straight to the image decoder.
 */
#include "engine/draw/TextureCache.h"

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/Image.h"

namespace {

using eng::TextureCache;

class TextureCacheTest : public drawtest::DrawTest {};

TEST_F(TextureCacheTest, DecodesPngAndJpegPixels) {
    auto& cache = TextureCache::getInstance();
    eng::Texture2D* png = cache.addImage("small.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getContentSize(), eng::Size(4, 2));
    EXPECT_TRUE(png->hasAlpha());
    EXPECT_EQ(png->pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(png->pixelAt(3, 1), 0x0000FF80u);
    // x = 4 is one past the last column of a 4-wide picture; reading outside gives 0.
    EXPECT_EQ(png->pixelAt(4, 0), 0u);

    eng::Texture2D* jpg = cache.addImage("white8.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getContentSize(), eng::Size(8, 8));
    EXPECT_FALSE(jpg->hasAlpha());
    EXPECT_EQ(jpg->pixelAt(5, 5), 0xFFFFFFFFu);
}

TEST_F(TextureCacheTest, SharesByFullPathAndPurgesUnused) {
    auto& cache = TextureCache::getInstance();
    eng::Texture2D* a = cache.addImage("small.png");
    EXPECT_EQ(cache.addImage(dataPath("small.png")), a);  // same file, same texture
    EXPECT_EQ(a->getKey(), eng::FileUtils::getInstance().fullPathForFilename("small.png"));
    EXPECT_EQ(cache.textureForKey("small.png"), a);
    eng::RefPtr<eng::Texture2D> held = cache.addImage("atlas.png");
    // Until the pool lets go, its references would make both textures look used. Afterwards
    // small.png is held by the cache alone, while the atlas also has the RefPtr.
    eng::AutoreleasePool::reset();
    EXPECT_EQ(cache.getTextureCount(), 2u);

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.textureForKey("small.png"), nullptr);
    EXPECT_EQ(cache.textureForKey("atlas.png"), held.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(held->getPixelsWide(), 64);  // a holder keeps its texture after the purge
}

TEST_F(TextureCacheTest, MissingOrBrokenPicturesGiveNullAndALogLine) {
    for (const char* name :
         {"nothing.png", "truncated.png", "truncated.jpg", "huffman_overflow.jpg", "make_fixtures.py", ""}) {
        logLines.clear();
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr) << name;
        if (*name) {
            ASSERT_EQ(logLines.size(), 1u) << name;  // one line, naming the file
            EXPECT_NE(logLines[0].find(name), std::string::npos) << logLines[0];
        }
    }
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    eng::Image image;
    // Only half of the eight-byte PNG signature, so the decoder must check the length before
    // comparing.
    const uint8_t header[] = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(image.initWithBytes(header));
    EXPECT_TRUE(image.empty());
    // A data chunk claiming 2 GB in a 77-byte file is refused before anything is reserved.
    std::vector<uint8_t> png = eng::FileUtils::getInstance().getFileData("small.png");
    // The intact bytes must decode first, which ties the later refusal to the one changed byte.
    ASSERT_TRUE(image.initWithBytes(png));
    // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the next chunk's
    // big-endian length starts at 8 + 25 = 33.
    png[33] = 0x7F;  // the IDAT length's high byte
    EXPECT_FALSE(image.initWithBytes(png));
}

}  // namespace
