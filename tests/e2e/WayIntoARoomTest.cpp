// The player's way into a room and out again, with the client launched as the host
// launches it, against the emulated servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ServerTest.h"
#include "app/AmountFormat.h"
#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/RecordingAudioBackend.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/TableView.h"
#include "lobby/LobbyScene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CFish.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CGameScene.h"
#include "room/CTraceManager.h"
#include "scenes/CLoadingResLayer.h"
#include "scenes/CNewLoginScenLayer.h"
#include "server/FishServer.h"
#include "shell/NativeEntry.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Tells which screen is up: null when there is no root layer or it is of another type. Ask again
// after each change of screen, since an earlier pointer may refer to a layer that has been
// replaced.
template <typename T>
T* rootLayer() {
    return dynamic_cast<T*>(GetFrameManager()->getRootLayer());
}

// The text of the alert on top of the current screen, or empty text.
std::string alertText() {
    // A missing root layer, a missing alert and an alert without a label all give empty text, so
    // this can be polled in the middle of a screen change.
    eng::Layer* root = GetFrameManager()->getRootLayer();
    auto* alert =
        root ? dynamic_cast<CSpriteAlert*>(root->getChildByTag(CFrameManager::kTopmostOverlayTag)) : nullptr;
    return alert && alert->getTextLabel() ? alert->getTextLabel()->getString() : std::string();
}

// Presses the button of the topmost alert that reports this index value.
void pressAlertButtonWithIndexValue(uint32_t value) {
    auto* alert = dynamic_cast<CSpriteAlert*>(GetFrameManager()->getRootLayer()->getChildByTag(1001));
    ASSERT_NE(alert, nullptr);
    for (size_t i = 0; i < alert->getButtonCount(); ++i) {
        CSpriteButton* button = alert->getSpriteAlertButtonWithIndex(i);
        // The value a button reports is matched, not its position: a button at position 0 may well
        // report 1.
        if (button->paramData().values[0] != value) continue;
        // Calls the alert's handler directly, without a touch. The loop must end here, because the
        // handler may take the alert and its buttons away.
        alert->ccButtonEventWithAlertButton(button);
        return;
    }
    FAIL() << "no alert button reports " << value;
}

class WayIntoARoomTest : public e2etest::ServerTest {
protected:
    // The order matters: resources and the guide flag are set before the surface is created,
    // because that starts the client. The servers start before the login address is set, because
    // their port is known only once the system has picked it.
    void launch(const fishserver::ServerConfig& config = fishserver::defaultConfig()) {
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::UserDefault::getInstance().setIntegerForKey("NewbieGuideFlag", 1);  // no guide over the lobby
        startServer(config);
        GetProject()->setLogonServer("127.0.0.1", server->loginPort());
        native_entry::onSurfaceCreated(1280, 720);
        fishtest::stepFrames(1);
    }
    // Down and up at a point of the design canvas.
    static void touchAt(eng::Vec2 point) {
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(0, point);
        touches->touchEnded(0, point);
    }
    // World position of a node's middle: for a node of 100 by 40 it converts the local point (50,
    // 20), so any offset, scale or rotation of its parents is included.
    static eng::Vec2 centreOf(eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    bool logOnAsVisitor() {
        // Needs the login scene as root layer and gives false at once without it; otherwise the
        // result tells whether the lobby came up in time.
        auto* login = rootLayer<CNewLoginScenLayer>();
        if (!login) return false;
        touchAt(centreOf(login->getLayoutLayer()->getNodeWithName("bt_visitor")));
        return stepUntil([] { return rootLayer<LobbyScene>() != nullptr; });
    }
    static std::string label(const char* name) {
        // The lobby must be the root layer when this is called. A node that is missing or is no
        // label gives empty text, which then fails the comparison in the test.
        auto* label =
            dynamic_cast<CSpriteLabel*>(rootLayer<LobbyScene>()->getLayoutLayer()->getNodeWithName(name));
        return label ? label->getString() : std::string();
    }
    // The first room card (百炮房), touched where the player sees it.
    static void touchFirstCard() {
        eng::TableViewCell* cell = rootLayer<LobbyScene>()->getRoomTable()->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        // The point is given in the cell's own coordinates and converted, so it stays on the card
        // wherever the table places it.
        touchAt(cell->convertToWorldSpace({120, 170}));
    }
    static const std::vector<std::string>& audioCalls() {
        // The cast to a reference throws std::bad_cast if another backend is installed, so a wrong
        // setup cannot pass for a silent game.
        return dynamic_cast<eng::RecordingAudioBackend&>(eng::AudioEngine::getInstance().getBackend())
            .calls();
    }
    static bool audioCalled(const std::string& call) {
        // Compares the whole recorded call, arguments included; audioCallContains is for calls of
        // which only a part is known.
        return std::find(audioCalls().begin(), audioCalls().end(), call) != audioCalls().end();
    }
    static bool audioCallContains(const std::string& part) {
        return std::any_of(audioCalls().begin(), audioCalls().end(),
                           [&](const std::string& call) { return call.find(part) != std::string::npos; });
    }
};

TEST_F(WayIntoARoomTest, AVisitorGoesFromTheLoginSceneThroughTheLobbyIntoARoomAndBack) {
    launch();
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "CMainScene");
    ASSERT_TRUE(logOnAsVisitor());
    // The lobby shows the account as the server has it.
    const uint32_t userId = CGameData::getInstance()->getUserId();
    std::optional<fishserver::Account> account;
    // The account is copied out inside the server's own loop, so the test never reads the server's
    // data while the server works on it. The copy stays valid afterwards.
    server->runInLoop([&] { account = server->accounts().findById(userId); });
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(label("lu_name"), account->nickname);
    EXPECT_EQ(label("lu_ID_num"), std::to_string(account->gameId));
    // The expected gold goes through the client's own formatter, so the label is compared with the
    // amount as displayed, not with its bare digits.
    EXPECT_EQ(label("goldNum"), getStringByIntNum(account->gold));

