#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace fishtest {

using fishserver::ByteReader;
using fishserver::ByteWriter;

fishserver::ServerConfig testConfig() {
    fishserver::ServerConfig config = fishserver::defaultConfig();
    config.heartbeatMs = 200;
    config.fishIntervalMs = 100;
    fishserver::ServerLog::setLevel(fishserver::LogLevel::Warning);
    return config;
}

std::unique_ptr<fishserver::FishServer> startServer(const fishserver::ServerConfig& config) {
    auto server = std::make_unique<fishserver::FishServer>(config);
    if (!server->start()) {
        // ADD_FAILURE marks the test as failed but does not end it, so callers must check for null
        // before using the server.
        ADD_FAILURE() << "the server did not start";
        return nullptr;
    }
    return server;
}

std::string digestOf(const std::string& seed) {
    uint64_t h = 1469598103934665603ull;
    // The cast keeps a char above 127 from being sign-extended into the upper bits of h. The
    // multiplication wraps at 64 bits.
    for (char c : seed) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char out[33];
    // Two halves of 16 digits fill 32 characters and the terminator takes the 33rd. The second
    // half is computed from the first, so it only adds length.
    std::snprintf(out, sizeof out, "%016llX%016llX", static_cast<unsigned long long>(h),
                  static_cast<unsigned long long>(h * 31 + 7));
    return out;
}

std::vector<uint8_t> visitorLogonRecord(const std::string& uin, const std::string& digest,
                                        const std::string& nickname) {
    ByteWriter w;
    w.u16(601).u32(0x01020304).u8(16).u8(21).u8(1).ucs2(uin, 64).ucs2(digest, 33).ucs2(digest, 33);
    w.ucs2(nickname, 32).zeros(32).ucs2("machine-1", 33).zeros(24).u32(7);
    return w.take();
}

std::vector<uint8_t> roomLogonRecord(uint32_t userId, const std::string& digest) {
    ByteWriter w;
    w.u16(601).u32(0x01020304).u8(16).u16(0x1002).u16(1).u32(userId).ucs2(digest, 33).ucs2("machine-1", 33);
    return w.take();
}

std::vector<uint8_t> userDigestRecord(uint32_t userId, const std::string& digest) {
    ByteWriter w;
    w.u32(userId).ucs2(digest, 33);
    return w.take();
}

LogonResult visitorLogon(RawClient& client, const std::string& uin, const std::string& digest) {
    LogonResult result;
    ByteWriter compilation;
    compilation.ucs2("fish-test", 64);
    client.send(wire::kMainKernel, wire::kSubKernelCompilation, compilation.take());
    client.send(wire::kMainMBLogon, wire::kSubMBLogonVisitor, visitorLogonRecord(uin, digest));
    RawClient::Reply reply;
    // Packets other than a logon success or failure are passed over. If no more packets come, ok
    // stays false and failureText stays empty.
    while (client.read(reply) == RawClient::ReadState::Packet) {
        if (reply.main != wire::kMainMBLogon) continue;
        ByteReader r(reply.payload);
        if (reply.sub == wire::kSubMBLogonFailure) {
            r.i32();
            result.failureText = r.ucs2(128);
            return result;
        }
        if (reply.sub == wire::kSubMBLogonSuccess) {
            EXPECT_EQ(reply.payload.size(), 231u);
            r.skip(4);
            result.userId = r.u32();
            r.skip(16);
            result.gold = r.i64();
            result.ok = true;
            return result;
        }
    }
    return result;
}

std::vector<ServerRecord> parseServers(const std::vector<uint8_t>& payload) {
    std::vector<ServerRecord> servers;
    // Records of 182 bytes lie back to back, and a shorter tail is dropped: 400 bytes give two
    // records and leave 36 unread. The name takes the last 64 bytes, two for each of its 32
    // characters.
    for (size_t at = 0; at + 182 <= payload.size(); at += 182) {
        ByteReader r(std::span<const uint8_t>(payload).subspan(at, 182));
        ServerRecord s{};
        s.kindId = r.u16();
        r.skip(4);
        s.serverId = r.u16();
        s.port = r.u16();
        r.skip(28);
        s.minScore = r.i64();
        s.maxScore = r.i64();
        r.skip(64);
        s.name = r.ucs2(32);
        servers.push_back(s);
    }
    return servers;
}

}  // namespace fishtest

namespace fishtest {

RoomEntry enterRoom(fishserver::FishServer& server, RawClient& room, size_t roomIndex,
                    const std::string& uin) {
    RoomEntry entry;
    entry.digest = digestOf(uin);
    RawClient login;
    if (!login.connect(server.loginPort())) return entry;
    const LogonResult logon = visitorLogon(login, uin, entry.digest);
    if (!logon.ok) return entry;
    entry.userId = logon.userId;
    if (!room.connect(server.roomPort(roomIndex))) return entry;
    room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, roomLogonRecord(entry.userId, entry.digest));
    RawClient::Reply reply;
    while (room.read(reply) == RawClient::ReadState::Packet) {
        room.seen.push_back(reply);
        ByteReader r(reply.payload);
        if (reply.main == wire::kMainGRLogon && reply.sub == wire::kSubGRLogonFailure) {
            r.i32();
            entry.failureText = r.ucs2(128);
            return entry;
        }
        // The id must be read last in this condition: only a user status reaches it, and it leaves
        // the reader at the table number. Statuses of other users fail the comparison and the loop
        // goes on.
        if (reply.main == wire::kMainGRUser && reply.sub == wire::kSubGRUserStatus &&
            r.u32() == entry.userId) {
            entry.table = r.u16();
            entry.chair = r.u16();
            // Table 0xFFFF ends the wait too, with ok false and no failureText.
            entry.ok = entry.table != 0xFFFF;
            return entry;
        }
    }
    return entry;
}

bool startGame(RawClient& room) {
    ByteWriter option;
    option.u8(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF);
    room.send(wire::kMainGFFrame, wire::kSubGFGameOption, option.take());
    return room.waitFor(wire::kMainGFFrame, wire::kSubGFGameStatus) &&
           room.waitFor(wire::kMainGFFrame, wire::kSubGFGameScene) &&
           room.waitFor(wire::kMainGFGame, wire::kSubSGameConfig);
}

std::vector<uint8_t> fireRecord(int32_t multiple, float angle) {
    ByteWriter w;
    // The last i32 is the bullet kind, which the table tests vary in their own copy of this
    // layout.
    w.i32(multiple).i32(0).f32(angle).i32(0).zeros(4);
    return w.take();
}

std::vector<uint8_t> catchRecord(uint16_t seat, int32_t bulletId, int32_t fishId, int32_t multiple) {
    ByteWriter w;
    w.u16(seat).i32(bulletId).i32(fishId).i32(multiple).i32(0).i32(0);
    return w.take();
}

std::vector<TraceRecord> parseTraces(const std::vector<uint8_t>& payload) {
    std::vector<TraceRecord> out;
    for (size_t at = 0; at + 36 <= payload.size(); at += 36) {
        // Each record gets its own reader. Only 28 of its 36 bytes are read, and the 8 left over
        // cannot shift the next record.
        ByteReader r(std::span<const uint8_t>(payload).subspan(at, 36));
        r.f32();
        TraceRecord t{};
        t.fishId = r.i32();
        t.kind = r.i32();
        r.f32();
        r.f32();
        t.firstPath = r.i32();
        t.secondPath = r.i32();
        out.push_back(t);
    }
    return out;
}

}  // namespace fishtest
