/*
 * Runs the login screen: it draws the sea with its passing fish and turns button presses into a
 * logon request. The constructor hooks the layer to the frame data and the notification center,
 * then loadLayer() fills the scene. The visitor and partner routes meet in sendVisitorLogon() and
 * differ in the identity they pass. Answers come back through the onSocketSubGP methods, and the
 * end of the room list opens the lobby. The fish run on scheduled ticks beside this, sharing the
 * path table and the list of live shadows.
 */
#include "scenes/CNewLoginScenLayer.h"

#include <algorithm>

#include "app/AutoScreen.h"
#include "app/CAndroidClass.h"
#include "app/CNotify.h"
#include "app/MD5.h"
#include "app/NotifyPost.h"
#include "app/ProjectDefine.h"
#include "app/ScreenTargets.h"
#include "app/StringFile.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Sprite.h"
#include "engine/platform/NotificationCenter.h"
#include "media/GameSoundManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/Ucs2Text.h"
#include "scenes/CSingClass.h"
#include "ui/actions/BezierByEx.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Not an owner: loadLayer() sets it and the destructor clears it, so a layer made with create()
// alone is not found here.
CNewLoginScenLayer* gCurrentLoginLayer = nullptr;

constexpr int kLoginMusicId = 202;
constexpr const char* kLoginMusic = "FishSounds/bgm/LoginScenBackgroundMusic.ogg";
constexpr const char* kBubbles = "LoadingLayer/manyBubblesParticle.plist";
constexpr int kButtonPriority = -128;
constexpr int kLayoutZOrder = 2;
constexpr uint8_t kDeviceType = 16;
// Paths and shadow band are measured against this fixed height, while their width comes from the
// scene size.
constexpr float kDesignHeight = 640;
constexpr float kShadowBand = 0.3f;  // of the design height, from the floor
constexpr float kShadowDrop = 20;    // points below its fish
constexpr uint8_t kShadowOpacity = 120;
constexpr float kFishScale = 0.4f;
// A new group of four starts every 6 seconds (4 x 0.5 + 4 x 1.0), so with 17 seconds a swim nearly
// three groups are in the water at once.
constexpr float kSwimSeconds = 17;
constexpr float kLockDelay = 0.1f;
// The step and the cycle together set the ticks in a phase: 8 / 2 = 4. Changing one of them
// changes both the fish in a group and the length of the rest.
constexpr int kCounterStep = 2;
constexpr int kCounterCycle = 8;
constexpr float kSpawnSeconds = 0.5f;
constexpr float kRestSeconds = 1.0f;
constexpr uint8_t kAlertLogonFailure = 0;
constexpr const char* kSpawnKey = "fishUpdata";
constexpr const char* kShadowKey = "fishUpdataShadow";
constexpr const char* kLockKey = "showWaiting";
constexpr const char* kTroubleKey = "showSocketTrouble";
constexpr const char* kServiceAccountKey = "serviceAccount";

// The heights of the ten pairs of paths, as parts of the design height.
constexpr float kPathHeights[10][2] = {{0.5f, 0.3f},  {0.7f, 0.55f}, {0.1f, 0.75f}, {0.25f, 0.6f},
                                       {0.4f, 0.2f},  {0.7f, 0.3f},  {0.1f, 0.5f},  {0.4f, 0.4f},
                                       {0.15f, 0.4f}, {0.65f, 0.2f}};

struct Sheet {
    const char* file;
    int rows;
    int columns;
};
// fishUpdata() picks with random_() % 2, so a sheet added here needs that divisor raised too.
constexpr Sheet kFishSheets[2] = {{"LogScene/fish7.png", 3, 3}, {"Fish_Bodan/fish5.png", 6, 4}};

eng::Size sceneSize() {
    return CAutoScreen::sceneSize;
}

std::string digestOf(const std::string& text) {
    return CMD5::digestText(text.c_str());
}

}  // namespace