    touchFirstCard();
    // The loading screen is waited for separately; waiting for the room alone would not show that
    // the way leads through it.
    ASSERT_TRUE(stepUntil([] { return rootLayer<CLoadingResLayer>() != nullptr; }));
    ASSERT_TRUE(stepUntil([] { return rootLayer<CGameManager>() != nullptr; }));
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "CGameLayer");
    EXPECT_TRUE(GetFrameData()->getSocketConnect());  // seated on the room server

    // The back key asks first; its confirming button (index value 1) leaves.
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    // No frame is stepped after the key, so the question must appear within the dispatch.
    ASSERT_EQ(alertText(), "确定退出游戏房间？");
    pressAlertButtonWithIndexValue(1);
    ASSERT_TRUE(stepUntil([] { return rootLayer<LobbyScene>() != nullptr; }));
    EXPECT_TRUE(audioCalled("stopBackgroundMusic(keep)"));
    EXPECT_TRUE(audioCalled("stopAllEffects()"));
    // Back from the room the lobby logs on again with the same account.
    ASSERT_TRUE(stepUntil(
        [] { return GetFrameData()->getSocketConnect() && CGameData::getInstance()->getUserId() != 0; }));
    EXPECT_EQ(CGameData::getInstance()->getUserId(), userId);
}

