// Pictures packed into atlases (tests/data/draw/packed: two 4 x 4 atlases and packed.plist),
// and where a texture's pixels come from when a backend asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "engine/render/RecordingRenderer.h"
#include "support/FrameLoop.h"

namespace {

using eng::Texture2D;
using eng::TextureCache;

class PackedPictureTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(dataPath("packed"));
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }
    static std::string atlasOf(const Texture2D* texture) {
        return texture && texture->getAtlas() ? texture->getAtlas()->getKey() : std::string();
    }
    static uint32_t atlasA(int x, int y) {
        return (uint32_t(x * 64) << 24) | (uint32_t(y * 64) << 16) | 0x0AFFu;
    }
};

TEST_F(PackedPictureTest, APackedPictureIsARegionOfItsAtlasAndDrawsFromItsUpload) {
    Texture2D* a = cache().addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), eng::Size(2, 2));
    EXPECT_EQ(atlasOf(a), dataPath("packed/atlas-a.png"));
    EXPECT_EQ(&a->storage(), a->getAtlas());
    EXPECT_EQ(a->uvRegion(), (eng::UvRegion{0.25f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(a->pixelAt(0, 0), atlasA(1, 0));
    EXPECT_EQ(a->pixelAt(1, 1), atlasA(2, 1));
    EXPECT_EQ(a->pixelAt(2, 0), 0u);  // outside the region, though inside the atlas
    EXPECT_EQ(cache().addImage("a.png"), a);
    EXPECT_EQ(cache().getTextureCount(), 2u);  // the region and its atlas
    EXPECT_EQ(cache().getMemory().pixelBytes, 4u * 4 * 4);

    EXPECT_TRUE(cache().hasPicture("a.png"));
    EXPECT_TRUE(cache().hasPicture("wins.png"));
    EXPECT_FALSE(cache().hasPicture("nothing.png"));
    Texture2D* file = cache().addImage("wins.png");  // a file of a packed name wins
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getAtlas(), nullptr);
    EXPECT_EQ(cache().packedAtlasFor("wins.png"), "");
    EXPECT_TRUE(logLines.empty());

    EXPECT_EQ(cache().addImage("outside.png"), nullptr);  // its rectangle leaves the atlas
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("outside.png"), std::string::npos) << logLines[0];
}

TEST_F(PackedPictureTest, APictureInSeveralAtlasesComesFromOneInUse) {
    struct Case {
        const char* loadedFirst;
        const char* atlas;
    };
    const Case cases[] = {{"", "atlas-a.png"}, {"b.png", "atlas-b.png"}, {"a.png", "atlas-a.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loadedFirst);
        cache().removeAllTextures();
        eng::AutoreleasePool::reset();
        if (*c.loadedFirst) {
            ASSERT_NE(cache().addImage(c.loadedFirst), nullptr);
        }
        EXPECT_EQ(cache().packedAtlasFor("shared.png"), c.atlas);
        Texture2D* shared = cache().addImage("shared.png");
        EXPECT_EQ(atlasOf(shared), dataPath(std::string("packed/") + c.atlas));
        EXPECT_EQ(shared ? shared->getContentSize() : eng::Size(), eng::Size(4, 2));
    }
}

// Sprites of one atlas's pictures merge into one draw call whatever their drawing
// orders and children, as the fish of a layer do; a picture of another atlas between
// them splits it.
TEST_F(PackedPictureTest, SpritesOfOneAtlasDrawInOneCallWhateverTheirOrder) {
    struct Case {
        const char* name;
        std::vector<const char*> pictures;
        int calls;
    };
    const Case cases[] = {{"one atlas", {"a.png", "shared.png", "a.png", "shared.png"}, 1},
                          {"another atlas between", {"a.png", "b.png", "a.png"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<eng::Node> layer = eng::Node::create();
        int z = static_cast<int>(c.pictures.size());
        for (const char* picture : c.pictures) {
            eng::Sprite* sprite = eng::Sprite::create(picture);
            eng::Sprite* shadow = eng::Sprite::create(picture);
            shadow->setColor(eng::Color3B::BLACK);
            sprite->addChild(shadow, -1000);
            layer->addChild(sprite, z--);  // drawn in the reverse of their arrival
        }
        eng::RecordingRenderer renderer;
        renderer.beginFrame(64, 64, {}, {});
        layer->visit(renderer, eng::AffineTransform());
        renderer.endFrame();
        EXPECT_EQ(renderer.commands().size(), 2 * c.pictures.size());
        EXPECT_EQ(renderer.drawCallCount(), c.calls);
    }
}

TEST_F(PackedPictureTest, UnusedRegionsGoWithTheirAtlasInOnePurge) {
    eng::RefPtr<Texture2D> held = cache().addImage("b.png");
    cache().addImage("a.png");
    eng::AutoreleasePool::reset();
    ASSERT_EQ(cache().getTextureCount(), 4u);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 2u);  // b.png and atlas-b, which it holds
    EXPECT_EQ(cache().textureForKey("a.png"), nullptr);
    EXPECT_EQ(cache().textureForKey("b.png"), held.get());
}

TEST_F(PackedPictureTest, PackedPicturesLoadedAsyncShareTheirAtlasDecode) {
    Texture2D* answers[3] = {};
    bool called[3] = {};
    const char* names[3] = {"a.png", "shared.png", "nothing.png"};
    for (int i = 0; i < 3; ++i) {
        cache().addImageAsync(names[i], [&, i](Texture2D* texture) {
            called[i] = true;
            answers[i] = texture;
        });
    }
    EXPECT_EQ(cache().getAsyncLoadCount(), 1u);  // atlas-a, for both
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return called[0] && called[1] && called[2]; }));
    ASSERT_NE(answers[0], nullptr);
    ASSERT_NE(answers[1], nullptr);
    EXPECT_EQ(answers[0]->getAtlas(), answers[1]->getAtlas());
    EXPECT_EQ(answers[1]->pixelAt(0, 0), atlasA(0, 2));
    EXPECT_EQ(answers[2], nullptr);
    EXPECT_EQ(cache().textureForKey("a.png"), answers[0]);

    bool late = false;
    Texture2D* lateAnswer = nullptr;
    cache().addImageAsync("shared.png", [&](Texture2D* texture) {
        late = true;
        lateAnswer = texture;
    });
    EXPECT_EQ(cache().getAsyncLoadCount(), 0u);  // cached by now
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return late; }));
    EXPECT_EQ(lateAnswer, answers[1]);
}

