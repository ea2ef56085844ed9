/*
 * Shows a loading screen for the current room, loads that room's pictures asynchronously, then
 * connects and logs on. init reads the room's entry and builds the screen; resources starts the
 * loads, whose callbacks count up to finishLoading and enterRoom. After that, notifications and
 * the log-on time-out decide the outcome, and the failure paths end in leaveForLobby, some after
 * an alert, a delay or a socket close. The flags loadingStarted_ and entered_ let each stage run
 * once.
 */
#include "scenes/CLoadingResLayer.h"

#include <string>

#include "app/AutoScreen.h"
#include "app/CNotify.h"
#include "app/NotifyPost.h"
#include "app/ProjectDefine.h"
#include "app/ScreenTargets.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/draw/Animate.h"
#include "engine/draw/ProgressTimer.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/LayerColor.h"
#include "media/CResourcesManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/Ucs2Text.h"
#include "ui/ext/LabelAtlasEx.h"
#include "ui/ext/SpriteSafe.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Code of "ccNd_Hall_Sub_GR_OnLine" for the match enrolment.
constexpr int32_t kMatchEnrolment = 0;

constexpr const char* kRoomKey = "game room %d";
constexpr const char* kRoomNameKey = "room name";
constexpr const char* kResourceKey = "resource %d";
constexpr const char* kInstructionKey = "game instruction %d";
constexpr const char* kLogonTimeoutKey = "logonTimeout";
constexpr const char* kConnectFailKey = "connectFail";

constexpr const char* kTipKey = "changeGameInstruction";
constexpr const char* kTimeoutKey = "logonGameRoomTimeout";
constexpr const char* kToLobbyKey = "ToLobby";

constexpr float kBackgroundRise = 50;
constexpr float kBarDrop = 10;
constexpr float kTitleRise = 65;
constexpr float kTipDrop = 45;
constexpr int kStarZOrder = 99;
constexpr float kStarScale = 1.5f;
constexpr float kStarTurn = 360;
constexpr float kTipFontSize = 25;
constexpr int16_t kTintRed = 100;
// The tip's dark backing: the light sand behind it left the pulsing yellow hard to read.
const eng::Color4B kTipBacking{0, 0, 0, 120};
constexpr float kTipPadding = 10;

constexpr const char* kDigitsMap = "UI/score_num_big.png";
constexpr float kDigitWidth = 36;
constexpr float kDigitHeight = 44;
constexpr float kDigitScale = 0.7f;
constexpr float kWordScale = 0.8f;
constexpr int kDigitsZOrder = 10;
constexpr float kStartDigitsGap = 0.04f;  // of the digits' width, after the start-time picture
constexpr float kSecondsGap = 0.08f;      // of the start-time digits' width
constexpr float kEnrolPictureGap = 4;     // widths of the seconds picture
constexpr float kEnrolDigitsGap = 0.04f;  // of the enrolment picture's width
constexpr float kPersonsGap = 0.06f;      // of the enrolment digits' width

constexpr uint8_t kAlertId = 0;

// The format must contain "%d", as the position found is used unchecked. For "resource %d" and 12
// the mark is at 9, which gives "resource 12".
std::string numbered(const char* format, int number) {
    const std::string text(format);
    const size_t at = text.find("%d");
    return text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
}

// A picture by name, or an empty sprite (the missing one logged), so the layout
// never depends on a picture being there.
eng::Sprite* pictureOrEmpty(const std::string& name) {
    if (eng::Sprite* sprite = CreateSpriteSafe(name)) return sprite;
    return eng::Sprite::create();
}

float shownWidth(const eng::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

// Puts a match-line piece (anchored at its left middle) `gap` points after `previous`.
void placeAfter(eng::Node* piece, const eng::Node* previous, float gap) {
    // The previous piece must be anchored at its left as well, so that its x is its left edge. At
    // x 100 with a width of 50, a scale of 0.8 and a gap of 4, the next piece starts at 144.
    piece->setPosition(previous->getPositionX() + shownWidth(previous) + gap, previous->getPositionY());
}

void showCount(LabelAtlasEx* digits, uint32_t value) {
    digits->setString(std::to_string(value));
    digits->setScale(kDigitScale);
}

}  // namespace

