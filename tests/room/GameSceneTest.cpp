// The play field: its first view, touches and lock-on picks, the scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RoomFixture.h"
#include "app/AutoScreen.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/Touch.h"
#include "protocol/CGameData.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameScene.h"
#include "room/CLockFishManager.h"
#include "room/CSpriteCustom.h"
#include "support/FrameLoop.h"

namespace {

using roomtest::GameBytes;

// Drives the field of a made room by hand: touches go straight to its handler, scene changes are
// started by a call or by the server's message, and frames are stepped to land just before or
// after a slide ends. A change is listed in getSceneChanges while its background slides; at the
// end it leaves the list and that background becomes the current one. Textures are compared by
// pointer, which works because the shared cache hands back one object per file name. Tests that
// read a change after its end first copy it out of the list.
eng::Texture2D* picture(const std::string& file) {
    return eng::TextureCache::getInstance().addImage(file);
}

int countCalls(const eng::RecordingAudioBackend& audio, const std::string& call) {
    return static_cast<int>(std::count(audio.calls().begin(), audio.calls().end(), call));
}

// A fish of the kind standing on (x, y) of the path, active and swimming.
CFish* swimmingFish(int32_t fishId, int32_t kind, float x, float y) {
    CFish* fish = CFish::fish(kind, fishId, 2, 60, 60, 0, 0, 1);
    CBuiltTrace trace;
    trace.request.fishId = fishId;
    trace.start = {x, y};
    // Equal points keep the fish in place as it walks one per frame, and 100 of them outlast the
    // 90 frames of a 1.5 second step, so a fish that vanishes in a slide was removed and did not
    // just run out.
    trace.points.assign(100, FPointAngle{x, y, 0});
    fish->setTrace(trace, false);
    return fish;
}

class GameSceneTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
        // Borrowed from the room: after releaseRoom it must be fetched again, as the first test
        // does.
        field = room->getGameScene();
    }
    void touch(float x, float y) {
        eng::RefPtr<eng::Touch> finger(eng::Touch::create(1, {x, y}));
        field->ccTouchBegan(finger.get());
    }
    std::vector<std::string> backgroundsShown() const {
        std::vector<std::string> names;
        for (eng::Node* child : field->getChildren())
            if (child->getName() == CGameScene::kCurrentName) names.push_back(child->getName());
        return names;
    }

    CGameScene* field = nullptr;
};

TEST_F(GameSceneTest, TheFirstViewIsTheFirstSeaWithItsMusicAndTheWater) {
    releaseRoom();
    makeRoom();  // the audio calls of creation are kept
    field = room->getGameScene();
    eng::Sprite* background = field->getCurrentBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getTexture(), picture("Scene/bg1.jpg"));
    EXPECT_EQ(background->getPosition(), eng::Vec2(512, 320));
    EXPECT_EQ(field->getBackgroundStyle(), CGameScene::kInitialStyle);
    eng::Sprite* water = field->getWater();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getOpacity(), 220);
    EXPECT_EQ(water->getZOrder(), 2);
    EXPECT_FLOAT_EQ(water->getScale(), 2 * CAutoScreen::sceneScale);
    EXPECT_EQ(water->getTexture(), picture("Scene/water1.png"));
    // Its frames decode off the main thread; it moves through them once they are in.
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return water->getNumberOfRunningActions() == 1u; }));
    frames(9);  // 0.15 s: the second frame
    EXPECT_EQ(water->getTexture(), picture("Scene/water2.png"));
    EXPECT_TRUE(CGameData::getInstance()->getRoomSceneFlag());
    EXPECT_EQ(field->getTouchPoint(), eng::Vec2(-1, -1));
    releaseRoom();
    EXPECT_FALSE(CGameData::getInstance()->getRoomSceneFlag());
}

