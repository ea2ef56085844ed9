// The room controller's creation, life cycle and tick.
#include "room/CGameManager.h"

#include <algorithm>
#include <vector>

#include "app/AutoScreen.h"
#include "app/ProjectDefine.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/ProtocolConstants.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CFishManager.h"
#include "room/CGameScene.h"
#include "room/CLockFishManager.h"
#include "room/CSystemMessageBar.h"
#include "room/CTraceManager.h"
#include "ui/actions/ShakeAction.h"

namespace {

// Drawing orders of the manager layers within gameScene_, not within this layer. The lock layer
// and the blast machine share order 4.
constexpr int kFishZOrder = 1;
constexpr int kBulletZOrder = 2;
constexpr int kCannonZOrder = 3;
constexpr int kLockZOrder = 4;
constexpr int kBlastZOrder = 4;
constexpr int kCoinZOrder = 5;
constexpr float kBlastInterval = 5;
constexpr float kBlastThreshold = 200;
// Bar width and height are shares of the scene size, while kBarBottom is a share of the play
// field's height.
constexpr float kBarWidth = 0.75f;
constexpr float kBarHeight = 0.05f;
constexpr float kBarBottom = 0.72f;
constexpr const char* kShotKey = "userFireBufProcess";

}  // namespace

// A borrowed pointer that keeps no reference. init and restartVisit set it, and the destructor
// clears it only while it still points to the dying room.
CGameManager* CGameManager::m_pGameClient = nullptr;

void CGameManager::forgetInstance() {
    m_pGameClient = nullptr;
}

// When init fails, the room is not yet in the autorelease pool and is deleted directly. On success
// the caller must retain it or add it to a parent.
CGameManager* CGameManager::gameManager() {
    auto* room = new CGameManager();
    if (!room->init()) {
        delete room;
        return nullptr;
    }
    return static_cast<CGameManager*>(room->autorelease());
}

// The scene is returned even when the room could not be made; it is then empty.
eng::Scene* CGameManager::gameManagerScene() {
    eng::Scene* scene = eng::Scene::create();
    if (CGameManager* room = gameManager()) scene->addChild(room);
    return scene;
}

// The order matters: the message bar is placed by the size of gameScene_, and startVisit adds the
// managers to gameScene_, so the play field has to exist first.
bool CGameManager::init() {
    if (!eng::Layer::init()) return false;
    // The managers reach the room through the live controller from the start.
    m_pGameClient = this;
    eng::ResetRegistry::add(&CGameManager::forgetInstance);
    addPlayField();
    addSystemMessageBar();
    startVisit();
    return true;
}

// Starts a new visit on the same controller. The play field, the path store and a message bar
// without text stay; the managers and the visit's state are made anew by startVisit.
void CGameManager::restartVisit() {
    m_pGameClient = this;
    // What the visit scheduled and listened for goes, and so does what it put on
    // this layer (the waiting lock).
    unscheduleAllCallbacks();
    stopAllActions();
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    waitingLock_ = nullptr;
    // The children are collected first because removeChild changes the list being walked. The
    // references keep each node alive until its turn.
    std::vector<eng::RefPtr<eng::Node>> added;
    for (eng::Node* child : getChildren())
        if (child != gameScene_.get() && child != messageBar_.get() && child != traceManager_.get())
            added.emplace_back(child);
    for (const auto& child : added) removeChild(child.get());
    // New managers come onto the first scene; the path store keeps its thread.
    eng::Node* const managers[] = {fishManager_.get(),     bulletManager_.get(), cannonManager_.get(),
                                   lockFishManager_.get(), blastMachine_.get(),  coinManager_.get()};
    // The old managers must leave the play field now, while the members still point to them;
    // addManagers overwrites those members.
    for (eng::Node* layer : managers) layer->removeFromParent();
    gameScene_->restoreFirstScene();
    // A bar that never got a text is as it was made.
    if (!messageBar_->getTexts().empty()) {
        removeChild(messageBar_.get());
        addSystemMessageBar();
    }
    // Runs before startVisit, which connects this kept store to the new fish manager.
    traceManager_->Clear();
    traceManager_->StartBuilder();
    startVisit();
}

void CGameManager::addPlayField() {
    gameScene_ = CGameScene::create();
    gameScene_->setPosition(0, 0);
    addChild(gameScene_.get());
}

// Centres the bar across the play field. With scene and field both 1280 by 720, the bar is 960 by
// 36, at x = 640 - 480 = 160 and y = 518.4.
void CGameManager::addSystemMessageBar() {
    const eng::Size& size = CAutoScreen::sceneSize;
    const eng::Size bar(size.width * kBarWidth, size.height * kBarHeight);
    messageBar_ = CSystemMessageBar::create(bar);
    const eng::Size& field = gameScene_->getContentSize();
    messageBar_->setPosition(field.width / 2 - bar.width / 2, field.height * kBarBottom);
    addChild(messageBar_.get());
}

