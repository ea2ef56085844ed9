#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/FaultKnobs.h"
#include "server/ServerLog.h"

namespace fishserver {

struct RoomConfig {
    std::string name;
    uint16_t serverId = 0;
    uint16_t port = 0;  // 0: chosen by the system
    bool match = false;
    int64_t minScore = 0;
    int64_t maxScore = 0;  // 0 or less: no maximum
    uint16_t tables = 20;
    std::vector<int32_t> cannonMultiples;  // one per cannon look 1..10, ascending
    bool seatPending = false;              // send "seat allocation pending" before seating
    uint32_t seatDelayMs = 0;              // delay between that notice and the seat
    uint32_t bots = 0;                     // server-side players per table a human sits at
    FaultKnobs faults;
};

// The configuration of one fishserver process (JSON file; every key optional).
struct ServerConfig {
    std::string host = "127.0.0.1";
    uint16_t loginPort = 0;
    std::string database = ":memory:";
    std::string traceFile;  // the path library; defaults to the one the build made
    LogLevel logLevel = LogLevel::Info;
    bool dumpPackets = false;
    uint32_t heartbeatMs = 10000;
    uint32_t maxConnections = 4096;
    uint16_t gameKindId = 601;
    uint16_t matchKindId = 602;
    int64_t startGold = 200000;
    int64_t checkInGold = 5000;
    double returnRatio = 0.97;
    uint64_t seed = 20261223;
    uint32_t fishIntervalMs = 2000;
    uint32_t fishPerBatch = 5;
    uint32_t botFireMs = 400;
    FaultKnobs loginFaults;
    std::map<std::string, FaultKnobs> accountFaults;  // by user uin, on login and room connections
    std::vector<RoomConfig> rooms;
};

// The built-in configuration: three normal rooms with rising score limits and one match room.
ServerConfig defaultConfig();
// Reads JSON over the defaults; false with a message on a syntax or type error.
bool parseConfig(std::string_view json, ServerConfig& config, std::string& error);
bool loadConfigFile(const std::string& path, ServerConfig& config, std::string& error);

}  // namespace fishserver
