/*
 * Drives a whole LobbyScene through its layout, touches, keys, notifications and hub callbacks,
 * and checks the labels, router requests and alerts that result. A test usually builds a connected
 * lobby with makeLobby, posts or taps something, and reads the outcome from the widgets or from
 * routes. Session and login state live in singletons, and a lobby reads them while it is being
 * built, so they are set before makeLobby when they should shape it. Requests to the server are
 * recognised by the number of bytes the peer has received.
 */
#include "lobby/LobbyScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/MD5.h"
#include "engine/director/Director.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/LogonRecords.h"
#include "protocol/Ucs2Text.h"
#include "scenes/CSingClass.h"
#include "support/FrameLoop.h"
#include "ui/ext/LayerEx.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CRollingSubtitle.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteImage.h"

namespace {

using lobbytest::LobbyTest;

using Routes = std::vector<std::pair<std::string, std::string>>;

class LobbySceneTest : public LobbyTest {};

// Posts a notification with a CNotify, as the hub and the other layers do. The code comes last, so
// a socket event without data is written with a null pointer, size 0 and then its code.
void post(const char* name, const void* data = nullptr, uint16_t size = 0, int32_t code = 0) {
    eng::NotificationCenter::getInstance().postNotification(name, CNotify::create(data, size, code));
}

TEST_F(LobbySceneTest, TheUserPanelShowsTheSession) {
    ASSERT_NE(makeLobby(), nullptr);
    EXPECT_EQ(labelText("lu_name"), "渔夫小明");
    EXPECT_EQ(labelText("lu_ID_num"), "12345");
    // 200000 is grouped by four digits, so the comma stands before the last four.
    EXPECT_EQ(labelText("goldNum"), "20,0000");
    EXPECT_EQ(labelText("phoneNum"), "7");
    auto* head = dynamic_cast<CSpriteButton*>(widget("lu_bt_head"));
    ASSERT_NE(head, nullptr);
    // The cache hands out the same texture for the same path, so comparing pointers shows which
    // picture is on the button. Face 3 stands for changeHead/3.png.
    EXPECT_EQ(head->getNormalPicture()->getTexture(),
              eng::TextureCache::getInstance().addImage("changeHead/3.png"));
    EXPECT_TRUE(dynamic_cast<eng::Sprite*>(widget("bt_rightPage"))->isFlipX());
    EXPECT_FALSE(widget("rd_bt_mission")->isVisible());
    EXPECT_EQ(widget("goldNum")->getTag(), 2222);
    EXPECT_TRUE(lobby->isKeypadEnabled());
    EXPECT_EQ(LobbyScene::getLobbyChange(), LobbyScene::LobbyChangeNone);
    // The lobby follows the login scene: it hears logons, system messages, kicks and personal data.
    CFrameData* hub = GetFrameData();
    EXPECT_EQ(hub->getRegistLogonInterface(), lobby.get());
    EXPECT_EQ(hub->getSystemMessageInterface(), lobby.get());
    EXPECT_EQ(hub->getUserKickInterface(), lobby.get());
    EXPECT_EQ(hub->getIndividualInterface(), lobby.get());
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return peer.received() == 12; }, 500))
        << peer.received();  // the kick request
    EXPECT_EQ(CSingClass::singleClass()->guidePoints.size(), 8u);
}

