// Replies of the login server: logon, lists, user services.
#include <algorithm>
#include <cstring>

#include "app/CNotify.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/LogonRecords.h"
#include "protocol/PacketHelper.h"
#include "protocol/PropertyRecords.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/WireReader.h"

namespace {

// These three codes go out with "ccNd_Hall_Sub_GR_ConfigList". Several list replies share that one
// name, so an observer needs the code to tell which stage it has been sent, and a changed value
// must be changed for the observers too.
constexpr int32_t kListKinds = 10;
constexpr int32_t kListServers = 15;
constexpr int32_t kListFinished = 20;
// The two outcomes sent with "ccNd_Operate_Result", a numbering separate from the list codes
// above.
constexpr int32_t kOperateSucceeded = 1;
constexpr int32_t kOperateFailed = 2;

// Returns a reference, so the handlers do not test for null; getInstance has to deliver an object
// whenever a reply is handled.
CGameData& store() {
    return *CGameData::getInstance();
}
CPropertyManager& properties() {
    return store().getPropertyManager();
}
CTaskManager& tasks() {
    return store().getTaskManager();
}

// Calls each(record) for every whole record of type T lying back to back.
template <typename T, typename Each>
void forEachRecord(const uint8_t* data, size_t size, Each each) {
    // Testing the end of the record rather than its start drops an incomplete tail. With 12-byte
    // records and a size of 30, offsets 0 and 12 are handled, then 24 + 12 = 36 exceeds 30 and the
    // last 6 bytes are ignored. A size of 0 gives no calls.
    for (size_t offset = 0; offset + sizeof(T) <= size; offset += sizeof(T)) {
        T record;
        // Copied instead of cast, because a record can start at any byte of the packet and need
        // not be aligned for T.
        std::memcpy(&record, data + offset, sizeof(T));
        // The copy serves callers that read fields, the pointer those that need the raw bytes.
        // Both are good only during the call, so a caller that keeps something must copy it.
        each(record, data + offset);
    }
}

// Translates the kind in the reply to the type the store keeps. An unknown kind becomes
// kLogonTypeOther, so the logon still goes through.
int32_t logonTypeOf(uint8_t logonKind) {
    if (logonKind == kLogonKindAccount) return kLogonTypeAccount;
    if (logonKind == kLogonKindVisitor) return kLogonTypeVisitor;
    return kLogonTypeOther;
}

// Copies a block's data into one detail field: at most the field's size, the rest zero.
template <size_t N>
void fillField(WireText<N>& field, const void* data, uint16_t size) {
    // Clearing first keeps the end of a longer old value from showing behind a shorter new one. A
    // block that fills the whole field leaves no zero at its end, so the field must be read by its
    // size.
    field.clear();
    // A null block leaves the field empty. The explicit size_t is needed because the two operands
    // of min have different types.
    if (data) std::memcpy(field.bytes, data, std::min<size_t>(size, sizeof(field.bytes)));
}

void fillDetail(tagIndividualUserData& details, uint16_t type, const void* data, uint16_t size) {
    switch (type) {
        case describe::kUserNote:
            fillField(details.szUserNote, data, size);
            break;
        case describe::kUnderWrite:
            fillField(details.szUnderWrite, data, size);
            break;
        case describe::kQQ:
            fillField(details.szQQ, data, size);
            break;
        case describe::kEMail:
            fillField(details.szEMail, data, size);
            break;
        case describe::kSeatPhone:
            fillField(details.szSeatPhone, data, size);
            break;
        case describe::kMobilePhone:
            fillField(details.szMobilePhone, data, size);
            break;
        case describe::kCompellation:
            fillField(details.szCompellation, data, size);
            break;
        case describe::kDwellingPlace:
            fillField(details.szDwellingPlace, data, size);
            break;
        // An unknown block type is passed over, so the blocks after it are still read.
        default:
            break;
    }
}

}  // namespace

// ---- Logon (main 100) -------------------------------------------------------

