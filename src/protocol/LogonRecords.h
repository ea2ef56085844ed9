#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/SharedRecords.h"
#include "protocol/TaskRecords.h"
#include "protocol/WireText.h"

// Records of the connection and login-server messages. Packed, little-endian.
#pragma pack(push, 1)

using WireDigest = WireText<33>;

// Connection: the client's compilation text, sent right after every connect.
struct CMD_KN_Compilation {
    WireText<64> szCompilation;
};
static_assert(sizeof(CMD_KN_Compilation) == 128);

// Logon request.
struct CMD_MB_LogonVisitor {
    uint16_t wKindID;
    uint32_t dwPlazaVersion;
    uint8_t cbDeviceType;
    uint8_t cbLogonKind;  // always 21
    uint8_t cbOne;        // always 1
    WireText<64> szUserUin;
    WireDigest szPassword;
    WireDigest szPassword2;
    WireText<32> szNickName;
    uint8_t cbZero0[32];
    WireText<33> szMachineID;
    uint8_t cbZero1[24];
    uint32_t dwChannelID;
};
static_assert(sizeof(CMD_MB_LogonVisitor) == 459);
static_assert(offsetof(CMD_MB_LogonVisitor, cbDeviceType) == 6 &&
              offsetof(CMD_MB_LogonVisitor, szUserUin) == 9);
static_assert(offsetof(CMD_MB_LogonVisitor, szPassword) == 137 &&
              offsetof(CMD_MB_LogonVisitor, szPassword2) == 203);
static_assert(offsetof(CMD_MB_LogonVisitor, szNickName) == 269 &&
              offsetof(CMD_MB_LogonVisitor, cbZero0) == 333);
static_assert(offsetof(CMD_MB_LogonVisitor, szMachineID) == 365 &&
              offsetof(CMD_MB_LogonVisitor, dwChannelID) == 455);

// Logon reply.
struct CMD_MB_LogonSuccess {
    uint16_t wFaceID;
    uint8_t cbLogonKind;  // 2 account, 21 visitor, other
    uint8_t cbGender;
    uint32_t dwUserID;
    uint32_t dwGameID;
    uint32_t dwExperience;
    uint8_t cbUnused0[8];
    int64_t lScore;
    WireText<32> szNickName;
    WireText<32> szAccounts;
    uint32_t dwGameCount[4];
    uint8_t cbMemberOrder;
    tagDateTime memberOverDate;
    uint8_t cbUnused1[2];
    uint32_t dwPropertyOneCount;
    uint8_t cbUnused2[32];
};
static_assert(sizeof(CMD_MB_LogonSuccess) == 231);
static_assert(offsetof(CMD_MB_LogonSuccess, dwUserID) == 4 && offsetof(CMD_MB_LogonSuccess, lScore) == 24);
static_assert(offsetof(CMD_MB_LogonSuccess, szNickName) == 32 &&
              offsetof(CMD_MB_LogonSuccess, szAccounts) == 96);
static_assert(offsetof(CMD_MB_LogonSuccess, dwGameCount) == 160 &&
              offsetof(CMD_MB_LogonSuccess, cbMemberOrder) == 176);
static_assert(offsetof(CMD_MB_LogonSuccess, memberOverDate) == 177);
static_assert(offsetof(CMD_MB_LogonSuccess, dwPropertyOneCount) == 195);

// A failure with a result code and a description (logon, operation, room logon,
// request failure): the description is read within the capacity given.
template <size_t Units>
struct CMD_DescribeFailure {
    int32_t lResultCode;
    WireText<Units> szDescribe;
};

// User id and password digest (personal data, check-in state, claim records).
struct CMD_GP_UserPassword {
    uint32_t dwUserID;
    WireDigest szPassword;
};
static_assert(sizeof(CMD_GP_UserPassword) == 70);

struct CMD_GP_ModifyNickName {
    uint32_t dwUserID;
    WireDigest szPassword;
    WireText<32> szNickName;
};
static_assert(sizeof(CMD_GP_ModifyNickName) == 134);