// The layer is recorded before its resources are built, so code running during initResources()
// already finds it through currentLoginLayer(). Null means init() failed, and the earlier record
// is then left as it was.
CNewLoginScenLayer* CNewLoginScenLayer::loadLayer() {
    CNewLoginScenLayer* layer = create();
    if (!layer) return nullptr;
    gCurrentLoginLayer = layer;
    layer->initResources();
    return layer;
}

// The constructor has already registered the layer in several places, so a failed init() must go
// through delete, whose destructor takes those registrations back. On success the layer is
// autoreleased: the caller has to add it to something that keeps it.
CNewLoginScenLayer* CNewLoginScenLayer::create() {
    auto* layer = new CNewLoginScenLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<CNewLoginScenLayer*>(layer->autorelease());
}

CNewLoginScenLayer* CNewLoginScenLayer::currentLoginLayer() {
    return gCurrentLoginLayer;
}

CNewLoginScenLayer::CNewLoginScenLayer() : random_(static_cast<uint32_t>(eng::Clock::nowMillis())) {
    CFrameData* hub = GetFrameData();
    hub->setRegistLogonInterface(this);
    GetFrameManager()->setLayerDefaultValue();
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    // The callbacks hold a bare this, which makes removeAllObservers() in the destructor
    // necessary: a notice sent later would otherwise reach a destroyed layer.
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithSocketConnectResult(object); },
        "ccNd_Socket_ConnectResult");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithSocketDisconnect(object); }, "ccNd_Socket_Disconnect");
    // Has to run before the first fish tick, since fishAction() indexes straight into paths_.
    bezierPostionInit();
    // The band is 0.3 x 640 = 192 points high, across the whole width from the bottom edge.
    shadowArea_ = eng::Rect(0, 0, sceneSize().width, kShadowBand * kDesignHeight);
    if (hub->getSocketConnect()) hub->setSocketClose(false);
    CSingClass* session = CSingClass::singleClass();
    // Clearing the flag together with the stop keeps the next login screen from stopping the same
    // timer again.
    if (session->partnerTimerRunning) {
        CAndroidClass::beginOrStopTime(false);
        session->partnerTimerRunning = false;
    }
}

// Both pointers are cleared only if they still name this layer. A newer login screen may be
// constructed before this one dies, and an unconditional reset would unhook it from its logon
// answers.
CNewLoginScenLayer::~CNewLoginScenLayer() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    if (GetFrameData()->getRegistLogonInterface() == this) GetFrameData()->setRegistLogonInterface(nullptr);
    if (gCurrentLoginLayer == this) gCurrentLoginLayer = nullptr;
}

