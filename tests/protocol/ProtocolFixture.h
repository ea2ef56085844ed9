/*
 * Declares the fixture and the recorders that the protocol tests share. Packets go in through
 * dispatch() or its login() and room() shortcuts, and results are read from three places: the
 * delegate's calls, the listeners' calls and the fixture's posted entries. The recorders keep
 * arrival order, so a test can compare whole sequences by name. Nothing is recorded until the
 * delegate is set on the hub, install() has run or watch() has been called, so those steps come
 * before the packets.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "net/DataType.h"
#include "protocol/CGameDelegate.h"
#include "protocol/FrameListeners.h"
#include "support/EngineTest.h"

class CSpriteUser;

namespace prototest {

// One notification as it was posted: its name and the payload's code, first
// parameter word and data.
struct Posted {
    std::string name;
    int32_t code = 0;
    uint32_t word0 = 0;
    // First text of the payload. It stays empty, like the other fields after the name stay at
    // their defaults, when the posted object is not a CNotify.
    std::string text0;
    std::vector<uint8_t> data;
};

// Records every call of the game delegate by name, with the size it was given.
class RecordingGameDelegate : public CGameDelegate {
public:
    struct Call {
        std::string name;
        // Normally the byte count handed to the delegate. ViewTaskStatus stores the task id here
        // instead, and calls that carry no size store 0.
        uint16_t size = 0;
        // Holds the sub command for GameMessage, but the status byte for SceneWithStatus and
        // UserStatus; it is 0 for the other calls.
        uint16_t sub = 0;
        uint32_t userId = 0;  // user item or status record, when given
    };
    // Grows in call order and is never cleared by the recorder itself; a test that wants to count
    // from some point clears it first.
    std::vector<Call> calls;
    // Called inside OnUserStatus (the registry as the room controller sees it).
    std::function<void()> onStatus;

    void OnGameMessageWithCmdID(const void* data, uint16_t size, uint16_t sub) override;
    // The two overloads record different names, Scene here and SceneWithStatus for the one with a
    // status, so a test can see which was called and in which order.
    void OnGameMessageWithScene(const void* /*data*/, uint16_t size) override { note("Scene", size); }
    void OnGameMessageWithScene(const void* data, uint16_t size, uint8_t status) override;
    void OnGameMessageWithStatus(const void* /*data*/, uint16_t size) override { note("Status", size); }
    void OnUserEnter(CSpriteUser* user) override;
    // Records the user id from the status record, not from the user item, so the item is never
    // touched here.
    void OnUserStatus(const CMD_GR_UserStatus* status, CSpriteUser* user) override;
    void OnUserScore(const void*, uint16_t size) override { note("UserScore", size); }
    void OnUserChat(const void*, uint16_t size) override { note("UserChat", size); }
    void OnUserImage(const void*, uint16_t size) override { note("UserImage", size); }
    void OnUserReqFail(const void*, uint16_t size) override { note("UserReqFail", size); }
    void OnUserPropertyUpdate(const void*, uint16_t size) override { note("UserPropertyUpdate", size); }
    void OnUsePropertySuccess(const void*, uint16_t size) override { note("UsePropertySuccess", size); }
    void OnUsePropertyFailure(const void*, uint16_t size) override { note("UsePropertyFailure", size); }
    void OnGiveProperty(const void*, uint16_t size) override { note("GiveProperty", size); }
    void OnClaimPrizeSuccess(const void*, uint16_t size) override { note("ClaimPrizeSuccess", size); }
    void OnClaimPrizeFailure(const void*, uint16_t size) override { note("ClaimPrizeFailure", size); }
    void OnUserTaskFinishNotify(const void*, uint16_t size) override { note("UserTaskFinish", size); }
    void onTakeUserTaskAwardSuccess(const void*, uint16_t size) override { note("TakeTaskAward", size); }
    void OnUserTasksInfoNotify(const void*, uint16_t size) override { note("UserTasksInfo", size); }
    void OnUserRoundFail(const void*, uint16_t size) override { note("RoundFail", size); }
    void OnUserRoundSuc(const void*, uint16_t size) override { note("RoundSuc", size); }
    void OnUserMatchResult(const void*, uint16_t size) override { note("MatchResult", size); }
    void ccViewTaskInfo() override { note("ViewTaskInfo", 0); }
    // The item has no size argument, so its task id goes into the size field: a status for task 8
    // is recorded with size 8.
    void ccViewTaskStatus(tagUserTaskInfoItem item) override { note("ViewTaskStatus", item.wTaskID); }
    void OnReceiveSystemMessage(const void*, uint16_t size) override { note("SystemMessage", size); }

    std::vector<std::string> names() const;

private:
    // The defaults let the plain overrides pass just a name and a size; sub and userId then read
    // as 0.
    void note(const std::string& name, uint16_t size, uint16_t sub = 0, uint32_t userId = 0) {
        calls.push_back({name, size, sub, userId});
    }
};