void CFrameData::OnSocketSubLogonSuccess(const uint8_t* data, uint16_t size) {
    CMD_MB_LogonSuccess reply;
    // A refused record ends the handler before anything has changed, and the listener is not
    // called.
    if (!copyRecord(data, size, reply)) return;
    setNickName(reply.szNickName.units());
    setUserID(reply.dwUserID);
    setGameID(reply.dwGameID);
    setGender(reply.cbGender);
    setFaceID(reply.wFaceID);
    setMemberOrder(reply.cbMemberOrder);
    setMemberOverDate(reply.memberOverDate);
    setAccounts(reply.szAccounts.units());

    store().setLogonType(logonTypeOf(reply.cbLogonKind));
    store().commitLogon(reply);

    // An item already known for this user is reused, so whatever else it holds survives a repeated
    // logon.
    eng::RefPtr<CSpriteUser> self = GetFrameManager()->getUserItem(reply.dwUserID);
    if (!self) {
        // The logon reply carries no seat: a cleared item would take chair 0's place.
        self = CSpriteUser::spriteUser();
        self->setTableChair(kInvalidTable, kInvalidChair);
    }
    // The head is copied, changed in five fields and written back, so its other fields keep their
    // values. It is read after setTableChair so that the write cannot undo that call.
    tagMobileUserInfoHead head = self->getUserInfoHead();
    head.dwGameID = reply.dwGameID;
    head.dwUserID = reply.dwUserID;
    head.cbGender = reply.cbGender;
    head.wFaceID = reply.wFaceID;
    head.cbMemberOrder = reply.cbMemberOrder;
    self->setUserInfoHead(head);
    // Sixteen bytes, four 32-bit counts, are copied out so that setMobileUserScore gets an
    // ordinary array rather than a pointer into the wire record.
    uint32_t counts[4];
    std::memcpy(counts, reply.dwGameCount, sizeof(counts));
    self->setMobileUserScore(reply.lScore, counts, reply.dwExperience);
    self->setPropertyOneCount(reply.dwPropertyOneCount);
    self->setUserName(toUtf8(reply.szNickName).c_str());
    // Handed over only once it is filled in. The local reference ends with this function, so a new
    // item lives on through the manager.
    GetFrameManager()->setUserItem(self.get());

    properties().SetPropertyCount(kPropertyOne, reply.dwPropertyOneCount);
    // Called last, so a screen that reads the account, the store or the user item from here finds
    // the new values.
    if (logonListener_) logonListener_->onSocketSubGPLogonOrRegistSuc(data, size);
}

void CFrameData::OnSocketSubLogonFailure(const uint8_t* data, uint16_t size) {
    if (logonListener_) logonListener_->onSocketSubGPLogonOrRegistFail(data, size);
    // The listener has heard the reason before the close begins. Passing false lets packets that
    // are already queued still be delivered.
    setSocketClose(false);
}

// ---- Lists (main 101) -------------------------------------------------------

void CFrameData::OnSocketSubListKinds(const uint8_t* data, uint16_t size) {
    // Posted before the manager receives the new array, the reverse of OnSocketSubListServers. The
    // raw records travel with the notification, so an observer can read them from there.
    PostFrameNotification("ccNd_Hall_Sub_GR_ConfigList", kListKinds, data, size);
    CFrameManager::DataArray kinds;
    // Walks by a constant record size instead of the size of a struct, which is why forEachRecord
    // is not used. An incomplete last record is dropped in the same way.
    for (size_t offset = 0; offset + kGameKindRecordSize <= size; offset += kGameKindRecordSize) {
        kinds.emplace_back(CSpriteData::spriteData(data + offset, kGameKindRecordSize, kDataTypeGameKind));
    }
    GetFrameManager()->addManagerArray(std::move(kinds), true);
}

