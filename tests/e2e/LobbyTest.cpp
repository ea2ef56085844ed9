// The login scene and the lobby, as the launch wires them, against the emulated servers.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ServerTest.h"
#include "app/AmountFormat.h"
#include "app/AutoScreen.h"
#include "app/CAndroidClass.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "lobby/LobbyScene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "server/FishServer.h"
#include "shell/CLayerNotify.h"
#include "shell/ClientScreens.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Runs the client's real screens against a server started for each test. The fixture brings up the
// first screen, and logOnAsVisitor then steps the client from login to lobby. From there a test
// either compares the lobby's labels with the account the server stored, or hands the lobby a
// message directly and inspects the screen that follows.
class LobbyEndToEndTest : public e2etest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::Director::getInstance()->setFrameSize({1024, 640});
        CAutoScreen::SetSceneResolute(1024, 640);
        eng::UserDefault::getInstance().setIntegerForKey("NewbieGuideFlag", 1);
        InstallFramePresenter();
        registerClientScreens(*GetLayerNotify());
        startServer();
        // Comes last because it puts up a screen: the resource root, frame size, presenter, screen
        // registration and server are all set by then.
        GetLayerNotify()->ccLayerNotify(nullptr);  // the first screen
    }
    void TearDown() override {
        // The frame data outlives a single test and holds the lobby as its system message
        // interface, so the pointers are cleared before the base class tears down.
        GetFrameData()->setSystemMessageInterface(nullptr);
        GetFrameData()->setUserKickInterface(nullptr);
        GetFrameData()->setIndividualInterface(nullptr);
        ServerTest::TearDown();
    }
    // Null while any other screen is the root, which is what logOnAsVisitor polls on.
    static LobbyScene* currentLobby() { return dynamic_cast<LobbyScene*>(GetFrameManager()->getRootLayer()); }
    // Needs the lobby to be the root layer. A missing node, or one of another type, gives an empty
    // string.
    static std::string label(const char* name) {
        auto* label = dynamic_cast<CSpriteLabel*>(currentLobby()->getLayoutLayer()->getNodeWithName(name));
        return label ? label->getString() : std::string();
    }
    // The visitor button of the login screen, then the lobby once the room list is in.
    bool logOnAsVisitor() {
        auto* login = dynamic_cast<CNewLoginScenLayer*>(GetFrameManager()->getRootLayer());
        if (!login) return false;
        login->ccButtonEventWithMenuBtn(login->getLayoutLayer()->getNodeWithName("bt_visitor"));
        return stepUntil([] { return currentLobby() != nullptr; });
    }
    std::optional<fishserver::Account> account() {
        std::optional<fishserver::Account> found;
        // The lookup runs in the server's loop and fills a local by reference, so runInLoop must
        // finish it before returning.
        server->runInLoop([&] { found = server->accounts().findByUin(CAndroidClass::getUUID()); });
        return found;
    }
};

TEST_F(LobbyEndToEndTest, TheVisitorReachesTheLobbyAndSeesTheServersNameIdAndGold) {
    ASSERT_TRUE(logOnAsVisitor());
    const std::optional<fishserver::Account> stored = account();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(label("lu_name"), stored->nickname);
    EXPECT_EQ(label("lu_ID_num"), std::to_string(stored->gameId));
    // Formatted by the client's own helper, so both sides are written alike.
    EXPECT_EQ(label("goldNum"), getStringByIntNum(stored->gold));
    EXPECT_EQ(currentLobby()->getRoomButtons().size(), 4u);
    EXPECT_EQ(GetFrameData()->getSystemMessageInterface(), currentLobby());
}

// The login screen replaces the lobby at once: the failure's alert must be on it, not on the lobby that went.
TEST_F(LobbyEndToEndTest, ALogonRefusedInTheLobbyIsShownOverTheLoginScreen) {
    ASSERT_TRUE(logOnAsVisitor());
    const char16_t text[] = u"帐号已在别处登录";
    // Four zero bytes, then the UTF-16 text with its terminator: 8 characters and the null make 18
    // bytes, 22 in all.
    std::vector<uint8_t> record(4 + sizeof text, 0);
    std::memcpy(record.data() + 4, text, sizeof text);
    currentLobby()->onSocketSubGPLogonOrRegistFail(record.data(), static_cast<uint16_t>(record.size()));
    // Read only after the call, since the handler swaps the root layer.
    eng::Layer* root = GetFrameManager()->getRootLayer();
    ASSERT_NE(dynamic_cast<CNewLoginScenLayer*>(root), nullptr);
    eng::Node* alert = root->getChildByTag(CFrameManager::kTopmostOverlayTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getZOrder(), CFrameManager::kAlertZOrder);
}

}  // namespace
