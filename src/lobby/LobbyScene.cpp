/*
 * Runs the lobby screen: it places the layout, fills the user panel, buttons and room cards, and
 * turns taps into screen requests or room entries. Entering a room takes two stages. A tap checks
 * the gold limits, records the intention in m_eLobbyChange and stores the room in the session; the
 * socket's disconnect notification then reads that intention to choose between the loading layer,
 * the login screen and staying. Server answers come through listener pointers in the frame data
 * hub, other events through the notification center, and both must be given back before the lobby
 * dies.
 */
#include "lobby/LobbyScene.h"

#include <algorithm>

#include "app/AmountFormat.h"
#include "app/AutoScreen.h"
#include "app/CAndroidClass.h"
#include "app/CNotify.h"
#include "app/LogTag.h"
#include "app/MD5.h"
#include "app/NotifyPost.h"
#include "app/ProjectDefine.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "lobby/CalendarDate.h"
#include "lobby/PromptFormat.h"
#include "media/GameSoundManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/LogonRecords.h"
#include "protocol/PropertyRecords.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/SharedRecords.h"
#include "protocol/Ucs2Text.h"
#include "protocol/WireReader.h"
#include "scenes/RoomLoadingSeam.h"
#include "ui/ext/LayerEx.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CRollingSubtitle.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

// Static, so it outlives a single lobby; the constructor sets it back to none, which keeps an
// intention left by an earlier lobby from steering the next disconnect.
int LobbyScene::m_eLobbyChange = LobbyScene::LobbyChangeNone;

namespace {

constexpr int kLobbyMusicId = 203;
constexpr const char* kLobbyMusic = "FishSounds/bgm/ModeSceneBackgroundMusic.ogg";
constexpr uint8_t kDeviceType = 16;
constexpr int kHaloFrames = 32;
constexpr int kHaloZOrder = 10;
constexpr int kNoticeZOrder = 3;
constexpr float kPromptDelay = 0.1f;
constexpr size_t kSystemMessageBytes = 1023;
constexpr int kGuideCards = 3;
constexpr float kPageArrowSlack = 1;   // points of cards beyond the edge that still count as none
constexpr int kMatchQuestionType = 2;  // OK and Cancel
constexpr const char* kPromptKey = "entryPrompts";
constexpr const char* kNewbieGuideFlag = "NewbieGuideFlag";
constexpr const char* kSameDayTime = "sameDayTime";

// The notice ticker: font size, points per frame and the third number of its callers.
constexpr float kNoticeFontSize = 28;
constexpr float kNoticeStep = 3.0f;
constexpr float kNoticeFactor = 1.0f;
// The horn bar's rim, which the ticker and its edge line stay inside.
constexpr float kNoticeRim = 4;
const eng::Color4F kNoticeBackground{0, 0, 0, 0.1f};
const eng::Color3B kNoticeTextColour{0, 0, 0};

// Buttons that only ask the router for a screen.
struct ButtonRoute {
    const char* button;
    const char* target;
    const char* second;
};
constexpr ButtonRoute kButtonRoutes[] = {
    {"lu_bt_head", screen::kSetPersonInforLayer, ""},
    {"ru_bt_exit", screen::kNewLoginLayer, ""},
    {"ru_bt_set", screen::kSettingLayer, ""},
    {"rd_bt_activity", screen::kActivityLayer, ""},
    {"rd_bt_mission", screen::kMissionLayer, ""},
    {"rd_bt_exchange", screen::kGameShopLayer, "ExchangeInterface"},
    {"rd_bt_shop", screen::kGameShopLayer, ""},
};
// Each name here needs either a row in kButtonRoutes or a branch of its own in
// ccButtonEventWithMenuBtn; with neither, the button would take touches and do nothing.
constexpr const char* kAllButtons[] = {"lu_bt_head",    "ru_bt_exit",     "ru_bt_set",
                                       "ru_bt_refresh", "rd_bt_activity", "rd_bt_mission",
                                       "rd_bt_notice",  "rd_bt_exchange", "rd_bt_shop"};
// The buttons the beginner's guide points at, in the order it keeps them.
constexpr const char* kGuideButtons[] = {"lu_bt_head",   "ru_bt_refresh", "ru_bt_set",      "ru_bt_exit",
                                         "rd_bt_notice", "rd_bt_shop",    "rd_bt_exchange", "rd_bt_activity"};

std::string roomPrompt(const std::string& key) {
    return stringFileText(LobbyScene::kPromptFile, key);
}

// The format receives two values in this order: the number promptAmount made of the amount, then
// its unit. A format with its places swapped would show them the wrong way round.
std::string amountPrompt(const std::string& format, int64_t amount) {
    const PromptAmount shown = promptAmount(amount, roomPrompt("Wan"));
    return fillPrompt(format, {std::to_string(shown.number), shown.unit});
}

void logMissingRoom(const char* what, const std::string& name) {
    eng::Log::write(eng::LogLevel::Error, kLogTag, std::string("ModeScene: ") + what + " " + name);
}

// The shop's purchase prompt with the text.
void openRechargePrompt(const std::string& text) {
    PostLayerNotification(screen::kPromptUserRechargeLayer, text);
}

void showSystemAlert(const std::string& text) {
    GetFrameManager()->setAlertSystem(text.c_str(), nullptr, nullptr, kAlertTypeOk, 0,
                                      CFrameManager::kTopmostOverlayTag);
}

// Stores the room and its port before touching the socket flag, because the loading layer comes up
// only later, from ccNotifyWithSocketDisconnect, which is not told which room was chosen.
void enterRoom(const tagGameServer& server) {
    CGameData* session = CGameData::getInstance();
    session->setCurRoomPort(server.wServerPort);
    session->setCurGameRoom(server);
    GetFrameData()->setSocketClose(false);
}

// No room to enter after all: the connection stays, so its close must not mean a room.
void showNoRoom() {
    LobbyScene::setLobbyChange(LobbyScene::LobbyChangeNone);
    showSystemAlert(stringFileText(LobbyScene::kLobbyStrings, "find no game room"));
}

// Gives null for a null object as well as for one of another type, so the handlers need just one
// test before they read the notification.
CNotify* notifyOf(eng::Ref* object) {
    return dynamic_cast<CNotify*>(object);
}

}  // namespace

