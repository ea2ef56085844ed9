// The room loading screen end to end: a logon at the emulated login server, a room
// picked as the lobby does, then the screen's loading, connect and room logon,
// against the emulated room server or a loopback room that never answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "ServerTest.h"
#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/director/Director.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/FrameListeners.h"
#include "protocol/Ucs2Text.h"
#include "scenes/CLoadingResLayer.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/alerts/UiFramePresenter.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"
#include "wire/Commands.h"

namespace {

// The digest has 32 characters, so the toUcs2<33> buffer used for it has one unit over for a
// terminator.
constexpr const char* kRoom = "百炮房";
constexpr const char* kDigest = "0CC175B9C0F1B6A831C399E269772661";

// Turns the login server's two possible answers into flags that a stepUntil condition can poll.
// Failure has a flag of its own so that a refused logon ends the wait at once instead of using up
// the whole time limit.
class ListListener : public CRegistLogonInterface {
public:
    bool listed = false, failed = false;
    void onSocketSubGPLogonOrRegistFail(const void*, uint16_t) override { failed = true; }
    void onSocketSubGPRoomListFin(const void*, uint16_t) override { listed = true; }
};

class RoomLoadingTest : public e2etest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        eng::FileUtils::getInstance().addSearchPath(FISH_ASSET_PACK);
        // The presenter goes in before any screen exists, because the time-out case expects a real
        // CSpriteAlert on top of the loading screen.
        InstallFramePresenter();
        CAutoScreen::SetSceneResolute(1024, 640);
        startServer();
        GetFrameManager()->setRootScene(eng::Scene::create());
        GetFrameManager()->setRootLayer(eng::Layer::create());
        eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
        // Each layer notification adds one entry, even an empty one when the object is no CNotify,
        // so ElementsAre("LobbyScene") also proves that nothing else was routed.
        center.addObserver(
            this, [this](eng::Ref* object) { routes.push_back(textOf(object)); }, "ccNd_LayerNotify");
        center.addObserver(
            this, [this](eng::Ref* object) { leaveForRoom(object); }, "ccNd_Socket_Disconnect");
        // Only advance() moves `elapsed`, so a connect reported during stepUntil is stamped with
        // the time of the last advance, or 0 when there was none.
        center.addObserver(
            this, [this](eng::Ref*) { connectedAt = elapsed; }, "ccNd_Socket_ConnectResult");
    }
    void TearDown() override {
        // The observers capture this fixture, so they go before the base class stops the servers;
        // a disconnect reported during the shutdown must not reach them.
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        ServerTest::TearDown();
    }
    static std::string textOf(eng::Ref* object) {
        auto* notify = dynamic_cast<CNotify*>(object);
        return notify ? notify->getText(0) : std::string();
    }

    // The lobby's part: log on, pick the room (its port replaced when given), close
    // the login link; its close report brings the loading screen up.
    bool logOnAndPick(const std::string& room, uint16_t portOverride = 0) {
        // The listener is in place before the packet leaves, so no answer can arrive without a
        // receiver.
        GetFrameData()->setRegistLogonInterface(&listener);
        GetFrameData()->sendPacketWithVisitorLogonKindID(GetProject()->gameKindID, 16, "Pixel 7", 3,
                                                         toUcs2<33>(kDigest), "e2e-loading", "machine-e2e");
        if (!stepUntil([&] { return listener.listed || listener.failed; }) || !listener.listed) return false;
        CProjectDefine* project = GetProject();
        // The room lookup below goes by kind as well as by name, and it uses the current kind,
        // which is set here.
        project->currentKindID = project->gameKindID;
        tagGameServer server{};
        if (!CGameData::getInstance()->getRoomByKindAndName(server, project->currentKindID, room, 0))
            return false;
        // Only the port in this local copy changes. It has to happen before the two setters below,
        // so that the stored port and the stored room agree and the client reaches the loopback
        // peer instead of the emulated room.
        if (portOverride != 0) server.wServerPort = portOverride;
        CGameData::getInstance()->setCurRoomPort(server.wServerPort);
        CGameData::getInstance()->setCurGameRoom(server);
        // Raised before the close is requested, since leaveForRoom ignores a disconnect report
        // while this flag is down and the wait for `layer` would then run out.
        enteringRoom = true;
        GetFrameData()->setSocketClose(false);
        return stepUntil([&] { return layer != nullptr; });
    }
    void leaveForRoom(eng::Ref* object) {
        auto* notify = dynamic_cast<CNotify*>(object);
        // Only a report with code 1 that comes while the lobby is leaving for a room counts.
        // Clearing the flag afterwards makes this a single pass: a later disconnect, such as the
        // room link's own, cannot build a second loading screen over the one under test.
        if (!enteringRoom || !notify || notify->getCode() != 1) return;
        enteringRoom = false;
        // Forgets any connect time noted for the login link, so that a value of 0 or more from
        // here on belongs to the room link.
        connectedAt = -1;
        GetFrameData()->setRegistLogonInterface(nullptr);
        GetFrameManager()->setCurrentTarget("CLoadingResLayer");
        layer = CLoadingResLayer::create();
        // This ends only leaveForRoom, not the test; `layer` then stays null and logOnAndPick
        // returns false after its wait.
        ASSERT_NE(layer, nullptr);
        layer->setTouchPriority(-137);
        layer->setLobbyChange(1);
        layer->resources();
        GetFrameManager()->setRootLayer(layer);
    }
    // The clock and the frame step move together, as on the phone.
    void advance(float seconds) {
        // The clock moves first, so code run by the step already reads the new time. `elapsed`
        // follows after the step, so an observer called inside it records the time at which the
        // step began.
        clock.advanceMillis(static_cast<int64_t>(seconds * 1000));
        eng::Director::getInstance()->step(seconds);
        elapsed += seconds;
    }
    // Steps whole seconds until `cond` holds or `limit` seconds have passed.
    bool advanceUntil(const std::function<bool()>& cond, float limit,
                      const std::function<void()>& eachSecond = {}) {
        // The end is fixed once, so time that `eachSecond` spends in advance() counts towards the
        // limit too. The condition is tested before each step and once more after the last, so a
        // result that arrives in the final second still counts.
        for (float end = elapsed + limit; elapsed < end;) {
            if (cond()) return true;
            if (eachSecond) eachSecond();
            advance(1);
        }
        return cond();
    }
    CSpriteAlert* shownAlert() const {
        // Null both when nothing is on top and when the top node is something other than an alert.
        return dynamic_cast<CSpriteAlert*>(GetFrameManager()->getCurrentToperNode());
    }
    static void press(CSpriteButton* button) {
        // The centre is worked out in the button's own coordinates and then converted, because the
        // dispatcher takes world points. Going through the dispatcher also proves that the button
        // can really be reached by touch.
        const eng::Vec2 centre = button->convertToWorldSpace(
            eng::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(1, centre);
        touches->touchEnded(1, centre);
    }

    ListListener listener;
    CLoadingResLayer* layer = nullptr;
    bool enteringRoom = false;
    std::vector<std::string> routes;
    float elapsed = 0;
    // Negative means that no connect has been reported; 0 is a valid time, hence the tests for >=
    // 0.
    float connectedAt = -1;
};