// The table is a child of the lobby while the band belongs to the layout, so their heights are
// compared in world space. The table is as wide as the scene and as high as a card picture.
TEST_F(LobbySceneTest, TheRoomCardsLieInAHorizontalTableAcrossTheRoomBand) {
    ASSERT_NE(makeLobby(), nullptr);
    ASSERT_EQ(lobby->getRoomButtons().size(), 4u);
    EXPECT_EQ(lobby->getRoomButtons()[3].gameRoomName, "初级比赛房");
    eng::TableView* table = lobby->getRoomTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), lobby.get());
    EXPECT_EQ(table->getDirection(), eng::ScrollViewDirection::HORIZONTAL);
    EXPECT_EQ(table->getVerticalFillOrder(), eng::TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(table->getTouchPriority(), -128);
    const eng::Size card =
        eng::TextureCache::getInstance().addImage("Lobby/lobbySelect1.png")->getContentSize();
    EXPECT_EQ(table->getViewSize(), eng::Size(1024, card.height));
    auto* band = dynamic_cast<LayerEx*>(widget("LayerEx_GameRoom"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getTouchPriority(), -118);
    EXPECT_FLOAT_EQ(band->getContentSize().width, 1024);
    EXPECT_FLOAT_EQ(table->getPositionY(), band->convertToWorldSpace(eng::Vec2()).y);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    eng::TableViewCell* cell = table->cellAtIndex(0);
    ASSERT_EQ(cell->getChildrenCount(), 2u);  // the glow with its fish, the face with its title
    // Cards that fit the scene are spread over it: 1024 shared by four puts the second card at
    // 256.
    EXPECT_EQ(table->offsetFromIndex(1), eng::Vec2(1024.0f / 4, 0));  // four cards share the width
}

// Converts the lower left and upper right corners, so scaling anywhere up the tree is included.
// The result is right for nodes that are not rotated or mirrored.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Vec2 low = node->convertToWorldSpace(eng::Vec2());
    const eng::Vec2 high =
        node->convertToWorldSpace(eng::Vec2(node->getContentSize().width, node->getContentSize().height));
    return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Whatever the screen's shape, the top bar spans the scene, the name and the
// purse sit on it side by side, the page arrow keeps to the right edge and shows
// only while cards lie beyond it, and cards that all fit share the width.
TEST_F(LobbySceneTest, TheLobbyUsesTheWholeWidthOfEveryScreen) {
    const std::string folder = scratchDir() + "eight/";
    std::filesystem::create_directories(folder + "Lobby");
    const std::string four = eng::FileUtils::getInstance().getStringFromFile(LobbyScene::kCardFile);
    // Takes the text between the outermost brackets, which is the list of four cards without its
    // ends. Writing it twice with a comma between gives a valid list of eight.
    const std::string cards = four.substr(four.find('[') + 1, four.rfind(']') - four.find('[') - 1);
    std::ofstream(folder + LobbyScene::kCardFile) << "{\"lobbyName\": [" << cards << "," << cards << "]}";

    struct Case {
        float width, height;
        bool eightCards;
    };
    const float card =
        eng::TextureCache::getInstance().addImage(LobbyScene::kCardPicture)->getContentSize().width;
    // The cases with eight cards must stay last: the search path added for them is not removed, so
    // a later case of four would find the longer file.
    for (Case c : {Case{1024, 640, false}, Case{1280, 720, false}, Case{2340, 1080, false},
                   Case{2340, 1080, true}, Case{1024, 768, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.eightCards ? " eight" : ""));
        if (c.eightCards) eng::FileUtils::getInstance().addSearchPath(folder, true);
        // The frame size is set before the scene's resolution and both before the lobby, which
        // lays itself out as it is built.
        eng::Director::getInstance()->setFrameSize({c.width, c.height});
        CAutoScreen::SetSceneResolute(1024, 640);
        ASSERT_NE(makeLobby(), nullptr);
        const float scene = CAutoScreen::sceneSize.width;
        const eng::Rect bar = worldBox(widget("uscale9_topBar"));
        EXPECT_NEAR(bar.getMinX(), 0, 0.5f);
        EXPECT_NEAR(bar.getMaxX(), scene, 0.5f);
        const eng::Rect head = worldBox(widget("lu_bt_head"));
        const eng::Rect name = worldBox(widget("lu_name"));
        EXPECT_GT(name.getMinX(), head.getMaxX());
        EXPECT_LT(name.getMaxX(), worldBox(widget("goldNum")).getMinX());
        EXPECT_LT(name.getMaxX(), worldBox(widget("phoneNum")).getMinX());
        const eng::Rect arrow = worldBox(widget("bt_rightPage"));
        EXPECT_LE(arrow.getMaxX(), scene);
        // The arrow keeps within 100 units of the scene's right edge at every width.
        EXPECT_GT(arrow.getMinX(), scene - 100);

        eng::TableView* table = lobby->getRoomTable();
        const size_t count = lobby->getRoomButtons().size();
        ASSERT_EQ(count, c.eightCards ? 8u : 4u);
        // The cards fit when their joint width is no more than the scene's. They then share the
        // scene's width; otherwise each keeps its picture's width and the arrow offers the rest.
        const bool fit = card * static_cast<float>(count) <= scene;
        EXPECT_FLOAT_EQ(table->offsetFromIndex(1).x, fit ? scene / static_cast<float>(count) : card);
        EXPECT_EQ(widget("bt_rightPage")->isVisible(), !fit);
        // The smallest offset is the far end of the list, so no card lies beyond the right edge
        // and the arrow must go even when the cards do not fit.
        table->setContentOffset(table->minContainerOffset());
        EXPECT_FALSE(widget("bt_rightPage")->isVisible()) << "scrolled to the last card";
    }
}

// One faulty entry discards the whole list, not just its own card. The lobby itself still comes
// up, with an empty table.
TEST_F(LobbySceneTest, ACardFileWithACardMissingItsTitleShowsNoCards) {
    const std::string folder = scratchDir() + "cards/";
    std::filesystem::create_directories(folder + "Lobby");
    std::string json = eng::FileUtils::getInstance().getStringFromFile(LobbyScene::kCardFile);
    // The last occurrence is chosen, so the cards before it are all valid and would show if the
    // lobby kept what it could read.
    const size_t title = json.rfind("\"imageTitle\":");
    ASSERT_NE(title, std::string::npos);
    // Only the quoted key is replaced. The colon behind it stays, so the file remains valid JSON
    // that merely lacks the title.
    json.replace(title, std::strlen("\"imageTitle\""), "\"imageTitleX\"");
    std::ofstream(folder + LobbyScene::kCardFile) << json;
    // Added ahead of the pack, so that the changed card file is found first.
    eng::FileUtils::getInstance().addSearchPath(folder, true);
    ASSERT_NE(makeLobby(), nullptr);
    EXPECT_TRUE(lobby->getRoomButtons().empty());
    EXPECT_TRUE(lobby->getRoomTable()->getCellsUsed().empty());
}

// The sign shows for a member whose membership ends after today, never for one whose ended.
TEST_F(LobbySceneTest, TheVipSignShowsOnlyWhileTheMembershipRuns) {
    struct Case {
        const char* what;
        uint8_t order;
        int expiresInDays;
        bool shown;
    };
    // Days are counted from today: 0 is already too late and 1 is the first that shows. Order 0
    // means no member, whatever the date says.
    for (Case c : {Case{"no member", 0, 30, false}, Case{"ends today", 1, 0, false},
                   Case{"ended yesterday", 1, -1, false}, Case{"ended a year ago", 2, -365, false},
                   Case{"ends tomorrow", 1, 1, true}, Case{"ends next year", 3, 365, true}}) {
        SCOPED_TRACE(c.what);
        // Order and date are put in the hub before the lobby is made, since they are read while it
        // is built.
        GetFrameData()->setMemberOrder(c.order);
        GetFrameData()->setMemberOverDate(wireDate(dayFromToday(c.expiresInDays)));
        ASSERT_NE(makeLobby(), nullptr);
        EXPECT_EQ(widget("lu_VIPSign")->isVisible(), c.shown);
        // The halo is created only together with the sign, so its absence is a null pointer and
        // not a hidden node.
        EXPECT_EQ(lobby->getHeadHalo() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(lobby->getHeadHalo()->getParent(), widget("lu_bg_head"));
            EXPECT_EQ(lobby->getHeadHalo()->getZOrder(), 10);
        }
    }
}

TEST_F(LobbySceneTest, EveryButtonAsksTheRouterForItsScreen) {
    ASSERT_NE(makeLobby(), nullptr);
    // Seven buttons are tapped below but six requests are expected, as the notice button posts
    // none. The exchange and the shop open the same layer and differ only in the second text.
    const Routes expected = {{"SetPersonInforLayer", ""},
                             {"NewLoginLayer", ""},
                             {"CSettingLayer", ""},
                             {"CActivityLayer", ""},
                             {"GameShopLayer", "ExchangeInterface"},
                             {"GameShopLayer", ""}};
    for (const char* button : {"lu_bt_head", "ru_bt_exit", "ru_bt_set", "rd_bt_activity", "rd_bt_exchange",
                               "rd_bt_shop", "rd_bt_notice"})
        tap(button);
    EXPECT_EQ(routes, expected);
    // The mission button is hidden; its handler still names its screen.
    routes.clear();
    // A hidden button cannot be reached by a touch, so the handler is called directly.
    lobby->ccButtonEventWithMenuBtn(widget("rd_bt_mission"));
    EXPECT_EQ(routes, (Routes{{"CMissionLayer", ""}}));
}

TEST_F(LobbySceneTest, TheRefreshButtonAsksForThePersonalData) {
    ASSERT_NE(makeLobby(), nullptr);
    // The kick request of 12 bytes has to arrive first. The 78 that follow can then come only from
    // the refresh.
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return peer.received() == 12; }));
    tap("ru_bt_refresh");
    EXPECT_TRUE(fishtest::stepUntilWithin([&] { return peer.received() == 12 + 78; }));
    EXPECT_TRUE(routes.empty());
}

