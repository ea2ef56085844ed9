// The two ways between the lobby and a room as the player sees them: into the room
// through the one fade, out of it under the leaving lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CNotify.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameManager.h"
#include "protocol/ProtocolConstants.h"
#include "room/CGameManager.h"
#include "shell/CLayerNotify.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

class Confirm : public eng::Ref, public CAlertAnswer {
public:
    uint32_t getClickedIndex() const override { return 1; }
    uint8_t getKindValue() const override { return 0; }
};

bool holds(const eng::Scene* scene, const eng::Node* layer) {
    const auto& children = scene->getChildren();
    return std::find(children.begin(), children.end(), layer) != children.end();
}

// The real router and room; the loading screen and the lobby are plain stand-ins.
class TransitionsTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        router = GetLayerNotify();
        for (const char* target : {"CMainScene", "LobbyScene"}) {
            const std::string name = target;
            router->registerScreen(target, [name] {
                eng::Layer* layer = eng::Layer::create();
                layer->setName(name);
                return layer;
            });
        }
        router->registerScreen("CGameLayer", [] { return CGameManager::gameManager(); });
        router->ccLayerNotify(nullptr);
        fishtest::stepFrames(1);
        // As the lobby shows the loading screen: the root layer of the first scene.
        loading = eng::Layer::create();
        GetFrameManager()->setRootLayer(loading.get());
    }
    void request(const std::string& target) {
        eng::NotificationCenter::getInstance().postNotification("ccNd_LayerNotify",
                                                                CNotify::create(target, "", ""));
    }
    // What the frame shows: the scene the fade draws now, or the running scene.
    static const eng::Scene* drawn() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        auto* fade = dynamic_cast<eng::TransitionFade*>(running);
        if (!fade) return running;
        return fade->getProgress() < 0.5f ? fade->getOutScene() : fade->getInScene();
    }

    CLayerNotify* router = nullptr;
    eng::RefPtr<eng::Layer> loading;
};

// Every frame of the fade shows a screen: the loading screen going out to the black
// midpoint, then the room coming in; the room is fully shown once the 2 s are over.
TEST_F(TransitionsTest, TheRoomComesInThroughOneFadeFromTheLoadingScreenWithoutAnEmptyScene) {
    request("CGameLayer");
    eng::RefPtr<eng::Layer> room(GetFrameManager()->getRootLayer());
    ASSERT_NE(dynamic_cast<CGameManager*>(room.get()), nullptr);
    int frames = 0, overLoading = 0, overRoom = 0;
    for (;
         frames < 200 && eng::Director::getInstance()->getRunningScene() != GetFrameManager()->getRootScene();
         ++frames) {
        fishtest::stepFrames(1);
        const eng::Scene* shown = drawn();
        ASSERT_NE(shown, nullptr) << "frame " << frames;
        if (holds(shown, loading.get())) ++overLoading;
        if (holds(shown, room.get())) ++overRoom;
    }
    EXPECT_EQ(overLoading + overRoom, frames);  // no frame of an emptied scene
    EXPECT_NEAR(overLoading, 60, 1);
    EXPECT_NEAR(frames, 121, 1);  // the 2 s fade and nothing more
    EXPECT_EQ(loading->getParent(), nullptr);
    EXPECT_EQ(loading->getReferenceCount(), 1u);  // the loading screen went with its scene
}

// The room stops when the connection is closed and the lobby comes 2 s later: the
// leaving lock covers the stopped room all that time and goes with it.
TEST_F(TransitionsTest, LeavingTheRoomKeepsItsLockUpUntilTheLobbyTakesItsPlace) {
    request("CGameLayer");
    fishtest::stepFrames(125);
    auto* room = dynamic_cast<CGameManager*>(GetFrameManager()->getRootLayer());
    ASSERT_NE(room, nullptr);
    eng::RefPtr<Confirm> yes(new Confirm);
    yes->release();
    room->ccAlertButtonExitRoomWithIndex(yes.get());
    ASSERT_TRUE(GetFrameManager()->isLockShown());
    eng::NotificationCenter::getInstance().postNotification(
        "ccNd_Socket_Disconnect", CNotify::create(nullptr, 0, kSocketClosedByClient));
    for (int frame = 0; frame < 114; ++frame) {
        fishtest::stepFrames(1);
        ASSERT_EQ(GetFrameManager()->getRootLayer(), room) << "frame " << frame;
        ASSERT_TRUE(GetFrameManager()->isLockShown()) << "frame " << frame;
    }
    fishtest::stepFrames(12);
    ASSERT_NE(GetFrameManager()->getRootLayer(), nullptr);
    EXPECT_EQ(GetFrameManager()->getRootLayer()->getName(), "LobbyScene");
    EXPECT_FALSE(GetFrameManager()->isLockShown());
}

}  // namespace