void CFrameData::OnSocketSubListServers(const uint8_t* data, uint16_t size) {
    // Without this, limits of rooms that are no longer listed would stay behind. The loop then
    // builds the server array and the limits from the same records, so the two match.
    store().clearRoomLimits();
    CFrameManager::DataArray servers;
    forEachRecord<tagGameServer>(data, size, [&](const tagGameServer& server, const uint8_t* bytes) {
        servers.emplace_back(CSpriteData::spriteData(bytes, sizeof(tagGameServer), kDataTypeGameServer));
        store().addRoomLimit(tagRoomLimit{server.wServerID, server.lMinEnterScore, server.lMaxEnterScore});
    });
    GetFrameManager()->addManagerArray(std::move(servers), true);
    PostFrameNotification("ccNd_Hall_Sub_GR_ConfigList", kListServers, data, size);
}

void CFrameData::OnSocketSubListProperties(const uint8_t* data, uint16_t size) {
    // The reply replaces the whole configuration, so one without a complete record leaves it
    // empty.
    properties().ClearPropertyConfig();
    forEachRecord<tagPropertyInfoEx>(data, size, [](const tagPropertyInfoEx& record, const uint8_t*) {
        properties().AddToPropertyConfig(record);
    });
}

void CFrameData::OnSocketSubListTasks(const uint8_t* data, uint16_t size) {
    tasks().ClearTaskConfig();
    forEachRecord<stUserTaskCfgItemWithKey>(
        data, size, [](const stUserTaskCfgItemWithKey& record, const uint8_t*) {
            // Task and server ID together form the key, so one task can have different settings on
            // different servers.
            tasks().SetTaskCfg(record.key.dwTaskID, record.key.nServerID, record.item);
        });
}

void CFrameData::OnSocketSubListFinish(const uint8_t* data, uint16_t size) {
    PostFrameNotification("ccNd_Hall_Sub_GR_ConfigList", kListFinished);
    if (logonListener_) logonListener_->onSocketSubGPRoomListFin(data, size);
}

// ---- User services (main 3) -------------------------------------------------

void CFrameData::OnSocketSubFaceChanged(const uint8_t* data, uint16_t size) {
    CWireReader reader(data, size);
    const uint16_t faceId = reader.read<uint16_t>();
    // A reply too short for the 16-bit face ID neither changes the store nor reaches the listener.
    if (reader.isShort()) return;
    store().setFaceId(faceId);
    if (individualListener_) individualListener_->OnModifyUserFaceInfo(data, size);
}

void CFrameData::OnSocketSubIndividual(const uint8_t* data, uint16_t size) {
    CMD_GP_UserIndividual fixed;
    if (!copyRecord(data, size, fixed)) return;
    store().setUserId(fixed.dwUserID);
    store().setScore(fixed.lScore);
    properties().SetPropertyCount(kPropertyOne, fixed.dwPropertyOneCount);

    // Starts from zero, so a detail the server leaves out ends up empty instead of keeping its
    // earlier value.
    tagIndividualUserData details{};
    details.dwUserID = fixed.dwUserID;
    // The subtraction relies on copyRecord having refused a shorter reply. Otherwise it would
    // wrap: a size of 10 against a fixed part of 30 would give 65516.
    CRecvPacketHelper blocks(data + sizeof(fixed), static_cast<uint16_t>(size - sizeof(fixed)));
    for (;;) {
        tagDataDescribe describe{};
        const void* block = blocks.GetData(describe);
        // This is the only way out of the loop, so GetData has to report kEnd when the blocks run
        // out as well.
        if (describe.wDataDescribe == describe::kEnd) break;
        fillDetail(details, describe.wDataDescribe, block, describe.wDataSize);
    }
    store().setIndividual(details);
    // The user may have no item at this point; the details are then kept in the store alone.
    if (CSpriteUser* user = GetFrameManager()->getUserItem(fixed.dwUserID)) user->setIndividual(details);
    if (individualListener_) individualListener_->OnQueryIndividual(data, size);
}

