/*
 * Checks how the resource catalogue resolves named entries into records and how animations,
 * armatures and textures are made from them. The fixture points the resource root at the test
 * media and collects log text before a test first asks for the manager. That order matters because
 * the manager reads its catalogue once and keeps it until it is destroyed. The tests move from
 * record fields, through the engine objects built from them, to the manager's lifetime.
 */
#include "media/CResourcesManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Armature.h"
#include "engine/draw/ArmatureData.h"
#include "engine/draw/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace {

class CResourcesManagerTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the resource root and log sink chosen here are the ones
        // in force when the test body starts.
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/media");
        // The sink writes into this fixture through a captured pointer, so it must not be called
        // once the test object is gone.
        eng::Log::setSink(
            [this](eng::LogLevel, const std::string&, const std::string& text) { logLines.push_back(text); });
    }

    // Asks for the manager on each call instead of keeping a pointer, so it follows a destroyed
    // and recreated instance.
    CResourcesManager& catalogue() { return *GetResourcesManager(); }

    std::vector<std::string> logLines;
};

// The expected record for one name. The tables fill it by position, so the field order here must
// match the rows.
struct AnimateCase {
    const char* name;
    std::string texture;
    eng::Rect frameRect;
    int wframes, hframes, fps;
    std::string mode;
    eng::Vec2 hotspot;
    bool autorotate;
    int resGroup;
};

TEST_F(CResourcesManagerTest, FrameSheetEntriesReadWithTheirSuperChainsAndDefaults) {
    // A frame is the sheet divided by its frame counts: 512 by 128 with 4 columns and 2 rows gives
    // 128 by 64. The hotspot is then scaled by the frame, so 0.5 and 0.25 become 64 and 16. A row
    // count of 0 leaves the height at 0, as in the orphan entry.
    const AnimateCase cases[] = {
        // Three entries: the nearest value wins, the hotspot comes from the top.
        {"Animation a", "sheet.png", {0, 0, 128, 64}, 4, 2, 10, "base", {64, 16}, true, 0},
        // A parent missing from the catalogue ends the walk; what was found stands.
        {"Animation orphan", "sheet.png", {0, 0, 256, 0}, 2, 0, 0, "", {0, 0}, true, 0},
        {"Animation hotspot", "sheet.png", {0, 0, 128, 64}, 4, 2, 0, "", {64, 16}, true, 0},
        // Without a picture nothing is sized and the hotspot stays in fractions.
        {"Animation nopic", "", {}, 0, 0, 0, "loop", {0.5f, 0.25f}, true, 3},
        {"Animation defaults", "", {}, 0, 0, 0, "", {0, 0}, true, 0},
        {"Animation fps_half", "grid.png", {0, 0, 32, 32}, 3, 2, 12, "", {0, 0}, true, 0},
        {"Animation autorotate_off", "", {}, 0, 0, 0, "", {0, 0}, false, 0},
        // Chains that loop back stop at the first entry seen again.
        {"Animation loop_a", "grid.png", {0, 0, 32, 32}, 3, 2, 0, "", {0, 0}, true, 0},
        {"Animation self", "", {}, 0, 0, 7, "", {0, 0}, true, 0},
        // A number that is not written as text counts as missing and is inherited.
        {"Animation typed", "", {}, 4, 2, 10, "base", {0.5f, 0.25f}, true, 0},
        {"Animation Armature both", "", {}, 5, 0, 0, "", {0, 0}, true, 0},
    };
    for (const AnimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResAnimate* record = catalogue().getResAnimate(c.name);
        // The assert ends the whole test at the first missing record, since the checks below read
        // through the pointer.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->texture, c.texture);
        EXPECT_EQ(record->frameRect, c.frameRect);
        EXPECT_EQ(record->wframes, c.wframes);
        EXPECT_EQ(record->hframes, c.hframes);
        EXPECT_EQ(record->fps, c.fps);
        EXPECT_EQ(record->mode, c.mode);
        EXPECT_TRUE(record->hotspot.equals(c.hotspot)) << record->hotspot.x << "," << record->hotspot.y;
        EXPECT_EQ(record->autorotate, c.autorotate);
        EXPECT_EQ(record->resGroup, c.resGroup);
    }
    // The warning names the entry met for the second time. Lines gather over the whole table, so
    // they are searched after the loop, and other messages among them do no harm.
    EXPECT_THAT(logLines, testing::Contains(testing::HasSubstr("loops back at Animation loop_a")));
    EXPECT_THAT(logLines, testing::Contains(testing::HasSubstr("loops back at Animation self")));
}

TEST_F(CResourcesManagerTest, NamesSelectTheirKindOrNothing) {
    // Each getter answers only for its own kind of entry. The right prefix is not enough, as
    // "Animation notdict" shows, and a Sprite name has no record at all even though getTexture can
    // serve it.
    struct Case {
        const char* name;
        bool animate, armature, armatureAnimation;
    } const cases[] = {
        {"Animation grid", true, false, false},      {"Armature body", false, true, false},
        {"ArmAnim body_fire", false, false, true},   {"Animaton misspelt", false, false, false},
        {"Sprite lock_flag_1", false, false, false}, {"Animation notdict", false, false, false},
        {"Animation absent", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogue().getResAnimate(c.name) != nullptr, c.animate);
        EXPECT_EQ(catalogue().getResArmature(c.name) != nullptr, c.armature);
        EXPECT_EQ(catalogue().getResArmatureAnimation(c.name) != nullptr, c.armatureAnimation);
        // The general lookup must find a record exactly when one of the three typed lookups does.
        EXPECT_EQ(catalogue().getResConfig(c.name) != nullptr,
                  c.animate || c.armature || c.armatureAnimation);
    }
}

