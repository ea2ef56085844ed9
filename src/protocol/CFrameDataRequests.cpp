// Requests to the login server and the room servers.
#include <cstring>
#include <vector>

#include "app/CNotify.h"
#include "app/ProjectDefine.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/DeviceIdentity.h"
#include "protocol/LogonRecords.h"
#include "protocol/PacketHelper.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RoomRecords.h"
#include "wire/Commands.h"

namespace {

constexpr uint8_t kLogonKindAlways = 21;
constexpr uint8_t kLogonOne = 1;
// All 32 bits set; sendPacketWithGameOption puts it into both version fields of its record.
constexpr uint32_t kAnyVersion = 0xFFFFFFFF;

CGameData& store() {
    return *CGameData::getInstance();
}

// Looks at the first unit alone: a field that begins with a zero unit counts as empty, whatever
// follows it.
template <size_t N>
bool hasText(const WireText<N>& text) {
    return text.unit(0) != 0;
}

// Appends the whole fixed-size array, terminator and unused tail included, so the length of a
// block depends on the field type and not on the length of its text. An empty field adds no block
// at all, which means the packet cannot say that a text was cleared.
template <size_t N>
void addDetailBlock(CSendPacketHelper& blocks, const WireText<N>& field, uint16_t type) {
    if (hasText(field)) blocks.AddPacket(field.bytes, sizeof(field.bytes), type);
}

}  // namespace

// The digest is read from the store at each call, so a request carries the password that is stored
// at that moment. The 33 units hold the 32 hex digits of an MD5 text and a terminator.
WireText<33> CFrameData::passwordField() const {
    WireText<33> field;
    field.assign(store().getPasswordMd5());
    return field;
}

WireText<33> CFrameData::machineIdField() {
    return toWireText<33>(CDeviceIdentity::getMachineID());
}

// Returns false before sendData is reached when the socket is not connected. The caller cannot
// tell this from a failed send by the return value.
bool CFrameData::sendWhenConnected(uint16_t main, uint16_t sub, const void* payload, uint16_t size) {
    if (!getSocketConnect()) return false;
    return sendData(main, sub, payload, size);
}

// ---- Login server -----------------------------------------------------------

bool CFrameData::sendPacketWithCompilatio() {
    CMD_KN_Compilation record{};
    record.szCompilation = toWireText<64>(GetProject()->compilation);
    return sendRecord(wire::kMainKernel, wire::kSubKernelCompilation, record);
}

bool CFrameData::sendPacketWithVisitorLogonKindID(uint16_t kindId, uint8_t deviceType,
                                                  const std::string& nickName, uint32_t channelId,
                                                  const Ucs2<33>& password, const std::string& userUin,
                                                  const std::string& machineId) {
    // An open link is reused, and then neither the connect nor the compilation record is repeated;
    // the logon record goes out directly.
    if (!getSocketConnect()) {
        CProjectDefine* project = GetProject();
        // An incomplete configuration fails like an unreachable server.
        doConnect(project->isComplete() ? project->logonAddress : std::string(),
                  static_cast<uint16_t>(project->logonPort));
        // On a new link this record goes ahead of the logon record. Its result and that of the
        // connect are not looked at here, so the value returned to the caller is that of the logon
        // record alone.
        sendPacketWithCompilatio();
    }
    setKindID(kindId);
    setDeviceType(deviceType);
    // This member takes the id of the device itself, while the store and the record below take the
    // machineId argument. The two can differ if the caller passes another id.
    setMachineID(toUcs2<33>(CDeviceIdentity::getMachineID()));

    CGameData& data = store();
    // The logon data is put into the store before the record is sent, so it is in place when a
    // reply is handled. It stays there whatever the send returns.
    data.setTmpLogonType(kLogonTypeVisitor);
    data.setKindId(kindId);
    data.setTmpDevice(deviceType);
    data.setTmpUserUin(toUcs2<64>(userUin));
    data.setTmpMachineId(toUcs2<33>(machineId));
    data.setTmpPasswordMd5(password);
    data.setTmpNickName(toUcs2<32>(nickName));

    // The empty braces zero the whole record, so members that are not assigned below go out as
    // zero and not as stray memory.
    CMD_MB_LogonVisitor record{};
    record.wKindID = kindId;
    record.dwPlazaVersion = GetProject()->plazaVersion;
    record.cbDeviceType = deviceType;
    record.cbLogonKind = kLogonKindAlways;
    record.cbOne = kLogonOne;
    record.szUserUin = toWireText<64>(userUin);
    // Both password fields carry the same value; a change to one must be made to the other.
    record.szPassword.assign(password);
    record.szPassword2.assign(password);
    record.szNickName = toWireText<32>(nickName);
    record.szMachineID = toWireText<33>(machineId);
    record.dwChannelID = channelId;
    return sendRecord(wire::kMainMBLogon, wire::kSubMBLogonVisitor, record);
}

