#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "protocol/CSpriteData.h"
#include "protocol/RoomRecords.h"
#include "protocol/TaskRecords.h"

class CSpriteUser;

// Match records; their layouts belong to the match screens.
struct CMD_GR_MatchDesc;
struct CMD_GR_MatchResult;
struct CMD_MB_MatchInfo;
struct CMD_GR_Match_Rank;
struct CMD_GR_MatchReward;
struct CMD_GR_Match_Wait_Tip;
struct CMD_GR_MatchUserOut;

// Match events; all do nothing by default.
class CMatchDelegate {
public:
    virtual ~CMatchDelegate() = default;
    virtual void ccInterfaceWithMatchNum(unsigned /*number*/, unsigned /*total*/) {}
    virtual void ccInterfaceWithMatchDesc(CMD_GR_MatchDesc* /*desc*/) {}
    virtual void ccInterfaceWithMatchStatus(unsigned char /*status*/) {}
    virtual void ccInterfaceWithUserMatchStatus(unsigned char /*status*/) {}
    virtual void ccInterfaceWithMatchResult(CMD_GR_MatchResult* /*result*/) {}
    virtual void ccInterfaceWithMatchInfo(CMD_MB_MatchInfo* /*info*/) {}
    virtual void ccInterfaceWithMatchRank(CMD_GR_Match_Rank* /*rank*/) {}
    virtual void ccInterfaceWithMatchAward(CMD_GR_MatchReward* /*award*/) {}
    virtual void ccInterfaceWithMatchTips(CMD_GR_Match_Wait_Tip* /*tips*/) {}
    virtual void ccInterfaceWithMatchTime(unsigned /*first*/, unsigned /*second*/) {}
    virtual void ccInterfaceWithUserOut(CMD_GR_MatchUserOut* /*out*/) {}
};

// The room controller's side of the hub: room-server messages for the running
// game. Only OnGameMessageWithCmdID must be implemented; the frame's first look
// (OnGameFrameWithCmdID) consumes the room task list and task status itself.
class CGameDelegate : public CMatchDelegate {
public:
    using TaskList = std::vector<eng::RefPtr<CSpriteData>>;

    CGameDelegate() { initDelegate(); }
    ~CGameDelegate() override = default;

    virtual void OnGameMessageWithCmdID(const void* data, uint16_t size, uint16_t sub) = 0;
    virtual void OnGameMessageWithScene(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnGameMessageWithScene(const void* /*data*/, uint16_t /*size*/, uint8_t /*gameStatus*/) {}
    virtual void OnGameMessageWithStatus(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserEnter(CSpriteUser* /*user*/) {}
    virtual void OnUserStatus(const CMD_GR_UserStatus* /*status*/, CSpriteUser* /*user*/) {}
    virtual void OnUserScore(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserChat(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserImage(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserReqFail(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserPropertyUpdate(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUsePropertySuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUsePropertyFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnGiveProperty(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnClaimPrizeSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnClaimPrizeFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserTaskFinishNotify(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onTakeUserTaskAwardSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserTasksInfoNotify(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserGameInfoNotify(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserRoundFail(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserRoundSuc(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnUserMatchResult(const void* /*data*/, uint16_t /*size*/) {}
    // First look at every frame message (main 100); true when consumed.
    virtual bool OnGameFrameWithCmdID(uint16_t sub, const void* data, uint16_t size);
    // Room task list: a count byte, then that many 14-byte task records.
    virtual void onGameFrameWithTaskInfo(const void* data, uint16_t size);
    // Room task status: task id and two status bytes.
    virtual void onGameFrameWithTaskStatus(const void* data, uint16_t size);
    virtual void ccViewTaskInfo() {}
    virtual void ccViewTaskStatus(tagUserTaskInfoItem /*item*/) {}
    virtual void OnReceiveSystemMessage(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnGameUserLeave(uint16_t /*chairId*/) {}
    virtual void OnGameUserLeaveViewID(uint16_t /*viewId*/) {}

    // Sends a game request (main 200) through the hub.
    void sendGameData(uint16_t sub, const void* data, uint16_t size);

    const TaskList& getRoomTaskList() const { return roomTasks_; }

protected:
    void initDelegate();

    // Values the room controller keeps here (own seat, table, user, game status).
    uint16_t m_wChairID = kInvalidChair;
    uint16_t m_wTableID = kInvalidTable;
    uint32_t m_dwUserID = 0;
    uint8_t m_cbGameStatus = 0;

private:
    TaskList roomTasks_;
};
