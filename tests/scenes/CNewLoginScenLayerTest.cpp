/*
 * Runs the login screen inside the engine and checks what a player would see or cause there. Each
 * test gets its own layer from SetUp, moves time on with step(), and feeds the layer by calling
 * its handlers, posting socket notifications or dispatching keys. Results are read back from the
 * layer's nodes or from what the frame manager, the frame data and CSingClass hold. Those are
 * reached through global accessors rather than owned by the fixture.
 */
#include "scenes/CNewLoginScenLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/draw/Sprite.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/ProtocolConstants.h"
#include "scenes/CSingClass.h"
#include "support/EngineTest.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

class CNewLoginScenLayerTest : public fishtest::EngineTest {
protected:
    // The scene size is set before loadLayer() because the tests expect the paths and the shadow
    // band in proportion to it. A failed ASSERT here makes GoogleTest skip the test body, so the
    // tests can use login without checking it.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::Director::getInstance()->setFrameSize({1280, 720});
        CAutoScreen::SetSceneResolute(1024, 640);
        CFrameManager* frame = GetFrameManager();
        frame->setRootScene(eng::Scene::create());
        login = CNewLoginScenLayer::loadLayer();
        ASSERT_NE(login, nullptr);
        frame->setRootLayer(login.get());
        // One frame of zero length is enough for the first spawn tick, so every test begins with
        // one fish in the scene.
        step(0);
    }
    // Runs one zero-length frame, then frames of 1/60 s until the time is covered: step(0.5f) adds
    // 30 of them. The 1e-4 slack keeps rounding in the summed floats from adding one frame too
    // many.
    void step(float seconds) {
        const float dt = 1.0f / 60;
        eng::Director* director = eng::Director::getInstance();
        director->step(0);
        for (float t = 0; t < seconds - 1e-4f; t += dt) director->step(dt);
    }
    // Tells fish by z-order: shadows lie at 0 and the layout at 2, so the sprites at 1 are the
    // fish.
    int fishCount() const {
        int n = 0;
        for (eng::Node* child : login->getChildren())
            if (child->getZOrder() == 1 && dynamic_cast<eng::Sprite*>(child)) ++n;
        return n;
    }
    const std::vector<CAlertRequest>& alerts() const { return GetFrameManager()->getAlertRequests(); }

    eng::RefPtr<CNewLoginScenLayer> login;
};