bool CFrameData::sendPacketWithGPQueryIndividual() {
    const CMD_GP_UserPassword record{getUserID(), passwordField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPQueryIndividual, record);
}

bool CFrameData::sendPacketWithGPModifyNickName(const std::string& nickName) {
    // Tested before anything is stored, as otherwise a pending operation would be noted for a
    // request that was never made.
    if (!getSocketConnect()) return false;
    const CMD_GP_ModifyNickName record{getUserID(), passwordField(), toWireText<32>(nickName)};
    // The operation and the new name are noted ahead of the send, so that they are already there
    // when the reply comes. They remain set when sendRecord returns false.
    store().setPendingOperation(kOperateNickName);
    store().setTmpNickName(toUcs2<32>(nickName));
    return sendRecord(wire::kMainGPUserService, wire::kSubGPModifyNickName, record);
}

bool CFrameData::sendPacketWithModifySystemFace(uint16_t faceId) {
    // The braces fill the members in the order of their declaration. Here the face comes ahead of
    // the user id, unlike in most records of this group, so the order must follow the struct.
    const CMD_GP_SystemFaceInfo record{faceId, getUserID(), passwordField(), machineIdField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPModifySystemFace, record);
}

// Builds a packet of variable length: a fixed head with the user id and password, then one block
// for each text that is not empty. Every block carries its own type.
bool CFrameData::sendPacketWithModifyIndividual(uint8_t first, const std::string& nickName,
                                                const tagIndividualUserData& details) {
    if (!getSocketConnect()) return false;
    // Room for the head and the largest permitted run of blocks, zeroed. The real length is worked
    // out after the blocks are in.
    std::vector<uint8_t> payload(sizeof(CMD_GP_ModifyIndividual) + kModifyIndividualCapacity, 0);
    const CMD_GP_ModifyIndividual fixed{first, getUserID(), passwordField()};
    std::memcpy(payload.data(), &fixed, sizeof(fixed));
    // The helper writes right behind the head and is told the capacity without the head, which
    // matches how the buffer was sized.
    CSendPacketHelper blocks(payload.data() + sizeof(fixed), kModifyIndividualCapacity);
    // The nickname comes as a string and must be converted first, while the other details are wire
    // fields already. An empty name is left out just as an empty detail is.
    if (!nickName.empty()) {
        const WireText<32> nick = toWireText<32>(nickName);
        blocks.AddPacket(nick.bytes, sizeof(nick.bytes), describe::kNickName);
    }
    addDetailBlock(blocks, details.szUserNote, describe::kUserNote);
    addDetailBlock(blocks, details.szUnderWrite, describe::kUnderWrite);
    addDetailBlock(blocks, details.szQQ, describe::kQQ);
    addDetailBlock(blocks, details.szEMail, describe::kEMail);
    addDetailBlock(blocks, details.szSeatPhone, describe::kSeatPhone);
    addDetailBlock(blocks, details.szMobilePhone, describe::kMobilePhone);
    addDetailBlock(blocks, details.szCompellation, describe::kCompellation);
    addDetailBlock(blocks, details.szDwellingPlace, describe::kDwellingPlace);
    // Counts the head and the bytes the blocks took up, so the unused rest of the buffer is not
    // sent.
    const auto size = static_cast<uint16_t>(sizeof(fixed) + blocks.GetDataSize());
    return sendData(wire::kMainGPUserService, wire::kSubGPModifyIndividual, payload.data(), size);
}