void CGameManager::copyAccountData() {
    CFrameData* hub = GetFrameData();
    m_wChairID = hub->getChairID();
    m_wTableID = hub->getTableID();
    m_dwUserID = hub->getUserID();
}

void CGameManager::addManagers() {
    fishManager_ = CFishManager::fishManager();
    bulletManager_ = CBulletManager::bulletManager();
    cannonManager_ = CCannonManager::cannonManager();
    lockFishManager_ = CLockFishManager::create();
    blastMachine_ = CBlastMachineManager::create(kBlastInterval, kBlastThreshold);
    coinManager_ = CCoinManager::coinManager();
    eng::RefPtr<CCannonManager> cannons(cannonManager_);
    // The callback holds its own reference to the cannon manager, so it stays valid even after
    // cannonManager_ has been given another one.
    blastMachine_->setCallback([cannons] { cannons->blastMachine(); });
    const std::pair<eng::Node*, int> layers[] = {
        {fishManager_.get(), kFishZOrder},     {bulletManager_.get(), kBulletZOrder},
        {cannonManager_.get(), kCannonZOrder}, {lockFishManager_.get(), kLockZOrder},
        {blastMachine_.get(), kBlastZOrder},   {coinManager_.get(), kCoinZOrder}};
    for (const auto& [layer, zOrder] : layers) {
        layer->setPosition(0, 0);
        gameScene_->addChild(layer, zOrder);
    }
    // A restarted visit keeps its path store.
    if (!traceManager_) {
        // The traces are loaded once per controller. The store is a child of this layer, not of
        // gameScene_, and restartVisit spares it by name.
        traceManager_ = CTraceManager::create();
        traceManager_->LoadTraces(CTraceManager::kTraceFile);
        addChild(traceManager_.get());
    }
    // Needed on each visit, also with a kept store, because the fish manager is always new.
    fishManager_->setTraceManager(traceManager_.get());
}

void CGameManager::showGuideOnce() {
    eng::UserDefault& settings = eng::UserDefault::getInstance();
    if (settings.getIntegerForKey(kGuideFlagKey) != 0) return;
    settings.setIntegerForKey(kGuideFlagKey, 1);
    // The room guide layer goes here (drawing order 5) once it exists.
}

// Shared by init and restartVisit. State is reset and the managers are built before the delegate
// and the timers are set, so neither meets leftovers of an earlier visit.
void CGameManager::startVisit() {
    initDelegate();
    // Until this turns true, onFrame returns at once: no manager is ticked and the shot clocks
    // stand still.
    configReceived_ = false;
    config_ = {};
    copyAccountData();
    addManagers();
    changeTableGuard_ = false;
    tableChangeHandled_ = false;
    propLabelsLive_ = true;
    pendingLockFish_ = pendingAutoFire_ = pendingAcc_ = pendingPrize_ = 0;
    ownBulletKind_ = ownMultiple_ = 0;
    setFrozen(false, nullptr);
    lockFishState_ = accState_ = lockTableState_ = autoFireState_ = kSkillIdle;
    for (auto& queue : fireBuf_) queue.clear();
    resetGameClient();
    // The clocks start at the cap that onFrame lets them reach, as if each seat's last shot were
    // long past.
    shotClock_.fill(kShotInterval);
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref* notify) { ccNotifyWithSocketDisc(notify); }, "ccNd_Socket_Disconnect");
    showGuideOnce();
    firstScenePending_ = true;
    matchNumber_ = 1;
    roundValue_ = 0;
    firstRoundCountdown_ = kFirstRoundCountdown;
    roundRunning_ = false;
    GetFrameManager()->setLayerDefaultValue();
    CFrameData* hub = GetFrameData();
    hub->setGameDelegate(this);
    schedule([this](float dt) { onFrame(dt); }, kFrameKey, kFrameInterval);
    schedule([this](float dt) { userFireBufProcess(dt); }, kShotKey, kShotInterval);
    // Sent after setGameDelegate, so that an answer finds this room as the delegate.
    hub->sendPacketWithRequestChairUserInfo(m_wTableID, kInvalidChair);
    setKeypadEnabled(true);
}

// Only the live room resets the shared state. If a second room's init has already moved
// m_pGameClient, the old one just drops its own observers and shots.
CGameManager::~CGameManager() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    for (auto& queue : fireBuf_) queue.clear();
    // A room the router already replaced by a new one leaves the new visit alone.
    if (m_pGameClient != this) return;
    m_pGameClient = nullptr;
    CFrameData* hub = GetFrameData();
    if (hub->getGameDelegate() == this) hub->setGameDelegate(nullptr);
    hub->setRoomPhase(kRoomPhaseNone);
    GetFrameManager()->removeOtherPlayers();
}

