/*
 * Tests the byte format of packets and the cutting of a byte stream into them, without a socket. A
 * packet starts with a kind byte, a check code and a little-endian 16-bit size that counts the
 * whole packet, followed by two 16-bit commands and the payload. The first test scrambles and
 * unscrambles single packets; the others feed a cutter in pieces and look at what it hands out,
 * what it still holds and whether it has stalled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/PacketCutter.h"
#include "net/PacketScrambler.h"
#include "net/TCPSocket.h"

namespace {

using nettest::plainPacket;
using nettest::scrambledPacket;
using Bytes = std::vector<uint8_t>;

TEST(FramingTest, ScramblingRoundTripsAndTheCheckCodeCatchesAnyChangedByte) {
    const std::string payloads[] = {"", "x", std::string(300, '\0'), std::string(1000, '\xFF'),
                                    "hello world"};
    for (const std::string& payload : payloads) {
        const Bytes plain = plainPacket(0x1234, 0xABCD, payload);
        Bytes packet = plain;
        CTCPSocket::mappedBuffer(packet.data(), packet.size());
        EXPECT_EQ(packet[0], 0x01);
        // The size stays readable in a scrambled packet, which lets a receiver find the packet's
        // end before unscrambling it.
        EXPECT_EQ(packet[2] | packet[3] << 8, static_cast<int>(plain.size()));
        Bytes back = packet;
        ASSERT_TRUE(CTCPSocket::unMappedBuffer(back.data(), back.size()));
        // The kind and check bytes are left out of the comparison by zeroing them on both sides;
        // from byte 2 on the packet must match the plain one.
        back[0] = 0;
        back[1] = 0;
        Bytes expected = plain;
        expected[1] = 0;
        EXPECT_EQ(back, expected);

        // Starts behind the size field. The 308-byte packet is damaged at 4, 101, 198 and 295, in
        // a fresh copy each time; an 8-byte one just at 4.
        for (size_t at = 4; at < packet.size(); at += 97) {  // one changed byte changes the plain sum
            Bytes broken = packet;
            broken[at] ^= 0x10;
            EXPECT_FALSE(CTCPSocket::unMappedBuffer(broken.data(), broken.size())) << at;
        }
    }
    Bytes unscrambled = plainPacket(1, 2, "abc");
    unscrambled[1] = 0x5A;  // any check code: not checked without the kind bit
    const Bytes before = unscrambled;
    EXPECT_TRUE(CTCPSocket::unMappedBuffer(unscrambled.data(), unscrambled.size()));
    EXPECT_EQ(unscrambled, before);
}

struct Cut {
    std::vector<Bytes> packets;
    net::PacketCutter cutter;
    // One network read: bytes go into the cutter's free space, commit makes them count, and cut
    // hands out the packets that are now complete. The size is not checked here, so callers keep
    // it within freeSize(). Packets are copied out of the callback's pointer.
    void feed(const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), cutter.freeSpace());
        cutter.commit(bytes.size());
        cutter.cut([this](const uint8_t* p, size_t n) { packets.emplace_back(p, p + n); });
    }
};

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Overwrites the size field alone, so the claimed size can differ from the real length: 16377 is
// 0x3FF9 and is stored as F9 3F.
Bytes withSize(Bytes packet, size_t size) {
    packet[2] = static_cast<uint8_t>(size & 0xFF);
    packet[3] = static_cast<uint8_t>(size >> 8);
    return packet;
}

TEST(FramingTest, CutterQueuesWholePacketsOnceInOrder) {
    const Bytes a = scrambledPacket(1, 1, "first"), b = scrambledPacket(1, 2, "second");
    const Bytes c = scrambledPacket(2, 3, std::string(100, 'c'));
    Cut cut;
    cut.feed(join({a, b}));  // two in one read
    ASSERT_EQ(cut.packets.size(), 2u);
    // The first 3 bytes end in the middle of the size field, so the cutter has to cope with a
    // header it cannot read yet. The 108-byte packet arrives as 3, 47 and 58 bytes.
    cut.feed(Bytes(c.begin(), c.begin() + 3));  // one over three reads
    cut.feed(Bytes(c.begin() + 3, c.begin() + 50));
    EXPECT_EQ(cut.packets.size(), 2u);
    cut.feed(Bytes(c.begin() + 50, c.end()));
    ASSERT_EQ(cut.packets.size(), 3u);
    EXPECT_EQ(cut.packets[0], [&] {
        Bytes p = a;
        CTCPSocket::unMappedBuffer(p.data(), p.size());
        return p;
    }());
    // Byte 6 is the low byte of the second command, readable because the cutter hands packets out
    // unscrambled.
    EXPECT_EQ(cut.packets[1][6], 2);
    EXPECT_EQ(cut.packets[2].size(), c.size());
    EXPECT_EQ(cut.cutter.held(), 0u);
    EXPECT_FALSE(cut.cutter.isStalled());
}

TEST(FramingTest, AnInvalidFrontPacketStallsTheStream) {
    Bytes badCheck = scrambledPacket(1, 1, "payload");
    badCheck[1] ^= 1;
    const Bytes good = scrambledPacket(1, 2, "after");
    struct Case {
        const char* what;
        Bytes front;
    } cases[] = {
        {"bad check code", badCheck},
        {"size below 8", withSize(scrambledPacket(1, 1, "zz"), 7)},
        {"size 0", withSize(scrambledPacket(1, 1, "zz"), 0)},
        {"size above the working copy", withSize(scrambledPacket(1, 1, std::string(16376, 'q')), 16377)},
        {"size of the whole buffer", withSize(scrambledPacket(1, 1, std::string(16376, 'q')), 16384)},
    };
    for (const Case& c : cases) {
        Cut cut;
        Bytes stream = join({c.front, good});
        // The large cases come to 16384 + 13 = 16397 bytes, so the stream is trimmed to the space
        // the cutter offers.
        stream.resize(std::min<size_t>(stream.size(), cut.cutter.freeSize()));
        cut.feed(stream);
        // The valid packet behind must not come out either: the cutter does not search for the
        // next good header.
        EXPECT_TRUE(cut.packets.empty()) << c.what;
        EXPECT_TRUE(cut.cutter.isStalled()) << c.what;
        EXPECT_EQ(cut.cutter.held(), stream.size()) << c.what;  // it stays at the front
    }
    Cut waiting;  // a size beyond the bytes held waits for more
    // 16368 payload bytes and the 8-byte header make 16376, the largest size accepted here, one
    // below the 16377 refused above.
    const Bytes big = scrambledPacket(1, 1, std::string(16368, 'w'));
    waiting.feed(Bytes(big.begin(), big.begin() + 8));
    EXPECT_FALSE(waiting.cutter.isStalled());
    waiting.feed(Bytes(big.begin() + 8, big.end()));
    ASSERT_EQ(waiting.packets.size(), 1u);
    EXPECT_EQ(waiting.packets[0].size(), 16376u);
}

}  // namespace
