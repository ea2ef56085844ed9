// A refused room logon, seen by the player: the hub's alert is a real alert on
// the root layer and confirming it tells the screens the room entry failed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ServerTest.h"
#include "app/ProjectDefine.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/FrameListeners.h"
#include "protocol/Ucs2Text.h"
#include "server/FishServer.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Keeps the outcome of the login server's logon for stepUntil to poll; either flag ends the wait,
// and the test then insists on the successful one.
class ListListener : public CRegistLogonInterface {
public:
    bool listed = false, failed = false;
    void onSocketSubGPLogonOrRegistFail(const void*, uint16_t) override { failed = true; }
    void onSocketSubGPRoomListFin(const void*, uint16_t) override { listed = true; }
};

class RoomLogonAlertTest : public e2etest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        InstallFramePresenter();
        eng::FileUtils::getInstance().addSearchPath(FISH_TEST_DATA "/ui/");  // the alert's pictures
        startServer();
        GetFrameManager()->setRootScene(eng::Scene::create());
        // The test keeps this pointer because the alert is looked for among the root layer's own
        // children.
        root = eng::Layer::create();
        GetFrameManager()->setRootLayer(root);
    }
    // Gives null while no child has this tag, so the same call serves to wait for the alert and to
    // prove that it has gone.
    CSpriteAlert* shownAlert() const { return dynamic_cast<CSpriteAlert*>(root->getChildByTag(1001)); }

    ListListener listener;
    eng::Layer* root = nullptr;
};

TEST_F(RoomLogonAlertTest, AWrongDigestShowsTheServersTextAndConfirmingPostsRoomEnterFailure) {
    GetFrameData()->setRegistLogonInterface(&listener);
    GetFrameData()->sendPacketWithVisitorLogonKindID(GetProject()->gameKindID, 16, "Pixel 7", 3,
                                                     toUcs2<33>("0CC175B9C0F1B6A831C399E269772661"),
                                                     "e2e-alert", "machine-e2e");
    ASSERT_TRUE(stepUntil([&] { return listener.listed || listener.failed; }));
    ASSERT_TRUE(listener.listed);
    // The client must have dropped the login link before doConnect opens the room link, so the
    // test waits for the connected state to clear.
    GetFrameData()->setSocketClose(false);
    ASSERT_TRUE(stepUntil([] { return !GetFrameData()->getSocketConnect(); }));

    // The room logon carries a digest the server does not know for this user.
    CGameData::getInstance()->setPasswordMd5(toUcs2<33>("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"));
    int failures = 0;
    // The callback holds a reference to a local variable, so the observer is removed again before
    // the test body ends.
    eng::NotificationCenter::getInstance().addObserver(
        this, [&failures](eng::Ref*) { ++failures; }, "ccNd_RoomEnterFailure");
    // The connect comes first and the room logon last; both packets are handed over without
    // waiting for the connect to be reported.
    GetFrameData()->doConnect("127.0.0.1", server->roomPort(0));
    GetFrameData()->sendPacketWithCompilatio();
    GetFrameData()->sendPacketWithEnterRoomPageCount(1, GetProject()->gameClientVersion, true);
    ASSERT_TRUE(stepUntil([&] { return shownAlert() != nullptr; }));

    CSpriteAlert* alert = shownAlert();
    EXPECT_EQ(alert->getZOrder(), 9999);
    EXPECT_EQ(alert->getKindValue(), 2);
    EXPECT_EQ(alert->getTextLabel()->getString(), "帐号或密码错误，请重新登录");
    ASSERT_EQ(alert->getButtonCount(), 1u);
    // Showing the alert must not report the failure yet; that is left to the player's
    // confirmation.
    EXPECT_EQ(failures, 0);

    CSpriteButton* ok = alert->getSpriteAlertButtonWithIndex(0);
    const eng::Vec2 centre =
        ok->convertToWorldSpace(eng::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    // Down and up at the same point make a press. No frame runs before the checks, so the
    // notification must be posted, exactly once, and the alert taken off the layer within
    // touchEnded. `alert` and `ok` are not used after this, as nothing here keeps them alive.
    touches->touchBegan(1, centre);
    touches->touchEnded(1, centre);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(shownAlert(), nullptr);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

}  // namespace
