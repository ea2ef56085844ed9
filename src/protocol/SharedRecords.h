#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/WireText.h"

// Records shared by the login and room messages and the session store. Packed,
// little-endian, laid out exactly as on the wire.
#pragma pack(push, 1)

// A date and time of eight 16-bit fields.
struct tagDateTime {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};
static_assert(sizeof(tagDateTime) == 16);

// One room server of the login server's list.
struct tagGameServer {
    uint16_t wKindID;
    uint8_t cbUnused0[4];
    uint16_t wServerID;
    uint16_t wServerPort;
    uint8_t cbUnused1[28];
    int64_t lMinEnterScore;
    int64_t lMaxEnterScore;  // 0 or less: no maximum
    WireText<32> szServerAddr;
    WireText<32> szServerName;
};
static_assert(sizeof(tagGameServer) == 182);
static_assert(offsetof(tagGameServer, wServerID) == 6 && offsetof(tagGameServer, wServerPort) == 8);
static_assert(offsetof(tagGameServer, lMinEnterScore) == 38 && offsetof(tagGameServer, lMaxEnterScore) == 46);
static_assert(offsetof(tagGameServer, szServerAddr) == 54 && offsetof(tagGameServer, szServerName) == 118);

// Score limits of one room.
struct tagRoomLimit {
    uint16_t wServerID;
    int64_t lMinEnterScore;
    int64_t lMaxEnterScore;
};
static_assert(sizeof(tagRoomLimit) == 18);

// Personal details of a user.
struct tagIndividualUserData {
    uint32_t dwUserID;
    WireText<256> szUserNote;
    WireText<16> szCompellation;  // form of address
    uint8_t cbUnused[38];
    WireText<32> szUnderWrite;  // signature
    WireText<33> szSeatPhone;
    WireText<12> szMobilePhone;
    WireText<16> szQQ;
    WireText<33> szEMail;
    WireText<128> szDwellingPlace;  // address
};
static_assert(sizeof(tagIndividualUserData) == 1094);
static_assert(offsetof(tagIndividualUserData, szUserNote) == 4);
static_assert(offsetof(tagIndividualUserData, szCompellation) == 516);
static_assert(offsetof(tagIndividualUserData, szUnderWrite) == 586);
static_assert(offsetof(tagIndividualUserData, szSeatPhone) == 650);
static_assert(offsetof(tagIndividualUserData, szMobilePhone) == 716);
static_assert(offsetof(tagIndividualUserData, szQQ) == 740);
static_assert(offsetof(tagIndividualUserData, szEMail) == 772);
static_assert(offsetof(tagIndividualUserData, szDwellingPlace) == 838);

// Head of one extension block; blocks follow the fixed part of a record back
// to back, and type 0 ends the list.
struct tagDataDescribe {
    uint16_t wDataSize;
    uint16_t wDataDescribe;
};
static_assert(sizeof(tagDataDescribe) == 4);

#pragma pack(pop)

// Types of the extension blocks.
namespace describe {
constexpr uint16_t kEnd = 0;
constexpr uint16_t kNickName = 1;
constexpr uint16_t kUserNote = 2;
constexpr uint16_t kUnderWrite = 3;
constexpr uint16_t kQQ = 4;
constexpr uint16_t kEMail = 5;
constexpr uint16_t kSeatPhone = 6;
constexpr uint16_t kMobilePhone = 7;
constexpr uint16_t kCompellation = 8;
constexpr uint16_t kDwellingPlace = 9;
constexpr uint16_t kRoomNickName = 10;
}  // namespace describe

// Values shared across the protocol.
constexpr uint16_t kInvalidChair = 0xFFFF;
constexpr uint16_t kInvalidTable = 0xFFFF;
