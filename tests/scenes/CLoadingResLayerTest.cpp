// The room loading screen over the built pack's pictures, with a tips file of its
// own and a raw loopback peer in the room server's place.
#include "scenes/CLoadingResLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RoomRecords.h"
#include "protocol/Ucs2Text.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/widgets/CSpriteLabel.h"
#include "wire/Commands.h"

namespace {

// The layer looks up its pictures by the room's name in the test tips file, so these names and the
// tips below must match the text in that file.
constexpr const char* kThreePictures = "三图房";
constexpr const char* kFailingPicture = "坏图房";
constexpr const char* kNoPictures = "空房";
constexpr const char* kMatchRoom = "比赛房";
constexpr const char* kTip[] = {"第一条提示", "第二条提示", "第三条提示"};

// What a confirmed alert tells its handler.
class Answer : public eng::Ref, public CAlertAnswer {
public:
    Answer(uint32_t index, uint8_t kind) : index_(index), kind_(kind) {}
    uint32_t getClickedIndex() const override { return index_; }
    uint8_t getKindValue() const override { return kind_; }

private:
    uint32_t index_;
    uint8_t kind_;
};

// Puts a loopback peer in the server's place: chooseRoom() writes the peer's port into the room
// record, and the layer connects to it once its pictures are loaded. Three observers note what the
// rest of the program would hear: routes to other screens, lost links and connect reports. Alerts
// are read from the frame manager and confirmed by calling the handler they name.
class LoadingLayerTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(std::string(FISH_ASSET_PACK) + "/");
        files.addSearchPath(FISH_TEST_DATA "/scenes/loading/", true);
        // All positions expected below are worked out for this screen size.
        CAutoScreen::SetSceneResolute(1024, 640);
        GetFrameManager()->setRootScene(eng::Scene::create());
        eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
        center.addObserver(
            this, [this](eng::Ref* object) { routes.push_back(textOf(object)); }, "ccNd_LayerNotify");
        center.addObserver(
            this, [this](eng::Ref*) { ++disconnects; }, "ccNd_Socket_Disconnect");
        center.addObserver(
            this, [this](eng::Ref*) { ++connectReports; }, "ccNd_Socket_ConnectResult");
    }
    void TearDown() override {
        // The observers' lambdas use this fixture, so they have to go before it does.
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        EngineTest::TearDown();
    }
    static std::string textOf(eng::Ref* object) {
        auto* notify = dynamic_cast<CNotify*>(object);
        // A notice without a CNotify is recorded as an empty text, so it still makes a check for
        // "no routes" fail.
        return notify ? notify->getText(0) : std::string();
    }

    // What the lobby leaves behind when the user picked a room.
    void chooseRoom(const std::string& name, uint16_t port, bool match = false) {
        tagGameServer room{};
        room.wServerPort = port;
        room.szServerAddr = toWireText<32>("127.0.0.1");
        room.szServerName = toWireText<32>(name);
        CGameData::getInstance()->setCurGameRoom(room);
        CGameData::getInstance()->setCurRoomPort(port);
        CProjectDefine* project = GetProject();
        // The kind decides whether the layer builds the match line, so it must be set before
        // create().
        project->currentKindID = match ? project->matchKindID : project->gameKindID;
    }
    // The layer as the lobby makes it, started and on screen.
    CLoadingResLayer* open(const std::string& name, bool match = false) {
        // The room must be chosen before create(), which reads it and gives no layer for a room it
        // cannot find.
        chooseRoom(name, peer.port(), match);
        CLoadingResLayer* layer = CLoadingResLayer::create();
        if (!layer) return nullptr;
        layer->setTouchPriority(-137);
        layer->setLobbyChange(1);
        GetFrameManager()->setCurrentTarget("CLoadingResLayer");
        // For a room without pictures this call already connects, before the layer is on screen.
        layer->resources();
        // From here the root layer's place keeps the layer alive. The returned raw pointer is good
        // only until another root layer is set.
        GetFrameManager()->setRootLayer(layer);
        return layer;
    }
    // Opens a room without pictures and waits until the hub has had the connect report.
    CLoadingResLayer* openConnected(const std::string& name = kNoPictures) {
        CLoadingResLayer* layer = open(name);
        return layer && waitForConnect() ? layer : nullptr;
    }
    bool waitForConnect() {
        // accept() takes the connection at the peer's end. The client learns of it only through
        // frames, so the report needs stepping afterwards.
        return peer.accept(2000) && fishtest::stepUntilWithin([this] {
                   return connectReports == 1 && GetFrameData()->getSocketConnect();
               });
    }
    // The next packet the client wrote, stepping frames while it comes.
    std::optional<prototest::Packet> nextPacket() {
        std::optional<prototest::Packet> packet;
        // Each try waits only briefly for a packet, so that frames go on running and the client
        // gets to write it.
        fishtest::stepUntilWithin([&] { return (packet = peer.readPacket(1)).has_value(); });
        return packet;
    }
    // Scheduler time only: the connection's silence rule reads the clock, which stays.
    static void stepSeconds(float seconds, float dt = 0.25f) {
        // The steps are whole multiples of dt: 2.25 s at 0.25 make nine steps. A quarter has an
        // exact binary value, so t gathers no rounding error.
        for (float t = 0; t < seconds; t += dt) eng::Director::getInstance()->step(dt);
    }
    static const std::vector<CAlertRequest>& alerts() { return GetFrameManager()->getAlertRequests(); }
    static void confirm(const CAlertRequest& alert) {
        eng::RefPtr<Answer> answer(new Answer(1, alert.alertId));
        // new starts with one reference and the RefPtr adds its own; giving up the first leaves
        // the RefPtr as the one owner.
        answer->release();
        (alert.target->*alert.selector)(answer.get());
    }
    static size_t count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // A picture's own file or its region of an atlas, by its name.
    static eng::Texture2D* cached(const std::string& name) {
        return eng::TextureCache::getInstance().textureForKey(name);
    }
    static const eng::RecordingRenderer::Command* drawnWith(const eng::RecordingRenderer& renderer,
                                                            const eng::Sprite* sprite) {
        // Matches by texture and returns the first hit, so it can single out a sprite only if
        // nothing drawn earlier shares its texture.
        for (const auto& command : renderer.commands())
            if (command.texture == sprite->getTexture()) return &command;
        return nullptr;
    }

    prototest::LoopbackPeer peer;
    std::vector<std::string> routes;
    int disconnects = 0;
    int connectReports = 0;
};

