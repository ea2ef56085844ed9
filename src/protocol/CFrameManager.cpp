#include "protocol/CFrameManager.h"

#include <algorithm>

#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"
#include "protocol/CRecordingPresenter.h"
#include "protocol/ProtocolConstants.h"

namespace {

CFrameManager* gManager = nullptr;
CFrameManager::PresenterFactory gPresenterFactory = nullptr;

constexpr const char* kUpdateKey = "frameUpdate";
constexpr float kFrameInterval = 1.0f / 60;
// In seconds, measured by the frame ticks since the lock was last shown.
constexpr float kLockTimeout = 200;
constexpr float kSceneFadeSeconds = 2;
constexpr const char* kLockTimeoutText = "操作失败，可能因为网络不稳定，请重试...";
constexpr int kLockModeRemove = 0;
constexpr int kLockModeShow = 1;

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

// Never returns null: with no factory, or one that yields nothing, a recording presenter is used.
// The rest of the class relies on this and calls presenter_ without a test.
std::unique_ptr<CFramePresenter> makePresenter() {
    if (gPresenterFactory) {
        if (auto presenter = gPresenterFactory()) return presenter;
    }
    return std::make_unique<CRecordingPresenter>();
}

}  // namespace

CFrameManager::CFrameManager() : presenter_(makePresenter()) {}

CFrameManager* CFrameManager::shareManager() {
    if (!gManager) {
        // Assigned before start(), so that a call to shareManager made during the start finds this
        // instance and does not create another.
        gManager = new CFrameManager();
        // Started first, so what it uses is reset after it.
        gManager->start();
        eng::ResetRegistry::add(&CFrameManager::destroyInstance);
    }
    return gManager;
}

void CFrameManager::destroyInstance() {
    // Gives up the reference that came with new; the object goes away once no one else holds it.
    if (gManager) gManager->release();
    gManager = nullptr;
    gPresenterFactory = nullptr;  // what the launch installs goes with the process state
}

void CFrameManager::setPresenterFactory(PresenterFactory factory) {
    gPresenterFactory = factory;
    // An existing manager changes over at once, and what the old presenter had recorded is lost
    // with it. Otherwise the factory is used when the manager is made.
    if (gManager) gManager->presenter_ = makePresenter();
}

void CFrameManager::start() {
    GetProject();
    eng::Director::getInstance()->getScheduler()->schedule(
        this, kUpdateKey, [this](float dt) { frameUpdate(dt); }, kFrameInterval);
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref*) { forgetDetachedLock(); }, "ccNd_CSpriteLockRemove");
    // The cast gives null for a notification object that is not a node, and putShownAlert ignores
    // null.
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref* alert) { putShownAlert(dynamic_cast<eng::Node*>(alert)); },
        "ccNd_SpriteAlertShow");
}