// Registers the reset hook together with the change, so the registry can put this static back
// along with the rest of the state it resets.
void LobbyScene::setLobbyChange(int change) {
    eng::ResetRegistry::add(&LobbyScene::resetLobbyChange);
    m_eLobbyChange = change;
}

// ---- Construction -------------------------------------------------------------

LobbyScene* LobbyScene::lobbyScene() {
    // On failure the plain delete runs the destructor, which takes back the listener the
    // constructor registered. On success the lobby is autoreleased, so a caller that wants to keep
    // it must retain it or add it to a parent.
    auto* lobby = new LobbyScene();
    if (!lobby->init()) {
        delete lobby;
        return nullptr;
    }
    return static_cast<LobbyScene*>(lobby->autorelease());
}

// The logon listener is set here rather than in init because init may already send a logon, whose
// answer has to find this lobby.
LobbyScene::LobbyScene() {
    setLobbyChange(LobbyChangeNone);
    GetFrameData()->setRegistLogonInterface(this);
}

// Observers are added before anything is sent. With a live connection the room listeners are set
// and the kick request goes out at once; without one the lobby logs on, and
// ccNotifyWithSocketConnectResult takes those same steps once the connection is up.
bool LobbyScene::init() {
    if (!eng::Layer::init()) return false;
    initLobbyScene();
    setKeypadEnabled(true);
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    center.addObserver(
        this, [this](eng::Ref* o) { ccNotifyWithSocketDisconnect(o); }, "ccNd_Socket_Disconnect");
    center.addObserver(
        this, [this](eng::Ref* o) { ccNotifyWithSocketConnectResult(o); }, "ccNd_Socket_ConnectResult");
    center.addObserver(
        this, [this](eng::Ref* o) { ccNotifyWithChangeHead(o); }, "changeHead");
    center.addObserver(
        this, [this](eng::Ref* o) { ccNotifyWithUpdateScore(o); }, "update score");
    promptStrings_ = eng::Dictionary::createWithContentsOfFile(kPromptFile);
    CFrameData* hub = GetFrameData();
    if (hub->getSocketConnect()) {
        registerRoomListeners();
        hub->setIndividualInterface(this);
        hub->sendPacketWithKickUserFromGame();
    } else {
        accountLogon(logonAccount());
    }
    CSingClass* session = CSingClass::singleClass();
    // The flag lives in the session singleton, so a lobby made while the timer still runs does not
    // start it a second time. showRoomLoadingLayer stops the timer and clears the flag.
    if (!session->partnerTimerRunning) {
        CAndroidClass::beginOrStopTime(true);
        session->partnerTimerRunning = true;
    }
    return true;
}

// Each listener is cleared only while it still points here: a newer lobby may have registered
// itself before this one is destroyed, and clearing blindly would cut it off.
LobbyScene::~LobbyScene() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CFrameData* hub = GetFrameData();
    if (hub->getRegistLogonInterface() == this) hub->setRegistLogonInterface(nullptr);
    if (hub->getIndividualInterface() == this) hub->setIndividualInterface(nullptr);
    leave();
}

// The layout must come first, as the panel, buttons and room list work on the nodes it finds.
// Without a layout the rest is skipped, entry prompts included, but init still goes on to its
// observers and the connection.
void LobbyScene::initLobbyScene() {
    GameSoundManager* sound = GetSoundManager();
    int musicId = kLobbyMusicId;
    sound->FishSoundManager(musicId, kLobbyMusic, GameSoundManager::kPlayMusic);
    sound->initSoundsVolume();
    placeLayout();
    if (!layoutLayer_) return;
    showUserPanel();
    setUpButtons();
    setUpRoomList();
    // Deferred, since init has not returned yet and the lobby cannot be on screen; the prompts
    // post other layers, which should come after it.
    scheduleOnce([this](float) { runEntryPrompts(); }, kPromptDelay, kPromptKey);
}