// Removes a field while its water pictures may still be loading, to show that the loader's hold on
// it ends and that late frames start no animation.
TEST_F(GameSceneTest, AFieldGoneBeforeItsWaterFramesArriveIsLetGoAndStaysStill) {
    eng::RefPtr<CGameScene> gone(CGameScene::create());
    scene->addChild(gone.get());
    gone->removeFromParent();
    ASSERT_TRUE(
        fishtest::stepUntilWithin([] { return eng::TextureCache::getInstance().getAsyncLoadCount() == 0; }));
    frames(2);
    // The remaining reference is the test's own RefPtr; a second one would mean that a finished
    // load still keeps the field alive.
    EXPECT_EQ(gone->getReferenceCount(), 1u);  // the cache holds it no more
    EXPECT_EQ(gone->getWater()->getNumberOfRunningActions(), 0u);
}

TEST_F(GameSceneTest, TheMusicOfCreationIsTheFirstSea) {
    // makeRoom clears the calls after creation; a fresh field shows what it plays.
    eng::RefPtr<CGameScene> another(CGameScene::create());
    EXPECT_EQ(countCalls(audio(), "playBackgroundMusic(FishSounds/bgm/bg_00.ogg, loop)"), 1);
}

TEST_F(GameSceneTest, SceneChangesRunThroughTheSecondThirdAndFirstSea) {
    struct Expected {
        const char* picture;
        const char* music;
    };
    // One field runs through all three, so each turn starts from the sea the last one left, and
    // the third turn shows the order wrapping back to the first.
    for (Expected e : {Expected{"Scene/bg2.jpg", "FishSounds/bgm/bg_01.ogg"},
                       Expected{"Scene/bg3.jpg", "FishSounds/bgm/bg_02.ogg"},
                       Expected{"Scene/bg1.jpg", "FishSounds/bgm/bg_00.ogg"}}) {
        SCOPED_TRACE(e.picture);
        field->SetSwitchSceneStyle();
        EXPECT_EQ(audio().currentMusic(), e.music);
        ASSERT_EQ(field->getSceneChanges().size(), 1u);
        EXPECT_EQ(field->getSceneChanges()[0].background->getTexture(), picture(e.picture));
        step(1.5f);
        EXPECT_TRUE(field->getSceneChanges().empty());
        EXPECT_EQ(field->getCurrentBackground()->getTexture(), picture(e.picture));
        EXPECT_EQ(backgroundsShown().size(), 1u);
    }
}

TEST_F(GameSceneTest, ANewSeaSlidesInFromTheRightBehindItsWaveAt720PointsASecond) {
    // 1024 / 720 gives 1.422 seconds, which is why the steps below stop at 1.40, still sliding,
    // and at 1.45, finished.
    EXPECT_NEAR(CGameScene::slideSeconds(1024), 1.422f, 0.001f);
    field->SetSwitchSceneStyle();
    // A copy, since the list entry goes when the slide ends and its background and effect number
    // are still needed afterwards.
    const CGameScene::SceneChange change = field->getSceneChanges().at(0);
    eng::Sprite* background = change.background.get();
    EXPECT_EQ(background->getPosition(), eng::Vec2(1.5f * 1024 + 100, 320));
    // Order 2 lifts the incoming sea above the settled one, which lies at 0; the end of the slide
    // puts it back to 0.
    EXPECT_EQ(background->getZOrder(), 2);
    eng::Node* wave = background->getChildByTag(CGameScene::kWaveTag);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getPosition(), eng::Vec2(100, 320));
    EXPECT_EQ(wave->getRotation(), 0);
    EXPECT_TRUE(audio().isEffectActive(change.waveEffect));
    step(1.40f);
    EXPECT_EQ(field->getSceneChanges().size(), 1u);
    EXPECT_LT(background->getPosition().x, 1.5f * 1024);
    EXPECT_GT(background->getPosition().x, 512);
    step(0.05f);
    EXPECT_TRUE(field->getSceneChanges().empty());
    EXPECT_EQ(background->getPosition(), eng::Vec2(512, 320));
    EXPECT_EQ(background->getChildByTag(CGameScene::kWaveTag), nullptr);
    EXPECT_EQ(background->getZOrder(), 0);
    EXPECT_EQ(field->getCurrentBackground(), background);
    EXPECT_FALSE(audio().isEffectActive(change.waveEffect));
    EXPECT_EQ(countCalls(audio(), "resumeBackgroundMusic()"), 1);
}

