// What the login and lobby screens wait for from the login server: notices for
// the rolling bar, the logon's texts, memberships, tickets and the kick notice.
#include <gtest/gtest.h>

#include <ctime>

#include "../ServerHarness.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

struct Notice {
    uint16_t type = 0;
    uint16_t length = 0;
    std::string text;
};

Notice readNotice(const RawClient::Reply& reply) {
    ByteReader r(reply.payload);
    Notice n;
    n.type = r.u16();
    n.length = r.u16();
    n.text = r.ucs2(1024);
    return n;
}

std::optional<Notice> nextNotice(RawClient& client) {
    auto reply = client.waitFor(wire::kMainGPUserService, wire::kSubGPSystemMessage);
    if (!reply) return std::nullopt;
    return readNotice(*reply);
}

// Logs on and waits for the end of the lists.
fishtest::LogonResult logonAndList(RawClient& client, uint16_t port, const std::string& uin) {
    if (!client.connect(port)) return {};
    auto logon = fishtest::visitorLogon(client, uin, fishtest::digestOf(uin));
    if (logon.ok && !client.waitFor(wire::kMainMBServerList, wire::kSubMBListFinish)) logon.ok = false;
    return logon;
}

TEST(LobbyNoticesTest, NoticesComeAfterTheListsAtLogonThenOneInTurnPerInterval) {
    auto config = fishtest::testConfig();
    config.systemMessages = {"第一条公告", "第二条公告"};
    config.systemMessageIntervalMs = 50;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    ASSERT_TRUE(logonAndList(client, server->loginPort(), "reader").ok);
    for (const char* expected : {"第一条公告", "第二条公告", "第一条公告", "第二条公告", "第一条公告"}) {
        const auto notice = nextNotice(client);
        ASSERT_TRUE(notice) << expected;
        EXPECT_EQ(notice->text, expected);
        EXPECT_EQ(notice->length, 5) << "the length counts characters";
        EXPECT_EQ(notice->type, 0);
    }
}

TEST(LobbyNoticesTest, AskingForNoticesGetsEveryConfiguredText) {
    auto config = fishtest::testConfig();
    config.systemMessages = {"甲", "乙", "丙"};
    config.systemMessageIntervalMs = 0;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    const auto logon = logonAndList(client, server->loginPort(), "asker");
    ASSERT_TRUE(logon.ok);
    for (const char* expected : {"甲", "乙", "丙"})
        EXPECT_EQ(nextNotice(client)->text, expected) << "at logon";
    fishserver::ByteWriter ask;
    ask.u32(logon.userId);
    client.send(wire::kMainGPUserService, wire::kSubGPGetSystemMessage, ask.take());
    for (const char* expected : {"甲", "乙", "丙"}) {
        const auto notice = nextNotice(client);
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->text, expected) << "asked";
    }
}

TEST(LobbyNoticesTest, LogonFailuresCarryTheConfiguredTexts) {
    auto config = fishtest::testConfig();
    config.wrongPasswordText = "密码不对哦";
    config.refusedAccounts["frozen"] = "该账号已被冻结";
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient first;
    ASSERT_TRUE(first.connect(server->loginPort()));
    ASSERT_TRUE(fishtest::visitorLogon(first, "owner", fishtest::digestOf("owner")).ok);
    const struct {
        const char* uin;
        std::string digest;
        const char* text;
    } cases[] = {
        {"owner", fishtest::digestOf("not the owner"), "密码不对哦"},
        {"frozen", fishtest::digestOf("frozen"), "该账号已被冻结"},
    };
    for (const auto& c : cases) {
        RawClient client;
        ASSERT_TRUE(client.connect(server->loginPort()));
        const auto logon = fishtest::visitorLogon(client, c.uin, c.digest);
        EXPECT_FALSE(logon.ok) << c.uin;
        EXPECT_EQ(logon.failureText, c.text) << c.uin;
    }
    bool created = true;
    server->runInLoop([&] { created = server->accounts().findByUin("frozen").has_value(); });
    EXPECT_FALSE(created) << "a refused logon makes no account";
}

