/*
 * Connects the game server link to the rest of the program through one shared hub. Outgoing
 * commands, called directly or posted as a notification, get a packet header and go to the current
 * socket. Incoming packets return through the socket's delegate calls, are copied into a
 * zero-padded buffer and are offered first to the kernel commands, then to the logon or room route
 * table by packet type. Handlers pass records on to listeners, which may be absent. Connection
 * results and closes go out as notifications, and a listener may replace the socket during one, so
 * the code compares sockets afterwards.
 */
#include "protocol/CFrameData.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "app/CNotify.h"
#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/NotificationCenter.h"
#include "net/PacketScrambler.h"
#include "net/XData.h"
#include "protocol/AlertHandler.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteData.h"
#include "protocol/LogonRecords.h"
#include "protocol/ProtocolConstants.h"
#include "wire/Commands.h"

namespace {

// Keeps the reference that destroyInstance gives up. It is null before the first shareData call
// and again after a reset, when the next call builds a fresh hub.
CFrameData* gHub = nullptr;

constexpr uint32_t kConfirmButton = 1;

using Route = CFrameData::Route;

// The handler of (main, sub) in a table; null when none.
template <size_t N>
CFrameData::Handler findRoute(const Route (&table)[N], uint16_t main, uint16_t sub) {
    // The first matching row wins, so a second row with the same pair of commands would never be
    // reached.
    for (const Route& route : table) {
        if (route.main == main && route.sub == sub) return route.handler;
    }
    return nullptr;
}

}  // namespace

CFrameData* CFrameData::shareData() {
    if (!gHub) {
        gHub = new CFrameData();
        // Registered at each creation, so a hub built after one reset is also taken down by the
        // next.
        eng::ResetRegistry::add(&CFrameData::destroyInstance);
    }
    return gHub;
}

void CFrameData::destroyInstance() {
    if (!gHub) return;
    // The pointer is cleared before the release, so code that runs during destruction cannot reach
    // the dying hub through gHub.
    std::exchange(gHub, nullptr)->release();
}

CFrameData* GetFrameData() {
    return CFrameData::shareData();
}

CFrameData::CFrameData() {
    // Lets code post a command without knowing the hub. The lambda holds a bare this, which is why
    // the destructor has to remove the observer.
    eng::NotificationCenter::getInstance().addObserver(
        this, [this](eng::Ref* notify) { sendData(notify); }, "ccNd_FrameSocket_SendData");
}

// The connection only borrows the hub: tell it before letting it go.
CFrameData::~CFrameData() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    if (socket_) {
        socket_->socketCloseThread();
        socket_->setSocketTarget(nullptr);
    }
}

// ---- Connection -------------------------------------------------------------

void CFrameData::doConnect(const std::string& host, uint16_t port) {
    if (socket_) socket_->setSocketTarget(nullptr);  // let go of, it no longer reports here
    // A connection object serves one connect only, so each call makes a new one. The assignment
    // drops the hub's reference to the previous connection, and if that was the last one, its
    // threads finish on their own.
    socket_ = CTCPSocket::create();
    socket_->setSocketTarget(this);
    // The target and the background source are set before socketConnect starts the threads that
    // depend on them.
    socket_->setBackgroundSource(CGameData::getInstance()->getBackgroundSource());
    socket_->socketConnect(host, port);
    // Clears what an earlier setSocketClose left behind; otherwise a later loss of this connection
    // would be reported as closed by the client. Clearing it after socketConnect is early enough,
    // because that call returns at once and reports its result later.
    closedByClient_ = false;
}

bool CFrameData::getSocketConnect() const {
    // Also false while a connect is still under way, so false does not mean that there is no
    // socket.
    return socket_ && socket_->getConnect();
}

void CFrameData::setSocketClose(bool dropQueued) {
    if (!socket_) return;
    // Remembered for SocketDelegateWithCloseNotify, which arrives later and picks the reported
    // reason from it.
    closedByClient_ = true;
    // With false, packets already received still reach their handlers before the close is
    // reported; with true they are dropped.
    socket_->setRecvEnded(dropQueued);
    // socket_ is kept on purpose: the close report still has to come through it, and that report
    // is what lets it go.
    socket_->socketCloseThread();
}