TEST_F(CResourcesManagerTest, SkeletonEntriesReadTheirTextsAndFrameDefault) {
    CResArmature* files = catalogue().getResArmature("Armature body");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->pngPath, "skeleton.png");
    EXPECT_EQ(files->plistPath, "skeleton.plist");
    EXPECT_EQ(files->xmlPath, "skeleton.xml");
    EXPECT_EQ(files->armatureName, "body");

    // The armature name read here equals the one in the "Armature body" entry above, which is what
    // ties an animation to its skeleton.
    CResArmatureAnimation* fire = catalogue().getResArmatureAnimation("ArmAnim body_fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->armatureName, "body");
    EXPECT_EQ(fire->animationName, "fire");
    EXPECT_EQ(fire->frames, 24);
    EXPECT_FLOAT_EQ(fire->offsetX, 2.5f);
    EXPECT_FLOAT_EQ(fire->offsetY, -1.0f);
    EXPECT_EQ(catalogue().getResArmatureAnimation("ArmAnim body_standby")->frames, 12);
}

TEST_F(CResourcesManagerTest, FrameAnimationRunsRowByRowAtTheEntryRate) {
    eng::Animate* animate = catalogue().getAnimate("Animation grid");
    ASSERT_NE(animate, nullptr);
    const eng::Animation* animation = animate->getAnimation();
    std::vector<eng::Vec2> origins;
    // Frame i sits at column i % 3 and row i / 3, in steps of 32: index 4 gives (32, 32).
    // ElementsAre checks the count and the order too, so a walk down the columns would fail.
    for (const auto& frame : animation->getFrames()) {
        EXPECT_EQ(frame->getRect().size, eng::Size(32, 32));
        origins.push_back(frame->getRect().origin);
    }
    EXPECT_THAT(origins, testing::ElementsAre(eng::Vec2(0, 0), eng::Vec2(32, 0), eng::Vec2(64, 0),
                                              eng::Vec2(0, 32), eng::Vec2(32, 32), eng::Vec2(64, 32)));
    // The delay is the time for one frame in seconds, one over the entry's rate of 8.
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 1.0f / 8);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());
    EXPECT_NE(catalogue().getAnimate("Animation grid"), animate);  // fresh on every call
}

TEST_F(CResourcesManagerTest, FrameDelayFollowsTruncatedFpsOrThirtyWhenNone) {
    // A rate of zero or none must not end in a division by zero, so 30 takes its place. The record
    // itself keeps 0, as "Animation defaults" shows above; the 30 comes in only when the animation
    // is built.
    const std::pair<const char*, float> cases[] = {{"Animation fps_half", 1.0f / 12},
                                                   {"Animation fps_zero", 1.0f / 30},
                                                   {"Animation fps_none", 1.0f / 30}};
    for (const auto& [name, delay] : cases) {
        SCOPED_TRACE(name);
        eng::Animate* animate = catalogue().getAnimate(name);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), delay);
    }
}

TEST_F(CResourcesManagerTest, SheetsWithoutWholeFramesGiveNoAnimation) {
    // Each name fails in its own way: the orphan entry has frames of height 0, the nopic entry has
    // no texture to cut, and the absent one has no record.
    for (const char* name :
         {"Animation too_many", "Animation orphan", "Animation nopic", "Animation absent"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(catalogue().getAnimate(name), nullptr);
    }
    // The cast selects the overload that takes a record, which must answer a null record with
    // null.
    EXPECT_EQ(catalogue().getAnimate(static_cast<CResAnimate*>(nullptr)), nullptr);
}

TEST_F(CResourcesManagerTest, ArmatureIsMadeFromTheRegisteredFiles) {
    // An unknown name makes the inner call return null, and the outer call has to pass that on, so
    // the two can be chained without a check between them.
    eng::Armature* armature = catalogue().getArmature(catalogue().getResArmature("Armature body"));
    ASSERT_NE(armature, nullptr);
    ASSERT_NE(armature->getArmatureData(), nullptr);
    EXPECT_EQ(armature->getArmatureData()->getName(), "body");
    EXPECT_EQ(armature->getBoneCount(), 1u);
    EXPECT_EQ(catalogue().getArmature(nullptr), nullptr);
}

TEST_F(CResourcesManagerTest, TextureComesFromTheEntryOrIsNull) {
    // Textures are looked up under Sprite names, which the record getters refuse. A name that
    // cannot be served gives null, not a placeholder texture.
    eng::Texture2D* texture = catalogue().getTexture("Sprite lock_flag_1");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), eng::Size(512, 128));
    EXPECT_EQ(catalogue().getTexture("Sprite lock_flag_9"), nullptr);
    EXPECT_EQ(catalogue().getTexture("Sprite notdict"), nullptr);
}

TEST_F(CResourcesManagerTest, OneManagerReadsTheCatalogueOnceUntilDestroyed) {
    CResourcesManager* first = GetResourcesManager();
    EXPECT_EQ(GetResourcesManager(), first);
    ASSERT_NE(first->getCatalogue(), nullptr);
    // Changing the root alone would have no effect, as the loaded catalogue stays with the
    // manager. After this call the first pointer must not be used again.
    CResourcesManager::destroyInstance();
    eng::FileUtils::getInstance().setResourceRoot(scratchDir());
    CResourcesManager* empty = GetResourcesManager();
    // With no catalogue to read, a manager is still created, and its lookups must return null
    // instead of reading through the null catalogue.
    EXPECT_EQ(empty->getCatalogue(), nullptr);
    EXPECT_EQ(empty->getResConfig("Animation grid"), nullptr);
    EXPECT_EQ(empty->getTexture("Sprite lock_flag_1"), nullptr);
}

}  // namespace