// A node that the layout lacks, or that has another type than expected, leaves its pointer null.
// The methods using these pointers test them, so a reduced layout loses just the parts concerned.
void LobbyScene::placeLayout() {
    layoutLayer_ = dynamic_cast<CParseLayer*>(GetParseJson()->parseLayerWithJsonFile(kLayoutFile));
    if (!layoutLayer_) return;
    layoutLayer_->setAutoPosition();
    addChild(layoutLayer_);
    headButton_ = dynamic_cast<CSpriteButton*>(layoutLayer_->getNodeWithName("lu_bt_head"));
    headBackground_ = layoutLayer_->getNodeWithName("lu_bg_head");
    vipSign_ = dynamic_cast<CSpriteImage*>(layoutLayer_->getNodeWithName("lu_VIPSign"));
    hornImage_ = layoutLayer_->getNodeWithName("horn");
    hornBar_ = layoutLayer_->getNodeWithName("uxbar_hornBg");
    roomArea_ = dynamic_cast<LayerEx*>(layoutLayer_->getNodeWithName("LayerEx_GameRoom"));
    nameLabel_ = dynamic_cast<CSpriteLabel*>(layoutLayer_->getNodeWithName("lu_name"));
    idLabel_ = dynamic_cast<CSpriteLabel*>(layoutLayer_->getNodeWithName("lu_ID_num"));
    goldLabel_ = dynamic_cast<CSpriteLabel*>(layoutLayer_->getNodeWithName("goldNum"));
    phoneLabel_ = dynamic_cast<CSpriteLabel*>(layoutLayer_->getNodeWithName("phoneNum"));
    pageArrow_ = dynamic_cast<eng::Sprite*>(layoutLayer_->getNodeWithName("bt_rightPage"));
}

// ---- The user panel -------------------------------------------------------------

void LobbyScene::showUserPanel() {
    // Fills the panel from what the session already holds; nothing is requested here. Later
    // answers refresh single parts through showHead, showGold, setVipShown and the phone label.
    CFrameData* hub = GetFrameData();
    CGameData* session = CGameData::getInstance();
    showHead(session->getFaceId());
    setVipShown(isVipShown(hub->getMemberOrder(), hub->getMemberOverDate()));
    if (pageArrow_) pageArrow_->setFlipX(true);
    if (nameLabel_) nameLabel_->setString(toUtf8(session->getNickName()));
    if (idLabel_) idLabel_->setString(std::to_string(session->getGameId()));
    showGold(session->getScore());
    if (phoneLabel_)
        phoneLabel_->setString(
            getStringByIntNum(session->getPropertyManager().GetPropertyCount(kPropertyOne)));
}

// A membership that ends today has ended; one that ended before must not show either.
bool LobbyScene::isVipShown(uint8_t memberOrder, const tagDateTime& expiry) {
    // Days compare by year, then month, then day, and the test is strict: a membership expiring on
    // the 10th shows through the 9th. Order 0 means no membership, whatever the expiry says.
    return memberOrder != 0 && calendarDateOf(expiry) > todayDate();
}

// halo_ also marks that the halo exists, so a repeated call with true shows the sign again without
// stacking a second halo on the head.
void LobbyScene::setVipShown(bool shown) {
    if (vipSign_) vipSign_->setVisible(shown);
    if (!shown || halo_ || !headBackground_ || !headButton_) return;
    halo_ = CSingClass::headSpSprite(kHaloPattern, kHaloFrames);
    if (!halo_) return;
    const eng::Size head = headButton_->getContentSize();
    halo_->setPosition(head.width / 2 + 5, head.height / 2 + 6);
    // A head button without height would make this a division by zero, so the halo then keeps its
    // own scale.
    if (head.height > 0) halo_->setScale(halo_->getContentSize().height / head.height - 0.3f);
    headBackground_->addChild(halo_, kHaloZOrder);
}

// The mask keeps the low three bits, so the picture number stays within 0 to 7 whatever the server
// sends: face 10 loads picture 2. If the picture cannot be loaded, the head stays as it was.
void LobbyScene::showHead(uint16_t faceId) {
    if (!headButton_) return;
    const std::string picture = "changeHead/" + std::to_string(faceId & 7) + ".png";
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(picture);
    if (!texture) return;
    const eng::Rect rect(eng::Vec2(), texture->getContentSize());
    // Both button states get the same texture; setting one alone would make the old head flash up
    // when the button is pressed or let go.
    headButton_->setSpriteButtonWithTextureRect(texture, rect, CSpriteButton::Pressed);
    headButton_->setSpriteButtonWithTextureRect(texture, rect, CSpriteButton::Normal);
}

void LobbyScene::showGold(int64_t gold) {
    if (goldLabel_) goldLabel_->setString(getStringByIntNum(gold));
}

// ---- Buttons ----------------------------------------------------------------------

void LobbyScene::setUpButtons() {
    // Needs layoutLayer_, which initLobbyScene has checked. All buttons share one handler, which
    // tells them apart by their layout names.
    for (const char* name : kAllButtons)
        layoutLayer_->setButtonTouchEndedEvent(
            name, this, spriteHandler(this, &LobbyScene::ccButtonEventWithMenuBtn), kButtonPriority);
    for (const char* hidden : {"rd_bt_mission", "rd_missionMark", "rd_missionMark_b"})
        layoutLayer_->setNodeVisible(hidden, false);
    // The list is shared through the session, so points of an earlier lobby are dropped first.
    // This must run before setUpRoomList, as fillCard appends the card points behind these;
    // clearing later would lose them.
    std::vector<eng::Vec2>& guide = CSingClass::singleClass()->guidePoints;
    guide.clear();
    // A button's position is relative to its parent, so the parent does the conversion to world
    // space. A button missing from the layout adds no point, and those after it move up by one.
    for (const char* name : kGuideButtons)
        if (eng::Node* button = layoutLayer_->getNodeWithName(name))
            guide.push_back(button->getParent()->convertToWorldSpace(button->getPosition()));
}

