#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/base/RefPtr.h"
#include "net/PacketScrambler.h"
#include "net/TCPSocket.h"
#include "support/EngineTest.h"

namespace {

using namespace nettest;
using Bytes = std::vector<uint8_t>;

Bytes unscrambled(Bytes packet) {
    CTCPSocket::unMappedBuffer(packet.data(), packet.size());
    return packet;
}

class TCPSocketTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fresh();
        socket->setBackgroundSource(&background);
    }
    // A new peer, connection object and delegate (a connection object is used once).
    void fresh() {
        peer = std::make_unique<RawPeer>();
        socket.reset(CTCPSocket::create());
        delegate.reset(RecordingDelegate::create());
        socket->setSocketTarget(delegate.get());
    }
    void TearDown() override {
        socket.reset();
        delegate.reset();
        EngineTest::TearDown();
    }
    // Connects to the peer and waits for the report.
    void connect(const std::string& host = "127.0.0.1") {
        socket->socketConnect(host, peer->port());
        ASSERT_TRUE(peer->accept());
        ASSERT_TRUE(stepUntil([&] { return !delegate->connectReports.empty(); }));
        ASSERT_EQ(delegate->connectReports, std::vector<bool>{true});
    }
    // Sends and waits until the receive thread has queued `count` items.
    void sendAndWaitQueued(const Bytes& bytes, size_t count) {
        peer->send(bytes);
        for (int i = 0; i < 1500 && socket->queuedCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(socket->queuedCount(), count);
    }

    std::unique_ptr<RawPeer> peer;
    FakeBackground background;
    eng::RefPtr<CTCPSocket> socket;
    eng::RefPtr<RecordingDelegate> delegate;
};

