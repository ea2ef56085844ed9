/*
 * Drives the client from its native start to the point where the router is asked for the lobby.
 * SetUp starts the server and gives the client its resources and the local logon address before
 * the surface is created, so the first screen already uses them. The test then touches a named
 * widget through the real touch dispatcher and steps frames until the logon has changed the
 * current target.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServerTest.h"
#include "app/ProjectDefine.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "scenes/CNewLoginScenLayer.h"
#include "shell/NativeEntry.h"
#include "ui/CParseLayer.h"

namespace {

// The client as the host starts it, against the emulated servers.
class LaunchToLobbyTest : public e2etest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        startServer();
        // The port is known once startServer has run, so this line has to follow it.
        GetProject()->setLogonServer("127.0.0.1", server->loginPort());
        native_entry::onSurfaceCreated(1280, 720);
        fishtest::stepFrames(1);
    }
    // Down and up at the centre of a widget of the login layout.
    void tap(const std::string& name) {
        // A failed assertion in this helper returns from tap() alone; the calling test carries on.
        auto* login = dynamic_cast<CNewLoginScenLayer*>(GetFrameManager()->getRootLayer());
        ASSERT_NE(login, nullptr);
        eng::Node* widget = login->getLayoutLayer()->getNodeWithName(name);
        ASSERT_NE(widget, nullptr);
        const eng::Size size = widget->getContentSize();
        // The centre is taken in the widget's own coordinates and then converted: a 200 by 80
        // widget gives (100, 40) before the conversion.
        const eng::Vec2 centre = widget->convertToWorldSpace({size.width / 2, size.height / 2});
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(0, centre);
        touches->touchEnded(0, centre);
    }
};

TEST_F(LaunchToLobbyTest, TheVisitorButtonLogsOnAndAsksTheRouterForTheLobby) {
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "CMainScene");
    tap("bt_visitor");
    // Checked before a frame is stepped, so the lock must come up within the touch itself.
    EXPECT_TRUE(GetFrameManager()->isLockShown());
    ASSERT_TRUE(stepUntil([] { return GetFrameManager()->getCurrentTarget() == "LobbyScene"; }));
    EXPECT_NE(CGameData::getInstance()->getUserId(), 0u);  // the logon reply was stored
    EXPECT_TRUE(GetFrameData()->getSocketConnect());
}

}  // namespace
