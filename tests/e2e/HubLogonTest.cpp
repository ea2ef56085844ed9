// The client's protocol hub against the emulated servers over loopback.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "ServerTest.h"
#include "app/ProjectDefine.h"
#include "engine/platform/FileUtils.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "protocol/CGameDelegate.h"
#include "protocol/FrameListeners.h"
#include "protocol/Ucs2Text.h"
#include "server/FishServer.h"
#include "wire/GameCommands.h"

namespace {

// The flags are set by the callbacks and not cleared again, so one listener serves one logon.
class LogonListener : public CRegistLogonInterface {
public:
    bool succeeded = false, failed = false, listed = false;
    void onSocketSubGPLogonOrRegistSuc(const void*, uint16_t) override { succeeded = true; }
    void onSocketSubGPLogonOrRegistFail(const void*, uint16_t) override { failed = true; }
    void onSocketSubGPRoomListFin(const void*, uint16_t) override { listed = true; }
};

// Stands in for the game screen and keeps what the room sends, in order of arrival, for the test
// to search.
class GameRecorder : public CGameDelegate {
public:
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> messages;
    uint16_t sceneSize = 0;
    // The bytes are copied, so they can be examined after the callback has returned.
    void OnGameMessageWithCmdID(const void* data, uint16_t size, uint16_t sub) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        messages.emplace_back(sub, std::vector<uint8_t>(bytes, bytes + size));
    }
    void OnGameMessageWithScene(const void*, uint16_t size, uint8_t) override { sceneSize = size; }
    // Gives the first message with this number, or null if none has come. The pointer leads into
    // the vector, which may move its elements when another message is added, so copy the bytes
    // before stepping further.
    const std::vector<uint8_t>* find(uint16_t sub) const {
        for (const auto& m : messages) {
            if (m.first == sub) return &m.second;
        }
        return nullptr;
    }
};

// Starts the server with a configuration the tests can compare against, and keeps one listener for
// the logon.
class HubEndToEndTest : public e2etest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        config = fishserver::defaultConfig();
        // These values must be in place before startServer receives the configuration. The return
        // ratio is what makes the catch in the room test certain for low-multiple fish.
        config.heartbeatMs = 500;
        config.fishIntervalMs = 100;
        config.returnRatio = 10.0;
        startServer(config);
    }
    // True means that an answer came, not that it was good: a refusal ends the wait as well.
    // Callers look at the listener's flags to tell the two apart.
    bool logon(const std::string& uin, const std::string& digest) {
        GetFrameData()->setRegistLogonInterface(&listener);
        GetFrameData()->sendPacketWithVisitorLogonKindID(GetProject()->gameKindID, 16, "Pixel 7", 3,
                                                         toUcs2<33>(digest), uin, "machine-e2e");
        return stepUntil([&] { return listener.listed || listener.failed; });
    }

    fishserver::ServerConfig config;
    LogonListener listener;
};

// 32 characters, which with a terminator fill the 33 units of toUcs2<33>.
const char* kDigest = "0CC175B9C0F1B6A831C399E269772661";

// Compares the session filled by the logon replies with the server's own account and
// configuration.
TEST_F(HubEndToEndTest, VisitorLogonLeavesTheSessionWithAccountRoomsAndCatalogues) {
    ASSERT_TRUE(logon("e2e-device", kDigest));
    ASSERT_TRUE(listener.succeeded);
    uint32_t storedId = 0;
    // The accounts are read inside the server's loop rather than from the test's side. The result
    // is used on the next line, so the work must be finished when runInLoop returns. The lookup is
    // dereferenced unchecked, which relies on the successful logon asserted above.
    server->runInLoop([&] { storedId = server->accounts().findByUin("e2e-device")->userId; });
    CGameData* session = CGameData::getInstance();
    EXPECT_EQ(session->getUserId(), storedId);
    EXPECT_EQ(session->getScore(), config.startGold);
    const auto& limits = session->getRoomLimits();
    // Fatal because the loop indexes the configured rooms by the same position.
    ASSERT_EQ(limits.size(), config.rooms.size());
    for (size_t i = 0; i < limits.size(); ++i) {
        const tagRoomLimit limit = limits[i];  // packed: copy before comparing
        // EXPECT_EQ takes its arguments by reference, and a reference cannot bind to a packed
        // member, so the fields go through plain locals.
        const uint16_t serverId = limit.wServerID;
        const int64_t minScore = limit.lMinEnterScore, maxScore = limit.lMaxEnterScore;
        EXPECT_EQ(serverId, config.rooms[i].serverId);
        EXPECT_EQ(minScore, config.rooms[i].minScore);
        EXPECT_EQ(maxScore, config.rooms[i].maxScore);
    }
    EXPECT_EQ(session->getPropertyManager().GetPropertyPrice(200), 1000);
    std::vector<stUserTaskCfgItemWithKey> tasks;
    session->getTaskManager().GetTaskCfgList(-1, tasks);
    // Three tasks plus two for each room: four rooms, for example, would give 3 + 2 * 4 = 11.
    EXPECT_EQ(tasks.size(), 3u + 2u * config.rooms.size());
}