void expectAt(const eng::Node* node, float x, float y) {
    // Ends this helper alone on a null node; the test goes on with its next check.
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), y, 0.01f);
}

TEST_F(LoadingLayerTest, ThePiecesStandAboutTheBarAsTheScreenIsBuilt) {
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTouchPriority(), -137);
    EXPECT_EQ(layer->getLobbyChange(), 1);
    // 1024 x 640: the bar at (512, 150), 600 x 30.
    expectAt(layer->getBackground(), 512, 370);
    expectAt(layer->getProgressBackground(), 512, 150);
    eng::ProgressTimer* bar = layer->getProgressTimer();
    ASSERT_EQ(layer->getChildByTag(CLoadingResLayer::kProgressTag), bar);
    expectAt(bar, 512, 150);
    EXPECT_EQ(bar->getZOrder(), 1);
    EXPECT_EQ(bar->getType(), eng::ProgressTimer::Type::BAR);
    // A midpoint at the left edge with a change rate of (1, 0) makes the bar grow to the right at
    // full height.
    EXPECT_TRUE(bar->getMidpoint().equals(eng::Vec2(0, 0)));
    EXPECT_TRUE(bar->getBarChangeRate().equals(eng::Vec2(1, 0)));
    EXPECT_EQ(bar->getPercentage(), 0);
    expectAt(layer->getTitle(), 512, 215);
    // Half the 250-point title and half a 64-point frame of the 4 x 2 sheet to the right.
    expectAt(layer->getLoadingAnimation(), 512 + 125 + 32, 215);
    EXPECT_EQ(layer->getLoadingAnimation()->getNumberOfRunningActions(), 1u);
    // 812 is the right end of the bar, 512 + 300. The star stays hidden until the load is
    // complete.
    expectAt(layer->getStar(), 812, 150);
    EXPECT_FALSE(layer->getStar()->isVisible());
    EXPECT_EQ(layer->getStar()->getZOrder(), 99);
    CSpriteLabel* tip = layer->getTipLabel();
    expectAt(tip, 512, 105);
    EXPECT_EQ(tip->getFontSize(), 25);
    EXPECT_EQ(tip->getColor(), (eng::Color3B{255, 255, 0}));
    EXPECT_THAT(tip->getString(), testing::AnyOfArray(kTip));
    // A dark backing behind the tip holds its whole text.
    eng::LayerColor* backing = layer->getTipBacking();
    ASSERT_NE(backing, nullptr);
    EXPECT_TRUE(backing->isVisible());
    EXPECT_LT(backing->getOpacity(), 255);
    const eng::Rect text = tip->getBoundingBox(), behind = backing->getBoundingBox();
    // Two opposite corners inside the backing are enough to put the whole text box inside it.
    EXPECT_TRUE(behind.containsPoint({text.getMinX(), text.getMinY()}) &&
                behind.containsPoint({text.getMaxX(), text.getMaxY()}));
    // Drawn first: the same drawing order, and added before the tip.
    const std::vector<eng::Node*>& children = layer->getChildren();
    EXPECT_EQ(backing->getZOrder(), tip->getZOrder());
    EXPECT_LT(std::find(children.begin(), children.end(), backing),
              std::find(children.begin(), children.end(), tip));
    EXPECT_EQ(layer->getStartTimeDigits(), nullptr);  // no match line outside match rooms

    eng::Director::getInstance()->step(1.0f / 60);
    const auto* background = drawnWith(renderer, layer->getBackground());
    ASSERT_NE(background, nullptr);
    const eng::Size picture = layer->getBackground()->getContentSize();  // centred 50 points high
    EXPECT_EQ(background->bounds(),
              eng::Rect(512 - picture.width / 2, 370 - picture.height / 2, picture.width, picture.height));
    const auto* barBack = drawnWith(renderer, layer->getProgressBackground());
    ASSERT_NE(barBack, nullptr);
    // Half the size taken off the centre: 512 - 300 = 212 and 150 - 15 = 135.
    EXPECT_EQ(barBack->bounds(), eng::Rect(212, 135, 600, 30));
}