// Fills every listener interface and records each call by name.
class RecordingListeners : public CRegistLogonInterface,
                           public CIndividualInterface,
                           public CUserCheckDaySpecialOrderInterface,
                           public CPropertyInterface,
                           public CSystemMessageInterface,
                           public CUserKickInterface,
                           public CUserTaskInterface,
                           public CCheckInInterface {
public:
    // Sizes are kept but the record bytes are not, since the pointer given to a callback is not
    // stored.
    std::vector<std::pair<std::string, uint16_t>> calls;  // name, size

    // Hands the hub a bare pointer to this object for each of its eight interfaces, so the object
    // must stay alive while packets are dispatched.
    void install();
    std::vector<std::string> names() const;

    void onSocketSubGPLogonOrRegistSuc(const void*, uint16_t s) override { note("LogonSuc", s); }
    void onSocketSubGPLogonOrRegistFail(const void*, uint16_t s) override { note("LogonFail", s); }
    void onSocketSubGPRoomListFin(const void*, uint16_t s) override { note("RoomListFin", s); }
    void OnModifyUserFaceInfo(const void*, uint16_t s) override { note("FaceInfo", s); }
    void OnQueryIndividual(const void*, uint16_t s) override { note("Individual", s); }
    void OnUserCheckDaySpecialOrderResult(const void*, uint16_t s) override { note("SpecialOrder", s); }
    void onQueryBackPackSuccess(const void*, uint16_t s) override { note("BackPack", s); }
    void onQueryBackPackFailure(const void*, uint16_t s) override { note("BackPackFail", s); }
    void onPropertyBuySucceed(const void*, uint16_t s) override { note("BuySuc", s); }
    void onPropertyBuyFailure(const void*, uint16_t s) override { note("BuyFail", s); }
    void onPropertySellSucceed(const void*, uint16_t s) override { note("SellSuc", s); }
    void onPropertySellFailure(const void*, uint16_t s) override { note("SellFail", s); }
    void onPropertyGetConfigSuccess(const void*, uint16_t s) override { note("ConfigSuc", s); }
    void onPropertyGetConfigFailure(const void*, uint16_t s) override { note("ConfigFail", s); }
    void onClaimPrizeSuccess(const void*, uint16_t s) override { note("ClaimSuc", s); }
    void onClaimPrizeFailure(const void*, uint16_t s) override { note("ClaimFail", s); }
    void onGetPrizeClaimRecordsSuccess(const void*, uint16_t s) override { note("RecordsSuc", s); }
    void onGetPrizeClaimRecordsFailure(const void*, uint16_t s) override { note("RecordsFail", s); }
    // Shares its name with the game delegate's record of a system message, but goes to a separate
    // list, so the list tells which receiver was reached.
    void OnReceiveSystemMessage(const void*, uint16_t s) override { note("SystemMessage", s); }
    void OnUserKickedNotify(const void*, uint16_t s) override { note("Kicked", s); }
    void OnQueryUserTasksResult(const void*, uint16_t s) override { note("TasksResult", s); }
    void onQueryUserTaskFail(const void*, uint16_t s) override { note("TasksFail", s); }
    void OnQueryUserTaskAwardResult(const void*, uint16_t s) override { note("AwardResult", s); }
    void onQueryUserTaskAwardFail(const void*, uint16_t s) override { note("AwardFail", s); }
    void OnTakeUserTaskAwardSuccess(const void*, uint16_t s) override { note("TakeSuc", s); }
    void OnTakeUserTaskAwardFail(const void*, uint16_t s) override { note("TakeFail", s); }
    void onQueryCheckInResult(const void*, uint16_t s) override { note("CheckInQuery", s); }
    void onWriteCheckInResult(const void*, uint16_t s) override { note("CheckInWrite", s); }

private:
    void note(const char* name, uint16_t size) { calls.emplace_back(name, size); }
};

// Fresh process state per case, the test assets as the resource root, and
// helpers to feed packets to the hub and to watch its notifications.
class ProtocolTest : public fishtest::EngineTest {
protected:
    // An override in a derived fixture must call this first and set its own hub values afterwards,
    // as the base prepares the state they are written to.
    void SetUp() override;
    void TearDown() override;

    // A fresh process state inside one case (for tables of cases).
    void resetCase();

    // Hands one packet to the hub's dispatch as the connection would.
    void dispatch(_DataType type, uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload);
    // login() and room() differ just in the data type they pass. The same main number can occur on
    // both, so the type has to match the connection being imitated.
    void login(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload) {
        dispatch(kDataTypeLogon, main, sub, payload);
    }
    void room(uint16_t main, uint16_t sub, const std::vector<uint8_t>& payload) {
        dispatch(kDataTypeRoom, main, sub, payload);
    }

    // Records posts of these names from now on.
    void watch(const std::vector<std::string>& names);
    std::vector<std::string> postedNames() const;
    // Returns a reference to the live list: a later post can reallocate it, so do not keep a
    // reference to one entry across another dispatch.
    const std::vector<Posted>& posted() const { return posted_; }

    // Steps frames (with short real sleeps) until cond holds; at most timeoutMs.
    bool waitFor(const std::function<bool()>& cond, int timeoutMs = 3000);
    // Connects the hub to the peer and waits until the connection is up.
    bool connectTo(LoopbackPeer& peer);

private:
    // Filled by the observers that watch() adds, in posting order. Within a test it is emptied by
    // resetCase() alone, so counts add up over several dispatches.
    std::vector<Posted> posted_;
    int watchTag_ = 0;
};

}  // namespace prototest
