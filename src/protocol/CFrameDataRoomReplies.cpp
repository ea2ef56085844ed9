// Replies of a room server: logon, configuration, users, properties, room
// tasks, matches, frame and system messages.
#include <algorithm>
#include <cstring>

#include "app/CNotify.h"
#include "app/ScreenTargets.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/AlertHandler.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RoomRecords.h"
#include "protocol/WireReader.h"
#include "wire/Commands.h"

namespace {

constexpr int32_t kLogonSucceeded = 0;
// Shares one notification with kLogonSucceeded; listeners tell the two stages apart by this
// number, 0 for success and 20 for finished.
constexpr int32_t kLogonFinished = 20;
constexpr int32_t kConfigFinished = 20;
constexpr int32_t kOnlineCount = 20;
// Goes out under the same notification name as kOnlineCount, so 0 means an enrolment count and 20
// an online count.
constexpr int32_t kEnrolCount = 0;
constexpr int32_t kTaskNotice = 1;
constexpr size_t kSystemMessageTextLimit = 1023;
// The text of a closing message is shown when its length is greater than this: a length of 2 shows
// nothing, 3 does.
constexpr uint16_t kShortestShownMessage = 2;
constexpr const char* kSeatWaitingText = "等待系统分配位置";
constexpr float kSeatWaitingFontSize = 40;
constexpr int kSeatWaitingZOrder = 5;

CGameData& store() {
    return *CGameData::getInstance();
}
CPropertyManager& properties() {
    return store().getPropertyManager();
}
CTaskManager& tasks() {
    return store().getTaskManager();
}

// The cast turns a CFrameData method into the general handler type. It may be called on a
// CFrameData object alone, which is why each use passes this as the target.
SEL_AlertHandler alertButton() {
    return static_cast<SEL_AlertHandler>(&CFrameData::ccAlertButtonWithType);
}

}  // namespace

// ---- Room logon (main 1) ----------------------------------------------------

void CFrameData::OnSocketSubRoomLogonSuccess(const uint8_t* data, uint16_t size) {
    PostFrameNotification("ccNd_Hall_Sub_GR_LogonResult", kLogonSucceeded, data, size);
}

void CFrameData::OnSocketSubRoomLogonFailure(const uint8_t* data, uint16_t size) {
    showDescribeAlert(data, size, kRoomLogonFailureReadSize, this, kAlertRoomLogonFailure);
    // The link is closed after the alert has been asked for, since a refused logon leaves nothing
    // to wait for on this socket.
    setSocketClose(false);
}

void CFrameData::OnSocketSubRoomLogonFinish(const uint8_t* data, uint16_t size) {
    // A user who already has a chair when the logon finishes goes straight into the game. Without
    // a chair, OnSocketSubUserStatus does it once a table is assigned. The phase test keeps the
    // two from both asking.
    if (getChairID() != kInvalidChair && roomPhase_ == kRoomPhaseNone) sendPacketWithGameOption();
    PostFrameNotification("ccNd_Hall_Sub_GR_LogonResult", kLogonFinished, data, size);
}

// ---- Room configuration and status (main 2, 4) -------------------------------

void CFrameData::OnSocketSubRoomConfigServer(const uint8_t* data, uint16_t size) {
    tagRoomConfig config;
    // A record that cannot be copied leaves the earlier configuration in place.
    if (copyRecord(data, size, config)) store().setRoomConfig(config);
}

void CFrameData::OnSocketSubRoomConfigFinish(const uint8_t* /*data*/, uint16_t /*size*/) {
    PostFrameNotification("ccNd_Hall_Sub_GR_ConfigRoom", kConfigFinished);
}

void CFrameData::OnSocketSubOnlineCount(const uint8_t* data, uint16_t size) {
    uint32_t count;
    // On a short packet the old count stays and nobody is notified.
    if (!copyRecord(data, size, count)) return;
    store().setCurGameRoomOnlineCount(count);
    PostFrameNotification("ccNd_Hall_Sub_GR_OnLine", kOnlineCount);
}

// ---- Users (main 3) ---------------------------------------------------------

void CFrameData::OnSocketSubWaitDistribute(const uint8_t* /*data*/, uint16_t /*size*/) {
    GetFrameManager()->addRootWaitingLabel(kSeatWaitingText, kSeatWaitingFontSize, kSeatWaitingZOrder);
}

