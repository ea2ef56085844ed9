#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/ServerConfig.h"
#include "server/login/Catalogue.h"
#include "server/login/DateTime.h"
#include "server/storage/AccountStore.h"

namespace fishserver {

// One room server as the login server lists it.
struct RoomListing {
    uint16_t kindId;
    uint16_t serverId;
    uint16_t port;
    int64_t minScore;
    int64_t maxScore;
    std::string address;
    std::string name;
};

constexpr size_t kGameServerRecordSize = 182;
constexpr size_t kGameKindRecordSize = 412;
constexpr size_t kPropertyRecordSize = 40;
constexpr size_t kTaskRecordSize = 68;
constexpr size_t kTaskStatusRecordSize = 46;
constexpr size_t kLogonReplySize = 231;

// What a logon reply tells of the account beyond its row.
struct LogonExtras {
    uint32_t prizeTickets = 0;
    DateTime memberExpiry;
};

// Record builders of the login server's replies (layouts fixed by the client).
std::vector<uint8_t> logonSuccessRecord(const Account& account, const LogonExtras& extras);
std::vector<uint8_t> failureRecord(int32_t code, const std::string& text);
std::vector<uint8_t> gameKindRecords(uint16_t gameKindId, uint16_t matchKindId);
std::vector<uint8_t> serverListRecords(const std::vector<RoomListing>& rooms);
std::vector<uint8_t> propertyRecords();
std::vector<uint8_t> taskRecords(const std::vector<TaskInfo>& tasks);
std::vector<uint8_t> taskStatusRecords(const std::vector<TaskInfo>& tasks,
                                       const std::vector<TaskStatusRow>& rows, int32_t serverId);
// Personal data (user service 301): fixed part, then one extension block per stored detail.
std::vector<uint8_t> individualRecord(const Account& account, uint32_t prizeTickets,
                                      const std::map<uint16_t, std::string>& details);
// The capacity in UCS-2 units of each detail type (2..9), 0 for an unknown type.
size_t detailUnits(uint16_t type);
// System message layout: type flags, length in characters, text.
std::vector<uint8_t> systemMessageRecord(uint16_t type, const std::string& text);
// Kicked from game (user service 801): the user id and a result code.
std::vector<uint8_t> kickedRecord(uint32_t userId, int32_t result);
// Check-in written (user service 515).
std::vector<uint8_t> checkInWrittenRecord(int32_t code, int64_t gold, uint8_t memberOrder,
                                          const DateTime& memberExpiry);

}  // namespace fishserver