TEST_F(TCPSocketTest, PacketsInOneReadAndOverThreeReadsArriveOnceInOrder) {
    connect("localhost");  // the name path
    const Bytes a = scrambledPacket(1, 10, "a"), b = scrambledPacket(1, 11, "bb");
    const Bytes c = scrambledPacket(1, 12, std::string(2000, 'c'));
    Bytes ab = a;
    ab.insert(ab.end(), b.begin(), b.end());
    peer->send(ab);
    for (size_t from : {size_t{0}, size_t{5}, size_t{900}}) {
        const size_t to = from == 0 ? 5 : from == 5 ? 900 : c.size();
        peer->send(Bytes(c.begin() + from, c.begin() + to));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_TRUE(stepUntil([&] { return delegate->packets.size() >= 3; }));
    stepFrames(10);
    ASSERT_EQ(delegate->packets.size(), 3u);
    EXPECT_EQ(delegate->packets[0].bytes, unscrambled(a));
    EXPECT_EQ(delegate->packets[1].bytes, unscrambled(b));
    EXPECT_EQ(delegate->packets[2].bytes, unscrambled(c));
    for (const ReceivedPacket& p : delegate->packets) EXPECT_EQ(p.type, kDataTypeLogon);

    socket->setRecvDataType(kDataTypeRoom);
    peer->send(scrambledPacket(2, 1, ""));
    ASSERT_TRUE(stepUntil([&] { return delegate->packets.size() == 4; }));
    EXPECT_EQ(delegate->packets[3].type, kDataTypeRoom);
}

TEST_F(TCPSocketTest, AnInvalidPacketStallsEverythingBehindIt) {
    struct Case {
        const char* what;
        Bytes front;
    };
    Bytes badCheck = scrambledPacket(1, 1, "x");
    badCheck[1] ^= 0x40;
    Bytes tooShort = scrambledPacket(1, 1, "x");
    tooShort[2] = 4;
    for (const Case& c : {Case{"bad check code", badCheck}, Case{"size below 8", tooShort}}) {
        fresh();
        connect();
        Bytes stream = c.front;
        const Bytes good = scrambledPacket(1, 2, "good");
        stream.insert(stream.end(), good.begin(), good.end());
        peer->send(stream);
        stepFrames(100);
        EXPECT_TRUE(delegate->packets.empty()) << c.what;
        EXPECT_TRUE(socket->getConnect()) << c.what;
    }
}

TEST_F(TCPSocketTest, PacketsWrittenBeforeTheConnectGoOutFirstInOrder) {
    Bytes first = plainPacket(1, 1, "first"), second = plainPacket(1, 2, "second");
    const Bytes firstPlain = first, secondPlain = second;
    socket->socketSend(first.data(), first.size());
    socket->socketSend(second.data(), second.size());
    EXPECT_EQ(socket->queuedCount(), 2u);
    socket->socketConnect("127.0.0.1", peer->port());
    ASSERT_TRUE(peer->accept());
    // Connected, but no frame has drained the waiting packets yet: a packet
    // written now still goes out after them.
    for (int i = 0; i < 1500 && !socket->getConnect(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(socket->getConnect());
    Bytes late = plainPacket(1, 3, "late");
    const Bytes latePlain = late;
    socket->socketSend(late.data(), late.size());
    ASSERT_TRUE(stepUntil([&] { return socket->queuedCount() == 0; }));
    EXPECT_EQ(delegate->connectReports, std::vector<bool>{true});

    const Bytes wire = peer->read(first.size() + second.size() + late.size());
    ASSERT_EQ(wire.size(), first.size() + second.size() + late.size());
    Bytes got1(wire.begin(), wire.begin() + first.size());
    Bytes got2(wire.begin() + first.size(), wire.begin() + first.size() + second.size());
    Bytes got3(wire.begin() + first.size() + second.size(), wire.end());
    for (auto [got, plain] : {std::pair{&got1, &firstPlain}, {&got2, &secondPlain}, {&got3, &latePlain}}) {
        ASSERT_TRUE(CTCPSocket::unMappedBuffer(got->data(), got->size()));
        EXPECT_EQ(Bytes(got->begin() + 4, got->end()), Bytes(plain->begin() + 4, plain->end()));
    }
    EXPECT_TRUE(delegate->packets.empty());  // outbound items never reach the delegate
}

TEST_F(TCPSocketTest, ASilentPeerIsDroppedAfterSixtySecondsAndTheCloseIsReportedOnce) {
    connect();
    clock.advanceSeconds(59);
    stepFrames(30);
    EXPECT_TRUE(socket->getConnect());
    clock.advanceSeconds(1.5);
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    EXPECT_TRUE(peer->seesClose());
    stepFrames(30);
    EXPECT_EQ(delegate->closeReports, 1);
    EXPECT_FALSE(socket->getConnect());
}

TEST_F(TCPSocketTest, BackgroundDropsPacketsAndTooLongEndsTheConnection) {
    connect();
    background.inBackground = true;
    peer->send(scrambledPacket(1, 1, "dropped"));
    for (int i = 0; i < 1500 && background.flagReads == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(background.flagReads.load(), 0);  // the packet was cut and judged
    background.inBackground = false;
    peer->send(scrambledPacket(1, 2, "kept"));
    ASSERT_TRUE(stepUntil([&] { return !delegate->packets.empty(); }));
    stepFrames(10);
    ASSERT_EQ(delegate->packets.size(), 1u);
    EXPECT_EQ(delegate->packets[0].bytes[6], 2);

    background.inBackground = true;
    background.tooLong = true;
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    EXPECT_EQ(delegate->closeReports, 1);
}

TEST_F(TCPSocketTest, FailedConnectsAreReportedOnceWithFalseAndNoClose) {
    for (const std::string host : {"127.0.0.1", "", "no-such-host.invalid"}) {
        fresh();
        socket->socketConnect(host, unusedPort());
        // a slow resolver may take a while to say no
        ASSERT_TRUE(stepUntil([&] { return !delegate->connectReports.empty(); }, 5000)) << host;
        stepFrames(30);
        EXPECT_EQ(delegate->connectReports, std::vector<bool>{false}) << host;
        EXPECT_EQ(delegate->closeReports, 0) << host;
    }
}

TEST_F(TCPSocketTest, ClosingByTheOwnerDeliversOrDropsWhatIsQueued) {
    for (bool drop : {false, true}) {
        fresh();
        connect();
        Bytes two = scrambledPacket(1, 1, "one");
        const Bytes second = scrambledPacket(1, 2, "two");
        two.insert(two.end(), second.begin(), second.end());
        sendAndWaitQueued(two, 2);
        socket->setRecvEnded(drop);
        socket->socketCloseThread();
        ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
        EXPECT_EQ(delegate->packets.size(), drop ? 0u : 2u);
        EXPECT_TRUE(peer->seesClose());
    }
}

TEST_F(TCPSocketTest, APeerCloseEndsTheConnectionAndReleasingNeedsNoClose) {
    connect();
    // A last reply sent right before the close still arrives, ahead of the close,
    // even when the receive thread has long finished before the next frame.
    sendAndWaitQueued(scrambledPacket(1, 7, "last words"), 1);
    peer->closeClient();
    for (int i = 0; i < 1500 && socket->getConnect(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(socket->getConnect());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    delegate->onPacket = [&] { EXPECT_EQ(delegate->closeReports, 0); };
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    ASSERT_EQ(delegate->packets.size(), 1u);
    EXPECT_EQ(delegate->packets[0].bytes[6], 7);
    stepFrames(10);
    EXPECT_EQ(delegate->closeReports, 1);

    // An owner may drop a live connection at any time; its threads finish on their own.
    RawPeer other;
    eng::RefPtr<CTCPSocket> dropped(CTCPSocket::create());
    dropped->socketConnect("127.0.0.1", other.port());
    ASSERT_TRUE(other.accept());
    dropped.reset();
    stepFrames(5);
    EXPECT_TRUE(other.seesClose());
}

}  // namespace