TEST_F(LoadingLayerTest, ThreePicturesShowAThirdTwoThirdsAndAllAndOnlyThenConnect) {
    chooseRoom(kThreePictures, peer.port());
    // resources() is not called here: the test hands in each picture itself, so the state after
    // every single one can be checked.
    eng::RefPtr<CLoadingResLayer> layer(CLoadingResLayer::create());
    ASSERT_NE(layer.get(), nullptr);
    GetFrameManager()->setRootLayer(layer.get());
    ASSERT_EQ(layer->getResourceCount(), 3);
    // Whole-number percentages: 100 / 3 gives 33, 200 / 3 gives 66 and 300 / 3 gives 100.
    const float shown[] = {33, 66, 100};
    for (int i = 0; i < 3; ++i) {
        // Checked before each of the three pictures, so after two of them there is still no
        // connection.
        EXPECT_FALSE(GetFrameData()->hasSocket());
        layer->overLoadingCallBack(eng::TextureCache::getInstance().addImage(layer->getPictures()[i]));
        EXPECT_EQ(layer->getProgressTimer()->getPercentage(), shown[i]);
        EXPECT_EQ(layer->getLoadedCount(), i + 1);
    }
    EXPECT_TRUE(layer->hasEnteredRoom());
    EXPECT_TRUE(GetFrameData()->hasSocket());
    EXPECT_TRUE(layer->getStar()->isVisible());
    EXPECT_EQ(layer->getStar()->getNumberOfRunningActions(), 1u);
}