// What a texture keeps, and what a backend's upload (first or after a lost context) gets.
TEST_F(PackedPictureTest, AFilesPixelsGoToTheBackendAndAreReadAgainFromTheFile) {
    eng::FileUtils::getInstance().setResourceRoot(dataPath(""));
    Texture2D* file = cache().addImage("small.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getKeptBytes(), 32u);
    EXPECT_EQ(cache().getMemory().keptBytes, 32u);
    const std::vector<uint8_t> first = file->pixelsForUpload();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(file->getKeptBytes(), 0u);  // the backend holds them now
    EXPECT_EQ(cache().getMemory().keptBytes, 0u);
    EXPECT_EQ(file->pixelsForUpload(), first);  // read from the file again
    EXPECT_EQ(file->pixelAt(3, 1), 0x0000FF80u);
    EXPECT_FALSE(file->isOpaque());
    Texture2D* jpeg = cache().addImage("white8.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(jpeg->isOpaque());

    // Pixels made in code are all there is: they stay.
    Texture2D* made = Texture2D::createWithPixels(1, 1, {1, 2, 3, 4});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->pixelsForUpload(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(made->getKeptBytes(), 4u);
    EXPECT_EQ(made->pixelsForUpload(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(made->replaceAlpha(0, 0, 1, 1, {9}));  // only a white picture takes alpha alone
    Texture2D* white = Texture2D::createWhiteWithAlpha(2, 1, {0, 200});
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getKeptBytes(), 2u);
    EXPECT_EQ(white->pixelLayout(), eng::PixelLayout::GreyAlpha);
    EXPECT_EQ(white->pixelsForUpload(), (std::vector<uint8_t>{255, 0, 255, 200}));
    EXPECT_FALSE(white->replacePixels(0, 0, 1, 1, {1, 2, 3, 4}));
    ASSERT_TRUE(white->replaceAlpha(0, 0, 1, 1, {7}));
    EXPECT_EQ(white->pixelAt(0, 0), 0xFFFFFF07u);

    // A file's picture changed in code keeps its pixels from then on.
    ASSERT_TRUE(file->replacePixels(0, 0, 1, 1, {9, 9, 9, 9}));
    EXPECT_EQ(file->getSourceFile(), "");
    EXPECT_EQ(file->pixelAt(0, 0), 0x09090909u);
    EXPECT_EQ(file->pixelAt(3, 1), 0x0000FF80u);
    EXPECT_EQ(file->pixelsForUpload().size(), 32u);
    EXPECT_EQ(file->getKeptBytes(), 32u);

    // A picture without colour is held, and goes up, as grey and alpha.
    Texture2D* grey = cache().addImage("grey.png");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->pixelLayout(), eng::PixelLayout::GreyAlpha);
    EXPECT_EQ(grey->getKeptBytes(), 6u);
    EXPECT_EQ(grey->pixelAt(1, 0), 0x80808080u);
    const std::vector<uint8_t> greyAlpha = {255, 255, 128, 128, 0, 0};
    EXPECT_EQ(grey->pixelsForUpload(), greyAlpha);
    EXPECT_EQ(grey->pixelsForUpload(), greyAlpha);  // read from the file again
    EXPECT_EQ(grey->pixelAt(0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(grey->replacePixels(0, 0, 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(file->pixelLayout(), eng::PixelLayout::Rgba);

    // A region has no pixels of its own to upload.
    Texture2D* region = Texture2D::createRegion(made, eng::Rect(0, 0, 1, 1));
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->pixelsForUpload().empty());
    EXPECT_EQ(Texture2D::createRegion(made, eng::Rect(0, 0, 2, 1)), nullptr);
    EXPECT_EQ(Texture2D::createRegion(made, eng::Rect(0.5f, 0, 0.5f, 1)), nullptr);
}

}  // namespace