// The lobby starts to hear the VIP notification only once the personal data has been answered. The
// same post is therefore made twice, ignored the first time and shown the second.
TEST_F(LobbySceneTest, ThePersonalDataAnswerShowsGoldAndTicketsAndOpensTheVipNotice) {
    ASSERT_NE(makeLobby(), nullptr);
    CMD_GP_CheckInResult checkIn{};
    checkIn.cbMemberOrder = 1;
    checkIn.memberOverDate = wireDate(dayFromToday(7));
    checkIn.lScore = 1234567;
    post("GetVIP", &checkIn, sizeof checkIn);  // not heard before the first answer
    EXPECT_FALSE(widget("lu_VIPSign")->isVisible());
    EXPECT_EQ(labelText("goldNum"), "20,0000");

    CMD_GP_UserIndividual answer{};
    answer.lScore = 9876;
    answer.dwPropertyOneCount = 42;
    lobby->OnQueryIndividual(&answer, sizeof answer);
    // Below ten thousand the digits are written without a comma.
    EXPECT_EQ(labelText("goldNum"), "9876");
    EXPECT_EQ(labelText("phoneNum"), "42");

    post("GetVIP", &checkIn, sizeof checkIn);
    EXPECT_TRUE(widget("lu_VIPSign")->isVisible());
    // Larger sums change from grouped digits to units of ten thousand: 1234567 becomes 123万, while
    // 200000 above was still written out.
    EXPECT_EQ(labelText("goldNum"), "123万");
}