TEST_F(LoadingLayerTest, TheRealLoadReachesTheConnectOnlyWithEveryPictureInTheCache) {
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    // open() has already started the load. The count comes back all the same, and getLoadedCount()
    // below must still end at 3, not 6.
    EXPECT_EQ(layer->resources(), 3);  // a second call starts nothing more
    ASSERT_TRUE(fishtest::stepUntilWithin([&] {
        const int32_t loaded = layer->getLoadedCount();
        EXPECT_EQ(layer->getProgressTimer()->getPercentage(), static_cast<float>(loaded * 100 / 3));
        // Checked at every try, so a connect that comes one picture early or late fails even if
        // the final state is right.
        EXPECT_EQ(layer->hasEnteredRoom(), loaded == 3);
        return layer->hasEnteredRoom();
    }));
    for (const std::string& picture : layer->getPictures()) EXPECT_NE(cached(picture), nullptr) << picture;
    EXPECT_EQ(layer->getLoadedCount(), 3);
}

// The screen before it held pictures that nothing holds once the loading screen is up:
// they leave the cache, while the room's pictures, on their way, arrive in it.
TEST_F(LoadingLayerTest, ThePreviousScreensPicturesLeaveTheCacheWhenItComesUp) {
    // This sprite stands for the old screen: as long as it lives its texture is in use and must
    // not be purged.
    eng::RefPtr<eng::Sprite> lobby = eng::Sprite::create("LogScene/bg.jpg");
    GetFrameManager()->setRootLayer(eng::Layer::create());
    GetFrameManager()->getRootLayer()->addChild(lobby.get());
    eng::TextureCache::getInstance().addImage("Fish_Bodan/fish5.png");  // loaded once, nobody holds it
    ASSERT_NE(cached("Fish_Bodan/fish5.png"), nullptr);
    lobby = nullptr;
    // References still in the autorelease pool would keep the sprite, and with it the texture,
    // alive after its layer has gone.
    eng::AutoreleasePool::reset();  // as at the end of the frames since
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    // No frame has been stepped since open(), so the purge belongs to the change of layers itself.
    // It cannot come earlier, because the old layer still holds this picture until then.
    EXPECT_EQ(cached("LogScene/bg.jpg"), nullptr);
    EXPECT_EQ(cached("Fish_Bodan/fish5.png"), nullptr);
    EXPECT_NE(cached("LayerLoad/enter_room_bg.jpg"), nullptr);  // its own
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return layer->hasEnteredRoom(); }));
    for (const std::string& picture : layer->getPictures()) EXPECT_NE(cached(picture), nullptr) << picture;
}

TEST_F(LoadingLayerTest, AMissingAndAnUndecodablePictureCountAsLoaded) {
    CLoadingResLayer* layer = open(kFailingPicture);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return layer->hasEnteredRoom(); }));
    // A picture that fails must still be counted. Otherwise the count would stop below 3 and the
    // layer would never connect.
    EXPECT_EQ(layer->getLoadedCount(), 3);
    EXPECT_EQ(layer->getProgressTimer()->getPercentage(), 100);
    EXPECT_NE(cached("fish/fish1.png"), nullptr);
    EXPECT_EQ(cached("broken.png"), nullptr);
}