TEST_F(GameSceneTest, ForATopSeatTheSeaAndItsWaveTurnRound) {
    room->OnUserEnter(addUser(kSelf, 0));
    field->SetSwitchSceneStyle();
    eng::Sprite* background = field->getSceneChanges().at(0).background.get();
    EXPECT_EQ(background->getRotation(), 180);
    eng::Node* wave = background->getChildByTag(CGameScene::kWaveTag);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getRotation(), 180);
    // Positions are local to the turned background: width - 100 there lies 100 from the left edge
    // as the field shows it, the same place where an unturned sea has its wave.
    EXPECT_EQ(wave->getPosition(), eng::Vec2(background->getContentSize().width - 100, 320));
}

// The first slide runs from 0 to about 1.42 seconds, the second from 0.5 to about 1.92. The checks
// at 1.5 and 2.0 therefore fall between the two ends and after both.
TEST_F(GameSceneTest, OverlappingChangesEachStopTheirOwnWave) {
    field->SetSwitchSceneStyle();
    step(0.5f);
    field->SetSwitchSceneStyle();
    ASSERT_EQ(field->getSceneChanges().size(), 2u);
    const CGameScene::SceneChange first = field->getSceneChanges()[0];
    const CGameScene::SceneChange second = field->getSceneChanges()[1];
    ASSERT_NE(first.waveEffect, second.waveEffect);
    step(1.0f);
    EXPECT_FALSE(audio().isEffectActive(first.waveEffect));
    EXPECT_TRUE(audio().isEffectActive(second.waveEffect));
    EXPECT_EQ(field->getCurrentBackground(), first.background.get());
    step(0.5f);
    EXPECT_FALSE(audio().isEffectActive(second.waveEffect));
    EXPECT_EQ(field->getCurrentBackground(), second.background.get());
    // The first sea was current for about half a second; when the second takes over it is removed,
    // and the copy above is what keeps it readable.
    EXPECT_EQ(first.background->getParent(), nullptr);
    EXPECT_EQ(backgroundsShown().size(), 1u);
    EXPECT_EQ(field->getBackgroundStyle(), 2);
}

// One change is finished and one is under way when the reset comes, with the field turned for seat
// 0 and a touch recorded, so the reset has a slide, a wave, a rotation and a touch flag to undo.
TEST_F(GameSceneTest, RestoringTheFirstSceneEndsTheChangesUnderWayAndUnturnsTheField) {
    room->OnUserEnter(addUser(kSelf, 0));
    field->SetSwitchSceneStyle();
    step(1.5f);
    field->SetSwitchSceneStyle();
    const CGameScene::SceneChange slide = field->getSceneChanges().at(0);
    touch(100, 100);
    field->restoreFirstScene();
    EXPECT_EQ(field->getBackgroundStyle(), CGameScene::kInitialStyle);
    EXPECT_TRUE(field->getSceneChanges().empty());
    EXPECT_EQ(slide.background->getParent(), nullptr);
    EXPECT_FALSE(audio().isEffectActive(slide.waveEffect));
    EXPECT_EQ(audio().currentMusic(), CGameScene::kFirstMusic);
    ASSERT_EQ(backgroundsShown().size(), 1u);
    EXPECT_EQ(field->getCurrentBackground()->getTexture(), picture(CGameScene::kFirstBackground));
    EXPECT_EQ(field->getCurrentBackground()->getRotation(), 0);
    EXPECT_EQ(field->getRotation(), 0);
    EXPECT_FALSE(field->getTouchFlag());
    EXPECT_TRUE(CGameData::getInstance()->getRoomSceneFlag());
}

// Calls the change directly, without the message: the fish present at its start is gone by the
// end, the one added during the slide stays a child of the manager.
TEST_F(GameSceneTest, FishThatCameDuringAChangeOutliveItsEnd) {
    configure();
    CFishManager* fishes = room->getFishManager();
    fishes->addFish(swimmingFish(1, 3, 300, 300));
    field->SetSwitchSceneStyle();
    fishes->addFish(swimmingFish(2, 3, 400, 300));
    step(1.5f);
    EXPECT_EQ(fishes->GetFish(1), nullptr);
    ASSERT_NE(fishes->GetFish(2), nullptr);
    EXPECT_EQ(fishes->GetFish(2)->getParent(), fishes);
}