TEST_F(LobbySceneTest, ANewHeadAndANewScoreShowAtOnce) {
    ASSERT_NE(makeLobby(), nullptr);
    const uint16_t face = 5;
    // The face number travels in the notification as two raw bytes, whereas the score update below
    // carries no data and makes the lobby read the session.
    post("changeHead", &face, sizeof face);
    auto* head = dynamic_cast<CSpriteButton*>(widget("lu_bt_head"));
    EXPECT_EQ(head->getNormalPicture()->getTexture(),
              eng::TextureCache::getInstance().addImage("changeHead/5.png"));
    CGameData::getInstance()->setScore(31);
    post("update score");
    EXPECT_EQ(labelText("goldNum"), "31");
}

TEST_F(LobbySceneTest, TheRollingNoticeSitsInTheHornBarAndTakesSystemMessages) {
    ASSERT_NE(makeLobby(), nullptr);
    CRollingSubtitle* notice = lobby->getRollingNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), widget("uxbar_hornBg"));
    EXPECT_EQ(notice->getZOrder(), 3);
    EXPECT_FLOAT_EQ(notice->getStep(), 3);
    // The notice starts its first label on a frame, not when it is created, so one frame has to
    // pass.
    step(1.0f / 60);
    ASSERT_TRUE(notice->isLabelRunning(0));
    EXPECT_EQ(notice->getLabel(0)->getString(), "欢迎来到欢乐捕鱼，祝您满载而归！");
    EXPECT_FLOAT_EQ(notice->getLabel(0)->getFontSize(), 28);
    // Right of the horn, then to the bar's end inside its rim, as high as the bar within it.
    eng::Node* horn = widget("horn");
    eng::Node* bar = widget("uxbar_hornBg");
    const eng::Rect rect = notice->getRect();
    const eng::Vec2 corner = bar->convertToWorldSpace(rect.origin);
    const eng::Vec2 hornAt = horn->getParent()->convertToWorldSpace(horn->getPosition());
    // The text area begins 0.7 of the horn's width to the right of the horn's position. The corner
    // is compared in world space because the horn may have another parent than the bar.
    EXPECT_NEAR(corner.x, hornAt.x + 0.7f * horn->getContentSize().width, 1e-3f);
    const eng::Size barSize = bar->getContentSize();
    EXPECT_FLOAT_EQ(rect.getMinY(), 4);
    EXPECT_FLOAT_EQ(rect.getMaxY(), barSize.height - 4);
    EXPECT_FLOAT_EQ(rect.getMaxX(), barSize.width - 4);

    const char16_t text[] = u"系统维护通知";
    // The literal has six characters of two bytes and an end mark, 14 bytes in all. Without the
    // end mark 12 remain, and with the 4 in front the record is 16 bytes, so the lobby must take
    // the text's length from the size it is given.
    std::vector<uint8_t> record(4 + sizeof text - 2, 0);  // flags and length, the text without its end
    std::memcpy(record.data() + 4, text, sizeof text - 2);
    lobby->OnReceiveSystemMessage(record.data(), static_cast<uint16_t>(record.size()));
    step(1.0f / 60);
    // The greeting keeps label 0 and the system message takes the next one, in yellow.
    EXPECT_EQ(notice->getLabel(1)->getString(), "系统维护通知");
    EXPECT_EQ(notice->getLabel(1)->getColor(), eng::Color3B::YELLOW);
    // Drawn inside its clip only.
    const eng::Rect clip =
        notice->getClipper()->clipRectInWorld(notice->getClipper()->getNodeToWorldTransform());
    int clipped = 0;
    // Counts the draw commands of the last frame whose clip is exactly the notice's area; at least
    // one proves that the clipping reached the renderer.
    for (const auto& command : renderer.commands())
        if (command.isClipped() && command.clipArea() == clip) ++clipped;
    EXPECT_GT(clipped, 0);
}