TEST_F(LoadingLayerTest, ARoomWithoutPicturesConnectsAtOnceAndLogsOn) {
    chooseRoom(kNoPictures, peer.port());
    CLoadingResLayer* layer = CLoadingResLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->resources(), 0);
    EXPECT_TRUE(layer->hasEnteredRoom());
    EXPECT_TRUE(GetFrameData()->hasSocket());
    // Nothing to load means no share to work out, so the bar has to be full without a division by
    // a count of 0.
    EXPECT_EQ(layer->getProgressTimer()->getPercentage(), 100);
    GetFrameManager()->setRootLayer(layer);

    ASSERT_TRUE(waitForConnect());
    // The order matters: the compilation packet goes out first and the logon follows.
    std::optional<prototest::Packet> compilation = nextPacket();
    ASSERT_TRUE(compilation);
    EXPECT_EQ(compilation->main, wire::kMainKernel);
    EXPECT_EQ(compilation->sub, wire::kSubKernelCompilation);
    std::optional<prototest::Packet> logon = nextPacket();
    ASSERT_TRUE(logon);
    EXPECT_EQ(logon->main, wire::kMainGRLogon);
    EXPECT_EQ(logon->sub, wire::kSubGRLogonMobile);
    // The size is checked before the copy, so memcpy stays inside the payload.
    ASSERT_EQ(logon->payload.size(), sizeof(CMD_GR_LogonMobile));
    CMD_GR_LogonMobile record;
    std::memcpy(&record, logon->payload.data(), sizeof record);
    EXPECT_EQ(uint16_t{record.wPageTableCount}, 1);
    EXPECT_EQ(uint32_t{record.dwProcessVersion}, GetProject()->gameClientVersion);
    EXPECT_EQ(uint16_t{record.wBehaviorFlags}, 0x1002);
    EXPECT_EQ(uint16_t{record.wKindID}, GetProject()->gameKindID);
    EXPECT_TRUE(GetFrameData()->getRoomEntryPending());
}

TEST_F(LoadingLayerTest, TipsChangeOnlyEveryFourSecondsAndTheLabelPulses) {
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    EXPECT_THAT(layer->getInstructions(), testing::ElementsAreArray(kTip));  // "5" after a gap is not read
    CSpriteLabel* tip = layer->getTipLabel();
    std::set<std::string> seen{tip->getString()};
    std::string last = tip->getString();
    // 480 steps of 0.25 s are 120 s, or 30 moments at which the tip may change: enough for all
    // three tips to be expected.
    for (int quarter = 1; quarter <= 4 * 120; ++quarter) {
        eng::Director::getInstance()->step(0.25f);
        // +100 red stays at 255, then -100 over the next second, and back.
        if (quarter == 8) {
            EXPECT_EQ(tip->getColor(), (eng::Color3B{155, 255, 0}));
        } else if (quarter == 12) {
            EXPECT_EQ(tip->getColor(), (eng::Color3B{255, 255, 0}));
        }
        // Drawing the same tip again cannot be seen here, so the test checks that each visible
        // change falls on a multiple of 16 quarters, not that one happens every time.
        if (tip->getString() == last) continue;
        EXPECT_EQ(quarter % 16, 0) << "changed at " << quarter / 4.0 << " s";
        last = tip->getString();
        seen.insert(last);
    }
    EXPECT_THAT(seen, testing::UnorderedElementsAreArray(kTip));
}

TEST_F(LoadingLayerTest, WithoutTipsTheLabelStaysEmpty) {
    // Goes ahead of the folder added in SetUp, so its tips file is the one that is found.
    eng::FileUtils::getInstance().addSearchPath(FISH_TEST_DATA "/scenes/loading_notips/", true);
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getInstructions().empty());
    // Nine seconds take in two tip changes, at 4 s and 8 s, which must cope with an empty list.
    stepSeconds(9);
    EXPECT_EQ(layer->getTipLabel()->getString(), "");
    EXPECT_FALSE(layer->getTipBacking()->isVisible());
}