CLoadingResLayer* CLoadingResLayer::create() {
    auto* layer = new CLoadingResLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return static_cast<CLoadingResLayer*>(layer->autorelease());
}

// The observers are registered before init, so they exist even on a layer whose init fails; create
// deletes such a layer and the destructor takes them off again.
CLoadingResLayer::CLoadingResLayer() : random_(static_cast<uint32_t>(eng::Clock::nowMillis())) {
    setKeypadEnabled(true);
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithUserReqFail(object); }, "ccNd_GR_UserReqFail");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithSocketDisconnect(object); }, "ccNd_Socket_Disconnect");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithSocketConnectResult(object); },
        "ccNd_Socket_ConnectResult");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithRoomEnterFailure(object); }, "ccNd_RoomEnterFailure");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithGROnline(object); }, "ccNd_Hall_Sub_GR_OnLine");
    center.addObserver(
        this, [this](eng::Ref* object) { ccNotifyWithSocketCloseLink(object); }, "ccNd_Socket_CloseLink");
}

CLoadingResLayer::~CLoadingResLayer() {
    // Unscheduling goes through the director, so it is skipped when none exists, as can happen
    // while the program shuts down.
    if (eng::Director::hasInstance()) unscheduleAllCallbacks();
    // The observers hold a plain pointer to this layer, so none may remain once it is destroyed.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

// The order matters: readRoomEntry loads the dictionary that readInstructions reads, and the
// title, star and tip are placed from the position of the progress bar. A missing dictionary or
// room entry makes create return null.
bool CLoadingResLayer::init() {
    if (!LayerEx::init()) return false;
    if (!readRoomEntry()) return false;
    readInstructions();
    // A full-screen layer: it takes every touch so nothing beneath reacts.
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    placeBackground();
    placeProgressBar();
    placeTitle();
    placeStar();
    placeTipLabel();
    schedule([this](float dt) { changeGameInstruction(dt); }, kTipKey, kTipSeconds);
    return true;
}

void CLoadingResLayer::onEnter() {
    LayerEx::onEnter();
    // Drops textures that only the cache still holds. Pictures already preloaded for the room
    // would be dropped too, as no sprite uses them yet, so the loads should start after this.
    eng::TextureCache::getInstance().removeUnusedTextures();
}

void CLoadingResLayer::cleanup() {
    // Load callbacks hold a weak pointer to this token and a plain pointer to the layer. Once the
    // token is gone, a late callback does nothing instead of reaching into a layer that may no
    // longer exist.
    loadingToken_.reset();
    LayerEx::cleanup();
}

bool CLoadingResLayer::isMatchRoom() const {
    const CProjectDefine* project = GetProject();
    return project->currentKindID == project->matchKindID;
}

// ---- Building the screen ------------------------------------------------------

// The current room's entry ("game room N" whose "room name" is the room's) and its pictures.
bool CLoadingResLayer::readRoomEntry() {
    tips_ = eng::Dictionary::createWithContentsOfFile(kTipsFile);
    if (!tips_) return false;
    // The name is converted to UTF-8 so that it can be compared with the dictionary's text.
    const std::string roomName = toUtf8(CGameData::getInstance()->getCurGameRoom().szServerName);
    // Entries must be numbered from 1 without a gap: the first missing number ends the search, so
    // with rooms 1 and 3 only, room 3 is not found.
    for (int n = 1;; ++n) {
        const eng::Dictionary* room = tips_->dictForKey(numbered(kRoomKey, n));
        if (!room) return false;
        if (room->valueForKey(kRoomNameKey) != roomName) continue;
        // The same holds for the pictures: with resources 1, 2 and 4 the list gets two entries. A
        // room without any is accepted, and resources then finishes at once.
        for (int r = 1; room->objectForKey(numbered(kResourceKey, r)); ++r)
            pictures_.push_back(room->valueForKey(numbered(kResourceKey, r)));
        resourceCount_ = static_cast<int32_t>(pictures_.size());
        return true;
    }
}

void CLoadingResLayer::readInstructions() {
    // Reads tips until the first missing number; finding none is no error.
    for (int n = 1; tips_->objectForKey(numbered(kInstructionKey, n)); ++n)
        instructions_.push_back(tips_->valueForKey(numbered(kInstructionKey, n)));
}

void CLoadingResLayer::placeBackground() {
    const eng::Size size = CAutoScreen::sceneSize;
    background_ = pictureOrEmpty("LayerLoad/enter_room_bg.jpg");
    background_->setPosition(size.width / 2, size.height / 2 + kBackgroundRise);
    addChild(background_);
}

void CLoadingResLayer::placeProgressBar() {
    const eng::Size size = CAutoScreen::sceneSize;
    progressBackground_ = pictureOrEmpty("LayerLoad/progressBg.png");
    progressBackground_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    progressBackground_->setPosition(size.width / 2, size.height / 4 - kBarDrop);
    addChild(progressBackground_);

    progressPicture_ = pictureOrEmpty("LayerLoad/progress.png");
    progress_ = eng::ProgressTimer::create(progressPicture_);
    progress_->setType(eng::ProgressTimer::Type::BAR);
    // A midpoint at the left and a change rate of 1 across and 0 upwards make the bar fill from
    // left to right at full height.
    progress_->setMidpoint(eng::Vec2(0, 0));
    progress_->setBarChangeRate(eng::Vec2(1, 0));
    progress_->setPercentage(0);
    progress_->setPosition(progressBackground_->getPosition());
    addChild(progress_, 1, kProgressTag);
}

void CLoadingResLayer::placeTitle() {
    const eng::Vec2 bar = progressBackground_->getPosition();
    title_ = pictureOrEmpty("LayerLoad/load_title.png");
    title_->setPosition(bar.x, bar.y + kTitleRise);
    addChild(title_);

    CResourcesManager* catalogue = GetResourcesManager();
    CResAnimate* record = catalogue->getResAnimate(kLoadingAnimation);
    // Without a record or its sheet an empty sprite stands in, so the layout below still has a
    // node to place.
    eng::Texture2D* sheet = record ? eng::TextureCache::getInstance().addImage(record->texture) : nullptr;
    loadingAnimation_ =
        sheet ? eng::Sprite::createWithTexture(sheet, record->frameRect) : eng::Sprite::create();
    if (eng::Animate* animate = catalogue->getAnimate(record))
        loadingAnimation_->runAction(eng::RepeatForever::create(animate));
    // Both sprites are placed by their centres, so half of each width puts the animation's left
    // edge on the title's right edge: widths of 200 and 40 give a shift of 120.
    const float shift = shownWidth(title_) / 2 + loadingAnimation_->getContentSize().width / 2;
    loadingAnimation_->setPosition(title_->getPositionX() + shift, title_->getPositionY());
    addChild(loadingAnimation_);
}

void CLoadingResLayer::placeStar() {
    const eng::Vec2 bar = progressBackground_->getPosition();
    star_ = pictureOrEmpty("LayerLoad/star.png");
    // The star sits at the right end of the bar's picture, where a full bar ends, and stays hidden
    // until finishLoading.
    star_->setPosition(bar.x + progressPicture_->getContentSize().width / 2, bar.y);
    star_->setVisible(false);
    addChild(star_, kStarZOrder);
}

void CLoadingResLayer::placeTipLabel() {
    const eng::Vec2 bar = progressBackground_->getPosition();
    tipLabel_ = CSpriteLabel::spriteLabelWithString("", CSpriteLabel::getDefaultFontName(), kTipFontSize);
    tipLabel_->setColor(eng::Color3B{255, 255, 0});
    tipLabel_->setPosition(bar.x, bar.y - kTipDrop);
    tipBacking_ = eng::LayerColor::create(kTipBacking);
    // Added before the label so that it is drawn beneath the text.
    addChild(tipBacking_);
    // This needs the backing to exist and the label to have its position, because fitTipBacking
    // uses both.
    showRandomTip();
    tipLabel_->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::TintBy::create(1, kTintRed, 0, 0),
                               eng::TintBy::create(1, static_cast<int16_t>(-kTintRed), 0, 0)})));
    addChild(tipLabel_);
}

