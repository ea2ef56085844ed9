/*
 * Runs the client's connection code against a real TCP listener on the loopback interface and
 * checks what both ends see. A test points the client at a LoopbackPeer, lets waitFor step frames
 * until a condition holds, then compares the packets the peer read with bytes written by hand, or
 * the notifications recorded by posted() with their expected codes. A notification has to be named
 * to watch() before the action that causes it. A connect result is 1 for success and 2 for
 * failure; a disconnect is 1 when the client closed and 2 when the connection was lost.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Bytes.h"
#include "ProtocolFixture.h"
#include "app/ProjectDefine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/DeviceIdentity.h"
#include "wire/Commands.h"

using prototest::Bytes;
using prototest::LoopbackPeer;
using prototest::Packet;

namespace {

// MD5("abc") as the digest field carries it.
const std::u16string kAbcDigest = u"900150983CD24FB0D6963F7D28E17F72";

// The same 32 digits as kAbcDigest, in the fixed 33-unit type the client takes. The logon test
// passes this one and expects the other, so the two must stay equal.
Ucs2<33> abcDigest() {
    return toUcs2<33>("900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace

class ConnectionTest : public prototest::ProtocolTest {
protected:
    // Reads packets while stepping frames until `count` have arrived.
    std::vector<Packet> readStepping(LoopbackPeer& peer, size_t count) {
        std::vector<Packet> packets;
        // The peer waits only 1 ms per round, so control soon returns to waitFor and the client's
        // frames go on. When time runs out the list comes back short, which is why callers assert
        // its size before indexing.
        waitFor([&] {
            if (auto packet = peer.readPacket(1)) packets.push_back(*packet);
            return packets.size() >= count;
        });
        return packets;
    }
};

TEST_F(ConnectionTest, LogonWrittenBeforeTheConnectGoesOutAfterTheCompilationText) {
    LoopbackPeer peer;
    // The logon call opens the connection itself, so the port must be in place before it.
    GetProject()->logonPort = peer.port();
    CDeviceIdentity::setMachineIdSource([] { return std::string("bridge-id"); });
    EXPECT_TRUE(GetFrameData()->sendPacketWithVisitorLogonKindID(310, 16, "Pixel 7", 88, abcDigest(), "abc",
                                                                 "machine-1"));
    ASSERT_TRUE(peer.accept(3000));
    const std::vector<Packet> packets = readStepping(peer, 2);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].main, 0);
    EXPECT_EQ(packets[0].sub, 4);
    EXPECT_EQ(packets[0].payload, Bytes().ucs2(u"FISH-TEST-1", 64).vec());

    // The first chain holds 2+4+1+1+1+128+66+66 = 269 bytes and the second 64+32+66+24+4 = 190,
    // which makes the 459 checked below. The digest is passed once but expected in two fields.
    Bytes logon;
    logon.u16(310)
        .u32(0x06000301)
        .u8(16)
        .u8(21)
        .u8(1)
        .ucs2(u"abc", 64)
        .ucs2(kAbcDigest, 33)
        .ucs2(kAbcDigest, 33);
    logon.ucs2(u"Pixel 7", 32).zeros(32).ucs2(u"machine-1", 33).zeros(24).u32(88);
    ASSERT_EQ(logon.size(), 459u);
    EXPECT_EQ(packets[1].main, 100);
    EXPECT_EQ(packets[1].sub, 4);
    EXPECT_EQ(packets[1].payload, logon.vec());

    // The id the client keeps is the one from the source set above, while the packet carried the
    // "machine-1" argument.
    EXPECT_EQ(toUtf8(GetFrameData()->getMachineID()), "bridge-id");
    EXPECT_EQ(GetFrameData()->getDeviceType(), 16);
    EXPECT_EQ(toUtf8(CGameData::getInstance()->getTmpNickName()), "Pixel 7");
    EXPECT_EQ(CGameData::getInstance()->getTmpPasswordMd5(), abcDigest());
}

TEST_F(ConnectionTest, CloseByClientAndLossAreReportedApart) {
    enum class End { ByClient, PeerCloses, PeerStopsReading };
    struct Case {
        End end;
        int32_t code;
    };
    // The reports are read by index below, so each round has to start with none recorded; hence
    // the reset before anything else.
    for (const Case c : {Case{End::ByClient, 1}, Case{End::PeerCloses, 2}, Case{End::PeerStopsReading, 2}}) {
        resetCase();
        watch({"ccNd_Socket_Disconnect", "ccNd_Socket_ConnectResult"});
        LoopbackPeer peer;
        ASSERT_TRUE(connectTo(peer));
        if (c.end == End::ByClient) {
            GetFrameData()->setSocketClose(false);
        } else if (c.end == End::PeerCloses) {
            peer.closeClient();
        } else {
            // The peer never reads, so the socket buffers fill until the client gives the
            // connection up. The loop offers at most 2000 x 16000 bytes = 32 MB and ends as soon
            // as getSocketConnect() turns false.
            const std::vector<uint8_t> big(16000, 7);
            for (int i = 0; i < 2000 && GetFrameData()->getSocketConnect(); ++i)
                GetFrameData()->sendData(1, 1, big.data(), static_cast<uint16_t>(big.size()));
        }
        ASSERT_TRUE(waitFor([&] { return posted().size() == 2; }));
        EXPECT_EQ(posted()[0].name, "ccNd_Socket_ConnectResult");
        EXPECT_EQ(posted()[0].code, 1);
        EXPECT_EQ(posted()[1].name, "ccNd_Socket_Disconnect");
        EXPECT_EQ(posted()[1].code, c.code);
        EXPECT_FALSE(GetFrameData()->hasSocket());
    }
}

TEST_F(ConnectionTest, FailedConnectIsReportedOnceAndForgotten) {
    watch({"ccNd_Socket_ConnectResult", "ccNd_Socket_Disconnect"});
    uint16_t port = 0;
    {
        // Borrows a port the kernel has just handed out and closes its listener again, so that a
        // connect to it is refused.
        LoopbackPeer closed;
        port = closed.port();
    }
    GetFrameData()->doConnect("127.0.0.1", port);
    ASSERT_TRUE(waitFor([&] { return !posted().empty(); }));
    // This condition never holds, so frames run for the full 100 ms and a second report would
    // still be counted.
    waitFor([] { return false; }, 100);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].code, 2);
    EXPECT_FALSE(GetFrameData()->hasSocket());
}

TEST_F(ConnectionTest, ConnectionOpenedWhileTheOldOneIsReportedIsKept) {
    uint16_t closedPort = 0;
    {
        LoopbackPeer closed;
        closedPort = closed.port();
    }
    struct Case {
        const char* report;
        bool connectFirst;  // false: the first connect fails
    };
    for (const Case c : {Case{"ccNd_Socket_Disconnect", true}, Case{"ccNd_Socket_ConnectResult", false}}) {
        resetCase();
        LoopbackPeer first;
        LoopbackPeer next;
        if (c.connectFirst) {
            ASSERT_TRUE(connectTo(first));
        }
        bool reopened = false;
        eng::NotificationCenter::getInstance().addObserver(
            &reopened,
            [&](eng::Ref*) {
                // The new connection posts its own result as ccNd_Socket_ConnectResult too;
                // without this check the second round would connect again on its own success.
                if (reopened) return;
                reopened = true;
                GetFrameData()->doConnect("127.0.0.1", next.port());
            },
            c.report);
        if (c.connectFirst) {
            GetFrameData()->setSocketClose(false);
        } else {
            GetFrameData()->doConnect("127.0.0.1", closedPort);
        }
        ASSERT_TRUE(waitFor([&] { return reopened; })) << c.report;
        ASSERT_TRUE(next.accept(3000)) << c.report;
        // Cleaning up the old connection after its report must not take the new one with it.
        EXPECT_TRUE(waitFor([] { return GetFrameData()->getSocketConnect(); })) << c.report;
        // The observer refers to locals of this round, so it is removed before they go out of
        // scope.
        eng::NotificationCenter::getInstance().removeAllObservers(&reopened);
    }
}

TEST_F(ConnectionTest, ConnectionCheckIsAnsweredOnceAndReachesNoHandler) {
    prototest::RecordingGameDelegate game;
    GetFrameData()->setGameDelegate(&game);
    LoopbackPeer peer;
    ASSERT_TRUE(connectTo(peer));
    ASSERT_TRUE(peer.send(wire::kMainKernel, wire::kSubKernelDetect, {}));
    const std::vector<Packet> answer = readStepping(peer, 1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].main, 0);
    EXPECT_EQ(answer[0].sub, 1);
    EXPECT_TRUE(answer[0].payload.empty());
    // Gives a second answer or a stray handler call 100 ms to appear before both are ruled out.
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(peer.quiet(50));
    EXPECT_TRUE(game.calls.empty());
    GetFrameData()->setGameDelegate(nullptr);
}

TEST_F(ConnectionTest, GameOptionGoesOutOncePerRoomEntry) {
    watch({"ccNd_Layernotify_WillGameLayer"});
    LoopbackPeer peer;
    ASSERT_TRUE(connectTo(peer));
    // Set first, because the enter and status records below carry this id and have to be taken as
    // the client's own.
    GetFrameData()->setUserID(10);
    room(wire::kMainGRUser, wire::kSubGRUserEnter,
         Bytes().u32(1).u32(10).u16(0).u32(0).u8(0).u8(0).u16(3).u16(1).u8(2).i64(0).zeros(20));
    room(wire::kMainGRLogon, wire::kSubGRLogonFinish, {});
    // Repeats the 3 and 1 of the enter record and changes only the last byte, from 2 to 3.
    room(wire::kMainGRUser, wire::kSubGRUserStatus, Bytes().u32(10).u16(3).u16(1).u8(3));
    const auto option = peer.readPacket(1000);
    ASSERT_TRUE(option.has_value());
    EXPECT_EQ(option->main, 100);
    EXPECT_EQ(option->sub, 1);
    EXPECT_EQ(option->payload, Bytes().u8(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF).vec());
    EXPECT_TRUE(peer.quiet(100));
    EXPECT_EQ(posted().size(), 1u);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 2);
}

TEST_F(ConnectionTest, LogonWithAnIncompleteConfigurationFailsLikeAnUnreachableServer) {
    eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/protocol/missing/");
    ASSERT_FALSE(GetProject()->isComplete());
    watch({"ccNd_Socket_ConnectResult"});
    GetFrameData()->sendPacketWithVisitorLogonKindID(310, 16, "n", 0, abcDigest(), "abc", "m");
    ASSERT_TRUE(waitFor([&] { return !posted().empty(); }));
    EXPECT_EQ(posted()[0].code, 2);
    EXPECT_FALSE(GetFrameData()->hasSocket());
}

TEST_F(ConnectionTest, RoomRepliesThatAskTheServerAgain) {
    prototest::RecordingGameDelegate game;
    GetFrameData()->setGameDelegate(&game);
    LoopbackPeer peer;
    ASSERT_TRUE(connectTo(peer));
    // A status for a user the client does not know asks for the user's details.
    room(wire::kMainGRUser, wire::kSubGRUserStatus, Bytes().u32(66).u16(4).u16(2).u8(2));
    auto request = peer.readPacket(1000);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->sub, 9);
    // Echoes the id 66 and the first 16-bit value, 4, of the status record.
    EXPECT_EQ(request->payload, Bytes().u32(66).u16(4).vec());

    // After a change of table the game status asks for the new table's users.
    CGameData::getInstance()->setRoomSceneFlag(true);
    CGameData::getInstance()->setTableChangeState(1);
    GetFrameData()->setTableID(8);
    room(wire::kMainGFFrame, wire::kSubGFGameStatus, Bytes().u8(3));
    request = peer.readPacket(1000);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->sub, 11);
    // Table 8 as set above, then 0xFFFF. The status that caused the request still reaches the
    // delegate.
    EXPECT_EQ(request->payload, Bytes().u16(8).u16(0xFFFF).vec());
    EXPECT_EQ(game.names(), std::vector<std::string>{"Status"});
    GetFrameData()->setGameDelegate(nullptr);
}

// The session store may be reset while a connection still receives: the receive
// thread, which asks it about the background for every packet, must never reach a
// freed store.
TEST_F(ConnectionTest, AStoreResetWhileTheConnectionReceivesIsSafe) {
    LoopbackPeer peer;
    ASSERT_TRUE(connectTo(peer));
    std::atomic<bool> sending{true};
    std::thread server([&] {
        while (sending) peer.send(1, 1, std::vector<uint8_t>(32, 1));
    });
    for (int i = 0; i < 20; ++i) {
        // The next line builds a new store right after each reset, 20 times over about 40 ms,
        // while packets keep arriving.
        CGameData::destroyInstance();
        CGameData::getInstance()->setInBgFlg(i % 2 == 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sending = false;
    // The thread uses the peer and the flag by reference, so it has to end before they do.
    server.join();
    GetFrameData()->setSocketClose(true);
    EXPECT_TRUE(waitFor([] { return !GetFrameData()->hasSocket(); }));
}
