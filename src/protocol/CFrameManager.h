#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "protocol/AlertHandler.h"
#include "protocol/CSpriteData.h"
#include "protocol/CSpriteUser.h"

// The one object screens use to reach the top of the screen: alerts and the
// waiting lock over the current screen, the lists of records the login server
// sent (data arrays) and the registry of known users.
//
// Alerts and the lock are recorded, not yet drawn: each request is kept in a
// list that tests read, and the lock is tracked as shown or not (with its
// 200-second time-out). The drawing widgets replace the recording when they arrive.
class CFrameManager : public eng::Node {
public:
    using DataArray = std::vector<eng::RefPtr<CSpriteData>>;
    using UserList = std::vector<eng::RefPtr<CSpriteUser>>;

    // One request to show an alert, as it was asked.
    struct AlertRequest {
        bool system = false;  // setAlertSystem rather than setAlertShow
        std::string title;
        std::string text;
        eng::Ref* target = nullptr;
        SEL_AlertHandler selector = nullptr;
        int type = 0;
        uint8_t alertId = 0;
        bool animated = false;
        int tag = 0;
    };
    struct LockRequest {
        std::string text;
        int mode = 0;
    };

    static CFrameManager* shareManager();
    static void destroyInstance();

    // ---- Alerts and lock -------------------------------------------------------
    void setAlertShow(const char* title, const char* text, eng::Ref* target, SEL_AlertHandler selector,
                      int type, bool animated, int tag);
    void setAlertSystem(const char* text, eng::Ref* target, SEL_AlertHandler selector, int type,
                        uint8_t alertId, int tag);
    // Mode 1 with a text shows (or changes) the lock; mode 0 or no text removes it.
    void setLockScreenString(const char* text, int mode, bool unused = false);
    void setLockScreenString(const char* text, eng::Ref* layer);
    bool isLockShown() const { return lockShown_; }
    // Per frame: a lock shown for more than 200 seconds is taken as a lost request.
    void frameUpdate(float dt);
    const std::string& getLockText() const { return lockText_; }

    // A waiting text over the root layer (seat allocation pending), recorded.
    void addRootWaitingLabel(const char* text, float fontSize, int zOrder);
    const std::vector<std::string>& getRootWaitingLabels() const { return waitingLabels_; }

    const std::vector<AlertRequest>& getAlertRequests() const { return alerts_; }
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
    CFrameManager() = default;
    ~CFrameManager() override;
    void start();
    void removeLock();

    std::vector<AlertRequest> alerts_;
    std::vector<LockRequest> locks_;
    std::vector<std::string> waitingLabels_;
    bool lockShown_ = false;
    std::string lockText_;
    float lockTimer_ = 0;

    UserList users_;
    std::vector<DataArray> dataArrays_;
};

CFrameManager* GetFrameManager();