// Without tips the label stays empty.
void CLoadingResLayer::showRandomTip() {
    // The test for an empty list also prevents a remainder by zero. The draw does not exclude the
    // tip already shown, so a tip may repeat.
    if (!instructions_.empty()) tipLabel_->setString(instructions_[random_() % instructions_.size()]);
    fitTipBacking();
}

// The backing holds the tip's text with a margin; without a text it does not show.
void CLoadingResLayer::fitTipBacking() {
    const eng::Size text = tipLabel_->getContentSize();
    tipBacking_->setVisible(text.width > 0);
    // The padding is 10 points on the left and right but 5 above and below: a text of 200 by 30
    // gets a backing of 220 by 40.
    const eng::Size size(text.width + 2 * kTipPadding, text.height + kTipPadding);
    tipBacking_->changeWidthAndHeight(size.width, size.height);
    const eng::Vec2 centre = tipLabel_->getPosition();
    // The backing is placed by its lower left corner, the label by its centre. With the centre at
    // (400, 100) and a backing of 220 by 40 the corner is (290, 80).
    tipBacking_->setPosition(centre.x - size.width / 2, centre.y - size.height / 2);
}

void CLoadingResLayer::changeGameInstruction(float) {
    showRandomTip();
}

// ---- Loading ------------------------------------------------------------------

