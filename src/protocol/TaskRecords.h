#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "protocol/WireText.h"

// Task records of the login and room servers. Packed, little-endian.
#pragma pack(push, 1)

// Key of a task: lobby tasks have server id 0, room tasks their server's id.
struct stTaskKey {
    uint32_t dwTaskID;
    int32_t nServerID;

    friend bool operator<(const stTaskKey& a, const stTaskKey& b) {
        return std::tuple(uint32_t(a.dwTaskID), int32_t(a.nServerID)) <
               std::tuple(uint32_t(b.dwTaskID), int32_t(b.nServerID));
    }
};
static_assert(sizeof(stTaskKey) == 8);

// One task of the catalogue.
struct stUserTaskCfgItem {
    uint8_t cbUnused0[4];
    int32_t nTabFlag;  // non-zero: tab A, 0: tab B
    uint32_t dwTargetCount;
    int32_t nDemand;
    uint8_t cbUnused1[4];
    int64_t lAwardGold;
    WireText<16> szDescribe;
};
static_assert(sizeof(stUserTaskCfgItem) == 60);
static_assert(offsetof(stUserTaskCfgItem, dwTargetCount) == 8 &&
              offsetof(stUserTaskCfgItem, lAwardGold) == 20);
static_assert(offsetof(stUserTaskCfgItem, szDescribe) == 28);

// The player's state of one task.
struct stUserTaskStatusItem {
    uint32_t dwProgress;
    uint8_t cbFinished;
    uint8_t cbAwarded;
    uint8_t cbValue1[16];  // opaque, kept as sent
    uint8_t cbValue2[16];
};
static_assert(sizeof(stUserTaskStatusItem) == 38);
static_assert(offsetof(stUserTaskStatusItem, cbValue1) == 6 &&
              offsetof(stUserTaskStatusItem, cbValue2) == 22);

struct stUserTaskCfgItemWithKey {
    stTaskKey key;
    stUserTaskCfgItem item;
};
static_assert(sizeof(stUserTaskCfgItemWithKey) == 68);

struct stUserTaskStatusItemWithKey {
    stTaskKey key;
    stUserTaskStatusItem item;
};
static_assert(sizeof(stUserTaskStatusItemWithKey) == 46);

// One task of a room's own task list (frame message 103); bytes 12 and 13 carry
// its status, refreshed by frame message 104.
struct tagRoomTaskItem {
    uint16_t wTaskID;
    uint8_t cbData[10];
    uint8_t cbStatus[2];
};
static_assert(sizeof(tagRoomTaskItem) == 14 && offsetof(tagRoomTaskItem, cbStatus) == 12);

// A room task's status change (frame message 104).
struct tagUserTaskInfoItem {
    uint16_t wTaskID;
    uint8_t cbStatus[2];
};
static_assert(sizeof(tagUserTaskInfoItem) == 4);

#pragma pack(pop)
