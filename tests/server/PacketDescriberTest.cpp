/*
 * Checks the one-line text that describePacket() builds: name, direction, command pair and size,
 * then named fields for a known message or hex for an unknown one. ByteWriter puts the payloads
 * together, so the order of its calls is the field layout being read back.
 */
#include <gtest/gtest.h>

#include "server/ByteWriter.h"
#include "server/PacketDescriber.h"

namespace {

TEST(PacketDescriberTest, KnownMessagesShowTheirFieldsAndUnknownOnesTheirBytes) {
    fishserver::ByteWriter fire;
    // The fields add up to 36 bytes, but the line shows 44 because size includes 8 bytes beyond
    // the payload; the two odd bytes below give 10 likewise.
    fire.u16(2).i32(77).i32(10).i32(0).u16(2).f32(1.5f).i64(-10).i32(3).zeros(4);
    EXPECT_EQ(
        fishserver::describePacket("room 101", "send", 200, 1709, fire.data()),
        "room 101 send main=200 sub=1709 size=44 [user fire] seat=2 bullet=77 multiple=10 lockFish=0 proxy=2 "
        "angle=1.5 change=-10 bulletKind=3");
    fishserver::ByteWriter failure;
    failure.i32(1).ucs2("密码错误", 128);
    const std::string line = fishserver::describePacket("login", "send", 100, 101, failure.data());
    EXPECT_NE(line.find("[logon failure] code=1 text=\"密码错误\""), std::string::npos) << line;
    const std::vector<uint8_t> odd = {0xde, 0xad};
    EXPECT_EQ(fishserver::describePacket("login", "recv", 9, 9, odd),
              "login recv main=9 sub=9 size=10 bytes=dead");
}

TEST(PacketDescriberTest, LobbyAndRoomEntryNoticesShowTheirFields) {
    fishserver::ByteWriter enrolment, kicked, notice;
    // Seconds go in the high 16 bits, players in the low ones.
    enrolment.u32(30u << 16 | 5u);
    kicked.u32(10001).i32(2);
    // 0x0102 prints as 258 in decimal.
    notice.u16(0x0102).u16(2).ucs2("离开", 3);
    const struct {
        uint16_t main, sub;
        std::vector<uint8_t> payload;
        const char* expected;
    } cases[] = {
        {7, 510, enrolment.data(), "[match enrolment] players=5 seconds=30"},
        {3, 801, kicked.data(), "[kicked from game] userId=10001 result=2"},
        {1000, 1, notice.data(), "[system message] type=258 length=2 text=\"离开\""},
    };
    for (const auto& c : cases) {
        const std::string line = fishserver::describePacket("s", "send", c.main, c.sub, c.payload);
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}

}  // namespace