int CLoadingResLayer::resources() {
    if (loadingStarted_) return resourceCount_;
    loadingStarted_ = true;
    // With no picture there would be no callback to finish the loading, so it is finished here.
    if (pictures_.empty()) {
        finishLoading();
        return 0;
    }
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    const std::weak_ptr<int> token = loadingToken_;
    for (const std::string& picture : pictures_) {
        // The cache may call back after this layer has gone, so the token is checked before any
        // member is used.
        cache.addImageAsync(picture, [this, token](eng::Texture2D* texture) {
            if (token.lock()) overLoadingCallBack(texture);
        });
    }
    return resourceCount_;
}

// The texture is not looked at: a picture that failed to load counts like any other, so one bad
// file cannot hold up the entry.
void CLoadingResLayer::overLoadingCallBack(eng::Texture2D*) {
    if (loadedCount_ >= resourceCount_) return;
    ++loadedCount_;
    // Multiplying before dividing keeps the whole-number result useful: three pictures give 33, 66
    // and 100, whereas dividing first would give 0 until the last.
    progress_->setPercentage(static_cast<float>(loadedCount_ * 100 / resourceCount_));
    if (loadedCount_ == resourceCount_) finishLoading();
}

void CLoadingResLayer::finishLoading() {
    // Needed for a room without pictures, where no callback has moved the bar.
    progress_->setPercentage(100);
    star_->runAction(
        eng::Spawn::create({eng::ScaleBy::create(1, kStarScale), eng::RotateBy::create(1, kStarTurn)}));
    star_->setVisible(true);
    // The entry does not wait for the star, whose one-second animation runs alongside the
    // connection.
    enterRoom();
}

// ---- Entering -----------------------------------------------------------------

void CLoadingResLayer::enterRoom() {
    if (entered_) return;
    entered_ = true;
    // The match line is built before connecting, so its digits exist by the time the enrolment
    // count arrives.
    if (isMatchRoom()) buildMatchLine();
    connectAndLogon();
    armLogonTimeout();
}

void CLoadingResLayer::connectAndLogon() {
    const tagGameServer& room = CGameData::getInstance()->getCurGameRoom();
    CFrameData* hub = GetFrameData();
    hub->doConnect(toUtf8(room.szServerAddr), room.wServerPort);
    // Both packets are handed over right after doConnect, without waiting for the connect result,
    // which is handled in ccNotifyWithSocketConnectResult.
    hub->sendPacketWithCompilatio();
    hub->sendPacketWithEnterRoomPageCount(1, GetProject()->gameClientVersion, true);
}

void CLoadingResLayer::armLogonTimeout() {
    // Armed on entering and again after a connect result that is not a failure. Both use one key,
    // so a single unschedule in stopForFailure cancels it.
    scheduleOnce([this](float dt) { logonGameRoomTimeout(dt); }, kLogonTimeoutSeconds, kTimeoutKey);
}

