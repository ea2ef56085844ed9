#include <gtest/gtest.h>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::FaultKnobs;
using fishtest::RawClient;

std::vector<uint8_t> logonPacket(const std::string& uin) {
    return fishtest::framePacket(wire::kMainMBLogon, wire::kSubMBLogonVisitor,
                                 fishtest::visitorLogonRecord(uin, fishtest::digestOf(uin)));
}

TEST(FaultKnobsTest, EachLoginFaultShowsOnTheWire) {
    struct Case {
        const char* name;
        FaultKnobs faults;
        RawClient::ReadState firstRead;
        size_t packetsBeforeClose;  // SIZE_MAX: the connection stays open
    };
    const Case cases[] = {
        {"silent", FaultKnobs{.silent = true}, RawClient::ReadState::Timeout, SIZE_MAX},
        {"close mid packet", FaultKnobs{.closeMidPacket = 1}, RawClient::ReadState::Closed, 0},
        {"bad check code", FaultKnobs{.badCheckCodeAt = 1}, RawClient::ReadState::BadCheckCode, SIZE_MAX},
        {"close after two", FaultKnobs{.closeAfterPackets = 2}, RawClient::ReadState::Packet, 2},
        {"delayed", FaultKnobs{.delayMs = 30}, RawClient::ReadState::Packet, SIZE_MAX},
    };
    for (const Case& c : cases) {
        auto config = fishtest::testConfig();
        config.heartbeatMs = 0;
        config.accountFaults["faulty"] = c.faults;
        auto server = fishtest::startServer(config);
        ASSERT_TRUE(server);
        RawClient client;
        ASSERT_TRUE(client.connect(server->loginPort()));
        ASSERT_TRUE(client.sendRaw(logonPacket("faulty")));
        RawClient::Reply reply;
        EXPECT_EQ(client.read(reply, std::chrono::milliseconds{400}), c.firstRead) << c.name;
        if (c.packetsBeforeClose == 0) {
            EXPECT_GT(client.bytesReceived(), 0u) << c.name << ": half a packet arrives";
            EXPECT_LT(client.bytesReceived(), 8u + 231u) << c.name;
        } else if (c.packetsBeforeClose != SIZE_MAX) {
            size_t packets = 1;
            while (client.read(reply) == RawClient::ReadState::Packet) ++packets;
            EXPECT_EQ(packets, c.packetsBeforeClose) << c.name;
        } else if (c.firstRead == RawClient::ReadState::Packet) {
            EXPECT_EQ(reply.sub, wire::kSubMBLogonSuccess) << c.name << ": replies keep their order";
        }
        // Other accounts are served normally.
        RawClient healthy;
        ASSERT_TRUE(healthy.connect(server->loginPort()));
        EXPECT_TRUE(fishtest::visitorLogon(healthy, "healthy", fishtest::digestOf("healthy")).ok) << c.name;
    }
}

TEST(FaultKnobsTest, ShortRecordsAndOverCapacityCountsReachTheClient) {
    auto config = fishtest::testConfig();
    config.accountFaults["short"] = FaultKnobs{.shortRecordAt = 1};
    config.rooms[0].faults.overCapacityCounts = true;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient login;
    ASSERT_TRUE(login.connect(server->loginPort()));
    ASSERT_TRUE(login.sendRaw(logonPacket("short")));
    auto reply = login.waitFor(wire::kMainMBLogon, wire::kSubMBLogonSuccess);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload.size(), 231u / 2);

    RawClient room;
    ASSERT_TRUE(fishtest::enterRoom(*server, room, 0, "over").ok);
    ASSERT_TRUE(fishtest::startGame(room));
    const auto& cfg = room.seen.back();
    ASSERT_EQ(cfg.sub, wire::kSubSGameConfig);
    fishserver::ByteReader r(cfg.payload);
    r.skip(836);
    EXPECT_GT(r.i32(), 7) << "bullet kinds beyond capacity";
    r.skip(56);
    EXPECT_GT(r.i32(), 10) << "more cannons announced than sent";
}

TEST(FaultKnobsTest, ClientsThatSendGarbageAreDroppedAndTheServerCarriesOn) {
    auto server = fishtest::startServer(fishtest::testConfig());
    ASSERT_TRUE(server);
    auto badCheck = logonPacket("x");
    badCheck[20] ^= 0x40;
    auto tiny = fishtest::framePacket(1, 2, {});
    tiny[2] = 4;
    std::vector<uint8_t> huge = {0x01, 0x00, 0xFF, 0xFF, 0, 0, 0, 0};
    std::vector<uint8_t> noise(20000, 0xAB);
    for (const auto& garbage : {badCheck, tiny, huge, noise}) {
        RawClient client;
        ASSERT_TRUE(client.connect(server->loginPort()));
        client.sendRaw(garbage);
        EXPECT_TRUE(client.waitClosed());
    }
    RawClient healthy;
    ASSERT_TRUE(healthy.connect(server->loginPort()));
    EXPECT_TRUE(fishtest::visitorLogon(healthy, "after-garbage", fishtest::digestOf("after-garbage")).ok);
}

TEST(FaultKnobsTest, ConnectionChecksGoOutAndAnswersAreCounted) {
    auto config = fishtest::testConfig();
    config.heartbeatMs = 20;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    ASSERT_TRUE(client.connect(server->loginPort()));
    RawClient::Reply reply;
    client.read(reply, std::chrono::milliseconds{200});  // answers every check it reads
    fishserver::PacketServer::Counters counters;
    server->runInLoop([&] { counters = server->login().server().counters(); });
    EXPECT_GT(counters.checksSent, 0u);
    EXPECT_GT(counters.checksAnswered, 0u);
}

}  // namespace
