/*
 * Posts screen requests to the router and checks where the requested screen ends up. A request
 * travels as a CNotify through the notification center to CLayerNotify, which records it in the
 * frame manager and then replaces the scene, replaces the root layer, adds an overlay or asks for
 * an alert. The tests register small named layers as screens, so a name tells which factory ran.
 * The router, frame manager and notification center are shared by the process, so tests that go
 * through many cases reset them and fetch the router again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CNotify.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "shell/CLayerNotify.h"
#include "support/EngineTest.h"

namespace {

// Every screen target of the router with where it goes: a new scene, the root
// layer of the current scene, or over the root layer at a z-order and tag.
enum class Where { NewScene, RootLayer, Overlay };
// One expected route. The z-order and tag are checked for overlays alone and are 0 in the other
// rows.
struct Row {
    const char* target;
    Where where;
    int zOrder;
    int tag;
    // Whether the request's sub target is still in the frame manager's texts[1] after routing;
    // otherwise that text must be empty.
    bool keepsSubTarget;
};
// Overlays share a few tags, mainly 999 and 1001, so a tag identifies a place over the root layer
// and not a particular screen. A screen added to the router needs a row here to be covered.
const Row kRows[] = {
    {"CMainScene", Where::NewScene, 0, 0, false},
    {"NewLoginLayer", Where::RootLayer, 0, 0, true},
    {"CGameLayer", Where::NewScene, 0, 0, false},
    {"LobbyScene", Where::RootLayer, 0, 0, false},
    {"PropertyRecordLayer", Where::Overlay, 3, 1001, false},
    {"GameShopLayer", Where::Overlay, 3, 999, true},
    {"NewbieGuideLayer", Where::Overlay, 3, 999, false},
    {"GameRoomGuideLayer", Where::Overlay, 5, 999, false},
    {"SetPersonInforLayer", Where::Overlay, 3, 999, false},
    {"CSpecialAwardLayer", Where::Overlay, 3, 1000, false},
    {"CReferSpecialAwardLayer", Where::Overlay, 3, 1000, false},
    {"CSettingLayer", Where::Overlay, 3, 999, false},
    {"CMissionLayer", Where::Overlay, 3, 999, false},
    {"ChangeHeadLayer", Where::Overlay, 3, 999, false},
    {"PerfectGetAwardInfor", Where::Overlay, 3, 1000, false},
    {"CActivityLayer", Where::Overlay, 3, 999, false},
    {"StockOperateLayer", Where::Overlay, 3, 999, false},
    {"CFishEncyclopediaLayer", Where::Overlay, 5, 1001, false},
    {"AboutLayer", Where::Overlay, 5, 1001, false},
    {"ChangeLayer", Where::Overlay, 5, 1001, false},
    {"GameHelpLayer", Where::Overlay, 5, 1001, false},
    {"ServerLayer", Where::Overlay, 5, 1001, false},
    {"PromptUserRechargeLayer", Where::Overlay, 5, 999, true},
};

// A target that shows a text instead of a screen. A null text means that the test merely requires
// some non-empty text.
struct Message {
    const char* target;
    const char* text;  // in the pack's getAward/getRewardStrings.xml
};

class RouterTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        // Fetching the router creates it and subscribes it to the notifications, so this must come
        // before the first request.
        router = GetLayerNotify();
    }

    // Registers a factory for the target that names each screen it makes.
    void registerNamed(const std::string& target) {
        // The name is captured by value because the factory is kept by the router and runs after
        // this call has returned.
        router->registerScreen(target, [target] {
            eng::Layer* layer = eng::Layer::create();
            layer->setName(target);
            return layer;
        });
    }
    // A first scene with a root layer, as the login scene leaves it.
    void showFirstScreen() {
        registerNamed("CMainScene");
        // A null notification stands for the first launch and leads to CMainScene, so its factory
        // must be registered by then.
        router->ccLayerNotify(nullptr);
        eng::Director::getInstance()->step(0);
    }
    // Goes through the notification center rather than calling the router, so the subscription is
    // tested too. The router has handled the request when this returns; the tests check the
    // outcome without stepping a frame.
    void request(const std::string& target, const std::string& subTarget = "sub") {
        eng::NotificationCenter::getInstance().postNotification("ccNd_LayerNotify",
                                                                CNotify::create(target, subTarget, ""));
    }

    // Belongs to the current process state: after resetProcess it has to be fetched again.
    CLayerNotify* router = nullptr;
};

TEST_F(RouterTest, EveryTargetGoesToItsPlace) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.target);
        // Gives each row a fresh start; otherwise overlays with the same tag or a scene from an
        // earlier row could satisfy the checks.
        fishtest::resetProcess();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        router = GetLayerNotify();
        showFirstScreen();
        CFrameManager* frame = GetFrameManager();
        // The references keep the first scene and layer alive after they are replaced. Without
        // them the layer's parent could not be read below, and a new scene could get the old one's
        // address and look unchanged.
        eng::RefPtr<eng::Scene> scene(frame->getRootScene());
        eng::RefPtr<eng::Layer> root(frame->getRootLayer());
        registerNamed(row.target);

        request(row.target);
        EXPECT_EQ(frame->getCurrentTarget(), row.target);
        // The text is "sub" for the few rows that keep it, such as GameShopLayer, and empty for
        // the rest.
        EXPECT_EQ(frame->texts[1], row.keepsSubTarget ? "sub" : "");
        switch (row.where) {
            case Where::NewScene:
                // A new scene brings its own root layer, which must already hang in it.
                EXPECT_NE(frame->getRootScene(), scene.get());
                ASSERT_NE(frame->getRootLayer(), nullptr);
                EXPECT_EQ(frame->getRootLayer()->getName(), row.target);
                EXPECT_EQ(frame->getRootLayer()->getParent(), frame->getRootScene());
                break;
            case Where::RootLayer:
                EXPECT_EQ(frame->getRootScene(), scene.get());
                ASSERT_NE(frame->getRootLayer(), nullptr);
                EXPECT_EQ(frame->getRootLayer()->getName(), row.target);
                EXPECT_EQ(root->getParent(), nullptr);  // the previous one is detached
                break;
            case Where::Overlay: {
                // An overlay leaves the root layer in place and becomes its child. For
                // CSettingLayer that means a child with tag 999 at z-order 3.
                EXPECT_EQ(frame->getRootLayer(), root.get());
                eng::Node* added = root->getChildByTag(row.tag);
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(added->getName(), row.target);
                EXPECT_EQ(added->getZOrder(), row.zOrder);
                break;
            }
        }
        EXPECT_TRUE(frame->getAlertRequests().empty());
    }
}

TEST_F(RouterTest, MessageTargetsShowTheirTextAsASystemAlert) {
    const Message messages[] = {
        {"UsePropertySuccess", "道具使用成功！"}, {"SellPropertySuccess", "道具出售成功！"},
        {"GiveAwayPropertySuccess", nullptr},     {"ExchangeCardSuccess", nullptr},
        {"AmendBankPasswordSuccess", nullptr},    {"AmendRegisterPasswordSuccess", nullptr},
        {"PerfectGetAwardInforSuccess", nullptr},
    };
    showFirstScreen();
    CFrameManager* frame = GetFrameManager();
    for (const Message& message : messages) {
        SCOPED_TRACE(message.target);
        // Requests pile up in the frame manager, so the list is emptied for the count of one to
        // belong to this message.
        frame->clearRecordedRequests();
        request(message.target);
        // Must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(frame->getAlertRequests().size(), 1u);
        const CAlertRequest& alert = frame->getAlertRequests()[0];
        EXPECT_TRUE(alert.system);
        EXPECT_FALSE(alert.text.empty());  // every key is in the pack's dictionary
        if (message.text) {
            EXPECT_EQ(alert.text, message.text);
        }
        EXPECT_EQ(alert.type, 1);
        EXPECT_EQ(alert.tag, 1001);
        EXPECT_EQ(alert.target, nullptr);
        // A message target is recorded as the current one as well, although no screen is shown for
        // it.
        EXPECT_EQ(frame->getCurrentTarget(), message.target);
    }
}

TEST_F(RouterTest, UnknownOrUnregisteredTargetsOnlyBecomeTheCurrentRequest) {
    showFirstScreen();
    CFrameManager* frame = GetFrameManager();
    // Plain pointers are enough here, as the scene and the root layer are expected to stay in
    // place.
    eng::Scene* scene = frame->getRootScene();
    eng::Layer* root = frame->getRootLayer();
    // The first two have no row in the table above. The last three do, but no factory is
    // registered for them in this test, and both kinds must leave the screen untouched.
    for (const char* target : {"CUserInfo", "NoSuchLayer", "CGameLayer", "LobbyScene", "CSettingLayer"}) {
        SCOPED_TRACE(target);
        eng::RefPtr<CNotify> caller(CNotify::create(nullptr));
        // The extra arguments must arrive in the frame manager even though nothing is shown: 4 and
        // 5 as moreValues, caller as firstReference.
        eng::NotificationCenter::getInstance().postNotification(
            "ccNd_LayerNotify", CNotify::create(target, "x", "", 4, 5, caller.get(), nullptr));
        EXPECT_EQ(frame->getCurrentTarget(), target);
        EXPECT_EQ(frame->moreValues[0], 4u);
        EXPECT_EQ(frame->moreValues[1], 5u);
        EXPECT_EQ(frame->firstReference, caller.get());
        EXPECT_EQ(frame->getRootScene(), scene);
        EXPECT_EQ(frame->getRootLayer(), root);
        EXPECT_EQ(root->getChildrenCount(), 0u);
        EXPECT_TRUE(frame->getAlertRequests().empty());
    }
}

TEST_F(RouterTest, NoNotificationMeansTheFirstSceneWithZeroParameters) {
    registerNamed("CMainScene");
    eng::RefPtr<CNotify> caller(CNotify::create(nullptr));
    // Leaves a target and a reference behind, so that the null notification has something to
    // reset.
    request("Anything");
    GetFrameManager()->firstReference = caller.get();
    router->ccLayerNotify(nullptr);
    CFrameManager* frame = GetFrameManager();
    EXPECT_EQ(frame->getCurrentTarget(), "CMainScene");
    EXPECT_EQ(frame->firstReference, nullptr);
    EXPECT_EQ(frame->getRouteCallback(), nullptr);
    ASSERT_NE(frame->getRootScene(), nullptr);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(),
              frame->getRootScene());  // the first is run at once
    EXPECT_EQ(frame->getRootLayer()->getName(), "CMainScene");
}

TEST_F(RouterTest, ALostLinkLeavesARoomOrItsLoadingForTheLobbyClosingTheRoomLinkAndPurgingTextures) {
    // The current target at the moment the link is lost, and whether the router must go to the
    // lobby from there.
    struct Case {
        const char* current;
        bool toLobby;
    };
    for (Case c : {Case{"CGameLayer", true}, Case{"CLoadingLayer", true}, Case{"CLoadingResLayer", true},
                   Case{"LobbyScene", false}, Case{"CSettingLayer", false}}) {
        SCOPED_TRACE(c.current);
        fishtest::resetProcess();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        router = GetLayerNotify();
        showFirstScreen();
        registerNamed("LobbyScene");
        // Changes the recorded target alone; the root layer is still CMainScene. That is why the
        // cases that stay put expect that name, even with LobbyScene as current target.
        GetFrameManager()->setCurrentTarget(c.current);
        eng::TextureCache::getInstance().addImage("Lobby/lobbySelect1.png");
        eng::Director::getInstance()->step(0);  // only the cache holds it now
        // Confirms that there is one texture to purge; without it a count of 0 afterwards would
        // prove nothing.
        ASSERT_EQ(eng::TextureCache::getInstance().getTextureCount(), 1u);
        GetFrameData()->doConnect("127.0.0.1", 9);  // the room's link, still there

        eng::NotificationCenter::getInstance().postNotification("ccNd_Socket_CloseLink",
                                                                CNotify::create(nullptr));
        // Leaving for the lobby closes the room's link; in the other cases the socket object
        // stays.
        EXPECT_EQ(GetFrameData()->hasSocket(), !c.toLobby);
        EXPECT_EQ(GetFrameManager()->getRootLayer()->getName(), c.toLobby ? "LobbyScene" : "CMainScene");
        EXPECT_EQ(GetFrameManager()->getCurrentTarget(), c.toLobby ? "LobbyScene" : c.current);
        // The texture goes in the cases that switch to the lobby and stays cached in the others.
        EXPECT_EQ(eng::TextureCache::getInstance().getTextureCount(), c.toLobby ? 0u : 1u);
    }
}

TEST_F(RouterTest, TheRouterSubscribesOnCreationAndUnsubscribesWhenDestroyed) {
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    // SetUp has already created the router, so one observer per notification is expected before it
    // is destroyed.
    EXPECT_EQ(center.observerCount("ccNd_LayerNotify"), 1u);
    EXPECT_EQ(center.observerCount("ccNd_Socket_CloseLink"), 1u);
    // The fixture's router pointer must not be used from here on.
    CLayerNotify::destroyInstance();
    EXPECT_EQ(center.observerCount("ccNd_LayerNotify"), 0u);
    EXPECT_EQ(center.observerCount("ccNd_Socket_CloseLink"), 0u);
}

}  // namespace
