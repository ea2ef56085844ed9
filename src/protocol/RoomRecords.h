/*
 * Fixes the byte layout of the messages exchanged with the room server, so that records can be
 * copied to and from buffers as they lie. Packing to one byte removes all padding, and the size
 * and offset checks stop the build when an edit shifts the layout. Some records are only the fixed
 * head of a longer message, whose blocks or entries start right at the head's size.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/LogonRecords.h"
#include "protocol/SharedRecords.h"
#include "protocol/TaskRecords.h"
#include "protocol/WireText.h"

// Records of the room-server messages. Packed, little-endian.
#pragma pack(push, 1)

// Room logon request.
struct CMD_GR_LogonMobile {
    uint16_t wKindID;
    uint32_t dwProcessVersion;
    uint8_t cbDeviceType;
    uint16_t wBehaviorFlags;
    uint16_t wPageTableCount;
    uint32_t dwUserID;
    WireDigest szPassword;
    WireText<33> szMachineID;
};
// A WireText unit takes two bytes, so each 33-unit text is 66: 2 + 4 + 1 + 2 + 2 + 4 + 66 + 66 =
// 147.
static_assert(sizeof(CMD_GR_LogonMobile) == 147);
// Fields after the single device byte fall on odd offsets, so they should be read by value or
// memcpy, not through a typed pointer.
static_assert(offsetof(CMD_GR_LogonMobile, wBehaviorFlags) == 7 &&
              offsetof(CMD_GR_LogonMobile, wPageTableCount) == 9);
static_assert(offsetof(CMD_GR_LogonMobile, dwUserID) == 11 && offsetof(CMD_GR_LogonMobile, szPassword) == 15);
static_assert(offsetof(CMD_GR_LogonMobile, szMachineID) == 81);

struct CMD_GF_GameOption {
    uint8_t cbAllowLookon;
    uint32_t dwFrameVersion;
    uint32_t dwClientVersion;
};
static_assert(sizeof(CMD_GF_GameOption) == 9);

struct CMD_GR_UserStandUp {
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbForceLeave;
};
static_assert(sizeof(CMD_GR_UserStandUp) == 5);

struct CMD_GR_UserInfoReq {
    uint32_t dwUserID;
    uint16_t wTableID;
};
static_assert(sizeof(CMD_GR_UserInfoReq) == 6);

struct CMD_GR_ChairUserInfoReq {
    uint16_t wTableID;
    uint16_t wChairID;  // 0xFFFF: every chair
};
static_assert(sizeof(CMD_GR_ChairUserInfoReq) == 4);

struct CMD_GR_UseProperty {
    uint32_t dwUserID;
    uint32_t dwPropertyID;
    // Only 16 bits wide, unlike dwCount in CMD_GP_PropertyRequest, so a count above 65535 does not
    // fit.
    uint16_t wCount;
    WireDigest szPassword;
};
static_assert(sizeof(CMD_GR_UseProperty) == 76 && offsetof(CMD_GR_UseProperty, szPassword) == 10);

constexpr size_t kStockOperateSize = 13;

// ---- Replies ----------------------------------------------------------------

// Head of a user-enter record; extension blocks follow.
struct tagMobileUserInfoHead {
    // The game id precedes the user id, the reverse of CMD_MB_LogonSuccess; swapping these two
    // would pass every check below.
    uint32_t dwGameID;
    uint32_t dwUserID;
    uint16_t wFaceID;
    uint32_t dwCustomID;
    uint8_t cbGender;
    uint8_t cbMemberOrder;
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbUserStatus;
    int64_t lScore;
    uint32_t dwGameCount[4];
    uint32_t dwExperience;
};
// Extension blocks begin at byte 49, so a 120-byte record leaves 71 bytes for them.
static_assert(sizeof(tagMobileUserInfoHead) == 49);
static_assert(offsetof(tagMobileUserInfoHead, cbGender) == 14 &&
              offsetof(tagMobileUserInfoHead, wTableID) == 16);
static_assert(offsetof(tagMobileUserInfoHead, wChairID) == 18 &&
              offsetof(tagMobileUserInfoHead, cbUserStatus) == 20);
static_assert(offsetof(tagMobileUserInfoHead, lScore) == 21 &&
              offsetof(tagMobileUserInfoHead, dwGameCount) == 29);
static_assert(offsetof(tagMobileUserInfoHead, dwExperience) == 45);

struct CMD_GR_UserStatus {
    uint32_t dwUserID;
    uint16_t wTableID;
    uint16_t wChairID;
    uint8_t cbUserStatus;
};
static_assert(sizeof(CMD_GR_UserStatus) == 9);

// The room server's configuration, kept as it came.
struct tagRoomConfig {
    uint32_t dwValue1;
    uint32_t dwValue2;
    uint16_t wValue3;
};
static_assert(sizeof(tagRoomConfig) == 10);

struct CMD_GR_UserGold {
    uint32_t dwUnused;
    // At offset 4 only because of the packing; natural alignment would usually move it to 8 and
    // grow the record to 16 bytes.
    int64_t lGoldChange;
};
static_assert(sizeof(CMD_GR_UserGold) == 12);

struct CMD_GR_PropertyGiven {
    uint32_t dwUserID;
    uint32_t dwPropertyID;
    uint16_t wCount;
};
static_assert(sizeof(CMD_GR_PropertyGiven) == 10);

// Fixed part of a property update; 8-byte entries follow.
struct CMD_GR_PropertyUpdate {
    uint32_t dwUserID;
    uint16_t wCount;
};
// Entry i starts at 6 + 8 * i, so an update with three entries is 30 bytes long.
static_assert(sizeof(CMD_GR_PropertyUpdate) == 6);

struct tagPropertyCountEntry {
    uint32_t dwPropertyID;
    // 32 bits wide, where tagBackPackEntry has 16, so the two entry types cannot stand in for each
    // other.
    uint32_t dwCount;
};
static_assert(sizeof(tagPropertyCountEntry) == 8);

struct CMD_GR_PrizeClaimed {
    uint32_t dwUserID;
    // Comes before the property id here but last in CMD_GP_PrizeClaimed, so the two claim replies
    // need separate readers.
    uint32_t dwPropertyOneCount;
    uint32_t dwPropertyID;
    uint32_t dwCount;
};
static_assert(sizeof(CMD_GR_PrizeClaimed) == 16);

// Room task award taken (the fields the client reads).
struct CMD_GR_TaskAwardTaken {
    uint32_t dwUserID;
    stTaskKey key;
};
static_assert(sizeof(CMD_GR_TaskAwardTaken) == 12);

struct CMD_GR_TaskFinished {
    uint32_t dwUserID;
    stTaskKey key;
    uint8_t cbValue1[16];
    uint8_t cbValue2[16];
};
static_assert(sizeof(CMD_GR_TaskFinished) == 44 && offsetof(CMD_GR_TaskFinished, cbValue2) == 28);

// System message of the room server (main 1000).
struct CMD_CM_SystemMessage {
    uint16_t wType;
    // Can hold values beyond the 1024 units of szString, so it cannot serve as the only bound when
    // reading the text.
    uint16_t wLength;  // characters
    WireText<1024> szString;
};
static_assert(sizeof(CMD_CM_SystemMessage) == 2052);

#pragma pack(pop)

// User status values: free, one the room controller is not told about, playing, off line.
constexpr uint8_t kUserStatusFree = 1;
constexpr uint8_t kUserStatusHidden = 4;
constexpr uint8_t kUserStatusPlaying = 5;
constexpr uint8_t kUserStatusOffline = 6;
// A 4-byte result code and 128 text units make 4 + 256 = 260; the request failure below has room
// for 256 units, 4 + 512 = 516.
constexpr size_t kRoomLogonFailureReadSize = 260;
constexpr size_t kRequestFailureReadSize = 516;