TEST_F(RoomLoadingTest, ThePickedRoomsPicturesLoadThenItsLogonOpensTheRoom) {
    ASSERT_TRUE(logOnAndPick(kRoom));
    EXPECT_EQ(layer->getResourceCount(), 6);
    // The route is posted only after loading, connect and room logon, so the checks below can read
    // final values without further waits.
    ASSERT_TRUE(stepUntil([&] { return std::count(routes.begin(), routes.end(), "CGameLayer") > 0; }));
    EXPECT_EQ(layer->getLoadedCount(), 6);
    EXPECT_EQ(layer->getProgressTimer()->getPercentage(), 100);
    for (const std::string& picture : layer->getPictures())
        EXPECT_NE(eng::TextureCache::getInstance().textureForKey(picture), nullptr) << picture;
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 2);
    EXPECT_FALSE(GetFrameData()->getRoomEntryPending());
    EXPECT_NE(GetFrameData()->getChairID(), 0xFFFF);
    EXPECT_EQ(shownAlert(), nullptr);
}

// Connection checks keep the link up, so only the screen's own time-out ends the wait.
TEST_F(RoomLoadingTest, ARoomThatKeepsTheLinkButNeverAnswersTimesOutAfter200Seconds) {
    prototest::LoopbackPeer room;
    ASSERT_TRUE(logOnAndPick(kRoom, room.port()));
    ASSERT_TRUE(stepUntil([&] { return layer->hasEnteredRoom(); }));
    ASSERT_TRUE(room.accept(3000));
    // Nothing has called advance() yet, so `connectedAt` becomes 0 here and the waiting time is
    // counted from there.
    ASSERT_TRUE(stepUntil([&] { return connectedAt >= 0; }));
    int checks = 0;
    auto checkEveryTenSeconds = [&] {
        // Whole tens of seconds are compared with the checks already sent: at 9 s, 0 <= 0 returns;
        // at 10 s, 1 > 0 sends the first check; then nothing goes out until 20 s.
        if (static_cast<int>(elapsed - connectedAt) / 10 <= checks) return;
        ++checks;
        ASSERT_TRUE(room.send(wire::kMainKernel, wire::kSubKernelDetect, {}));
        // The client answers the check in kind; everything else it sent is left unanswered.
        bool answered = false;
        // Small frames let the sockets work between reads. 600 of them make 10 simulated seconds
        // at most, and packets of other kinds are read and dropped on the way.
        for (int frame = 0; frame < 600 && !answered; ++frame) {
            advance(1.0f / 60);
            const std::optional<prototest::Packet> packet = room.readPacket(1);
            answered = packet && packet->main == wire::kMainKernel && packet->sub == wire::kSubKernelDetect;
        }
        ASSERT_TRUE(answered);
    };
    ASSERT_TRUE(advanceUntil([&] { return shownAlert() != nullptr; }, 260, checkEveryTenSeconds));
    // The alert is noticed only between steps of up to one second, which is why the tolerance is
    // wider than one step.
    EXPECT_NEAR(elapsed - connectedAt, CLoadingResLayer::kLogonTimeoutSeconds, 1.5f);
    // Checks at 10, 20 and so on up to 190 seconds make 19; the one due at 200 may or may not go
    // out before the alert.
    EXPECT_GE(checks, 19);
    // With the link still up, the alert cannot have come from a lost connection.
    EXPECT_TRUE(GetFrameData()->getSocketConnect());
    EXPECT_EQ(shownAlert()->getTextLabel()->getString(), "登录房间超时，请稍后重试！");
    ASSERT_EQ(shownAlert()->getButtonCount(), 1u);

    press(shownAlert()->getSpriteAlertButtonWithIndex(0));
    // No frame is stepped after the press, so the route, the closed socket and the emptied texture
    // cache must all result from the touch itself.
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    EXPECT_FALSE(GetFrameData()->hasSocket());
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureCount(), 0u);
}

// Without even connection checks the connection's own silence rule ends the link
// first: back to the lobby two seconds later, without an alert.
TEST_F(RoomLoadingTest, ARoomThatSendsNothingAtAllLosesTheLinkAndTheScreenReturnsToTheLobby) {
    prototest::LoopbackPeer room;
    ASSERT_TRUE(logOnAndPick(kRoom, room.port()));
    ASSERT_TRUE(stepUntil([&] { return layer->hasEnteredRoom(); }));
    ASSERT_TRUE(room.accept(3000));
    ASSERT_TRUE(stepUntil([&] { return connectedAt >= 0; }));
    // A real pause each second lets the connection's threads see the close.
    ASSERT_TRUE(advanceUntil([&] { return !routes.empty(); }, 120,
                             [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    // With the two seconds before the return to the lobby, the accepted window runs from 61 to 66
    // seconds, which leaves room for the one-second steps.
    EXPECT_GT(elapsed - connectedAt, 59 + CLoadingResLayer::kToLobbySeconds);
    EXPECT_LT(elapsed - connectedAt, 66);
    EXPECT_EQ(shownAlert(), nullptr);
}

}  // namespace