void LobbyScene::ccButtonEventWithMenuBtn(eng::Node* node) {
    auto* button = dynamic_cast<CSpriteButton*>(node);
    if (!button) return;
    eng::RefPtr<LobbyScene> keep(this);  // a route may replace the lobby
    const std::string& name = button->getJsonName();
    // Refresh and notice act directly and open no screen through the router, so they are handled
    // before the route table is searched.
    if (name == "ru_bt_refresh") {
        GetFrameData()->sendPacketWithGPQueryIndividual();
        return;
    }
    if (name == "rd_bt_notice") {
        CAndroidClass::notice();
        return;
    }
    for (const ButtonRoute& route : kButtonRoutes) {
        if (name != route.button) continue;
        PostLayerNotification(route.target, route.second);
        return;
    }
}

// ---- Room cards ---------------------------------------------------------------------

void LobbyScene::setUpRoomList() {
    // The picture and the card list must both be loaded before the table is created, because
    // cellSizeForTable derives the cell size from the two.
    cardTexture_ = eng::TextureCache::getInstance().addImage(kCardPicture);
    roomButtons_ = CSingClass::lobbyGameRoomButtonJsonAnalytic(kCardFile);
    const float width = CAutoScreen::sceneSize.width;
    float y = 0;
    if (roomArea_) {
        roomArea_->setTouchPriority(kRoomAreaPriority);
        roomArea_->setContentSize({width, roomArea_->getContentSize().height});
        // The table becomes a child of the lobby, not of the room area, so the area's origin is
        // taken through world space. Without a room area the row sits at height 0.
        y = roomArea_->convertToWorldSpace(eng::Vec2()).y;
    }
    roomTable_ = eng::TableView::create(this, {width, cellSizeForTable(nullptr).height});
    roomTable_->setDirection(eng::ScrollViewDirection::HORIZONTAL);
    roomTable_->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    roomTable_->setTableViewDelegate(this);
    roomTable_->setTouchPriority(kButtonPriority);
    roomTable_->setPosition(0, y);
    addChild(roomTable_);
    roomTable_->reloadData();
    // Called by hand because no scrolling has happened yet; otherwise the page arrow would keep
    // the layout's state until the first drag.
    scrollViewDidScroll(roomTable_);
}

// A card's cell is the card picture's size; when every card fits the scene's
// width, the cells share that width, so a wide screen shows the row spread out.
eng::Size LobbyScene::cellSizeForTable(eng::TableView*) {
    if (!cardTexture_) return eng::Size();
    eng::Size cell = cardTexture_->getContentSize();
    const float width = CAutoScreen::sceneSize.width;
    const size_t cards = roomButtons_.size();
    // On a 1280 wide scene, four cards of 300 take 1200 and fit, so each cell becomes 320 wide;
    // five take 1500, keep 300 and scroll. The test for cards also keeps the division from meeting
    // zero.
    if (cards > 0 && cell.width * static_cast<float>(cards) <= width)
        cell.width = width / static_cast<float>(cards);
    return cell;
}

// The page arrow shows while cards lie beyond the right edge.
void LobbyScene::scrollViewDidScroll(eng::ScrollView* view) {
    // Other scroll views are ignored. A scroll event during the table's creation is ignored too,
    // since roomTable_ is not yet set then.
    if (!pageArrow_ || view != roomTable_) return;
    // The offset falls from 0 towards a negative minimum as the row moves left. With a minimum of
    // -220, offset 0 leaves 220 points hidden and shows the arrow; at -220 nothing is hidden and
    // it goes.
    const float hidden = roomTable_->getContentOffset().x - roomTable_->minContainerOffset().x;
    pageArrow_->setVisible(hidden > kPageArrowSlack);
}

unsigned LobbyScene::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<unsigned>(roomButtons_.size());
}

// A dequeued cell still carries the pictures of the card it showed before, so it is emptied and
// filled like a new one. An index beyond the card list gives an empty cell rather than null.
eng::TableViewCell* LobbyScene::tableCellAtIndex(eng::TableView* table, unsigned idx) {
    eng::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    cell->removeAllChildren();
    if (idx < roomButtons_.size()) fillCard(cell, idx);
    return cell;
}