// The account is created first with another digest, so the refusal concerns the digest and not an
// unknown name. logon() still returns true here, since the refusal is an answer.
TEST_F(HubEndToEndTest, WrongDigestForAKnownUinIsRefused) {
    server->runInLoop([&] { server->accounts().create("taken", kDigest, "someone", 5); });
    ASSERT_TRUE(logon("taken", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"));
    EXPECT_TRUE(listener.failed);
    EXPECT_FALSE(listener.succeeded);
}

// Follows one shot through the room: leave the login server, enter the room, pick a fish, fire,
// then claim the catch with the bullet number the server gave.
TEST_F(HubEndToEndTest, RoomLogonReachesTheGameWithTracesShotEchoAndCatch) {
    ASSERT_TRUE(logon("e2e-room", kDigest));
    GetFrameData()->setSocketClose(false);
    // The same frame data object serves both links, so the login link must be down before
    // doConnect opens the room's.
    ASSERT_TRUE(stepUntil([] { return !GetFrameData()->getSocketConnect(); }));
    GameRecorder game;
    // Set before connecting, so the configuration and the first traces are not missed.
    GetFrameData()->setGameDelegate(&game);
    GetFrameData()->doConnect("127.0.0.1", server->roomPort(0));
    GetFrameData()->sendPacketWithCompilatio();
    GetFrameData()->sendPacketWithEnterRoomPageCount(1, GetProject()->gameClientVersion, true);
    // The configuration shows that the room let the client in; the trace supplies the fish needed
    // below.
    ASSERT_TRUE(
        stepUntil([&] { return game.find(wire::kSubSGameConfig) && game.find(wire::kSubSFishTraceEx); }));
    EXPECT_NE(GetFrameData()->getChairID(), 0xFFFF);
    EXPECT_EQ(GetFrameData()->getRoomPhase(), 2);
    EXPECT_EQ(game.sceneSize, 76);

    // With the test's return ratio every fish of multiple 10 or less (kinds 0..9) falls to its first bullet.
    int32_t fishId = 0;
    // A trace message is a row of 36-byte records with the fish number at byte 4 and its kind at
    // byte 8. An 80-byte message gives records at 0 and 36; the 8 bytes left over are skipped. All
    // messages are searched again at each step, since a suitable fish may arrive later.
    ASSERT_TRUE(stepUntil([&] {
        for (const auto& [sub, bytes] : game.messages) {
            for (size_t at = 0; sub == wire::kSubSFishTraceEx && at + 36 <= bytes.size(); at += 36) {
                int32_t kind = 0;
                std::memcpy(&kind, bytes.data() + at + 8, 4);
                // A kind above 9 leaves fishId at 0, so the search goes on to the next record.
                if (kind <= 9) std::memcpy(&fishId, bytes.data() + at + 4, 4);
                if (fishId != 0) return true;
            }
        }
        return false;
    }));
    const uint8_t fire[20] = {1, 0, 0, 0};  // multiple 1, no lock, angle 0, kind 0
    game.sendGameData(wire::kSubCUserFire, fire, sizeof fire);
    ASSERT_TRUE(stepUntil([&] { return game.find(wire::kSubSUserFire) != nullptr; }));
    // Copied because find() points into the recorder's vector, which further messages may move.
    const std::vector<uint8_t> echo = *game.find(wire::kSubSUserFire);
    ASSERT_EQ(echo.size(), 36u);
    int32_t bulletId = 0;
    // The bullet number lies at byte 2, where an int32_t is not aligned, so it is copied out and
    // not read through a cast pointer.
    std::memcpy(&bulletId, echo.data() + 2, 4);
    EXPECT_GT(bulletId, 0);

    // Packed without gaps: chair at 0, bullet at 2, fish at 6, multiple at 10. That fills 14 of
    // the 22 bytes and the rest stay zero.
    uint8_t request[22] = {};
    const uint16_t chair = GetFrameData()->getChairID();
    const int32_t multiple = 1;
    std::memcpy(request, &chair, 2);
    std::memcpy(request + 2, &bulletId, 4);
    std::memcpy(request + 6, &fishId, 4);
    std::memcpy(request + 10, &multiple, 4);
    game.sendGameData(wire::kSubCCatchFish, request, sizeof request);
    EXPECT_TRUE(stepUntil([&] { return game.find(wire::kSubSCatchFish) != nullptr; }));
}

}  // namespace
