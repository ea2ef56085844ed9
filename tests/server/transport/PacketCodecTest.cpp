/*
 * Feeds framed byte streams to PacketDecoder and compares the packets and error codes that come
 * out. Bytes go in through feed, and next is called afterwards to take out what is complete, so a
 * packet split over two feeds has to wait inside the decoder. The checks rest on an 8-byte header:
 * a flag byte, a check code, a 16-bit size that counts the header, then 16-bit main and sub
 * commands, low byte first.
 */
#include <gtest/gtest.h>

#include "../RawClient.h"
#include "server/transport/PacketCodec.h"

namespace {

using fishserver::Packet;
using fishserver::PacketDecoder;

// Gives 3, 10, 17, 24, 31 and so on, modulo 256. As 7 is odd, no value repeats within 256 bytes,
// so shifted or swapped data fails a comparison.
std::vector<uint8_t> sample(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
    return v;
}

TEST(PacketCodecTest, ClientFramedPacketsDecodeInOrderWhateverTheSplit) {
    std::vector<uint8_t> stream = fishtest::framePacket(3, 302, sample(70));
    const auto second = fishtest::framePacket(200, 79, sample(20));
    stream.insert(stream.end(), second.begin(), second.end());
    // The packets take 78 and 28 bytes. Cuts 1 and 7 fall inside the first header, 40 inside the
    // first payload, and 105 holds back the last byte of the second packet.
    for (size_t cut : {size_t{1}, size_t{7}, size_t{40}, stream.size() - 1}) {
        PacketDecoder decoder;
        Packet p;
        ASSERT_TRUE(decoder.feed(std::span(stream).first(cut)));
        std::vector<Packet> got;
        while (decoder.next(p)) got.push_back(p);
        ASSERT_TRUE(decoder.feed(std::span(stream).subspan(cut)));
        while (decoder.next(p)) got.push_back(p);
        ASSERT_EQ(got.size(), 2u) << "cut " << cut;
        EXPECT_EQ(got[0].main, 3);
        EXPECT_EQ(got[0].sub, 302);
        EXPECT_EQ(got[0].payload, sample(70));
        EXPECT_EQ(got[1].sub, 79);
        EXPECT_EQ(got[1].payload, sample(20));
        EXPECT_FALSE(decoder.failed());
    }
}

TEST(PacketCodecTest, EncodedPacketHasHeaderAndCheckCodeOverThePlainBytes) {
    const auto bytes = fishserver::encodePacket(100, 101, sample(5));
    ASSERT_EQ(bytes.size(), 13u);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8), 13);
    uint8_t sum = 0;
    for (uint8_t b : {uint8_t{100}, uint8_t{0}, uint8_t{101}, uint8_t{0}})
        sum = static_cast<uint8_t>(sum + b);
    for (uint8_t b : sample(5)) sum = static_cast<uint8_t>(sum + b);
    // Here 100 + 101 + 85 = 286, which is 30 modulo 256, so the check code must be 226.
    EXPECT_EQ(static_cast<uint8_t>(bytes[1] + sum), 0);
}

TEST(PacketCodecTest, UnscrambledPacketWithBitZeroClearIsAccepted) {
    // The bytes after the size add up to 168 modulo 256, which 0x99 does not balance: with bit
    // zero clear the check code is not enforced.
    std::vector<uint8_t> plain = {0x00, 0x99, 10, 0, 3, 0, 44, 1, 0xAB, 0xCD};
    PacketDecoder decoder;
    Packet p;
    ASSERT_TRUE(decoder.feed(plain));
    ASSERT_TRUE(decoder.next(p));
    EXPECT_EQ(p.sub, 300);
    EXPECT_EQ(p.payload, (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(PacketCodecTest, InvalidStreamsFailTheDecoder) {
    auto badCheck = fishtest::framePacket(1, 2, sample(10));
    badCheck[9] ^= 0x01;
    auto tooSmall = fishtest::framePacket(1, 2, {});
    // One less than the header alone.
    tooSmall[2] = 7;
    auto tooLarge = fishtest::framePacket(1, 2, {});
    // One more than the largest packet, 16368 payload bytes plus 8.
    tooLarge[2] = 0xF9;  // 16377
    tooLarge[3] = 0x3F;
    const struct {
        std::vector<uint8_t> bytes;
        PacketDecoder::Error error;
    } cases[] = {
        {badCheck, PacketDecoder::Error::BadCheckCode},
        {tooSmall, PacketDecoder::Error::SizeTooSmall},
        {tooLarge, PacketDecoder::Error::SizeTooLarge},
    };
    for (const auto& c : cases) {
        PacketDecoder decoder;
        Packet p;
        decoder.feed(c.bytes);
        EXPECT_FALSE(decoder.next(p));
        EXPECT_EQ(decoder.error(), c.error);
        EXPECT_FALSE(decoder.feed(c.bytes)) << "a failed stream takes no more bytes";
    }
    PacketDecoder full;
    EXPECT_FALSE(full.feed(std::vector<uint8_t>(fishserver::kInputCapacity + 1, 0)));
    EXPECT_EQ(full.error(), PacketDecoder::Error::Overflow);
}

TEST(PacketCodecTest, LargestPacketRoundTripsAndLongerPayloadIsCut) {
    const auto payload = sample(20000);
    const auto big = fishserver::encodePacket(200, 1718, payload);
    ASSERT_EQ(big.size(), fishserver::kMaxPacketSize);
    PacketDecoder decoder;
    Packet p;
    ASSERT_TRUE(decoder.feed(big));
    ASSERT_TRUE(decoder.next(p));
    EXPECT_EQ(p.payload, std::vector<uint8_t>(payload.begin(), payload.begin() + 16368));
}

}  // namespace