// Builds a card as nested sprites: the back with its fish at the bottom, the face above it, the
// title plate on the face and the title on the plate. A missing picture drops whatever hangs on
// it; a missing face also ends the method, so that card gives no guide point.
void LobbyScene::fillCard(eng::TableViewCell* cell, unsigned idx) {
    const _LobbyGameRoomButton& card = roomButtons_[idx];
    const eng::Size size = cellSizeForTable(nullptr);
    if (eng::Sprite* back = eng::Sprite::create(card.imageBackGroud2)) {
        back->setPosition(size.width / 2, 0.4f * size.height);
        cell->addChild(back, 0);
        if (eng::Sprite* fish =
                CSingClass::fishGifSprite(card.imageActionName, card.actionWidth, card.actionHeight, true)) {
            fish->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
            fish->setScale(card.imageScale);
            back->addChild(fish);
        }
    }
    eng::Sprite* face = eng::Sprite::create(card.imageBackGroud1);
    if (!face) return;
    face->setPosition(size.width / 2, size.height / 2);
    cell->addChild(face, 1);
    if (eng::Sprite* plate = eng::Sprite::create(card.imageTitleBg)) {
        // Despite its name, plateSize is the size of the face: the plate is centred on the face at
        // 82% of the face's height.
        const eng::Size plateSize = face->getContentSize();
        plate->setPosition(plateSize.width / 2, 0.82f * plateSize.height);
        face->addChild(plate);
        if (eng::Sprite* title = eng::Sprite::create(card.imageTitle)) {
            title->setPosition(plate->getContentSize().width / 2, 0.6f * plate->getContentSize().height);
            plate->addChild(title);
        }
    }
    // Points are gathered for the first kGuideCards cards, and only while the guide flag is 0.
    // runEntryPrompts sets the flag just before it posts the guide, so cells made after that add
    // nothing.
    if (static_cast<int>(idx) >= kGuideCards ||
        eng::UserDefault::getInstance().getIntegerForKey(kNewbieGuideFlag) != 0)
        return;
    const eng::Size faceSize = face->getContentSize();
    // The cell's place in the row is added to the face's place in the cell: with cells 320 wide,
    // card 2 gets x = 160 + 2 * 320 = 800. The same card yields the same floats each time, so the
    // exact comparison below finds its earlier point.
    const eng::Vec2 point(face->getPositionX() + static_cast<float>(idx) * size.width,
                          face->getPositionY() + 0.42f * faceSize.height);
    std::vector<eng::Vec2>& guide = CSingClass::singleClass()->guidePoints;
    if (std::find(guide.begin(), guide.end(), point) == guide.end())
        guide.push_back(point);  // cells are remade
}

// Cards from kMatchCardsFrom on are matches and need a confirmation; those before it go straight
// to the gold check. The current kind is set first because enterGameRoom looks the room up by it.
void LobbyScene::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const unsigned idx = cell->getIdx();
    if (idx >= roomButtons_.size()) return;
    if (static_cast<int>(idx) >= kMatchCardsFrom) {
        askToEnterMatch(idx);
        return;
    }
    CProjectDefine* project = GetProject();
    project->currentKindID = project->gameKindID;
    tryToEnterGame(roomButtons_[idx].gameRoomName, prompt("HundredOfGunsRoomPromptLower"),
                   prompt("HundredOfGunsRoomPromptHigher"));
}

// A match costs gold to enter: the player confirms first.
void LobbyScene::askToEnterMatch(unsigned idx) {
    // The alert's handler receives only the answer, so the card has to be remembered here until
    // the player decides.
    selectedCard_ = static_cast<int>(idx);
    const std::string& name = roomButtons_[idx].gameRoomName;
    tagGameServer room{};
    // The plain question stands when the room is not found; a found room replaces it with one that
    // names the cost.
    std::string question = prompt("isRegisterMatchMark");
    if (CGameData::getInstance()->getRoomByKindAndName(room, GetProject()->matchKindID, name, 0)) {
        // The minimum is passed in units of ten thousand and of one thousand, both cut down to
        // whole numbers: 25000 gives 2 and 25, so a format can use whichever it needs.
        const int64_t minimum = room.lMinEnterScore;
        question = fillPrompt(prompt("isRegisterMatch"),
                              {name, std::to_string(minimum / 10000), std::to_string(minimum / 1000)});
    }
    GetFrameManager()->setAlertSystem(question.c_str(), this,
                                      static_cast<SEL_AlertHandler>(&LobbyScene::ccAlertButtonWithMatch),
                                      kMatchQuestionType, 0, CFrameManager::kTopmostOverlayTag);
}

// Only button index 1 confirms. The card index is checked again because the answer comes later
// than the tap, and a negative or outdated one must not index the list.
void LobbyScene::ccAlertButtonWithMatch(eng::Ref* alert) {
    auto* answer = dynamic_cast<CAlertAnswer*>(alert);
    if (!answer || answer->getClickedIndex() != 1) return;
    if (selectedCard_ < 0 || static_cast<size_t>(selectedCard_) >= roomButtons_.size()) return;
    CProjectDefine* project = GetProject();
    // Set only after the confirmation, so a declined match leaves the current kind untouched;
    // tryToEnterMatch relies on it for its lookup.
    project->currentKindID = project->matchKindID;
    tryToEnterMatch(roomButtons_[static_cast<size_t>(selectedCard_)].gameRoomName,
                    prompt("MatchRoomPromptLower"));
}

// Without the prompt file an empty text is returned, so callers need no null test of their own.
std::string LobbyScene::prompt(const std::string& key) const {
    return promptStrings_ ? promptStrings_->valueForKey(key) : std::string();
}

// ---- Room entry ---------------------------------------------------------------------

void LobbyScene::tryToEnterGame(const std::string& name, const std::string& lowerPrompt,
                                const std::string& higherPrompt) {
    // Finds the room's id by name, then its limits by id; if either is missing, the tap is logged
    // and has no other effect.
    CGameData* session = CGameData::getInstance();
    uint16_t serverId = 0;
    if (!session->getRoomIdByName(name, serverId)) {
        logMissingRoom("can not find", name);
        return;
    }
    tagRoomLimit limit{};
    if (!session->getRoomLimit(serverId, limit)) {
        logMissingRoom("can not get id of room", name);
        return;
    }
    const int64_t gold = session->getScore();
    const int64_t minimum = limit.lMinEnterScore;
    const int64_t maximum = limit.lMaxEnterScore;
    // Both bounds are inclusive, and a maximum of 0 or less means no upper limit. With limits 1000
    // and 50000, 999 gold opens the purchase prompt, 1000 to 50000 enters, and 50001 brings the
    // alert with the maximum.
    if (gold < minimum) {
        openRechargePrompt(amountPrompt(lowerPrompt, minimum));
        return;
    }
    if (maximum <= 0 || gold <= maximum) {
        // The intention must be set before enterGameRoom: if the room is not found, showNoRoom
        // resets it, and setting it afterwards would make the next disconnect open the loading
        // layer without a chosen room.
        setLobbyChange(LobbyChangeEnterRoom);
        enterGameRoom(name);
        return;
    }
    showSystemAlert(amountPrompt(higherPrompt, maximum));
}