void CFrameData::setSocketCloseAndRemove() {
    setSocketClose(false);
    eng::Log::write(eng::LogLevel::Error, kLogTag, "m_pTCPSocket->release()");
    // Once the target is cleared no close report reaches the hub, so unlike setSocketClose this
    // path posts no ccNd_Socket_Disconnect. The order matters because a reference held elsewhere
    // could keep the connection alive after the reset.
    if (socket_) socket_->setSocketTarget(nullptr);
    socket_.reset();
}

bool CFrameData::sendData(uint8_t* bytes, uint16_t size) {
    if (!socket_) return false;
    // The bytes must already start with a packet header. They are scrambled in place, so the
    // caller's buffer no longer holds the plain packet afterwards.
    return socket_->socketSend(bytes, size);
}

bool CFrameData::sendData(uint16_t main, uint16_t sub, const void* payload, uint16_t size) {
    if (!socket_) return false;
    // Keeps header and payload within the largest packet, so the 16-bit length below cannot wrap.
    // With a limit of 16384 and an 8-byte header, the largest payload is 16376 bytes.
    if (size > net::kMaxPacketSize - net::kPacketHeaderSize) return false;
    std::vector<uint8_t> packet(net::kPacketBufferSize, 0);
    // The header holds the total length at byte 2, the main command at 4 and the sub command at 6,
    // in the machine's own byte order; dispatchPacket reads the same places.
    std::memcpy(packet.data() + 4, &main, sizeof(main));
    std::memcpy(packet.data() + 6, &sub, sizeof(sub));
    // A null payload with a nonzero size sends that many zero bytes, because the buffer starts out
    // zeroed.
    if (size && payload) std::memcpy(packet.data() + net::kPacketHeaderSize, payload, size);
    // The length counts the header too: a 12-byte payload gives 20.
    const uint16_t length = static_cast<uint16_t>(size + net::kPacketHeaderSize);
    std::memcpy(packet.data() + 2, &length, sizeof(length));
    return socket_->socketSend(packet.data(), length);
}

void CFrameData::sendData(eng::Ref* notify) {
    // Any object can be posted under this notification name, so one that is not a CNotify, or that
    // carries no data, is ignored.
    auto* payload = dynamic_cast<CNotify*>(notify);
    if (!payload || !payload->getData()) return;
    // This cast cannot be checked at run time: whoever posts the notification must put a
    // CSpriteData in it.
    const auto* record = static_cast<const CSpriteData*>(payload->getData());
    sendData(record->getMainCmd(), record->getSubCmd(), record->getData(), record->getDataSize());
}

// A screen may open a new connection while it is told about the old one; only
// the connection that reported is forgotten afterwards.
void CFrameData::SocketDelegateWithConnectNotfiy(bool connected) {
    const CTCPSocket* reporting = socket_.get();
    PostFrameNotification("ccNd_Socket_ConnectResult", connected ? kSocketConnected : kSocketConnectFailed);
    // A failed connect is never followed by a close report, so the socket has to be dropped here.
    if (!connected && socket_.get() == reporting) setSocketCloseAndRemove();
}

void CFrameData::SocketDelegateWithCloseNotify() {
    const CTCPSocket* reporting = socket_.get();
    // The reason is worked out before the listeners run, since one that calls doConnect clears
    // closedByClient_.
    PostFrameNotification("ccNd_Socket_Disconnect",
                          closedByClient_ ? kSocketClosedByClient : kSocketConnectionLost);
    if (socket_.get() != reporting) return;
    if (socket_) socket_->setSocketTarget(nullptr);
    socket_.reset();
}

// ---- Dispatch ---------------------------------------------------------------

void CFrameData::SocketDelegateWithRecvData(CXData* packet) {
    if (!packet) return;
    dispatchPacket(packet->getType(), packet->getData(), packet->getLength());
}

