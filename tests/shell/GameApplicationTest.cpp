/*
 * Runs GameApplication against the real asset pack with a recording audio backend and checks
 * launch, pause and resume. The main scene is replaced by an empty layer, so what is tested is the
 * shell around it: canvas fitting, sound preloading, the configuration alert and the flags kept
 * between background and foreground. Those flags live in process-wide objects, which is why a test
 * that launches repeatedly resets the process and sets up the pack and the screen factory again
 * before each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AutoScreen.h"
#include "app/JavaCallFlag.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/scene/Layer.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "scenes/CSingClass.h"
#include "shell/CLayerNotify.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

class GameApplicationTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        // Has to be registered before run, which shows this target first; without a factory there
        // would be no root layer to inspect.
        GetLayerNotify()->registerScreen("CMainScene", [] { return eng::Layer::create(); });
        eng::Director::getInstance()->setFrameSize({1920, 1080});
    }
    eng::RecordingAudioBackend& audio() {
        // The reference cast throws std::bad_cast if another backend is installed, so a wrong
        // setup ends the test instead of reading foreign memory.
        return dynamic_cast<eng::RecordingAudioBackend&>(eng::AudioEngine::getInstance().getBackend());
    }
    std::string lastAudioCall() { return audio().calls().empty() ? "" : audio().calls().back(); }

    // Constructed with the fixture, before SetUp runs; run is left to the tests.
    GameApplication application;
};

TEST_F(GameApplicationTest, LaunchFitsTheCanvasShowsTheLoginSceneAndClearsTheFlags) {
    // Raised beforehand so that the check for a cleared flag at the end proves that launching
    // cleared it.
    setJavaCall(true);
    ASSERT_TRUE(application.run());
    EXPECT_EQ(CAutoScreen::sceneResolute, eng::Size(1024, 640));
    // The frame is 1920 / 1024 = 1.875 canvases wide and 1080 / 640 = 1.6875 high; 1.875 / 1.6875
    // = 1.111.
    EXPECT_NEAR(CAutoScreen::sceneScale, 1.111f, 0.001f);
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "CMainScene");
    ASSERT_NE(GetFrameManager()->getRootLayer(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), GetFrameManager()->getRootScene());
    EXPECT_TRUE(CSingClass::singleClass()->dailyActivityPrompt);
    const std::vector<std::string>& calls = audio().calls();  // the pack's sounds are preloaded
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "preloadBackgroundMusic(FishSounds/bgm/LoginScenBackgroundMusic.ogg)"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "preloadEffect(FishSounds/effect/wave.ogg)"),
              calls.end());
    EXPECT_FALSE(isJavaCall());
    EXPECT_FALSE(CGameData::getInstance()->getInBgFlg());
}

TEST_F(GameApplicationTest, AnIncompleteConfigurationIsToldOnceOverTheLoginScene) {
    // Over the pack: a configuration without its game section.
    std::filesystem::create_directories(scratchDir() + "LayerCommon");
    std::ofstream(scratchDir() + "LayerCommon/project.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Info_Logon</key><dict>"
           "<key>Logon_Address</key><string>127.0.0.1</string><key>Logon_Port</key><string>8600</string>"
           "<key>Logon_Compilatio</key><string>x</string></dict></dict></plist>";
    // The pack's own configuration serves as the control: it must launch without an alert, so the
    // alert in the second pass comes from the missing section.
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the pack's configuration" : "an incomplete configuration");
        fishtest::resetProcess();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        // Put in place after the reset and before run, so that the launch finds the scratch
        // project.plist.
        if (!whole) eng::FileUtils::getInstance().setSearchPaths({scratchDir()});
        GetLayerNotify()->registerScreen("CMainScene", [] { return eng::Layer::create(); });
        GameApplication launched;
        // An incomplete configuration does not stop the launch; the player is told by an alert on
        // the root layer.
        ASSERT_TRUE(launched.run());
        auto* alert = dynamic_cast<CSpriteAlert*>(GetFrameManager()->getRootLayer()->getChildByTag(1001));
        // The alert must exist in exactly the incomplete case. The cast gives null both for no
        // child at tag 1001 and for a child of another type.
        ASSERT_EQ(alert != nullptr, !whole);
        if (alert) {
            ASSERT_NE(alert->getTextLabel(), nullptr);
            EXPECT_NE(alert->getTextLabel()->getString().find("LayerCommon/project.plist"),
                      std::string::npos);
        }
    }
}

TEST_F(GameApplicationTest, TheBackgroundStopsTheLoopUnlessJavaCausedIt) {
    application.run();
    eng::Director* director = eng::Director::getInstance();
    for (bool javaCall : {false, true}) {
        SCOPED_TRACE(javaCall ? "a pause the Java side caused" : "a pause by the user");
        // Makes both passes start from a running loop, whatever the previous one left.
        director->startAnimation();
        setJavaCall(javaCall);
        application.applicationDidEnterBackground();
        // A pause by the user stops the loop, while one caused by Java leaves it running; the
        // music is paused either way.
        EXPECT_EQ(director->isAnimating(), javaCall);
        EXPECT_EQ(lastAudioCall(), "pauseBackgroundMusic()");
        EXPECT_TRUE(CGameData::getInstance()->getInBgFlg());

        application.applicationWillEnterForeground();
        EXPECT_TRUE(director->isAnimating());
        EXPECT_EQ(lastAudioCall(), "resumeBackgroundMusic()");
        EXPECT_FALSE(CGameData::getInstance()->getInBgFlg());
        // The flag covers a single trip to the background: if it stayed set, the next pause by the
        // user would not stop the loop.
        EXPECT_FALSE(isJavaCall());
    }
}

TEST_F(GameApplicationTest, BackInARunningGameTheTablesStateIsAskedAgain) {
    application.run();
    int gameOptions = 0;
    // The observer counts posts of the notification that asks for the table's state; the test
    // needs no real game layer to answer it.
    eng::NotificationCenter::getInstance().addObserver(
        this, [&](eng::Ref*) { ++gameOptions; }, "ccNd_Layernotify_WillGameLayer");
    for (uint8_t phase : {0, 1, 2}) {
        SCOPED_TRACE(static_cast<int>(phase));
        gameOptions = 0;
        GetFrameData()->setRoomPhase(phase);
        application.applicationDidEnterBackground();
        application.applicationWillEnterForeground();
        // Returning to the foreground asks once in phase 2 and not at all in phases 0 and 1.
        EXPECT_EQ(gameOptions, phase == 2 ? 1 : 0);
    }
    // The callback refers to the local gameOptions, so it has to go before the test returns. The
    // loop uses no ASSERT that could skip this line.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

}  // namespace
