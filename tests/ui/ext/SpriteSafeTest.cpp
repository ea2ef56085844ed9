/*
 * Checks the helpers that find a texture, sprite or animation by name and return null when there
 * is none. The fixture points the file lookup at the test data and loads an atlas, so a name can
 * be met by a loose picture or by an atlas frame. The animation test switches the resource root to
 * a scratch folder that it fills itself, since its numbered files have to exist under known names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"
#include "ui/ext/SpriteSafe.h"

namespace {

class SpriteSafeTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/draw");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the atlas frames.
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    }
};

TEST_F(SpriteSafeTest, AFileComesFirstThenASpriteFrameWithItsRotationUndone) {
    eng::Rect rect;
    // Starts as true so that the false expected below proves the call wrote it.
    bool rotated = true;
    eng::Texture2D* file = GetTextureSafe("small.png", rect, rotated);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(rect, eng::Rect(eng::Vec2(), file->getContentSize()));
    EXPECT_FALSE(rotated);

    eng::Texture2D* frame = GetTextureSafe("turned.png", rect, rotated);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(rotated);
    EXPECT_EQ(rect, eng::Rect(16, 0, 20, 12));  // stored turned: width and height swapped
    GetTextureSafe("plain.png", rect, rotated);
    EXPECT_FALSE(rotated);
    EXPECT_EQ(rect, eng::Rect(0, 0, 16, 8));

    EXPECT_EQ(GetTextureSafe("nothing.png", rect, rotated), nullptr);

    bool fromFrame = true;
    ASSERT_NE(CreateSpriteSafe("small.png", &fromFrame), nullptr);
    EXPECT_FALSE(fromFrame);
    ASSERT_NE(CreateSpriteSafe("plain.png", &fromFrame), nullptr);
    EXPECT_TRUE(fromFrame);
    EXPECT_EQ(CreateSpriteSafe("nothing.png", &fromFrame), nullptr);
}

TEST_F(SpriteSafeTest, FrameNamesTakeOneIntegerConversion) {
    struct Case {
        const char* format;
        std::optional<std::string> name;  // for the number 3
    };
    const Case cases[] = {
        {"fish_%d.png", "fish_3.png"},    {"fish_%02d.png", "fish_03.png"}, {"100%%_%d", "100%_3"},
        {"fish.png", std::nullopt},       {"fish_%s.png", std::nullopt},    {"%d_%d.png", std::nullopt},
        {"fish_%123d.png", std::nullopt}, {"fish_%", std::nullopt},         {"%x", std::nullopt},
    };
    // Formatting the number 3 needs exactly one plain integer conversion: %% is only a literal
    // percent sign, while no conversion, a second one, another type, an oversized width or a lone
    // trailing percent sign gives an empty optional.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatFrameName(c.format, 3), c.name);
    }
}

TEST_F(SpriteSafeTest, AnAnimationPlaysTheNumberedFilesInOrderAndStaysOnTheLast) {
    for (int i = 4; i <= 6; ++i)
        std::filesystem::copy_file(FISH_TEST_DATA "/draw/small.png",
                                   scratchDir() + "f" + std::to_string(i) + ".png");
    eng::FileUtils::getInstance().setResourceRoot(scratchDir());
    // Start number 4 and count 3 ask for f4.png, f5.png and f6.png, the files copied above.
    eng::RefPtr<eng::Animate> animate(CreateAnimHelper(0.25f, 2, "f%d.png", 4, 3));
    ASSERT_NE(animate, nullptr);
    eng::Animation* animation = animate->getAnimation();
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(animation->getLoops(), 2u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    // Loops count towards the duration: 0.25 s for each of 3 frames, played twice, is 1.5 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.25f * 3 * 2);

    EXPECT_EQ(CreateAnimHelper(0.25f, 1, "f%d.png", 7, 2), nullptr);  // no such files
    EXPECT_EQ(CreateAnimHelper(0.25f, 1, "f%s.png", 4, 2), nullptr);
}

}  // namespace
