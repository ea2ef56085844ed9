#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "protocol/AlertHandler.h"
#include "protocol/CGameDelegate.h"
#include "room/GameRecords.h"

namespace eng {
class Scene;
}
class CBlastMachineManager;
class CBulletManager;
class CCannonManager;
class CCoinManager;
class CFish;
class CFishManager;
class CGameScene;
class CLockFishManager;
class CSpriteUser;
class CSystemMessageBar;
class CTraceManager;
class CGameManager;

// One game message the room reads: its sub command and size rule, and what handles
// the bytes once they passed the rule (null: known, without action).
struct GameMessageRow {
    game::RecordRule rule;
    bool (*handle)(CGameManager& room, const void* data, uint16_t size);
};

// A skill's state; the lock-fish skill also takes kSkillLocked while a target is locked.
enum ENUM_LOCK_FISH_STATUS : int32_t {
    kSkillIdle = 0,
    kSkillRequested = 1,
    kSkillRunning = 2,
    kSkillLocked = 3,
};

// The controller of one visit to a fishing room: the layer the router shows
// once the room connection is up. It owns the play field and its managers, is
// the hub's game delegate (main command 200 and the room's user events), turns
// every game message into calls on the managers, sends the game requests,
// drives the room's tick once the configuration has come, shows other seats'
// shots at a bounded rate in the order they came, and runs the ways out of the
// room. Main thread only; the path builder's thread only ever sees the requests
// it is handed.
class CGameManager : public eng::Layer, public CGameDelegate {
public:
    static constexpr uint16_t kSeatCount = game::kSeatCount;
    static constexpr uint16_t kNoSeat = 0xFFFF;
    static constexpr float kFrameInterval = 0.016666668f;
    static constexpr const char* kFrameKey = "onFrame";  // the tick's schedule
    static constexpr float kShotInterval = 0.15f;
    // Float sums of frame times fall a hair either side of 0.15.
    static constexpr float kShotClockSlack = 0.001f;
    // Another seat's shots waiting to show: past this many a turn shows two; at
    // the cap the oldest is settled (its score counted) without being shown.
    static constexpr size_t kCatchUpQueueLength = 6;
    static constexpr size_t kMaxQueuedShots = 40;
    static constexpr float kChangeTableGuardSeconds = 10;
    static constexpr float kLeaveTimeoutSeconds = 20;
    static constexpr float kLobbyDelaySeconds = 2;
    static constexpr int32_t kFirstRoundCountdown = 13;
    static constexpr float kLockInsideMargin = 0.01f;
    static constexpr int kEstimateTolerance = 2;
    // The longest wait of an announced fish before it enters.
    static constexpr float kMaxFishDelaySeconds = 120;
    // A freeze ends by itself this long after it began if its end notice is lost.
    static constexpr float kFreezeTimeoutSeconds = 15;
    static constexpr const char* kFreezeKey = "freezeTimeout";
    static constexpr float kShakeSeconds = 0.6f;
    static constexpr float kShakeStrength = 30;
    static constexpr int kShakeTag = 0x5A4B;
    static constexpr size_t kSystemMessageUnits = 512;
    // Each of the 512 units takes up to three UTF-8 bytes; one more for the terminator.
    static constexpr size_t kSystemMessageBytes = kSystemMessageUnits * 3 + 1;
    static constexpr size_t kRequestFailureCopy = 516;
    static constexpr const char* kGuideFlagKey = "GameGuideFlag";
    static constexpr const char* kRoomStringsFile = "LayerGameRoom/LayerGameRoomStrings.xml";
    static constexpr const char* kAlertPicture = "common/systemAlert.png";
    static constexpr const char* kNetworkLostText = "网络不稳定，退出游戏房间";
    static constexpr const char* kMatchNoTableChangeText = "您当前在比赛房间，不能进行换桌！！！";
    static constexpr const char* kTableChangeTooSoonText = "换桌太频，请稍后再试!";
    static constexpr const char* kTableChangeLockText = "换张桌子，试试运气";
    static constexpr const char* kExitQuestion = "确定退出游戏房间？";
    static constexpr const char* kExitButtonQuestion = "确定退出游戏房间";
    static constexpr const char* kMatchExitQuestion = "强行退出不会返回比赛押金，您是否确认退出比赛！";
    static constexpr const char* kChangingTableText = "正在换桌，不可退出游戏房间!";
    static constexpr const char* kFirstRoundWaitFormat = "第%d场比赛，第1回合准备中，请稍后";
    static constexpr const char* kRoundPassedFormat = "第%d回合成功晋级，第%d回合准备中，请稍后";

