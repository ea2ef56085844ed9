/*
 * Calls the native entry points as the Java renderer would and checks that the first surface
 * launches the application, while a later one keeps it and posts the foreground event.
 */
#include <gtest/gtest.h>

#include "app/AutoScreen.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "shell/NativeEntry.h"
#include "support/EngineTest.h"

namespace {

class NativeEntryTest : public fishtest::EngineTest {};

TEST_F(NativeEntryTest, FirstSurfaceLaunchesTheApplicationLaterOnesRestoreTheContext) {
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    int foregrounds = 0;
    eng::NotificationCenter::getInstance().addObserver(
        this, [&](eng::Ref*) { ++foregrounds; }, native_entry::kComeToForegroundEvent);

    // The case passes null for both JNI arguments, so this path must not use them.
    Java_com_norvo_vlake_bd_GameRenderer_nativeInit(nullptr, nullptr, 1920, 1080);
    eng::Application* launched = eng::Application::getInstance();
    ASSERT_NE(launched, nullptr);
    // 1920 * 640 / 1080 = 1137.8; a frame size set after the launch would not show in this width.
    EXPECT_NEAR(CAutoScreen::sceneSize.width, 1137.8f, 0.1f);  // the frame was set before the launch
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_NE(dynamic_cast<CNewLoginScenLayer*>(GetFrameManager()->getRootLayer()), nullptr);
    EXPECT_EQ(foregrounds, 0);

    native_entry::onSurfaceCreated(800, 480);
    EXPECT_EQ(eng::Application::getInstance(), launched);
    EXPECT_EQ(foregrounds, 1);
    // The second surface's 800 x 480 leaves the frame size as it was.
    EXPECT_EQ(eng::Director::getInstance()->getFrameSize(), eng::Size(1920, 1080));
}

}  // namespace