// Unlike tryToEnterGame, this takes the minimum from the room record itself and checks no maximum.
// The caller must have set currentKindID to the match kind.
void LobbyScene::tryToEnterMatch(const std::string& name, const std::string& prompt) {
    CGameData* session = CGameData::getInstance();
    tagGameServer room{};
    if (!session->getRoomByKindAndName(room, GetProject()->currentKindID, name, 0)) {
        logMissingRoom("can not find", name);
        return;
    }
    const int64_t minimum = room.lMinEnterScore;
    if (session->getScore() >= minimum) {
        setLobbyChange(LobbyChangeEnterRoom);
        enterGameRoom(name);
        return;
    }
    openRechargePrompt(amountPrompt(prompt, minimum));
}

// Looks the room up by name within the current kind, so currentKindID has to be set beforehand;
// the same name under another kind is not what the player tapped.
void LobbyScene::enterGameRoom(const std::string& name) {
    tagGameServer room{};
    if (CGameData::getInstance()->getRoomByKindAndName(room, GetProject()->currentKindID, name, 0)) {
        enterRoom(room);
    } else {
        showNoRoom();
    }
}

// The automatic entry comes this way: a server id needs no kind, so currentKindID plays no part in
// the lookup.
void LobbyScene::enterGameRoomByServerID(uint16_t serverId) {
    tagGameServer room{};
    if (CGameData::getInstance()->getRoomByServerId(room, serverId)) {
        enterRoom(room);
    } else {
        showNoRoom();
    }
}

// Orders the highest minimum first. The comparison is strict, as sorting requires: two equal
// minimums must not each come before the other.
bool LobbyScene::roomLimitCompare(const tagRoomLimit& a, const tagRoomLimit& b) {
    const int64_t left = a.lMinEnterScore;
    const int64_t right = b.lMinEnterScore;
    return left > right;
}

// Picks the room with the highest minimum that the player's gold qualifies for. With 5000 gold and
// minimums of 10000, 1000 and 100, the first is skipped and the 1000 room is taken if its maximum
// is above 5000 or not set. serverId is written only when the result is true.
bool LobbyScene::getEnableEnterServerId(uint16_t& serverId) {
    CGameData* session = CGameData::getInstance();
    // A copy, so sorting leaves the session's own order alone; the stable sort keeps that order
    // among rooms with equal minimums.
    std::vector<tagRoomLimit> limits = session->getRoomLimits();
    std::stable_sort(limits.begin(), limits.end(), &LobbyScene::roomLimitCompare);
    const int64_t gold = session->getScore();
    for (const tagRoomLimit& limit : limits) {
        const int64_t minimum = limit.lMinEnterScore;
        const int64_t maximum = limit.lMaxEnterScore;
        if (gold < minimum || (maximum > 0 && gold >= maximum)) continue;
        tagGameServer room{};
        // A limit may name a room that the session has no record of; the search then goes on to
        // the next lower one.
        if (!session->getRoomByServerId(room, limit.wServerID)) continue;
        session->setCurGameRoom(room);
        serverId = limit.wServerID;
        return true;
    }
    return false;
}

// ---- Logon ----------------------------------------------------------------------------

std::string LobbyScene::logonAccount() {
    // The partner's name counts only when the partner login is active and the name is not empty;
    // otherwise the device's UUID serves as a visitor account.
    const CSingClass* session = CSingClass::singleClass();
    if (session->partnerLogin && !session->partnerAccountName.empty()) return session->partnerAccountName;
    return CAndroidClass::getUUID();
}

// Used both for the first logon and after a failed room loading. The answer comes back through the
// logon listener set in the constructor.
void LobbyScene::accountLogon(const std::string& account) {
    const uint32_t channel = static_cast<uint32_t>(CAndroidClass::getChannelId());
    GetFrameData()->sendPacketWithVisitorLogonKindID(
        GetProject()->gameKindID, kDeviceType, CAndroidClass::androidVisitorName(), channel,
        toUcs2<33>(CMD5::digestText(account.c_str())), account, CAndroidClass::getMachineID());
}

// The answer's bytes are not read here; the gold comes from the session.
void LobbyScene::onSocketSubGPLogonOrRegistSuc(const void*, uint16_t) {
    showGold(CGameData::getInstance()->getScore());
}

// The login screen replaces the lobby first, so the alert shows over it.
void LobbyScene::onSocketSubGPLogonOrRegistFail(const void* data, uint16_t size) {
    // Posting the login layer may release the last reference to the lobby, so keep holds it until
    // the method has returned.
    eng::RefPtr<LobbyScene> keep(this);
    GetFrameManager()->setLockScreenString(nullptr, 0);
    setKeypadEnabled(true);
    const std::string text = describeTextAfterCode(data, size);
    PostLayerNotification(screen::kNewLoginLayer, "");
    showSystemAlert(text);
}