struct Membership {
    uint8_t order = 0;
    uint16_t year = 0, month = 0, day = 0;
};

Membership membershipIn(const std::vector<uint8_t>& record, size_t orderAt) {
    ByteReader r(record);
    r.skip(orderAt);
    Membership m;
    m.order = r.u8();
    m.year = r.u16();
    m.month = r.u16();
    r.u16();
    m.day = r.u16();
    return m;
}

// The local date `days` after now, as the lobby compares it with today's.
Membership localDate(uint8_t order, int days) {
    std::time_t now = std::time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    parts.tm_mday += days;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    std::time_t later = std::mktime(&parts);
    localtime_r(&later, &parts);
    return {order, static_cast<uint16_t>(parts.tm_year + 1900), static_cast<uint16_t>(parts.tm_mon + 1),
            static_cast<uint16_t>(parts.tm_mday)};
}

bool sameMembership(const Membership& a, const Membership& b) {
    return a.order == b.order && a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(LobbyNoticesTest, MembersGetTheirLevelAndExpiryAtLogonAtCheckInAndInTheRoom) {
    auto config = fishtest::testConfig();
    config.members["vip"] = {2, 30};
    config.members["ends-today"] = {1, 0};
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    const struct {
        const char* uin;
        uint8_t order;
        int days;  // -1: not a member
    } cases[] = {{"vip", 2, 30}, {"ends-today", 1, 0}, {"plain", 0, -1}};
    for (const auto& c : cases) {
        const auto expected = [&] { return c.days < 0 ? Membership{} : localDate(c.order, c.days); };
        // The date is read on both sides of the logon, so a midnight between them cannot fail the case.
        const Membership before = expected();
        RawClient client;
        ASSERT_TRUE(client.connect(server->loginPort()));
        fishserver::ByteWriter compilation;
        compilation.ucs2("fish-test", 64);
        client.send(wire::kMainKernel, wire::kSubKernelCompilation, compilation.take());
        const std::string digest = fishtest::digestOf(c.uin);
        client.send(wire::kMainMBLogon, wire::kSubMBLogonVisitor,
                    fishtest::visitorLogonRecord(c.uin, digest));
        auto reply = client.waitFor(wire::kMainMBLogon, wire::kSubMBLogonSuccess);
        ASSERT_TRUE(reply) << c.uin;
        const Membership got = membershipIn(reply->payload, 176);
        EXPECT_TRUE(sameMembership(got, before) || sameMembership(got, expected()))
            << c.uin << ": " << int{got.order} << " " << got.year << "/" << got.month << "/" << got.day;

        const uint32_t userId = ByteReader(std::span<const uint8_t>(reply->payload).subspan(4)).u32();
        fishserver::ByteWriter checkIn;
        checkIn.u32(userId).ucs2(digest, 33).ucs2("machine-1", 33);
        client.send(wire::kMainGPUserService, wire::kSubGPWriteCheckIn, checkIn.take());
        auto written = client.waitFor(wire::kMainGPUserService, wire::kSubGPCheckInWritten);
        ASSERT_TRUE(written) << c.uin;
        const Membership atCheckIn = membershipIn(written->payload, 14);
        EXPECT_TRUE(sameMembership(atCheckIn, got)) << c.uin << ": the check-in reply carries the same";

        RawClient room;
        ASSERT_TRUE(room.connect(server->roomPort(0)));
        room.send(wire::kMainGRLogon, wire::kSubGRLogonMobile, fishtest::roomLogonRecord(userId, digest));
        bool seen = false;
        while (auto enter = room.waitFor(wire::kMainGRUser, wire::kSubGRUserEnter)) {
            ByteReader head(enter->payload);
            head.skip(4);
            if (head.u32() != userId) continue;
            head.skip(7);
            EXPECT_EQ(head.u8(), got.order) << c.uin << ": the room's user head";
            seen = true;
            break;
        }
        EXPECT_TRUE(seen) << c.uin;
    }
}

TEST(LobbyNoticesTest, NewAccountsStartWithTheConfiguredPrizeTickets) {
    auto config = fishtest::testConfig();
    config.startTickets = 37;
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient client;
    ASSERT_TRUE(client.connect(server->loginPort()));
    const std::string digest = fishtest::digestOf("ticketed");
    fishserver::ByteWriter compilation;
    compilation.ucs2("fish-test", 64);
    client.send(wire::kMainKernel, wire::kSubKernelCompilation, compilation.take());
    client.send(wire::kMainMBLogon, wire::kSubMBLogonVisitor,
                fishtest::visitorLogonRecord("ticketed", digest));
    auto reply = client.waitFor(wire::kMainMBLogon, wire::kSubMBLogonSuccess);
    ASSERT_TRUE(reply);
    ByteReader logon(reply->payload);
    logon.skip(4);
    const uint32_t userId = logon.u32();
    logon.skip(195 - 8);
    EXPECT_EQ(logon.u32(), 37u) << "the count of property 1 in the logon reply";
    client.send(wire::kMainGPUserService, wire::kSubGPQueryIndividual,
                fishtest::userDigestRecord(userId, digest));
    auto individual = client.waitFor(wire::kMainGPUserService, wire::kSubGPIndividualData);
    ASSERT_TRUE(individual);
    ByteReader r(individual->payload);
    EXPECT_EQ(r.u32(), userId);
    EXPECT_EQ(r.i64(), config.startGold);
    EXPECT_EQ(r.u32(), 37u) << "and in the personal data";
}

TEST(LobbyNoticesTest, ASecondLogonOfAnAccountDropsTheFirstWithAKickNotice) {
    auto config = fishtest::testConfig();
    config.systemMessages.clear();
    config.duplicateLogonText = "您的账号已在别处登录";
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient first, second;
    const auto a = logonAndList(first, server->loginPort(), "twice");
    ASSERT_TRUE(a.ok);
    const auto b = logonAndList(second, server->loginPort(), "twice");
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(a.userId, b.userId);

    auto kicked = first.waitFor(wire::kMainGPUserService, wire::kSubGPKickedFromGame);
    ASSERT_TRUE(kicked);
    ByteReader k(kicked->payload);
    EXPECT_EQ(k.u32(), a.userId);
    EXPECT_EQ(k.i32(), 2) << "logged on elsewhere";
    const auto notice = nextNotice(first);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "您的账号已在别处登录");
    EXPECT_TRUE(first.waitClosed());

    second.send(wire::kMainGPUserService, wire::kSubGPQueryIndividual,
                fishtest::userDigestRecord(b.userId, fishtest::digestOf("twice")));
    EXPECT_TRUE(second.waitFor(wire::kMainGPUserService, wire::kSubGPIndividualData))
        << "the newer one is served";
}

TEST(LobbyNoticesTest, WithoutADuplicateTextBothLogonsOfAnAccountStay) {
    auto config = fishtest::testConfig();
    config.duplicateLogonText.clear();
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient first, second;
    const auto a = logonAndList(first, server->loginPort(), "shared");
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(logonAndList(second, server->loginPort(), "shared").ok);
    fishserver::ByteWriter kick;
    kick.u32(a.userId);
    first.send(wire::kMainGPUserService, wire::kSubGPKickUserFromGame, kick.take());
    auto reply = first.waitFor(wire::kMainGPUserService, wire::kSubGPKickedFromGame);
    ASSERT_TRUE(reply);
    ByteReader r(reply->payload);
    r.u32();
    EXPECT_EQ(r.i32(), 1) << "the first connection is still served and was in no room";
}

}  // namespace