void CFrameData::OnSocketSubRoomTaskStatus(const uint8_t* data, uint16_t size) {
    // The packet replaces the whole list: a task it does not name has no status afterwards, and an
    // empty packet clears them all.
    tasks().ClearTaskStatus();
    // Takes whole records and ignores a cut-off tail: bytes for two and a half records give two.
    for (size_t offset = 0; offset + sizeof(stUserTaskStatusItemWithKey) <= size;
         offset += sizeof(stUserTaskStatusItemWithKey)) {
        stUserTaskStatusItemWithKey record;
        // Copied out because the bytes in the packet need not be aligned for the struct.
        std::memcpy(&record, data + offset, sizeof(record));
        tasks().SetTaskStatus(record.key.dwTaskID, record.key.nServerID, record.item);
    }
    PostFrameNotification("ccNd_GR_UserTaskStatusNotify", kTaskNotice);
    if (gameDelegate_) gameDelegate_->OnUserTasksInfoNotify(data, size);
}

void CFrameData::OnSocketSubRoomTaskAwardTaken(const uint8_t* data, uint16_t size) {
    CMD_GR_TaskAwardTaken taken;
    // Awards of other users are ignored, as the task manager holds this user's tasks.
    if (!copyRecord(data, size, taken) || !isSelf(taken.dwUserID)) return;
    const stTaskKey key = taken.key;
    stUserTaskCfgItem config;
    stUserTaskStatusItem status;
    // The task must be known with both its configuration and its status; otherwise neither the
    // notification nor the delegate call follows.
    if (!tasks().GetTaskCfg(key.dwTaskID, key.nServerID, config)) return;
    if (!tasks().GetTaskStatus(key.dwTaskID, key.nServerID, status)) return;
    // The status is read, changed and written back, so progress and the other values survive.
    status.cbAwarded = 1;
    tasks().SetTaskStatus(key.dwTaskID, key.nServerID, status);
    PostFrameNotification("ccNd_GR_TakeUserTaskAwardNotify", kTaskNotice, data, size);
    if (gameDelegate_) gameDelegate_->onTakeUserTaskAwardSuccess(data, size);
}

void CFrameData::OnSocketSubRoomTaskFinished(const uint8_t* data, uint16_t size) {
    CMD_GR_TaskFinished finished;
    if (!copyRecord(data, size, finished) || !isSelf(finished.dwUserID)) return;
    const stTaskKey key = finished.key;
    stUserTaskCfgItem config;
    if (!tasks().GetTaskCfg(key.dwTaskID, key.nServerID, config)) return;
    // Built from nothing, as a finished task needs no earlier status. Its configuration must be
    // known, though, because the progress comes from there.
    stUserTaskStatusItem status{};
    // The packet brings no progress, so it is set to the target: with a target of 10 the task
    // shows 10 of 10.
    status.dwProgress = config.dwTargetCount;
    status.cbFinished = 1;
    // Still to be collected; OnSocketSubRoomTaskAwardTaken sets it to 1 later.
    status.cbAwarded = 0;
    std::memcpy(status.cbValue1, finished.cbValue1, sizeof(status.cbValue1));
    std::memcpy(status.cbValue2, finished.cbValue2, sizeof(status.cbValue2));
    tasks().SetTaskStatus(key.dwTaskID, key.nServerID, status);
    if (gameDelegate_) gameDelegate_->OnUserTaskFinishNotify(data, size);
}

void CFrameData::OnSocketSubUserEnter(const uint8_t* data, uint16_t size) {
    tagMobileUserInfoHead head;
    if (!copyRecord(data, size, head)) return;
    // A known user is filled anew in the same object, so whoever holds that item sees the new
    // data. An unknown one gets a new item.
    eng::RefPtr<CSpriteUser> user = GetFrameManager()->getUserItem(head.dwUserID);
    if (!user)
        user = CSpriteUser::spriteUserWithUserInfo(data, size);
    else
        user->initInfo(data, size);
    if (isSelf(head.dwUserID)) {
        // The own seat and looks are kept twice, in this object and in the store. Both copies must
        // be changed together, or their readers will disagree.
        setUserStatus(head.cbUserStatus);
        setChairID(head.wChairID);
        setTableID(head.wTableID);
        setFaceID(head.wFaceID);
        setGender(head.cbGender);
        store().setChairId(head.wChairID);
        store().setTableId(head.wTableID);
        store().setFaceId(head.wFaceID);
        store().setGender(head.cbGender);
    }
    // Stored after the item is filled, because setUserItem matches by the user id and chair found
    // in it.
    GetFrameManager()->setUserItem(user.get());
    // A hidden user is registered like the others but not announced to the game.
    if (gameDelegate_ && head.cbUserStatus != kUserStatusHidden) gameDelegate_->OnUserEnter(user.get());
}