TEST_F(LobbySceneTest, EntryPromptsOpenTheGuideOnceAndTheDaysActivity) {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey("NewbieGuideFlag", 0);
    CSingClass::singleClass()->dailyActivityPrompt = true;
    ASSERT_NE(makeLobby(), nullptr);
    // Building the lobby asks for nothing yet. The prompts wait for a short delay, which the step
    // of 0.15 s covers, and the activity comes before the guide.
    EXPECT_TRUE(routes.empty());
    step(0.15f);
    EXPECT_EQ(routes, (Routes{{"CActivityLayer", ""}, {"NewbieGuideLayer", ""}}));
    // Both prompts are used up by showing: the activity flag is cleared and the guide is marked as
    // seen.
    EXPECT_FALSE(CSingClass::singleClass()->dailyActivityPrompt);
    EXPECT_EQ(settings.getIntegerForKey("NewbieGuideFlag"), 1);
    EXPECT_TRUE(lobby->isKeypadEnabled());  // no guide came up: the back key works

    // Already shown today, guide seen: nothing.
    routes.clear();
    const CalendarDate today = todayDate();
    // The stored day is year, month and day joined without padding, so month 3 and day 5 add just
    // 35. It must be built in the same way as the lobby does it or the days would not match.
    settings.setStringForKey(
        "sameDayTime", std::to_string(today.year) + std::to_string(today.month) + std::to_string(today.day));
    CSingClass::singleClass()->dailyActivityPrompt = true;
    ASSERT_NE(makeLobby(), nullptr);
    step(0.2f);
    EXPECT_TRUE(routes.empty());
    // The flag stays set when the activity was already shown that day, as nothing used it up.
    EXPECT_TRUE(CSingClass::singleClass()->dailyActivityPrompt);
}

// The lobby waits for a guide's end with its back key off only while a guide shows.
TEST_F(LobbySceneTest, AGuideThatComesUpTakesTheBackKey) {
    eng::UserDefault::getInstance().setIntegerForKey("NewbieGuideFlag", 0);
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    eng::RefPtr<eng::Layer> guide(eng::Layer::create());
    // Plays the router's part by putting a layer where the guide belongs, under the tag by which
    // the lobby finds its overlays.
    center.addObserver(
        guide.get(),
        [&guide](eng::Ref* object) {
            auto* request = dynamic_cast<CNotify*>(object);
            if (request && request->getText(0) == "NewbieGuideLayer")
                GetFrameManager()->getRootLayer()->addChild(guide.get(), 3, CFrameManager::kMiddleOverlayTag);
        },
        "ccNd_LayerNotify");
    ASSERT_NE(makeLobby(), nullptr);
    step(0.15f);
    EXPECT_EQ(lobby->getChildByTag(CFrameManager::kMiddleOverlayTag), guide.get());
    EXPECT_FALSE(lobby->isKeypadEnabled());
    // The observer refers to the local guide, so it must be gone before the test returns.
    center.removeAllObservers(guide.get());
}