// The title and the loading animation give way to: start time, digits, seconds,
// enrolled, digits, persons; each piece anchored at its left middle.
void CLoadingResLayer::buildMatchLine() {
    title_->setVisible(false);
    loadingAnimation_->setVisible(false);
    const eng::Rect bar = progressBackground_->getBoundingBox();
    auto addPiece = [this](eng::Node* piece, float scale, int zOrder) {
        piece->setAnchorPoint(eng::Vec2(0, 0.5f));
        piece->setScale(scale);
        addChild(piece, zOrder);
    };
    auto makeDigits = [] {
        LabelAtlasEx* digits = LabelAtlasEx::createEx();
        // The digit picture is a row of cells, 36 by 44 points each, starting with '0'.
        digits->setMapFile("0", kDigitsMap, kDigitWidth, kDigitHeight, '0');
        return digits;
    };
    startTimePicture_ = pictureOrEmpty("LayerLoad/load_startTime.png");
    startTimeDigits_ = makeDigits();
    secondsPicture_ = pictureOrEmpty("LayerLoad/seconds.png");
    enrolPicture_ = pictureOrEmpty("LayerLoad/load_Register_person.png");
    enrolDigits_ = makeDigits();
    personsPicture_ = pictureOrEmpty("LayerLoad/person.png");
    addPiece(startTimePicture_, kWordScale, 0);
    addPiece(startTimeDigits_, kDigitScale, kDigitsZOrder);
    addPiece(secondsPicture_, kWordScale, 0);
    addPiece(enrolPicture_, kWordScale, 0);
    addPiece(enrolDigits_, kDigitScale, 0);
    addPiece(personsPicture_, kWordScale, 0);

    // Only the first piece is placed from the bar. Each later one reads the position and width of
    // the piece before it, so the calls must stay in left-to-right order.
    startTimePicture_->setPosition(bar.getMinX(), progressBackground_->getPositionY() + kTitleRise);
    placeAfter(startTimeDigits_, startTimePicture_, kStartDigitsGap * shownWidth(startTimeDigits_));
    // The gap is a share of the digits' shown width: one digit of 36 points at scale 0.7 is 25.2
    // wide, which gives a gap of about 2 points.
    placeAfter(secondsPicture_, startTimeDigits_, kSecondsGap * shownWidth(startTimeDigits_));
    placeAfter(enrolPicture_, secondsPicture_, kEnrolPictureGap * shownWidth(secondsPicture_));
    placeAfter(enrolDigits_, enrolPicture_, kEnrolDigitsGap * shownWidth(enrolPicture_));
    placeAfter(personsPicture_, enrolDigits_, kPersonsGap * shownWidth(enrolDigits_));
}

// The digits may have grown: the pictures after them move along.
void CLoadingResLayer::placeMatchDigits() {
    placeAfter(personsPicture_, enrolDigits_, kPersonsGap * shownWidth(enrolDigits_));
    // The enrolment picture keeps its place, so the gap before it shrinks as the start time gains
    // digits.
    placeAfter(secondsPicture_, startTimeDigits_, kSecondsGap * shownWidth(startTimeDigits_));
}

// ---- Outcomes -----------------------------------------------------------------

void CLoadingResLayer::ccNotifyWithGROnline(eng::Ref* object) {
    auto* notify = dynamic_cast<CNotify*>(object);
    // Only the match enrolment count carries the word; the room's on-line count does not.
    if (!notify || notify->getCode() != kMatchEnrolment || !startTimeDigits_) return;
    // One word carries two counts: the low 16 bits are the enrolled persons and the high 16 bits
    // the start time. 0x001E000C shows 30 seconds and 12 persons.
    const uint32_t word = notify->getParamWord(0);
    showCount(enrolDigits_, word & 0xFFFF);
    showCount(startTimeDigits_, word >> 16);
    placeMatchDigits();
}