    // The room's configuration as it was received.
    struct Config {
        int32_t minMultiple = 0;
        int32_t maxMultiple = 0;
        float bombWidth = 0;
        float bombHeight = 0;
        std::array<int32_t, game::kFishKindCount> fishMultiple{};
        std::array<float, game::kFishKindCount> fishSecond{};
        std::array<float, game::kFishKindCount> fishWidth{};
        std::array<float, game::kFishKindCount> fishHeight{};
        std::array<float, game::kFishKindCount> fishFifth{};
        std::vector<float> bulletSpeed;  // by bullet kind
        std::vector<float> netSize;
    };

    static CGameManager* gameManager();
    static CGameManager* CreateGameManager() { return gameManager(); }
    static eng::Scene* gameManagerScene();
    // The live controller, or null.
    static CGameManager* GetInstance() { return m_pGameClient; }
    // Begins the visit again as a new room would (new managers, the first
    // scene, no timers, lock, queued shots or paths, an empty message bar),
    // keeping the play field's pictures and the path thread: for a process that
    // runs visit after visit (the fuzz target). The hub, the session store and
    // the frame manager are left as they are.
    void restartVisit();

    ~CGameManager() override;
    void onEnter() override;
    void onExit() override;

    // ---- CGameDelegate ---------------------------------------------------------
    void OnGameMessageWithCmdID(const void* data, uint16_t size, uint16_t sub) override;
    void OnGameMessageWithScene(const void* data, uint16_t size, uint8_t gameStatus) override;
    void OnGameMessageWithStatus(const void* data, uint16_t size) override;
    void OnUserEnter(CSpriteUser* user) override;
    void OnUserStatus(const CMD_GR_UserStatus* status, CSpriteUser* user) override;
    void OnUserScore(const void*, uint16_t) override {}
    void OnUserReqFail(const void* data, uint16_t size) override;
    void OnUserPropertyUpdate(const void* data, uint16_t size) override;
    void OnUsePropertySuccess(const void* data, uint16_t size) override;
    void OnUsePropertyFailure(const void* data, uint16_t size) override;
    void OnGiveProperty(const void* data, uint16_t size) override;
    void OnClaimPrizeSuccess(const void* data, uint16_t size) override;
    void OnClaimPrizeFailure(const void*, uint16_t) override {}
    void OnUserTaskFinishNotify(const void* data, uint16_t size) override;
    void OnUserTasksInfoNotify(const void* data, uint16_t size) override;
    void OnUserGameInfoNotify(const void* data, uint16_t size) override;
    void OnUserRoundFail(const void* data, uint16_t size) override;
    void OnUserRoundSuc(const void* data, uint16_t size) override;
    void OnUserMatchResult(const void* data, uint16_t size) override;
    void OnReceiveSystemMessage(const void* data, uint16_t size) override;
    void OnGameUserLeave(uint16_t chairId) override;

    // The game messages: false for a record of the wrong size where the size is
    // checked exactly (nothing is done then), true otherwise.
    bool dispatchGameMessage(uint16_t sub, const void* data, uint16_t size);
    // The size rule of a game message the room reads; null for one it does not know.
    static const game::RecordRule* gameMessageRule(uint16_t sub);

    // ---- Game requests (main 200) ---------------------------------------------
    void SendHitFishBdn(uint16_t seat, int32_t fishId);
    void SendCatchSweepFish(const CMD_C_CatchSweepFish& record);
    void SendCatchFish(int32_t fishId, uint16_t seat, int32_t bulletId, int32_t bulletKind, int32_t multiple,
                       int32_t lockFishId);
    void SendUserFire(int32_t bulletKind, float angle, int32_t multiple, int32_t lockFishId);
    void SendActivateLocalBomb();
    void SendActivateGlobalBomb();
    void SendActivateLockFish();
    void SendActivateAcc();
    void SendActivateAutoFire();
    void SendActivateTurntable();

    // ---- The tick and the shot queues ------------------------------------------
    void onFrame(float dt);
    void userFireBufProcess(float dt);
    void clearFireBuf(uint16_t seat);
    const std::deque<CMD_S_UserFire>& getFireBuf(uint16_t seat) const { return fireBuf_[seat % kSeatCount]; }
    float getShotClock(uint16_t seat) const { return shotClock_[seat % kSeatCount]; }