bool CFrameData::sendPacketWithGPQueryCheckIn() {
    const CMD_GP_UserPassword record{getUserID(), passwordField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPQueryCheckIn, record);
}

bool CFrameData::sendPacketWithGPWriteCheckIn() {
    // Unlike the check-in query, the write also carries the machine id.
    const CMD_GP_WriteCheckIn record{getUserID(), passwordField(), machineIdField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPWriteCheckIn, record);
}

bool CFrameData::sendPacketWithGetClaimPrizeRecords() {
    const CMD_GP_UserPassword record{getUserID(), passwordField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPGetClaimPrizeRecords, record);
}

bool CFrameData::sendPacketWithClaimPrize(uint32_t userId, uint32_t propertyId, uint32_t count) {
    // The record wants user, property, count. The sell request below takes the same three in
    // another order, and since all are uint32_t the compiler would not notice a swap.
    const CMD_GP_PropertyRequest record{userId, propertyId, count, passwordField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPClaimPrize, record);
}

bool CFrameData::sendPacketWithPropertySell(uint32_t propertyId, uint32_t count, uint32_t userId) {
    // The arguments are put back into record order here: the user id comes last in the call but
    // first in the record.
    const CMD_GP_PropertyRequest record{userId, propertyId, count, passwordField()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPPropertySell, record);
}

bool CFrameData::sendPacketWithCheckDaySpecialOrder(int32_t kind) {
    const CMD_GP_CheckDaySpecialOrder record{getUserID(), kind};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPCheckDaySpecialOrder, record);
}

bool CFrameData::sendPacketWithQueryUserTasksInfo(uint32_t serverId) {
    const CMD_GP_UserValue record{getUserID(), serverId};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPQueryUserTasksInfo, record);
}

bool CFrameData::sendPacketWithTakeUserTaskAward(uint32_t taskId, uint32_t serverId) {
    const CMD_GP_TakeUserTaskAward record{getUserID(), taskId, serverId};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPTakeUserTaskAward, record);
}

bool CFrameData::sendPacketWithQueryTaskAward(uint32_t value) {
    // Same two-number record as the task info query; the sub command alone tells the server which
    // of the two is meant.
    const CMD_GP_UserValue record{getUserID(), value};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPQueryTaskAward, record);
}

bool CFrameData::sendPacketWithKickUserFromGame() {
    const CMD_GP_UserID record{getUserID()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPKickUserFromGame, record);
}

bool CFrameData::sendPacketWithGetSystemMessage() {
    const CMD_GP_UserID record{getUserID()};
    return sendRecordWhenConnected(wire::kMainGPUserService, wire::kSubGPGetSystemMessage, record);
}

// ---- Room server ------------------------------------------------------------

bool CFrameData::sendPacketWithEnterRoomPageCount(uint16_t pageCount, uint32_t processVersion,
                                                  bool entryFlag) {
    // The entry flag is one more bit on top of the usual behaviour. The OR is computed as int,
    // hence the cast back to 16 bits.
    const uint16_t behaviour = entryFlag ? uint16_t(wire::kRoomLogonBehaviour | wire::kRoomLogonEntryFlag)
                                         : wire::kRoomLogonBehaviour;
    // The kind comes from the project settings, not from the kind that the visitor logon stored in
    // this object.
    const CMD_GR_LogonMobile record{GetProject()->currentKindID,
                                    processVersion,
                                    getDeviceType(),
                                    behaviour,
                                    pageCount,
                                    getUserID(),
                                    passwordField(),
                                    machineIdField()};
    const bool sent = sendRecord(wire::kMainGRLogon, wire::kSubGRLogonMobile, record);
    // Marked even if the send failed; OnSocketSubGameStatus clears it when the game status
    // arrives.
    if (behaviour & wire::kRoomLogonEntryFlag) roomEntryPending_ = true;
    // From here on the socket treats incoming data as room data. This comes after the logon record
    // has been handed over and does not depend on the result.
    if (socket_) socket_->setRecvDataType(kDataTypeRoom);
    return sent;
}

