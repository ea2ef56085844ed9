/*
 * Declares the hub between the socket and the screens. Requests leave through the sendPacketWith
 * methods, for which two small templates turn a fixed record into a byte pointer and a size.
 * Replies come in through the socket callbacks and dispatchPacket, and route tables map a command
 * pair to a member function with the common Handler signature. The handlers update the account
 * data and shared stores, and reach the open screen through a listener slot. The slots are plain
 * pointers shared by the handlers and the screens, so a listener has to stay alive for as long as
 * it is installed.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "net/TCPSocket.h"
#include "net/TCPSocketDelegate.h"
#include "protocol/CAccountDataDelegate.h"
#include "protocol/CGameDelegate.h"
#include "protocol/FrameListeners.h"
#include "protocol/SharedRecords.h"
#include "protocol/Ucs2Text.h"

// A forward declaration is enough because the header only passes pointers to this type.
class CXData;

// The protocol hub: the one owner of the server connection. It opens the
// connection on demand, builds every request, receives every packet on the main
// thread and routes it by main and sub command to a handler, keeps the account
// data of the current logon, and tells screens through "ccNd_" notifications and
// through listener slots that open screens fill.
class CFrameData : public TCPSocketDelegate, public CAccountDataDelegate {
public:
    // A message handler: the record after the packet header and its size.
    using Handler = void (CFrameData::*)(const uint8_t* data, uint16_t size);
    // One row of a dispatch table. The handler is a pointer to a member function, so it must be
    // called on a hub object, and every row shares one signature. The size is passed with the data
    // because a handler has to check it before it reads a record.
    struct Route {
        uint16_t main;
        uint16_t sub;
        Handler handler;
    };
    // This constant sizes the array and also bounds both accessors, so changing it here keeps all
    // three in step.
    static constexpr size_t kSpareSlots = 5;

    // The constructor and destructor are private, so other code cannot create or delete a hub by
    // itself and has to use this pair of static functions.
    static CFrameData* shareData();
    static void destroyInstance();

    // ---- Connection --------------------------------------------------------
    // Opens a new connection; does not close a previous one (check getSocketConnect first).
    void doConnect(const std::string& host, uint16_t port);
    bool getSocketConnect() const;
    // Ends the connection from this side; the close is reported later. With
    // dropQueued, packets still queued are not delivered.
    void setSocketClose(bool dropQueued);
    void setSocketCloseAndRemove();
    // Tests only that a socket object is held. That is not the same as being connected, which is
    // what getSocketConnect is for.
    bool hasSocket() const { return socket_.get() != nullptr; }
    // Lends the pointer without passing on a reference: socket_ remains the owner. The result is
    // null while no socket object is held.
    CTCPSocket* getSocket() const { return socket_.get(); }

    // An already framed packet.
    bool sendData(uint8_t* bytes, uint16_t size);
    // Frames and sends; false when there is no connection object or the payload
    // does not fit a packet.
    bool sendData(uint16_t main, uint16_t sub, const void* payload, uint16_t size);
    // "ccNd_FrameSocket_SendData": the notification's data is a CSpriteData.
    void sendData(eng::Ref* notify);

    // ---- From the connection (main thread) ---------------------------------
    void SocketDelegateWithRecvData(CXData* packet) override;
    // The spelling has to match the base class. Because of override, correcting it here alone
    // would stop the code from compiling.
    void SocketDelegateWithConnectNotfiy(bool connected) override;
    void SocketDelegateWithCloseNotify() override;
    // Dispatch of one whole packet (header and record) of the given type.
    void dispatchPacket(_DataType type, const uint8_t* packet, size_t length);

    // ---- Listener slots ----------------------------------------------------
    CGameDelegate* getGameDelegate() const { return gameDelegate_; }
    // Like the other slot setters, this stores the pointer as given, without taking a reference. A
    // slot holds one listener, so installing a second one silently replaces the first. A screen
    // should set its slot back to null before it is destroyed, or the next reply would call a dead
    // object.
    void setGameDelegate(CGameDelegate* delegate) { gameDelegate_ = delegate; }
    CPropertyInterface* getPropertyInterface() const { return propertyListener_; }
    void setPropertyInterface(CPropertyInterface* listener) { propertyListener_ = listener; }
    CRegistLogonInterface* getRegistLogonInterface() const { return logonListener_; }
    void setRegistLogonInterface(CRegistLogonInterface* listener) { logonListener_ = listener; }
    CCheckInInterface* getCheckInInterface() const { return checkInListener_; }
    void setCheckInInterface(CCheckInInterface* listener) { checkInListener_ = listener; }
    CIndividualInterface* getIndividualInterface() const { return individualListener_; }
    void setIndividualInterface(CIndividualInterface* listener) { individualListener_ = listener; }
    CSystemMessageInterface* getSystemMessageInterface() const { return systemMessageListener_; }
    void setSystemMessageInterface(CSystemMessageInterface* listener) { systemMessageListener_ = listener; }
    CUserTaskInterface* getUserTaskInterface() const { return taskListener_; }
    void setUserTaskInterface(CUserTaskInterface* listener) { taskListener_ = listener; }
    CUserKickInterface* getUserKickInterface() const { return kickListener_; }
    void setUserKickInterface(CUserKickInterface* listener) { kickListener_ = listener; }
    CUserCheckDaySpecialOrderInterface* getCheckDaySpecialOrderInterface() const {
        return specialOrderListener_;
    }
    void setCheckDaySpecialOrderInterface(CUserCheckDaySpecialOrderInterface* listener) {
        specialOrderListener_ = listener;
    }
    // The five slots no screen uses yet.
    void* getSpareSlot(size_t index) const { return index < kSpareSlots ? spareSlots_[index] : nullptr; }
    // An index of 5 or more is ignored here and reads back as null from getSpareSlot. Since the
    // type is lost in void*, the reader has to cast back to exactly the pointer type that was
    // stored.
    void setSpareSlot(size_t index, void* listener) {
        if (index < kSpareSlots) spareSlots_[index] = listener;
    }

    // ---- State -------------------------------------------------------------
    bool getClosedByClient() const { return closedByClient_; }
    uint8_t getGameStatus() const { return gameStatus_; }
    // 0 while no game runs for this client, 2 once seated with the game option sent.
    uint8_t getRoomPhase() const { return roomPhase_; }
    // Stores the value unchecked, and is public, so code outside the hub can move the phase too.
    void setRoomPhase(uint8_t phase) { roomPhase_ = phase; }
    bool getRoomEntryPending() const { return roomEntryPending_; }

    // ---- Alert buttons -----------------------------------------------------
    void ccAlertButtonWithType(eng::Ref* alert);

    // ---- Login-server requests ---------------------------------------------
    bool sendPacketWithCompilatio();
    bool sendPacketWithVisitorLogonKindID(uint16_t kindId, uint8_t deviceType, const std::string& nickName,
                                          uint32_t channelId, const Ucs2<33>& password,
                                          const std::string& userUin, const std::string& machineId);
    bool sendPacketWithGPQueryIndividual();
    bool sendPacketWithGPModifyNickName(const std::string& nickName);
    bool sendPacketWithModifySystemFace(uint16_t faceId);
    // The details struct is the same one that OnSocketSubIndividual fills and stores, so a caller
    // can begin with that copy and change single fields. The nickname is a separate argument, and
    // fillDetail has no case for one either.
    bool sendPacketWithModifyIndividual(uint8_t first, const std::string& nickName,
                                        const tagIndividualUserData& details);
    bool sendPacketWithGPQueryCheckIn();
    bool sendPacketWithGPWriteCheckIn();
    bool sendPacketWithGetClaimPrizeRecords();
    bool sendPacketWithClaimPrize(uint32_t userId, uint32_t propertyId, uint32_t count);
    // Mind the argument order: here the user comes last, while sendPacketWithClaimPrize takes the
    // user first. All three are uint32_t, so swapped arguments compile without a warning.
    bool sendPacketWithPropertySell(uint32_t propertyId, uint32_t count, uint32_t userId);
    bool sendPacketWithCheckDaySpecialOrder(int32_t kind);
    bool sendPacketWithQueryUserTasksInfo(uint32_t serverId);
    bool sendPacketWithTakeUserTaskAward(uint32_t taskId, uint32_t serverId);
    bool sendPacketWithQueryTaskAward(uint32_t value);
    bool sendPacketWithKickUserFromGame();
    bool sendPacketWithGetSystemMessage();

    // ---- Room-server requests ----------------------------------------------
    bool sendPacketWithEnterRoomPageCount(uint16_t pageCount, uint32_t processVersion, bool entryFlag);
    bool sendPacketWithGameOption();
    bool sendPacketWithStandUpLeave(uint8_t force);
    bool sendPacketWithRequestUserInfo(uint32_t userId, uint16_t tableId);
    bool sendPacketWithCutoverTable();
    bool sendPacketWithRequestChairUserInfo(uint16_t tableId, uint16_t chairId);
    bool sendPacketWithGetUserGameRoomTasksInfo(uint32_t userId, uint32_t serverId);
    // Takes the user before the task and server, unlike sendPacketWithTakeUserTaskAward, which has
    // no user argument.
    bool sendPacketWithTakeGameRoomTaskAward(uint32_t userId, uint32_t taskId, uint32_t serverId);
    bool sendPacketWithGRUseProperty(uint32_t userId, uint32_t propertyId);
    bool sendPacketWithGRClaimPrize(uint32_t userId, uint32_t propertyId, uint32_t count);
    // No size comes with the pointer, so the caller must supply a complete record of the kind this
    // request sends.
    bool sendPacketWithStockOperate(const void* record);

private:
    CFrameData();
    ~CFrameData() override;

    // The login server and the room server reuse main commands: 3 and 100 occur in both groups of
    // handlers below. The tables are therefore separate, and the right one has to be chosen by
    // server before a command pair means anything.
    static const Route kLoginRoutes[];
    static const Route kRoomRoutes[];

    bool OnTCPNewordkWithKNCommon(uint16_t main, uint16_t sub);
    void OnTCPNetworkWithMBDataLoad(uint16_t main, uint16_t sub, const uint8_t* data, uint16_t size);
    void OnTCPNetworkWithGRDataRoom(uint16_t main, uint16_t sub, const uint8_t* data, uint16_t size);
    void OnTCPNetworkMainGFFrame(uint16_t sub, const uint8_t* data, uint16_t size);
    void OnTCPNetworkMainGame(uint16_t sub, const uint8_t* data, uint16_t size);
    bool sendWhenConnected(uint16_t main, uint16_t sub, const void* payload, uint16_t size);
    // Takes the byte count from the type, so Record must be a plain wire struct. A pointer or a
    // std::string would send its own object bytes instead of the content. The size is narrowed to
    // 16 bits, so a record must stay within 65535 bytes.
    template <typename Record>
    bool sendRecordWhenConnected(uint16_t main, uint16_t sub, const Record& record) {
        return sendWhenConnected(main, sub, &record, sizeof(record));
    }
    // The same typed form, but straight onto sendData, so it returns false in the cases listed at
    // that overload.
    template <typename Record>
    bool sendRecord(uint16_t main, uint16_t sub, const Record& record) {
        return sendData(main, sub, &record, sizeof(record));
    }
    // The handler of a reply whose only handling is to hand the record to the
    // operation of one listener slot, cut to ReadLimit bytes; an empty slot is skipped.
    template <auto Slot, auto Operation, size_t ReadLimit = UINT16_MAX>
    void forwardRecord(const uint8_t* data, uint16_t size);
    // Yields an ordinary Handler value, so a route row can name a slot and an operation directly
    // and needs no handler method of its own. All choices are template arguments, hence nothing is
    // stored per route. The default limit of 65535 cuts nothing, because size is a uint16_t.
    template <auto Slot, auto Operation, size_t ReadLimit = UINT16_MAX>
    static constexpr Handler forwardTo = &CFrameData::forwardRecord<Slot, Operation, ReadLimit>;
    // Compares with the account data kept by the base class, whose user ID is set by
    // OnSocketSubLogonSuccess. The answer is therefore meaningful only after a logon.
    bool isSelf(uint32_t userId) const { return userId == getUserID(); }
    WireText<33> passwordField() const;
    // Static, unlike passwordField, because it needs no state of the hub.
    static WireText<33> machineIdField();

    // Login-server replies (main 100, 101, 3).
    void OnSocketSubLogonSuccess(const uint8_t* data, uint16_t size);
    void OnSocketSubLogonFailure(const uint8_t* data, uint16_t size);
    void OnSocketSubListKinds(const uint8_t* data, uint16_t size);
    void OnSocketSubListServers(const uint8_t* data, uint16_t size);
    void OnSocketSubListProperties(const uint8_t* data, uint16_t size);
    void OnSocketSubListTasks(const uint8_t* data, uint16_t size);
    void OnSocketSubListFinish(const uint8_t* data, uint16_t size);
    void OnSocketSubFaceChanged(const uint8_t* data, uint16_t size);
    void OnSocketSubIndividual(const uint8_t* data, uint16_t size);
    void OnSocketSubCheckInWritten(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyBought(const uint8_t* data, uint16_t size);
    void OnSocketSubBackPack(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyConfig(const uint8_t* data, uint16_t size);
    void OnSocketSubClaimRecords(const uint8_t* data, uint16_t size);
    void OnSocketSubPrizeClaimed(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertySold(const uint8_t* data, uint16_t size);
    void OnSocketSubTaskStatus(const uint8_t* data, uint16_t size);
    void OnSocketSubTaskAwardTaken(const uint8_t* data, uint16_t size);
    void OnSocketSubOperateSuccess(const uint8_t* data, uint16_t size);
    void OnSocketSubOperateFailure(const uint8_t* data, uint16_t size);

    // Room-server replies (main 1, 2, 3, 4, 7, 100, 1000).
    void OnSocketSubRoomLogonSuccess(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomLogonFailure(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomLogonFinish(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomConfigServer(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomConfigFinish(const uint8_t* data, uint16_t size);
    void OnSocketSubOnlineCount(const uint8_t* data, uint16_t size);
    void OnSocketSubWaitDistribute(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomTaskStatus(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomTaskAwardTaken(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomTaskFinished(const uint8_t* data, uint16_t size);
    void OnSocketSubUserEnter(const uint8_t* data, uint16_t size);
    void OnSocketSubUserStatus(const uint8_t* data, uint16_t size);
    void OnSocketSubRequestFailure(const uint8_t* data, uint16_t size);
    void OnSocketSubUserGold(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyGiven(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyUpdate(const uint8_t* data, uint16_t size);
    void OnSocketSubRoomPrizeClaimed(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyUsed(const uint8_t* data, uint16_t size);
    void OnSocketSubPropertyUseFailed(const uint8_t* data, uint16_t size);
    void OnSocketSubMatchEnrolCount(const uint8_t* data, uint16_t size);
    void OnSocketSubGameStatus(const uint8_t* data, uint16_t size);
    void OnSocketSubGameScene(const uint8_t* data, uint16_t size);
    void OnSocketSubSystemMessage(const uint8_t* data, uint16_t size);

    void showDescribeAlert(const uint8_t* data, uint16_t size, size_t readLimit, eng::Ref* target,
                           uint8_t alertId);

    // The hub's counted reference keeps the socket object alive; getSocket and hasSocket both read
    // this field.
    eng::RefPtr<CTCPSocket> socket_;
    // This and the following slots own nothing. Null means that no screen is listening, so each
    // use has to test the slot first.
    CGameDelegate* gameDelegate_ = nullptr;
    CPropertyInterface* propertyListener_ = nullptr;
    CRegistLogonInterface* logonListener_ = nullptr;
    CCheckInInterface* checkInListener_ = nullptr;
    CIndividualInterface* individualListener_ = nullptr;
    CSystemMessageInterface* systemMessageListener_ = nullptr;
    CUserTaskInterface* taskListener_ = nullptr;
    CUserKickInterface* kickListener_ = nullptr;
    CUserCheckDaySpecialOrderInterface* specialOrderListener_ = nullptr;
    // The braces set every element to null, so an unused slot reads as empty from the start.
    std::array<void*, kSpareSlots> spareSlots_{};
    // The close callback has no parameter that could tell which side ended the connection, so that
    // has to be remembered here.
    bool closedByClient_ = false;
    uint8_t gameStatus_ = 0;
    uint8_t roomPhase_ = 0;
    // Outside code can read this but has no setter for it, in contrast to roomPhase_.
    bool roomEntryPending_ = false;
};

CFrameData* GetFrameData();
