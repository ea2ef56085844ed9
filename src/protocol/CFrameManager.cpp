#include "protocol/CFrameManager.h"

#include <algorithm>

#include "app/ProjectDefine.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"

namespace {

CFrameManager* gManager = nullptr;

constexpr const char* kUpdateKey = "frameUpdate";
constexpr float kFrameInterval = 1.0f / 60;
constexpr float kLockTimeout = 200;
constexpr const char* kLockTimeoutText = "操作失败，可能因为网络不稳定，请重试...";
constexpr int kAlertTypeOk = 1;
constexpr int kTopmostTag = 1001;
constexpr int kLockModeRemove = 0;
constexpr int kLockModeShow = 1;

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

CFrameManager* CFrameManager::shareManager() {
    if (!gManager) {
        gManager = new CFrameManager();
        // Started first, so what it uses is reset after it.
        gManager->start();
        eng::ResetRegistry::add(&CFrameManager::destroyInstance);
    }
    return gManager;
}

void CFrameManager::destroyInstance() {
    if (gManager) gManager->release();
    gManager = nullptr;
}

void CFrameManager::start() {
    GetProject();
    eng::Director::getInstance()->getScheduler()->schedule(
        this, kUpdateKey, [this](float dt) { frameUpdate(dt); }, kFrameInterval);
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref*) { lockShown_ = false; }, "ccNd_CSpriteLockRemove");
}

CFrameManager::~CFrameManager() {
    if (eng::Director::hasInstance())
        eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

void CFrameManager::frameUpdate(float dt) {
    lockTimer_ += dt;
    if (!lockShown_ || lockTimer_ <= kLockTimeout) return;
    removeLock();
    setAlertSystem(kLockTimeoutText, nullptr, nullptr, kAlertTypeOk, 0, kTopmostTag);
}

CFrameManager* GetFrameManager() {
    return CFrameManager::shareManager();
}

void CFrameManager::setAlertShow(const char* title, const char* text, eng::Ref* target,
                                 SEL_AlertHandler selector, int type, bool animated, int tag) {
    removeLock();
    alerts_.push_back(
        AlertRequest{false, textOf(title), textOf(text), target, selector, type, 0, animated, tag});
}

void CFrameManager::setAlertSystem(const char* text, eng::Ref* target, SEL_AlertHandler selector, int type,
                                   uint8_t alertId, int tag) {
    removeLock();
    alerts_.push_back(AlertRequest{true, {}, textOf(text), target, selector, type, alertId, true, tag});
}

void CFrameManager::setLockScreenString(const char* text, int mode, bool /*unused*/) {
    locks_.push_back(LockRequest{textOf(text), mode});
    if (mode == kLockModeRemove || !text) {
        removeLock();
    } else if (mode == kLockModeShow) {
        lockShown_ = true;
        lockText_ = text;
        lockTimer_ = 0;
    }
}

void CFrameManager::setLockScreenString(const char* text, eng::Ref* /*layer*/) {
    setLockScreenString(text, kLockModeShow);
}

void CFrameManager::addRootWaitingLabel(const char* text, float /*fontSize*/, int /*zOrder*/) {
    waitingLabels_.push_back(textOf(text));
}

void CFrameManager::removeLock() {
    lockShown_ = false;
    lockText_.clear();
}

void CFrameManager::clearRecordedRequests() {
    alerts_.clear();
    locks_.clear();
    waitingLabels_.clear();
}

void CFrameManager::addManagerArray(DataArray array, bool replace) {
    if (array.empty()) return;
    const _DataType type = array.front()->getDataType();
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
        if (stored.front()->getDataType() == type) return &stored;
    }
    return nullptr;
}

void CFrameManager::setUserItem(CSpriteUser* item) {
    if (!item) return;
    const uint16_t chair = item->getChairId();
    for (auto& stored : users_) {
        bool sameUser = stored->getUserId() == item->getUserId();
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
        if (stored->getUserId() == userId) return stored.get();
    }
    return nullptr;
}

CSpriteUser* CFrameManager::getUserItemSelf() const {
    return getUserItem(GetFrameData()->getUserID());
}

CSpriteUser* CFrameManager::getUserItemWithChairID(uint16_t chairId) const {
    const uint16_t table = GetFrameData()->getTableID();
    for (const auto& stored : users_) {
        if (stored->getChairId() == chairId && stored->getTableId() == table) return stored.get();
    }
    return nullptr;
}

bool CFrameManager::removeUserItem(CSpriteUser* item) {
    auto it = std::find(users_.begin(), users_.end(), item);
    if (it == users_.end()) return false;
    users_.erase(it);
    return true;
}

void CFrameManager::removeOtherPlayers() {
    const uint32_t self = GetFrameData()->getUserID();
    std::erase_if(users_, [self](const eng::RefPtr<CSpriteUser>& item) { return item->getUserId() != self; });
}