// The first press only removes the overlay and reads the gold from the session again, without a
// score notification. Only a press with no overlay left asks for the login layer.
TEST_F(LobbySceneTest, TheBackKeyClosesAnOverlayAndRefreshesTheGoldElseLeavesForTheLogin) {
    ASSERT_NE(makeLobby(), nullptr);
    lobby->addChild(eng::Layer::create(), 3, CFrameManager::kMiddleOverlayTag);
    CGameData::getInstance()->setScore(777);
    eng::KeypadDispatcher* keys = eng::Director::getInstance()->getKeypadDispatcher();
    keys->dispatchKeypad(eng::KeyBack);
    EXPECT_EQ(lobby->getChildByTag(CFrameManager::kMiddleOverlayTag), nullptr);
    EXPECT_EQ(labelText("goldNum"), "777");
    EXPECT_TRUE(routes.empty());
    keys->dispatchKeypad(eng::KeyBack);
    EXPECT_EQ(routes, (Routes{{"NewLoginLayer", ""}}));
}

TEST_F(LobbySceneTest, ALogonAnswerShowsTheGoldOrSendsThePlayerBackWithTheReason) {
    ASSERT_NE(makeLobby(), nullptr);
    CGameData::getInstance()->setScore(5000);
    // The answer's data is not needed, so null is accepted: the gold comes from the session.
    lobby->onSocketSubGPLogonOrRegistSuc(nullptr, 0);
    EXPECT_EQ(labelText("goldNum"), "5000");

    // The lock is shown and the back key off beforehand, so the failure has to undo both, or the
    // player would be stuck on the way back to the login.
    GetFrameManager()->setLockScreenString("请稍后", 1);
    lobby->setKeypadEnabled(false);
    const char16_t text[] = u"帐号已被冻结";
    // Four bytes precede the text, which has no end mark. Six characters give 12 bytes and a
    // record of 16.
    std::vector<uint8_t> record(4 + sizeof text - 2, 0);
    std::memcpy(record.data() + 4, text, sizeof text - 2);
    lobby->onSocketSubGPLogonOrRegistFail(record.data(), static_cast<uint16_t>(record.size()));
    EXPECT_FALSE(GetFrameManager()->isLockShown());
    EXPECT_TRUE(lobby->isKeypadEnabled());
    EXPECT_EQ(routes, (Routes{{"NewLoginLayer", ""}}));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].text, "帐号已被冻结");
    EXPECT_EQ(alerts()[0].type, 1);
    EXPECT_EQ(alerts()[0].tag, 1001);
}

// A lobby made without a connection opens one itself and leaves the account in the session for the
// logon that follows.
TEST_F(LobbySceneTest, ComingBackFromARoomLogsOnAgainWithTheSameAccount) {
    struct Case {
        bool partner;
        const char* partnerName;
        const char* account;
    };
    // The partner's name is used only when the partner login is on and the name is not empty. With
    // either missing the fixed account is taken, as the second and fourth cases show.
    for (Case c : {Case{false, "", "apwbf-932"}, Case{true, "", "apwbf-932"},
                   Case{true, "partner-7", "partner-7"}, Case{false, "partner-7", "apwbf-932"}}) {
        SCOPED_TRACE(c.account);
        // Each case must begin without a socket, or the lobby would find a connection and have no
        // reason to log on.
        GetFrameData()->setSocketCloseAndRemove();
        CSingClass::singleClass()->partnerLogin = c.partner;
        CSingClass::singleClass()->partnerAccountName = c.partnerName;
        ASSERT_NE(makeLobby(false), nullptr);
        CGameData* session = CGameData::getInstance();
        EXPECT_EQ(toUtf8(session->getTmpUserUin()), c.account);
        // The password digest is worked out from the account name, so it changes along with it.
        EXPECT_EQ(toUtf8(session->getTmpPasswordMd5()), CMD5::digestText(c.account));
        EXPECT_TRUE(GetFrameData()->hasSocket());
    }
    // Once connected the lobby hears the login server again, personal data included.
    // The connect result reaches the main thread a little after the socket is up.
    CFrameData* hub = GetFrameData();
    ASSERT_TRUE(fishtest::stepUntilWithin([&] { return hub->getIndividualInterface() == lobby.get(); }));
    EXPECT_EQ(hub->getSystemMessageInterface(), lobby.get());
    EXPECT_EQ(hub->getUserKickInterface(), lobby.get());
    EXPECT_EQ(hub->getIndividualInterface(), lobby.get());
}