void CFrameData::dispatchPacket(_DataType type, const uint8_t* packet, size_t length) {
    // Anything shorter than a header is dropped, as its length and commands could not be read.
    if (!packet || length < net::kPacketHeaderSize) return;
    // A zeroed working copy: whatever a handler or a listener reads past the
    // record, up to the buffer's end, is zero. Only what the previous packet
    // wrote is cleared again.
    static thread_local std::vector<uint8_t> buffer(net::kPacketBufferSize, 0);
    // How many leading bytes of the buffer may be nonzero. After a 200-byte packet, a 50-byte one
    // overwrites bytes 0 to 49 and clears 50 to 199.
    static thread_local size_t dirty = 0;
    const size_t taken = std::min(length, net::kPacketBufferSize);
    std::memcpy(buffer.data(), packet, taken);
    if (dirty > taken) std::memset(buffer.data() + taken, 0, dirty - taken);
    dirty = taken;
    uint16_t main = 0, sub = 0, size = 0;
    std::memcpy(&size, buffer.data() + 2, sizeof(size));
    std::memcpy(&main, buffer.data() + 4, sizeof(main));
    std::memcpy(&sub, buffer.data() + 6, sizeof(sub));
    // Must come before the subtraction below: a length field of 5 would give -3, which wraps to
    // 65533 in 16 bits.
    if (size < net::kPacketHeaderSize) return;
    // Takes the smaller of the length the packet claims and the bytes that arrived. A packet
    // claiming 100 bytes with only 60 present yields a 52-byte record.
    const uint16_t recordSize = static_cast<uint16_t>(std::min<size_t>(size, taken) - net::kPacketHeaderSize);
    // Points into the buffer that the next packet on this thread overwrites, so a handler or
    // listener must copy what it wants to keep.
    const uint8_t* record = buffer.data() + net::kPacketHeaderSize;
    // Kernel commands are handled alike on logon and room connections, so they are tried before
    // the type is looked at.
    if (OnTCPNewordkWithKNCommon(main, sub)) return;
    // The type is the one set on the socket for its received packets, not something read from the
    // packet. A packet of any other type ends here without a handler.
    if (type == kDataTypeLogon) {
        OnTCPNetworkWithMBDataLoad(main, sub, record, recordSize);
    } else if (type == kDataTypeRoom) {
        OnTCPNetworkWithGRDataRoom(main, sub, record, recordSize);
    }
}

bool CFrameData::OnTCPNewordkWithKNCommon(uint16_t main, uint16_t sub) {
    // True means the packet is used up. False, for another main command or an unknown kernel sub
    // command, lets the route tables try it.
    if (main != wire::kMainKernel) return false;
    switch (sub) {
        case wire::kSubKernelDetect:
            // Sends the same command back with no payload, so the reply is a bare header.
            if (socket_) sendData(wire::kMainKernel, wire::kSubKernelDetect, nullptr, 0);
            return true;
        case wire::kSubKernelClose:
            // Goes through the client's own close, so the listeners are told kSocketClosedByClient
            // although the request came in a packet.
            setSocketClose(false);
            return true;
        case wire::kSubKernelIgnore:
            return true;
        default:
            return false;
    }
}

// ---- Dispatch tables --------------------------------------------------------

template <auto Slot, auto Operation, size_t ReadLimit>
void CFrameData::forwardRecord(const uint8_t* data, uint16_t size) {
    // Slot and Operation are fixed at compile time, so each row gets its own function and needs no
    // extra data. Without a listener the record is dropped. ReadLimit only lowers the size passed
    // on: with a limit of 16, a 40-byte record is announced as 16 bytes and a 10-byte one as 10.
    if (auto* listener = this->*Slot) {
        (listener->*Operation)(data, static_cast<uint16_t>(std::min<size_t>(size, ReadLimit)));
    }
}

namespace w = wire;