// The server seats a newcomer on the first free chair, 0, at the top edge; its bots take 1 and 2.
TEST_F(WayIntoARoomTest, AtATableWithTwoBotsTheTopSeatSeesTheFieldTurnedFishSwimAndANewSeaSlidesIn) {
    fishserver::ServerConfig config = fishserver::defaultConfig();
    config.rooms[0].bots = 2;
    // A change of sea every 1.5 seconds falls well inside the 5 seconds that stepUntil allows.
    config.sceneIntervalMs = 1500;
    launch(config);
    ASSERT_TRUE(logOnAsVisitor());
    touchFirstCard();
    ASSERT_TRUE(stepUntil([] { return rootLayer<CGameManager>() != nullptr; }));
    CGameManager* room = rootLayer<CGameManager>();
    CCannonManager* seats = room->getCannonManager();
    // All three seats must be taken before chair 3 is checked, otherwise it might be empty only
    // because seating was still going on.
    ASSERT_TRUE(stepUntil(
        [&] { return seats->IsChairEnabled(0) && seats->IsChairEnabled(1) && seats->IsChairEnabled(2); }));
    EXPECT_FALSE(seats->IsChairEnabled(3));
    EXPECT_EQ(room->getOwnSeat(), 0);
    CGameScene* field = room->getGameScene();
    EXPECT_EQ(field->getRotation(), 180);
    // The background is a turned picture on a turned field: 180 + 180 = 360 degrees, which is
    // upright again.
    EXPECT_EQ(field->getCurrentBackground()->getRotation(), 180);  // upright on screen

    // The server's fish enter and move along their paths.
    ASSERT_TRUE(stepUntil([&] { return !room->getFishManager()->getFishList().empty(); }));
    // The reference keeps the fish alive for the comparison even if it leaves the list during the
    // 30 frames.
    eng::RefPtr<CFish> fish(room->getFishManager()->getFishList().front());
    const eng::Vec2 from = fish->getPosition();
    fishtest::stepFrames(30);
    EXPECT_NE(fish->getPosition(), from);

    // The scene change: the second sea slides in, turned with the field, to the new music.
    ASSERT_TRUE(stepUntil([&] { return !field->getSceneChanges().empty(); }));
    // Held by reference because the entry in the list of changes may go once the slide ends, while
    // the sprite is still compared below.
    eng::RefPtr<eng::Sprite> incoming(field->getSceneChanges().front().background);
    EXPECT_EQ(incoming->getRotation(), 180);
    EXPECT_TRUE(audioCallContains("playBackgroundMusic(FishSounds/bgm/bg_01.ogg"));
    // On a slow machine the server's next change may begin before this one ends.
    ASSERT_TRUE(stepUntil([&] { return field->getCurrentBackground() == incoming.get(); }));
    EXPECT_EQ(incoming->getPosition(),
              eng::Vec2(CAutoScreen::sceneSize.width / 2, CAutoScreen::sceneSize.height / 2));
}

TEST_F(WayIntoARoomTest, ALinkLostForGoodInTheRoomStopsItsPathBuilderAndReturnsToTheLobby) {
    launch();
    ASSERT_TRUE(logOnAsVisitor());
    touchFirstCard();
    ASSERT_TRUE(stepUntil([] { return rootLayer<CGameManager>() != nullptr; }));
    // The reference keeps the path builder alive past the room, so that it can still be asked
    // whether it runs.
    eng::RefPtr<CTraceManager> paths(CGameManager::GetInstance()->getTraceManager());
    ASSERT_NE(paths, nullptr);
    ASSERT_TRUE(paths->IsRunning());
    eng::NotificationCenter::getInstance().postNotification("ccNd_Socket_CloseLink",
                                                            CNotify::create(nullptr));
    // Checked before any frame is stepped, so the builder must stop while the notification is
    // being handled, not later when the room is released.
    EXPECT_FALSE(paths->IsRunning());
    ASSERT_TRUE(stepUntil([] { return rootLayer<LobbyScene>() != nullptr; }));
}

TEST_F(WayIntoARoomTest, ARefusedRoomLogonShowsTheServersTextAndConfirmingItReturnsToTheLobby) {
    fishserver::ServerConfig config = fishserver::defaultConfig();
    config.rooms[0].refuseLogon = true;
    // The refusal uses a text from the same configuration that the check below reads, so the case
    // does not depend on its wording.
    config.rooms[0].refuseText = config.roomWrongPasswordText;
    launch(config);
    ASSERT_TRUE(logOnAsVisitor());
    touchFirstCard();
    ASSERT_TRUE(stepUntil([] { return !alertText().empty(); }));
    EXPECT_EQ(alertText(), config.roomWrongPasswordText);
    pressAlertButtonWithIndexValue(1);
    ASSERT_TRUE(stepUntil([] { return rootLayer<LobbyScene>() != nullptr; }));
}