TEST_F(GameSceneTest, TheSceneMessageClearsTheFieldAtOnceAndKeepsWhatComesDuringTheSlide) {
    configure();
    CFishManager* fishes = room->getFishManager();
    fishes->addFish(swimmingFish(1, 3, 300, 300));
    room->getLockFishManager()->SetLockFishId(3, 1);
    ASSERT_TRUE(feed(game::kSubSwitchScene, GameBytes()));
    EXPECT_EQ(fishes->GetFish(1), nullptr);
    EXPECT_EQ(room->getLockFishManager()->GetLockFishId(3), 0);
    fishes->addFish(swimmingFish(2, 3, 400, 300));
    step(1.5f);
    EXPECT_NE(fishes->GetFish(2), nullptr);
}

TEST_F(GameSceneTest, ATouchIsRecordedAndPicksALockTargetOnlyWhileTheSkillWaitsForOne) {
    configure();
    CLockFishManager* locks = room->getLockFishManager();
    room->getFishManager()->addFish(swimmingFish(9, 12, 500, 300));  // shown at (500, 340)
    // An old lock on 4 makes the cases differ: an idle touch leaves it, a waiting touch on empty
    // water sets it to 0, and a hit replaces it with 9.
    locks->SetLockFishId(kOwnSeat, 4);
    touch(500, 340);
    EXPECT_TRUE(field->getTouchFlag());
    EXPECT_EQ(field->getTouchPoint(), eng::Vec2(500, 340));
    EXPECT_EQ(room->getFishLockStatus(), kSkillIdle);
    EXPECT_EQ(locks->GetLockFishId(kOwnSeat), 4);
    // Waiting for a target: empty water keeps waiting and clears the old one.
    room->setFishLockStatus(kSkillRunning);
    touch(100, 100);
    EXPECT_EQ(room->getFishLockStatus(), kSkillRunning);
    EXPECT_EQ(locks->GetLockFishId(kOwnSeat), 0);
    EXPECT_EQ(locks->GetLockFishKind(kOwnSeat), game::kFishKindNone);
    // A touch 5 and 10 points off the fish's position still hits it; the pick fills in id and
    // kind, ends the wait and turns lock fire on.
    touch(505, 330);
    EXPECT_EQ(room->getFishLockStatus(), kSkillLocked);
    EXPECT_EQ(locks->GetLockFishId(kOwnSeat), 9);
    EXPECT_EQ(locks->GetLockFishKind(kOwnSeat), 12);
    EXPECT_TRUE(room->getCannonManager()->getLockFireFlag());
}

TEST_F(GameSceneTest, SmallFishCannotBeLockedOn) {
    configure();
    // Kind 8 is touched exactly where it is shown, (500, 640 - 300), so only its kind can be the
    // reason for the refusal.
    room->getFishManager()->addFish(swimmingFish(9, 8, 500, 300));
    room->setFishLockStatus(kSkillRunning);
    touch(500, 340);
    EXPECT_EQ(room->getFishLockStatus(), kSkillRunning);
}

TEST_F(GameSceneTest, ACustomSpriteOfStraightAlphaBlendsAdditively) {
    eng::RefPtr<CSpriteCustom> sprite(CSpriteCustom::create("Scene/water1.png"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::additive());
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    sprite->setOpacity(100);
    sprite->setPosition(300, 300);
    field->addChild(sprite.get(), 50);
    frames(1);
    const auto& commands = renderer.commands();
    const bool drawn = std::any_of(commands.begin(), commands.end(), [](const auto& command) {
        return command.blend == eng::BlendFunc::additive();
    });
    EXPECT_TRUE(drawn);
    // A file that cannot be loaded gives null, so the result of create needs a check before use.
    EXPECT_EQ(CSpriteCustom::create("Scene/none.png"), nullptr);
}

}  // namespace