void CFrameData::OnSocketSubUserStatus(const uint8_t* data, uint16_t size) {
    CMD_GR_UserStatus status;
    if (!copyRecord(data, size, status)) return;
    // Held for the whole handler: the registry may drop the item below.
    eng::RefPtr<CSpriteUser> user = GetFrameManager()->getUserItem(status.dwUserID);
    if (!user) {
        // Without an item there is nothing to apply the status to, so it is dropped and the user's
        // full record is asked for.
        sendPacketWithRequestUserInfo(status.dwUserID, status.wTableID);
        return;
    }
    // A user who leaves keeps the old table and chair in the item, so that the delegate can still
    // see which seat became free.
    if (status.wTableID != kInvalidTable) user->setTableChair(status.wTableID, status.wChairID);
    user->setUserStatus(status.cbUserStatus);
    const bool self = isSelf(status.dwUserID);
    if (self) {
        // Unlike the item, these copies do take over the invalid table, so the own user is seen to
        // be without a seat.
        setTableID(status.wTableID);
        setChairID(status.wChairID);
        setUserStatus(status.cbUserStatus);
        store().setTableId(status.wTableID);
        store().setChairId(status.wChairID);
        // Being given a table before play has begun starts the game. This comes after the seat has
        // been stored.
        if (roomPhase_ == kRoomPhaseNone && status.wTableID != kInvalidTable) sendPacketWithGameOption();
    }
    if (gameDelegate_ && status.cbUserStatus != kUserStatusHidden) {
        gameDelegate_->OnUserStatus(&status, user.get());
        // Removed after the delegate has been told, as it still needs the item. The own item
        // stays, so getUserItemSelf keeps finding it.
        if (status.wTableID == kInvalidTable && !self) GetFrameManager()->removeUserItem(user.get());
    }
}

void CFrameData::OnSocketSubRequestFailure(const uint8_t* data, uint16_t size) {
    // A running game deals with the refusal by itself. Otherwise the table change is called off
    // and the user gets an alert.
    if (gameDelegate_) {
        gameDelegate_->OnUserReqFail(data, size);
        return;
    }
    store().setTableChangeState(kTableChangeIdle);
    showDescribeAlert(data, size, kRequestFailureReadSize, this, kAlertRequestFailure);
}

void CFrameData::OnSocketSubUserGold(const uint8_t* data, uint16_t size) {
    CMD_GR_UserGold gold;
    if (!copyRecord(data, size, gold)) return;
    if (CSpriteUser* self = GetFrameManager()->getUserItemSelf()) {
        // The packet brings a change and not a total: an item score of 1000 and a change of 200
        // put 1200 into the store. Nothing happens while the own item is not registered.
        store().setScore(self->getUserScore() + gold.lGoldChange);
    }
}

void CFrameData::OnSocketSubPropertyGiven(const uint8_t* data, uint16_t size) {
    CMD_GR_PropertyGiven given;
    if (!copyRecord(data, size, given)) return;
    // This count is added to what the user has, whereas the other property handlers set a total.
    if (isSelf(given.dwUserID)) properties().AddToUserBackPack(given.dwPropertyID, given.wCount);
    if (gameDelegate_) gameDelegate_->OnGiveProperty(data, size);
}

void CFrameData::OnSocketSubPropertyUpdate(const uint8_t* data, uint16_t size) {
    CWireReader reader(data, size);
    const auto update = reader.read<CMD_GR_PropertyUpdate>();
    if (reader.isShort()) return;
    const bool self = isSelf(update.dwUserID);
    // The smaller of the announced count and what the bytes can hold: 5 announced with bytes for 3
    // entries gives 3, so the loop stays inside the packet.
    const size_t whole = std::min<size_t>(update.wCount, reader.remaining() / sizeof(tagPropertyCountEntry));
    // Stays 0 if the list has no entry for kPropertyOne, and the user's count is then set to 0
    // below.
    uint32_t propertyOne = 0;
    for (size_t i = 0; i < whole; ++i) {
        const auto entry = reader.read<tagPropertyCountEntry>();
        // The backpack belongs to this user, so the entries of others are read but not stored
        // there.
        if (self) properties().SetPropertyCount(entry.dwPropertyID, entry.dwCount);
        if (entry.dwPropertyID == kPropertyOne) propertyOne = entry.dwCount;
    }
    CSpriteUser* user = GetFrameManager()->getUserItem(update.dwUserID);
    if (!user) {
        // Seatless until the user's own records come: a cleared item would sit on
        // chair 0 and push out whoever sits there.
        user = CSpriteUser::spriteUser();
        // Must precede setUserItem, which looks for an existing entry by this id.
        user->setUserId(update.dwUserID);
        user->setTableChair(kInvalidTable, kInvalidChair);
        GetFrameManager()->setUserItem(user);
    }
    user->setPropertyOneCount(propertyOne);
    if (gameDelegate_) gameDelegate_->OnUserPropertyUpdate(data, size);
}

void CFrameData::OnSocketSubRoomPrizeClaimed(const uint8_t* data, uint16_t size) {
    CMD_GR_PrizeClaimed claimed;
    if (!copyRecord(data, size, claimed)) return;
    if (isSelf(claimed.dwUserID)) {
        // A claim changes two counts, that of kPropertyOne and that of the claimed property.
        // Should both be the same property, the second call decides.
        properties().SetPropertyCount(kPropertyOne, claimed.dwPropertyOneCount);
        properties().SetPropertyCount(claimed.dwPropertyID, claimed.dwCount);
    }
    if (gameDelegate_) gameDelegate_->OnClaimPrizeSuccess(data, size);
}