// Searched for packets of the logon type. Rows with forwardTo hand the record straight to the
// listener in that slot, while the others name a hub method. A new command needs a row here, since
// a pair without one is dropped silently.
const CFrameData::Route CFrameData::kLoginRoutes[] = {
    {w::kMainGPUserService, w::kSubGPFaceChanged, &CFrameData::OnSocketSubFaceChanged},
    {w::kMainGPUserService, w::kSubGPIndividualData, &CFrameData::OnSocketSubIndividual},
    {w::kMainGPUserService, w::kSubGPCheckInState,
     forwardTo<&CFrameData::checkInListener_, &CCheckInInterface::onQueryCheckInResult,
               kCheckInStateReadSize>},
    {w::kMainGPUserService, w::kSubGPCheckInWritten, &CFrameData::OnSocketSubCheckInWritten},
    {w::kMainGPUserService, w::kSubGPPropertyBought, &CFrameData::OnSocketSubPropertyBought},
    {w::kMainGPUserService, w::kSubGPPropertyBuyFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onPropertyBuyFailure,
               kPropertyFailureReadSize>},
    {w::kMainGPUserService, w::kSubGPBackPack, &CFrameData::OnSocketSubBackPack},
    {w::kMainGPUserService, w::kSubGPBackPackFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onQueryBackPackFailure>},
    {w::kMainGPUserService, w::kSubGPPropertyConfig, &CFrameData::OnSocketSubPropertyConfig},
    {w::kMainGPUserService, w::kSubGPPropertyConfigFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onPropertyGetConfigFailure>},
    {w::kMainGPUserService, w::kSubGPClaimPrizeRecords, &CFrameData::OnSocketSubClaimRecords},
    {w::kMainGPUserService, w::kSubGPClaimPrizeRecordsFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onGetPrizeClaimRecordsFailure>},
    {w::kMainGPUserService, w::kSubGPPrizeClaimed, &CFrameData::OnSocketSubPrizeClaimed},
    {w::kMainGPUserService, w::kSubGPPrizeClaimFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onClaimPrizeFailure>},
    {w::kMainGPUserService, w::kSubGPPropertySold, &CFrameData::OnSocketSubPropertySold},
    {w::kMainGPUserService, w::kSubGPPropertySellFailed,
     forwardTo<&CFrameData::propertyListener_, &CPropertyInterface::onPropertySellFailure,
               kPropertyFailureReadSize>},
    {w::kMainGPUserService, w::kSubGPSpecialOrderResult,
     forwardTo<&CFrameData::specialOrderListener_,
               &CUserCheckDaySpecialOrderInterface::OnUserCheckDaySpecialOrderResult>},
    {w::kMainGPUserService, w::kSubGPTaskStatus, &CFrameData::OnSocketSubTaskStatus},
    {w::kMainGPUserService, w::kSubGPTaskStatusFailed,
     forwardTo<&CFrameData::taskListener_, &CUserTaskInterface::onQueryUserTaskFail>},
    {w::kMainGPUserService, w::kSubGPTaskAwardTaken, &CFrameData::OnSocketSubTaskAwardTaken},
    {w::kMainGPUserService, w::kSubGPTaskAwardTakeFailed,
     forwardTo<&CFrameData::taskListener_, &CUserTaskInterface::OnTakeUserTaskAwardFail>},
    {w::kMainGPUserService, w::kSubGPTaskAwardQueryResult,
     forwardTo<&CFrameData::taskListener_, &CUserTaskInterface::OnQueryUserTaskAwardResult>},
    {w::kMainGPUserService, w::kSubGPTaskAwardQueryFailed,
     forwardTo<&CFrameData::taskListener_, &CUserTaskInterface::onQueryUserTaskAwardFail>},
    {w::kMainGPUserService, w::kSubGPKickedFromGame,
     forwardTo<&CFrameData::kickListener_, &CUserKickInterface::OnUserKickedNotify>},
    {w::kMainGPUserService, w::kSubGPSystemMessage,
     forwardTo<&CFrameData::systemMessageListener_, &CSystemMessageInterface::OnReceiveSystemMessage>},
    {w::kMainGPUserService, w::kSubGPOperateSuccess, &CFrameData::OnSocketSubOperateSuccess},
    {w::kMainGPUserService, w::kSubGPOperateFailure, &CFrameData::OnSocketSubOperateFailure},
    {w::kMainMBLogon, w::kSubMBLogonSuccess, &CFrameData::OnSocketSubLogonSuccess},
    {w::kMainMBLogon, w::kSubMBLogonFailure, &CFrameData::OnSocketSubLogonFailure},
    {w::kMainMBServerList, w::kSubMBListKinds, &CFrameData::OnSocketSubListKinds},
    {w::kMainMBServerList, w::kSubMBListServers, &CFrameData::OnSocketSubListServers},
    {w::kMainMBServerList, w::kSubMBListProperties, &CFrameData::OnSocketSubListProperties},
    {w::kMainMBServerList, w::kSubMBListTasks, &CFrameData::OnSocketSubListTasks},
    {w::kMainMBServerList, w::kSubMBListFinish, &CFrameData::OnSocketSubListFinish},
};