TEST_F(WayIntoARoomTest,
       AServerThatGoesAwayInTheLobbyBringsThePlayerBackToTheLoginScreenWithTheNetworkAlert) {
    launch();
    ASSERT_TRUE(logOnAsVisitor());
    // Destroying the server object ends the emulated servers, and with them the lobby's link.
    server.reset();
    ASSERT_TRUE(stepUntil([] { return rootLayer<CNewLoginScenLayer>() != nullptr; }));
    EXPECT_EQ(GetFrameManager()->getCurrentTarget(), "NewLoginLayer");
    // A wait of its own, because the alert may come up some frames after the login screen.
    ASSERT_TRUE(stepUntil([] { return !alertText().empty(); }));
    EXPECT_EQ(alertText(), "网络连接失败，请检查网络后重试！");
}

TEST_F(WayIntoARoomTest, AHeldTouchFiresAndTheScoreFollowsTheServersLedgerThroughShotsAndCatches) {
    fishserver::ServerConfig config = fishserver::defaultConfig();
    config.rooms[0].bots = 2;
    launch(config);
    ASSERT_TRUE(logOnAsVisitor());
    touchFirstCard();
    ASSERT_TRUE(stepUntil([] { return rootLayer<CGameManager>() != nullptr; }));
    CGameManager* room = rootLayer<CGameManager>();
    CCannonManager* seats = room->getCannonManager();
    // Firing needs the room's configuration, the player's own seat and something to hit; a touch
    // before that would prove nothing.
    ASSERT_TRUE(stepUntil([&] {
        return room->isConfigReceived() && seats->IsChairEnabled(room->getOwnSeat()) &&
               !room->getFishManager()->getFishList().empty();
    }));
    const uint16_t own = room->getOwnSeat();
    // The server's own figure for this seat, read inside its loop. It stays -1 when the seat is
    // empty, so a lost seat does not look like a balance of 0.
    auto ledger = [&] {
        int64_t gold = -1;
        server->runInLoop([&] {
            const auto& seat = server->room(0).table(room->getTableId()).seats()[own];
            if (seat) gold = seat->gold;
        });
        return gold;
    };
    const int64_t start = seats->GetFishScore(own);
    // Label and ledger must agree before the first shot, or their agreement at the end would mean
    // little.
    ASSERT_EQ(ledger(), start);
    // The player holds a touch on the middle of the sea until a catch pays.
    const eng::Vec2 sea(CAutoScreen::sceneSize.width / 2, CAutoScreen::sceneSize.height / 2);
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    ASSERT_TRUE(stepUntil([&] { return touches->isDispatchEvents(); }));  // the way in has faded in
    touches->touchBegan(0, sea);
    // `last` is the score one frame earlier, so a catch shows as a rise even below the starting
    // score: from 1000 down to 980 and then up to 995, `paid` turns true because 995 > 980, and
    // `lowest` stays 980.
    int64_t last = start, lowest = start;
    bool paid = false;
    // Allows 60 seconds instead of the usual 5, since many shots may pass before one pays.
    EXPECT_TRUE(fishtest::stepUntilWithin(
        [&] {
            // Leaving the room ends the wait before `seats` is used again, as it belongs to the
            // room that has gone. The assertion after the loop then reports it.
            if (rootLayer<CGameManager>() != room) return true;
            const int64_t now = seats->GetFishScore(own);
            paid = paid || now > last;
            lowest = std::min(lowest, now);
            last = now;
            return paid;
        },
        60000));
    ASSERT_EQ(rootLayer<CGameManager>(), room);
    touches->touchEnded(0, sea);
    // The score must have dropped below its start at some time, which shows that shots were
    // charged and not only catches paid.
    EXPECT_LT(lowest, start);
    EXPECT_GT(room->getBulletManager()->getBullets().size(), 0u);
    // Once every echo and catch is in, the label and the ledger agree.
    EXPECT_TRUE(stepUntil([&] {
        // While shots still wait for the server's echo, the label and the ledger may differ, so
        // both conditions must hold in the same frame.
        return room->getBulletManager()->getWaitingCount() == 0 && seats->GetFishScore(own) == ledger();
    }));
    // Repeats the comparison so that a failed wait also prints the two amounts.
    EXPECT_EQ(seats->GetFishScore(own), ledger());
}

}  // namespace