void CFrameData::OnSocketSubPropertyUsed(const uint8_t* data, uint16_t size) {
    CMD_GP_UserPropertyCount used;
    if (!copyRecord(data, size, used)) return;
    // The packet holds the count after use, so it is set and not subtracted. The delegate hears of
    // other users' uses too.
    if (isSelf(used.dwUserID)) properties().SetPropertyCount(used.dwPropertyID, used.dwCount);
    if (gameDelegate_) gameDelegate_->OnUsePropertySuccess(data, size);
}

void CFrameData::OnSocketSubPropertyUseFailed(const uint8_t* data, uint16_t size) {
    CMD_GP_UserPropertyCount failed;
    // A failed use matters to its own user alone; for others not even the delegate is told.
    if (!copyRecord(data, size, failed) || !isSelf(failed.dwUserID)) return;
    properties().SetPropertyCount(failed.dwPropertyID, failed.dwCount);
    if (gameDelegate_) gameDelegate_->OnUsePropertyFailure(data, size);
}

// ---- Matches (main 7) -------------------------------------------------------

void CFrameData::OnSocketSubMatchEnrolCount(const uint8_t* data, uint16_t size) {
    uint32_t count;
    if (!copyRecord(data, size, count)) return;
    // Built by hand because the notification carries the count as a parameter word besides the raw
    // bytes.
    CNotify* notify = CNotify::create(data, size, kEnrolCount);
    notify->setParamWord(0, count);
    eng::NotificationCenter::getInstance().postNotification("ccNd_Hall_Sub_GR_OnLine", notify);
}

// ---- Frame messages (main 100) ----------------------------------------------

void CFrameData::OnSocketSubGameStatus(const uint8_t* data, uint16_t size) {
    if (size < 1) return;
    gameStatus_ = data[0];
    roomEntryPending_ = false;
    roomPhase_ = kRoomPhasePlaying;
    if (!store().getRoomSceneFlag()) {
        eng::NotificationCenter::getInstance().postNotification("ccNd_LayerNotify",
                                                                CNotify::create(screen::kGameLayer, "", ""));
    } else if (store().getTableChangeState() == kTableChangeRequested) {
        sendPacketWithRequestChairUserInfo(getTableID(), kInvalidChair);
        if (gameDelegate_) gameDelegate_->OnGameMessageWithStatus(data, size);
    }
}

void CFrameData::OnSocketSubGameScene(const uint8_t* data, uint16_t size) {
    if (!gameDelegate_) return;
    gameDelegate_->OnGameMessageWithScene(data, size);
    // Tested again because the first call may lead to the delegate being cleared.
    if (gameDelegate_) gameDelegate_->OnGameMessageWithScene(data, size, gameStatus_);
}

// ---- System (main 1000) -----------------------------------------------------

void CFrameData::OnSocketSubSystemMessage(const uint8_t* data, uint16_t size) {
    CMD_CM_SystemMessage message;
    // The result is not taken as a failure, since a short text makes the packet smaller than the
    // full record. What must be present is everything ahead of szString, as the next test demands.
    copyRecord(data, size, message);
    if (size < offsetof(CMD_CM_SystemMessage, szString)) return;
    const uint16_t closing =
        wire::kSystemMessageCloseRoom | wire::kSystemMessageCloseGame | wire::kSystemMessageCloseLink;
    // One of the three closing bits is enough, and closing takes precedence over the eject bit
    // when both are set.
    if (message.wType & closing) {
        if (message.wLength > kShortestShownMessage) {
            GetFrameManager()->setAlertSystem(toUtf8(message.szString, kSystemMessageTextLimit).c_str(), this,
                                              alertButton(), kAlertTypeOk, kAlertSystemClose,
                                              CFrameManager::kTopmostOverlayTag);
        }
        // Sent even when the text was too short for an alert, and the same two notifications
        // follow whichever closing bit was set.
        PostFrameNotification("ccNd_LayerNotify_CloseGame", 0);
        PostFrameNotification("ccNd_FrameSocket_Close", 0);
    } else if (message.wType & wire::kSystemMessageEject) {
        GetFrameManager()->setAlertSystem(toUtf8(message.szString).c_str(), this, alertButton(), kAlertTypeOk,
                                          kAlertSystemNotice, CFrameManager::kTopmostOverlayTag);
    } else if (gameDelegate_) {
        // Messages without a closing or eject bit are left to the game and are dropped when there
        // is none.
        gameDelegate_->OnReceiveSystemMessage(data, size);
    }
}
