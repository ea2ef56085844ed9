#pragma once

#include <cstdint>

// Interfaces through which the protocol hub tells an open screen about server
// replies. A screen stores itself in the hub's slot while it is open and clears
// the slot when it goes. Every operation receives the record and its size and
// does nothing unless overridden. Records are only valid during the call.

class CRegistLogonInterface {
public:
    virtual ~CRegistLogonInterface() = default;
    virtual void onSocketSubGPLogonOrRegistSuc(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onSocketSubGPLogonOrRegistFail(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onSocketSubGPRoomListFin(const void* /*data*/, uint16_t /*size*/) {}
};

class CIndividualInterface {
public:
    virtual ~CIndividualInterface() = default;
    virtual void OnModifyUserFaceInfo(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnQueryIndividual(const void* /*data*/, uint16_t /*size*/) {}
};

class CUserCheckDaySpecialOrderInterface {
public:
    virtual ~CUserCheckDaySpecialOrderInterface() = default;
    virtual void OnUserCheckDaySpecialOrderResult(const void* /*data*/, uint16_t /*size*/) {}
};

class CPropertyInterface {
public:
    virtual ~CPropertyInterface() = default;
    virtual void onQueryBackPackSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onQueryBackPackFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertyBuySucceed(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertyBuyFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertySellSucceed(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertySellFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertyGetConfigSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onPropertyGetConfigFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onClaimPrizeSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onClaimPrizeFailure(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onGetPrizeClaimRecordsSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onGetPrizeClaimRecordsFailure(const void* /*data*/, uint16_t /*size*/) {}
};

class CSystemMessageInterface {
public:
    virtual ~CSystemMessageInterface() = default;
    virtual void OnReceiveSystemMessage(const void* /*data*/, uint16_t /*size*/) {}
};

class CUserKickInterface {
public:
    virtual ~CUserKickInterface() = default;
    virtual void OnUserKickedNotify(const void* /*data*/, uint16_t /*size*/) {}
};

class CUserTaskInterface {
public:
    virtual ~CUserTaskInterface() = default;
    virtual void OnQueryUserTasksResult(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onQueryUserTaskFail(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnQueryUserTaskAwardResult(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onQueryUserTaskAwardFail(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnTakeUserTaskAwardSuccess(const void* /*data*/, uint16_t /*size*/) {}
    virtual void OnTakeUserTaskAwardFail(const void* /*data*/, uint16_t /*size*/) {}
};

class CCheckInInterface {
public:
    virtual ~CCheckInInterface() = default;
    virtual void onQueryCheckInResult(const void* /*data*/, uint16_t /*size*/) {}
    virtual void onWriteCheckInResult(const void* /*data*/, uint16_t /*size*/) {}
};