// GetVIP is observed only from this answer on. An answer that cannot be copied into the record
// leaves both labels as they were.
void LobbyScene::OnQueryIndividual(const void* data, uint16_t size) {
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref* o) { ccNotifyWithGetVIP(o); }, "GetVIP");
    CMD_GP_UserIndividual answer{};
    if (!copyRecord(data, size, answer)) return;
    showGold(answer.lScore);
    if (phoneLabel_) phoneLabel_->setString(getStringByIntNum(answer.dwPropertyOneCount));
}

void LobbyScene::OnReceiveSystemMessage(const void* data, uint16_t size) {
    // The code takes 4 bytes and a text unit 2, so 6 bytes is the smallest message accepted; 5
    // would hold half a unit. Messages arriving before onEnter has made the ticker are dropped.
    if (!data || !rollingNotice_ || size <= sizeof(int32_t) + 1) return;  // no whole unit of text
    rollingNotice_->push_back(kNoticeTextColour, describeTextAfterCode(data, size, kSystemMessageBytes));
}

// Follows the kick request sent when the lobby connects, so the player is out of any old room
// before the figures are queried and an automatic entry is tried.
void LobbyScene::OnUserKickedNotify(const void*, uint16_t) {
    GetFrameData()->sendPacketWithGPQueryIndividual();
    CGameData* session = CGameData::getInstance();
    if (!session->getAutoEnterRoomFlag()) return;
    // Cleared before the search, so one request leads to one attempt even when no room fits.
    session->setAutoEnterRoomFlag(false);
    uint16_t serverId = 0;
    if (!getEnableEnterServerId(serverId)) return;
    setLobbyChange(LobbyChangeEnterRoom);
    enterGameRoomByServerID(serverId);
}

// ---- Connection ---------------------------------------------------------------------

void LobbyScene::registerRoomListeners() {
    // Called from init when the connection is already open and from
    // ccNotifyWithSocketConnectResult when it opens later, so both ways lead to the same
    // listeners.
    CFrameData* hub = GetFrameData();
    hub->setSystemMessageInterface(this);
    hub->setUserKickInterface(this);
}

