// Drives the protocol hub's dispatch with arbitrary packets while every listener
// slot and a game delegate are filled. Input: packet type (1 byte), main and sub
// command (2 bytes each, little-endian), then the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "protocol/CFrameData.h"
#include "protocol/CSpriteUser.h"

namespace {

volatile uint8_t gSink = 0;

// Reads every byte it is given, so a handler passing a size longer than its
// record shows up as an out-of-bounds read.
void touch(const void* data, uint16_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t sum = 0;
    for (uint16_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    gSink = sum;
}

class TouchingGame : public CGameDelegate {
public:
    void OnGameMessageWithCmdID(const void* d, uint16_t s, uint16_t) override { touch(d, s); }
    void OnGameMessageWithScene(const void* d, uint16_t s) override { touch(d, s); }
    void OnGameMessageWithScene(const void* d, uint16_t s, uint8_t) override { touch(d, s); }
    void OnGameMessageWithStatus(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserEnter(CSpriteUser* user) override { gSink = static_cast<uint8_t>(user->getUserName().size()); }
    void OnUserStatus(const CMD_GR_UserStatus* status, CSpriteUser* user) override {
        gSink = static_cast<uint8_t>(status->cbUserStatus + user->getChairId());
    }
    void OnUserScore(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserChat(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserImage(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserReqFail(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserPropertyUpdate(const void* d, uint16_t s) override { touch(d, s); }
    void OnUsePropertySuccess(const void* d, uint16_t s) override { touch(d, s); }
    void OnUsePropertyFailure(const void* d, uint16_t s) override { touch(d, s); }
    void OnGiveProperty(const void* d, uint16_t s) override { touch(d, s); }
    void OnClaimPrizeSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void OnClaimPrizeFailure(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserTaskFinishNotify(const void* d, uint16_t s) override { touch(d, s); }
    void onTakeUserTaskAwardSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserTasksInfoNotify(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserRoundFail(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserRoundSuc(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserMatchResult(const void* d, uint16_t s) override { touch(d, s); }
    void OnReceiveSystemMessage(const void* d, uint16_t s) override { touch(d, s); }
};

class TouchingListeners : public CRegistLogonInterface,
                          public CIndividualInterface,
                          public CUserCheckDaySpecialOrderInterface,
                          public CPropertyInterface,
                          public CSystemMessageInterface,
                          public CUserKickInterface,
                          public CUserTaskInterface,
                          public CCheckInInterface {
public:
    void onSocketSubGPLogonOrRegistSuc(const void* d, uint16_t s) override { touch(d, s); }
    void onSocketSubGPLogonOrRegistFail(const void* d, uint16_t s) override { touch(d, s); }
    void onSocketSubGPRoomListFin(const void* d, uint16_t s) override { touch(d, s); }
    void OnModifyUserFaceInfo(const void* d, uint16_t s) override { touch(d, s); }
    void OnQueryIndividual(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserCheckDaySpecialOrderResult(const void* d, uint16_t s) override { touch(d, s); }
    void onQueryBackPackSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void onQueryBackPackFailure(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertyBuySucceed(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertyBuyFailure(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertySellSucceed(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertySellFailure(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertyGetConfigSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void onPropertyGetConfigFailure(const void* d, uint16_t s) override { touch(d, s); }
    void onClaimPrizeSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void onClaimPrizeFailure(const void* d, uint16_t s) override { touch(d, s); }
    void onGetPrizeClaimRecordsSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void onGetPrizeClaimRecordsFailure(const void* d, uint16_t s) override { touch(d, s); }
    void OnReceiveSystemMessage(const void* d, uint16_t s) override { touch(d, s); }
    void OnUserKickedNotify(const void* d, uint16_t s) override { touch(d, s); }
    void OnQueryUserTasksResult(const void* d, uint16_t s) override { touch(d, s); }
    void onQueryUserTaskFail(const void* d, uint16_t s) override { touch(d, s); }
    void OnQueryUserTaskAwardResult(const void* d, uint16_t s) override { touch(d, s); }
    void onQueryUserTaskAwardFail(const void* d, uint16_t s) override { touch(d, s); }
    void OnTakeUserTaskAwardSuccess(const void* d, uint16_t s) override { touch(d, s); }
    void OnTakeUserTaskAwardFail(const void* d, uint16_t s) override { touch(d, s); }
    void onQueryCheckInResult(const void* d, uint16_t s) override { touch(d, s); }
    void onWriteCheckInResult(const void* d, uint16_t s) override { touch(d, s); }
};

void fillSlots(CFrameData* hub, TouchingGame& game, TouchingListeners& listeners) {
    hub->setGameDelegate(&game);
    hub->setRegistLogonInterface(&listeners);
    hub->setIndividualInterface(&listeners);
    hub->setCheckDaySpecialOrderInterface(&listeners);
    hub->setPropertyInterface(&listeners);
    hub->setSystemMessageInterface(&listeners);
    hub->setUserKickInterface(&listeners);
    hub->setUserTaskInterface(&listeners);
    hub->setCheckInInterface(&listeners);
}

// The reset at the end of each run clears the log sink: the next run starts quiet
// again. The project configuration stays missing: of its fields the handlers here
// read only the room logon's kind, which is never read from the file, and reading
// the complete fixture afresh on every run that reaches it more than doubled its time.
void quietRun() {
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    // The record lies in its own allocation, sized exactly, so reads past it are caught.
    const size_t payload = size - 5;
    std::vector<uint8_t> packet(8 + payload);
    const auto length = static_cast<uint16_t>(packet.size());
    std::memcpy(packet.data() + 2, &length, 2);
    std::memcpy(packet.data() + 4, data + 1, 4);
    std::memcpy(packet.data() + 8, data + 5, payload);
    const auto type = static_cast<_DataType>(data[0] % 3);

    quietRun();
    {
        TouchingGame game;
        TouchingListeners listeners;
        CFrameData* hub = GetFrameData();
        fillSlots(hub, game, listeners);
        hub->setUserID(10);
        hub->dispatchPacket(type, packet.data(), packet.size());
        // A second packet against the state the first one left.
        hub->dispatchPacket(type == kDataTypeLogon ? kDataTypeRoom : kDataTypeLogon, packet.data(),
                            packet.size());
        hub->setGameDelegate(nullptr);
    }
    eng::ResetRegistry::resetAll();
    return 0;
}