    // ---- Changing table and leaving --------------------------------------------
    void changeTable();
    void exitButtonPressed();
    void keyBackClicked() override;
    void keyMenuClicked() override {}
    void exitRoom();
    void quickExitRoom(eng::Ref* node);
    void onLeaveRoomTimeOut(float dt);
    void CloseSocket();
    void SwitchToModeScene(float dt);
    void ccAlertButtonExitRoomWithIndex(eng::Ref* alert);
    void ccAlertButtonExitMatch(eng::Ref* node);
    void ccNotifyWithSocketDisc(eng::Ref* notify);
    void ccAlertButtonWithSocketDisc(eng::Ref* node);
    void onChangeTableProtectTimeout(float dt);
    void resetGameClient();
    void firstRoundUpdate(float dt);

    // ---- State the managers and the play field read ----------------------------
    // Starting a freeze (again) starts its time-out; ending one cancels it.
    void setFrozen(bool frozen, CFish* fish);
    // The big catches shake the room: from (0, 0), one shake at a time.
    void shakeRoom();
    bool isFrozen() const { return frozen_; }
    int32_t getFishLockStatus() const { return lockFishState_; }
    void setFishLockStatus(int32_t state) { lockFishState_ = state; }
    int32_t getAccStatus() const { return accState_; }
    int32_t getAutoFireStatus() const { return autoFireState_; }
    int32_t getLockTableStatus() const { return lockTableState_; }
    uint16_t getOwnSeat() const { return m_wChairID; }
    uint16_t getTableId() const { return m_wTableID; }
    uint32_t getOwnUserId() const { return m_dwUserID; }
    uint8_t getGameStatus() const { return m_cbGameStatus; }
    bool isConfigReceived() const { return configReceived_; }
    const Config& getConfig() const { return config_; }
    float getAreaBombWidth() const { return config_.bombWidth; }
    float getAreaBombHeight() const { return config_.bombHeight; }
    // The configuration's speed and net size of a bullet kind; 0 for a kind it lacks.
    float getBulletSpeed(int32_t kind) const;
    float getNetSize(int32_t kind) const;
    bool isBulletKindKnown(int32_t kind) const;
    int32_t getOwnMultiple() const { return ownMultiple_; }
    int32_t getOwnBulletKind() const { return ownBulletKind_; }
    void setOwnCannon(int32_t multiple, int32_t bulletKind);
    bool isChangeTableGuarded() const { return changeTableGuard_; }
    bool isTableChangeHandled() const { return tableChangeHandled_; }
    bool isFirstScenePending() const { return firstScenePending_; }
    int32_t getMatchNumber() const { return matchNumber_; }
    int32_t getRoundValue() const { return roundValue_; }
    bool isRoundRunning() const { return roundRunning_; }
    int32_t getFirstRoundCountdown() const { return firstRoundCountdown_; }
    eng::Node* getWaitingLock() const { return waitingLock_.get(); }
    bool isMatchRoom() const;
    bool isNormalRoom() const;

    CGameScene* getGameScene() const { return gameScene_.get(); }
    CFishManager* getFishManager() const { return fishManager_.get(); }
    CBulletManager* getBulletManager() const { return bulletManager_.get(); }
    CCannonManager* getCannonManager() const { return cannonManager_.get(); }
    CCoinManager* getCoinManager() const { return coinManager_.get(); }
    CLockFishManager* getLockFishManager() const { return lockFishManager_.get(); }
    CBlastMachineManager* getBlastMachine() const { return blastMachine_.get(); }
    CTraceManager* getTraceManager() const { return traceManager_.get(); }
    CSystemMessageBar* getSystemMessageBar() const { return messageBar_.get(); }

protected:
    CGameManager() = default;
    bool init() override;

private:
    static CGameManager* m_pGameClient;
    static void forgetInstance();

    // Creation.
    void addPlayField();
    void addSystemMessageBar();
    void copyAccountData();
    void addManagers();
    void showGuideOnce();
    void startVisit();