bool CFrameData::sendPacketWithGameOption() {
    // Set ahead of the send. The logon-finish and user-status handlers ask for the game option
    // only in kRoomPhaseNone, so this keeps them from asking a second time.
    roomPhase_ = kRoomPhasePlaying;
    const CMD_GF_GameOption record{0, kAnyVersion, kAnyVersion};
    const bool sent = sendRecord(wire::kMainGFFrame, wire::kSubGFGameOption, record);
    // Posted whether or not the record could be sent.
    PostFrameNotification("ccNd_Layernotify_WillGameLayer", 0);
    return sent;
}

bool CFrameData::sendPacketWithStandUpLeave(uint8_t force) {
    // Table and chair are those this object holds at the moment, so the request must go out before
    // they are overwritten.
    const CMD_GR_UserStandUp record{getTableID(), getChairID(), force};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserStandUp, record);
}

bool CFrameData::sendPacketWithRequestUserInfo(uint32_t userId, uint16_t tableId) {
    // OnSocketSubUserStatus sends this when a status arrives for a user who is not in the
    // registry.
    const CMD_GR_UserInfoReq record{userId, tableId};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserRequestInfo, record);
}

bool CFrameData::sendPacketWithCutoverTable() {
    // Noted before the request goes out. OnSocketSubGameStatus reads this state to recognise the
    // new table, and a refusal without a game delegate sets it back to idle. The request itself
    // has no payload.
    store().setTableChangeState(kTableChangeRequested);
    return sendData(wire::kMainGRUser, wire::kSubGRUserChairCutover, nullptr, 0);
}

bool CFrameData::sendPacketWithRequestChairUserInfo(uint16_t tableId, uint16_t chairId) {
    const CMD_GR_ChairUserInfoReq record{tableId, chairId};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserRequestChairInfo, record);
}

bool CFrameData::sendPacketWithGetUserGameRoomTasksInfo(uint32_t userId, uint32_t serverId) {
    // The room's task requests reuse the record layouts of the login server but go out under the
    // room's user command. The user id is the caller's, not taken from this object.
    const CMD_GP_UserValue record{userId, serverId};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserQueryRoomTasks, record);
}

bool CFrameData::sendPacketWithTakeGameRoomTaskAward(uint32_t userId, uint32_t taskId, uint32_t serverId) {
    const CMD_GP_TakeUserTaskAward record{userId, taskId, serverId};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserTakeRoomTaskAward, record);
}

bool CFrameData::sendPacketWithGRUseProperty(uint32_t userId, uint32_t propertyId) {
    // The third field is fixed at 1; the caller has no say in it.
    const CMD_GR_UseProperty record{userId, propertyId, 1, passwordField()};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserUseProperty, record);
}

bool CFrameData::sendPacketWithGRClaimPrize(uint32_t userId, uint32_t propertyId, uint32_t count) {
    const CMD_GP_PropertyRequest record{userId, propertyId, count, passwordField()};
    return sendRecord(wire::kMainGRUser, wire::kSubGRUserClaimPrize, record);
}

bool CFrameData::sendPacketWithStockOperate(const void* record) {
    // The record comes as a bare pointer and kStockOperateSize bytes are read from it, so the
    // caller must supply at least that many. Null is refused before the send.
    if (!record) return false;
    return sendData(wire::kMainGFGame, wire::kSubGFStockOperate, record, kStockOperateSize);
}
