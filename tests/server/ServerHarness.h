#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RawClient.h"
#include "server/FishServer.h"
#include "server/ServerConfig.h"

namespace fishtest {

// A configuration for tests: loopback, ports chosen by the system, accounts in memory.
fishserver::ServerConfig testConfig();
// Starts a server on its own thread; null (and a test failure) when it cannot start.
std::unique_ptr<fishserver::FishServer> startServer(const fishserver::ServerConfig& config);

std::string digestOf(
    const std::string& seed);  // 32 upper-case hex digits (not a real MD5; any digest will do)
std::vector<uint8_t> visitorLogonRecord(const std::string& uin, const std::string& digest,
                                        const std::string& nickname = "apwbf-932");
std::vector<uint8_t> roomLogonRecord(uint32_t userId, const std::string& digest);
std::vector<uint8_t> userDigestRecord(uint32_t userId, const std::string& digest);

struct LogonResult {
    bool ok = false;
    uint32_t userId = 0;
    int64_t gold = 0;
    std::string failureText;
};
// Sends the compilation packet and a visitor logon; reads the reply (and, on success, the lists).
LogonResult visitorLogon(RawClient& client, const std::string& uin, const std::string& digest);

struct ServerRecord {
    uint16_t kindId;
    uint16_t serverId;
    uint16_t port;
    int64_t minScore;
    int64_t maxScore;
    std::string name;
};
std::vector<ServerRecord> parseServers(const std::vector<uint8_t>& payload);

}  // namespace fishtest

namespace fishtest {

struct RoomEntry {
    bool ok = false;
    uint32_t userId = 0;
    std::string digest;
    uint16_t table = 0xFFFF;
    uint16_t chair = 0xFFFF;
    std::string failureText;
};
// Creates the account through the login server, then logs on to room `roomIndex`
// and waits until this user's status shows a table.
RoomEntry enterRoom(fishserver::FishServer& server, RawClient& room, size_t roomIndex,
                    const std::string& uin);
// Sends the game option and waits for the game status, the scene and the configuration.
bool startGame(RawClient& room);
std::vector<uint8_t> fireRecord(int32_t multiple, float angle = 1.0f);
std::vector<uint8_t> catchRecord(uint16_t seat, int32_t bulletId, int32_t fishId, int32_t multiple);

struct TraceRecord {
    int32_t fishId, kind, firstPath, secondPath;
};
std::vector<TraceRecord> parseTraces(const std::vector<uint8_t>& payload);

}  // namespace fishtest
