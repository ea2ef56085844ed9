#include <gtest/gtest.h>

#include "../ServerHarness.h"
#include "server/room/FishKinds.h"
#include "server/room/TraceLibrary.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace {

using fishserver::ByteReader;
using fishtest::RawClient;

struct Echo {
    uint16_t seat, proxy;
    int32_t bulletId, multiple;
    int64_t change;
};

Echo readEcho(const RawClient::Reply& reply) {
    ByteReader r(reply.payload);
    Echo e{};
    e.seat = r.u16();
    e.bulletId = r.i32();
    e.multiple = r.i32();
    r.i32();
    e.proxy = r.u16();
    r.f32();
    e.change = r.i64();
    return e;
}

TEST(RoomServiceTest, RoomLogonSeatsTheUserAndServesSceneConfigTracesShotAndCatch) {
    auto config = fishtest::testConfig();
    config.returnRatio = 10.0;  // every fish of multiple 10 or less is caught by its first bullet
    auto server = fishtest::startServer(config);
    ASSERT_TRUE(server);
    RawClient room;
    const auto entry = fishtest::enterRoom(*server, room, 0, "room-player");
    ASSERT_TRUE(entry.ok) << entry.failureText;
    EXPECT_LT(entry.chair, 4);
    bool sawSelf = false;
    for (const auto& r : room.seen) {
        if (r.main == wire::kMainGRUser && r.sub == wire::kSubGRUserEnter) {
            ASSERT_GE(r.payload.size(), 49u + 4u + 64u);
            ByteReader head(r.payload);
            head.skip(4);
            if (head.u32() != entry.userId) continue;
            sawSelf = true;
            head.skip(2 + 4 + 1 + 1);
            EXPECT_EQ(head.u16(), entry.table);
            EXPECT_EQ(head.u16(), entry.chair);
            ByteReader block(std::span<const uint8_t>(r.payload).subspan(49));
            EXPECT_EQ(block.u16(), 64);
            EXPECT_EQ(block.u16(), 10) << "nickname block";
        }
    }
    EXPECT_TRUE(sawSelf);

    {
        fishserver::ByteWriter option;
        option.u8(0).u32(0xFFFFFFFF).u32(0xFFFFFFFF);
        room.send(wire::kMainGFFrame, wire::kSubGFGameOption, option.take());
    }
    auto status = room.waitFor(wire::kMainGFFrame, wire::kSubGFGameStatus);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->payload[0], 100);
    auto scene = room.waitFor(wire::kMainGFFrame, wire::kSubGFGameScene);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->payload.size(), 76u);
    ByteReader sceneReader(scene->payload);
    sceneReader.skip(4 + 4 * entry.chair);
    EXPECT_EQ(sceneReader.u32(), entry.userId);
    EXPECT_EQ(scene->payload[68 + entry.chair], 1);
    auto gameConfig = room.waitFor(wire::kMainGFGame, wire::kSubSGameConfig);
    ASSERT_TRUE(gameConfig);
    ASSERT_EQ(gameConfig->payload.size(), 900u + 16u * 10u);
    ByteReader cfg(gameConfig->payload);
    EXPECT_EQ(cfg.i32(), 1);
    EXPECT_EQ(cfg.i32(), 100);
    cfg.skip(8 + 41 * 4 * 5);
    EXPECT_EQ(cfg.i32(), 7);
    cfg.skip(56);
    EXPECT_EQ(cfg.i32(), 10);
    for (int32_t look = 1; look <= 10; ++look) {
        cfg.i32();
        EXPECT_EQ(cfg.i32(), look);
        cfg.skip(8);
    }

    auto info = room.waitFor(wire::kMainGFGame, wire::kSubSUserGameInfo);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->payload.size(), 18u);
    ByteReader infoReader(info->payload);
    EXPECT_EQ(infoReader.u16(), entry.chair);
    EXPECT_EQ(infoReader.u32(), entry.userId);
    infoReader.i32();
    EXPECT_EQ(infoReader.i64(), server->config().startGold);

    fishserver::TraceLibrary library;
    ASSERT_TRUE(library.load(FISH_TRACE_DATA));
    bool caught = false;
    for (int batch = 0; batch < 40 && !caught; ++batch) {
        auto traces = room.waitFor(wire::kMainGFGame, wire::kSubSFishTraceEx);
        ASSERT_TRUE(traces);
        ASSERT_EQ(traces->payload.size() % 36, 0u);
        for (const auto& fish : fishtest::parseTraces(traces->payload)) {
            ASSERT_GT(library.length(fish.firstPath), 0) << fish.firstPath;
            ASSERT_TRUE(fish.secondPath == -1 || library.length(fish.secondPath) > 0);
            ASSERT_LT(fish.kind, 41);
            if (caught || fishserver::fishKinds()[fish.kind].multiple > 10) continue;
            room.send(wire::kMainGFGame, wire::kSubCUserFire, fishtest::fireRecord(1));
            auto echoReply = room.waitFor(wire::kMainGFGame, wire::kSubSUserFire);
            ASSERT_TRUE(echoReply);
            ASSERT_EQ(echoReply->payload.size(), 36u);
            const Echo echo = readEcho(*echoReply);
            EXPECT_EQ(echo.seat, entry.chair);
            EXPECT_EQ(echo.proxy, entry.chair);
            EXPECT_GT(echo.bulletId, 0);
            EXPECT_EQ(echo.multiple, 1);
            EXPECT_EQ(echo.change, -1);
            room.send(wire::kMainGFGame, wire::kSubCCatchFish,
                      fishtest::catchRecord(entry.chair, echo.bulletId, fish.fishId, 1));
            auto catchReply = room.waitFor(wire::kMainGFGame, wire::kSubSCatchFish);
            ASSERT_TRUE(catchReply);
            ASSERT_EQ(catchReply->payload.size(), 25u);
            ByteReader c(catchReply->payload);
            EXPECT_EQ(c.u16(), entry.chair);
            EXPECT_EQ(c.i64(), fishserver::fishKinds()[fish.kind].multiple);
            EXPECT_EQ(c.i32(), fish.fishId);
            caught = true;
        }
    }
    EXPECT_TRUE(caught);
}

}  // namespace
