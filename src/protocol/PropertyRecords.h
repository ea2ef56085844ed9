#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/SharedRecords.h"

// Property records kept by the property store. Packed, little-endian.
#pragma pack(push, 1)

// One property of the catalogue; only its id and price are read.
struct tagPropertyInfoEx {
    uint16_t wPropertyID;
    uint8_t cbUnused0[6];
    int64_t lPrice;
    uint8_t cbUnused1[24];
};
static_assert(sizeof(tagPropertyInfoEx) == 40 && offsetof(tagPropertyInfoEx, lPrice) == 8);

// One prize-claim record.
struct tagPrizeClaimRecord {
    uint32_t dwValue[3];
    tagDateTime time;
};
static_assert(sizeof(tagPrizeClaimRecord) == 28);

#pragma pack(pop)

// The property whose count travels with the logon and the room updates.
constexpr uint32_t kPropertyOne = 1;