TEST_F(CNewLoginScenLayerTest, TheScreenShowsTheVisitorButtonsAndTheVersion) {
    CParseLayer* layout = login->getLayoutLayer();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getParent(), login.get());
    EXPECT_EQ(layout->getZOrder(), 2);
    // Outside the partner channel: the visitor button only.
    EXPECT_TRUE(layout->getNodeVisible("bt_visitor"));
    EXPECT_FALSE(layout->getNodeVisible("bt_start"));
    EXPECT_FALSE(layout->getNodeVisible("Image_360"));
    EXPECT_FALSE(layout->getNodeVisible("bt_360_logout"));
    // The cast gives null for a missing node as well as for one of another type, so the next
    // assertion covers both.
    auto* version = dynamic_cast<CSpriteLabel*>(layout->getNodeWithName("rd_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "Version1.0");  // the bridge's default without Java
    EXPECT_FLOAT_EQ(layout->getNodeWithName("rd_serverQQ")->getScaleX(), 1.2f);
    EXPECT_EQ(CNewLoginScenLayer::currentLoginLayer(), login.get());
    EXPECT_TRUE(login->isKeypadEnabled());
}

TEST_F(CNewLoginScenLayerTest, TwentyPathsCrossBothWaysAndEveryOneCanBePicked) {
    const std::vector<CMD_BezierData>& paths = login->getPaths();
    ASSERT_EQ(paths.size(), 20u);
    const float w = CAutoScreen::sceneSize.width;
    // This path begins 40 units outside the left edge at y = 320 and ends 40 units outside the
    // right edge at y = 192.
    EXPECT_EQ(paths[0].start, eng::Vec2(-40, 0.5f * 640));
    EXPECT_EQ(paths[0].control1, eng::Vec2(0.4f * w, 640));
    EXPECT_EQ(paths[0].control2, eng::Vec2(0.5f * w, 0));
    EXPECT_EQ(paths[0].end, eng::Vec2(w + 40, 0.3f * 640));
    // Entry 1 is entry 0 with its ends swapped, so the same route is crossed both ways.
    EXPECT_EQ(paths[1].start, paths[0].end);
    EXPECT_EQ(paths[1].end, paths[0].start);
    EXPECT_EQ(paths[19].start, eng::Vec2(w + 40, 0.2f * 640));
    EXPECT_EQ(paths[19].end, eng::Vec2(-40, 0.65f * 640));
    // Values wrap at the number of paths: 0 to 19 map to themselves, and 39 gives 39 - 20 = 19.
    for (uint32_t r = 0; r < 20; ++r) EXPECT_EQ(CNewLoginScenLayer::pathIndexFor(r), r);
    EXPECT_EQ(CNewLoginScenLayer::pathIndexFor(39), 19u);
}

// Spawn ticks fall at 0, 0.5, 1.0 and 1.5 s with one fish each. The fourth switches to phase 1 and
// a 1 s interval; after four idle ticks phase 0 returns and the fifth fish comes at 6.0 s.
TEST_F(CNewLoginScenLayerTest, FourFishHalfASecondApartThenFourSecondsOfRest) {
    // The first tick ran on the first frame.
    EXPECT_EQ(fishCount(), 1);
    step(0.5f);
    EXPECT_EQ(fishCount(), 2);
    step(1.0f);
    EXPECT_EQ(fishCount(), 4);
    EXPECT_EQ(login->getSpawnPhase(), 1);
    EXPECT_FLOAT_EQ(login->getSpawnInterval(), 1.0f);
    step(4.0f);  // idle ticks at 2.5, 3.5, 4.5 and 5.5 s
    EXPECT_EQ(fishCount(), 4);
    // The steps add up to 0.5 + 1.0 + 4.0 + 0.55 = 6.05 s, a little past the tick so that frame
    // rounding cannot hide it.
    step(0.55f);  // 6.05 s
    EXPECT_EQ(fishCount(), 5);
    EXPECT_EQ(login->getSpawnPhase(), 0);
}

TEST_F(CNewLoginScenLayerTest, ShadowsShowOnlyInTheBandAboveTheFloor) {
    ASSERT_FALSE(login->getShadows().empty());
    // The band is 0.3 * 640 = 192 high, so y = 100 below falls inside it and y = 400 outside.
    EXPECT_EQ(login->getShadowArea(), eng::Rect(0, 0, CAutoScreen::sceneSize.width, 0.3f * 640));
    eng::Sprite* shadow = login->getShadows().front().get();
    // A movement still running would overwrite the position set by hand on the next frame.
    shadow->stopAllActions();
    shadow->setPosition(300, 100);
    // Visibility is worked out during a frame, so each move needs one before it can be checked.
    step(1.0f / 60);
    EXPECT_TRUE(shadow->isVisible());
    shadow->setPosition(300, 400);
    step(1.0f / 60);
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_EQ(shadow->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(shadow->getOpacity(), 120);
    EXPECT_EQ(shadow->getZOrder(), 0);
}

TEST_F(CNewLoginScenLayerTest, TheVisitorButtonShowsTheLockAndLogsOn) {
    auto* visitor = dynamic_cast<CSpriteButton*>(login->getLayoutLayer()->getNodeWithName("bt_visitor"));
    ASSERT_NE(visitor, nullptr);
    login->ccButtonEventWithMenuBtn(visitor);
    EXPECT_TRUE(GetFrameManager()->isLockShown());
    EXPECT_EQ(GetFrameManager()->getLockText(), CNewLoginScenLayer::kWaitingText);
    EXPECT_FALSE(login->isPartnerLogin());
    // The layer has to be the registered logon interface for the server's answer to reach its
    // handlers.
    EXPECT_EQ(GetFrameData()->getRegistLogonInterface(), login.get());
    EXPECT_TRUE(GetFrameData()->hasSocket());  // the logon opened a connection

    login->onSocketSubGPLogonOrRegistSuc(nullptr, 0);
    EXPECT_EQ(GetFrameManager()->getLockText(), CNewLoginScenLayer::kLoggedOnText);
}

TEST_F(CNewLoginScenLayerTest, ARefusedLogonShowsTheServersTextAndFreesTheKeys) {
    // Puts the screen in the state of a pending logon, lock up and keys off, so that both releases
    // can be seen afterwards.
    GetFrameManager()->setLockScreenString(CNewLoginScenLayer::kWaitingText, 1);
    login->setKeypadEnabled(false);
    const char16_t text[] = u"帐号已被冻结";
    // The six characters take 12 bytes and sizeof adds 2 for the terminator, so the record is 4 +
    // 12 = 16 bytes. The handler must find the end of the text from the size it is given.
    std::vector<uint8_t> record(4 + sizeof text - 2, 0);  // a result code, the text without its terminator
    std::memcpy(record.data() + 4, text, sizeof text - 2);
    login->onSocketSubGPLogonOrRegistFail(record.data(), static_cast<uint16_t>(record.size()));
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "帐号已被冻结");
    EXPECT_EQ(alerts()[0].alertId, 0);
    EXPECT_EQ(alerts()[0].tag, 1001);
    EXPECT_TRUE(login->isKeypadEnabled());
}

TEST_F(CNewLoginScenLayerTest, TheRoomListSendsThePlayerToTheLobby) {
    std::vector<std::string> requests;
    // The lambda holds a reference to the local vector, so the observer has to be removed before
    // the test returns.
    eng::NotificationCenter::getInstance().addObserver(
        this, [&](eng::Ref* o) { requests.push_back(static_cast<CNotify*>(o)->getText(0)); },
        "ccNd_LayerNotify");
    // Set first, so that the check below proves the handler clears it.
    CSingClass::singleClass()->dailyActivityPrompt = true;
    login->onSocketSubGPRoomListFin(nullptr, 0);
    EXPECT_EQ(requests, std::vector<std::string>{"LobbyScene"});
    EXPECT_FALSE(CSingClass::singleClass()->dailyActivityPrompt);
    EXPECT_FALSE(CSingClass::singleClass()->partnerLogin);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

TEST_F(CNewLoginScenLayerTest, AFailedOrLostConnectionShowsTheNetworkAlert) {
    struct Case {
        const char* name;
        int32_t code;
        bool alert;
    };
    // Each notification name carries good and bad outcomes alike; the code alone decides whether
    // an alert is due.
    for (Case c : {Case{"ccNd_Socket_ConnectResult", kSocketConnected, false},
                   Case{"ccNd_Socket_ConnectResult", kSocketConnectFailed, true},
                   Case{"ccNd_Socket_Disconnect", kSocketClosedByClient, false},
                   Case{"ccNd_Socket_Disconnect", kSocketConnectionLost, true}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.code));
        // Alerts pile up in the frame manager, so without this the count would include those of
        // earlier cases.
        GetFrameManager()->clearRecordedRequests();
        eng::NotificationCenter::getInstance().postNotification(c.name, CNotify::create(nullptr, 0, c.code));
        ASSERT_EQ(alerts().size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(alerts()[0].text, "网络连接失败，请检查网络后重试！");
            EXPECT_EQ(alerts()[0].alertId, kAlertSystemNotice);
        }
    }
}

TEST_F(CNewLoginScenLayerTest, TheBackKeyClosesTheLockAndTheLinkElseAsksBeforeLeaving) {
    GetFrameData()->doConnect("127.0.0.1", 9);
    GetFrameManager()->setLockScreenString(CNewLoginScenLayer::kWaitingText, 1);
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    EXPECT_TRUE(GetFrameData()->getClosedByClient());
    EXPECT_TRUE(alerts().empty());

    // The first press took the lock away, so the same key now reaches the exit question.
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, CNewLoginScenLayer::kExitQuestion);
    EXPECT_EQ(alerts()[0].type, 2);
    EXPECT_EQ(alerts()[0].target, login.get());
}

}  // namespace