void CFrameData::OnSocketSubCheckInWritten(const uint8_t* data, uint16_t size) {
    CMD_GP_CheckInResult result;
    if (!copyRecord(data, size, result)) return;
    // Only result code 0 changes the score and membership. The listener below is called for other
    // codes too, so that a screen can show a refusal.
    if (result.lResultCode == 0) {
        store().setScore(result.lScore);
        setMemberOrder(result.cbMemberOrder);
        setMemberOverDate(result.memberOverDate);
        if (CSpriteUser* self = GetFrameManager()->getUserItemSelf())
            self->setMemberOrder(result.cbMemberOrder);
    }
    if (checkInListener_) checkInListener_->onWriteCheckInResult(data, size);
}

void CFrameData::OnSocketSubPropertyBought(const uint8_t* data, uint16_t size) {
    CMD_GP_UserPropertyCount bought;
    if (!copyRecord(data, size, bought)) return;
    // The count in the reply is stored as the new total, not added to the old one.
    properties().SetPropertyCount(bought.dwPropertyID, bought.dwCount);
    if (propertyListener_) propertyListener_->onPropertyBuySucceed(data, size);
}

void CFrameData::OnSocketSubBackPack(const uint8_t* data, uint16_t size) {
    CWireReader reader(data, size);
    const uint16_t count = reader.read<uint16_t>();
    if (reader.isShort()) return;
    // Cleared only after the count has been read, so a reply that is too short leaves the old
    // backpack in place.
    properties().ClearUserBackpack();
    // The announced count is capped by the bytes present: with a count of 10 but room for 6
    // entries, 6 are read. A larger packet is read only up to the count.
    const size_t whole = std::min<size_t>(count, reader.remaining() / sizeof(tagBackPackEntry));
    for (size_t i = 0; i < whole; ++i) {
        const auto entry = reader.read<tagBackPackEntry>();
        properties().AddToUserBackPack(entry.dwPropertyID, entry.wCount);
    }
    if (propertyListener_) propertyListener_->onQueryBackPackSuccess(data, size);
}

void CFrameData::OnSocketSubPropertyConfig(const uint8_t* data, uint16_t size) {
    CWireReader reader(data, size);
    reader.skip(kPropertyConfigHeadSize);
    const uint32_t count = reader.read<uint32_t>();
    // One test covers both steps above, the skipped head and the count. The old configuration is
    // cleared only after it passes.
    if (reader.isShort()) return;
    properties().ClearPropertyConfig();
    const size_t whole = std::min<size_t>(count, reader.remaining() / sizeof(tagPropertyInfoEx));
    for (size_t i = 0; i < whole; ++i) properties().AddToPropertyConfig(reader.read<tagPropertyInfoEx>());
    if (propertyListener_) propertyListener_->onPropertyGetConfigSuccess(data, size);
}

void CFrameData::OnSocketSubClaimRecords(const uint8_t* data, uint16_t size) {
    CWireReader reader(data, size);
    const uint32_t count = reader.read<uint32_t>();
    if (reader.isShort()) return;
    // The old records go only once the count is known to be there; a count of 0 leaves the list
    // empty.
    properties().ClearPrizeClaimRecords();
    const size_t whole = std::min<size_t>(count, reader.remaining() / sizeof(tagPrizeClaimRecord));
    for (size_t i = 0; i < whole; ++i)
        properties().AddToPrizeClaimRecords(reader.read<tagPrizeClaimRecord>());
    if (propertyListener_) propertyListener_->onGetPrizeClaimRecordsSuccess(data, size);
}

void CFrameData::OnSocketSubPrizeClaimed(const uint8_t* data, uint16_t size) {
    CMD_GP_PrizeClaimed claimed;
    if (!copyRecord(data, size, claimed)) return;
    properties().SetPropertyCount(claimed.dwPropertyID, claimed.dwCount);
    // If the claimed property is kPropertyOne itself, this second write decides its count.
    properties().SetPropertyCount(kPropertyOne, claimed.dwPropertyOneCount);
    if (propertyListener_) propertyListener_->onClaimPrizeSuccess(data, size);
}