TEST_F(LoadingLayerTest, AMatchRoomShowsTheStartTimeAndTheEnrolmentFromTheNotice) {
    CLoadingResLayer* layer = open(kMatchRoom, true);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return layer->hasEnteredRoom(); }));
    EXPECT_FALSE(layer->getTitle()->isVisible());
    EXPECT_FALSE(layer->getLoadingAnimation()->isVisible());
    LabelAtlasEx* seconds = layer->getStartTimeDigits();
    LabelAtlasEx* players = layer->getEnrolDigits();
    ASSERT_NE(seconds, nullptr);
    ASSERT_NE(players, nullptr);
    // Pictures at 0.8, digits (36 x 44 cells) at 0.7, every piece anchored at its left middle.
    const float digit = 36 * 0.7f;
    // The line starts at the bar's left edge, 512 - 300 = 212. The digits follow at 212 + 141.6 +
    // 1.008 = 354.608.
    const float startX = 212, startDigitsX = startX + 177 * 0.8f + 0.04f * digit;
    // With one digit the seconds picture stands at 354.608 + 27.216 = 381.824. The enrolment part
    // starts 168 points further on, at 549.824.
    const float secondsX = startDigitsX + digit * 1.08f, enrolX = secondsX + 42 * 0.8f * 5;
    const float enrolDigitsX = enrolX + 96 * 0.8f * 1.04f, personsX = enrolDigitsX + digit * 1.06f;
    expectAt(layer->getStartTimePicture(), startX, 215);
    expectAt(seconds, startDigitsX, 215);
    expectAt(layer->getSecondsPicture(), secondsX, 215);
    expectAt(layer->getEnrolPicture(), enrolX, 215);
    expectAt(players, enrolDigitsX, 215);
    expectAt(layer->getPersonsPicture(), personsX, 215);
    EXPECT_TRUE(layer->getPersonsPicture()->getAnchorPoint().equals(eng::Vec2(0, 0.5f)));
    EXPECT_EQ(seconds->getScale(), 0.7f);
    EXPECT_EQ(seconds->getZOrder(), 10);
    EXPECT_EQ(seconds->getString(), "0");

    CNotify* enrolment = CNotify::create(nullptr, 0, 0);
    // One word holds both numbers: the seconds in the upper 16 bits, the players in the lower 16.
    enrolment->setParamWord(0, 30u << 16 | 5u);
    eng::NotificationCenter::getInstance().postNotification("ccNd_Hall_Sub_GR_OnLine", enrolment);
    EXPECT_EQ(seconds->getString(), "30");
    EXPECT_EQ(players->getString(), "5");
    EXPECT_EQ(players->getScale(), 0.7f);
    // "30" has two digits, so the seconds picture moves to 354.608 + 54.432 = 409.04. The persons
    // picture stays, since "5" is as wide as the "0" before it.
    expectAt(layer->getSecondsPicture(), startDigitsX + 2 * digit * 1.08f, 215);
    expectAt(layer->getPersonsPicture(), personsX, 215);

    // The room's on-line count (code 20) carries no enrolment word.
    eng::NotificationCenter::getInstance().postNotification("ccNd_Hall_Sub_GR_OnLine",
                                                            CNotify::create(nullptr, 0, 20));
    // If the layer read a word from this notice as well, the numbers would change from 30 and 5.
    EXPECT_EQ(seconds->getString(), "30");
    EXPECT_EQ(players->getString(), "5");
}

TEST_F(LoadingLayerTest, OutsideAMatchRoomTheEnrolmentNoticeChangesNothing) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    const size_t children = layer->getChildrenCount();
    CNotify* enrolment = CNotify::create(nullptr, 0, 0);
    enrolment->setParamWord(0, 30u << 16 | 5u);
    eng::NotificationCenter::getInstance().postNotification("ccNd_Hall_Sub_GR_OnLine", enrolment);
    // The same word that fills the match line must not create one here, so the number of children
    // is the check.
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_TRUE(layer->getTitle()->isVisible());
}

