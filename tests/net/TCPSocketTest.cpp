#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "net/PacketScrambler.h"
#include "net/SendQueue.h"
#include "net/TCPSocket.h"
#include "support/EngineTest.h"

namespace {

using namespace nettest;
using Bytes = std::vector<uint8_t>;

uint16_t subOf(const ReceivedPacket& packet) {
    return static_cast<uint16_t>(packet.bytes[6] | packet.bytes[7] << 8);
}

void expectSubsFrom(const std::vector<ReceivedPacket>& packets, uint16_t first, const std::string& what) {
    for (size_t i = 0; i < packets.size(); ++i)
        ASSERT_EQ(subOf(packets[i]), first + i) << what << ", packet " << i;
}

// Small packets with sub commands 0, 1, ..., count - 1, in one stream.
Bytes burst(size_t count) {
    Bytes stream;
    for (size_t i = 0; i < count; ++i) {
        const Bytes packet = scrambledPacket(1, static_cast<uint16_t>(i), "x");
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

// Works on its own copy and ignores the check result, so it suits packets the test built itself.
Bytes unscrambled(Bytes packet) {
    CTCPSocket::unMappedBuffer(packet.data(), packet.size());
    return packet;
}

// Big enough that a few hundred of them fill the sockets' own buffers.
Bytes bigPacket(size_t index) {
    // Each packet has 16008 bytes. The index is its second command and picks the fill letter, so
    // lost, swapped or mixed packets show up in the comparison.
    return plainPacket(1, static_cast<uint16_t>(index),
                       std::string(16000, static_cast<char>('a' + index % 26)));
}

// The stream holds exactly these plain packets, whole and in order.
void expectPacketsInOrder(Bytes stream, const std::vector<Bytes>& plain) {
    size_t at = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        // Comes before the size is read, so that the header lies inside the stream. These
        // assertions leave this helper alone; the calling test goes on.
        ASSERT_LE(at + plain[i].size(), stream.size()) << "packet " << i;
        const size_t size = stream[at + 2] | stream[at + 3] << 8;
        ASSERT_EQ(size, plain[i].size()) << "packet " << i;
        ASSERT_TRUE(CTCPSocket::unMappedBuffer(stream.data() + at, size)) << "packet " << i;
        // Starts at byte 4: the kind and check bytes differ from the plain packet, and the size
        // has just been compared.
        ASSERT_TRUE(std::equal(plain[i].begin() + 4, plain[i].end(), stream.begin() + at + 4))
            << "packet " << i;
        at += size;
    }
    // Bytes left over after the last packet, such as one sent twice, fail here.
    EXPECT_EQ(at, stream.size());
}

class TCPSocketTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fresh();
        // Installed on the first connection alone. A test that calls fresh() again gets a socket
        // without this background source.
        socket->setBackgroundSource(background);
    }
    // A new peer, connection object and delegate (a connection object is used once).
    void fresh() {
        peer = std::make_unique<RawPeer>();
        // The old socket is replaced before the old delegate, so the delegate it reports to still
        // exists while it is let go. TearDown keeps the same order.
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
        // The peer can accept without any frame, but the report reaches the delegate during one,
        // hence the stepping below.
        ASSERT_TRUE(peer->accept());
        ASSERT_TRUE(stepUntil([&] { return !delegate->connectReports.empty(); }));
        ASSERT_EQ(delegate->connectReports, std::vector<bool>{true});
    }
    // Sends and waits until the receive thread has queued `count` items.
    void sendAndWaitQueued(const Bytes& bytes, size_t count) {
        peer->send(bytes);
        // No frame runs in this loop, because a frame would hand the items over and the count
        // would not be reached.
        for (int i = 0; i < 1500 && socket->queuedCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(socket->queuedCount(), count);
    }

    // Queues a burst of `count` received packets before a frame drains any.
    void queueBurst(size_t count) { sendAndWaitQueued(burst(count), count); }
    // The catch-up's budget runs on a clock that only the handling of a packet moves.
    void handlingTakes(std::chrono::microseconds each) {
        socket->setBudgetClock([this] { return budgetNow; });
        delegate->onPacket = [this, each] { budgetNow += each; };
    }
    // Steps frames until the queue is empty or `frames` have run; what each frame delivered.
    std::vector<size_t> drainFrames(int frames) {
        std::vector<size_t> perFrame;
        while (socket->queuedCount() > 0 && static_cast<int>(perFrame.size()) < frames) {
            const size_t before = delegate->packets.size();
            eng::Director::getInstance()->step(1.0f / 60);
            perFrame.push_back(delegate->packets.size() - before);
        }
        return perFrame;
    }

    std::unique_ptr<RawPeer> peer;
    std::shared_ptr<FakeBackground> background = std::make_shared<FakeBackground>();
    std::chrono::steady_clock::time_point budgetNow{};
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
        // The pieces are 0 to 5, 5 to 900 and 900 to 2008. The first holds the size field but not
        // the commands.
        const size_t to = from == 0 ? 5 : from == 5 ? 900 : c.size();
        peer->send(Bytes(c.begin() + from, c.begin() + to));
        // Without the pause TCP could join the pieces, and the receiver would get them in one
        // read.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_TRUE(stepUntil([&] { return delegate->packets.size() >= 3; }));
    // A few more frames would bring out a packet delivered twice.
    stepFrames(10);
    ASSERT_EQ(delegate->packets.size(), 3u);
    EXPECT_EQ(delegate->packets[0].bytes, unscrambled(a));
    EXPECT_EQ(delegate->packets[1].bytes, unscrambled(b));
    EXPECT_EQ(delegate->packets[2].bytes, unscrambled(c));
    for (const ReceivedPacket& p : delegate->packets) EXPECT_EQ(p.type, kDataTypeLogon);

    // The type is set before the next packet is sent, so that packet must carry the new one. Its
    // empty payload makes it the smallest valid packet, 8 bytes.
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
    // The packet has 9 bytes, so the high size byte is 0 and the claimed size becomes 4, less than
    // a header.
    tooShort[2] = 4;
    for (const Case& c : {Case{"bad check code", badCheck}, Case{"size below 8", tooShort}}) {
        fresh();
        connect();
        Bytes stream = c.front;
        const Bytes good = scrambledPacket(1, 2, "good");
        stream.insert(stream.end(), good.begin(), good.end());
        peer->send(stream);
        // Nothing is expected to arrive, so there is no event to wait for; 100 frames give the
        // bytes at least 200 ms.
        stepFrames(100);
        EXPECT_TRUE(delegate->packets.empty()) << c.what;
        // A stall does not end the connection by itself: packets just stop coming.
        EXPECT_TRUE(socket->getConnect()) << c.what;
    }
}

TEST_F(TCPSocketTest, PacketsWrittenBeforeTheConnectGoOutFirstInOrder) {
    Bytes first = plainPacket(1, 1, "first"), second = plainPacket(1, 2, "second");
    // socketSend gets a writable pointer, so the contents to compare with are copied first.
    const Bytes firstPlain = first, secondPlain = second;
    socket->socketSend(first.data(), first.size());
    socket->socketSend(second.data(), second.size());
    // With no connection yet, both packets wait in the queue.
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
    // The slices below rely on the full length: 13 + 14 + 12 = 39 bytes, cut at 13 and 27.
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
    // 59 s of silence is still allowed; another 1.5 s makes 60.5 and passes the limit. The clock
    // is moved by hand, so the test itself takes little real time.
    clock.advanceSeconds(59);
    stepFrames(30);
    EXPECT_TRUE(socket->getConnect());
    clock.advanceSeconds(1.5);
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    EXPECT_TRUE(peer->seesClose());
    // Further frames would reveal a second close report.
    stepFrames(30);
    EXPECT_EQ(delegate->closeReports, 1);
    EXPECT_FALSE(socket->getConnect());
}

TEST_F(TCPSocketTest, BackgroundDropsPacketsAndTooLongEndsTheConnection) {
    connect();
    background->inBackground = true;
    peer->send(scrambledPacket(1, 1, "dropped"));
    // The flag may be cleared only after the receive thread has read it; cleared earlier, the
    // first packet could be judged as arriving in the foreground and be kept.
    for (int i = 0; i < 1500 && background->flagReads == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(background->flagReads.load(), 0);  // the packet was cut and judged
    background->inBackground = false;
    peer->send(scrambledPacket(1, 2, "kept"));
    ASSERT_TRUE(stepUntil([&] { return !delegate->packets.empty(); }));
    stepFrames(10);
    ASSERT_EQ(delegate->packets.size(), 1u);
    // Command 2 identifies the second packet, so the first was dropped and not merely late.
    EXPECT_EQ(delegate->packets[0].bytes[6], 2);

    background->inBackground = true;
    background->tooLong = true;
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    EXPECT_EQ(delegate->closeReports, 1);
}

TEST_F(TCPSocketTest, FailedConnectsAreReportedOnceWithFalseAndNoClose) {
    // Covers a port where nothing listens and a name that cannot resolve, since names under
    // .invalid are reserved for that.
    for (const std::string host : {"127.0.0.1", "", "no-such-host.invalid"}) {
        fresh();
        socket->socketConnect(host, unusedPort());
        // a slow resolver may take a while to say no
        ASSERT_TRUE(stepUntil([&] { return !delegate->connectReports.empty(); }, 5000)) << host;
        stepFrames(30);
        EXPECT_EQ(delegate->connectReports, std::vector<bool>{false}) << host;
        // A connection that never opened has nothing to close, so false is the one report its
        // owner gets.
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
        // Both packets are queued before the close, with no frame in between, so what becomes of
        // them depends on the flag alone.
        sendAndWaitQueued(two, 2);
        // Set before the close: false lets the queued packets through ahead of the close report,
        // true discards them.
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
    // The connection is already down, yet the delegate has heard nothing, because no frame has run
    // since the packet was queued.
    ASSERT_FALSE(socket->getConnect());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Checks the order from inside the delivery; the final counts could not show whether the
    // packet or the close came first.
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
    // No close call comes first; letting go of the last reference has to be enough for the peer to
    // see the end.
    dropped.reset();
    stepFrames(5);
    EXPECT_TRUE(other.seesClose());
}

TEST_F(TCPSocketTest, ASlowPeerGetsEveryPacketWholeAndInOrderWhileSendsNeverWait) {
    connect();
    // Send until the sockets' own buffers are full and the send queue holds bytes;
    // each send returns at once all the same.
    std::vector<Bytes> plain;
    auto sendOne = [&] {
        plain.push_back(bigPacket(plain.size()));
        // The copy goes to socketSend, and plain keeps the untouched packet for the comparison at
        // the end.
        Bytes packet = plain.back();
        socket->socketSend(packet.data(), packet.size());
    };
    auto writerCaughtUp = [&] {
        // Gives the writer up to 50 ms to empty the queue. Bytes still unsent after that mean that
        // the system's buffers are full, which ends the filling loop below.
        for (int i = 0; i < 50 && socket->unsentBytes() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return socket->unsentBytes() == 0;
    };
    do sendOne();
    while (writerCaughtUp() && plain.size() < 2000);
    // Fails if 2000 packets, about 32 MB, were not enough to fill the buffers, since the rest of
    // the test would then prove nothing.
    ASSERT_GT(socket->unsentBytes(), 0u);
    // These two queue up behind a packet that may be partly written, where a mix-up of bytes would
    // show.
    sendOne();
    sendOne();
    // Longer than the send time-out, so writes come back part-done while the peer
    // is not reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    size_t total = 0;
    for (const Bytes& p : plain) total += p.size();
    // The first 65536 bytes, a little over four packets, are read one at a time, which makes the
    // peer slow while the sender resumes.
    const Bytes stream = peer->read(total, 64 * 1024);
    ASSERT_EQ(stream.size(), total);
    expectPacketsInOrder(stream, plain);
    EXPECT_EQ(socket->unsentBytes(), 0u);
    EXPECT_TRUE(socket->getConnect());
}

TEST_F(TCPSocketTest, APeerThatStopsReadingIsDroppedAsLostOnceTheSendQueueIsFull) {
    connect();
    // This packet stays undelivered because no frame runs during the sends, so the end of the test
    // can show what a lost link does with it.
    sendAndWaitQueued(scrambledPacket(1, 9, "unread"), 1);
    size_t sends = 0;
    // The peer never reads, so the queue grows until a send finds it full and the connection
    // drops. The cap of 2000 keeps the loop finite if that does not happen.
    for (; socket->getConnect() && sends < 2000; ++sends) {
        Bytes packet = bigPacket(sends);
        socket->socketSend(packet.data(), packet.size());
    }
    ASSERT_FALSE(socket->getConnect()) << sends << " sends";
    // The packet that did not fit must not have been added, so the queue stays within its limit.
    EXPECT_LE(socket->unsentBytes(), net::SendQueue::kLimit);
    ASSERT_TRUE(stepUntil([&] { return delegate->closeReports > 0; }));
    stepFrames(10);
    EXPECT_EQ(delegate->closeReports, 1);
    EXPECT_TRUE(delegate->packets.empty());  // a lost link drops what it had received
}

TEST_F(TCPSocketTest, ADelegateThatOwnsItsConnectionGoesWithItsLastReference) {
    // Declared outside the block because the delegate's destructor writes to it through a
    // reference after the block has ended.
    bool destroyed = false;
    {
        eng::RefPtr<OwningDelegate> owner(OwningDelegate::create(destroyed));
        owner->socket->socketConnect("127.0.0.1", peer->port());
        ASSERT_TRUE(peer->accept());
        ASSERT_TRUE(stepUntil([&] { return !owner->connectReports.empty(); }));
    }
    stepFrames(2);  // the autorelease pool lets go of its reference
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(peer->seesClose());
}

TEST_F(TCPSocketTest, ABurstIsDeliveredInOrderWithinASecondOfFrames) {
    connect();
    handlingTakes(std::chrono::microseconds(100));
    queueBurst(600);
    const std::vector<size_t> perFrame = drainFrames(120);
    ASSERT_EQ(delegate->packets.size(), 600u) << perFrame.size() << " frames";
    expectSubsFrom(delegate->packets, 0, "burst");
    EXPECT_GT(perFrame.front(), 1u);
    EXPECT_LE(perFrame.size(), 60u);  // no second's worth of lag is left standing
    // The short queue left goes one per frame again.
    ASSERT_GE(perFrame.size(), CTCPSocket::kShortQueue);
    EXPECT_EQ(std::vector<size_t>(perFrame.end() - CTCPSocket::kShortQueue, perFrame.end()),
              std::vector<size_t>(CTCPSocket::kShortQueue, 1));
}

TEST_F(TCPSocketTest, FramesCatchUpPastTheBacklogWithinTheirBudgetDownToAShortQueue) {
    constexpr size_t kLimit = CTCPSocket::kBacklogItems, kShort = CTCPSocket::kShortQueue;
    struct Case {
        const char* what;
        size_t queued;
        int handlingMicros;
        size_t firstFrame;
    };
    const Case cases[] = {
        {"a second's worth and one: still one", kLimit + 1, 500, 1},
        {"one past that: as many more as the budget holds", kLimit + 2, 500, 5},
        {"a long queue: the same", 200, 500, 5},
        {"slow handling: one more all the same", 200, 10000, 2},
    };
    for (const Case& c : cases) {
        fresh();
        connect();
        handlingTakes(std::chrono::microseconds(c.handlingMicros));
        queueBurst(c.queued);
        const std::vector<size_t> perFrame = drainFrames(500);
        ASSERT_EQ(delegate->packets.size(), c.queued) << c.what;
        expectSubsFrom(delegate->packets, 0, c.what);
        EXPECT_EQ(perFrame.front(), c.firstFrame) << c.what;
        // Once begun, the catch-up goes on over the frames until the queue is short.
        const bool catchesUp = c.queued > kLimit + 1;
        size_t left = c.queued;
        for (size_t frame = 0; frame < perFrame.size(); ++frame) {
            if (left <= kShort + 1 || !catchesUp) {
                EXPECT_EQ(perFrame[frame], 1u) << c.what << ", frame " << frame;
            } else {
                EXPECT_GT(perFrame[frame], 1u) << c.what << ", frame " << frame;
            }
            left -= perFrame[frame];
        }
    }
}

TEST_F(TCPSocketTest, AHandlerThatLetsGoOrClosesEndsTheCatchUp) {
    constexpr size_t kQueued = 200, kAt = 3;
    eng::RefPtr<RecordingDelegate> other;
    struct Case {
        const char* what;
        std::function<void()> act;
        size_t firstFrame;  // delivered in the frame of the act
        size_t total;       // to the first delegate
        size_t toOther;
        int closes;
    };
    const Case cases[] = {
        {"clears the target", [&] { socket->setSocketTarget(nullptr); }, kAt, kAt, 0, 0},
        {"hands it to another", [&] { socket->setSocketTarget(other.get()); }, kAt, kAt, kQueued - kAt, 0},
        {"releases the connection", [&] { socket.reset(); }, kAt, kAt, 0, 0},
        {"closes, dropping the rest",
         [&] {
             socket->setRecvEnded(true);
             socket->socketCloseThread();
         },
         kAt, kAt, 0, 1},
        // What a later frame would still deliver before the close, this one may.
        {"closes, keeping the rest", [&] { socket->socketCloseThread(); }, kQueued - CTCPSocket::kShortQueue,
         kQueued, 0, 1},
    };
    for (const Case& c : cases) {
        fresh();
        other.reset(RecordingDelegate::create());
        connect();
        socket->setBudgetClock([this] { return budgetNow; });  // a budget that never runs out
        queueBurst(kQueued);
        delegate->onPacket = [&] {
            if (delegate->packets.size() == kAt) c.act();
        };
        eng::Director::getInstance()->step(1.0f / 60);
        EXPECT_EQ(delegate->packets.size(), c.firstFrame) << c.what;
        EXPECT_TRUE(other->packets.empty()) << c.what;  // a new target starts with the next frame
        if (c.closes > 0) {
            EXPECT_TRUE(stepUntil([&] { return delegate->closeReports > 0; })) << c.what;
        }
        stepFrames(80);
        EXPECT_EQ(delegate->packets.size(), c.total) << c.what;
        EXPECT_EQ(delegate->closeReports, c.closes) << c.what;
        expectSubsFrom(delegate->packets, 0, c.what);
        EXPECT_EQ(other->packets.size(), c.toOther) << c.what;
        expectSubsFrom(other->packets, kAt, c.what);
    }
}

TEST_F(TCPSocketTest, ADelegateLetGoMidCatchUpGetsNothingMoreAndGoes) {
    bool destroyed = false;
    size_t delivered = 0;
    eng::RefPtr<OwningDelegate> owner(OwningDelegate::create(destroyed));
    owner->socket->socketConnect("127.0.0.1", peer->port());
    ASSERT_TRUE(peer->accept());
    ASSERT_TRUE(stepUntil([&] { return !owner->connectReports.empty(); }));
    peer->send(burst(200));
    for (int i = 0; i < 1500 && owner->socket->queuedCount() < 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(owner->socket->queuedCount(), 200u);
    owner->onPacket = [&] {
        if (++delivered == 3) owner.reset();
    };
    stepFrames(3);
    EXPECT_EQ(delivered, 3u);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(peer->seesClose());
}

}  // namespace