void CLoadingResLayer::ccNotifyWithSocketConnectResult(eng::Ref* object) {
    GetFrameManager()->setLockScreenString(nullptr, 0);
    auto* notify = dynamic_cast<CNotify*>(object);
    // Any other result, even an object that is not a CNotify, counts as connected and leaves the
    // log-on to the time-out.
    if (notify && notify->getCode() == kSocketConnectFailed) {
        stopForFailure();
        showFailureAlert(kConnectFailKey);
        return;
    }
    armLogonTimeout();
}

void CLoadingResLayer::logonGameRoomTimeout(float) {
    stopForFailure();
    showFailureAlert(kLogonTimeoutKey);
}

// A failure ends the wait: the time-out must not bring a second alert later.
void CLoadingResLayer::stopForFailure() {
    progress_->stopAllActions();
    unschedule(kTimeoutKey);
}

void CLoadingResLayer::showFailureAlert(const char* key) {
    // From here on keyBackClicked treats the back key like the alert's button.
    failureAlertShown_ = true;
    const std::string text = tips_->valueForKey(key);
    GetFrameManager()->setAlertSystem(
        text.c_str(), this, static_cast<SEL_AlertHandler>(&CLoadingResLayer::ccAlertButtonWithSocketDisc),
        kAlertTypeOk, kAlertId, CFrameManager::kTopmostOverlayTag);
}

void CLoadingResLayer::ccAlertButtonWithSocketDisc(eng::Ref*) {
    leaveForLobby(true);
}

void CLoadingResLayer::ccNotifyWithSocketDisconnect(eng::Ref*) {
    GetFrameManager()->setLockScreenString(nullptr, 0);
    // Cancels the log-on time-out first, so that its alert cannot appear during the delay before
    // the lobby.
    stopForFailure();
    scheduleOnce([this](float dt) { ToLobby(dt); }, kToLobbySeconds, kToLobbyKey);
}

void CLoadingResLayer::ToLobby(float) {
    leaveForLobby(true);
}

void CLoadingResLayer::ccNotifyWithRoomEnterFailure(eng::Ref*) {
    GetFrameManager()->setLockScreenString(nullptr, 0);
    // Leaves at once, without an alert, and keeps the texture cache.
    leaveForLobby(false);
}

void CLoadingResLayer::ccNotifyWithUserReqFail(eng::Ref*) {
    GetFrameManager()->setLockScreenString(nullptr, 0);
    progress_->stopAllActions();
    // This does not go to the lobby itself; the close is reported as a lost connection, and
    // ccNotifyWithSocketDisconnect then schedules the way back.
    GetFrameData()->setSocketClose(true);
}

// The user confirmed an alert that ends the server link: close it; its close
// report then leads to the lobby, as any lost connection does.
void CLoadingResLayer::ccNotifyWithSocketCloseLink(eng::Ref*) {
    CFrameData* hub = GetFrameData();
    if (hub->hasSocket()) {
        hub->setSocketClose(true);
    } else {
        // Without a socket no close report would follow, so the layer has to leave by itself.
        leaveForLobby(true);
    }
}

void CLoadingResLayer::keyBackClicked() {
    // The frame manager gets the key first and tells what it closed. Unless that was the lock or a
    // failure alert has been shown, this layer does nothing more, so the back key does not
    // interrupt a normal load.
    const int closed = GetFrameManager()->getAndroidCancelClick();
    if (closed == CFrameManager::CancelLock) {
        GetFrameData()->setSocketClose(false);
    } else if (failureAlertShown_) {
        // The failure alert is the only way on; the back key answers it.
        leaveForLobby(true);
    }
}

void CLoadingResLayer::leaveForLobby(bool dropTextures) {
    eng::RefPtr<CLoadingResLayer> keep(this);  // the router replaces this layer while we run
    // A disconnect may have scheduled ToLobby already; without this it could lead to the lobby a
    // second time.
    unschedule(kToLobbyKey);
    CFrameData* hub = GetFrameData();
    // The socket may be gone by now, for example after a disconnect, so it is removed only if
    // there is one.
    if (hub->hasSocket()) hub->setSocketCloseAndRemove();
    if (dropTextures) eng::TextureCache::getInstance().removeAllTextures();
    // Comes last because it sets off the replacement of this layer; the socket and the textures
    // are dealt with by then.
    PostLayerNotification(screen::kLobbyScene, "");
}