TEST_F(LoadingLayerTest, AFailedConnectAlertsOnceAndItsButtonLeavesForTheLobby) {
    uint16_t closedPort = 0;
    {
        prototest::LoopbackPeer gone;
        // The peer closes at the end of this block, which leaves a port number on which nobody
        // listens, so the connect fails.
        closedPort = gone.port();
    }
    chooseRoom(kNoPictures, closedPort);
    CLoadingResLayer* layer = CLoadingResLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->resources();
    GetFrameManager()->setRootLayer(layer);
    ASSERT_TRUE(fishtest::stepUntilWithin([] { return !alerts().empty(); }));
    // A copy, because the alert is still needed after more frames and after the screen has been
    // left.
    const CAlertRequest alert = alerts().front();
    EXPECT_EQ(alert.text, "连接房间失败");
    EXPECT_EQ(alert.target, layer);
    EXPECT_EQ(alert.type, kAlertTypeOk);
    EXPECT_EQ(alert.tag, CFrameManager::kTopmostOverlayTag);
    ASSERT_NE(alert.selector, nullptr);
    // Runs past the logon limit to show that the failed connect also ended that timer.
    stepSeconds(CLoadingResLayer::kLogonTimeoutSeconds + 1, 1);
    EXPECT_EQ(alerts().size(), 1u);  // the time-out does not follow
    EXPECT_TRUE(routes.empty());

    // Makes sure there is something to purge; otherwise the count of 0 after leaving would prove
    // nothing.
    ASSERT_GT(eng::TextureCache::getInstance().getTextureCount(), 0u);
    confirm(alert);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(LoadingLayerTest, NoAnswerForTwoHundredSecondsAlertsAndConfirmingEndsTheRoomLink) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    // Stops one second short of the limit; the two seconds below then pass it.
    stepSeconds(CLoadingResLayer::kLogonTimeoutSeconds - 1, 1);
    EXPECT_TRUE(alerts().empty());
    stepSeconds(2, 1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "登录房间超时");
    EXPECT_EQ(alerts()[0].target, layer);

    confirm(alerts()[0]);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    // The lobby must not take the room link for its own: it is gone, without a close report.
    EXPECT_FALSE(GetFrameData()->hasSocket());
    // Here false is the wanted answer: the whole wait goes by without a close report.
    EXPECT_FALSE(fishtest::stepUntilWithin([&] { return disconnects > 0; }, 300));
}

TEST_F(LoadingLayerTest, TheConnectResultStartsTheTwoHundredSecondsAgain) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    stepSeconds(150, 1);
    PostFrameNotification("ccNd_Socket_ConnectResult", 1);
    // 150 + 199 s is far beyond 200 s from the first report, so the silence shows that the second
    // report began the count afresh. Two more seconds make 201.
    stepSeconds(199, 1);
    EXPECT_TRUE(alerts().empty());
    stepSeconds(2, 1);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(LoadingLayerTest, ALostConnectionLeavesForTheLobbyTwoSecondsLater) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(GetFrameManager()->getCurrentTarget(), "CLoadingResLayer");
    // Put up so that the test can see the lost link take it away.
    GetFrameManager()->setLockScreenString("等待", 1);
    peer.closeClient();
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return disconnects == 1; }));
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    stepSeconds(1.75f);
    EXPECT_TRUE(routes.empty());
    ASSERT_GT(eng::TextureCache::getInstance().getTextureCount(), 0u);
    // 1.75 s is still short of the two seconds and 2.25 s is past them, with a quarter second to
    // spare on either side.
    stepSeconds(0.5f);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureCount(), 0u);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(LoadingLayerTest, ARefusedLogonReturnsAtOnceAndTheNextScreenHearsNoCloseReport) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    GetFrameManager()->setLockScreenString("等待", 1);
    // What the hub does when the user confirms its refusal alert.
    eng::RefPtr<Answer> answer(new Answer(1, kAlertRoomLogonFailure));
    answer->release();
    GetFrameData()->ccAlertButtonWithType(answer.get());
    // No frame is stepped between the answer and this check, so the route has to be posted within
    // the call.
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    EXPECT_FALSE(GetFrameData()->hasSocket());
    // A close report arriving now would reach the lobby, which could take it for the loss of its
    // own link.
    EXPECT_FALSE(fishtest::stepUntilWithin([&] { return disconnects > 0; }, 300));
}

TEST_F(LoadingLayerTest, ARequestFailureClosesTheLinkAndItsCloseLeadsToTheLobby) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    eng::NotificationCenter::getInstance().postNotification("ccNd_GR_UserReqFail", CNotify::create(nullptr));
    EXPECT_TRUE(GetFrameData()->getClosedByClient());
    // The link counts as closed at once, but its report takes frames to arrive; the way to the
    // lobby hangs on the report.
    EXPECT_FALSE(GetFrameData()->getSocketConnect());
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return disconnects == 1; }));
    stepSeconds(2.25f);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
}