CFrameManager::~CFrameManager() {
    // The tick and both observers capture this, so they must be gone before the object is. The
    // test avoids creating a director during teardown just to unschedule from it.
    if (eng::Director::hasInstance())
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

CFrameManager* GetFrameManager() {
    return CFrameManager::shareManager();
}

// ---- Root and overlays ---------------------------------------------------------

void CFrameManager::setRootScene(eng::Scene* scene) {
    if (!scene) return;
    eng::Director* director = eng::Director::getInstance();
    if (!rootScene_) {
        // Already running (started before the frame manager knew it): only taken as the root.
        if (director->getRunningScene() != scene) director->runWithScene(scene);
    } else if (scene != rootScene_.get()) {
        director->replaceScene(eng::TransitionFade::create(kSceneFadeSeconds, scene));
        fadingScene_ = rootScene_;
    }
    rootScene_ = scene;
}

void CFrameManager::setRootLayer(eng::Layer* layer) {
    eng::RefPtr<eng::Layer> keep(layer);
    eng::RefPtr<eng::Scene> fading = std::move(fadingScene_);
    fadingScene_ = nullptr;
    if (rootLayer_ && fading && rootLayer_->getParent() == fading.get()) {
        retireRootLayer();
    } else if (rootLayer_) {
        rootLayer_->removeAllChildren();
        rootLayer_->removeFromParent();
    }
    forgetDetachedLock();
    rootLayer_ = layer;
    if (layer && rootScene_) rootScene_->addChild(layer);
}

// The screen of a scene that fades out stays on it, so the fade shows it going
// to black rather than an emptied scene; it goes with its scene when the fade
// ends. Until then it is only a picture: it left the screen as a removed layer
// does (schedules, actions, touches and keys stopped) and hears no notification.
void CFrameManager::retireRootLayer() {
    eng::Layer* retired = rootLayer_.get();
    retired->dispatchExitTransitionDidStart();
    retired->dispatchExit();
    retired->cleanup();
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    std::vector<eng::Node*> nodes{retired};
    while (!nodes.empty()) {
        eng::Node* node = nodes.back();
        nodes.pop_back();
        center.removeAllObservers(node);
        nodes.insert(nodes.end(), node->getChildren().begin(), node->getChildren().end());
    }
    // A lock on it fades out with it: the next screen has none.
    for (eng::Node* node = lock_ ? lock_->getParent() : nullptr; node; node = node->getParent()) {
        if (node == retired) {
            lock_ = nullptr;
            lockText_.clear();
            break;
        }
    }
}

void CFrameManager::setRootEnded() {
    eng::Director::getInstance()->end();
}

eng::Node* CFrameManager::rootChild(int tag) const {
    return rootLayer_ ? rootLayer_->getChildByTag(tag) : nullptr;
}

void CFrameManager::setLayerDefaultValue() {
    presenter_->setAlertCancel(false);
}

int CFrameManager::getAndroidCancelClick() {
    // One press closes one thing, from the top down: the three overlays first, then the lock, then
    // the alert.
    for (int tag : {kTopmostOverlayTag, kTopOverlayTag, kMiddleOverlayTag}) {
        if (eng::Node* overlay = rootChild(tag)) {
            overlay->removeFromParent();
            return CancelOverlay;
        }
    }
    // A lock that has already left the screen would otherwise use up the press.
    forgetDetachedLock();
    if (lock_) {
        removeLock();
        return CancelLock;
    }
    if (presenter_->getAlertCancel()) {
        // The alert is not removed here; the presenter is told of the cancel.
        presenter_->postAlertCancel();
        return CancelAlert;
    }
    return CancelNothing;
}

// ---- Lock ----------------------------------------------------------------------

void CFrameManager::frameUpdate(float dt) {
    // Runs on without a lock as well, which does no harm because showLock sets it back to 0.
    lockTimer_ += dt;
    forgetDetachedLock();
    if (!lock_ || lockTimer_ <= kLockTimeout) return;
    removeLock();
    setAlertSystem(kLockTimeoutText, nullptr, nullptr, kAlertTypeOk, 0, kTopmostOverlayTag);
}

void CFrameManager::setLockScreenString(const char* text, int mode, bool /*unused*/) {
    showLockOn(text, mode, rootLayer_.get());
}

void CFrameManager::setLockScreenString(const char* text, eng::Node* layer) {
    showLockOn(text, kLockModeShow, layer);
}

void CFrameManager::showLockOn(const char* text, int mode, eng::Node* parent) {
    // Recorded before the mode is looked at, so a request with an unknown mode is listed although
    // it does nothing.
    locks_.push_back(LockRequest{textOf(text), mode});
    // A null text takes the lock away even when the mode says show.
    if (mode == kLockModeRemove || !text) {
        removeLock();
    } else if (mode == kLockModeShow) {
        showLock(text, parent);
    }
}

void CFrameManager::showLock(const char* text, eng::Node* parent) {
    forgetDetachedLock();
    lockTimer_ = 0;
    lockText_ = text;
    // One lock at a time: a second request changes the text and restarts the timeout, but the lock
    // stays on its first parent.
    if (lock_) {
        presenter_->setLockText(lock_.get(), lockText_);
        return;
    }
    const eng::Size& size = eng::Director::getInstance()->getWinSize();
    lock_ = presenter_->createLock(lockText_, size.width, size.height);
    // A lock made without a parent is kept but not marked as attached. forgetDetachedLock would
    // otherwise take the missing parent for a removal.
    lockAttached_ = lock_ && parent;
    if (lockAttached_) parent->addChild(lock_.get(), kLockZOrder, kLockTag);
}

void CFrameManager::removeLock() {
    // The members are cleared before the node leaves its parent, so whatever the removal sets off
    // finds no lock. The local reference keeps the node alive until then.
    eng::RefPtr<eng::Node> lock = std::move(lock_);
    lock_ = nullptr;
    lockText_.clear();
    if (lock) lock->removeFromParent();
}

// A lock that left its layer (its layer emptied, or it destroyed itself) is gone.
void CFrameManager::forgetDetachedLock() {
    if (lock_ && lockAttached_ && !lock_->getParent()) {
        lock_ = nullptr;
        lockText_.clear();
    }
}

// Centred across the scene, a quarter of its height up, over the root layer.
void CFrameManager::addRootWaitingLabel(const char* text, float fontSize, int zOrder) {
    // Noted first, so the text is on record even if no label is made or placed.
    waitingLabels_.push_back(textOf(text));
    eng::Node* label = presenter_->createWaitingLabel(waitingLabels_.back(), fontSize);
    if (!label) return;
    if (!rootLayer_) {
        eng::Log::error("waiting text \"%s\" dropped: no root layer", waitingLabels_.back().c_str());
        return;
    }
    const eng::Size scene = eng::Director::getInstance()->getWinSize();
    // The position is the left edge: a label 200 wide in a scene of 1280 by 720 goes to x 640 -
    // 100 = 540 and y 180.
    label->setPosition(scene.width / 2 - label->getContentSize().width / 2, scene.height / 4);
    rootLayer_->addChild(label, zOrder);
}

// ---- Alerts --------------------------------------------------------------------

void CFrameManager::setAlertShow(const char* title, const char* text, eng::Ref* target,
                                 SEL_AlertHandler selector, int type, bool animated, int tag) {
    showAlert(AlertRequest{false, textOf(title), textOf(text), target, selector, type, 0, animated, tag});
}

void CFrameManager::setAlertSystem(const char* text, eng::Ref* target, SEL_AlertHandler selector, int type,
                                   uint8_t alertId, int tag) {
    // A system alert has no title and is always animated; its id tells the handler which alert was
    // answered.
    showAlert(AlertRequest{true, {}, textOf(text), target, selector, type, alertId, true, tag});
}

void CFrameManager::showAlert(const AlertRequest& request) {
    // An alert ends the wait, so the lock goes even if the presenter then returns no node or there
    // is no layer.
    removeLock();
    eng::Node* alert = presenter_->createAlert(request);
    if (!alert) return;
    if (!rootLayer_) {
        eng::Log::error("alert \"%s\" dropped: no root layer", request.text.c_str());
        return;
    }
    rootLayer_->addChild(alert, kAlertZOrder, request.tag);
}

// An alert that showed itself: over the current screen like those asked of the
// manager, under the tag it already has. One already placed stays where it is.
void CFrameManager::putShownAlert(eng::Node* alert) {
    // Tested before the lock is touched, so an alert that is already placed leaves the lock alone.
    if (!alert || alert->getParent()) return;
    removeLock();
    if (!rootLayer_) {
        eng::Log::error("shown alert dropped: no root layer");
        return;
    }
    rootLayer_->addChild(alert, kAlertZOrder, alert->getTag());
}

const std::vector<CFrameManager::AlertRequest>& CFrameManager::getAlertRequests() const {
    // Static, so that the returned reference stays valid when the presenter does not record.
    static const std::vector<AlertRequest> kNone;
    auto* recording = dynamic_cast<const CRecordingPresenter*>(presenter_.get());
    return recording ? recording->getAlertRequests() : kNone;
}

void CFrameManager::clearRecordedRequests() {
    if (auto* recording = dynamic_cast<CRecordingPresenter*>(presenter_.get())) recording->clear();
    locks_.clear();
    waitingLabels_.clear();
}

// ---- Data arrays and users ----------------------------------------------------

void CFrameManager::addManagerArray(DataArray array, bool replace) {
    // The type of an array is read from its first element, here and in each later search, so an
    // empty one must never be stored.
    if (array.empty()) return;
    const _DataType type = array.front()->getDataType();
    // Takes out the first array of the same type; the new one goes to the end. Without replace,
    // getManagerArray goes on returning the older one.
    if (replace) {
        auto it = std::find_if(dataArrays_.begin(), dataArrays_.end(), [type](const DataArray& stored) {
            return stored.front()->getDataType() == type;
        });
        if (it != dataArrays_.end()) dataArrays_.erase(it);
    }
    dataArrays_.push_back(std::move(array));
}

const CFrameManager::DataArray* CFrameManager::getManagerArray(_DataType type) const {
    for (const auto& stored : dataArrays_) {
        // Points into the registry, so it should not be kept across addManagerArray, which may
        // erase that array.
        if (stored.front()->getDataType() == type) return &stored;
    }
    return nullptr;
}

void CFrameManager::setUserItem(CSpriteUser* item) {
    if (!item) return;
    const uint16_t chair = item->getChairId();
    for (auto& stored : users_) {
        bool sameUser = stored->getUserId() == item->getUserId();
        // A chair holds one user: if user 7 is stored on chair 2 and user 9 arrives on chair 2,
        // the entry of user 7 is replaced. Users without a seat share kInvalidChair and must not
        // push each other out.
        bool sameChair = chair != kInvalidChair && stored->getChairId() == chair;
        if (sameUser || sameChair) {
            stored = item;
            return;
        }
    }
    users_.emplace_back(item);
}

CSpriteUser* CFrameManager::getUserItem(uint32_t userId) const {
    for (const auto& stored : users_) {
        // The registry keeps the ownership; a caller that may cause a removal has to hold its own
        // reference.
        if (stored->getUserId() == userId) return stored.get();
    }
    return nullptr;
}

CSpriteUser* CFrameManager::getUserItemSelf() const {
    return getUserItem(GetFrameData()->getUserID());
}

CSpriteUser* CFrameManager::getUserItemWithChairID(uint16_t chairId) const {
    // Chair numbers repeat from table to table, so the search is limited to the own table.
    const uint16_t table = GetFrameData()->getTableID();
    for (const auto& stored : users_) {
        if (stored->getChairId() == chairId && stored->getTableId() == table) return stored.get();
    }
    return nullptr;
}

bool CFrameManager::removeUserItem(CSpriteUser* item) {
    // Compares the object and not the user id, so an item that has since been replaced is not
    // found and the result is false.
    auto it = std::find(users_.begin(), users_.end(), item);
    if (it == users_.end()) return false;
    users_.erase(it);
    return true;
}

void CFrameManager::removeOtherPlayers() {
    const uint32_t self = GetFrameData()->getUserID();
    // Drops the registry's references to everyone but the own user, whose item stays if it was
    // there.
    std::erase_if(users_, [self](const eng::RefPtr<CSpriteUser>& item) { return item->getUserId() != self; });
}