    // The row of a game message the room reads; null for one it does not know.
    static const GameMessageRow* findGameMessage(uint16_t sub);
    // Game message handlers (records already past their size rule).
    void OnSubSwitchScene();
    void OnSubLockTimeout();
    void OnSubHitFishBdn(const CMD_S_HitFishBdn& record);
    void OnSubCatSweepFishResult(const void* data, uint16_t size);
    void OnSubCatSweepFish(const CMD_S_CatchSweepFish& record);
    void OnSubCatchFish(const CMD_S_CatchFish& record);
    void OnSubUserFire(const CMD_S_UserFire& record);
    void OnSubGameConfig(const void* data, uint16_t size);
    void OnSubAddFishScore(const CMD_S_AddFishScore& record);
    void OnSubVipNotify(const CMD_S_VipNotify& record);
    void OnSubScoreNotify(const CMD_S_ScoreNotify& record);
    void OnSubFishTraceEx(const void* data, uint16_t size);
    void OnUserGameInfo(const CMD_S_UserGameInfo& record);
    void OnActivatePropertyFailure(const CMD_S_ActivateFailure& record);
    bool OnActivateBombSuccess(bool global, const void* data, uint16_t size);
    void OnActivateSkillSuccess(uint16_t sub, const CMD_S_ActivateSuccess& record);
    void OnActivateTurntableSuccess(const CMD_S_TurntableResult& record);
    void OnRoundPrepare(const CMD_S_RoundState& record);
    void OnRoundStart(const CMD_S_RoundState& record);
    void OnRoundEnd(const CMD_S_RoundState& record);

    // Shots.
    // Queues another seat's shot that may not show yet; true when queued.
    bool queueShot(const CMD_S_UserFire& record);
    void settleShot(const CMD_S_UserFire& record);
    void showShot(const CMD_S_UserFire& record);
    float aimLockedShot(const CMD_S_UserFire& record, uint16_t seat);
    void fireOtherSeat(const CMD_S_UserFire& record, uint16_t seat, float angle);
    void echoOwnShot(const CMD_S_UserFire& record);
    static bool shotDue(float clock) { return clock >= kShotInterval - kShotClockSlack; }

    // Seats.
    static void storeScoreAndPrize(CSpriteUser* user, int64_t score, int32_t prize);
    void applySeatView(uint16_t seat);
    void showSeatUser(CSpriteUser* user, uint16_t seat);
    void resetSeatsAfterTableChange();
    void endTableChange();
    void showOwnPropCounts();
    void sceneSeat(const CMD_S_GameScene& scene, uint16_t seat);
    void showFirstMatchScene(const CMD_S_GameScene& scene);
    void showWaitingLock(const std::string& text);
    void removeWaitingLock();

    // Leaving.
    void alertSystem(const std::string& text, SEL_AlertHandler handler);
    void alertWithPicture(const std::string& text);
    void askToLeave(const std::string& normalText);
    void stopSounds();
    void stopPathThread();
    void dropTextures();
    std::string roomString(const std::string& key) const;

    void sendActivateProperty(uint16_t sub);
    void sendBomb(uint16_t sub, float width, float height);

    // Held as well as in the scene graph: a room emptied by the router before it
    // goes still reaches them.
    eng::RefPtr<CGameScene> gameScene_;
    eng::RefPtr<CFishManager> fishManager_;
    eng::RefPtr<CBulletManager> bulletManager_;
    eng::RefPtr<CCannonManager> cannonManager_;
    eng::RefPtr<CCoinManager> coinManager_;
    eng::RefPtr<CLockFishManager> lockFishManager_;
    eng::RefPtr<CBlastMachineManager> blastMachine_;
    eng::RefPtr<CTraceManager> traceManager_;
    eng::RefPtr<CSystemMessageBar> messageBar_;
    eng::RefPtr<eng::Node> waitingLock_;  // the frame manager's lock on this layer

    bool changeTableGuard_ = false;
    bool tableChangeHandled_ = false;
    bool propLabelsLive_ = true;
    int32_t matchNumber_ = 1;
    int32_t roundValue_ = 0;
    bool firstScenePending_ = true;
    bool roundRunning_ = false;
    bool configReceived_ = false;
    Config config_;
    int32_t pendingLockFish_ = 0;
    int32_t pendingAutoFire_ = 0;
    int32_t pendingAcc_ = 0;
    int32_t pendingPrize_ = 0;
    int32_t ownBulletKind_ = 0;
    int32_t ownMultiple_ = 0;
    bool frozen_ = false;
    int32_t lockFishState_ = kSkillIdle;
    int32_t accState_ = kSkillIdle;
    int32_t lockTableState_ = kSkillIdle;
    int32_t autoFireState_ = kSkillIdle;
    std::array<std::deque<CMD_S_UserFire>, kSeatCount> fireBuf_;
    std::array<float, kSeatCount> shotClock_{};
    int32_t firstRoundCountdown_ = kFirstRoundCountdown;
};