TEST_F(LoadingLayerTest, TheBackKeyWithoutALockDoesNothing) {
    ASSERT_NE(openConnected(), nullptr);
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    EXPECT_TRUE(GetFrameData()->getSocketConnect());
    // Longer than the two seconds between a close and the lobby, so a link closed unnoticed would
    // show up in routes.
    stepSeconds(3);
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(disconnects, 0);
}

TEST_F(LoadingLayerTest, TheBackKeyTakingALockAwayClosesTheLinkAndTheCloseLeadsToTheLobby) {
    ASSERT_NE(openConnected(), nullptr);
    GetFrameManager()->setLockScreenString("等待", 1);
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    // With a lock shown, the same key does two things: it takes the lock away and closes the link.
    // The route still waits for the close report.
    EXPECT_FALSE(GetFrameData()->getSocketConnect());
    EXPECT_TRUE(GetFrameData()->getClosedByClient());
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return disconnects == 1; }));
    stepSeconds(2.25f);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
}

TEST_F(LoadingLayerTest, TheBackKeyOnAFailureAlertLeavesForTheLobby) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    stepSeconds(CLoadingResLayer::kLogonTimeoutSeconds + 1, 1);
    ASSERT_EQ(alerts().size(), 1u);
    // With an alert up the key acts like its button: the route is posted and the link dropped
    // without the two-second wait.
    eng::Director::getInstance()->getKeypadDispatcher()->dispatchKeypad(eng::KeyBack);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
    EXPECT_FALSE(GetFrameData()->hasSocket());
}

TEST_F(LoadingLayerTest, ALinkEndedByTheServersNoticeLeadsToTheLobbyWhateverTheRouterMatches) {
    CLoadingResLayer* layer = openConnected();
    ASSERT_NE(layer, nullptr);
    // Makes sure the layer's name is the current target, as open() set it, before the notice
    // comes.
    ASSERT_EQ(GetFrameManager()->getCurrentTarget(), "CLoadingResLayer");
    eng::NotificationCenter::getInstance().postNotification("ccNd_Socket_CloseLink");
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return disconnects == 1; }));
    stepSeconds(2.25f);
    EXPECT_THAT(routes, testing::ElementsAre("LobbyScene"));
}

TEST_F(LoadingLayerTest, ARoomMissingFromTheTipsFileGivesNoLayer) {
    for (const char* room : {"遗漏房", "没有这个房间"}) {
        chooseRoom(room, peer.port());
        // The caller has to handle a null layer, as open() does.
        EXPECT_EQ(CLoadingResLayer::create(), nullptr) << room;
    }
}

TEST_F(LoadingLayerTest, ALayerLeftWhileLoadingNeverConnectsAndDropsItsObservers) {
    // The fixture watches this notice too, so the layer's observer is measured against the count
    // before it and not against 0.
    const size_t before = eng::NotificationCenter::getInstance().observerCount("ccNd_Socket_Disconnect");
    CLoadingResLayer* layer = open(kThreePictures);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(eng::NotificationCenter::getInstance().observerCount("ccNd_Socket_Disconnect"), before + 1);
    // The old layer's raw pointer must not be used from here on.
    GetFrameManager()->setRootLayer(eng::Layer::create());  // gone before any picture is back
    // The background loads go on without the layer, so the test waits for the last of them: the
    // callback that would connect must have had its chance to run.
    ASSERT_TRUE(
        fishtest::stepUntilWithin([] { return eng::TextureCache::getInstance().getAsyncLoadCount() == 0; }));
    // Two frames more let anything put off to the next frame happen before the socket is checked.
    fishtest::stepFrames(2);
    EXPECT_FALSE(GetFrameData()->hasSocket());
    EXPECT_EQ(eng::NotificationCenter::getInstance().observerCount("ccNd_Socket_Disconnect"), before);
}

}  // namespace
