/*
 * Launches the client on a real Java virtual machine and checks that calls from Java reach the
 * game. A test calls CAndroidClass, the desktop activity answers on its own thread, and the answer
 * takes effect while the test steps frames. Results therefore have to be awaited with
 * stepUntilWithin and cannot be checked right after the call.
 */
#include <gtest/gtest.h>

#include <jni.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CAndroidClass.h"
#include "app/JavaVm.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/EditBox.h"
#include "lobby/LobbyScene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "scenes/CSingClass.h"
#include "shell/NativeEntry.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"
#include "support_jvm/TestJvm.h"

namespace {

// The client launched on the process's Java virtual machine with the desktop
// activity; the activity answers on a thread of its own, as the phone's does.
class JavaCallExportsTest : public fishtest::EngineTest {
protected:
    // The order matters: the machine must exist before JNI_OnLoad receives it, and the resource
    // root must be set before the surface launches the client. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override {
        EngineTest::SetUp();
        vm = fishtest::TestJvm::start(FISH_JAVA_CLASSES,
                                      {"com/norvo/vlake/bd/GameActivity", "com/norvo/vlake/bd/javaCallC"});
        ASSERT_NE(vm, nullptr);
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        native_entry::onSurfaceCreated(1280, 720);
        fishtest::stepFrames(1);
    }
    void TearDown() override {
        // The file outlives the test in the machine's data folder, and a leftover account would
        // turn the visitor test into a partner login. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(settingsFile());
        EngineTest::TearDown();
    }
    static std::string settingsFile() { return fishtest::TestJvm::dataFolder() + "/device.properties"; }
    static void setPartnerAccount(const std::string& account) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the activity is asked to log in.
        std::ofstream(settingsFile()) << "partnerAccount=" << account << "\n";
    }

    JavaVM* vm = nullptr;
};

TEST_F(JavaCallExportsTest, LoadKeepsTheMachineForTheBridge) {
    EXPECT_EQ(getJavaVM(), vm);
}

TEST_F(JavaCallExportsTest, APartnerLoginAnswerFromJavasThreadReachesTheLoginSceneOnTheMainThread) {
    CNewLoginScenLayer* login = CNewLoginScenLayer::currentLoginLayer();
    ASSERT_NE(login, nullptr);
    eng::EditBox* field =
        eng::EditBox::create({200, 40}, eng::Scale9Sprite::create("LayerLoad/progressBg.png"));
    ASSERT_NE(field, nullptr);
    login->addChild(field);
    // The open field is the one that receives text from Java, so it must be opened before the
    // login is asked for.
    field->openKeyboard();
    setPartnerAccount("玩家甲");
    CAndroidClass::ZvGame360Login();
    ASSERT_TRUE(
        fishtest::stepUntilWithin([] { return !CSingClass::singleClass()->partnerAccountName.empty(); }));
    EXPECT_EQ(CSingClass::singleClass()->partnerAccountName, "玩家甲");  // logon360 ran
    EXPECT_TRUE(GetFrameData()->hasSocket());
    EXPECT_EQ(field->getText(), "玩家甲");  // the text input saw it first

    // The partner logout leaves the lobby: change mode 0 and the link closed by us.
    CAndroidClass::onLogout360();
    ASSERT_TRUE(fishtest::stepUntilWithin(
        [] { return LobbyScene::getLobbyChange() == LobbyScene::LobbyChangeExit; }));
    EXPECT_TRUE(GetFrameData()->getClosedByClient());
}

TEST_F(JavaCallExportsTest, TheVisitorAnswerZeroStartsTheDeviceLogon) {
    // Without this check a socket left from the launch would satisfy the wait below at once.
    ASSERT_FALSE(GetFrameData()->hasSocket());
    CAndroidClass::ZvGame360Login();  // no partner account: the activity answers "0"
    ASSERT_TRUE(fishtest::stepUntilWithin([] { return GetFrameData()->hasSocket(); }));
    EXPECT_TRUE(CSingClass::singleClass()->partnerAccountName.empty());
}

TEST_F(JavaCallExportsTest, TheActivitysExitEndsTheDirector) {
    // Makes sure that a scene is running, so that the wait for none can be met by the exit alone.
    ASSERT_NE(eng::Director::getInstance()->getRunningScene(), nullptr);
    CAndroidClass::onDestroyActivity();
    ASSERT_TRUE(
        fishtest::stepUntilWithin([] { return eng::Director::getInstance()->getRunningScene() == nullptr; }));
}

}  // namespace