// Code 2 means a lost or failed connection under either name. The lobby leaves for the login and
// at once gives up its hub slots and observers, even though the fixture still holds it.
TEST_F(LobbySceneTest, ALostOrFailedConnectionSendsThePlayerBackToTheLogin) {
    for (const char* name : {"ccNd_Socket_Disconnect", "ccNd_Socket_ConnectResult"}) {
        SCOPED_TRACE(name);
        routes.clear();
        // The events are only posted and the real socket stays open, so the second round builds
        // its lobby on the same connection.
        ASSERT_NE(makeLobby(), nullptr);
        post(name, nullptr, 0, 2);
        EXPECT_EQ(routes, (Routes{{"NewLoginLayer", "Disconnection"}}));
        EXPECT_EQ(GetFrameData()->getSystemMessageInterface(), nullptr);
        EXPECT_EQ(GetFrameData()->getUserKickInterface(), nullptr);
        EXPECT_EQ(eng::NotificationCenter::getInstance().observerCount("update score"), 0u);
    }
    // The Java side left the lobby: its close also leads back.
    routes.clear();
    ASSERT_NE(makeLobby(), nullptr);
    // Code 1 normally leaves the lobby in place; with the change set to exit the same code leads
    // back to the login.
    LobbyScene::setLobbyChange(LobbyScene::LobbyChangeExit);
    post("ccNd_Socket_Disconnect", nullptr, 0, 1);
    EXPECT_EQ(routes, (Routes{{"NewLoginLayer", "Disconnection"}}));
}

// A close the lobby did not ask for leaves it up, and it must still hear everything.
TEST_F(LobbySceneTest, ALobbyThatStaysAfterACloseKeepsListening) {
    ASSERT_NE(makeLobby(), nullptr);
    post("ccNd_Socket_Disconnect", nullptr, 0, 1);
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(GetFrameManager()->getRootLayer(), lobby.get());
    EXPECT_EQ(GetFrameData()->getSystemMessageInterface(), lobby.get());
    EXPECT_EQ(GetFrameData()->getUserKickInterface(), lobby.get());
    // A new score shown in the label proves that the observers survived, which the filled slots
    // alone would not.
    CGameData::getInstance()->setScore(64);
    post("update score");
    EXPECT_EQ(labelText("goldNum"), "64");
    // A real loss after the ignored close must still be acted on, so the lobby may not stop
    // observing the socket events either.
    post("ccNd_Socket_Disconnect", nullptr, 0, 2);
    EXPECT_EQ(routes, (Routes{{"NewLoginLayer", "Disconnection"}}));
}

// A newer scene may take over a slot before the old lobby is destroyed. The destructor must
// therefore compare each slot with itself before emptying it, or it would cut off its successor.
TEST_F(LobbySceneTest, TheLobbyClearsOnlyTheSlotsThatAreStillItsOwn) {
    ASSERT_NE(makeLobby(), nullptr);
    CFrameData* hub = GetFrameData();
    struct Other : CSystemMessageInterface, CIndividualInterface {
    } other;
    hub->setSystemMessageInterface(&other);
    hub->setIndividualInterface(&other);
    // The frame manager and the fixture each hold the lobby, so both have to let go before it is
    // destroyed.
    GetFrameManager()->setRootLayer(eng::Layer::create());
    lobby = nullptr;
    EXPECT_EQ(hub->getSystemMessageInterface(), &other);
    EXPECT_EQ(hub->getIndividualInterface(), &other);
    // These two were not taken over and still pointed at the lobby, so they must be null to avoid
    // a call into a destroyed object.
    EXPECT_EQ(hub->getUserKickInterface(), nullptr);
    EXPECT_EQ(hub->getRegistLogonInterface(), nullptr);
    // The hub outlives this test while the local object does not, so its pointers are withdrawn
    // here.
    hub->setSystemMessageInterface(nullptr);
    hub->setIndividualInterface(nullptr);
}

}  // namespace