void CFrameData::OnSocketSubPropertySold(const uint8_t* data, uint16_t size) {
    CMD_GP_PropertySold sold;
    if (!copyRecord(data, size, sold)) return;
    properties().SetPropertyCount(sold.dwPropertyID, sold.dwCount);
    // Unlike the property count, the gold is a difference: a score of 1000 and a gain of 250 give
    // 1250. Handling the same reply twice would therefore add it twice.
    store().setScore(store().getScore() + sold.lGold);
    if (propertyListener_) propertyListener_->onPropertySellSucceed(data, size);
}

void CFrameData::OnSocketSubTaskStatus(const uint8_t* data, uint16_t size) {
    // Any status missing from this reply is forgotten, since the reply replaces the whole set.
    tasks().ClearTaskStatus();
    forEachRecord<stUserTaskStatusItemWithKey>(
        data, size, [](const stUserTaskStatusItemWithKey& record, const uint8_t*) {
            tasks().SetTaskStatus(record.key.dwTaskID, record.key.nServerID, record.item);
        });
    if (taskListener_) taskListener_->OnQueryUserTasksResult(data, size);
}

void CFrameData::OnSocketSubTaskAwardTaken(const uint8_t* data, uint16_t size) {
    stTaskKey key;
    if (!copyRecord(data, size, key)) return;
    stUserTaskStatusItem status;
    // The reply names only the task, so the stored status is fetched, marked and written back. A
    // task without a stored status is not created, but the listener still hears of the award.
    if (tasks().GetTaskStatus(key.dwTaskID, key.nServerID, status)) {
        status.cbFinished = 1;
        status.cbAwarded = 1;
        tasks().SetTaskStatus(key.dwTaskID, key.nServerID, status);
    }
    if (taskListener_) taskListener_->OnTakeUserTaskAwardSuccess(data, size);
}

void CFrameData::OnSocketSubOperateSuccess(const uint8_t* /*data*/, uint16_t /*size*/) {
    // The reply itself is not read, so the change must already be waiting in the store. It is
    // committed before the notification, so observers see the new values.
    store().commitModification();
    PostFrameNotification("ccNd_Operate_Result", kOperateSucceeded);
}

void CFrameData::OnSocketSubOperateFailure(const uint8_t* data, uint16_t size) {
    // Nothing is committed on this path. The null target gives the alert no button callback.
    showDescribeAlert(data, size, kOperateFailureReadSize, nullptr, 0);
    PostFrameNotification("ccNd_Operate_Result", kOperateFailed);
}

// A system alert with the description that follows a 32-bit result code, read
// within readLimit bytes of the record. A failure too short for a description
// is still a failure: its alert is empty.
void CFrameData::showDescribeAlert(const uint8_t* data, uint16_t size, size_t readLimit, eng::Ref* target,
                                   uint8_t alertId) {
    const size_t bytes = std::min<size_t>(size, readLimit);
    // Sized for the description of a request failure. Another readLimit may be larger, so the unit
    // count below is also held to this buffer's size.
    Ucs2<(kRequestFailureReadSize - sizeof(int32_t)) / 2> text{};
    // The comparison comes before the subtraction because unsigned values would wrap below 4
    // bytes. With 25 bytes, 21 remain after the code, giving 10 units and ignoring the odd byte;
    // with 3 bytes the result is 0.
    const size_t units = std::min(bytes > sizeof(int32_t) ? (bytes - sizeof(int32_t)) / 2 : 0, text.size());
    if (units) std::memcpy(text.data(), data + sizeof(int32_t), units * 2);
    // The callback is a member of CFrameData, so a target other than null has to be the hub.
    SEL_AlertHandler handler =
        target ? static_cast<SEL_AlertHandler>(&CFrameData::ccAlertButtonWithType) : nullptr;
    // The converted text is a temporary that ends with this statement, so its pointer must not be
    // kept beyond the call.
    GetFrameManager()->setAlertSystem(ucs2ToUtf8(text.data(), units).c_str(), target, handler, kAlertTypeOk,
                                      alertId, CFrameManager::kTopmostOverlayTag);
}