// Frame messages (main 100) reach this table only after the game delegate's
// first look; game messages (main 200) never do.
const CFrameData::Route CFrameData::kRoomRoutes[] = {
    {w::kMainGRLogon, w::kSubGRLogonSuccess, &CFrameData::OnSocketSubRoomLogonSuccess},
    {w::kMainGRLogon, w::kSubGRLogonFailure, &CFrameData::OnSocketSubRoomLogonFailure},
    {w::kMainGRLogon, w::kSubGRLogonFinish, &CFrameData::OnSocketSubRoomLogonFinish},
    {w::kMainGRConfig, w::kSubGRConfigServer, &CFrameData::OnSocketSubRoomConfigServer},
    {w::kMainGRConfig, w::kSubGRConfigFinish, &CFrameData::OnSocketSubRoomConfigFinish},
    {w::kMainGRConfig, w::kSubGRConfigOnlineCount, &CFrameData::OnSocketSubOnlineCount},
    {w::kMainGRUser, w::kSubGRUserWaitDistribute, &CFrameData::OnSocketSubWaitDistribute},
    {w::kMainGRUser, w::kSubGRUserRoomTaskStatus, &CFrameData::OnSocketSubRoomTaskStatus},
    {w::kMainGRUser, w::kSubGRUserRoomTaskAwardTaken, &CFrameData::OnSocketSubRoomTaskAwardTaken},
    {w::kMainGRUser, w::kSubGRUserRoomTaskFinished, &CFrameData::OnSocketSubRoomTaskFinished},
    {w::kMainGRUser, w::kSubGRUserEnter, &CFrameData::OnSocketSubUserEnter},
    {w::kMainGRUser, w::kSubGRUserScore, forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserScore>},
    {w::kMainGRUser, w::kSubGRUserStatus, &CFrameData::OnSocketSubUserStatus},
    {w::kMainGRUser, w::kSubGRUserRequestFailure, &CFrameData::OnSocketSubRequestFailure},
    {w::kMainGRUser, w::kSubGRUserGold, &CFrameData::OnSocketSubUserGold},
    {w::kMainGRUser, w::kSubGRUserPropertyGiven, &CFrameData::OnSocketSubPropertyGiven},
    {w::kMainGRUser, w::kSubGRUserPropertyUpdate, &CFrameData::OnSocketSubPropertyUpdate},
    {w::kMainGRUser, w::kSubGRUserPrizeClaimed, &CFrameData::OnSocketSubRoomPrizeClaimed},
    {w::kMainGRUser, w::kSubGRUserPrizeClaimFailed,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnClaimPrizeFailure>},
    {w::kMainGRUser, w::kSubGRUserPropertyUsed, &CFrameData::OnSocketSubPropertyUsed},
    {w::kMainGRUser, w::kSubGRUserPropertyUseFailed, &CFrameData::OnSocketSubPropertyUseFailed},
    {w::kMainGRStatus, w::kSubGRStatusOnlineCount, &CFrameData::OnSocketSubOnlineCount},
    {w::kMainGRMatch, w::kSubGRMatchResult,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserMatchResult>},
    {w::kMainGRMatch, w::kSubGRMatchRoundFail,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserRoundFail>},
    {w::kMainGRMatch, w::kSubGRMatchRoundPass,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserRoundSuc>},
    {w::kMainGRMatch, w::kSubGRMatchEnrolCount, &CFrameData::OnSocketSubMatchEnrolCount},
    {w::kMainGFFrame, w::kSubGFUserChat, forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserChat>},
    {w::kMainGFFrame, w::kSubGFUserExpression,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnUserImage>},
    {w::kMainGFFrame, w::kSubGFGameStatus, &CFrameData::OnSocketSubGameStatus},
    {w::kMainGFFrame, w::kSubGFGameScene, &CFrameData::OnSocketSubGameScene},
    {w::kMainGFFrame, w::kSubGFSystemMessage,
     forwardTo<&CFrameData::gameDelegate_, &CGameDelegate::OnReceiveSystemMessage>},
    {w::kMainCMSystem, w::kSubCMSystemMessage, &CFrameData::OnSocketSubSystemMessage},
};

