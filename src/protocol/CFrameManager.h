#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CNotify.h"
#include "app/CSpriteParamData.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFramePresenter.h"
#include "protocol/CSpriteData.h"
#include "protocol/CSpriteUser.h"

// The one object screens use to reach the top of the screen: the root scene
// and layer, the overlays on it, alerts and the waiting lock over the current
// screen, the lists of records the login server sent (data arrays) and the
// registry of known users.
//
// Alerts and locks are made by a presenter (CFramePresenter): the widget
// folder installs a factory for the real ones; without it, alert requests are
// recorded and a plain node stands in for the lock.
//
// Its parameter pack is that of the last routing request: texts[0] the target
// name, texts[1] the sub-target of the screens that read one, moreValues the
// two numbers and firstReference the callback target; the opened screen reads
// them from here.
class CFrameManager : public eng::Node, public CSpriteParamData {
public:
    using DataArray = std::vector<eng::RefPtr<CSpriteData>>;
    using UserList = std::vector<eng::RefPtr<CSpriteUser>>;
    using AlertRequest = CAlertRequest;
    using PresenterFactory = std::unique_ptr<CFramePresenter> (*)();
    // One call of setLockScreenString, as it was asked.
    struct LockRequest {
        std::string text;
        int mode = 0;
    };

    static constexpr int kMiddleOverlayTag = 999;
    static constexpr int kTopOverlayTag = 1000;
    static constexpr int kTopmostOverlayTag = 1001;
    static constexpr int kLockTag = 9998;
    static constexpr int kLockZOrder = 1000;
    static constexpr int kAlertZOrder = 9999;
    // What getAndroidCancelClick did.
    enum CancelResult { CancelNothing = 0, CancelOverlay = 1, CancelLock = 2, CancelAlert = 3 };

    static CFrameManager* shareManager();
    static void destroyInstance();
    // The presenter of the frame manager, now and for every manager until the
    // next reset (null: the recording one).
    static void setPresenterFactory(PresenterFactory factory);
    CFramePresenter& getPresenter() const { return *presenter_; }

    // ---- The last routing request ---------------------------------------------
    const std::string& getCurrentTarget() const { return texts[0]; }
    void setCurrentTarget(const std::string& target) { texts[0] = target; }
    void setRouteCallback(CNotify::Callback callback) { routeCallback_ = callback; }
    // The callback member of firstReference that the opened screen may call.
    CNotify::Callback getRouteCallback() const { return routeCallback_; }

    // ---- Root and overlays -----------------------------------------------------
    // The first root scene is run directly; later ones arrive through a 2-second fade.
    void setRootScene(eng::Scene* scene);
    eng::Scene* getRootScene() const { return rootScene_.get(); }
    // Empties and detaches the previous root layer, then adds this one to the root scene.
    // Right after a new root scene, the previous layer instead stays on the scene that
    // fades out, inert, and goes with it.
    void setRootLayer(eng::Layer* layer);
    eng::Layer* getRootLayer() const { return rootLayer_.get(); }
    void setRootEnded();
    eng::Node* getCurrentMiddleTopNode() const { return rootChild(kMiddleOverlayTag); }
    eng::Node* getCurrentTopNode() const { return rootChild(kTopOverlayTag); }
    eng::Node* getCurrentToperNode() const { return rootChild(kTopmostOverlayTag); }
    // Switches the alerts' back-key cancellation off.
    void setLayerDefaultValue();
    // The back key: closes the topmost overlay, else the lock, else a cancellable alert.
    int getAndroidCancelClick();

    // ---- Alerts and lock -------------------------------------------------------
    void setAlertShow(const char* title, const char* text, eng::Ref* target, SEL_AlertHandler selector,
                      int type, bool animated, int tag);
    void setAlertSystem(const char* text, eng::Ref* target, SEL_AlertHandler selector, int type,
                        uint8_t alertId, int tag);
    // Mode 1 with a text shows (or changes) the lock; mode 0 or no text removes it.
    void setLockScreenString(const char* text, int mode, bool unused = false);
    // The same, but a new lock goes onto the given layer.
    void setLockScreenString(const char* text, eng::Node* layer);
    bool isLockShown() const { return lock_ != nullptr; }
    eng::Node* getLock() const { return lock_.get(); }
    // Per frame: a lock shown for more than 200 seconds is taken as a lost request.
    void frameUpdate(float dt);
    const std::string& getLockText() const { return lockText_; }

    // A waiting text over the root layer (seat allocation pending), recorded.
    void addRootWaitingLabel(const char* text, float fontSize, int zOrder);
    const std::vector<std::string>& getRootWaitingLabels() const { return waitingLabels_; }

    // The alert requests kept by the recording presenter (empty with any other).
    const std::vector<AlertRequest>& getAlertRequests() const;
    const std::vector<LockRequest>& getLockRequests() const { return locks_; }
    void clearRecordedRequests();

    // ---- Data arrays -----------------------------------------------------------
    // An empty array is not stored (it cannot name its type). With replace, the
    // first stored array of the same type goes first.
    void addManagerArray(DataArray array, bool replace);
    // The first stored array whose first element has that type, or null.
    const DataArray* getManagerArray(_DataType type) const;

    // ---- User registry ---------------------------------------------------------
    // Replaces the first item with the same user id or the same (valid) chair id;
    // otherwise appends.
    void setUserItem(CSpriteUser* item);
    CSpriteUser* getUserItem(uint32_t userId) const;
    CSpriteUser* getUserItemSelf() const;
    // The item on that chair at this user's table.
    CSpriteUser* getUserItemWithChairID(uint16_t chairId) const;
    bool removeUserItem(CSpriteUser* item);
    void removeUserItemAll() { users_.clear(); }
    void removeOtherPlayers();
    const UserList& getUserItems() const { return users_; }

private:
    CFrameManager();
    ~CFrameManager() override;
    void start();
    void retireRootLayer();
    void removeLock();
    void showLockOn(const char* text, int mode, eng::Node* parent);
    void showLock(const char* text, eng::Node* parent);
    void forgetDetachedLock();
    void showAlert(const AlertRequest& request);
    void putShownAlert(eng::Node* alert);
    eng::Node* rootChild(int tag) const;

    CNotify::Callback routeCallback_ = nullptr;
    std::unique_ptr<CFramePresenter> presenter_;
    eng::RefPtr<eng::Scene> rootScene_;
    eng::RefPtr<eng::Layer> rootLayer_;
    // The previous root scene while its fade starts: its root layer stays on it.
    eng::RefPtr<eng::Scene> fadingScene_;
    eng::RefPtr<eng::Node> lock_;
    bool lockAttached_ = false;  // it was put on a layer (so leaving it means it is gone)
    std::vector<LockRequest> locks_;
    std::vector<std::string> waitingLabels_;
    std::string lockText_;
    float lockTimer_ = 0;

    UserList users_;
    std::vector<DataArray> dataArrays_;
};

CFrameManager* GetFrameManager();