void CGameManager::onEnter() {
    eng::Layer::onEnter();
    CGameData::getInstance()->setTableChangeState(kTableChangeIdle);
}

void CGameManager::onExit() {
    // A room that is still retained after leaving the stage gets no more notices. The destructor
    // repeats the call for a room that never entered.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    eng::Layer::onExit();
}

void CGameManager::resetGameClient() {
    if (gameScene_) gameScene_->resetGameView();
}

// ---- The tick ---------------------------------------------------------------

void CGameManager::onFrame(float dt) {
    if (!configReceived_) return;
    // Fish move first, so the managers after them work with this frame's positions. Only the first
    // three are told of a freeze; the path store and the shot clocks run on through it.
    fishManager_->OnFrame(dt, frozen_);
    cannonManager_->onFrame(dt, frozen_);
    bulletManager_->onFrame(dt, frozen_);
    lockFishManager_->OnFrame(dt);
    traceManager_->OnFrame(dt);
    for (float& clock : shotClock_) clock = std::min(clock + dt, kShotInterval);
    if (autoFireState_ == kSkillRunning) cannonManager_->setFireFlag(true);
}

void CGameManager::setFrozen(bool frozen, CFish* /*fish*/) {
    frozen_ = frozen;
    // Any earlier timeout is cancelled first. Otherwise a second freeze would be ended too soon by
    // the timer of the first.
    unschedule(kFreezeKey);
    // Its end notice is dropped while the application is in the background.
    if (frozen) scheduleOnce([this](float) { frozen_ = false; }, kFreezeTimeoutSeconds, kFreezeKey);
}

void CGameManager::shakeRoom() {
    stopActionByTag(kShakeTag);
    // A shake stopped midway can leave the layer displaced, so it is put back before the next one
    // starts; offsets would add up otherwise.
    setPosition(0, 0);
    eng::Action* shake = ShakeAction::create(kShakeSeconds, kShakeStrength);
    shake->setTag(kShakeTag);
    runAction(shake);
}

void CGameManager::setOwnCannon(int32_t multiple, int32_t bulletKind) {
    ownMultiple_ = multiple;
    ownBulletKind_ = bulletKind;
}

bool CGameManager::isBulletKindKnown(int32_t kind) const {
    // A kind whose speed would not move its bullet is none.
    return game::isBulletKind(kind) && static_cast<size_t>(kind) < config_.bulletSpeed.size() &&
           config_.bulletSpeed[static_cast<size_t>(kind)] > 0;
}

float CGameManager::getBulletSpeed(int32_t kind) const {
    return isBulletKindKnown(kind) ? config_.bulletSpeed[static_cast<size_t>(kind)] : 0;
}

// The index is checked against the length of bulletSpeed, so netSize must be at least as long.
float CGameManager::getNetSize(int32_t kind) const {
    return isBulletKindKnown(kind) ? config_.netSize[static_cast<size_t>(kind)] : 0;
}

bool CGameManager::isMatchRoom() const {
    // Kind 0 is no kind: an unread configuration makes no match room.
    const CProjectDefine* project = GetProject();
    return project->matchKindID != 0 && project->currentKindID == project->matchKindID;
}

bool CGameManager::isNormalRoom() const {
    const CProjectDefine* project = GetProject();
    return project->currentKindID == project->gameKindID;
}

// ---- Shots of any seat --------------------------------------------------------

void CGameManager::userFireBufProcess(float /*dt*/) {
    for (uint16_t seat = 0; seat < kSeatCount; ++seat) {
        std::deque<CMD_S_UserFire>& queue = fireBuf_[seat];
        // The oldest shot waits at the front until its seat may show one again.
        if (queue.empty() || !shotDue(shotClock_[seat])) continue;
        // A seat that fell behind shows two shots a turn until it catches up.
        const int turn = queue.size() > kCatchUpQueueLength ? 2 : 1;
        // With one shot more than kCatchUpQueueLength waiting, two are shown and the next turn is
        // back to one.
        for (int i = 0; i < turn && !queue.empty(); ++i) {
            // Copied before the pop, which destroys the queue's element. The queue is already up
            // to date when showShot runs.
            const CMD_S_UserFire shot = queue.front();
            queue.pop_front();
            shotClock_[seat] = 0;
            showShot(shot);
        }
    }
}

// Drops only the waiting shots and leaves the seat's clock alone. An invalid seat is ignored.
void CGameManager::clearFireBuf(uint16_t seat) {
    if (game::isSeat(seat)) fireBuf_[seat].clear();
}