void CFrameData::OnTCPNetworkWithMBDataLoad(uint16_t main, uint16_t sub, const uint8_t* data, uint16_t size) {
    if (Handler handler = findRoute(kLoginRoutes, main, sub)) (this->*handler)(data, size);
}

void CFrameData::OnTCPNetworkWithGRDataRoom(uint16_t main, uint16_t sub, const uint8_t* data, uint16_t size) {
    // Frame and game messages branch off before the table search because the game delegate has to
    // see them first.
    if (main == wire::kMainGFFrame) {
        OnTCPNetworkMainGFFrame(sub, data, size);
        return;
    }
    if (main == wire::kMainGFGame) {
        OnTCPNetworkMainGame(sub, data, size);
        return;
    }
    if (Handler handler = findRoute(kRoomRoutes, main, sub)) (this->*handler)(data, size);
}

void CFrameData::OnTCPNetworkMainGFFrame(uint16_t sub, const uint8_t* data, uint16_t size) {
    // A true result means the delegate has dealt with the message and the table is skipped. With
    // false, or with no delegate set, the hub's own handler gets it.
    if (gameDelegate_ && gameDelegate_->OnGameFrameWithCmdID(sub, data, size)) return;
    if (Handler handler = findRoute(kRoomRoutes, wire::kMainGFFrame, sub)) (this->*handler)(data, size);
}

void CFrameData::OnTCPNetworkMainGame(uint16_t sub, const uint8_t* data, uint16_t size) {
    // Without a delegate the message is lost, as nothing queues it for later. The argument order
    // differs from OnGameFrameWithCmdID: here the sub command comes last.
    if (gameDelegate_) gameDelegate_->OnGameMessageWithCmdID(data, size, sub);
}

// ---- Alert buttons ----------------------------------------------------------

void CFrameData::ccAlertButtonWithType(eng::Ref* alert) {
    // CAlertAnswer does not derive from Ref, so only a dynamic_cast can cross from one to the
    // other. It gives null for an alert that does not implement the answer interface.
    auto* answer = dynamic_cast<CAlertAnswer*>(alert);
    // Any other button does nothing at all, so after a room logon failure the connection then
    // stays open.
    if (!answer || answer->getClickedIndex() != kConfirmButton) return;
    switch (answer->getKindValue()) {
        case kAlertRoomLogonFailure:
            PostFrameNotification("ccNd_RoomEnterFailure", 0);
            setSocketClose(false);
            break;
        case kAlertRequestFailure:
            // Confirming posts the failure only while a room entry is pending; otherwise it has no
            // further effect here.
            if (roomEntryPending_) PostFrameNotification("ccNd_GR_UserReqFail", 0);
            break;
        case kAlertSystemClose:
            // The hub leaves the socket alone here and only tells the listeners.
            PostFrameNotification("ccNd_Socket_CloseLink", 0);
            break;
        default:
            break;
    }
}