struct CMD_GP_SystemFaceInfo {
    uint16_t wFaceID;
    uint32_t dwUserID;
    WireDigest szPassword;
    WireText<33> szMachineID;
};
static_assert(sizeof(CMD_GP_SystemFaceInfo) == 138 && offsetof(CMD_GP_SystemFaceInfo, szMachineID) == 72);

// Fixed part of the personal-details change; extension blocks follow.
struct CMD_GP_ModifyIndividual {
    uint8_t cbFirst;
    uint32_t dwUserID;
    WireDigest szPassword;
};
static_assert(sizeof(CMD_GP_ModifyIndividual) == 71);

struct CMD_GP_WriteCheckIn {
    uint32_t dwUserID;
    WireDigest szPassword;
    WireText<33> szMachineID;
};
static_assert(sizeof(CMD_GP_WriteCheckIn) == 136);

// Prize claim and property sale share one layout.
struct CMD_GP_PropertyRequest {
    uint32_t dwUserID;
    uint32_t dwPropertyID;
    uint32_t dwCount;
    WireDigest szPassword;
};
static_assert(sizeof(CMD_GP_PropertyRequest) == 78 && offsetof(CMD_GP_PropertyRequest, szPassword) == 12);

struct CMD_GP_CheckDaySpecialOrder {
    uint32_t dwUserID;
    int32_t nKind;
};
static_assert(sizeof(CMD_GP_CheckDaySpecialOrder) == 8);

// User id and one more 32-bit value (task queries).
struct CMD_GP_UserValue {
    uint32_t dwUserID;
    uint32_t dwValue;
};
static_assert(sizeof(CMD_GP_UserValue) == 8);

struct CMD_GP_TakeUserTaskAward {
    uint32_t dwUserID;
    uint32_t dwTaskID;
    uint32_t dwServerID;
};
static_assert(sizeof(CMD_GP_TakeUserTaskAward) == 12);

struct CMD_GP_UserID {
    uint32_t dwUserID;
};
static_assert(sizeof(CMD_GP_UserID) == 4);

// ---- Replies ----------------------------------------------------------------

// Fixed part of the personal data; extension blocks of types 2 to 9 follow.
struct CMD_GP_UserIndividual {
    uint32_t dwUserID;
    int64_t lScore;
    uint32_t dwPropertyOneCount;
};
static_assert(sizeof(CMD_GP_UserIndividual) == 16);

struct CMD_GP_CheckInResult {
    uint16_t wUnused;
    int32_t lResultCode;
    int64_t lScore;
    uint8_t cbMemberOrder;
    tagDateTime memberOverDate;
};
static_assert(sizeof(CMD_GP_CheckInResult) == 31);

// Property bought, used (room) and similar: user, property, count.
struct CMD_GP_UserPropertyCount {
    uint32_t dwUserID;
    uint32_t dwPropertyID;
    uint32_t dwCount;
};
static_assert(sizeof(CMD_GP_UserPropertyCount) == 12);

struct tagBackPackEntry {
    uint32_t dwPropertyID;
    uint16_t wCount;
};
static_assert(sizeof(tagBackPackEntry) == 6);

struct CMD_GP_PrizeClaimed {
    uint32_t dwPropertyID;
    uint32_t dwCount;
    uint32_t dwPropertyOneCount;
};
static_assert(sizeof(CMD_GP_PrizeClaimed) == 12);

struct CMD_GP_PropertySold {
    uint32_t dwUserID;
    uint32_t dwPropertyID;
    uint32_t dwCount;
    int64_t lGold;
};
static_assert(sizeof(CMD_GP_PropertySold) == 20);

#pragma pack(pop)

// Lengths of the record parts that replies are read with.
constexpr size_t kGameKindRecordSize = 412;
constexpr size_t kPropertyConfigHeadSize = 256;   // reply 526: skipped bytes before the count
constexpr size_t kCheckInStateReadSize = 315;     // reply 513
constexpr size_t kPropertyFailureReadSize = 132;  // replies 521 and 545
constexpr size_t kOperateFailureReadSize = 260;   // reply 901
constexpr size_t kModifyIndividualCapacity = 16313;

// Logon kinds of the logon reply.
constexpr uint8_t kLogonKindAccount = 2;
constexpr uint8_t kLogonKindVisitor = 21;