// The lobby goes: it hears nothing more.
void LobbyScene::leave() {
    // Can run twice without harm, as it does when a screen change calls it and the destructor
    // follows: the second time, the pointers no longer match. The logon and individual listeners
    // stay until the destructor.
    CFrameData* hub = GetFrameData();
    if (hub->getSystemMessageInterface() == this) hub->setSystemMessageInterface(nullptr);
    if (hub->getUserKickInterface() == this) hub->setUserKickInterface(nullptr);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

// A lost connection outranks the intention and leads to the login screen even during a room entry.
// An ordinary close leads to the loading layer when a room was chosen, to the login screen on
// exit, and otherwise changes nothing.
void LobbyScene::ccNotifyWithSocketDisconnect(eng::Ref* object) {
    CNotify* notify = notifyOf(object);
    if (!notify) return;
    // Both ways out replace the lobby while this method is still running, so it holds a reference
    // to itself.
    eng::RefPtr<LobbyScene> keep(this);
    GetFrameManager()->setLockScreenString(nullptr, 0);
    const bool lost = notify->getCode() == kSocketConnectionLost;
    if (!lost && m_eLobbyChange == LobbyChangeEnterRoom) {
        showRoomLoadingLayer();
        return;
    }
    if (lost || m_eLobbyChange == LobbyChangeExit) {
        leave();
        PostLayerNotification(screen::kNewLoginLayer, kDisconnectReason);
    }
    // Otherwise the lobby stays, and keeps listening.
}

// The target is switched before the loading layer is made and put back if none comes. The timer,
// the listeners and the root layer are touched only once the layer exists, so a failure leaves the
// lobby fully working.
void LobbyScene::showRoomLoadingLayer() {
    CFrameManager* frame = GetFrameManager();
    const std::string previous = frame->getCurrentTarget();
    frame->setCurrentTarget(screen::kLoadingResLayer);
    eng::RefPtr<eng::Layer> loading(makeRoomLoadingLayer(kLoadingTouchPriority, LobbyChangeEnterRoom));
    if (!loading) {
        frame->setCurrentTarget(previous);
        stayAfterFailedRoomLoading();
        return;
    }
    CAndroidClass::beginOrStopTime(false);
    CSingClass::singleClass()->partnerTimerRunning = false;
    // The listeners go before the root layer changes, so nothing that arrives during the change
    // reaches the outgoing lobby.
    leave();
    frame->setRootLayer(loading.get());
}

// The login connection is closed already: log on again to keep the lobby's services.
void LobbyScene::stayAfterFailedRoomLoading() {
    // Without this reset, the next ordinary disconnect would be taken for a room entry and try the
    // loading layer again.
    setLobbyChange(LobbyChangeNone);
    showSystemAlert(kRoomLoadingFailedText);
    accountLogon(logonAccount());
}

// Any code other than kSocketConnectFailed counts as connected. The listeners are set before the
// kick request, since OnUserKickedNotify and OnQueryIndividual receive what follows from it.
void LobbyScene::ccNotifyWithSocketConnectResult(eng::Ref* object) {
    CNotify* notify = notifyOf(object);
    if (!notify) return;
    eng::RefPtr<LobbyScene> keep(this);
    GetFrameManager()->setLockScreenString(nullptr, 0);
    if (notify->getCode() == kSocketConnectFailed) {
        leave();
        PostLayerNotification(screen::kNewLoginLayer, kDisconnectReason);
        return;
    }
    registerRoomListeners();
    GetFrameData()->setIndividualInterface(this);
    GetFrameData()->sendPacketWithKickUserFromGame();
}

// ---- Session notifications -------------------------------------------------------------

void LobbyScene::ccNotifyWithChangeHead(eng::Ref* object) {
    // The notification carries the face id as a 16-bit value; when it cannot be copied out, the
    // head stays unchanged.
    CNotify* notify = notifyOf(object);
    uint16_t faceId = 0;
    if (notify && copyRecord(notify->getData(), notify->getDataSize(), faceId)) showHead(faceId);
}

void LobbyScene::ccNotifyWithUpdateScore(eng::Ref*) {
    showGold(CGameData::getInstance()->getScore());
}

// Can switch the sign on but not off: a check-in result without a valid membership leaves it as it
// was. The gold is updated in both cases.
void LobbyScene::ccNotifyWithGetVIP(eng::Ref* object) {
    CNotify* notify = notifyOf(object);
    CMD_GP_CheckInResult result{};
    if (!notify || !copyRecord(notify->getData(), notify->getDataSize(), result)) return;
    if (isVipShown(result.cbMemberOrder, result.memberOverDate)) setVipShown(true);
    showGold(result.lScore);
}

// ---- Entering the screen ---------------------------------------------------------------

void LobbyScene::onEnter() {
    eng::Layer::onEnter();
    // The engine may enter the same layer more than once; the test keeps a second ticker from
    // being laid over the first. If a horn node was missing, the next entry tries again.
    if (!rollingNotice_) addRollingNotice();
}

// Starts right of the horn (the point is the layout's, the ticker the horn bar's
// child) and fills the rest of the bar inside its rim, edge line included: a
// taller ticker's edge stood out of the bar and crossed the user panel above it.
void LobbyScene::addRollingNotice() {
    if (!hornImage_ || !hornBar_ || !hornBar_->getParent()) return;
    const eng::Size horn = hornImage_->getContentSize();
    const eng::Vec2 at(hornImage_->getPositionX() + 0.7f * horn.width, hornImage_->getPositionY());
    const eng::Size bar = hornBar_->getContentSize();
    // The horn's position is read as a point in the space of the bar's parent, taken to world
    // space and back into the bar. This holds only while the horn and the bar share that space.
    const float left = hornBar_->convertToNodeSpace(hornBar_->getParent()->convertToWorldSpace(at)).x;
    const eng::Vec2 inBar(left, kNoticeRim);
    // For a bar of 600 by 40 and a left edge at 50, the ticker is 600 - 4 - 50 = 546 wide and 40 -
    // 8 = 32 high. A bar too small for the rim gives 0 instead of a negative size.
    const eng::Size size(std::max(0.0f, bar.width - kNoticeRim - left),
                         std::max(0.0f, bar.height - 2 * kNoticeRim));
    rollingNotice_ = CRollingSubtitle::create(inBar, size, kNoticeBackground, 0, kNoticeFontSize, kNoticeStep,
                                              kNoticeFactor);
    hornBar_->addChild(rollingNotice_, kNoticeZOrder);
    rollingNotice_->push_back(kNoticeTextColour, stringFileText(kLobbyStrings, "LobbyClass"));
}

void LobbyScene::runEntryPrompts() {
    // The activity screen opens when the stored day differs from today's. Clearing the session
    // flag then limits it to once per session, even if the lobby is made again.
    CSingClass* session = CSingClass::singleClass();
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    if (session->dailyActivityPrompt &&
        settings.getStringForKey(kSameDayTime) != compactDateText(todayDate())) {
        PostLayerNotification(screen::kActivityLayer, "");
        session->dailyActivityPrompt = false;
    }
    if (settings.getIntegerForKey(kNewbieGuideFlag) == 0) {
        // Set before the post, so the guide is offered once even if it does not come up.
        settings.setIntegerForKey(kNewbieGuideFlag, 1);
        // The back key waits for the guide's end only when a guide came up.
        eng::Node* const overlayBefore = GetFrameManager()->getCurrentMiddleTopNode();
        PostLayerNotification(screen::kNewbieGuideLayer, "");
        eng::Node* const overlay = GetFrameManager()->getCurrentMiddleTopNode();
        // Back stays enabled when nothing lies on top or the top node is the one from before the
        // post; only a newly shown overlay switches it off.
        setKeypadEnabled(!overlay || overlay == overlayBefore);
    }
}

// While the frame manager reports something for cancel to act on, back only posts the score
// update, which returns to ccNotifyWithUpdateScore, and the lobby stays. Otherwise the layer state
// is reset before the login screen is requested.
void LobbyScene::keyBackClicked() {
    eng::RefPtr<LobbyScene> keep(this);
    CFrameManager* frame = GetFrameManager();
    if (frame->getAndroidCancelClick() != CFrameManager::CancelNothing) {
        PostNotification("update score", "", "");
        return;
    }
    frame->setLayerDefaultValue();
    PostLayerNotification(screen::kNewLoginLayer, "");
}
