/*
 * Builds message payloads field by field with ByteWriter and checks the log line that
 * describePacket makes of them. The server name, direction and both command numbers go in beside
 * the payload, and the server name matters because rooms and the login reuse main command numbers.
 * Sizes in the line count the 8-byte header as well as the payload. Most checks look for a part of
 * the line, so text around that part is left open.
 */
#include <gtest/gtest.h>

#include "server/transport/ByteWriter.h"
#include "server/transport/PacketDescriber.h"

namespace {

TEST(PacketDescriberTest, KnownMessagesShowTheirFieldsAndUnknownOnesTheirBytes) {
    fishserver::ByteWriter fire;
    // The fields take 36 bytes including the four closing zeros, which are not printed; with the
    // header that makes size=44.
    fire.u16(2).i32(77).i32(10).i32(0).u16(2).f32(1.5f).i64(-10).i32(3).zeros(4);
    EXPECT_EQ(
        fishserver::describePacket("room 101", "send", 200, 1709, fire.data()),
        "room 101 send main=200 sub=1709 size=44 [user fire] seat=2 bullet=77 multiple=10 lockFish=0 proxy=2 "
        "angle=1.5 change=-10 bulletKind=3");
    fishserver::ByteWriter failure;
    failure.i32(1).ucs2("密码错误", 128);
    const std::string line = fishserver::describePacket("login", "send", 100, 101, failure.data());
    EXPECT_NE(line.find("[logon failure] code=1 text=\"密码错误\""), std::string::npos) << line;
    // No description exists for 9/9, so the line falls back to the raw bytes in hex; two bytes and
    // the header give size=10.
    const std::vector<uint8_t> odd = {0xde, 0xad};
    EXPECT_EQ(fishserver::describePacket("login", "recv", 9, 9, odd),
              "login recv main=9 sub=9 size=10 bytes=dead");
}

TEST(PacketDescriberTest, LobbyAndRoomEntryNoticesShowTheirFields) {
    fishserver::ByteWriter enrolment, kicked, notice;
    // One 32-bit value carries two numbers: the low half is the players (5), the high half the
    // seconds (30).
    enrolment.u32(30u << 16 | 5u);
    kicked.u32(10001).i32(2);
    // 0x0102 prints as 258, so swapped bytes would show up as 513.
    notice.u16(0x0102).u16(2).ucs2("离开", 3);
    const std::vector<uint8_t> status = {1, 0};
    const struct {
        const char* server;
        uint16_t main, sub;
        std::vector<uint8_t> payload;
        const char* expected;
    } cases[] = {
        {"room 201", 7, 510, enrolment.data(), "[match enrolment] players=5 seconds=30"},
        {"login", 3, 801, kicked.data(), "[kicked from game] userId=10001 result=2"},
        {"room 101", 1000, 1, notice.data(), "[system message] type=258 length=2 text=\"离开\""},
        // Main command 100 is the login's logon and a room's game frame.
        {"room 101", 100, 100, status, "[game status] status=1 lookon=0"},
    };
    for (const auto& c : cases) {
        const std::string line = fishserver::describePacket(c.server, "send", c.main, c.sub, c.payload);
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}

}  // namespace

namespace {

TEST(PacketDescriberTest, TheRoomsGameRecordsShowTheirNamesAndFields) {
    fishserver::ByteWriter scene, added, vip, lostWon, info, round, traces, config;
    scene.i32(2);
    added.u16(3).i64(5000);
    // The 3 between the month and the day is skipped in the line, as are the eight zeros; reading
    // the day one word too early would give expiryDay=3.
    vip.u16(1).u8(2).u16(2031).u16(4).u16(3).u16(9).zeros(8);
    lostWon.u16(0).i64(60).i64(140);
    info.u16(2).u32(10001).i32(7).i64(99);
    // The round number comes after four bytes that are not shown.
    round.zeros(4).i32(1);
    // Three records of 36 bytes. Delay, fish and order differ per record, so the expected delay=0,
    // fish=40 and order=11 can come from the first one alone.
    for (int i = 0; i < 3; ++i) {
        traces.f32(0.5f * static_cast<float>(i)).i32(40 + i).i32(7).f32(1).f32(-2).i32(160).i32(1003).i32(9);
        traces.zeros(2).u16(static_cast<uint16_t>(11 + i));
    }
    config.i32(1).i32(100).i32(800).i32(600);
    for (int table = 0; table < 5; ++table) {
        // Five tables of 41 values, each numbered from its own thousand. The line shows entry 0 of
        // each, so a wrong table length would move 1000, 2000, 3000 or 4000 to another value.
        for (int k = 0; k < 41; ++k) config.i32(table * 1000 + k);
    }
    config.i32(3);
    // Seven speeds followed by seven net values, three of each filled: speed0 is 12 + 0 and net0
    // is 70 + 7 = 77.
    for (int i = 0; i < 14; ++i) config.i32(i < 3 ? 12 + i : (i >= 7 && i < 10 ? 70 + i : 0));
    config.i32(1).i32(1).i32(1).i32(0).i32(0);
    const struct {
        uint16_t sub;
        std::vector<uint8_t> payload;
        const char* expected;
    } cases[] = {
        {1702, scene.data(), "[switch scene] scene=2"},
        {1706, {}, "size=8 [freeze over]"},
        {1714, added.data(), "[add fish score] seat=3 change=5000"},
        {1715, vip.data(), "[VIP notice] seat=1 level=2 expiryYear=2031 expiryMonth=4 expiryDay=9"},
        {1719, lostWon.data(), "[lost and won] seat=0 spent=60 won=140"},
        {1726, info.data(), "[user game info] seat=2 userId=10001 prize=7 score=99"},
        {1801, round.data(), "[round start] round=1"},
        {1718, traces.data(),
         "[fish traces] records=3 delay=0 fish=40 kind=7 dx=1 dy=-2 path1=160 path2=1003 start=9 order=11"},
        {1712, config.data(),
         "[game config] minMultiple=1 maxMultiple=100 bombWidth=800 bombHeight=600 multiple0=0 second0=1000 "
         "boxWidth0=2000 boxHeight0=3000 fifth0=4000 bulletKinds=3 speed0=12 net0=77 cannons=1 multiple=1 "
         "look=1 bulletKind=0 vipLevel=0"},
    };
    for (const auto& c : cases) {
        const std::string line = fishserver::describePacket("room 101", "send", 200, c.sub, c.payload);
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    }
}

}  // namespace