bool CNewLoginScenLayer::init() {
    if (!eng::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void CNewLoginScenLayer::initResources() {
    GameSoundManager* sound = GetSoundManager();
    int musicId = kLoginMusicId;
    sound->FishSoundManager(musicId, kLoginMusic, GameSoundManager::kPlayMusic);
    sound->initSoundsVolume();
    placeBackground();
    placeLayout();
    addBubbles();
    // A single shot is enough here because fishUpdata() rearms itself, with an interval that
    // changes between swimming and resting. The shadow check below is a repeating schedule
    // instead.
    scheduleOnce([this](float dt) { fishUpdata(dt); }, 0, kSpawnKey);
    schedule([this](float dt) { fishUpdataShadow(dt); }, kShadowKey);
    // Sent back here because the link was lost: the lost link's own notice came
    // before this screen existed, so it says so once it is the screen shown.
    const CFrameManager* frame = GetFrameManager();
    if (frame->getCurrentTarget() == screen::kNewLoginLayer && frame->texts[1] == kDisconnectReason)
        scheduleOnce([this](float) { showSocketTrouble(); }, 0, kTroubleKey);
}

void CNewLoginScenLayer::placeBackground() {
    const eng::Size size = sceneSize();
    if (eng::Sprite* background = eng::Sprite::create("LogScene/bg.jpg")) {
        background->setPosition(size.width / 2, size.height / 2);
        background->setScale(CAutoScreen::sceneScale);
        addChild(background);
    }
    if (eng::Sprite* light = eng::Sprite::create("LogScene/light.png")) {
        light->setPosition(0.4f * size.width, 0.65f * size.height);
        addChild(light);
    }
}

void CNewLoginScenLayer::placeLayout() {
    // The cast also gives null when the parser returns another kind of node. The screen then has
    // its scenery but no buttons, and layoutLayer_ stays null.
    layoutLayer_ = dynamic_cast<CParseLayer*>(GetParseJson()->parseLayerWithJsonFile(kLayoutFile));
    if (!layoutLayer_) return;
    layoutLayer_->setAutoPosition();
    addChild(layoutLayer_, kLayoutZOrder);
    // All four buttons share one handler, which tells them apart by their JSON name. A name
    // changed here must change in ccButtonEventWithMenuBtn() as well, or the press does nothing.
    for (const char* name : {"bt_visitor", "bt_start", "bt_360_logout", "lu_btnNotice"})
        layoutLayer_->setButtonTouchEndedEvent(
            name, this, spriteHandler(this, &CNewLoginScenLayer::ccButtonEventWithMenuBtn), kButtonPriority);
    layoutLayer_->setNodeVisible("bt_360_logout", CAndroidClass::onNeedLogout360() == 1);
    chooseLoginButtons();
    if (CAndroidClass::isNewNotice()) CAndroidClass::setNewNotice();
    if (auto* version = dynamic_cast<CSpriteLabel*>(layoutLayer_->getNodeWithName("rd_version")))
        version->setString(CAndroidClass::versionName());
    layoutLayer_->setButtonTouchEndedEvent("rd_serverQQ", this,
                                           spriteHandler(this, &CNewLoginScenLayer::ccButtonEventWithCopy),
                                           kButtonPriority);
    if (eng::Node* copy = layoutLayer_->getNodeWithName("rd_serverQQ")) copy->setScale(1.2f);
}

// The partner channel shows only the partner button, in the visitor button's place.
void CNewLoginScenLayer::chooseLoginButtons() {
    // On other channels the visitor button stays where the layout put it, and the partner button
    // goes with its picture. layoutLayer_ is used unchecked here: placeLayout() calls this after
    // its own null test.
    if (CAndroidClass::getPayType() != kPartnerChannel) {
        layoutLayer_->setNodeVisible("bt_start", false);
        layoutLayer_->setNodeVisible("Image_360", false);
        return;
    }
    layoutLayer_->setNodeVisible("bt_visitor", false);
    layoutLayer_->setNodeVisible("Image_21", false);
    // Only the height is taken over; the node keeps its own x from the layout. If either name is
    // absent from the layout, nothing moves.
    auto moveToHeightOf = [this](const char* name, const char* place) {
        eng::Node* node = layoutLayer_->getNodeWithName(name);
        eng::Node* other = layoutLayer_->getNodeWithName(place);
        if (node && other) node->setPosition(node->getPosition().x, other->getPosition().y);
    };
    moveToHeightOf("bt_start", "bt_visitor");
    moveToHeightOf("Image_360", "Image_21");
}

void CNewLoginScenLayer::addBubbles() {
    const eng::Size size = sceneSize();
    struct Place {
        float x, y, scale;
    };
    for (Place place : {Place{0.05f, 0.1f, 2.0f}, Place{0.4f, 0.12f, 1.5f}, Place{0.96f, 0.07f, 2.0f}}) {
        eng::ParticleSystem* bubbles = eng::ParticleSystem::create(kBubbles);
        // The three places use the same particle file, so one failure ends the loop rather than
        // trying it again.
        if (!bubbles) return;
        bubbles->setPosition(place.x * size.width, place.y * size.height);
        bubbles->setScale(place.scale);
        addChild(bubbles);
    }
}

// Builds 20 paths, each pair of heights giving one curve in both directions. For {0.5, 0.3} the
// ends are (-40, 320) and (width + 40, 192), both 40 points outside the scene, so that fish come
// in and leave out of sight.
void CNewLoginScenLayer::bezierPostionInit() {
    const float width = sceneSize().width;
    const float height = kDesignHeight;
    for (const auto& pair : kPathHeights) {
        const eng::Vec2 left(-40, pair[0] * height);
        const eng::Vec2 right(width + 40, pair[1] * height);
        const eng::Vec2 high(0.4f * width, height);
        const eng::Vec2 low(0.5f * width, 0);
        paths_.push_back({left, high, low, right});
        // Swimming the same curve backwards means swapping the control points as well as the ends;
        // with the ends alone swapped it would be a different curve.
        paths_.push_back({right, low, high, left});
    }
}

// Four fish half a second apart, then four idle ticks of a second, over again.
void CNewLoginScenLayer::fishUpdata(float) {
    // The counter runs 2, 4, 6, 8 and flips the phase on the fourth tick. That tick also picks the
    // next delay, so after the fourth fish come four waits of 1 second and one of 0.5: the next
    // group starts 4.5 seconds later.
    spawnCounter_ += kCounterStep;
    if (spawnPhase_ == 0) {
        const Sheet& sheet = kFishSheets[random_() % 2];
        fishAction(sheet.file, sheet.rows, sheet.columns);
    }
    if (spawnCounter_ >= kCounterCycle) {
        spawnCounter_ = 0;
        spawnPhase_ = spawnPhase_ == 0 ? 1 : 0;
        spawnInterval_ = spawnPhase_ == 1 ? kRestSeconds : kSpawnSeconds;
    }
    // Until the first phase change the interval keeps its starting value. A value of zero or less
    // becomes half a second here, or the ticks would be rearmed without a pause.
    if (spawnInterval_ <= 0) spawnInterval_ = kSpawnSeconds;
    scheduleOnce([this](float dt) { fishUpdata(dt); }, spawnInterval_, kSpawnKey);
}

// Fish and shadow are two sprites from the same sheet on the same curve for the same time, which
// keeps the shadow below its fish without any code to follow it. If either sprite cannot be made,
// neither is shown.
void CNewLoginScenLayer::fishAction(const std::string& file, int rows, int columns) {
    eng::Sprite* fish = CSingClass::fishGifSprite(file, rows, columns, true);
    eng::Sprite* shadow = CSingClass::fishGifSprite(file, rows, columns, true);
    if (!fish || !shadow) return;
    const CMD_BezierData& path = paths_[pathIndexFor(static_cast<uint32_t>(random_()))];
    auto swim = [this](eng::Node* sprite, const CMD_BezierData& curve, float drop) {
        // All four points of the curve move down by the same amount, so the shifted path keeps its
        // shape. The fish passes 0, the shadow 20.
        const eng::Vec2 down(0, -drop);
        _ccBezierConfigEx config{curve.end + down, curve.control1 + down, curve.control2 + down};
        sprite->setPosition(curve.start + down);
        sprite->setScale(kFishScale);
        // The closing step of the sequence takes the sprite out again; without it finished
        // swimmers would pile up outside the scene.
        sprite->runAction(
            eng::Sequence::create({BezierToEx::create(kSwimSeconds, config),
                                   eng::CallFuncN::create([this](eng::Node* n) { removeFishSp(n); })}));
    };
    swim(fish, path, 0);
    addChild(fish, 1);
    shadow->setColor(eng::Color3B::BLACK);
    shadow->setOpacity(kShadowOpacity);
    // Starts hidden, so a shadow that begins above the floor band does not flash up before
    // fishUpdataShadow() first tests it.
    shadow->setVisible(false);
    swim(shadow, path, kShadowDrop);
    addChild(shadow, 0);
    // The list holds a reference of its own, so removing the shadow from the layer is not enough
    // to free it: removeFishSp() has to drop this entry too.
    shadows_.emplace_back(shadow);
}

void CNewLoginScenLayer::removeFishSp(eng::Node* sprite) {
    // Dropping the list entry and leaving the parent can release the last references, so this one
    // keeps the sprite alive until the method returns.
    eng::RefPtr<eng::Node> keep(sprite);
    // Runs for fish too. A fish is not in the list, so nothing is erased for it and it just leaves
    // the layer.
    shadows_.erase(std::remove_if(shadows_.begin(), shadows_.end(),
                                  [sprite](const eng::RefPtr<eng::Sprite>& s) { return s.get() == sprite; }),
                   shadows_.end());
    sprite->removeFromParent();
}

// A shadow shows while its box touches the 192-point band at the bottom, so a fish high in the
// water has none and gains one as it dives.
void CNewLoginScenLayer::fishUpdataShadow(float) {
    for (const eng::RefPtr<eng::Sprite>& shadow : shadows_)
        shadow->setVisible(shadow->getBoundingBox().intersectsRect(shadowArea_));
}

// ---- Buttons ----------------------------------------------------------------

void CNewLoginScenLayer::ccButtonEventWithMenuBtn(eng::Node* node) {
    auto* button = dynamic_cast<CSpriteButton*>(node);
    if (!button) return;
    const std::string& name = button->getJsonName();
    if (name == "bt_visitor") {
        // Must be set before startButtonCallLogin(), which reads it to decide about the delayed
        // waiting text, and it is later handed to the session for the lobby.
        partnerLogin_ = false;
        GetFrameData()->setRegistLogonInterface(this);
        GetFrameManager()->setLockScreenString(kWaitingText, 1);
        startButtonCallLogin();
    } else if (name == "bt_360_logout") {
        partnerLogin_ = true;
        CAndroidClass::onLogout360();
        button->setVisible(false);
    } else if (name == "bt_start") {
        partnerLogin_ = true;
        // Registered again before the logon starts, so that the answers come to this layer even if
        // something else has taken the place since the constructor ran.
        GetFrameData()->setRegistLogonInterface(this);
        // No packet is sent from here. The partner login answers later through logon360() or
        // startButtonCallLogin(), and these put up the waiting text.
        CAndroidClass::ZvGame360Login();
    } else if (name == "lu_btnNotice") {
        // Without a network the notice page is not opened; the player gets the same alert as for a
        // failed connection.
        if (CAndroidClass::hasNetwork()) {
            CAndroidClass::notice();
        } else {
            showSocketTrouble();
        }
    }
}

void CNewLoginScenLayer::ccButtonEventWithCopy(eng::Node*) {
    std::string ignored;
    CAndroidClass::callAndroidMethod(ignored, "copyToClipboard", "S",
                                     loginString(kServiceAccountKey).c_str());
}

// ---- Logons -----------------------------------------------------------------

void CNewLoginScenLayer::startButtonCallLogin() {
    // The visitor button has already put up the waiting text itself, so the delayed one is for a
    // visitor logon that follows a partner button.
    if (partnerLogin_) showWaitingLater();
    sendVisitorLogon(CAndroidClass::getUUID());
}

void CNewLoginScenLayer::logon360(const std::string& accountName) {
    // Kept in the session singleton, so the name outlives this screen.
    CSingClass::singleClass()->partnerAccountName = accountName;
    sendVisitorLogon(accountName);
    showWaitingLater();
}

// The identity is the account: the device UUID, or the partner's account name.
void CNewLoginScenLayer::sendVisitorLogon(const std::string& identity) {
    const uint32_t channel = static_cast<uint32_t>(CAndroidClass::getChannelId());
    const std::string nickName = CAndroidClass::androidVisitorName();
    const std::string machineId = CAndroidClass::getMachineID();
    // The identity goes out twice: as a digest in wide characters and as plain text. The other
    // fields do not depend on the route, so the server tells a visitor from a partner account by
    // the identity.
    GetFrameData()->sendPacketWithVisitorLogonKindID(GetProject()->gameKindID, kDeviceType, nickName, channel,
                                                     toUcs2<33>(digestOf(identity)), identity, machineId);
}

void CNewLoginScenLayer::showWaitingLater() {
    scheduleOnce([](float) { GetFrameManager()->setLockScreenString(kWaitingText, 1); }, kLockDelay,
                 kLockKey);
}

// Being logged on does not open the lobby yet. The screen stays locked under a new text until
// onSocketSubGPRoomListFin() arrives.
void CNewLoginScenLayer::onSocketSubGPLogonOrRegistSuc(const void*, uint16_t) {
    GetFrameManager()->setLockScreenString(kLoggedOnText, 1);
}

void CNewLoginScenLayer::onSocketSubGPLogonOrRegistFail(const void* data, uint16_t size) {
    // The lock comes off before the alert goes up, so the player can answer it and try again on
    // this same screen.
    GetFrameManager()->setLockScreenString(nullptr, 0);
    const std::string text = describeTextAfterCode(data, size);
    GetFrameManager()->setAlertSystem(text.c_str(), nullptr, nullptr, kAlertTypeOk, kAlertLogonFailure,
                                      CFrameManager::kTopmostOverlayTag);
    setKeypadEnabled(true);
}

void CNewLoginScenLayer::onSocketSubGPRoomListFin(const void*, uint16_t) {
    // The session is filled in before the lobby is asked for, so the next scene finds the values
    // of this logon.
    CSingClass* session = CSingClass::singleClass();
    session->dailyActivityPrompt = false;
    session->partnerLogin = partnerLogin_;
    PostLayerNotification(screen::kLobbyScene, "");
}

// ---- Connection trouble, back key ------------------------------------------

void CNewLoginScenLayer::ccNotifyWithSocketConnectResult(eng::Ref* object) {
    auto* notify = dynamic_cast<CNotify*>(object);
    // Other result codes pass without a word here, as does an object that is not a CNotify.
    if (notify && notify->getCode() == kSocketConnectFailed) showSocketTrouble();
}

void CNewLoginScenLayer::ccNotifyWithSocketDisconnect(eng::Ref* object) {
    auto* notify = dynamic_cast<CNotify*>(object);
    if (notify && notify->getCode() == kSocketConnectionLost) showSocketTrouble();
}

void CNewLoginScenLayer::showSocketTrouble() {
    // No target or handler is given: the alert informs, and closing it calls nothing on this
    // layer.
    GetFrameManager()->setAlertSystem(loginString("notSocketFile").c_str(), nullptr, nullptr, kAlertTypeOk,
                                      kAlertSystemNotice, CFrameManager::kTopmostOverlayTag);
    setKeypadEnabled(true);
}

void CNewLoginScenLayer::keyBackClicked() {
    CFrameManager* frame = GetFrameManager();
    // One press deals with one thing. If the waiting lock was up, the link is closed too, which
    // gives up the logon under way. If something else was closed, the press is used up. With
    // nothing to close, it becomes a wish to leave.
    const int closed = frame->getAndroidCancelClick();
    if (closed == CFrameManager::CancelLock) {
        GetFrameData()->setSocketClose(false);
        return;
    }
    if (closed != CFrameManager::CancelNothing) return;
    frame->setLayerDefaultValue();
    // With this switch on, the player is asked first and ccAlertButtonWithIndexLoginScene() acts
    // on the answer; with it off, the activity ends at once.
    if (CAndroidClass::getIsOpenCloseComify()) {
        frame->setAlertSystem(
            kExitQuestion, this,
            static_cast<SEL_AlertHandler>(&CNewLoginScenLayer::ccAlertButtonWithIndexLoginScene), 2, 0,
            CFrameManager::kTopmostOverlayTag);
    } else {
        CAndroidClass::onDestroyActivity();
    }
}

void CNewLoginScenLayer::ccAlertButtonWithIndexLoginScene(eng::Ref* alert) {
    auto* answer = dynamic_cast<CAlertAnswer*>(alert);
    // Index 1 is the answer that quits. Another index, or an object that is not an alert answer,
    // leaves the login screen as it is.
    if (answer && answer->getClickedIndex() == 1) CAndroidClass::onDestroyActivity();
}

std::string CNewLoginScenLayer::loginString(const std::string& key) const {
    return stringFileText(kStringsFile, key);
}
